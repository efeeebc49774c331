/*
 * Talks to the backend about achievements and keeps the local copy in step. Catalogue reads go
 * through a single-flight guard to the cache, the backend, or the stored copy as a fallback.
 * Trigger checks send an event, queue the unlocks named in the reply and then end the freshness of
 * the stored list. Failed requests are logged here and do not reach the caller. Since the user can
 * change while a request is waiting, the catalogue read compares the user id before and after.
 */
#include "core/services/achievements/achievement_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/user_profile_service.h"
#include "core/services/achievements/achievement_notifier.h"
#include "platform/async/async.h"

#include <QDebug>
#include <algorithm>

namespace kelvra {

namespace {
// Initialising this constant registers the sign-out cleanup during static initialisation. The
// lambda reaches the service only when the cleanup runs.
const bool kAchievementServiceResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::achievements, "AchievementService",
    [](QString uid) { return AchievementService::instance().clearCache(uid); });

// All catalogue reads use this one key, which is what lets unforced callers share a read.
const QString kCatalogueFlight = QStringLiteral("catalogue");

// Breaks are the only sessions that are not focus.
bool isFocusActivity(const QString &activityType)
{
    return activityType != QLatin1String("pausa") && activityType != QLatin1String("descanso");
}

Json check(const char *type, qint64 value)
{
    return Json{{"trigger_type", type}, {"value", value}};
}
} // namespace

AchievementService &AchievementService::instance()
{
    static AchievementService service;
    return service;
}

QCoro::Task<std::vector<Achievement>> AchievementService::fetchWithProgress(bool forceRefresh)
{
    AchievementCatalogueRead read = co_await fetchCatalogue(forceRefresh);
    co_return std::move(read.list);
}

// Not a coroutine itself: it hands back the task of the single-flight guard. The force flag also
// travels into the factory, so a forced read skips the fresh copy as well as any read in flight.
QCoro::Task<AchievementCatalogueRead> AchievementService::fetchCatalogue(bool forceRefresh)
{
    auto factory = [this, forceRefresh] { return readCatalogue(forceRefresh); };
    if (forceRefresh)
        return m_catalogue.runFresh(kCatalogueFlight, factory);
    return m_catalogue.run(kCatalogueFlight, factory);
}

// Gives succeeded = true for a fresh copy or a backend reply, and false with the stored list after
// a failure. Signed out, after a change of user, or with nothing stored, the result is an empty
// list with succeeded = false.
QCoro::Task<AchievementCatalogueRead> AchievementService::readCatalogue(bool forceRefresh)
{
    // Taken before the request and used for every cache access below, so one user's list is not
    // saved under another's key.
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return AchievementCatalogueRead{};
    if (!forceRefresh) {
        if (auto fresh = m_cache.getAchievements(uid))
            co_return AchievementCatalogueRead{std::move(*fresh), true};
    }
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_achievements_with_progress"));
        std::vector<Achievement> list = Achievement::listFromJson(reply);
        // The user may have changed while the reply was on its way: keep nothing then.
        if (SupabaseBackend::currentUserId() != uid)
            co_return AchievementCatalogueRead{};
        m_cache.saveAchievements(uid, list);
        co_return AchievementCatalogueRead{std::move(list), true};
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ achievements load failed:" << e.what();
    }
    // Checked again because the user may also have changed before the request failed; the stored
    // list of the earlier user must not be returned then.
    if (SupabaseBackend::currentUserId() == uid) {
        if (auto stored = m_cache.getStoredAchievements(uid))
            co_return AchievementCatalogueRead{std::move(*stored), false};
    }
    co_return AchievementCatalogueRead{};
}

