#include "platform/system/keep_awake.h"

#include <QCoreApplication>
#include <QString>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif KELVRA_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#endif

namespace kelvra::system {

KeepAwake &KeepAwake::desktop()
{
    static DesktopKeepAwake keepAwake;
    return keepAwake;
}

#if !defined(Q_OS_WIN) && KELVRA_HAS_DBUS
namespace {
QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ScreenSaver"),
                                          QStringLiteral("/org/freedesktop/ScreenSaver"),
                                          QStringLiteral("org.freedesktop.ScreenSaver"), method);
}
} // namespace
#endif

void DesktopKeepAwake::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
#if defined(Q_OS_WIN)
    SetThreadExecutionState(enabled ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) : ES_CONTINUOUS);
#elif KELVRA_HAS_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (enabled) {
        QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("Sessão de foco em andamento");
        const QDBusReply<unsigned int> reply = bus.call(call, QDBus::Block, 1000);
        m_cookie = reply.isValid() ? reply.value() : 0;
    } else if (m_cookie != 0) {
        QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
        call << m_cookie;
        (void)bus.send(call);
        m_cookie = 0;
    }
#endif
}

} // namespace kelvra::system
