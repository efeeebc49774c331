#pragma once
// The per-user registration of the application's link scheme on Windows, so that the
// browser hands "com.kelvra.prod:" links (the confirmation and recovery mails) to this
// program. The entries are computed here and written by the Windows build only.

#include <QList>
#include <QString>

namespace kelvra::host {

struct RegistryEntry {
    QString key;   // below HKEY_CURRENT_USER
    QString name;  // empty: the key's default value
    QString value; // a string value

    friend bool operator==(const RegistryEntry &, const RegistryEntry &) = default;
};

// The entries for scheme, opening executablePath (native separators) with the link as
// its one argument.
[[nodiscard]] QList<RegistryEntry> linkSchemeEntries(const QString &scheme, const QString &executablePath);

// Writes the entries (Windows); false when one could not be written. Elsewhere: true,
// nothing written (the Linux desktop entry does this job).
bool registerLinkScheme(const QString &scheme, const QString &executablePath);

} // namespace kelvra::host
