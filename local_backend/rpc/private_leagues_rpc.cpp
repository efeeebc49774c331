// Private leagues: small groups a student creates and others join with an invite code.
// Every check is made here on the caller's id: only members see a league, only its owner
// renames it, replaces its code, removes members or deletes it, and the code goes to the
// owner alone. Codes come from the system's secure random source; joins are limited per
// student and per address, so codes cannot be guessed by trying. Refusals are raised as
// P0001 with the code as the message.

#include "local_backend/rpc/league_boards.h"
#include "local_backend/rpc/league_procedures.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>
#include <deque>
#include <memory>

namespace kelvra::backend {

namespace {

// Stored in a new league's row by createLeague and used as the page size in leagueBoard.
// joinLeague checks the stored value, not this one, so lowering it would leave older leagues able
// to hold more members than a board page asks for.
constexpr qint64 kLeagueMaxMembers = 30;
// joinLeague compares the typed code's length with this number, so changing it makes codes already
// stored with the old length unusable until they are replaced.
constexpr int kLeagueCodeLength = 8;
// Capitals and digits only, because joinLeague upper-cases what the student types before looking
// it up. 36 characters in 8 places give about 2.8 million million codes.
constexpr char kLeagueCodeAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// Join attempts within the window, per student and per address.
constexpr qint64 kJoinWindowSecs = 600;
// At most 8 recorded attempts in any 600 seconds. Successful joins use up places too, since the
// limiter runs before the outcome is known.
constexpr size_t kJoinsPerUser = 8;
// Higher than the limit per student so that several students behind one shared address can still
// join.
constexpr size_t kJoinsPerAddress = 40;

// Leaves by exception, so callers need no return after it and a failed check cannot fall through
// to the writes below it. The code must be plain Latin-1 text, as it becomes the message
// unchanged.
[[noreturn]] void refuseLeague(const char *code)
{
    throw RpcError(QString::fromLatin1(code));
}

// Attempts are kept outside the database: a refused join rolls its transaction back,
// and the attempt must still count.
class JoinLimiter {
public:
    // Records the attempt and tells whether it may go on. Both limits must agree; when the address
    // is empty only the student's own limit applies.
    bool allow(const QString &uid, const QString &address, const QDateTime &now)
    {
        const qint64 t = now.toSecsSinceEpoch();
        // The single & is deliberate: unlike &&, it evaluates both sides, so an attempt refused
        // for the student still counts against the address, and the reverse. With && the address
        // count would miss attempts by a student who is already blocked.
        const bool ok = admit(m_byUser[uid], kJoinsPerUser, t)
                        & (address.isEmpty() || admit(m_byAddress[address], kJoinsPerAddress, t));
        return ok;
    }

private:
    // A sliding window over one queue of times, oldest at the front. With a limit of 8 and
    // attempts at seconds 1000 to 1007, one at 1008 is refused; at 1600 the entry from 1000 has
    // expired and one place is free.
    static bool admit(std::deque<qint64> &times, size_t limit, qint64 t)
    {
        // Also drops times later than now, so a clock set back does not leave entries that would
        // hold the limit long past the window.
        while (!times.empty() && (times.front() <= t - kJoinWindowSecs || times.front() > t))
            times.pop_front();
        // A refused attempt is not added, so repeated tries while blocked do not lengthen the
        // wait.
        if (times.size() >= limit)
            return false;
        times.push_back(t);
        return true;
    }
    QHash<QString, std::deque<qint64>> m_byUser;
    QHash<QString, std::deque<qint64>> m_byAddress;
};

// Draws codes until one is not in the table. The look-up avoids a clash in the ordinary case; the
// unique key on code in privateLeaguesTable is what enforces it.
QString newLeagueCode(Database &db)
{
    for (;;) {
        QString code;
        // sizeof counts the closing zero byte of the string, hence the minus one: bounded(36)
        // gives 0 to 35, each a real character.
        for (int i = 0; i < kLeagueCodeLength; ++i)
            code += QLatin1Char(kLeagueCodeAlphabet[QRandomGenerator::system()->bounded(int(sizeof kLeagueCodeAlphabet - 1))]);
        if (!db.one(QStringLiteral("SELECT 1 AS x FROM private_leagues WHERE code = ?"), {code}))
            return code;
    }
}

// 3 to 30 characters without a phone number, a link or an "@".
bool leagueNameAllowed(const QString &name)
{
    // Seven or more digits with nothing but spaces, brackets, dots or hyphens between them. "Ana
    // 99123-4567" has nine and is refused; "Turma 2025" has four and passes.
    static const QRegularExpression phone(QStringLiteral("(\\d[\\s().-]*){7,}"));
    // Besides written-out addresses this catches a bare domain, so "grupo.com" is refused without
    // any "www" before it.
    static const QRegularExpression link(QStringLiteral("(https?:|www\\.|://|\\b[\\w-]+\\.(com|br|net|org|io|me|gg|ly|app|site)\\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // size() counts UTF-16 units, so an emoji outside the basic plane takes two of the 30.
    return name.size() >= 3 && name.size() <= 30 && !name.contains(QLatin1Char('@')) && !phone.match(name).hasMatch()
           && !link.match(name).hasMatch();
}

// Shared by createLeague and renameLeague so both keep the same rule. Spaces are trimmed and
// collapsed before the check, so padding cannot reach the minimum length and the checked text is
// the text stored.
QString leagueNameParam(const RpcCall &call)
{
    const QString name = readString(call.params, "p_name").simplified();
    if (!leagueNameAllowed(name))
        refuseLeague("invalid_name");
    return name;
}

// Hidden students take no part: by their own switch, or under a guardian's refusal.
void requireRanked(RpcCall &call, const QString &uid)
{
    // The refusal is tested before the switch, so a student to whom both apply gets not_allowed
    // rather than rankings_off.
    const PublicFace face = publicFaceOf(call.db, uid, call.now);
    if (face.refused)
        refuseLeague("not_allowed");
    if (!face.ranked)
        refuseLeague("rankings_off");
}

// Proof that the caller belongs to the league: membershipOf builds it from a row it has found, so
// later queries can use leagueId without checking again.
struct Membership {
    QString leagueId;
    QString role;
};

// The caller's membership of p_league_id; an unknown league reads as not a member, so
// ids cannot be probed.
Membership membershipOf(RpcCall &call, const QString &uid)
{
    const QString id = readString(call.params, "p_league_id");
    const auto row = call.db.one(QStringLiteral("SELECT role FROM private_league_members WHERE league_id = ? AND user_id = ?"),
                                 {id, uid});
    if (!row)
        refuseLeague("not_member");
    return {id, readString(*row, "role")};
}

// Someone outside the league gets not_member from membershipOf, and a plain member gets not_owner.
// The role is read from the member row, not from owner_id, so the two must be kept in step
// wherever ownership changes.
Membership ownerOf(RpcCall &call, const QString &uid)
{
    Membership m = membershipOf(call, uid);
    if (m.role != QLatin1String("owner"))
        refuseLeague("not_owner");
    return m;
}

// Builds the league as one viewer may see it. The join on the viewer's member row makes the result
// null for a non-member, so createLeague and joinLeague must add the member before calling it.
Json leagueObject(Database &db, const QString &leagueId, const QString &viewer, const QDateTime &now)
{
    const auto row = db.one(QStringLiteral("SELECT l.id, l.name, l.code, l.max_members, m.role, "
                                           "(SELECT count(*) FROM private_league_members x WHERE x.league_id = l.id) AS member_count "
                                           "FROM private_leagues l JOIN private_league_members m ON m.league_id = l.id AND m.user_id = ? "
                                           "WHERE l.id = ?"),
                            {viewer, leagueId});
    if (!row)
        return nullptr;
    leagues::BoardFilter members;
    members.kind = leagues::BoardFilter::Kind::league;
    members.leagueId = leagueId;
    // This page is read only for the viewer's own entry and the participant count, so both paging
    // numbers are zero.
    const Json week = leagues::boardPage(db, leagues::Period::week, members, viewer, 0, 0, now);
    // A reference into week, which must stay alive until the reply is built. When the viewer has
    // no entry on the board this is not an object, and the reply gives a null position and 0 XP.
    const Json &me = week["current_user"];
    const bool owner = readString(*row, "role") == QLatin1String("owner");
    // member_count comes from the member table and ranked_members from the board, so the two can
    // differ. The code is null for everyone but the owner.
    return Json{{"id", leagueId},
                {"name", readString(*row, "name")},
                {"role", owner ? "owner" : "member"},
                {"member_count", readInt(*row, "member_count")},
                {"max_members", readInt(*row, "max_members")},
                {"code", owner ? Json(readString(*row, "code")) : Json(nullptr)},
                {"week_position", me.is_object() ? Json(readInt(me, "position")) : Json(nullptr)},
                {"week_xp", me.is_object() ? readInt(me, "xp_total") : 0},
                {"ranked_members", readInt(week, "participants")}};
}

// There is no requireRanked here or in leaveLeague, so a student who has turned rankings off can
// still see their leagues and leave them. The order is by joining time, with the id settling ties.
Json myLeagues(RpcCall &call)
{
    const QString uid = call.requireUser();
    Json out = Json::array();
    for (const Json &row : call.db.rows(QStringLiteral("SELECT league_id FROM private_league_members WHERE user_id = ? "
                                                       "ORDER BY joined_at, league_id"),
                                        {uid}))
        out.push_back(leagueObject(call.db, readString(row, "league_id"), uid, call.now));
    return out;
}

// Membership is checked first, so an outsider learns nothing from the later refusals.
Json leagueBoard(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Membership m = membershipOf(call, uid);
    requireRanked(call, uid);
    const QString period = readString(call.params, "p_period");
    // Anything else is an error in the call rather than a refusal to the student, so it carries
    // SQLSTATE 22023, invalid parameter value, instead of a refusal code.
    if (period != QLatin1String("week") && period != QLatin1String("all"))
        throw RpcError(QStringLiteral("p_period must be week or all"), QStringLiteral("22023"));
    leagues::BoardFilter members;
    members.kind = leagues::BoardFilter::Kind::league;
    members.leagueId = m.leagueId;
    Json reply = leagues::boardPage(call.db, period == QLatin1String("week") ? leagues::Period::week : leagues::Period::all,
                                    members, uid, kLeagueMaxMembers, 0, call.now);
    reply["scope"] = "privada";
    reply["period"] = period;
    reply["state_code"] = nullptr;
    reply["tier"] = nullptr;
    // leagueObject works on the week whatever the period asked for, so with "all" the league's
    // week_position still refers to this week.
    reply["league"] = leagueObject(call.db, m.leagueId, uid, call.now);
    return reply;
}

// The primary key on league and student rejects a second row for the same pair. joined_at matters
// beyond display: leaveLeague uses it to choose the next owner.
void addMember(Database &db, const QString &leagueId, const QString &uid, const char *role, const QDateTime &now)
{
    db.exec(QStringLiteral("INSERT INTO private_league_members(league_id, user_id, role, joined_at) VALUES (?, ?, ?, ?)"),
            {leagueId, uid, QString::fromLatin1(role), timestampText(now)});
}

// Ownership is written twice, as owner_id on the league and as the role "owner" on the member row;
// the checks here read the role.
Json createLeague(RpcCall &call)
{
    const QString uid = call.requireUser();
    requireRanked(call, uid);
    const QString name = leagueNameParam(call);
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    call.db.exec(QStringLiteral("INSERT INTO private_leagues(id, name, code, owner_id, max_members, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
                 {id, name, newLeagueCode(call.db), uid, kLeagueMaxMembers, timestampText(call.now)});
    addMember(call.db, id, uid, "owner", call.now);
    return leagueObject(call.db, id, uid, call.now);
}

// The limiter runs before every check that can refuse, so wrong codes, full leagues and repeat
// joins all count as attempts.
Json joinLeague(RpcCall &call, JoinLimiter &limiter)
{
    const QString uid = call.requireUser();
    if (!limiter.allow(uid, call.peerAddress, call.now))
        refuseLeague("rate_limited");
    requireRanked(call, uid);
    // Makes typed forms match the stored one: " abcd-1234 " becomes "ABCD1234".
    const QString code = readString(call.params, "p_code").remove(QLatin1Char('-')).trimmed().toUpper();
    const auto league = call.db.one(QStringLiteral("SELECT id, max_members FROM private_leagues WHERE code = ?"), {code});
    if (code.size() != kLeagueCodeLength || !league)
        refuseLeague("invalid_code");
    const QString id = readString(*league, "id");
    // Tested before the size, so a member of a full league is told already_member and not
    // league_full.
    if (call.db.one(QStringLiteral("SELECT 1 AS x FROM private_league_members WHERE league_id = ? AND user_id = ?"), {id, uid}))
        refuseLeague("already_member");
    // The newcomer is not yet counted: with 29 of 30 places taken the join goes on, with 30 it is
    // refused.
    if (call.db.scalar(QStringLiteral("SELECT count(*) FROM private_league_members WHERE league_id = ?"), {id}).toLongLong()
        >= readInt(*league, "max_members"))
        refuseLeague("league_full");
    addMember(call.db, id, uid, "member", call.now);
    return leagueObject(call.db, id, uid, call.now);
}

// Neither table spec here declares a cascade, so the member rows must be deleted explicitly or
// they would outlive the league.
void deleteLeagueRows(Database &db, const QString &id)
{
    db.exec(QStringLiteral("DELETE FROM private_league_members WHERE league_id = ?"), {id});
    db.exec(QStringLiteral("DELETE FROM private_leagues WHERE id = ?"), {id});
}

// An owner who leaves hands the league to the member who joined first; the last member
// leaving ends it.
Json leaveLeague(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Membership m = membershipOf(call, uid);
    // Deleted before the heir is looked up; otherwise the leaving owner, often the earliest to
    // join, could be chosen as their own heir.
    call.db.exec(QStringLiteral("DELETE FROM private_league_members WHERE league_id = ? AND user_id = ?"), {m.leagueId, uid});
    const auto heir = call.db.one(QStringLiteral("SELECT user_id FROM private_league_members WHERE league_id = ? "
                                                 "ORDER BY joined_at, user_id LIMIT 1"),
                                  {m.leagueId});
    // For a plain member who leaves, the heir query serves only to show that someone remains.
    if (!heir) {
        deleteLeagueRows(call.db, m.leagueId);
    } else if (m.role == QLatin1String("owner")) {
        const QString next = readString(*heir, "user_id");
        // Both records of ownership move together. If an owner leaves and the others joined on
        // Tuesday and Wednesday, the one from Tuesday takes over.
        call.db.exec(QStringLiteral("UPDATE private_league_members SET role = 'owner' WHERE league_id = ? AND user_id = ?"),
                     {m.leagueId, next});
        call.db.exec(QStringLiteral("UPDATE private_leagues SET owner_id = ? WHERE id = ?"), {next, m.leagueId});
    }
    return Json{{"success", true}};
}

// ownerOf runs while the argument is being worked out, so a caller who is not the owner is refused
// before any row is deleted.
Json deleteLeague(RpcCall &call)
{
    deleteLeagueRows(call.db, ownerOf(call, call.requireUser()).leagueId);
    return Json{{"success", true}};
}

// The reply carries the name as stored, with its spaces collapsed, which may differ from what was
// sent.
Json renameLeague(RpcCall &call)
{
    const Membership m = ownerOf(call, call.requireUser());
    const QString name = leagueNameParam(call);
    call.db.exec(QStringLiteral("UPDATE private_leagues SET name = ? WHERE id = ?"), {name, m.leagueId});
    return Json{{"success", true}, {"name", name}};
}

// Overwriting the column ends the old code at once. Members stay, because their rows refer to the
// league's id and not to its code.
Json rotateLeagueCode(RpcCall &call)
{
    const Membership m = ownerOf(call, call.requireUser());
    const QString code = newLeagueCode(call.db);
    call.db.exec(QStringLiteral("UPDATE private_leagues SET code = ? WHERE id = ?"), {code, m.leagueId});
    return Json{{"success", true}, {"code", code}};
}

// A removed student may join again with the code.
Json kickLeagueMember(RpcCall &call)
{
    const QString uid = call.requireUser();
    const Membership m = ownerOf(call, uid);
    const QString target = readString(call.params, "p_user_id");
    // Removing oneself here would skip the handover in leaveLeague and leave a league without an
    // owner.
    if (target == uid)
        refuseLeague("not_owner");
    // The count of deleted rows doubles as the membership check, so no separate look-up is needed.
    if (call.db.exec(QStringLiteral("DELETE FROM private_league_members WHERE league_id = ? AND user_id = ?"), {m.leagueId, target}) == 0)
        refuseLeague("not_member");
    return Json{{"success", true}};
}

// max_members is kept per league, so changing the constant affects new leagues only.
TableSpec privateLeaguesTable()
{
    TableSpec t;
    t.name = QStringLiteral("private_leagues");
    t.columns = {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("name")).notNull(),
                 col::text(QStringLiteral("code")).notNull(), col::text(QStringLiteral("owner_id")).notNull(),
                 col::integer(QStringLiteral("max_members")).notNull().byDefault(kLeagueMaxMembers),
                 col::timestamp(QStringLiteral("created_at")).notNull()};
    t.primaryKey = {QStringLiteral("id")};
    t.uniqueKeys = {{QStringLiteral("code")}};
    t.policy = TablePolicy::closed();
    return t;
}

// The pair as primary key allows a student in many leagues but once in each.
TableSpec privateLeagueMembersTable()
{
    TableSpec t;
    t.name = QStringLiteral("private_league_members");
    t.columns = {col::text(QStringLiteral("league_id")).notNull(), col::text(QStringLiteral("user_id")).notNull(),
                 col::text(QStringLiteral("role")).notNull(), col::timestamp(QStringLiteral("joined_at")).notNull()};
    t.primaryKey = {QStringLiteral("league_id"), QStringLiteral("user_id")};
    t.policy = TablePolicy::closed();
    return t;
}

} // namespace

// The join limiter is created once, here, and held by the join_league handler through a shared
// pointer, so copies of the handler count in the same queues. It lives in memory, so a restart
// clears the counts.
void registerPrivateLeagueRpc(ApiCatalogue &catalogue)
{
    catalogue.addTable(privateLeaguesTable());
    catalogue.addTable(privateLeagueMembersTable());
    const QString league = QStringLiteral("p_league_id");
    catalogue.addProcedure(QStringLiteral("get_my_leagues"), {}, myLeagues);
    catalogue.addProcedure(QStringLiteral("get_league_board"), {{league}, {QStringLiteral("p_period")}}, leagueBoard);
    catalogue.addProcedure(QStringLiteral("create_league"), {{QStringLiteral("p_name")}}, createLeague);
    catalogue.addProcedure(QStringLiteral("join_league"), {{QStringLiteral("p_code")}},
                           [limiter = std::make_shared<JoinLimiter>()](RpcCall &call) { return joinLeague(call, *limiter); });
    catalogue.addProcedure(QStringLiteral("leave_league"), {{league}}, leaveLeague);
    catalogue.addProcedure(QStringLiteral("delete_league"), {{league}}, deleteLeague);
    catalogue.addProcedure(QStringLiteral("rename_league"), {{league}, {QStringLiteral("p_name")}}, renameLeague);
    catalogue.addProcedure(QStringLiteral("rotate_league_code"), {{league}}, rotateLeagueCode);
    catalogue.addProcedure(QStringLiteral("kick_league_member"), {{league}, {QStringLiteral("p_user_id")}}, kickLeagueMember);
}

} // namespace kelvra::backend
