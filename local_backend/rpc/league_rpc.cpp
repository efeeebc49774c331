// XP rankings and the league summary: the public boards by scope and period, the
// student's own standing on each, the counters of the ranking-position achievements,
// and a test control that credits dated XP. Private leagues and the seeded students are
// registered from here too (league_procedures.h).
//
// Every text that chooses a query (scope, period, state, tier) is checked against its
// list; other students' rows carry only their public fields (league_boards.cpp).

#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/league_boards.h"
#include "local_backend/rpc/league_procedures.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"

#include <QSet>

namespace kelvra::backend {

namespace {

constexpr qint64 kRankingPageDefault = 30;
constexpr qint64 kRankingPageMax = 100;
// Counts calendar weeks before the current one. weekHistory leaves out weeks in which the viewer
// earned nothing, so fewer than eight entries may come back.
constexpr int kSummaryHistoryWeeks = 8;

// Built on the first call and shared afterwards. The match is exact, so "sp" is refused where "SP"
// passes.
const QSet<QString> &rankingStateCodes()
{
    static const QSet<QString> codes{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                     "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    return codes;
}

// Being noreturn, it lets callers use it as the last word of a branch: rankingPeriodParam needs no
// value after it, and an unknown scope never reaches the board query. 22023 is PostgreSQL's code
// for an invalid parameter value.
[[noreturn]] void refuseRankingParam(const QString &what)
{
    throw RpcError(what, QStringLiteral("22023"));
}

leagues::Period rankingPeriodParam(const Json &params)
{
    const QString period = readString(params, "p_period", QStringLiteral("all"));
    if (period == QLatin1String("week"))
        return leagues::Period::week;
    if (period != QLatin1String("all"))
        refuseRankingParam(QStringLiteral("p_period must be week or all"));
    return leagues::Period::all;
}

// Checks period, state and tier, turns the scope into a BoardFilter, leaves the ranking to
// boardPage and then adds the members that name the board. State and tier fall back to the
// viewer's own profile when the request gives none.
Json leagueRanking(RpcCall &call)
{
    const QString uid = call.requireUser();
    const leagues::Period period = rankingPeriodParam(call.params);
    const QString scope = readString(call.params, "p_scope", QStringLiteral("nacional"));
    // A parameter left out reads as null here, the same as one sent as null, and both count as not
    // given.
    const Json &stateParam = call.params.value("p_state_code", Json());
    const Json &tierParam = call.params.value("p_tier", Json());
    // Checked whatever the scope, so a bad state is refused even on the national board. The type
    // test comes first because get<QString>() is meant for a string value.
    if (!stateParam.is_null() && (!stateParam.is_string() || !rankingStateCodes().contains(stateParam.get<QString>())))
        refuseRankingParam(QStringLiteral("p_state_code must be a state code"));
    // The upper bound follows kTierCount but the message spells out 5, so a change in the number
    // of tiers must touch both.
    if (!tierParam.is_null() && (!tierParam.is_number_integer() || tierParam.get<qint64>() < 0
                                 || tierParam.get<qint64>() >= leagues::kTierCount))
        refuseRankingParam(QStringLiteral("p_tier must be 0 to 5"));
    // Paging values out of range are pulled in, not refused: a limit of 0 becomes 1, 500 becomes
    // 100, and an offset of -10 becomes 0.
    const qint64 limit = std::clamp(readInt(call.params, "p_limit", kRankingPageDefault), qint64(1), kRankingPageMax);
    const qint64 offset = std::max<qint64>(0, readInt(call.params, "p_offset"));

    const auto me = call.db.one(QStringLiteral("SELECT state_code, xp FROM user_profiles WHERE user_id = ?"), {uid});
    leagues::BoardFilter filter;
    // Both stay null unless the scope uses them, so the reply tells which state or tier was really
    // applied, including one taken from the profile.
    Json stateCode = nullptr;
    Json tier = nullptr;
    if (scope == QLatin1String("nacional")) {
        filter.kind = leagues::BoardFilter::Kind::nacional;
    } else if (scope == QLatin1String("estadual")) {
        filter.kind = leagues::BoardFilter::Kind::estadual;
        // A requested state wins over the profile's, which lets a student open another state's
        // board. The result is empty when neither gives one.
        filter.stateCode = stateParam.is_string() ? stateParam.get<QString>() : (me ? readString(*me, "state_code") : QString());
        if (!filter.stateCode.isEmpty())
            stateCode = filter.stateCode;
    } else if (scope == QLatin1String("liga")) {
        filter.kind = leagues::BoardFilter::Kind::liga;
        // The range check above makes the narrowing to int lossless. Without p_tier, an account
        // with 2500 XP gets tier 2, since 2500 lies between the floors 2025 and 7225; without a
        // profile it is tier 0.
        filter.tier = tierParam.is_number_integer() ? int(tierParam.get<qint64>()) : leagues::tierForXp(me ? readInt(*me, "xp") : 0);
        tier = filter.tier;
    } else if (scope == QLatin1String("amigos")) {
        filter.kind = leagues::BoardFilter::Kind::amigos;
        filter.followerOf = uid;
    } else {
        refuseRankingParam(QStringLiteral("p_scope must be nacional, estadual, liga or amigos"));
    }

    Json reply;
    // This branch bypasses boardPage, so it must carry the same members; one added to boardPage's
    // reply has to be added here too.
    if (filter.kind == leagues::BoardFilter::Kind::estadual && filter.stateCode.isEmpty()) {
        // No state to rank in: an empty board.
        reply = Json{{"entries", Json::array()}, {"current_user", nullptr}, {"participants", 0},
                     {"viewer_hidden", !publicFaceOf(call.db, uid, call.now).ranked},
                     {"week_ends_at", isoUtc(leagues::rankingWeekOf(call.now).end)}};
    } else {
        reply = leagues::boardPage(call.db, period, filter, uid, limit, offset, call.now);
    }
    reply["scope"] = scope;
    reply["period"] = period == leagues::Period::week ? "week" : "all";
    reply["state_code"] = stateCode;
    reply["tier"] = tier;
    return reply;
}

// A user without a profile row still gets a summary, with 0 XP, tier 0 and no state.
Json leagueSummary(RpcCall &call)
{
    const QString uid = call.requireUser();
    const auto me = call.db.one(QStringLiteral("SELECT state_code, xp FROM user_profiles WHERE user_id = ?"), {uid});
    const qint64 xp = me ? readInt(*me, "xp") : 0;
    const int tier = leagues::tierForXp(xp);
    const leagues::RankingWeek week = leagues::rankingWeekOf(call.now);
    // Sums the ledger over Brasília days from Monday up to, but not including, the next Monday;
    // ISO dates sort as text, so plain comparisons do. The visibility rule plays no part, so a
    // student hidden from rankings still sees this figure while their history is empty.
    const qint64 weekXp = call.db.scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM xp_ledger WHERE user_id = ? "
                                                        "AND day >= ? AND day < ?"),
                                         {uid, week.monday.toString(Qt::ISODate), week.monday.addDays(7).toString(Qt::ISODate)})
                               .toLongLong();
    const auto state = me ? optString(*me, "state_code") : std::nullopt;
    // The two rankSlots calls and weekHistory subtract these students from counts made without a
    // visibility check. The list must therefore be taken at the same call.now, or a
    // birthday-dependent rule could differ between the list and the viewer's own mark.
    const leagues::HiddenStudents hidden = leagues::hiddenStudentsOf(call.db, call.now);
    // At the top tier, 5, there is no next floor and the member is null. With 8000 XP the tier is
    // 3, its floor 7225 and the next floor 21025.
    return Json{{"xp", xp},
                {"tier", tier},
                {"tier_floor", leagues::tierFloor(tier)},
                {"next_tier_floor", tier + 1 < leagues::kTierCount ? Json(leagues::tierFloor(tier + 1)) : Json(nullptr)},
                {"state_code", state && !state->isEmpty() ? Json(*state) : Json(nullptr)},
                {"ranked", publicFaceOf(call.db, uid, call.now).ranked},
                {"week_start", isoUtc(week.start)},
                {"week_ends_at", isoUtc(week.end)},
                {"week_xp", weekXp},
                {"rank", Json{{"week", leagues::rankSlots(call.db, leagues::Period::week, uid, hidden, call.now)},
                              {"all", leagues::rankSlots(call.db, leagues::Period::all, uid, hidden, call.now)}}},
                {"history", leagues::weekHistory(call.db, uid, kSummaryHistoryWeeks, hidden, call.now)}};
}

// Test control: {"user_id", "amount", "at"} credits XP earned at that instant (default:
// the server's now) through the ledger, as any feature's credit would.
Json addDatedXp(Database &db, const Json &body, const QDateTime &now)
{
    const QString uid = requiredUserId(body);
    const auto at = optString(body, "at");
    const QDateTime when = at ? parseTimestamp(*at) : now;
    // An unreadable time is refused before anything is credited.
    if (!when.isValid())
        throw RpcError(QStringLiteral("at must be an ISO-8601 time"), QStringLiteral("22023"));
    // The insert trigger on xp_ledger adds each new row to the total of the week its day falls in,
    // provided the student has a profile, so XP dated in a past week needs no rebuild of
    // league_week_xp.
    return Json{{"xp", creditXp(db, uid, readInt(body, "amount"), readString(body, "source", QStringLiteral("test")), when)}};
}

} // namespace

void registerLeagueRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(leagues::weekTotalsTable());
    // The function empties league_week_xp and sums it again from the ledger, so a second run does
    // not double the totals. It fills that table, which is why the table is declared above.
    catalogue.addSeed({QStringLiteral("xp_ledger_board_indexes"), 4,
                       [](Database &db, const QDateTime &) { leagues::createLedgerIndexes(db); }});
    catalogue.addProcedure(QStringLiteral("get_league_ranking"),
                           {{QStringLiteral("p_period")}, {QStringLiteral("p_scope")}, {QStringLiteral("p_state_code"), false},
                            {QStringLiteral("p_tier"), false}, {QStringLiteral("p_limit"), false},
                            {QStringLiteral("p_offset"), false}},
                           leagueRanking);
    catalogue.addProcedure(QStringLiteral("get_my_league_summary"), {}, leagueSummary);
    // The position achievements count the student's all-time place as the boards rank it.
    // Counters get no call time, so they read the shared clock the server's own follows.
    addPositionCounter(QStringLiteral("ranking_nacional_position"), [](Database &db, const QString &uid) {
        // This overload of the ranking gathers its own list of hidden students on each call,
        // unlike the summary, which shares one.
        const auto [place, size] = leagues::allTimePlace(db, uid, false, Clock::now());
        return BoardPlace{place, size};
    });
    addPositionCounter(QStringLiteral("ranking_estadual_position"), [](Database &db, const QString &uid) {
        // Without a state there is no state board and both numbers are 0. A place of 0 means not
        // ranked, never ahead of first.
        const auto [place, size] = leagues::allTimePlace(db, uid, true, Clock::now());
        return BoardPlace{place, size};
    });
    catalogue.addTestControl(QStringLiteral("league_xp"), addDatedXp);
    registerPrivateLeagueRpc(catalogue);
    registerLeagueSeed(catalogue);
}

} // namespace kelvra::backend
