/*
 * Answers three kinds of statistics request through one coroutine, fetch, which tries the cache
 * first, then calls the matching remote procedure and stores a successful reply. The public
 * getters choose the kind and hand the raw reply to historyParse, so cached and newly fetched
 * replies are turned into records by the same step. Errors met on the way are caught inside these
 * two helpers, and the getters see them as an empty optional.
 */
#include "features/screens/simulations/services/simulation_history_service.h"

#include "core/supabase/supabase_backend.h"
#include "core/models/sim_json.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"

#include <QDebug>
#include <exception>

namespace kelvra {

namespace {

// The diagnostic of a failed fetch: "❌ <label>" and the cause.
void historyLog(const char *label, const QString &cause)
{
    // Both values go into a single arg call, which substitutes them in one pass, so a cause that
    // itself contains "%1" is printed as it stands. noquote keeps the text free of QDebug's
    // quotation marks.
    qWarning().noquote() << QStringLiteral("❌ %1: %2").arg(QString::fromUtf8(label), cause);
}

// What a reply without success says of itself: its error, or its JSON type.
QString historyReplyError(const Json &reply)
{
    // Looking up a key on a value that is not an object raises, so such a reply is described by
    // its type name instead, for example "null" or "array".
    if (!reply.is_object())
        return QString::fromLatin1(reply.type_name());
    return sim_json::textForm(reply.value("error", Json()));
}

// The record built from a reply, or none (logged under the operation's name) when it
// does not build.
template<typename T>
std::optional<T> historyParse(const std::optional<Json> &reply, const char *operation)
{
    if (!reply)
        return std::nullopt;
    try {
        // fetch has already stored the reply by now, so a failure here does not remove the entry
        // from the cache.
        return T::fromJson(*reply);
    } catch (const std::exception &e) {
        historyLog(operation, QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

} // namespace

SimulationHistoryService &SimulationHistoryService::instance()
{
    static SimulationHistoryService service;
    return service;
}

SimulationHistoryService::SimulationHistoryService() : m_cache(SimulationStatsCache::instance()) {}

// The room id is taken by value because the coroutine suspends: its frame must own the text for as
// long as it is needed.
QCoro::Task<std::optional<Json>> SimulationHistoryService::fetch(Kind kind, QString roomId, bool force)
{
    // The two names tell the log lines apart: "getRoomStats" heads a raised exception, "room
    // stats" a reply that came back without success.
    const char *operation = kind == Kind::individual ? "getIndividualStats" : kind == Kind::room ? "getRoomStats" : "getSoloInsights";
    const char *label = kind == Kind::individual ? "individual stats" : kind == Kind::room ? "room stats" : "insights";
    try {
        // force skips only this read. A successful reply is still stored below and replaces the
        // older entry.
        if (!force) {
            std::optional<Json> hit;
            if (kind == Kind::individual)
                hit = co_await m_cache.getIndividual();
            else if (kind == Kind::room)
                hit = co_await m_cache.getRoom(roomId);
            else
                hit = co_await m_cache.getInsights(roomId);
            if (hit)
                co_return hit;
        }
        QString procedure;
        Json params;
        if (kind == Kind::individual) {
            procedure = QStringLiteral("get_individual_simulation_stats");
            params = Json{{"p_limit", kIndividualLimit}};
        } else {
            procedure = kind == Kind::room ? QStringLiteral("get_room_simulation_stats") : QStringLiteral("get_simulation_insights");
            params = Json{{"p_room_id", roomId}};
        }
        // The cache keys follow the signed-in account; a reply that comes back after the
        // account changed belongs to the one who asked and is neither stored nor shown.
        const QString owner = SupabaseBackend::currentUserId();
        const Json reply = co_await SupabaseBackend::client().rpc(procedure, std::move(params));
        // Tested before the success check, so a refusal meant for the previous account is not
        // logged under the new one either.
        if (SupabaseBackend::currentUserId() != owner)
            co_return std::nullopt;
        if (!reply.is_object() || !sim_json::exactlyTrue(reply, "success")) {
            historyLog(label, historyReplyError(reply));
            co_return std::nullopt;
        }
        if (kind == Kind::individual)
            co_await m_cache.putIndividual(reply);
        else if (kind == Kind::room)
            co_await m_cache.putRoom(roomId, reply);
        else
            co_await m_cache.putInsights(roomId, reply);
        co_return reply;
    } catch (const std::exception &e) {
        historyLog(operation, QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<IndividualStats>> SimulationHistoryService::getIndividualStats(bool force)
{
    const std::optional<Json> reply = co_await fetch(Kind::individual, QString(), force);
    co_return historyParse<IndividualStats>(reply, "getIndividualStats");
}

QCoro::Task<std::optional<RoomStats>> SimulationHistoryService::getRoomStats(QString roomId, bool force)
{
    const std::optional<Json> reply = co_await fetch(Kind::room, roomId, force);
    co_return historyParse<RoomStats>(reply, "getRoomStats");
}

QCoro::Task<std::optional<SoloInsights>> SimulationHistoryService::getSoloInsights(QString roomId, bool force)
{
    const std::optional<Json> reply = co_await fetch(Kind::insights, roomId, force);
    co_return historyParse<SoloInsights>(reply, "getSoloInsights");
}

} // namespace kelvra
