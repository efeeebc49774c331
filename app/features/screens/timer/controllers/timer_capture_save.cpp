/*
 * Takes a captured session through the length rules and the saver to the toast's text, and wires
 * the page's default services. The reply's settled flag is true for a synced, queued or rejected
 * session and false when a length rule refused it or the save failed. The saver is an argument, so
 * this flow does not depend on where the session is stored.
 */
#include "features/screens/timer/controllers/timer_capture_save.h"

#include "features/screens/timer/models/focus_cockpit.h"
#include "core/models/timer_session_limits.h"
#include "core/services/user_activity_service.h"
#include "platform/async/async.h"

namespace kelvra {

QCoro::Task<CaptureSaveReply> saveCapturedSession(TimerSessionEntry entry, int creditedTodaySeconds, SessionSaver save)
{
    if (const auto refusal = TimerSessionLimits::rejectionFor(entry.activityType, entry.durationSeconds))
        co_return CaptureSaveReply{CaptureSaveReply::Kind::warning, *refusal, false};
    // Read before the move below, after which entry no longer holds dependable values.
    const int seconds = entry.durationSeconds;
    const bool focus = TimerSessionLimits::isFocus(entry.activityType);
    const SessionSaveOutcome outcome = co_await save(std::move(entry));
    switch (outcome.status) {
    case SessionSaveStatus::synced: {
        const int xp = focus ? focusXpFor(seconds, creditedTodaySeconds) : 0;
        co_return CaptureSaveReply{CaptureSaveReply::Kind::success, QStringLiteral("Sessão salva! +%1 XP").arg(xp), true};
    }
    case SessionSaveStatus::rejected:
        co_return CaptureSaveReply{CaptureSaveReply::Kind::error, outcome.message.value_or(TimerSyncService::describeRejection({})), true};
    case SessionSaveStatus::pendingOffline:
        co_return CaptureSaveReply{CaptureSaveReply::Kind::info, kSessionQueuedMessage, true};
    case SessionSaveStatus::failed:
        break;
    }
    co_return CaptureSaveReply{CaptureSaveReply::Kind::error, outcome.message.value_or(TimerSyncService::kLocalWriteFailedMessage), false};
}

TimerPageServices TimerPageServices::defaults()
{
    TimerPageServices s;
    s.save = [](TimerSessionEntry entry) -> QCoro::Task<SessionSaveOutcome> {
        const TimerSyncService sync;
        co_return co_await sync.saveSession(std::move(entry));
    };
    s.activities = [] { return UserActivityService::instance().activities(); };
    s.watchActivities = [](QObject *context, std::function<void()> onChange) {
        // Connected before load() starts, so the change it may report is not missed; the
        // connection ends with context.
        QObject::connect(&UserActivityService::instance(), &UserActivityService::changed, context, std::move(onChange));
        // Loading is started only if the list is neither there nor on its way.
        if (!UserActivityService::instance().isLoaded() && !UserActivityService::instance().isLoading())
            fireAndForget(UserActivityService::instance().load(), "UserActivityService.load");
    };
    return s;
}

} // namespace kelvra
