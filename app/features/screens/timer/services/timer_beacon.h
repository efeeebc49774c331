#pragma once
// The application-wide running-timer signal. The timer controller publishes into it on
// every change of its run and clears it when the run ends; the running-timer pill and the
// Today page listen. Each publication is a new value: changed() follows every publish()
// and every clear() that emptied it.

#include "features/screens/timer/models/timer_running_info.h"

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

    const TimerRunningInfo &publish(const TimerRunningInfo &info);
    void clear();
    // The controller's update: publishes the info of a run with a start, else clears.
    void sync(const TimerBeaconSource &timer);

Q_SIGNALS:
    void changed();

private:
    TimerBeacon() = default;

    std::optional<TimerRunningInfo> m_current;
    std::optional<QDateTime> m_lastClearedAt;
};

} // namespace kelvra
