/*
 * Builds the registry values that let a link scheme open this program, and on Windows writes them
 * for the current user. Building the list touches no registry, so that half works on each
 * platform.
 */
#include "host/windows/link_scheme_registration.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kelvra::host {

QList<RegistryEntry> linkSchemeEntries(const QString &scheme, const QString &executablePath)
{
    const QString root = QStringLiteral("Software\\Classes\\") + scheme;
    // The quotes keep a path with spaces in one piece: C:\My Apps\a.exe becomes "C:\My Apps\a.exe"
    // before the link argument follows.
    const QString quoted = QLatin1Char('"') + executablePath + QLatin1Char('"');
    return {
        {root, {}, QStringLiteral("URL:Kelvra")},
        {root, QStringLiteral("URL Protocol"), {}},
        {root + QStringLiteral("\\DefaultIcon"), {}, quoted + QStringLiteral(",0")},
        {root + QStringLiteral("\\shell\\open\\command"), {}, quoted + QStringLiteral(" \"%1\"")},
    };
}

#ifdef Q_OS_WIN
bool registerLinkScheme(const QString &scheme, const QString &executablePath)
{
    bool ok = true;
    for (const RegistryEntry &e : linkSchemeEntries(scheme, executablePath)) {
        const std::wstring key = e.key.toStdWString();
        const std::wstring name = e.name.toStdWString();
        const std::wstring value = e.value.toStdWString();
        // The size counts bytes and includes the closing null: a 3-character value passes (3 + 1)
        // * 2 = 8.
        const LSTATUS status = RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), e.name.isEmpty() ? nullptr : name.c_str(),
                                               REG_SZ, value.c_str(), DWORD((value.size() + 1) * sizeof(wchar_t)));
        // A failed entry makes the result false, but the later ones are still written.
        ok = ok && status == ERROR_SUCCESS;
    }
    return ok;
}
#else
bool registerLinkScheme(const QString &, const QString &)
{
    return true;
}
#endif

} // namespace kelvra::host
