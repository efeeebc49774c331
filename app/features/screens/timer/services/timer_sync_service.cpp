/*
 * Saves, edits and deletes sessions on the device and on the server, with an upload queue for what
 * has not arrived yet. A save goes to the cache, then to the queue, then to the server under a
 * time limit; the answer decides whether the id leaves the queue, stays for a retry or the session
 * is taken back. Retries send the stored sessions whose ids are queued. Follow-ups, replaceable
 * through a constructor, refresh the views that depend on sessions. The queue, the cache and the
 * two lists of extra drops are shared by all instances, so a short-lived service is enough.
 */
#include "features/screens/timer/services/timer_sync_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "core/services/smart_notification_service.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "core/utils/iso_date_time.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "core/services/ranking/timer_weekly_ranking_service.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "core/db/timer_upload_queue.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/async/timer_source.h"

#include <QDebug>

namespace kelvra {

namespace {
// Sessions still queued at sign-out get one last try (at most 8 s) before the wipe.
const bool kFinalRetryRegistered = AuthService::setBeforeSignOut([]() -> QCoro::Task<> {
    // The temporary service lives until the awaited task has finished, as a temporary does to the
    // end of its full expression, so finalRetry can use its members throughout.
    co_await TimerSyncService().finalRetry();
});

// One result of a task that may come after its waiter gave up.
template<typename T>
struct SyncRace {
    // The shared state of one race. The task, the deadline and the waiter each hold it through a
    // shared_ptr, so whichever comes last still finds it alive.
    AsyncNotifier notifier;
    std::optional<T> value;
    bool settled = false;
    void settle()
    {
        // Task and deadline both end here; the first one emits and the second does nothing, so the
        // waiter is woken once.
        if (!settled) {
            settled = true;
            Q_EMIT notifier.finished();
        }
    }
};

// The value is stored before settle, since settling may resume the waiter at once and it reads the
// value next. After a timeout the task still ends here, and its value is simply dropped with the
// race.
template<typename T>
QCoro::Task<> settleSyncRace(QCoro::Task<T> task, std::shared_ptr<SyncRace<T>> race)
{
    T value = co_await std::move(task);
    race->value = std::move(value);
    race->settle();
}

// The task's value, or none when limit passes first on timers; the task goes on. The task
// must not throw.
template<typename T>
QCoro::Task<std::optional<T>> withinLimit(QCoro::Task<T> task, TimerSource &timers, std::chrono::milliseconds limit)
{
    auto race = std::make_shared<SyncRace<T>>();
    // The task starts running here. If it finishes without suspending, for example an upload
    // without a user, the signal has already been emitted and waiting for it would last until the
    // deadline; hence the test of settled.
    fireAndForget(settleSyncRace<T>(std::move(task), race), "timer upload");
    if (!race->settled) {
        std::unique_ptr<ScheduledCall> deadline = timers.singleShot(limit, [race] { race->settle(); });
        (void)co_await waitForSignal(&race->notifier, &AsyncNotifier::finished);
    }
    // Empty when the deadline settled the race, because only the task writes a value.
    std::optional<T> value = race->value;
    co_return value;
}

// Turns an exception of the queue into false, so that trouble with the queue's box cannot break
// off a save, an edit or a delete halfway.
template<typename Step>
bool queueStep(const char *what, Step step)
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ upload queue:" << what << "failed:" << e.what();
        return false;
    }
}

void writeLastUpload()
{
    queueStep("the last upload mark", [] {
        HiveDB::instance().sync().put(TimerUploadQueue::kLastUploadKey, BoxValue(isoLocalText(Clock::now())));
    });
}

// The parameters are taken by value because the task is left running after its caller has
// returned. The follow-up runs only once the server has confirmed the delete.
QCoro::Task<> deleteOnServer(std::shared_ptr<TimerSupabaseService> remote, QString id, std::function<void()> onDeleted)
{
    const bool deleted = co_await remote->deleteSession(id);
    if (deleted && onDeleted)
        onDeleted();
}

// The upload holds its own reference to the service: it may outlive the saver that gave up on it.
QCoro::Task<SessionUploadResult> uploadHoldingRemote(std::shared_ptr<TimerSupabaseService> remote, TimerSessionEntry entry)
{
    SessionUploadResult result = co_await remote->uploadSession(std::move(entry));
    co_return result;
}

