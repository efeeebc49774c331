#pragma once
// The offer of a newer desktop version, as the check hands it to the dialog.

#include <QString>

namespace kelvra {

enum class DesktopUpdateMethod {
    windowsInstaller, // a silent installer that closes and reopens the application
};

struct DesktopUpdateInfo {
    QString version;
    QString url;
    QString sha256; // 64 lower-case hexadecimal digits
    qint64 size = 0; // bytes; 0 when the manifest gave none
    DesktopUpdateMethod method = DesktopUpdateMethod::windowsInstaller;
    bool mandatory = false;
    bool canInstallInApp = true;
};

} // namespace kelvra