// An empty result can mean no achievements, a backend that is not initialised or a failed request;
// the caller cannot tell them apart.
QCoro::Task<std::vector<Achievement>> AchievementService::fetchPublicAchievements(QString username)
{
    std::vector<Achievement> list;
    if (!SupabaseBackend::isInitialized())
        co_return list;
    try {
        const Json params{{"p_username", username}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_public_achievements_for_user"), params);
        list = Achievement::listFromJson(reply);
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ public achievements load failed:" << e.what();
    }
    co_return list;
}

QCoro::Task<> AchievementService::hydratePendingNotifications(bool forceRefresh)
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return;
    // The flag is set only after a successful read and cleared by clearCache(), so later calls in
    // the same sign-in do nothing unless forced.
    if (m_hydrated && !forceRefresh)
        co_return;
    const AchievementCatalogueRead read = co_await fetchCatalogue(forceRefresh);
    std::vector<Achievement> pending;
    for (const Achievement &a : read.list) {
        if (a.isUnlocked && !a.notificationShown)
            pending.push_back(a);
    }
    // This also runs for a stored list returned after a failed read. A later attempt may push the
    // same achievements again, and the notifier drops those still queued.
    if (!pending.empty())
        AchievementNotifier::instance().push(pending);
    // A failed read leaves the pending notices for the next attempt of this sign-in.
    if (read.succeeded)
        m_hydrated = true;
}

QCoro::Task<> AchievementService::markNotificationsShown(std::vector<QString> ids)
{
    if (ids.empty())
        co_return;
    try {
        Json list = Json::array();
        for (const QString &id : ids)
            list.push_back(id);
        const Json params{{"p_achievement_ids", list}};
        (void)co_await SupabaseBackend::client().rpc(QStringLiteral("mark_achievement_notifications_shown"), params);
        // Reached only when the request succeeded. The stored list still carries the old notice
        // flags, so the next unforced read has to go to the backend.
        invalidateSignedIn();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ marking achievement notices failed:" << e.what();
    }
}

// Clears the stored keys of the given user, but the hydrated flag and the notice queue belong to
// the process, not to a user. Resetting the flag lets the next sign-in queue its own pending
// notices.
QCoro::Task<> AchievementService::clearCache(QString uid)
{
    m_cache.clearAll(uid);
    m_hydrated = false;
    AchievementNotifier::instance().clear();
    co_return;
}

void AchievementService::invalidateSignedIn()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (!uid.isEmpty())
        m_cache.invalidate(uid);
}

// Building the list may throw, so the trigger methods call this inside their try block. A reply
// that is not an array, or is an empty one, queues nothing.
void AchievementService::pushNew(const Json &reply)
{
    if (!reply.is_array())
        return;
    std::vector<Achievement> unlocked = Achievement::listFromJson(reply);
    if (unlocked.empty())
        return;
    // The unlock credited its XP on the server: the held profile takes it now, so a level
    // it reaches is celebrated at once rather than on some later screen's refresh.
    const bool creditedXp = std::any_of(unlocked.begin(), unlocked.end(),
                                        [](const Achievement &a) { return a.xpGranted > 0 || a.xpReward > 0; });
    AchievementNotifier::instance().push(unlocked);
    // The refresh runs without being awaited, so the trigger does not wait for the profile. Either
    // XP field is enough: xpGranted 0 with xpReward 50 still refreshes.
    if (creditedXp)
        fireAndForget(ignoringErrors(UserProfileService::instance().refresh(), "profile after an unlock"), "profile after an unlock");
}

// Sends one check and logs any failure. It leaves the cache alone; its callers invalidate
// afterwards, once for a whole series of checks.
QCoro::Task<> AchievementService::trigger(QString type, qint64 value)
{
    try {
        const Json params{{"p_trigger_type", type}, {"p_value", value}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("trigger_achievement_check"), params);
        pushNew(reply);
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ achievement check" << type << "failed:" << e.what();
    }
}

// Sends all checks in one request, so a failure loses the whole batch, whereas separate trigger()
// calls fail one by one.
QCoro::Task<> AchievementService::triggerMany(Json checks)
{
    if (checks.empty())
        co_return;
    try {
        const Json params{{"p_checks", checks}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("trigger_achievement_checks"), params);
        pushNew(reply);
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ achievement checks failed:" << e.what();
    }
}

