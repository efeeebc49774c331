#pragma once
// Local-first saving of finished timer sessions. A save stores the session on this device,
// queues its id (written ahead, so a process killed during the upload leaves it for the
// next retry), then uploads it once, allowed 8 s on the service's timer source (the request
// itself goes on and may still land; the retry's upsert is then harmless). A session the
// server refuses by one of its rules is removed again and gets a Portuguese explanation;
// one that did not go out stays queued, and retries send the queue in one batch.
//
// After each change that reached the server the focus aggregates reload (dashboard, then
// cockpit), and after a stored session linked to the study cycle the cycle, its
// achievements and the Today page's next action too; none of them is awaited.
//
// Stateless: instances share everything through the box store, so any number may run at
// once. The queue belongs to the account that filled it ("pending_owner"): a retry under
// another account sends none of it. Nothing throws to the caller.

#include "core/db/timer_session_entry.h"
#include "core/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_supabase_service.h"

#include <QCoroTask>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class TimerSource;

enum class SessionSaveStatus {
    synced,         // the server stored the session
    rejected,       // refused for good; no longer stored here
    pendingOffline, // kept here, its id queued for the next retry
    failed,         // neither stored here nor on the server: the caller still holds it
};

struct SessionSaveOutcome {
    SessionSaveStatus status = SessionSaveStatus::pendingOffline;
    std::optional<QString> message; // for rejected and failed

    bool operator==(const SessionSaveOutcome &) const = default;
};

// What runs after a save without being awaited; tests record them instead.
struct TimerSyncFollowUps {
    std::function<void()> invalidateAggregates;  // dashboard, cockpit, the own profile
    std::function<void()> studyCycleChanged;     // cycle, its achievements, the next action
    std::function<void(TimerSessionEntry)> sessionSaved; // study-goal reminder, achievements

    [[nodiscard]] static TimerSyncFollowUps defaults();

    // Pages above the timer that keep copies of its figures (the own profile, the Today
    // page's next action) register here once, at start-up; the defaults call them after
    // the timer's own.
    static void alsoAfterAggregates(std::function<void()> drop);
    static void alsoAfterStudyCycle(std::function<void()> drop);
};

class TimerSyncService {
public:
    static constexpr std::chrono::milliseconds kUploadLimit{8000};
    static inline const QString kLocalWriteFailedMessage =
        QStringLiteral("Não foi possível guardar a sessão neste aparelho. Tente salvar de novo.");

    TimerSyncService();
    TimerSyncService(std::shared_ptr<TimerCacheService> cache, std::shared_ptr<TimerSupabaseService> remote);
    // Tests: the source the upload limit runs on, and the follow-ups.
    TimerSyncService(TimerSource &timers, TimerSyncFollowUps followUps);

    QCoro::Task<SessionSaveOutcome> saveSession(TimerSessionEntry entry) const;
    QCoro::Task<SessionSaveOutcome> updateSession(TimerSessionEntry edited) const;
    QCoro::Task<bool> deleteSession(QString id) const;
    // The history's delete, which waits for the server: a session whose id still waits in
    // the upload queue never reached it and is deleted here alone; any other is deleted on
    // the server first and only then here (queue included). False, with nothing changed,
    // when the server refused or could not be reached, or the copy here could not go.
    QCoro::Task<bool> deleteSessionConfirmed(QString id) const;
    [[nodiscard]] QCoro::Task<std::vector<TimerSessionEntry>> getSessions() const;
    QCoro::Task<> retryPendingUploads() const;
    // Sign-out: one last retry while the token still works, given at most 8 s.
    QCoro::Task<> finalRetry() const;

    [[nodiscard]] static QString describeRejection(const std::optional<QString> &serverText);

private:
    // The upload's result, or none when the limit passed first.
    QCoro::Task<std::optional<SessionUploadResult>> uploadWithinLimit(TimerSessionEntry entry) const;
    QCoro::Task<> doRetry() const;
    void afterStored(const TimerSessionEntry &entry) const;
    void invalidateAggregates() const;

    std::shared_ptr<TimerCacheService> m_cache;
    std::shared_ptr<TimerSupabaseService> m_remote;
    TimerSource *m_timers;
    TimerSyncFollowUps m_followUps;
};

} // namespace kelvra
