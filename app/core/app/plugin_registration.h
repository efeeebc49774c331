#pragma once
// The native services the application reaches, registered once per process in a fixed
// order before the root is mounted. Each kind is served by a platform service of ours
// (platform/system and the application's seams); a kind whose back end needs a start
// step gets it here, the others are recorded as served. What start-up already starts
// elsewhere (the notification service, the audio back end) is not started twice.

#include <QList>
#include <QString>

namespace kelvra {

class PluginRegistrar {
public:
    virtual ~PluginRegistrar() = default;
    // The service that serves the kind, by the name of its code.
    virtual void servedBy(const QString &service) = 0;
};

class PluginRegistry {
public:
    virtual ~PluginRegistry() = default;
    [[nodiscard]] virtual PluginRegistrar &registrarFor(const QString &key) = 0;
};

struct PluginRow {
    int order;           // the kind's place in the table
    const char *key;     // the registration key
    void (*registerWith)(PluginRegistrar &);
};

// In registration order. The "Firebase core" kind (sixth) is not in it: nothing here
// ever used it.
[[nodiscard]] const QList<PluginRow> &pluginTable();

// Asks the registry for each row's registrar, strictly in order, and registers the row.
void registerAllPlugins(PluginRegistry &registry);

// The application's registry: the first call registers every kind, later calls nothing.
// The keys registered, in order.
QStringList registerPlatformServices();

} // namespace kelvra