// Gives the retry a value, as withinLimit needs one to tell done from timed out. The service is
// copied into the coroutine, so a retry that outlasts its limit does not depend on the caller's
// object. retryPendingUploads catches its exceptions, which withinLimit requires.
QCoro::Task<bool> retryReturningDone(TimerSyncService sync)
{
    co_await sync.retryPendingUploads();
    co_return true;
}

} // namespace

namespace {

// Built on the first call, so another file may register a drop from a static initialiser, whatever
// order the files are initialised in.
std::vector<std::function<void()>> &afterAggregates()
{
    static std::vector<std::function<void()>> drops;
    return drops;
}

std::vector<std::function<void()>> &afterStudyCycle()
{
    static std::vector<std::function<void()>> drops;
    return drops;
}

} // namespace

// Drops run in the order they were added, and nothing removes them, so whatever they capture has
// to last as long as the process. A drop must not add another to the same list: push_back could
// invalidate the loop that is running it.
void TimerSyncFollowUps::alsoAfterAggregates(std::function<void()> drop)
{
    afterAggregates().push_back(std::move(drop));
}

void TimerSyncFollowUps::alsoAfterStudyCycle(std::function<void()> drop)
{
    afterStudyCycle().push_back(std::move(drop));
}

// The follow-ups of the running application. Most of the work is started without waiting, so a
// slow refresh does not hold up the result of a save.
TimerSyncFollowUps TimerSyncFollowUps::defaults()
{
    TimerSyncFollowUps f;
    f.invalidateAggregates = [] {
        fireAndForget(FocusDashboardService::instance().invalidate(), "FocusDashboardService.invalidate");
        // Wraps invalidate to discard its result, since fireAndForget is given a task without a
        // value. The lambda captures nothing, so its coroutine may outlive the lambda object.
        auto cockpit = [] () -> QCoro::Task<> { (void)co_await FocusCockpitService::instance().invalidate(); };
        fireAndForget(cockpit(), "FocusCockpitService.invalidate");
        for (const auto &drop : afterAggregates())
            drop();
        OwnNumbers::noteActivity(); // today's focus and the week's lines move on every view
    };
    f.studyCycleChanged = [] {
        fireAndForget(StudyCycleService::instance().invalidate(), "StudyCycleService.invalidate");
        fireAndForget(AchievementService::instance().triggerStudyCycleCheck(), "AchievementService.triggerStudyCycleCheck");
        for (const auto &drop : afterStudyCycle())
            drop();
    };
    f.sessionSaved = [](TimerSessionEntry entry) {
        fireAndForget(SmartNotificationService::instance().syncStudyGoalAfterSession(), "syncStudyGoalAfterSession");
        AchievementService::instance().onTimerSessionSaved(entry);
        // A saved session must not hide behind a board cached for 15 minutes, and the boards
        // the student's place is held for are read again at once: the player card and the
        // timer follow the places, not the cache.
        auto boards = []() -> QCoro::Task<> {
            // Awaited one after the other: a read started before the cache is dropped could be
            // answered from it.
            co_await TimerWeeklyRankingService::instance().invalidateAll();
            co_await TimerWeeklyRankingService::instance().rereadHeldBoards();
        };
        fireAndForget(boards(), "TimerWeeklyRankingService.invalidateAll");
    };
    return f;
}

TimerSyncService::TimerSyncService()
    : TimerSyncService(std::make_shared<TimerCacheService>(), std::make_shared<TimerSupabaseService>())
{
}

TimerSyncService::TimerSyncService(std::shared_ptr<TimerCacheService> cache, std::shared_ptr<TimerSupabaseService> remote)
    : m_cache(std::move(cache)), m_remote(std::move(remote)), m_timers(&TimerSource::system()),
      m_followUps(TimerSyncFollowUps::defaults())
{
}

// Only the address of the timer source is kept, so it must outlive the service and its copies.
TimerSyncService::TimerSyncService(TimerSource &timers, TimerSyncFollowUps followUps)
    : m_cache(std::make_shared<TimerCacheService>()), m_remote(std::make_shared<TimerSupabaseService>()), m_timers(&timers),
      m_followUps(std::move(followUps))
{
}

// An empty function means no follow-up, which lets a caller pass a set with only some of them
// filled.
void TimerSyncService::invalidateAggregates() const
{
    if (m_followUps.invalidateAggregates)
        m_followUps.invalidateAggregates();
}

