#pragma once
// The application-wide running-timer signal. It exists from start-up: the root has it read
// the run kept on the device (adoptStoredRun), so a timer that ran when Kelvra closed shows
// on every page before the timer page is opened. From then on the timer controller
// publishes into it on every change of its run and clears it when the run ends; the
// running-timer pill and the Today page listen. Each publication is a new value: changed()
// follows every publish() and every clear() that emptied it. The local wipe empties it.

#include "features/screens/timer/models/timer_running_info.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <optional>

namespace kelvra {

class TimerBeacon : public QObject {
    Q_OBJECT
public:
    static TimerBeacon &instance();

    [[nodiscard]] const std::optional<TimerRunningInfo> &current() const { return m_current; }
    // The local time of the last clear(); a stored snapshot that started before it belongs
    // to a run that has ended.
    [[nodiscard]] const std::optional<QDateTime> &lastClearedAt() const { return m_lastClearedAt; }

    // Whether the current value is the stored run read at start-up, not yet taken up by a
    // controller of this process (the timer page tells such a run as recovered).
    [[nodiscard]] bool holdsStoredRun() const { return m_current && m_storedRun; }

    const TimerRunningInfo &publish(const TimerRunningInfo &info);
    void clear();
    // The controller's update: publishes the info of a run with a start, else clears.
    void sync(const TimerBeaconSource &timer);
    // Start-up: publishes the stored snapshot's run (with the stored Pomodoro lengths) when
    // nothing is published yet; a controller that published meanwhile wins.
    QCoro::Task<> adoptStoredRun();

Q_SIGNALS:
    void changed();

private:
    TimerBeacon() = default;

    std::optional<TimerRunningInfo> m_current;
    std::optional<QDateTime> m_lastClearedAt;
    bool m_storedRun = false;
};

} // namespace kelvra
