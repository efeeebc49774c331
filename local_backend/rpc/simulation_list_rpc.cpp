// The student's simulations as the hub lists them, and deleting a finished one. Two
// groups: "ongoing" holds the rooms the student is in while they wait or run, including
// those where the student handed in and others still answer ("submitted_waiting");
// "finished" holds the personal records of rooms that finished, newest first, "expired"
// where the clock handed the exam in. Only the
// caller's own rows are listed or deleted.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_demo_seed.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>

namespace kelvra::backend {

namespace {

// A larger p_limit is lowered to this, not refused.
constexpr qint64 kListMaxPage = 100;

// The room columns every list row carries; "r" is the room, "o" its olympiad.
const char kListRoomColumns[] =
    "r.id AS room_id, r.title, r.code, r.max_members, r.current_members_count, r.host_id, r.status AS room_status, "
    "r.started_at, r.created_at, r.simulation_config, o.short_name, o.name AS olympiad_name, o.slug";
// Both joins hang on the alias m, so a query using them must bring in simulation_room_members
// under that name. The olympiad is a LEFT JOIN because a room may have none; an inner join would
// drop such rooms from the lists.
const char kListRoomJoins[] = "JOIN simulation_rooms r ON r.id = m.room_id "
                              "LEFT JOIN olympiads o ON o.id = json_extract(r.simulation_config, '$.olympiad_id')";

// Turns a stored time into ISO text in UTC. A time that is not set stays JSON null, so a room that
// has not started is told apart from one with an empty text.
Json listTime(const Json &row, const char *key)
{
    const auto t = optString(row, key);
    return t ? Json(isoUtc(parseTimestamp(*t))) : Json();
}

// The same null rule as listTime, for plain text such as the olympiad names the LEFT JOIN may
// leave unset.
Json listText(const Json &row, const char *key)
{
    const auto t = optString(row, key);
    return t ? Json(*t) : Json();
}

// What a room and a record row share, from the room's columns.
Json listRoomPart(const Json &r, const QString &uid)
{
    // A config that does not parse counts as an empty object, so the row is still built from the
    // defaults below: 3600 seconds, classic mode, olympiad type.
    const Json config = parseJson(readString(r, "simulation_config")).value_or(Json::object());
    const bool enem = readString(config, "simulation_type") == QLatin1String("enem");
    // A discipline is named only when the config holds exactly one; with two or more, or none, the
    // field is null.
    const QStringList areas = readStringList(config, "disciplines");
    // Solo or multiplayer is decided by the seats, not by who is there: a room for five with one
    // member in it is multiplayer. A missing value counts as one seat.
    const qint64 maxMembers = readInt(r, "max_members", 1);
    return Json{{"title", readString(r, "title")},
                {"room_id", readString(r, "room_id")},
                {"duration_seconds", readInt(config, "duration_seconds", 3600)},
                {"started_at", listTime(r, "started_at")},
                {"created_at", listTime(r, "created_at")},
                {"olympiad_short_name", listText(r, "short_name")},
                {"simulation_type", enem ? "enem" : "olympiad"},
                {"discipline", areas.size() == 1 ? Json(areas.first()) : Json()},
                {"room_code", simCodeJson(readString(r, "code"))},
                {"room_max_members", maxMembers},
                {"room_members_count", readInt(r, "current_members_count")},
                {"is_host", readString(r, "host_id") == uid},
                {"mode", readString(config, "mode", QStringLiteral("classic"))},
                {"color", config.value("color", Json())},
                {"icon", config.value("icon", Json())},
                {"type", maxMembers > 1 ? "multiplayer" : "solo"},
                {"olympiad_id", enem ? Json() : config.value("olympiad_id", Json())},
                {"olympiad_name", listText(r, "olympiad_name")},
                {"olympiad_slug", listText(r, "slug")},
                {"room_status", readString(r, "room_status")}};
}

Json listOngoing(Database &db, const QString &uid, qint64 limit, qint64 offset)
{
    Json data = Json::array();
    // The fixed column and join texts fill %1 and %2, while the caller's values are bound as
    // parameters. Ordering by r.id after the creation time settles ties, so rooms created at the
    // same moment keep their order from one page to the next.
    const QString sql = QStringLiteral("SELECT %1, m.submitted_at, (SELECT count(*) FROM simulation_answers a WHERE a.room_id = r.id "
                                       "AND a.user_id = m.user_id AND a.choice IS NOT NULL) AS answered "
                                       "FROM simulation_room_members m %2 WHERE m.user_id = ? AND m.status <> 'kicked' "
                                       "AND r.status IN ('waiting', 'started') ORDER BY r.created_at DESC, r.id LIMIT ? OFFSET ?")
                            .arg(QLatin1String(kListRoomColumns), QLatin1String(kListRoomJoins));
    for (const Json &r : db.rows(sql, {uid, limit, offset})) {
        Json row = listRoomPart(r, uid);
        const QString roomStatus = readString(r, "room_status");
        // submitted_at belongs to the caller's own member row, so this says whether the caller
        // handed in, whatever the others have done.
        const bool handedIn = optString(r, "submitted_at").has_value();
        // Parsed again because listRoomPart returns only the finished row, not the config it read.
        const Json config = parseJson(readString(r, "simulation_config")).value_or(Json::object());
        row["id"] = readString(r, "room_id");
        row["kind"] = "room";
        row["status"] = handedIn ? QStringLiteral("submitted_waiting") : roomStatus;
        row["total_questions"] = readInt(config, "question_count", 10);
        // No result is given while the room is open, so the scores are zero and the record's
        // fields null. The keys are the same as in listFinished, so rows of both groups have one
        // shape.
        row["total_correct"] = 0;
        row["final_score"] = 0.0;
        // Null while the room waits, when there is no exam to answer yet; once it has started, the
        // number of answers with a choice, which may be 0.
        row["my_answered"] = roomStatus == QLatin1String("started") ? Json(readInt(r, "answered")) : Json();
        row["completed_at"] = nullptr;
        row["time_spent_seconds"] = nullptr;
        row["medal"] = nullptr;
        data.push_back(row);
    }
    // Counts the whole group, not the page: with 45 open rooms and a limit of 20, data holds 20
    // rows and total is 45. The conditions must stay the same as in the page query above, or
    // paging would end too early or too late.
    const qint64 total = db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_members m JOIN simulation_rooms r ON "
                                                  "r.id = m.room_id WHERE m.user_id = ? AND m.status <> 'kicked' AND "
                                                  "r.status IN ('waiting', 'started')"),
                                   {uid})
                             .toLongLong();
    return Json{{"data", data}, {"total", total}};
}