// A value of 0 or below returns before the invalidation too, so the stored list stays fresh. After
// a request that failed the invalidation still runs, because trigger() does not pass the error on.
QCoro::Task<> AchievementService::triggerSingle(QString type, int value)
{
    if (value <= 0)
        co_return;
    co_await trigger(type, value);
    invalidateSignedIn();
}

QCoro::Task<> AchievementService::triggerLevelCheck(int level)
{
    return triggerSingle(QStringLiteral("level_reached"), level);
}

QCoro::Task<> AchievementService::triggerStreakCheck(int streakDays)
{
    return triggerSingle(QStringLiteral("streak_days"), streakDays);
}

QCoro::Task<> AchievementService::triggerSimulationsCheck(int completed)
{
    return triggerSingle(QStringLiteral("simulations_completed"), completed);
}

QCoro::Task<> AchievementService::triggerNacionalRankingCheck(int position)
{
    return triggerSingle(QStringLiteral("ranking_nacional_position"), position);
}

QCoro::Task<> AchievementService::triggerEstadualRankingCheck(int position)
{
    return triggerSingle(QStringLiteral("ranking_estadual_position"), position);
}

QCoro::Task<> AchievementService::triggerWeeklyTimerRankingCheck()
{
    const QString type = QStringLiteral("weekly_timer_position");
    // Calls trigger() directly because triggerSingle() would drop the value 0.
    co_await trigger(type, 0);
    invalidateSignedIn();
}

QCoro::Task<> AchievementService::triggerStudyCycleCheck()
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return;
    Json checks = Json::array();
    // These checks carry 0 as their value and travel together in one request.
    for (const char *type : {"study_cycle_topics_completed", "study_cycle_weeks_completed", "study_cycle_linked_seconds"})
        checks.push_back(check(type, 0));
    co_await triggerMany(std::move(checks));
    invalidateSignedIn();
}

// The result is never empty. A streak of 0 with 120 questions gives two checks, total_questions
// with 120 and correct_answers_total with 1; a streak of 3 would put streak_days first.
Json AchievementService::answerChecks(int streakDays, qint64 totalQuestions)
{
    Json checks = Json::array();
    if (streakDays > 0)
        checks.push_back(check("streak_days", streakDays));
    if (totalQuestions > 0)
        checks.push_back(check("total_questions", totalQuestions));
    checks.push_back(check("correct_answers_total", 1));
    return checks;
}

QCoro::Task<> AchievementService::triggerAnswerChecks(int streakDays, qint64 totalQuestions)
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return;
    co_await triggerMany(answerChecks(streakDays, totalQuestions));
    invalidateSignedIn();
}

void AchievementService::onTimerSessionSaved(const TimerSessionEntry &entry)
{
    // The coroutine takes the entry by value, so its copy outlives the reference passed in here.
    fireAndForget(timerSessionChecks(entry), "timer session achievement checks");
}

// A focus session with a pomodoro number and tags sends four checks, and one with neither sends
// two. A "pausa" or "descanso" session sends only rest_sessions, even if it has tags.
QCoro::Task<> AchievementService::timerSessionChecks(TimerSessionEntry entry)
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return;
    QStringList types;
    if (isFocusActivity(entry.activityType)) {
        types << QStringLiteral("focus_session_seconds") << QStringLiteral("focus_total_seconds");
        if (entry.pomodoroSessionNumber)
            types << QStringLiteral("pomodoro_cycles");
        if (!entry.tags.isEmpty())
            types << QStringLiteral("tag_max_repeat");
    } else {
        types << QStringLiteral("rest_sessions");
    }
    // One after the other, each waiting for the one before.
    for (const QString &type : std::as_const(types))
        co_await trigger(type, 0);
    // Done once after the last check, so a catalogue read started later does not reuse a copy from
    // before the session.
    invalidateSignedIn();
}

} // namespace kelvra
