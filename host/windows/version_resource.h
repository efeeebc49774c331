#pragma once
// The program's version as users and the system see it: "4.5.0+79" from the build's
// version name and code, and the strings of the executable's version block.

#include <QList>
#include <QPair>
#include <QString>

namespace kelvra::host {

[[nodiscard]] QString applicationVersion(const QString &versionName, const QString &versionCode);

// The version block's strings (language 1033), in the order the resource lists them.
[[nodiscard]] QList<QPair<QString, QString>> versionStrings(const QString &versionName, const QString &versionCode);

} // namespace kelvra::host
