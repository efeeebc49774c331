#pragma once
// The application's lifecycle states, and the one source that tells them to the timer and
// the root: the desktop's application states (Active → resumed, Inactive → inactive,
// Hidden → hidden, Suspended → paused; on a desktop every loss of the window's focus arrives
// as "inactive"), the program's end as detached (told once, at aboutToQuit, before the
// stores close, so that an orderly exit writes what the listeners keep) and the machine's
// sleep as paused, its wake as resumed (the login manager's PrepareForSleep; silent where
// there is none).

#include <QObject>
#include <Qt>
#include <optional>

namespace kelvra {

namespace system {
class SleepWatcher;
}

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

[[nodiscard]] std::optional<AppLifecycleState> lifecycleStateFor(Qt::ApplicationState state);

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    // Created on first use; with an application it follows its states and the quit.
    static AppLifecycle &instance();

    [[nodiscard]] AppLifecycleState current() const { return m_current; }
    // Tells a state to every listener (the sources above; tests stand in for them).
    void report(AppLifecycleState state);
    // The program ends: detached, once per run of the event loop's quit.
    void announceQuit();
    // Tests: the sleep and wake of a stand-in login manager on a bus of their own.
    bool watchSleepOnBus(const QString &address);

Q_SIGNALS:
    void stateChanged(AppLifecycleState state);

private:
    AppLifecycle();
    void watch(system::SleepWatcher *watcher);

    AppLifecycleState m_current = AppLifecycleState::resumed;
    bool m_quitAnnounced = false;
};

} // namespace kelvra
