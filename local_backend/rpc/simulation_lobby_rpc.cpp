// What happens to a room before and around its exam: the host's lobby actions (removing
// a member, a new code, more waiting time, closing, changing the settings), a member
// leaving, the members' profiles, and the progress reads of a running room. Every write
// lands in simulation_rooms and simulation_room_members inside the procedure's own
// transaction, so the realtime change capture hands it to the room's subscribers once
// it commits. Refusals answer 200 {"success": false, "error": code}.

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>

namespace kelvra::backend {

namespace {

// A room waits at most this long in all, however often it is extended.
constexpr qint64 kLobbyMaxWaitingSecs = 2 * 60 * 60;
// New codes a room may draw within the window.
constexpr int kLobbyCodeChangeLimit = 5;
// The window slides: a change stops counting ten minutes after it was made.
constexpr qint64 kLobbyCodeChangeWindowSecs = 10 * 60;

// The room of p_room_id when the caller hosts it, else "not_authorized".
SimRoom lobbyHostRoom(RpcCall &call)
{
    // The base check of the host actions. It leaves the room's status open, because lobbyCloseRoom
    // tells a started room from a closed one itself.
    const QString uid = call.requireUser();
    const SimRoom room = simRequireRoom(call.db, readString(call.params, "p_room_id"));
    if (room.hostId != uid)
        throw SimRefusal("not_authorized");
    return room;
}

// For the actions that make sense only before the exam: kicking, a new code, more time and new
// settings. Once the room has left "waiting" they are all refused here, before anything is
// written.
SimRoom lobbyWaitingHostRoom(RpcCall &call)
{
    SimRoom room = lobbyHostRoom(call);
    if (room.status != QLatin1String("waiting"))
        throw SimRefusal("room_not_waiting");
    return room;
}

// Counts the rows afresh instead of adding or subtracting one, so the stored number cannot drift
// from them. It must run after the member row was changed or deleted. Kicked members keep their
// row but are left out.
void lobbyCountMembers(Database &db, const QString &roomId)
{
    db.exec(QStringLiteral("UPDATE simulation_rooms SET current_members_count = (SELECT count(*) FROM simulation_room_members "
                           "WHERE room_id = ? AND status <> 'kicked') WHERE id = ?"),
            {roomId, roomId});
}

Json lobbyKickMember(RpcCall &call)
{
    const SimRoom room = lobbyWaitingHostRoom(call);
    const QString target = readString(call.params, "p_user_id");
    // The host cannot be kicked, not even by themselves, which would leave the room without its
    // host among the members.
    if (target == room.hostId)
        throw SimRefusal("not_authorized");
    const auto member = simMember(call.db, room.id, target);
    // Someone already kicked counts as no member, so kicking twice is refused and not silently
    // repeated.
    if (!member || readString(*member, "status") == QLatin1String("kicked"))
        throw SimRefusal("not_member");
    // The row stays, marked: it is what refuses the user's later joins.
    call.db.exec(QStringLiteral("UPDATE simulation_room_members SET status = 'kicked' WHERE id = ?"), {readString(*member, "id")});
    lobbyCountMembers(call.db, room.id);
    return simOk();
}

Json lobbyLeaveRoom(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simRequireRoom(call.db, readString(call.params, "p_room_id"));
    // A room needs its host for the actions above, so the host's way out is close_room.
    if (room.hostId == uid)
        throw SimRefusal("host_cannot_leave");
    const auto member = simMember(call.db, room.id, uid);
    if (!member || readString(*member, "status") == QLatin1String("kicked"))
        throw SimRefusal("not_member");
    // A handed-in exam stays with its record and its place in the results.
    if (member->value("submitted_at", Json()).is_string())
        return simOk();
    // The row is deleted, not marked as in lobbyKickMember, so leaving does not leave behind the
    // mark that refuses later joins.
    call.db.exec(QStringLiteral("DELETE FROM simulation_room_members WHERE id = ?"), {readString(*member, "id")});
    // Answers are found by room and user, not through the member row. Left in place, they would
    // count as answered again if the user came back.
    call.db.exec(QStringLiteral("DELETE FROM simulation_answers WHERE room_id = ? AND user_id = ?"), {room.id, uid});
    lobbyCountMembers(call.db, room.id);
    // The one who leaves may be the last one the others were waiting for.
    if (room.status == QLatin1String("started"))
        simFinishIfAllIn(call.db, room, call.now);
    return simOk();
}

Json lobbyRegenerateCode(RpcCall &call)
{
    const SimRoom room = lobbyWaitingHostRoom(call);
    // The limit belongs to the room. The prefix keeps these entries apart from other users of the
    // same table, whose who values would otherwise be counted with them.
    const QString who = QStringLiteral("code:") + room.id;
    // At 12:00 the changes made after 11:50 count. With five of them the call is refused, until
    // the oldest is ten minutes old.
    const QString since = timestampText(call.now.addSecs(-kLobbyCodeChangeWindowSecs));
    if (call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_code_attempts WHERE who = ? AND at > ?"), {who, since})
            .toLongLong()
        >= kLobbyCodeChangeLimit)
        throw SimRefusal("rate_limited");
    const QString code = simNewCode(call.db);
    // Only a change that goes through is recorded; a refused call does not lengthen the wait.
    call.db.exec(QStringLiteral("INSERT INTO simulation_code_attempts(who, at) VALUES (?, ?)"), {who, timestampText(call.now)});
    call.db.exec(QStringLiteral("UPDATE simulation_rooms SET code = ? WHERE id = ?"), {code, room.id});
    return simOk(Json{{"new_code", code}});
}

Json lobbyExtendRoom(RpcCall &call)
{
    const SimRoom room = lobbyWaitingHostRoom(call);
    // The cap runs from the room's creation, so repeated calls approach a fixed moment and cannot
    // push it further away.
    const QDateTime limit = simTime(room.row, "created_at").addSecs(kLobbyMaxWaitingSecs);
    const QDateTime expires = simTime(room.row, "expires_at");
    // A room at its cap, or one without a readable expiry time, has nothing to extend and is
    // refused.
    if (!expires.isValid() || expires >= limit)
        throw SimRefusal("extend_limit");
    // The time is added to the present expiry, not to now, and cut at the cap. For a room created
    // at 12:00 the cap is 14:00: if the extra time would reach 14:10, the room expires at 14:00
    // and the next call is refused.
    const QDateTime extended = std::min(expires.addSecs(kSimWaitingSecs), limit);
    call.db.exec(QStringLiteral("UPDATE simulation_rooms SET expires_at = ? WHERE id = ?"), {timestampText(extended), room.id});
    // The server's own time goes along so that the client can work out the time left even if its
    // clock is off.
    return simOk(Json{{"expires_at", isoUtc(extended)}, {"server_now", isoUtc(call.now)}});
}

Json lobbyCloseRoom(RpcCall &call)
{
    const SimRoom room = lobbyHostRoom(call);
    if (room.status == QLatin1String("started"))
        throw SimRefusal("room_already_started");
    if (room.status != QLatin1String("waiting"))
        throw SimRefusal("room_already_closed");
    // The room and its members stay stored. The new status alone takes the room out of the ongoing
    // list and out of get_my_room_invites, which both ask for open rooms.
    call.db.exec(QStringLiteral("UPDATE simulation_rooms SET status = 'abandoned' WHERE id = ?"), {room.id});
    return simOk();
}

// The settings a patch may carry, with the type each must have.
enum class PatchKind { text, integer, flag, order, optionalText };

struct PatchKey {
    const char *key;
    PatchKind kind;
};

// A key that is not listed here is refused, so a patch cannot touch the mode, the simulation type
// or the olympiad of a room.
constexpr PatchKey kPatchKeys[] = {
    {"title", PatchKind::text},          {"question_count", PatchKind::integer}, {"duration_seconds", PatchKind::integer},
    {"max_members", PatchKind::integer}, {"show_progress", PatchKind::flag},     {"shuffle_alternatives", PatchKind::flag},
    {"order", PatchKind::order},         {"color", PatchKind::optionalText},    {"icon", PatchKind::optionalText},
    {"message", PatchKind::optionalText},
};

bool patchValueFits(PatchKind kind, const Json &v)
{
    switch (kind) {
    case PatchKind::text:
        return v.is_string();
    case PatchKind::integer:
        // JSON written by a client may carry a whole number as a float: 10.0 is accepted, 10.5 is
        // not.
        return v.is_number_integer() || (v.is_number_float() && v.get<double>() == double(qint64(v.get<double>())));
    case PatchKind::flag:
        return v.is_boolean();
    case PatchKind::order:
        return v == Json("progressive") || v == Json("random");
    case PatchKind::optionalText:
        // Null is a value here: it asks lobbyUpdateConfig to remove the setting. The other kinds
        // do not accept it, so a setting such as title can be changed but not removed.
        return v.is_null() || v.is_string();
    }
    return false;
}

// What a room's mode fixes for its whole life: an official exam its question set and
// time, a weekly or practice run its set and its single member, a duel its two members,
// a lightning round its order (its count and time have their own rule).
bool lockedByMode(const QString &mode, const std::string &key)
{
    // Grouped because three of the modes below lock these keys together; changing one of them
    // would change the exam itself.
    const bool questionSet = key == "question_count" || key == "duration_seconds" || key == "order";
    if (mode == QLatin1String("official"))
        return questionSet || key == "shuffle_alternatives";
    if (mode == QLatin1String("weekly") || mode == QLatin1String("practice"))
        return questionSet || key == "max_members";
    if (mode == QLatin1String("duel"))
        return key == "max_members";
    if (mode == QLatin1String("lightning"))
        return key == "order";
    // Any other mode, classic among them, locks nothing.
    return false;
}

// Changes a copy of the config and stores it once all checks have passed, so a patch is applied
// whole or not at all.
Json lobbyUpdateConfig(RpcCall &call)
{
    const SimRoom room = lobbyWaitingHostRoom(call);
    const Json patch = call.params.value("p_patch", Json());
    if (!patch.is_object())
        throw SimRefusal("invalid_config");
    const QString mode = readString(room.config, "mode", QStringLiteral("classic"));
    Json config = room.config;
    for (const auto &[key, value] : patch.items()) {
        const auto known = std::find_if(std::begin(kPatchKeys), std::end(kPatchKeys), [&](const PatchKey &k) { return key == k.key; });
        // One unknown key or one value of the wrong type refuses the whole patch.
        if (known == std::end(kPatchKeys) || !patchValueFits(known->kind, value))
            throw SimRefusal("invalid_config");
        // Unchanged values are skipped before the lock is tested, so a client may send all its
        // settings back. In a duel stored with max_members 2, sending 2 passes and sending 3 is
        // refused as mode_locked.
        if (config.value(key, Json()) == value)
            continue;
        if (lockedByMode(mode, key))
            throw SimRefusal("mode_locked");
        // Only the optional texts get here with null. Integers are stored as such, so a 10.0 from
        // the client becomes 10.
        if (value.is_null())
            config.erase(key);
        else
            config[key] = known->kind == PatchKind::integer ? Json(qint64(value.get<double>())) : value;
    }
    // Trimmed before the validation, so the check, the config and the title column all work on the
    // same text.
    if (config.contains("title"))
        config["title"] = readString(config, "title").trimmed();
    // Checks the merged config, not the patch alone, so a new value is judged together with the
    // settings it will live with.
    simValidateConfig(config);
    // A solo run stays solo and a room a room; a room never shrinks below who is in it.
    const qint64 maxMembers = readInt(config, "max_members", 1);
    // Going from 1 seat to 4 or from 4 to 1 is refused, while 4 to 6 is fine. With three members
    // in the room, 2 seats are refused.
    if ((maxMembers == 1) != (room.maxMembers == 1) || maxMembers < readInt(room.row, "current_members_count"))
        throw SimRefusal("invalid_config");
    // The questions are picked again only when their number or order changes; a new title or
    // colour leaves the set alone. A missing count reads as 10 on both sides, so writing out that
    // default is no change.
    if (readInt(config, "question_count", 10) != readInt(room.config, "question_count", 10)
        || readString(config, "order") != readString(room.config, "order"))
        simPickQuestions(call.db, room.id, config);
    // Title and seats are kept both in the config and in columns of their own, which the lists
    // read. They are written together so the two copies agree.
    call.db.exec(QStringLiteral("UPDATE simulation_rooms SET simulation_config = ?, title = ?, max_members = ? WHERE id = ?"),
                 {toJsonText(config), readString(config, "title"), maxMembers, room.id});
    return simOk();
}

// The public face of a user as the lobby draws it.
Json lobbyProfileOf(Database &db, const QString &uid)
{
    const auto p = db.one(QStringLiteral("SELECT name, username, avatar_url, avatar_config FROM user_profiles WHERE user_id = ?"), {uid});
    Json out{{"user_id", uid}, {"name", simDisplayName(db, uid)}};
    // A user without a profile row still gets a full set of keys, with nulls and an empty
    // avatar_config, so callers can read them without checking.
    out["username"] = p ? p->value("username", Json()) : Json();
    out["avatar_url"] = p ? p->value("avatar_url", Json()) : Json();
    out["avatar_config"] = p ? parseJson(readString(*p, "avatar_config")).value_or(Json::object()) : Json::object();
    return out;
}

// The gate of the reads below: being in the room is enough, hosting it is not required, and the
// room may have any status.
SimRoom lobbyRoomOfMember(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simRequireRoom(call.db, readString(call.params, "p_room_id"));
    if (!simIsInRoom(call.db, room.id, uid))
        throw SimRefusal("not_member");
    return room;
}

// An array, not the success form: the client reads every element as a profile.
Json lobbyMemberProfiles(RpcCall &call)
{
    const SimRoom room = lobbyRoomOfMember(call);
    Json out = Json::array();
    // Joining order, with the id to settle ties, keeps each member's place in the list from one
    // call to the next.
    for (const Json &m : call.db.rows(QStringLiteral("SELECT user_id FROM simulation_room_members WHERE room_id = ? AND "
                                                     "status <> 'kicked' ORDER BY joined_at, id"),
                                      {room.id}))
        out.push_back(lobbyProfileOf(call.db, readString(m, "user_id")));
    return out;
}

// One member's progress in numbers only; no answer or score is carried, so neither can reach the
// other members through it.
struct LobbyMemberState {
    QString userId;
    bool submitted = false;
    qint64 answered = 0;
};

// Both progress reads take their numbers from here, so they agree on who counts as a member and
// what counts as answered.
std::vector<LobbyMemberState> lobbyMemberStates(Database &db, const QString &roomId)
{
    std::vector<LobbyMemberState> out;
    // An answer row without a choice is not counted, so a question left blank or cleared does not
    // raise the number.
    for (const Json &m : db.rows(QStringLiteral("SELECT m.user_id, m.submitted_at IS NOT NULL AS submitted, (SELECT count(*) FROM "
                                                "simulation_answers a WHERE a.room_id = m.room_id AND a.user_id = m.user_id AND "
                                                "a.choice IS NOT NULL) AS answered FROM simulation_room_members m WHERE "
                                                "m.room_id = ? AND m.status <> 'kicked' ORDER BY m.joined_at, m.id"),
                                 {roomId}))
        out.push_back({readString(m, "user_id"), readInt(m, "submitted") != 0, readInt(m, "answered")});
    return out;
}

// With four members of whom three handed in, members_total is 4, members_finished 3, and
// pending_members holds the one still answering.
Json lobbyRoomProgress(RpcCall &call)
{
    const SimRoom room = lobbyRoomOfMember(call);
    const std::vector<LobbyMemberState> members = lobbyMemberStates(call.db, room.id);
    qint64 finished = 0;
    bool mine = false;
    Json pending = Json::array();
    for (const LobbyMemberState &m : members) {
        finished += m.submitted ? 1 : 0;
        if (m.userId == call.caller.userId)
            mine = m.submitted;
        // Profiles are loaded only for those still pending; the others enter the answer just as a
        // count.
        if (m.submitted)
            continue;
        Json p = lobbyProfileOf(call.db, m.userId);
        pending.push_back(Json{{"user_id", m.userId}, {"name", p["name"]}, {"avatar_config", p["avatar_config"]},
                               {"avatar_url", p["avatar_url"]}, {"answered", m.answered}});
    }
    // waiting_results follows the room's status, not the count, so it turns false when the room is
    // marked finished and not merely when the last member hands in.
    return simOk(Json{{"room_status", room.status},
                      {"members_total", qint64(members.size())},
                      {"members_finished", finished},
                      {"waiting_results", room.status != QLatin1String("finished")},
                      {"i_submitted", mine},
                      {"pending_members", pending}});
}

Json lobbyLiveProgress(RpcCall &call)
{
    const SimRoom room = lobbyRoomOfMember(call);
    // Progress is shown unless the setting is explicitly false. When hidden, the answer is the
    // flag alone, sent before any member is read.
    if (room.config.value("show_progress", Json(true)) == Json(false))
        return simOk(Json{{"hidden", true}});
    Json out = Json::array();
    // Unlike lobbyRoomProgress this keeps members who handed in, marked as finished, so the list
    // does not shrink during the exam.
    for (const LobbyMemberState &m : lobbyMemberStates(call.db, room.id)) {
        Json p = lobbyProfileOf(call.db, m.userId);
        out.push_back(Json{{"user_id", m.userId}, {"name", p["name"]}, {"avatar_config", p["avatar_config"]}, {"answered", m.answered},
                           {"finished", m.submitted}, {"is_me", m.userId == call.caller.userId}, {"avatar_url", p["avatar_url"]}});
    }
    return simOk(Json{{"members", out}});
}

} // namespace

void registerSimulationLobbyRpc(ApiCatalogue &catalogue)
{
    // The one parameter shared by all these procedures; each handler checks for itself whether the
    // caller must be host or member.
    const RpcParam room{QStringLiteral("p_room_id")};
    catalogue.addProcedure(QStringLiteral("kick_member"), {room, {QStringLiteral("p_user_id")}}, simProcedure(lobbyKickMember));
    catalogue.addProcedure(QStringLiteral("leave_room"), {room}, simProcedure(lobbyLeaveRoom));
    catalogue.addProcedure(QStringLiteral("regenerate_room_code"), {room}, simProcedure(lobbyRegenerateCode));
    catalogue.addProcedure(QStringLiteral("extend_room"), {room}, simProcedure(lobbyExtendRoom));
    catalogue.addProcedure(QStringLiteral("close_room"), {room}, simProcedure(lobbyCloseRoom));
    catalogue.addProcedure(QStringLiteral("update_room_config"), {room, {QStringLiteral("p_patch")}}, simProcedure(lobbyUpdateConfig));
    catalogue.addProcedure(QStringLiteral("get_room_member_profiles"), {room}, simProcedure(lobbyMemberProfiles));
    catalogue.addProcedure(QStringLiteral("get_room_progress"), {room}, simProcedure(lobbyRoomProgress));
    catalogue.addProcedure(QStringLiteral("get_room_live_progress"), {room}, simProcedure(lobbyLiveProgress));
}

} // namespace kelvra::backend