// For an upload the server has accepted. The study cycle is told only when the session carries a
// topic.
void TimerSyncService::afterStored(const TimerSessionEntry &entry) const
{
    writeLastUpload();
    invalidateAggregates();
    if (entry.studyTopic && m_followUps.studyCycleChanged)
        m_followUps.studyCycleChanged();
}

// None means the limit passed with the outcome unknown: the upload goes on and may still store the
// row. Callers treat it like a transient failure, and a later retry of the same id merges with
// that row.
QCoro::Task<std::optional<SessionUploadResult>> TimerSyncService::uploadWithinLimit(TimerSessionEntry entry) const
{
    QCoro::Task<SessionUploadResult> upload = uploadHoldingRemote(m_remote, std::move(entry));
    co_return co_await withinLimit<SessionUploadResult>(std::move(upload), *m_timers, kUploadLimit);
}

// Four outcomes: synced when the server took it; rejected when a rule refused it, with the local
// copy removed; pendingOffline when only the device has it and the retry is to send it; failed
// when neither an upload nor a local copy succeeded.
QCoro::Task<SessionSaveOutcome> TimerSyncService::saveSession(TimerSessionEntry entry) const
{
    // Read before the first co_await, so the queue entry belongs to the account that saved the
    // session even if the sign-in changes meanwhile.
    const QString uid = SupabaseBackend::currentUserId();
    const QString id = entry.id;
    bool kept = false;
    try {
        co_await m_cache->addSession(entry);
        // The cache is asked again instead of trusting that addSession returned: only a session
        // really stored may be queued or reported as pending.
        kept = m_cache->isStored(id);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ the session was not stored on this device:" << e.what();
    }
    if (!entry.tags.isEmpty()) {
        const QStringList tags = entry.tags;
        co_await m_cache->saveRecentTags(tags);
    }
    // Written ahead: a process that dies during the upload leaves the id for the retry.
    const bool queued = kept && queueStep("queueing", [&] { TimerUploadQueue::enqueue(id, uid); });

    const std::optional<SessionUploadResult> result = co_await uploadWithinLimit(entry);
    SessionSaveOutcome outcome;
    // The id leaves the queue only after the server's answer. If removing it fails, the next retry
    // sends the row once more, and the merge on the id keeps it single.
    if (result && result->success) {
        queueStep("dequeueing", [&] { TimerUploadQueue::remove({id}); });
        afterStored(entry);
        outcome = {SessionSaveStatus::synced, std::nullopt};
    } else if (result && result->permanent) {
        // A refused session would be refused again at every retry, so both its local copy and its
        // queue entry go.
        if (kept) {
            try {
                co_await m_cache->removeSession(id);
            } catch (const std::exception &e) {
                qCWarning(lcCache) << "⚠️ a refused session stays on this device:" << e.what();
            }
        }
        queueStep("dequeueing", [&] { TimerUploadQueue::remove({id}); });
        invalidateAggregates();
        outcome = {SessionSaveStatus::rejected, describeRejection(result->message)};
    } else if (kept) {
        // A second try, for the case that the write ahead of the upload failed; without the id in
        // the queue, no retry would pick the session up.
        if (!queued)
            queueStep("queueing", [&] { TimerUploadQueue::enqueue(id, uid); });
        outcome = {SessionSaveStatus::pendingOffline, std::nullopt};
    } else {
        outcome = {SessionSaveStatus::failed, kLocalWriteFailedMessage};
    }
    // Also for a pending session: to the student it is saved, whether or not the server has it
    // yet. Rejected and failed ones trigger nothing.
    if ((outcome.status == SessionSaveStatus::synced || outcome.status == SessionSaveStatus::pendingOffline)
        && m_followUps.sessionSaved)
        m_followUps.sessionSaved(entry);
    co_return outcome;
}

