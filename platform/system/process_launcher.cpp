#include "platform/system/process_launcher.h"

#include <QProcess>

namespace kelvra::system {

ProcessLauncher &ProcessLauncher::desktop()
{
    static DesktopProcessLauncher launcher;
    return launcher;
}

bool DesktopProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
#ifdef Q_OS_WIN
    // Before this starts an installer, its Authenticode signature must name the
    // maker as publisher (WinVerifyTrust and the signer's certificate subject); that check
    // belongs here, in the Windows build, next to the start itself.
    return QProcess::startDetached(program, arguments);
#else
    Q_UNUSED(program)
    Q_UNUSED(arguments)
    return false;
#endif
}

bool RecordingProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    started.append({program, arguments});
    return startsSucceed;
}

} // namespace kelvra::system
