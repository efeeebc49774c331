/*
 * Asks the backend for achievements and unlock checks and passes newly unlocked rows to
 * AchievementNotifier. load() throws on a failed call or a reply of the wrong shape;
 * fetchWithProgress() turns that into an empty list, while hydratePendingNotifications() lets it
 * reach the caller. The two trigger methods send a check and hand the reply to queueUnlocked().
 */
#include "features/user/achievements/achievement_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "features/user/achievements/achievement_notifier.h"

#include <QDebug>
#include <stdexcept>

namespace kelvra {

namespace {
// The initialiser runs at program start for its side effect, the registration; the service itself
// is reached through instance() when the reset runs.
const bool kAchievementServiceResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::achievements, "AchievementService",
    [](QString uid) { return AchievementService::instance().clearCache(uid); });
} // namespace

AchievementService &AchievementService::instance()
{
    static AchievementService service;
    return service;
}

QCoro::Task<std::vector<Json>> AchievementService::load()
{
    const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_achievements_with_progress"));
    if (!reply.is_array())
        throw std::runtime_error("the achievements reply is not a list");
    co_return std::vector<Json>(reply.begin(), reply.end());
}

// The flag is ignored: with a signed-in user each call goes to the backend.
QCoro::Task<std::vector<Json>> AchievementService::fetchWithProgress(bool)
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return {};
    try {
        co_return co_await load();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ achievements load failed:" << e.what();
    }
    co_return {};
}

QCoro::Task<> AchievementService::hydratePendingNotifications(bool forceRefresh)
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return;
    if (m_hydrated && !forceRefresh)
        co_return;
    // A throw here leaves m_hydrated false, so the next call tries again.
    const std::vector<Json> all = co_await load();
    std::vector<Json> pending;
    for (const Json &a : all) {
        // A row that is unlocked but already shown is skipped, as is a locked one.
        if (readBool(a, "is_unlocked") && !readBool(a, "notification_shown"))
            pending.push_back(a);
    }
    if (!pending.empty())
        AchievementNotifier::instance().push(pending);
    // Set even when nothing was pending, so later calls return early until a forced refresh or
    // clearCache().
    m_hydrated = true;
}

QCoro::Task<> AchievementService::triggerLevelCheck(int level)
{
    if (level <= 0)
        co_return;
    try {
        const Json params{{"p_trigger_type", "level_reached"}, {"p_value", level}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("trigger_achievement_check"), params);
        // Kept inside the try so that a malformed row is logged like a failed call.
        queueUnlocked(reply);
        // The catalogue this run loaded no longer tells the truth; this form keeps no
        // stored copy, so the next load already reads afresh.
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ level achievement check failed:" << e.what();
    }
}

// Takes the reply whole or not at all: if the second of three rows lacks its id, the throw comes
// before push() and none is queued. A reply that is not a list counts as nothing unlocked.
void AchievementService::queueUnlocked(const Json &reply)
{
    if (!reply.is_array())
        return;
    std::vector<Json> unlocked;
    for (const Json &a : reply) {
        if (!a.is_object() || !a.contains("id"))
            throw std::runtime_error("an unlocked achievement without its id");
        unlocked.push_back(a);
    }
    if (!unlocked.empty())
        AchievementNotifier::instance().push(unlocked);
}

Json AchievementService::answerChecks(int streak, qint64 totalQuestions)
{
    Json checks = Json::array();
    if (streak > 0)
        checks.push_back(Json{{"trigger_type", "streak_days"}, {"value", streak}});
    if (totalQuestions > 0)
        checks.push_back(Json{{"trigger_type", "total_questions"}, {"value", totalQuestions}});
    // Added whatever the arguments, so the list is never empty: a streak of 0 and 12 questions
    // send total_questions 12 and this one.
    checks.push_back(Json{{"trigger_type", "correct_answers_total"}, {"value", 1}});
    return checks;
}

QCoro::Task<> AchievementService::triggerAnswerChecks(int streak, qint64 totalQuestions)
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return;
    try {
        const Json params{{"p_checks", answerChecks(streak, totalQuestions)}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("trigger_achievement_checks"), params);
        queueUnlocked(reply);
        // This form keeps no stored catalogue: the next load already reads afresh.
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ answer achievement checks failed:" << e.what();
    }
}

QCoro::Task<> AchievementService::clearCache(QString)
{
    // Lets the next user's hydration run, and the cleared queue keeps the previous user's unlocks
    // from being announced to them.
    m_hydrated = false;
    AchievementNotifier::instance().clear();
    co_return;
}

} // namespace kelvra
