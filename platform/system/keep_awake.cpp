/*
 * Turns the system's idle inhibition on and off and remembers the last wish. On Windows one call
 * does it; over D-Bus the inhibit is answered later with a cookie that has to be handed back to
 * end it. The state is shared with the pending reply, whose request number shows whether its
 * cookie is still wanted.
 */
#include "platform/system/keep_awake.h"

#include <QCoreApplication>
#include <QString>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif KELVRA_HAS_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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
    State &state = *m_state;
    if (enabled == state.enabled)
        return;
    state.enabled = enabled;
#if defined(Q_OS_WIN)
    // ES_CONTINUOUS makes the setting last until the next such call, and on its own it clears the
    // other two flags. The setting belongs to the calling thread, so enabling and disabling must
    // happen on the same one.
    SetThreadExecutionState(enabled ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) : ES_CONTINUOUS);
#elif KELVRA_HAS_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (enabled) {
        QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("Sessão de foco em andamento");
        // Asked without blocking: a slow or missing screen saver must not hold the window.
        const quint64 request = ++state.request;
        // The lambda holds the state and not this object, so a reply may arrive after the object
        // is gone.
        const std::shared_ptr<State> shared = m_state;
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [shared, request](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            const QDBusPendingReply<unsigned int> reply = *w;
            if (reply.isError())
                return;
            // On, off and on again in quick succession are requests 1, 2 and 3: the reply to 1
            // finds 3 and gives its cookie back, the reply to 3 keeps its own.
            if (request == shared->request && shared->enabled) {
                shared->cookie = reply.value();
                return;
            }
            // Disabled (or asked again) while the answer was on its way: give it back.
            QDBusMessage release = screenSaverCall(QStringLiteral("UnInhibit"));
            release << reply.value();
            (void)QDBusConnection::sessionBus().send(release);
        });
    } else {
        // Outdates an inhibit still unanswered; its cookie is not known yet, so the reply releases
        // it on arrival.
        ++state.request;
        if (state.cookie != 0) {
            QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
            call << state.cookie;
            (void)bus.send(call);
            state.cookie = 0;
        }
    }
#endif
}

} // namespace kelvra::system
