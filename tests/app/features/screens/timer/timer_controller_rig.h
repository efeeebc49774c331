#pragma once
// A timer controller on manual time: a ManualTimers source that moves the application's
// fixed clock with it, hooks that log every notification call ("ongoing", "agenda <min>min
// <local hh:mm>", "agora <min>min", "cancela 100", "cancela 101"), the switches a test
// flips (timer notifications, the window being active), a cockpit answer to give, and the
// keep-awake seam recorded.

#include "core/db/activity_item.h"
#include "features/screens/timer/controllers/timer_controller.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "platform/system/keep_awake.h"
#include "support/manual_timers.h"

#include <QStringList>
#include <memory>

namespace kelvra::test {

struct TimerRigLog {
    QStringList calls;
    bool notifications = true;
    bool windowActive = true;
    std::optional<FocusCockpit> cockpit;
    int cockpitRequests = 0;

    [[nodiscard]] QString take()
    {
        const QString out = calls.join(QStringLiteral(", "));
        calls.clear();
        return out;
    }
};

inline ActivityItem rigActivity(const QString &key)
{
    for (const ActivityItem &item : ActivityItem::defaults())
        if (item.key == key)
            return item;
    return {key, key, QStringLiteral("star"), ActivityItem::kDefaultColor, false};
}

inline TimerControllerHooks rigHooks(std::shared_ptr<TimerRigLog> log)
{
    TimerControllerHooks h;
    h.showOngoing = [log](const OngoingTimerNotice &) { log->calls << QStringLiteral("ongoing"); };
    h.scheduleCompletion = [log](const TimerCompletionNotice &n, const QDateTime &at) {
        log->calls << QStringLiteral("agenda %1min %2").arg(n.minutes).arg(at.toLocalTime().toString(QStringLiteral("HH:mm")));
    };
    h.showCompletion = [log](const TimerCompletionNotice &n) { log->calls << QStringLiteral("agora %1min").arg(n.minutes); };
    h.cancelOngoing = [log] { log->calls << QStringLiteral("cancela 100"); };
    h.cancelScheduled = [log] { log->calls << QStringLiteral("cancela 101"); };
    h.notificationsEnabled = [log] { return log->notifications; };
    h.windowActive = [log] { return log->windowActive; };
    h.refreshCockpit = [log]() -> QCoro::Task<std::optional<FocusCockpit>> {
        ++log->cockpitRequests;
        co_return log->cockpit;
    };
    h.resolveActivity = [](const QString &key) { return rigActivity(key); };
    return h;
}

class TimerRig {
public:
    TimerRig() : log(std::make_shared<TimerRigLog>()), m_awakeSeam(awake) {}

    std::unique_ptr<TimerController> make(TimerControllerOptions options = {})
    {
        return std::make_unique<TimerController>(std::move(options), &timers, rigHooks(log));
    }

    ManualTimers timers{true};
    std::shared_ptr<TimerRigLog> log;
    system::RecordingKeepAwake awake;

private:
    system::ScopedSeam<system::KeepAwake> m_awakeSeam;
};

} // namespace kelvra::test
