/*
 * Gathers desktop state changes, the quit signal and sleep events into one stateChanged signal.
 * The constructor makes the connections, so instance() must first be called after the application
 * object exists; report and announceQuit then update the current state and emit.
 */
#include "core/user/guardian/app_lifecycle_state.h"

#include "platform/system/sleep_watcher.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace kelvra {

std::optional<AppLifecycleState> lifecycleStateFor(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return AppLifecycleState::resumed;
    case Qt::ApplicationInactive: return AppLifecycleState::inactive;
    case Qt::ApplicationHidden: return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended: return AppLifecycleState::paused;
    }
    // Reached for a value outside the four cases; the constructor's handler then reports nothing.
    return std::nullopt;
}

AppLifecycle &AppLifecycle::instance()
{
    static AppLifecycle *lifecycle = new AppLifecycle;
    return *lifecycle;
}

AppLifecycle::AppLifecycle()
{
    // A plain QCoreApplication has no window states, but still gets the quit and sleep connections
    // below.
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (const auto mapped = lifecycleStateFor(state))
                report(*mapped);
        });
    }
    if (auto *app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &AppLifecycle::announceQuit);
        auto *watcher = new system::SleepWatcher(this);
        watcher->watchSystemBus();
        watch(watcher);
    }
}

void AppLifecycle::watch(system::SleepWatcher *watcher)
{
    connect(watcher, &system::SleepWatcher::sleeping, this, [this] { report(AppLifecycleState::paused); });
    connect(watcher, &system::SleepWatcher::woke, this, [this] { report(AppLifecycleState::resumed); });
}

void AppLifecycle::report(AppLifecycleState state)
{
    // Set before the signal, so a listener that calls current() sees the new state.
    m_current = state;
    // Any other state re-arms announceQuit, so a later quit is told again.
    if (state != AppLifecycleState::detached)
        m_quitAnnounced = false;
    Q_EMIT stateChanged(state);
}

void AppLifecycle::announceQuit()
{
    if (m_quitAnnounced)
        return;
    m_quitAnnounced = true;
    m_current = AppLifecycleState::detached;
    Q_EMIT stateChanged(AppLifecycleState::detached);
}

bool AppLifecycle::watchSleepOnBus(const QString &address)
{
    auto *watcher = new system::SleepWatcher(this);
    if (!watcher->watchBus(address)) {
        // The watcher is a child of this object and would otherwise stay until its end.
        delete watcher;
        return false;
    }
    watch(watcher);
    return true;
}

} // namespace kelvra

#include "moc_app_lifecycle_state.cpp"