// Works like saveSession, but a refusal restores the earlier version instead of deleting the
// session, and the sessionSaved follow-up does not run for an edit.
QCoro::Task<SessionSaveOutcome> TimerSyncService::updateSession(TimerSessionEntry edited) const
{
    const QString uid = SupabaseBackend::currentUserId();
    const QString id = edited.id;
    bool wasQueued = false;
    // If the queue cannot be read, wasQueued stays false and the id is treated as not queued.
    queueStep("reading", [&] { wasQueued = TimerUploadQueue::contains(id); });
    // Kept as the version to go back to if the server refuses the edit; none when this device did
    // not have the session.
    const std::optional<TimerSessionEntry> before = m_cache->storedSession(id);
    // The edit is kept here first, and an edit of a session known only from the server is
    // stored too, so that a failed upload leaves something for the retry to send.
    bool kept = false;
    try {
        if (before)
            co_await m_cache->updateSession(edited);
        else
            co_await m_cache->addSession(edited);
        kept = m_cache->isStored(id);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ the edit was not stored on this device:" << e.what();
    }
    // An id that is already waiting is not queued again.
    const bool queued = wasQueued || (kept && queueStep("queueing", [&] { TimerUploadQueue::enqueue(id, uid); }));

    const std::optional<SessionUploadResult> result = co_await uploadWithinLimit(edited);
    if (result && result->success) {
        queueStep("dequeueing", [&] { TimerUploadQueue::remove({id}); });
        afterStored(edited);
        co_return SessionSaveOutcome{SessionSaveStatus::synced, std::nullopt};
    }
    if (result && result->permanent) {
        // The server keeps its row as it was before the edit; so does this device.
        try {
            if (before)
                co_await m_cache->updateSession(*before);
            else
                co_await m_cache->removeSession(id);
        } catch (const std::exception &e) {
            qCWarning(lcCache) << "⚠️ the refused edit was not undone here:" << e.what();
        }
        // An id that waited before the edit keeps its place. Example: a session saved offline is
        // edited and the edit refused; the device returns to the first version, which is still to
        // be sent by the next retry.
        if (!wasQueued)
            queueStep("dequeueing", [&] { TimerUploadQueue::remove({id}); });
        invalidateAggregates();
        co_return SessionSaveOutcome{SessionSaveStatus::rejected, describeRejection(result->message)};
    }
    if (kept) {
        if (!queued)
            queueStep("queueing", [&] { TimerUploadQueue::enqueue(id, uid); });
        co_return SessionSaveOutcome{SessionSaveStatus::pendingOffline, std::nullopt};
    }
    co_return SessionSaveOutcome{SessionSaveStatus::failed, kLocalWriteFailedMessage};
}

// Deletes here first and reports only on the device: the server's delete runs on in the background
// and its failure does not change the answer. False means that the local copy or the queue entry
// could not be removed.
QCoro::Task<bool> TimerSyncService::deleteSession(QString id) const
{
    try {
        co_await m_cache->removeSession(id);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ the session was not deleted here:" << e.what();
        co_return false;
    }
    fireAndForget(deleteOnServer(m_remote, id, m_followUps.invalidateAggregates), "TimerSupabaseService.deleteSession");
    co_return queueStep("dequeueing", [&] { TimerUploadQueue::remove({id}); });
}

// The counterpart that waits for the server: unless the id is queued, nothing changes here until
// the server's delete has succeeded, so a failure leaves the session as it was.
QCoro::Task<bool> TimerSyncService::deleteSessionConfirmed(QString id) const
{
    const bool deviceOnly = TimerUploadQueue::contains(id);
    if (!deviceOnly) {
        std::shared_ptr<TimerSupabaseService> remote = m_remote;
        if (!co_await remote->deleteSession(id))
            co_return false;
    }
    try {
        co_await m_cache->removeSession(id);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ the session was not deleted here:" << e.what();
        // For a queued id the local delete is the whole job, so its failure is the result.
        // Otherwise the server's row is already gone and the call still answers true.
        if (deviceOnly)
            co_return false;
    }
    (void)queueStep("dequeueing", [&] { TimerUploadQueue::remove({id}); });
    if (!deviceOnly && m_followUps.invalidateAggregates)
        m_followUps.invalidateAggregates();
    co_return true;
}

QCoro::Task<std::vector<TimerSessionEntry>> TimerSyncService::getSessions() const
{
    co_return co_await m_cache->getSessions();
}

// Callers need no handler: an exception from any step of doRetry stops the run and is only logged.
QCoro::Task<> TimerSyncService::retryPendingUploads() const
{
    try {
        co_await doRetry();
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ upload retry stopped:" << e.what();
    }
}

