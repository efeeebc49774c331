// Invitations to simulation rooms. Only a room's host invites, only friends (two users
// who follow each other), and only so many per room, so a room cannot be used to reach
// strangers or to flood anyone. A student sees the invitations to rooms still waiting
// that they have not dismissed and are not in yet.
//
// Follows belong to the social features; until those land this file declares the least
// table they can take over: who follows whom and since when, each user seeing the rows
// that name them, written only by the server (and the test control "user_follow").

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QSet>
#include <QStringList>

namespace kelvra::backend {

namespace {

// Invitations of kind "invite" one room may send in all.
constexpr qint64 kRoomInviteLimit = 20;

// The caller's friends: users followed by the caller who follow the caller back.
QStringList inviteFriendsOf(Database &db, const QString &uid)
{
    QStringList out;
    // f is the caller's follow and b the same pair the other way round, so a follow that is not
    // returned yields no row. The <> test drops a user who follows themselves, since that one row
    // would match as its own return.
    for (const Json &r : db.rows(QStringLiteral("SELECT f.following_id FROM user_follows f JOIN user_follows b ON "
                                                "b.follower_id = f.following_id AND b.following_id = f.follower_id "
                                                "WHERE f.follower_id = ? AND f.following_id <> ? ORDER BY f.following_id"),
                                 {uid, uid}))
        out << readString(r, "following_id");
    return out;
}

// The room of p_room_id, hosted by the caller ("not_authorized" otherwise).
SimRoom inviteHostRoom(RpcCall &call, const QString &uid)
{
    const auto room = simLoadRoom(call.db, readString(call.params, "p_room_id"));
    // A room that does not exist and a room hosted by someone else get the same refusal, so the
    // answer does not tell the caller whether the id is real.
    if (!room || room->hostId != uid)
        throw SimRefusal("not_authorized");
    return *room;
}

// True while an invitation of any kind to this room is still undismissed for the user. A dismissed
// one does not count, so the host can invite that person again.
bool invitePending(Database &db, const QString &roomId, const QString &to)
{
    return db.one(QStringLiteral("SELECT 1 AS x FROM simulation_room_invites WHERE room_id = ? AND to_user_id = ? AND dismissed = 0"),
                  {roomId, to})
        .has_value();
}

// Every check comes before the first insert, so a refused call leaves no invitation behind. The
// answer counts the rows written, which is 0 when everyone named is already in the room or already
// invited.
Json inviteToRoom(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = inviteHostRoom(call, uid);
    if (room.status != QLatin1String("waiting"))
        throw SimRefusal("room_not_waiting");
    const Json ids = call.params.value("p_user_ids", Json());
    if (!ids.is_array() || ids.empty())
        throw SimRefusal("invalid_invitees");
    // The friends are read once into a set, so the loop below needs no follow query for each id.
    const QSet<QString> friends = [&] {
        const QStringList list = inviteFriendsOf(call.db, uid);
        return QSet<QString>(list.begin(), list.end());
    }();
    QStringList invitees;
    for (const Json &id : ids) {
        // One id that is not a string or not a friend refuses the whole call; the valid ids beside
        // it are not invited either.
        if (!id.is_string() || !friends.contains(id.get<QString>()))
            throw SimRefusal("invalid_invitees");
        const QString to = id.get<QString>();
        // Repeated ids, people in the room and people with a pending invitation are passed over
        // without a refusal. Since they never enter invitees, they use up nothing of the room's
        // limit.
        if (!invitees.contains(to) && !simIsInRoom(call.db, room.id, to) && !invitePending(call.db, room.id, to))
            invitees << to;
    }
    // Dismissed invitations are counted too, so dismissing one gives the host no extra invitation.
    // Rows of another kind stay out of the count.
    const qint64 sent = call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_invites WHERE room_id = ? AND kind = 'invite'"),
                                       {room.id})
                            .toLongLong();
    // With 18 sent, two new invitees make 20 and pass; three make 21 and the whole call is refused
    // rather than cut to fit.
    if (sent + invitees.size() > kRoomInviteLimit)
        throw SimRefusal("too_many_invites");
    for (const QString &to : std::as_const(invitees))
        call.db.exec(QStringLiteral("INSERT INTO simulation_room_invites(id, room_id, from_user_id, to_user_id, kind, created_at) "
                                    "VALUES (?, ?, ?, ?, 'invite', ?)"),
                     {simUuid(), room.id, uid, to, timestampText(call.now)});
    return simOk(Json{{"invited", qint64(invitees.size())}});
}

// Lists the friends inviteToRoom would accept, including those it would skip, and marks the latter
// with in_room and invited. The room's status is not checked here, so the host still gets an
// answer once the room has started.
Json invitableFriends(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = inviteHostRoom(call, uid);
    Json friends = Json::array();
    for (const QString &id : inviteFriendsOf(call.db, uid)) {
        // A friend without a profile row is still listed, with an empty username, a null
        // avatar_url and an empty avatar_config.
        const auto p = call.db.one(QStringLiteral("SELECT name, username, avatar_url, avatar_config FROM user_profiles WHERE user_id = ?"),
                                   {id});
        Json avatar = Json::object();
        // Text that does not parse, or parses to something other than an object, leaves the empty
        // object in place, so avatar_config has the same JSON type for every friend.
        if (p)
            if (auto parsed = parseJson(readString(*p, "avatar_config")); parsed && parsed->is_object())
                avatar = *parsed;
        friends.push_back(Json{{"user_id", id},
                               {"username", p ? readString(*p, "username") : QString()},
                               {"name", simDisplayName(call.db, id)},
                               {"avatar_config", avatar},
                               {"avatar_url", p ? p->value("avatar_url", Json()) : Json()},
                               {"in_room", simIsInRoom(call.db, room.id, id)},
                               {"invited", invitePending(call.db, room.id, id)}});
    }
    return simOk(Json{{"friends", friends}});
}

// A member row of any status hides the room's invitations, so someone who was kicked, whose row is
// kept, does not see them.
Json myRoomInvites(RpcCall &call)
{
    const QString uid = call.requireUser();
    Json invites = Json::array();
    QSet<QString> rooms;
    // Newest first; one line per room.
    for (const Json &i : call.db.rows(QStringLiteral("SELECT i.room_id, i.kind, i.from_user_id FROM simulation_room_invites i JOIN "
                                                     "simulation_rooms r ON r.id = i.room_id WHERE i.to_user_id = ? AND "
                                                     "i.dismissed = 0 AND r.status = 'waiting' AND NOT EXISTS (SELECT 1 FROM "
                                                     "simulation_room_members m WHERE m.room_id = r.id AND m.user_id = ?) "
                                                     "ORDER BY i.created_at DESC, i.id"),
                                      {uid, uid})) {
        const QString roomId = readString(i, "room_id");
        // The rows come newest first, so the one kept for a room is its latest invitation, and
        // kind and from_name are taken from that one.
        if (rooms.contains(roomId))
            continue;
        rooms.insert(roomId);
        // Code, title and settings are read from the room as it is now, so changes the host made
        // after inviting show up in the list.
        const SimRoom room = simRequireRoom(call.db, roomId);
        invites.push_back(Json{{"room_id", roomId},
                               {"code", simCodeJson(readString(room.row, "code"))},
                               {"title", readString(room.row, "title")},
                               {"kind", readString(i, "kind")},
                               {"from_name", simDisplayName(call.db, readString(i, "from_user_id"))},
                               {"question_count", readInt(room.config, "question_count", 10)},
                               {"duration_seconds", readInt(room.config, "duration_seconds", 3600)},
                               {"members_count", readInt(room.row, "current_members_count")},
                               {"max_members", room.maxMembers},
                               {"simulation_type", readString(room.config, "simulation_type", QStringLiteral("olympiad"))}});
    }
    return simOk(Json{{"invites", invites}});
}

// Marks all of the caller's invitations to the room, not just the one listed; an older one left
// unmarked would take its place in myRoomInvites. An unknown room or a second dismissal changes
// nothing and still succeeds.
Json dismissRoomInvite(RpcCall &call)
{
    const QString uid = call.requireUser();
    call.db.exec(QStringLiteral("UPDATE simulation_room_invites SET dismissed = 1 WHERE room_id = ? AND to_user_id = ?"),
                 {readString(call.params, "p_room_id"), uid});
    return simOk();
}

} // namespace

