#include "platform/system/file_reveal.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#if KELVRA_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace kelvra::system {

FileRevealer &FileRevealer::desktop()
{
    static DesktopFileRevealer revealer;
    return revealer;
}

namespace {
#if KELVRA_HAS_DBUS
bool showItemsOverDBus(const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // No reply awaited: a file manager that is not running is started by the bus, and a
    // missing one answers an error we would only swallow.
    return bus.send(call);
}
#endif
} // namespace

void DesktopFileRevealer::reveal(const QString &path)
{
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
#if defined(Q_OS_WIN)
    // Two arguments, never one command string: the path is passed as it stands.
    if (QProcess::startDetached(QStringLiteral("explorer"), {QStringLiteral("/select,"), native}))
        return;
#elif KELVRA_HAS_DBUS
    if (showItemsOverDBus(native))
        return;
#endif
    (void)QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace kelvra::system
