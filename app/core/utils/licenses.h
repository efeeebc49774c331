#pragma once
// Licence notices of the third-party works the application ships (fonts and the libraries
// linked in), gathered when the licences page asks for them.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kelvra {

struct LicenseEntry {
    QStringList packages;
    QString text;  // each line a paragraph
};

class LicenseRegistry {
public:
    using Collector = std::function<QList<LicenseEntry>()>;
    // Collectors run on every entries() call, in the order they were added.
    static void addCollector(Collector collector);
    static void add(LicenseEntry entry);
    [[nodiscard]] static QList<LicenseEntry> entries();
    static void clearForTests();
};

// Registers the collector of the shipped works' notices; safe to call more than once.
void registerThirdPartyLicenses();

// The notices of the works found in dataFolder (the licence texts packed under licenses/);
// a work whose files the build does not ship gives no entry.
[[nodiscard]] QList<LicenseEntry> shippedLicenses(const QString &dataFolder);

} // namespace kelvra