Json listFinished(Database &db, const QString &uid, qint64 limit, qint64 offset)
{
    Json data = Json::array();
    // No column of m is selected; the member row is joined because kListRoomJoins reaches the room
    // through it.
    const QString sql = QStringLiteral("SELECT %1, rec.id AS record_id, rec.correct, rec.total, rec.score_pct, rec.time_spent, "
                                       "rec.timed_out, rec.completed_at, rec.medal FROM simulation_records rec JOIN simulation_room_members m ON "
                                       "m.room_id = rec.room_id AND m.user_id = rec.user_id %2 WHERE rec.user_id = ? AND "
                                       "r.status = 'finished' ORDER BY rec.completed_at DESC, rec.id LIMIT ? OFFSET ?")
                            .arg(QLatin1String(kListRoomColumns), QLatin1String(kListRoomJoins));
    for (const Json &r : db.rows(sql, {uid, limit, offset})) {
        Json row = listRoomPart(r, uid);
        // The id is the record's, which is what delete_simulation expects. Rows of the ongoing
        // group carry the room's id here instead.
        row["id"] = readString(r, "record_id");
        row["kind"] = "simulation";
        // An exam handed in by the clock (its time ran out before the student did) reads as
        // expired; its score still counts.
        row["status"] = readInt(r, "timed_out") != 0 ? "expired" : "completed";
        row["total_questions"] = readInt(r, "total");
        row["total_correct"] = readInt(r, "correct");
        // The stored percentage is a whole number; it is sent as a double, 85 as 85.0, to match
        // the 0.0 of ongoing rows.
        row["final_score"] = double(readInt(r, "score_pct"));
        row["my_answered"] = nullptr;
        row["completed_at"] = listTime(r, "completed_at");
        row["time_spent_seconds"] = readInt(r, "time_spent");
        row["medal"] = listText(r, "medal");
        data.push_back(row);
    }
    const qint64 total = db.scalar(QStringLiteral("SELECT count(*) FROM simulation_records rec JOIN simulation_rooms r ON "
                                                  "r.id = rec.room_id WHERE rec.user_id = ? AND r.status = 'finished'"),
                                   {uid})
                             .toLongLong();
    return Json{{"data", data}, {"total", total}};
}

