/*
 * Walks a fixed table of service kinds and has each row record, through a registrar, the name of
 * the code that serves it. Most rows only leave that name; deep links also create their inbox. The
 * walk takes any registry, while registerPlatformServices() runs it once on a registry that lives
 * as long as the process and returns its keys.
 */
#include "core/app/plugin_registration.h"

#include "platform/system/deep_link_inbox.h"

#include <QHash>

namespace kelvra {

namespace {

void deepLinks(PluginRegistrar &r)
{
    // The inbox exists before the first link arrives (the host's relay feeds it once
    // the root is mounted).
    (void)system::DeepLinkInbox::instance();
    r.servedBy(QStringLiteral("platform/system/deep_link_inbox"));
}
void notifications(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/system/local_notifications")); }
void notificationsCore(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/system/notification_presenter")); }
void fileSaving(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/system/downloads_saver")); }
void fileSelection(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/system/save_file_dialog")); }
void gallerySaving(PluginRegistrar &r) { r.servedBy(QStringLiteral("core/platform/gallery_saver")); }
void audio(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/system/audio_player")); }
void printing(PluginRegistrar &r) { r.servedBy(QStringLiteral("core/services/pdf/pdf_print_facility")); }
void vectorAnimations(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/ui/lottie_view")); }
void urlOpening(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/system/url_opener")); }
void sharing(PluginRegistrar &r) { r.servedBy(QStringLiteral("platform/system/share_sheet")); }

class AppRegistrar final : public PluginRegistrar {
public:
    void servedBy(const QString &service) override { m_service = service; }
    QString m_service;
};

class AppRegistry final : public PluginRegistry {
public:
    PluginRegistrar &registrarFor(const QString &key) override
    {
        m_keys << key;
        // Creates the registrar on first use. The reference holds only until the next insertion,
        // which may move the hash's entries; registerAllPlugins() is done with it before asking
        // for the next.
        return m_registrars[key];
    }
    QStringList m_keys;
    QHash<QString, AppRegistrar> m_registrars;
};

} // namespace

const QList<PluginRow> &pluginTable()
{
    // Rows run in the order written; the number is not used for sorting, so a new row must be put
    // in its place. The gap at 6 is deliberate.
    static const QList<PluginRow> table{
        {1, "deep_links", deepLinks},
        {2, "local_notifications", notifications},
        {3, "local_notifications_core", notificationsCore},
        {4, "file_saving", fileSaving},
        {5, "file_selection", fileSelection},
        {7, "gallery_saving", gallerySaving},
        {8, "audio_media", audio},
        {9, "printing", printing},
        {10, "vector_animations", vectorAnimations},
        {11, "url_launching", urlOpening},
        {12, "sharing", sharing},
    };
    return table;
}

void registerAllPlugins(PluginRegistry &registry)
{
    for (const PluginRow &row : pluginTable())
        row.registerWith(registry.registrarFor(QString::fromLatin1(row.key)));
}

QStringList registerPlatformServices()
{
    static AppRegistry registry;
    // The static's initializer runs the registration exactly once, even with concurrent first
    // calls. The registry is declared before it because the lambda uses it.
    static const bool once = [] {
        registerAllPlugins(registry);
        return true;
    }();
    (void)once;
    return registry.m_keys;
}

} // namespace kelvra
