/*
 * Composes the version text from name and code, and lists it with the fixed product strings for
 * the executable's version block.
 */
#include "host/windows/version_resource.h"

namespace kelvra::host {

QString applicationVersion(const QString &versionName, const QString &versionCode)
{
    // Without a code no plus is left behind: "4.5.0" and "" give "4.5.0".
    return versionCode.isEmpty() ? versionName : versionName + QLatin1Char('+') + versionCode;
}

QList<QPair<QString, QString>> versionStrings(const QString &versionName, const QString &versionCode)
{
    // FileVersion and ProductVersion share this one string, so they cannot differ.
    const QString version = applicationVersion(versionName, versionCode);
    return {
        {QStringLiteral("CompanyName"), QStringLiteral("Kelvra")},
        {QStringLiteral("FileDescription"), QStringLiteral("Kelvra - App Educacional para Estudantes")},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), QStringLiteral("Kelvra")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("kelvra.exe")},
        {QStringLiteral("ProductName"), QStringLiteral("Kelvra")},
        {QStringLiteral("ProductVersion"), version},
    };
}

} // namespace kelvra::host
