#pragma once
// Licence notices of what the application embeds, shown by the licences page.

#include <QList>
#include <QString>
#include <QStringList>

namespace kelvra {

struct LicenseEntry {
    QStringList packages;
    QString text;
};

class LicenseRegistry {
public:
    static void add(LicenseEntry entry);
    [[nodiscard]] static QList<LicenseEntry> entries();
    static void clearForTests();
};

// Adds the notices of the embedded fonts and artwork; safe to call more than once.
void registerThirdPartyLicenses();

} // namespace kelvra
