/*
 * Calls the backend's league procedures along two paths with different failure rules. The reads
 * for the summary, the list and a board each send their own request, log a failure and answer
 * none. The changes go through call(), which turns a failed request into a LeagueException; create
 * and join add leagueChange(), which also demands a league with an id in the reply. Only the
 * summary is cached, under a key built from the session's user.
 */
#include "features/pages/liga/league_service.h"

#include "core/app/log_categories.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/services/ranking/ranking_json.h"
#include "platform/backend_client/backend_error.h"

#include <QDebug>

namespace kelvra {

namespace {
constexpr std::chrono::seconds kLeagueSummaryLifetime{300};

QString leagueSessionUser()
{
    const QString uid = SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
    return uid.isEmpty() ? QStringLiteral("anon") : uid;
}
} // namespace

LeagueService &LeagueService::instance()
{
    // Built on first use and kept until the program exits, so a coroutine suspended inside a
    // member function still has a valid this when it resumes.
    static LeagueService service;
    return service;
}

QString LeagueService::summaryKey()
{
    // User "abc" gets "league_summary_abc_v1". With no backend or no session the user part is
    // "anon", so the key is never built from an empty id.
    return QStringLiteral("league_summary_%1_v1").arg(leagueSessionUser());
}

QCoro::Task<std::optional<LeagueSummary>> LeagueService::getSummary(bool force)
{
    // Taken once before any await, so the read and the later write use the same entry even if the
    // session changes in between.
    const QString key = summaryKey();
    CacheService cache;
    // force skips only the cache read; a fresh reply is still written below, so later unforced
    // calls profit from it.
    if (!force) {
        if (auto held = co_await cache.get(key, LeagueSummary::fromJson, kLeagueSummaryLifetime))
            co_return held;
    }
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_my_league_summary"));
        // A null reply is an answer without a summary: nothing is written, and an entry already
        // cached stays.
        if (reply.is_null())
            co_return std::nullopt;
        // Parse before caching: a reply that fromJson rejects throws here and never reaches the
        // cache. The raw reply is what gets stored, because cache.get runs fromJson on it again.
        LeagueSummary summary = LeagueSummary::fromJson(reply);
        co_await cache.set(key, reply, kLeagueSummaryLifetime);
        co_return summary;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ league: summary not loaded:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<std::vector<PrivateLeague>>> LeagueService::readLeagues()
{
    try {
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_my_leagues"));
        std::vector<PrivateLeague> out;
        // Null means no leagues and gives an empty list, which callers can tell from the none of a
        // failed read.
        if (reply.is_null())
            co_return out;
        // The throw lands in the catch below, so a malformed list ends as none. One bad item does
        // the same for the whole list; no partial list is returned.
        if (!reply.is_array())
            throw RankingParseError("the league list is not a list");
        for (const Json &item : reply)
            out.push_back(PrivateLeague::fromJson(item));
        co_return out;
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ league: list not loaded:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<std::vector<PrivateLeague>> LeagueService::myLeagues()
{
    // Gives up the difference between a failed read and no leagues; use readLeagues() where that
    // matters.
    co_return (co_await readLeagues()).value_or(std::vector<PrivateLeague>{});
}

QCoro::Task<std::optional<RankingData>> LeagueService::board(QString leagueId, QString period)
{
    try {
        const Json params{{"p_league_id", leagueId}, {"p_period", period}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_league_board"), params);
        if (reply.is_null())
            co_return std::nullopt;
        co_return RankingData::fromJson(reply);
    } catch (const std::exception &e) {
        qCDebug(lcUser) << "⚠️ league: board not loaded:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<Json> LeagueService::call(QString procedure, Json params)
{
    Json reply;
    try {
        // P0001 is PostgreSQL's code for an exception raised by the procedure. The BackendError
        // handler has to stand before the std::exception one, which would otherwise take refusals
        // too and lose their code.
        reply = co_await SupabaseBackend::client().rpc(procedure, std::move(params));
    } catch (const backend_client::BackendError &e) {
        // A refusal raised by the procedure itself carries its code as the message.
        throw LeagueException(e.code() == QLatin1String("P0001") ? e.message() : QStringLiteral("unknown"));
    } catch (const std::exception &) {
        throw LeagueException(QStringLiteral("unknown"));
    }
    // Anything but an object becomes an empty one, so callers can look up or assign members
    // without checking the type first.
    co_return reply.is_object() ? reply : Json::object();
}

// A reply that names no league is a failure, not a league without id or name.
QCoro::Task<PrivateLeague> LeagueService::leagueChange(QString procedure, Json params, bool asMember)
{
    Json reply = co_await call(std::move(procedure), std::move(params));
    // Set before parsing and over whatever role the reply holds: someone who joins by code is a
    // member. For create the reply's own role is kept.
    if (asMember)
        reply["role"] = "member";
    try {
        PrivateLeague league = PrivateLeague::fromJson(reply);
        if (league.id.isEmpty())
            throw LeagueException(QStringLiteral("unknown"));
        co_return league;
    } catch (const RankingParseError &) {
        throw LeagueException(QStringLiteral("unknown"));
    }
}

QCoro::Task<PrivateLeague> LeagueService::create(QString name)
{
    // Not a coroutine itself: it hands on the task of leagueChange(), which takes its arguments by
    // value and so keeps them in its own frame after this function returns.
    return leagueChange(QStringLiteral("create_league"), Json{{"p_name", name}}, false);
}

QCoro::Task<PrivateLeague> LeagueService::join(QString code)
{
    return leagueChange(QStringLiteral("join_league"), Json{{"p_code", code}}, true);
}

QCoro::Task<Json> LeagueService::leave(QString leagueId)
{
    return call(QStringLiteral("leave_league"), Json{{"p_league_id", leagueId}});
}

QCoro::Task<Json> LeagueService::remove(QString leagueId)
{
    return call(QStringLiteral("delete_league"), Json{{"p_league_id", leagueId}});
}

QCoro::Task<QString> LeagueService::rename(QString leagueId, QString name)
{
    const Json params{{"p_league_id", leagueId}, {"p_name", name}};
    const Json reply = co_await call(QStringLiteral("rename_league"), params);
    // The name the backend answers wins over the one asked for, as the two may differ; without
    // one, the requested name is returned.
    const auto given = optString(reply, "name");
    co_return given ? *given : name;
}

QCoro::Task<QString> LeagueService::rotateCode(QString leagueId)
{
    const Json params{{"p_league_id", leagueId}};
    const Json reply = co_await call(QStringLiteral("rotate_league_code"), params);
    // An empty string means the change went through but the reply carried no code.
    co_return optString(reply, "code").value_or(QString());
}

QCoro::Task<Json> LeagueService::kick(QString leagueId, QString userId)
{
    return call(QStringLiteral("kick_league_member"), Json{{"p_league_id", leagueId}, {"p_user_id", userId}});
}

QCoro::Task<> LeagueService::clearCache()
{
    CacheService cache;
    // The key comes from the session at this moment, so call it while the user whose summary
    // should go is still signed in.
    co_await cache.clear(summaryKey());
}

} // namespace kelvra