// One pass over the queue: take back this account's held ids, read the queue, send the stored
// sessions it names, then settle. The queue is settled last, so a run that breaks off earlier
// leaves the ids to be sent again, which the merge on the id allows.
QCoro::Task<> TimerSyncService::doRetry() const
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return;
    // Comes before the read so that the ids it puts back are part of this run.
    if (const int back = TimerUploadQueue::release(uid); back > 0)
        qCInfo(lcCache) << "ℹ️" << back << "sessions held since a sign-out are queued again";
    // Read errors stop the retry here with nothing changed (an unreadable box is not empty).
    const UploadQueueState queue = TimerUploadQueue::read();
    if (queue.ids.isEmpty())
        co_return;
    if (queue.owner != uid) {
        // Another account's queue: kept for that account, never sent under this one.
        TimerUploadQueue::holdQueued();
        co_return;
    }
    std::vector<TimerSessionEntry> stored = co_await m_cache->getSessionsChecked();
    // The queue holds only ids; the content comes from the cache, so the retry sends the latest
    // stored version of each session.
    std::erase_if(stored, [&](const TimerSessionEntry &s) { return !queue.ids.contains(s.id); });
    // None of the queued ids has a session on the device any more, so there is nothing to send and
    // the ids are cleared.
    if (stored.empty()) {
        TimerUploadQueue::remove(queue.ids);
        co_return;
    }
    const BatchUploadResult batch = co_await m_remote->uploadBatch(std::move(stored));
    // Refused for good, so the local copies go, as in saveSession. An error here leaves before
    // settle, and the whole queue is tried again next time.
    for (const QString &id : batch.rejectedIds) {
        const QString rejected = id;
        co_await m_cache->removeSession(rejected);
    }
    if (batch.synced > 0 || !batch.rejectedIds.isEmpty())
        invalidateAggregates();
    // Passes the ids read at the start, not the queue as it is now, because others may have been
    // added during the upload. Example: of a, b and c, a is stored, b refused and c fails; settle
    // gets all three and c as the failed one.
    TimerUploadQueue::settle(queue.ids, batch.failedIds);
}

// Returns after the limit even if the retry is still running, so that an unreachable server cannot
// hold up the sign-out.
QCoro::Task<> TimerSyncService::finalRetry() const
{
    QCoro::Task<bool> retry = retryReturningDone(*this);
    const std::optional<bool> done = co_await withinLimit<bool>(std::move(retry), *m_timers, kUploadLimit);
    if (!done)
        qCInfo(lcCache) << "ℹ️ the last upload retry before sign-out ran out of time";
}

// Finds the student's message by looking for known fragments in the server's text.
QString TimerSyncService::describeRejection(const std::optional<QString> &serverText)
{
    struct Rule {
        const char *word;
        const char *text;
    };
    // The first match wins, so the order counts: a text with both "30 dias" and "atividade" gets
    // the 30-day message. Short fragments stay near the end, since "tag" also matches inside a
    // word such as "contagem". The fragments must be in lower case, because the text is lowered
    // before the search.
    static constexpr Rule kRules[] = {
        {"conflito", "Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho."},
        {"neste horário", "Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho."},
        {"30 dias", "Sessão de mais de 30 dias atrás não pode ser registrada."},
        {"ainda não terminou", "O horário dessa sessão ainda não passou. Confira a hora do aparelho."},
        {"16 horas", "Você já registrou 16 horas hoje, que é o limite por dia."},
        {"pausas não podem", "Pausa acima de 30 minutos não entra no histórico."},
        {"2 horas", "Sessão acima de 2 horas não entra no histórico."},
        {"5 minutos", "Menos de 5 minutos não entra no histórico."},
        {"1 minuto", "Menos de 1 minuto não entra no histórico."},
        {"atividade", "Essa atividade não existe mais. Escolha outra."},
        {"tag", "As tags precisam ter de 1 a 30 caracteres, no máximo 5."},
        {"notas", "A anotação passou de 500 caracteres."},
    };
    // A missing text becomes an empty one, which matches no rule and so gets the general message
    // at the end.
    const QString lower = serverText.value_or(QString()).toLower();
    for (const Rule &rule : kRules) {
        if (lower.contains(QString::fromUtf8(rule.word)))
            return QString::fromUtf8(rule.text);
    }
    return QStringLiteral("O servidor recusou essa sessão. Tente de novo.");
}

} // namespace kelvra