void registerSimulationInvitesRpc(ApiCatalogue &catalogue)
{
    TableSpec follows;
    follows.name = QStringLiteral("user_follows");
    follows.columns = {col::text(QStringLiteral("follower_id")).notNull(), col::text(QStringLiteral("following_id")).notNull(),
                       col::timestamp(QStringLiteral("created_at")).notNull()};
    // The pair is ordered, so a friendship is two rows, one for each direction. The key also gives
    // the ON CONFLICT clause of the test control below its target.
    follows.primaryKey = {QStringLiteral("follower_id"), QStringLiteral("following_id")};
    follows.policy = {Access::Rule, Access::None, Access::None, Access::None};
    follows.readRule = QStringLiteral("user_follows.follower_id = ? OR user_follows.following_id = ?");
    catalogue.addTable(follows);

    const QString room = QStringLiteral("p_room_id");
    catalogue.addProcedure(QStringLiteral("invite_to_room"), {{room}, {QStringLiteral("p_user_ids")}}, simProcedure(inviteToRoom));
    catalogue.addProcedure(QStringLiteral("get_invitable_friends"), {{room}}, simProcedure(invitableFriends));
    catalogue.addProcedure(QStringLiteral("get_my_room_invites"), {}, simProcedure(myRoomInvites));
    catalogue.addProcedure(QStringLiteral("dismiss_room_invite"), {{room}}, simProcedure(dismissRoomInvite));

    // {"follower_id", "following_id"} makes the follow, with "remove": true ends it.
    catalogue.addTestControl(QStringLiteral("user_follow"), [](Database &db, const Json &body, const QDateTime &now) -> Json {
        const QString follower = readString(body, "follower_id");
        const QString following = readString(body, "following_id");
        // Missing ids raise an RpcError here, not the SimRefusal the room procedures throw.
        if (follower.isEmpty() || following.isEmpty())
            throw RpcError(QStringLiteral("follower_id and following_id are required"));
        // A missing flag reads as false and makes the follow. Both branches can be repeated: a
        // second follow keeps the first created_at, and removing a follow that is not there
        // deletes nothing.
        if (body.value("remove", false) == Json(true))
            db.exec(QStringLiteral("DELETE FROM user_follows WHERE follower_id = ? AND following_id = ?"), {follower, following});
        else
            db.exec(QStringLiteral("INSERT INTO user_follows(follower_id, following_id, created_at) VALUES (?, ?, ?) "
                                   "ON CONFLICT(follower_id, following_id) DO NOTHING"),
                    {follower, following, timestampText(now)});
        return Json{{"ok", true}};
    });
}

} // namespace kelvra::backend