Json listUserSimulations(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString group = readString(call.params, "p_group");
    // Out of range paging is corrected, not refused: a limit of 0 becomes 1, 500 becomes 100, and
    // a negative offset starts at the first row.
    const qint64 limit = std::clamp<qint64>(readInt(call.params, "p_limit", 20), 1, kListMaxPage);
    const qint64 offset = std::max<qint64>(0, readInt(call.params, "p_offset", 0));
    if (group == QLatin1String("ongoing"))
        return listOngoing(call.db, uid, limit, offset);
    if (group == QLatin1String("finished"))
        return listFinished(call.db, uid, limit, offset);
    // An unknown or missing group is an error in the call itself, so it raises RpcError and not a
    // SimRefusal.
    throw RpcError(QStringLiteral("p_group must be \"ongoing\" or \"finished\""));
}

Json listDeleteSimulation(RpcCall &call)
{
    const QString uid = call.requireUser();
    // The caller's id is part of the lookup, so another user's record looks the same as one that
    // does not exist.
    const auto record = call.db.one(QStringLiteral("SELECT rec.id, r.status FROM simulation_records rec JOIN simulation_rooms r "
                                                   "ON r.id = rec.room_id WHERE rec.id = ? AND rec.user_id = ?"),
                                    {readString(call.params, "p_simulation_id"), uid});
    if (!record)
        throw SimRefusal("simulation_not_found");
    // A record can exist before its room finishes, for a student who handed in while others still
    // answer. It cannot be deleted until then.
    if (readString(*record, "status") != QLatin1String("finished"))
        throw SimRefusal("simulation_in_progress");
    // Only the caller's record goes. The room, its member rows and the answers stay as they are,
    // so the other members keep their own records.
    call.db.exec(QStringLiteral("DELETE FROM simulation_records WHERE id = ?"), {readString(*record, "id")});
    return simOk();
}

} // namespace

void registerSimulationListRpc(ApiCatalogue &catalogue)
{
    declareSimulationDemoSeed(catalogue);
    // The demo account's simulations are played on its first list, before it is read.
    catalogue.addProcedure(QStringLiteral("get_user_simulations"),
                           {{QStringLiteral("p_group")}, {QStringLiteral("p_limit"), false}, {QStringLiteral("p_offset"), false}},
                           [catalogue = &catalogue, list = simProcedure(listUserSimulations)](RpcCall &call) {
                               // Runs for either group and before the arguments are looked at, so
                               // the first request already finds the demo's rows. The lambda keeps
                               // a pointer to the catalogue, which therefore has to stay at the
                               // same address after registration.
                               consumeSimulationDemo(*catalogue, call);
                               return list(call);
                           });
    catalogue.addProcedure(QStringLiteral("delete_simulation"), {{QStringLiteral("p_simulation_id")}},
                           simProcedure(listDeleteSimulation));
    // The id of a user's record of a room, which no list shows while the room runs.
    catalogue.addTestControl(QStringLiteral("simulation_record"), [](Database &db, const Json &body, const QDateTime &) -> Json {
        // With no such record the answer is a null id, not an error, so a test can also check that
        // none was made.
        const auto row = db.one(QStringLiteral("SELECT id FROM simulation_records WHERE user_id = ? AND room_id = ?"),
                                {requiredUserId(body), readString(body, "room_id")});
        return Json{{"id", row ? Json(readString(*row, "id")) : Json()}};
    });
}

} // namespace kelvra::backend
