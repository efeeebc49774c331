/*
 * Serves the weekly focus boards from the cache or the backend and passes the student's place on
 * them to OwnNumbers. getRanking chooses between a held copy and fetch, which alone calls the
 * backend, stores the reply and stamps the refresh throttle. rereadHeldBoards goes straight to
 * fetch, past cache and throttle, while getCachedPosition stays within the cache. Cache reads,
 * writes and clears all build their key with key(), so they must keep agreeing on scope and state.
 */
#include "core/services/ranking/timer_weekly_ranking_service.h"

#include "core/app/log_categories.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/services/achievements/achievement_service.h"
#include "core/user/services/own_numbers.h"
#include "platform/async/clock.h"
#include "platform/async/async.h"

#include <QDebug>
#include <array>

namespace kelvra {

namespace {

using std::chrono::seconds;

constexpr seconds kWeeklyLifetime{900};
// The age accepted by a refused forced refresh and by getCachedPosition, both content with an
// older copy than an ordinary read.
constexpr seconds kWeeklyHeldMaxAge{21'600};

// invalidateAll's order.
constexpr std::array<const char *, 27> kWeeklyStateKeys{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                                        "MA", "MT", "MS", "MG", "PA", "PB", "PR", "PE", "PI",
                                                        "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};

// Empty while the backend is not initialized, so currentUserId is not asked before then.
QString weeklySessionUser()
{
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

// The student's place on a weekly focus board goes to the held numbers; a read from the
// cache counts only while no place is held there.
void noteFocusPlace(const TimerWeeklyRankingData &data, const QDateTime &readAt)
{
    const bool state = data.scope == QLatin1String("estadual");
    // A missing own row or a position below 1 is passed on as no place, not as place 0.
    const std::optional<int> position =
        data.currentUser && data.currentUser->position >= 1 ? std::optional<int>(data.currentUser->position) : std::nullopt;
    // The cache paths pass a default, invalid QDateTime as readAt; fetch passes the clock time.
    OwnNumbers::notePlace(weeklySessionUser(), state ? QStringLiteral("foco_estadual") : QStringLiteral("foco_nacional"),
                          QStringLiteral("week"), state ? data.stateCode : std::nullopt, position, 0, readAt);
}

} // namespace

TimerWeeklyRankingService &TimerWeeklyRankingService::instance()
{
    static TimerWeeklyRankingService service;
    return service;
}

// An empty state counts as none, and a state given with another scope is ignored: "nacional" with
// "SP" still yields the national key.
QString TimerWeeklyRankingService::key(const QString &scope, const std::optional<QString> &stateCode)
{
    if (scope == QLatin1String("estadual") && stateCode && !stateCode->isEmpty())
        return QStringLiteral("timer_weekly_ranking_estadual_%1_v1").arg(*stateCode);
    return QStringLiteral("timer_weekly_ranking_%1_v1").arg(scope);
}

QCoro::Task<std::optional<TimerWeeklyRankingData>> TimerWeeklyRankingService::getRanking(QString scope,
                                                                                         std::optional<QString> stateCode,
                                                                                         bool force)
{
    const QString boardKey = key(scope, stateCode);
    CacheService cache;
    if (force) {
        const bool free = co_await cache.canRefresh(boardKey);
        // A refused refresh does not fall through to fetch, even when no copy is held; the caller
        // then gets nullopt.
        if (!free) {
            std::optional<TimerWeeklyRankingData> held =
                co_await cache.get(boardKey, TimerWeeklyRankingData::fromJson, kWeeklyHeldMaxAge);
            if (held)
                noteFocusPlace(*held, QDateTime());
            co_return held;
        }
    } else {
        // An ordinary read that misses goes on to fetch without asking canRefresh: the throttle
        // binds forced reads only.
        std::optional<TimerWeeklyRankingData> hit = co_await cache.get(boardKey, TimerWeeklyRankingData::fromJson, kWeeklyLifetime);
        if (hit) {
            noteFocusPlace(*hit, QDateTime());
            co_return hit;
        }
    }
    co_return co_await fetch(std::move(scope), std::move(stateCode));
}

QCoro::Task<std::optional<TimerWeeklyRankingData>> TimerWeeklyRankingService::fetch(QString scope, std::optional<QString> stateCode)
{
    // Taken before the first suspension, because the account can change while the call is awaited.
    const QString user = weeklySessionUser();
    try {
        const Json params{{"p_scope", scope},
                          {"p_state_code", stateCode ? Json(*stateCode) : Json(nullptr)},
                          {"p_limit", kLimit}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_timer_weekly_ranking"), params);
        // A null reply stores and stamps nothing, so a copy already in the cache stays as it was.
        if (reply.is_null())
            co_return std::nullopt;
        TimerWeeklyRankingData data = TimerWeeklyRankingData::fromJson(reply);
        // The keys carry no user id: a reply of an account that has since signed out is
        // handed back but never kept for the next one.
        if (weeklySessionUser() == user) {
            // Read before the two cache awaits, so the place is dated by the reply and not by the
            // end of the writes.
            const QDateTime readAt = Clock::now();
            // Built from the reply and not from the arguments: "estadual" asked without a state
            // and answered for SP is stored, and its refresh stamped, under the SP key.
            const QString stored = key(data.scope, data.stateCode);
            CacheService cache;
            co_await cache.set(stored, data.toJson(), kWeeklyLifetime);
            co_await cache.markRefreshed(stored);
            // Checked again because the cache writes suspend too; noteFocusPlace asks for the
            // current user itself and would credit this place to the next account.
            if (weeklySessionUser() == user)
                noteFocusPlace(data, readAt);
        }
        // Started only after a fetch, not on a cache hit, and not awaited, so the board is
        // returned without waiting for the check.
        if (scope == QLatin1String("nacional") && data.currentUser)
            fireAndForget(AchievementService::instance().triggerWeeklyTimerRankingCheck(), "triggerWeeklyTimerRankingCheck");
        co_return data;
    } catch (const std::exception &e) {
        // A standard exception from the call, the parsing or the cache writes ends here as no
        // board.
        qCDebug(lcUser) << "⚠️ weekly focus ranking: board not loaded:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<int> TimerWeeklyRankingService::secondsUntilRefresh(QString scope, std::optional<QString> stateCode)
{
    CacheService cache;
    co_return int(co_await cache.getSecondsUntilNextRefresh(key(scope, stateCode)));
}

QCoro::Task<std::optional<int>> TimerWeeklyRankingService::getCachedPosition(QString scope, std::optional<QString> stateCode)
{
    CacheService cache;
    const auto board = co_await cache.get(key(scope, stateCode), TimerWeeklyRankingData::fromJson, kWeeklyHeldMaxAge);
    if (!board || !board->currentUser || board->currentUser->position < 1)
        co_return std::nullopt;
    co_return board->currentUser->position;
}

QCoro::Task<> TimerWeeklyRankingService::rereadHeldBoards()
{
    // The list is held in a local, because each fetch below may note a place while this loop is
    // suspended.
    const std::vector<OwnNumbers::Board> boards = OwnNumbers::heldBoards();
    for (const OwnNumbers::Board &board : boards) {
        // The scope names are those noteFocusPlace writes; boards held under other names are
        // passed over, as is a state board without a state.
        if (board.scope == QLatin1String("foco_nacional"))
            (void)co_await fetch(QStringLiteral("nacional"), std::nullopt);
        else if (board.scope == QLatin1String("foco_estadual") && board.state)
            (void)co_await fetch(QStringLiteral("estadual"), board.state);
    }
}

QCoro::Task<> TimerWeeklyRankingService::invalidateAll()
{
    CacheService cache;
    co_await cache.clear(key(QStringLiteral("nacional"), std::nullopt));
    // Boards are cleared by exact key, so a state absent from kWeeklyStateKeys would keep its
    // cached board.
    for (const char *state : kWeeklyStateKeys)
        co_await cache.clear(key(QStringLiteral("estadual"), QString::fromLatin1(state)));
}

} // namespace kelvra
