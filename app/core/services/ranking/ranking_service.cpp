/*
 * Loads ranking boards from the backend, caches their first pages per session user, and passes the
 * student's own place on to OwnNumbers. getRanking is the main path: it settles the state, tries
 * the cache, and otherwise fetches, parses, adds the movement since the last remembered place,
 * stores the board and notes the place. When the profile's XP changes, the boards with a held
 * place are cleared and sent down that same path. One shared instance carries the reread flags and
 * the overtaken warning, and clearing the cache resets the warning.
 */
#include "core/services/ranking/ranking_service.h"

#include "core/app/log_categories.h"
#include "core/services/cache_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "core/services/ranking/ranking_json.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

namespace {

using std::chrono::seconds;

// Exists for its side effect: the clearing of ranking caches is registered for sign-out during
// static initialization, before anyone asks for the service.
const bool kRankingResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::rankings, "RankingService", [](QString) { return RankingService::clearCache(); });

// In seconds: five minutes for the week's board and one hour for the others. Then come the oldest
// ages accepted: seven days when a refresh is throttled, one day for a cached position, and thirty
// days for a remembered position.
constexpr seconds kRankingWeekLifetime{300};
constexpr seconds kRankingAllLifetime{3600};
constexpr seconds kRankingThrottledMaxAge{604'800};
constexpr seconds kRankingCachedPositionMaxAge{86'400};
constexpr seconds kRankingRememberedFor{2'592'000};

// Part of every cache key below, so two accounts on one device do not read each other's boards.
// Without a session the part is "anon", never empty.
QString rankingSessionUser()
{
    const QString uid = SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
    return uid.isEmpty() ? QStringLiteral("anon") : uid;
}

seconds rankingLifetimeOf(const QString &period)
{
    return period == QLatin1String("week") ? kRankingWeekLifetime : kRankingAllLifetime;
}

// No period in the key, because only all-time places are remembered. Any scope other than nacional
// gets the state form, so the caller must let only the two tracked scopes through, as
// applyMovement does.
QString rankingRememberedKey(const QString &scope, const std::optional<QString> &stateCode)
{
    if (scope == QLatin1String("nacional"))
        return QStringLiteral("ranking_prev_pos_nacional_%1_v1").arg(rankingSessionUser());
    return QStringLiteral("ranking_prev_pos_estadual_%1_%2_v1").arg(stateCode.value_or(QString()), rankingSessionUser());
}

// The student's own place on an XP board (national or state, the week's or all time) goes
// to the held numbers; a read from the cache counts only while no place is held there.
void noteOwnPlace(const QString &scope, const RankingRequest &request, const std::optional<QString> &stateCode,
                  const RankingData &data, const QDateTime &readAt)
{
    const bool own = scope == QLatin1String("nacional") || scope == QLatin1String("estadual");
    // A board narrowed to a tier ranks only part of the students, so its places are not noted.
    if (!own || request.tier || (request.period != QLatin1String("week") && request.period != QLatin1String("all")))
        return;
    const std::optional<RankingEntry> me = data.me();
    // A missing row or a position of 0 is noted as no place, together with the number of
    // participants. Reads from the cache pass an invalid readAt, fresh ones the time of the reply.
    OwnNumbers::notePlace(rankingSessionUser(), scope, request.period, stateCode,
                          me && me->position > 0 ? std::optional<int>(me->position) : std::nullopt, data.participants,
                          readAt);
}

} // namespace

RankingService &RankingService::instance()
{
    static RankingService service;
    // A second static makes the subscription happen once, on the first call and after the service
    // itself is built.
    static const bool following = [] {
        service.followOwnXp();
        return true;
    }();
    (void)following;
    return service;
}

void RankingService::followOwnXp()
{
    // A move of the student's XP moves her places: the boards a place is held for are read
    // again (their cached first pages dropped), and the held places follow.
    static QObject context;
    // Takes the present XP as the baseline, so the first change after start-up can already be
    // recognised as a move.
    if (const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile())
        m_ownXp = std::pair{profile->userId, profile->xp};
    QObject::connect(&UserProfileService::instance(), &UserProfileService::changed, &context, [this] {
        const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
        if (!profile)
            return;
        // Only a new figure for the same user is a move. After a switch of accounts the first
        // profile just sets the baseline, and changes that leave XP alone, such as a new name,
        // cause no rereading.
        const bool moved = m_ownXp && m_ownXp->first == profile->userId && m_ownXp->second != profile->xp;
        m_ownXp = std::pair{profile->userId, profile->xp};
        if (moved && !OwnNumbers::heldBoards().empty())
            fireAndForget(rereadOwnBoards(), "ranking own boards");
    });
}

QCoro::Task<> RankingService::rereadOwnBoards()
{
    // Only one run at a time. A call during a run leaves a mark and returns, and the loop then
    // makes one more full pass, so several quick XP changes cost one extra pass and not one each.
    if (m_rereading) {
        m_rereadAgain = true;
        co_return;
    }
    m_rereading = true;
    do {
        m_rereadAgain = false;
        // A copy, taken anew in each pass: getRanking notes places while the loop runs, which may
        // change the held boards.
        const std::vector<OwnNumbers::Board> boards = OwnNumbers::heldBoards();
        for (const OwnNumbers::Board &board : boards) {
            if (board.scope.startsWith(QLatin1String("foco_")))
                continue; // the weekly focus boards move with saved sessions, not with XP
            RankingRequest request;
            request.period = board.period;
            request.stateCode = board.state;
            const QString key = boardKey(board.scope, board.period, board.state);
            CacheService cache;
            // Must come before getRanking, which would otherwise answer from the cached page.
            // Clearing the page, and not asking for a forced refresh, also keeps the canRefresh
            // limit out of the way.
            co_await cache.clear(key);
            const std::optional<RankingData> read = co_await getRanking(board.scope, request);
            (void)read;
        }
    } while (m_rereadAgain);
    m_rereading = false;
}

QString RankingService::boardKey(const QString &scope, const QString &period, const std::optional<QString> &qualifier)
{
    // For example ranking_estadual_week_SP_, then the user, then _v5. The "-" keeps the place of
    // an absent qualifier. doClearCache finds boards by this beginning and ending, so the format
    // and its version must change in both places.
    return QStringLiteral("ranking_%1_%2_%3_%4_v5").arg(scope, period, qualifier.value_or(QStringLiteral("-")), rankingSessionUser());
}

QCoro::Task<std::optional<QString>> RankingService::resolveState()
{
    if (!SupabaseBackend::isInitialized())
        co_return std::nullopt;
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    // The profile already in memory saves a request; the table is asked only when it holds no
    // state or an empty one.
    const std::optional<QString> held = UserProfileService::instance().cachedProfile()
                                            ? UserProfileService::instance().cachedProfile()->stateCode
                                            : std::nullopt;
    if (held && !held->isEmpty())
        co_return held;
    try {
        auto query = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
        query.select(QStringLiteral("state_code")).eq(QStringLiteral("user_id"), uid).maybeSingle();
        const backend_client::QueryResult result = co_await query.execute();
        std::optional<QString> code;
        if (result.data.is_object())
            code = optString(result.data, "state_code");
        if (code && !code->isEmpty())
            co_return code;
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<RankingData>> RankingService::getRanking(QString scope, RankingRequest request)
{
    // The request's own state wins. Only a state board without one looks up the student's, and
    // with none found there is no board to ask for.
    std::optional<QString> stateCode = request.stateCode;
    if (scope == QLatin1String("estadual") && !stateCode) {
        stateCode = co_await resolveState();
        if (!stateCode)
            co_return std::nullopt;
    }
    // Names the variant of the board in the cache key: SP for a state board, "3" for a league
    // board of tier 3. Other scopes have none.
    std::optional<QString> qualifier;
    if (scope == QLatin1String("estadual"))
        qualifier = stateCode;
    else if (scope == QLatin1String("liga") && request.tier)
        qualifier = QString::number(*request.tier);

    // Only the first page is cached, throttled and noted; later pages always go to the backend and
    // return as parsed. An offset below 1 counts as the first page and is sent as 0.
    const bool firstPage = request.offset < 1;
    const QString key = firstPage ? boardKey(scope, request.period, qualifier) : QString();
    CacheService cache;
    if (firstPage) {
        if (request.forceRefresh) {
            const bool free = co_await cache.canRefresh(key);
            // Too soon for another refresh: the stored board is returned even if up to seven days
            // old, and nothing is fetched when none is stored.
            if (!free) {
                std::optional<RankingData> held = co_await cache.get(key, RankingData::fromJson, kRankingThrottledMaxAge);
                if (held)
                    noteOwnPlace(scope, request, stateCode, *held, QDateTime());
                co_return held;
            }
        } else {
            std::optional<RankingData> hit = co_await cache.get(key, RankingData::fromJson, rankingLifetimeOf(request.period));
            if (hit) {
                noteOwnPlace(scope, request, stateCode, *hit, QDateTime());
                co_return hit;
            }
        }
    }

    try {
        const Json params{{"p_period", request.period},
                          {"p_scope", scope},
                          {"p_state_code", ranking_json::textOrNull(stateCode)},
                          {"p_tier", request.tier ? Json(*request.tier) : Json(nullptr)},
                          {"p_limit", kPageSize},
                          {"p_offset", firstPage ? 0 : request.offset}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_league_ranking"), params);
        if (reply.is_null())
            co_return std::nullopt;
        // A malformed reply throws here, before anything is written, so the cached board stays as
        // it was.
        RankingData data = RankingData::fromJson(reply);
        if (!firstPage)
            co_return data;
        // Taken before the awaits below, so the noted time is that of the reply and not of the
        // finished cache writes.
        const QDateTime readAt = Clock::now();
        data = co_await applyMovement(scope, request.period, stateCode, std::move(data));
        co_await cache.set(key, data.toJson(), rankingLifetimeOf(request.period));
        co_await cache.markRefreshed(key);
        // Noted once the cache holds the read, so a follower that reads the board now gets it.
        noteOwnPlace(scope, request, stateCode, data, readAt);
        co_return data;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ ranking: board not loaded:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<RankingData> RankingService::applyMovement(QString scope, QString period, std::optional<QString> stateCode,
                                                       RankingData data)
{
    const bool tracked = scope == QLatin1String("nacional") || scope == QLatin1String("estadual");
    // Movement is followed only on the all-time national and state boards, and only when the
    // viewer is ranked. Other boards pass through unchanged.
    if (period != QLatin1String("all") || !tracked || !data.currentUser || data.currentUser->position <= 0)
        co_return data;
    const int position = data.currentUser->position;
    CacheService cache;
    const QString key = rankingRememberedKey(scope, stateCode);
    const auto remembered = co_await cache.get(key, [](const Json &j) { return int(readInt(j, "pos")); }, kRankingRememberedFor);
    // A first sight or an unchanged place is no movement, so positionDelta stays unset and does
    // not become 0.
    if (!remembered || *remembered == position) {
        m_overtakenWarning = false;
    } else {
        // Positive means climbed: from 12 to 9 gives 3, from 9 to 12 gives -3.
        data.positionDelta = *remembered - position;
        if (*data.positionDelta < 0 && scope == QLatin1String("nacional")) {
            // Only the first fall on the national board raises the warning. The next one finds
            // m_overtakenRaised set and turns the warning off, until doClearCache resets both
            // flags.
            m_overtakenWarning = !m_overtakenRaised;
            m_overtakenRaised = true;
        } else {
            m_overtakenWarning = false;
        }
    }
    const Json remember{{"pos", position}};
    // Written after the comparison, since it replaces the place the delta was measured from. It is
    // written even when unchanged, which starts the thirty days again.
    co_await cache.set(key, remember, kRankingRememberedFor);
    if (scope == QLatin1String("nacional"))
        fireAndForget(AchievementService::instance().triggerNacionalRankingCheck(position), "triggerNacionalRankingCheck");
    else
        fireAndForget(AchievementService::instance().triggerEstadualRankingCheck(position), "triggerEstadualRankingCheck");
    co_return data;
}

// The qualifier must be the one getRanking uses, the state code or the tier number as text; any
// other asks about a different key.
QCoro::Task<int> RankingService::secondsUntilRefresh(QString scope, QString period, std::optional<QString> qualifier)
{
    CacheService cache;
    co_return int(co_await cache.getSecondsUntilNextRefresh(boardKey(scope, period, qualifier)));
}

// Reads the cache alone and starts no request, accepting a board up to a day old where getRanking
// takes one of an hour.
QCoro::Task<std::optional<int>> RankingService::getCachedNacionalPosition()
{
    CacheService cache;
    const auto board = co_await cache.get(boardKey(QStringLiteral("nacional"), QStringLiteral("all"), std::nullopt),
                                          RankingData::fromJson, kRankingCachedPositionMaxAge);
    if (!board || !board->currentUser)
        co_return std::nullopt;
    co_return board->currentUser->position;
}

QCoro::Task<std::optional<int>> RankingService::getCachedEstadualPosition(QString stateCode)
{
    if (stateCode.isEmpty())
        co_return std::nullopt;
    CacheService cache;
    const auto board = co_await cache.get(boardKey(QStringLiteral("estadual"), QStringLiteral("all"), stateCode),
                                          RankingData::fromJson, kRankingCachedPositionMaxAge);
    // A position of 0 or less means unranked and is reported as no position.
    if (!board || !board->currentUser || board->currentUser->position <= 0)
        co_return std::nullopt;
    co_return board->currentUser->position;
}

QCoro::Task<> RankingService::clearCache()
{
    return instance().doClearCache();
}

QCoro::Task<> RankingService::followingChanged()
{
    // Counted up before the first await, so the new value is visible while the two boards are
    // still being cleared.
    ++m_followingGeneration;
    CacheService cache;
    // Both keys are built before the first await, so they belong to the same user even if the
    // session changes meanwhile.
    const QString week = boardKey(QStringLiteral("amigos"), QStringLiteral("week"), std::nullopt);
    const QString all = boardKey(QStringLiteral("amigos"), QStringLiteral("all"), std::nullopt);
    co_await cache.clear(week);
    co_await cache.clear(all);
}

QCoro::Task<> RankingService::doClearCache()
{
    const QString suffix = QStringLiteral("_%1_v5").arg(rankingSessionUser());
    CacheService cache;
    const QSet<QString> keys = co_await cache.getAllKeys();
    const QString prefix = QStringLiteral("cache_ranking_");
    for (const QString &raw : keys) {
        // The listed keys carry a "cache_" prefix that clear does not take, so it is cut off
        // first. Remembered positions begin the same way but end in _v1; they do not match and
        // survive the clearing.
        if (raw.startsWith(prefix) && raw.endsWith(suffix))
            co_await cache.clear(raw.mid(int(qstrlen("cache_"))));
    }
    m_overtakenWarning = false;
    m_overtakenRaised = false;
}

} // namespace kelvra
