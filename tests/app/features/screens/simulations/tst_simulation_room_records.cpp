// The room records and reply records, read by their shared rules: each record over a
// table of small rows (required keys missing, optional keys of the wrong type,
// defaults, numbers as reals, ids as numbers); the room's settings getters, its start
// countdown and the preview's on a fixed device clock with a server skew; members'
// names and equality; the room-questions reply; and the exam clock itself.

#include "features/screens/simulations/models/create_room_data.h"
#include "features/screens/simulations/models/invitable_friend.h"
#include "features/screens/simulations/models/join_room_data.h"
#include "features/screens/simulations/models/live_member_progress.h"
#include "features/screens/simulations/models/room_invite.h"
#include "features/screens/simulations/models/room_member.h"
#include "features/screens/simulations/models/room_preview_data.h"
#include "features/screens/simulations/models/room_progress.h"
#include "features/screens/simulations/models/room_questions_data.h"
#include "features/screens/simulations/models/save_answers_data.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "core/models/simulation_parse_error.h"
#include "features/screens/simulations/models/simulation_result.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/models/start_room_data.h"
#include "features/screens/simulations/models/submit_result_data.h"
#include "platform/async/clock.h"
#include "simulation_test_support.h"
#include "support/multi_test.h"

#include <QSet>
#include <QTest>
#include <functional>

using namespace kelvra;
using test::simJson;

namespace {

// Checks how the records read JSON, with the device clock held at this instant for each test or
// data row. Missing creation and join times therefore show up as 12:00:00.000Z, and the start
// offsets in the countdown tables count from here. The records() table passes a record's name and
// JSON to describe(), which calls the matching fromJson and flattens the result to one line, or
// lets the parse error through. The time tests shift the server's side through SimulationClock,
// whose skew is shared by the whole process and is cleared around each test.
const QDateTime kRoomNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

// Converts to UTC before printing, so the expected text is the same whatever the time zone of the
// machine running the tests. An absent time prints as "-", which keeps the number of fields in a
// line fixed.
QString when(const std::optional<QDateTime> &t)
{
    return t ? t->toUTC().toString(Qt::ISODateWithMs) : QStringLiteral("-");
}

// Absent text becomes "-" while present but empty text stays empty, so the two can be told apart
// in the expected line.
QString opt(const std::optional<QString> &t)
{
    return t.value_or(QStringLiteral("-"));
}

QString flag(bool b)
{
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

// Each record in one line of all its fields.
QString describe(const QString &record, const Json &json)
{
    // A fromJson that throws is not caught here; the exception reaches records(), which judges it
    // against the row. Fields are joined by one space, so an empty last field leaves a trailing
    // space in the expected text.
    if (record == QLatin1String("room")) {
        const auto r = SimulationRoom::fromJson(json);
        return QStringList{r.id, r.hostId, r.code, r.title, r.status, QString::number(r.maxMembers),
                           QString::number(r.currentMembersCount), when(r.expiresAt), when(r.startedAt),
                           when(r.finishedAt), when(r.createdAt), toJsonText(r.simulationConfig)}
            .join(u' ');
    }
    if (record == QLatin1String("member")) {
        const auto m = RoomMember::fromJson(json);
        // The join time is printed as it stands, with its offset in seconds after "@", and not
        // through when(). Converting it to UTC would hide whether the sender's offset was kept.
        return QStringList{m.id, m.roomId, m.userId, m.status,
                           m.joinedAt.toString(Qt::ISODateWithMs) + QStringLiteral("@%1").arg(m.joinedAt.offsetFromUtc()),
                           opt(m.name), opt(m.username), opt(m.avatarUrl), toJsonText(m.avatarConfig)}
            .join(u' ');
    }
    if (record == QLatin1String("pending")) {
        const auto p = PendingMember::fromJson(json);
        return QStringList{p.userId, p.name, toJsonText(p.avatarConfig)}.join(u' ');
    }
    if (record == QLatin1String("live")) {
        const auto p = LiveMemberProgress::fromJson(json);
        return QStringList{p.userId, p.name, toJsonText(p.avatarConfig), QString::number(p.answered), flag(p.finished),
                           flag(p.isMe)}
            .join(u' ');
    }
    if (record == QLatin1String("progress")) {
        const auto p = RoomProgress::fromJson(json);
        QStringList pending;
        // Each pending member is written as id=name, so the member's own defaults show up too: an
        // entry without a name reads "7=Usuário".
        for (const PendingMember &m : p.pendingMembers)
            pending << m.userId + u'=' + m.name;
        // The status goes in brackets because its default is empty text. With nobody pending the
        // joined list is empty as well, and the line ends in a space, as in "[] 0 0 no no ".
        return QStringList{QStringLiteral("[%1]").arg(p.roomStatus), QString::number(p.membersTotal),
                           QString::number(p.membersFinished), flag(p.waitingResults), flag(p.iSubmitted),
                           pending.join(u',')}
            .join(u' ');
    }
    if (record == QLatin1String("preview")) {
        const auto p = RoomPreviewData::fromJson(json);
        return QStringList{p.id, p.title, p.status, QString::number(p.maxMembers), QString::number(p.membersCount),
                           flag(p.isFull), p.olympiadName, QString::number(p.questionCount),
                           QString::number(p.durationSeconds), when(p.startedAt)}
            .join(u' ');
    }
    if (record == QLatin1String("invite")) {
        const auto i = RoomInvite::fromJson(json);
        // Room id and code may both be empty in an invite, so brackets make the empty values
        // visible instead of leaving runs of spaces.
        return QStringList{QStringLiteral("[%1]").arg(i.roomId), QStringLiteral("[%1]").arg(i.code), i.title, i.kind,
                           flag(i.isRematch()), i.fromName, QString::number(i.questionCount),
                           QString::number(i.durationSeconds), QString::number(i.membersCount),
                           QString::number(i.maxMembers)}
            .join(u' ');
    }
    if (record == QLatin1String("friend")) {
        const auto f = InvitableFriend::fromJson(json);
        // Username and name are bracketed to show which of the two is empty, which is what the
        // friend rows are about.
        return QStringList{f.userId, QStringLiteral("[%1]").arg(f.username), QStringLiteral("[%1]").arg(f.name),
                           toJsonText(f.avatarConfig), flag(f.inRoom), flag(f.invited)}
            .join(u' ');
    }
    if (record == QLatin1String("join"))
        return JoinRoomData::fromJson(json).roomId;
    if (record == QLatin1String("create")) {
        const auto d = CreateRoomData::fromJson(json);
        // The focus entries are joined by commas, so an absent focus gives the room id and a lone
        // trailing space.
        return d.roomId + u' ' + d.focus.join(u',');
    }
    // The parsed value is dropped through the comma operator; the rows for this record test just
    // whether reading throws.
    if (record == QLatin1String("start"))
        return (void)StartRoomData::fromJson(json), QStringLiteral("ok");
    if (record == QLatin1String("save"))
        return (void)SaveAnswersData::fromJson(json), QStringLiteral("ok");
    if (record == QLatin1String("submit")) {
        const auto d = SubmitResultData::fromJson(json);
        return QStringList{flag(d.allDone), d.roomStatus, flag(d.resultsReady())}.join(u' ');
    }
    // Nothing is thrown for a misspelt record name, so this text is compared with the expected
    // line and the row fails, even one that expects "fails".
    return QStringLiteral("unknown record");
}

} // namespace

// The slots share no state but the fixed clock and the process-wide skew, both renewed around each
// one. A slot with a _data partner runs once per row, and init() and cleanup() run around each of
// those rows.
class TestSimulationRoomRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Clearing the skew makes server time equal device time at the start, which
    // clockObservations() and roomQuestionsReply() count on.
    void init()
    {
        m_clock = std::make_unique<ScopedFixedClock>(kRoomNow);
        SimulationClock::reset();
    }
    // Runs after a failed test too, so a skew set by one row can't leak into the next. Dropping
    // the clock here also keeps two from overlapping: otherwise the next init() would construct
    // its new clock first and destroy the old one afterwards.
    void cleanup()
    {
        SimulationClock::reset();
        m_clock.reset();
    }
    void records_data();
    void records();
    void roomTimesAreLocalAndMemberJoinTimesAreNot();
    void settingsGetters_data();
    void settingsGetters();
    void secondsUntilStart_data();
    void secondsUntilStart();
    void previewCountdown_data();
    void previewCountdown();
    void displayName_data();
    void displayName();
    void withProfileKeepsWhatItIsNotGiven();
    void memberEqualityIgnoresNameAndAvatar();
    void roomEqualityComparesSettingsByEntry();
    void roomQuestionsReply();
    void roomQuestionsAnswerSkipRules();
    void clockObservations();
    void resultWithoutPayloadIsASuccess();

private:
    // Held by pointer so that its life runs from init() to cleanup() and not to the end of the
    // object. Tests that need time to pass call advance() on it.
    std::unique_ptr<ScopedFixedClock> m_clock;
};

void TestSimulationRoomRecords::records_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected"); // describe(), or "fails"
    // JSON and expected text are decoded as UTF-8 because they hold accented words such as
    // "Usuário"; Latin-1 would garble them.
    const auto row = [](const char *name, const char *record, const char *json, const char *expected) {
        QTest::newRow(name) << QString::fromLatin1(record) << QString::fromUtf8(json) << QString::fromUtf8(expected);
    };
    // Just id, host and code are required. The rest falls back: title "Simulado", status waiting,
    // 10 places, 0 members, no times, empty settings, and the clock's current time as creation
    // time.
    row("room: defaults", "room", R"({"id":"r1","host_id":"h1","code":"ABC123"})",
        "r1 h1 ABC123 Simulado waiting 10 0 - - - 2026-06-01T12:00:00.000Z {}");
    // An explicit null must give the same line as a missing key, for text, numbers and objects
    // alike.
    row("room: nulls are absent", "room",
        R"({"id":"r1","host_id":"h1","code":"ABC123","title":null,"max_members":null,"simulation_config":null})",
        "r1 h1 ABC123 Simulado waiting 10 0 - - - 2026-06-01T12:00:00.000Z {}");
    // Reals lose their fraction (2.7 members read as 2) and microseconds are cut to milliseconds.
    // A blank in place of "T" and a bare "+00" offset are accepted. The unreadable "nunca" makes
    // finished_at absent and does not fail the record. 08:59:00.123456-03:00 becomes
    // 11:59:00.123Z.
    row("room: everything, reals and the database's time form", "room",
        R"({"id":"r1","host_id":"h1","code":"ABC123","title":"Sala","status":"started","max_members":4.0,
            "current_members_count":2.7,"expires_at":"2026-06-01T12:30:00Z","started_at":"2026-06-01 12:00:10.5+00",
            "finished_at":"nunca","created_at":"2026-06-01T08:59:00.123456-03:00","simulation_config":{"mode":"duel"}})",
        "r1 h1 ABC123 Sala started 4 2 2026-06-01T12:30:00.000Z 2026-06-01T12:00:10.500Z - "
        "2026-06-01T11:59:00.123Z {\"mode\":\"duel\"}");
    // Times are more lenient than other optional keys: a number here counts as absent, while a
    // number as title fails the whole record.
    row("room: a time sent as a number is absent", "room",
        R"({"id":"r1","host_id":"h1","code":"C","started_at":1780000000})",
        "r1 h1 C Simulado waiting 10 0 - - - 2026-06-01T12:00:00.000Z {}");
    row("room: no id", "room", R"({"host_id":"h1","code":"C"})", "fails");
    row("room: no host", "room", R"({"id":"r1","code":"C"})", "fails");
    row("room: no code", "room", R"({"id":"r1","host_id":"h1"})", "fails");
    // A room's own id has to be text. Pending members, invites and friends below accept a number
    // as id and turn it into text.
    row("room: id as a number", "room", R"({"id":1,"host_id":"h1","code":"C"})", "fails");
    row("room: title as a number", "room", R"({"id":"r1","host_id":"h1","code":"C","title":5})", "fails");
    row("room: places as text", "room", R"({"id":"r1","host_id":"h1","code":"C","max_members":"10"})", "fails");
    // A boolean is not taken as 1 or 0 where a count is expected.
    row("room: count as a boolean", "room", R"({"id":"r1","host_id":"h1","code":"C","current_members_count":true})",
        "fails");
    row("room: settings as a list", "room", R"({"id":"r1","host_id":"h1","code":"C","simulation_config":[]})", "fails");
    row("room: not an object", "room", R"([])", "fails");

    row("member: defaults", "member", R"({"id":"m1","room_id":"r1","user_id":"u1"})",
        "m1 r1 u1 waiting 2026-06-01T12:00:00.000Z@0 - - - {}");
    // An unreadable join time falls back to the current time, since a member's joinedAt is never
    // absent; a room's unreadable start time becomes absent instead.
    row("member: profile and an unreadable join time", "member",
        R"({"id":"m1","room_id":"r1","user_id":"u1","status":"kicked","joined_at":"ontem","name":"Ana",
            "username":"ana","avatar_url":"a.png","avatar_config":{"style":"lorelei"}})",
        "m1 r1 u1 kicked 2026-06-01T12:00:00.000Z@0 Ana ana a.png {\"style\":\"lorelei\"}");
    row("member: no user", "member", R"({"id":"m1","room_id":"r1"})", "fails");
    row("member: user id as a number", "member", R"({"id":"m1","room_id":"r1","user_id":7})", "fails");
    row("member: name as a number", "member", R"({"id":"m1","room_id":"r1","user_id":"u1","name":3})", "fails");
    row("member: avatar as text", "member", R"({"id":"m1","room_id":"r1","user_id":"u1","avatar_config":"x"})",
        "fails");

    row("pending: defaults, id as a number", "pending", R"({"user_id":42})", "42 Usuário {}");
    // The avatar address and the answered count don't appear in the described line, but the two
    // rows that follow show that their types are still checked.
    row("pending: unkept keys of the right type", "pending",
        R"({"user_id":"u1","name":"Ana","avatar_url":"a.png","answered":3.5,"avatar_config":{"k":1}})",
        "u1 Ana {\"k\":1}");
    row("pending: avatar address as a number", "pending", R"({"user_id":"u1","avatar_url":3})", "fails");
    row("pending: answered as text", "pending", R"({"user_id":"u1","answered":"3"})", "fails");

    row("live: defaults", "live", R"({"user_id":"u1"})", "u1 Usuário {} 0 no no");
    // The count is cut, 4.9 to 4. Flags here are lenient: is_me sent as the text "true" reads as
    // no and does not fail, unlike is_full in the preview.
    row("live: real count, only true flags", "live",
        R"({"user_id":"u1","answered":4.9,"finished":true,"is_me":"true"})", "u1 Usuário {} 4 yes no");
    row("live: answered as text", "live", R"({"user_id":"u1","answered":"4"})", "fails");
    row("live: avatar address as a boolean", "live", R"({"user_id":"u1","avatar_url":false})", "fails");

    row("progress: defaults", "progress", R"({})", "[] 0 0 no no ");
    // The number 1 in i_submitted does not count as true. The pending entries go through
    // PendingMember, so the numeric id 7 becomes text and its missing name gets the default.
    row("progress: counts and who is still answering", "progress",
        R"({"room_status":"started","members_total":3.0,"members_finished":1,"waiting_results":true,
            "i_submitted":1,"pending_members":[{"user_id":7},{"user_id":"u2","name":"Bia"}]})",
        "[started] 3 1 yes no 7=Usuário,u2=Bia");
    // One bad entry fails the whole progress record; it is not skipped.
    row("progress: a pending entry that is no object", "progress", R"({"pending_members":["u1"]})", "fails");
    row("progress: total as text", "progress", R"({"members_total":"3"})", "fails");
    row("progress: status as a number", "progress", R"({"room_status":1})", "fails");

    // Id and code are both required here. The other defaults differ in part from a room's: ten
    // questions and 3600 seconds are filled in directly, and the olympiad gets a name.
    row("preview: defaults", "preview", R"({"id":"r1","code":"ABC123"})",
        "r1 Simulado waiting 10 0 no Olimpíada 10 3600 -");
    row("preview: everything", "preview",
        R"({"id":"r1","code":"ABC123","title":"Sala","status":"started","max_members":2,"members_count":2,
            "is_full":true,"is_solo":false,"olympiad_name":"OBMEP","question_count":20.0,"duration_seconds":5400,
            "started_at":"2026-06-01T12:00:30Z"})",
        "r1 Sala started 2 2 yes OBMEP 20 5400 2026-06-01T12:00:30.000Z");
    row("preview: no code", "preview", R"({"id":"r1"})", "fails");
    // The code must be text in a preview, whereas an invite accepts the same number and keeps it
    // as "123456".
    row("preview: code as a number", "preview", R"({"id":"r1","code":123456})", "fails");
    // Flags in a preview are type-checked: text fails the record and is not read as false. That
    // includes is_solo, although describe() doesn't print it.
    row("preview: full as text", "preview", R"({"id":"r1","code":"C","is_full":"yes"})", "fails");
    row("preview: solo as text", "preview", R"({"id":"r1","code":"C","is_solo":"no"})", "fails");

    // An invite has no required key, so an empty object still parses, with empty room id and code.
    // A caller has to check those before using them.
    row("invite: defaults", "invite", R"({})", "[] [] Simulado invite no Alguém 0 0 0 0");
    row("invite: a rematch, ids as numbers", "invite",
        R"({"room_id":7,"code":123456,"title":"Revanche","kind":"rematch","from_name":"Caio","question_count":10,
            "duration_seconds":1800.9,"members_count":1,"max_members":2,"simulation_type":"enem"})",
        "[7] [123456] Revanche rematch yes Caio 10 1800 1 2");
    row("invite: title as a number", "invite", R"({"title":1})", "fails");
    row("invite: type as a number", "invite", R"({"simulation_type":1})", "fails");
    row("invite: count as text", "invite", R"({"question_count":"10"})", "fails");

    row("friend: the username stands for a missing name", "friend", R"({"user_id":"u1","username":"ana"})",
        "u1 [ana] [ana] {} no no");
    // The username stands in for a name that is missing, not for one that is empty.
    // RoomMember::displayName() differs: there an empty name also gives way to the username.
    row("friend: an empty name is a name", "friend",
        R"({"user_id":5,"username":"ana","name":"","in_room":true,"invited":"true"})", "5 [ana] [] {} yes no");
    row("friend: nothing but an id", "friend", R"({"user_id":"u1"})", "u1 [] [] {} no no");
    row("friend: username as a number", "friend", R"({"user_id":"u1","username":1})", "fails");
    row("friend: avatar address as a number", "friend", R"({"user_id":"u1","avatar_url":1})", "fails");

    row("join: room id", "join", R"({"success":true,"room_id":"r9","already_member":true})", "r9");
    // Unlike the room id in an invite, a numeric one is refused in this reply.
    row("join: room id as a number", "join", R"({"room_id":9})", "fails");
    row("join: no room id", "join", R"({"success":true})", "fails");
    // Entries of the focus list are turned into text one by one, so 7 becomes "7"; the list itself
    // must be a list, as the row with plain text shows.
    row("create: focus in text form", "create", R"({"room_id":"r9","code":123,"focus":["fracoes",7]})",
        "r9 fracoes,7");
    row("create: no focus", "create", R"({"room_id":"r9","is_solo":true,"already":false})", "r9 ");
    row("create: focus as text", "create", R"({"room_id":"r9","focus":"fracoes"})", "fails");
    row("create: no room id", "create", R"({"focus":[]})", "fails");
    // The unreadable start time "x" does no harm here; what the next row makes fail is the type of
    // the count.
    row("start: count as a real", "start", R"({"question_count":10.0,"started_at":"x"})", "ok");
    row("start: count as text", "start", R"({"question_count":"10"})", "fails");
    row("save: counts", "save", R"({"saved":2,"answered":5})", "ok");
    row("save: saved as text", "save", R"({"saved":"2"})", "fails");
    // With all_done missing, the answer comes from the room's status: finished gives yes. With the
    // status missing too, as in the next row, it is taken as started and the answer is no.
    row("submit: the room finished", "submit", R"({"room_status":"finished"})", "yes finished yes");
    row("submit: nothing said", "submit", R"({})", "no started no");
    // An all_done that was sent wins over the status, so it stays no. resultsReady() is still yes,
    // because the room has finished.
    row("submit: all done is said", "submit", R"({"all_done":false,"room_status":"finished"})", "no finished yes");
    row("submit: all done as text", "submit", R"({"all_done":"yes"})", "fails");
}

void TestSimulationRoomRecords::records()
{
    QFETCH(QString, record);
    QFETCH(QString, json);
    QFETCH(QString, expected);
    // Checked before use, so that a typing error in a fixture is reported as such and can't pass
    // for the parse failure a row expects.
    const auto parsed = parseJson(json);
    QVERIFY2(parsed, "fixture is no JSON");
    // Rows marked "fails" pass through the catch. If nothing is thrown, the described line is
    // compared with the word "fails" and the row fails; if something is thrown in another row, the
    // parser's message is reported.
    try {
        QCOMPARE(describe(record, *parsed), expected);
    } catch (const SimulationParseError &e) {
        if (expected != QLatin1String("fails"))
            QFAIL(qPrintable(e.message()));
    }
}

void TestSimulationRoomRecords::roomTimesAreLocalAndMemberJoinTimesAreNot()
{
    const auto room = SimulationRoom::fromJson(
        simJson(R"({"id":"r1","host_id":"h1","code":"C","started_at":"2026-06-01T09:00:00-03:00"})"));
    // Comparing two QDateTime values compares instants, not zones, so the time spec needs its own
    // check. The instant itself is 09:00 at -03:00, which is 12:00 UTC.
    QCOMPARE(room.startedAt->timeSpec(), Qt::LocalTime);
    QCOMPARE(room.startedAt->toUTC(), kRoomNow);
    QCOMPARE(room.createdAt.timeSpec(), Qt::LocalTime);

    const auto member =
        RoomMember::fromJson(simJson(R"({"id":"m","room_id":"r","user_id":"u","joined_at":"2026-06-01T09:00:00-03:00"})"));
    // The sender's offset is kept, -10800 seconds, while the instant still equals kRoomNow.
    QCOMPARE(member.joinedAt.offsetFromUtc(), -3 * 3600);
    QCOMPARE(member.joinedAt, kRoomNow);
}

void TestSimulationRoomRecords::settingsGetters_data()
{
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("expected");
    // The settings are an explicit null here, and each getter has to supply its own default
    // without failing.
    QTest::newRow("no settings at all")
        << "null" << "olympiad enem=no olympiad=[] 10 3600 1h random classic shuffle=yes progress=yes official=no "
                     "year=- stage=0 level=0 - - -";
    // Numbers are cut to whole ones, 45.0 to 45 and level 1.9 to 1. 5400 seconds are one hour and
    // 1800 seconds, hence the label "1h 30min".
    QTest::newRow("every setting")
        << R"({"simulation_type":"enem","olympiad_id":"obmep","question_count":45.0,"duration_seconds":5400,
               "order":"progressive","mode":"official","shuffle_alternatives":false,"show_progress":false,
               "official_time":true,"year":2023,"stage":2,"level":1.9,"color":"ocean","icon":"atom",
               "message":"Boa prova"})"
        << "enem enem=yes olympiad=[obmep] 45 5400 1h 30min progressive official shuffle=no progress=no official=yes "
           "year=2023 stage=2 level=1 ocean atom Boa prova";
    // The settings are read leniently, unlike the room's own fields. The text "false" and the
    // number 0 leave their settings on, the text "true" leaves official_time off, "Duel" with a
    // capital falls back to classic, and the count "20" as text gives the default 10. A numeric
    // olympiad id is still turned into text.
    QTest::newRow("only the JSON false turns a setting off; modes are exact")
        << R"({"show_progress":"false","shuffle_alternatives":0,"official_time":"true","mode":"Duel",
               "olympiad_id":12,"question_count":"20","year":"2023","color":7})"
        << "olympiad enem=no olympiad=[12] 10 3600 1h random classic shuffle=yes progress=yes official=no "
           "year=- stage=0 level=0 - - -";
    QTest::newRow("ten minutes") << R"({"duration_seconds":600,"mode":"lightning"})"
                                 << "olympiad enem=no olympiad=[] 10 600 10min random lightning shuffle=yes "
                                    "progress=yes official=no year=- stage=0 level=0 - - -";
}

void TestSimulationRoomRecords::settingsGetters()
{
    QFETCH(QString, config);
    QFETCH(QString, expected);
    Json row = simJson(R"({"id":"r1","host_id":"h1","code":"C"})");
    // Set after the minimal row is built, so the settings key is always present, even for the row
    // whose value is null.
    row["simulation_config"] = parseJson(config).value();
    const auto r = SimulationRoom::fromJson(row);
    // The year is optional and prints "-" when absent; stage and level have no such state and read
    // 0.
    const QString got =
        QStringList{r.simulationType(),
                    "enem=" + flag(r.isEnem()),
                    QStringLiteral("olympiad=[%1]").arg(r.olympiadId()),
                    QString::number(r.questionCount()),
                    QString::number(r.durationSecs()),
                    r.durationLabel(),
                    r.order(),
                    SimulationModeExt::name(r.mode()),
                    "shuffle=" + flag(r.shuffleAlternatives()),
                    "progress=" + flag(r.showProgress()),
                    "official=" + flag(r.officialTime()),
                    "year=" + (r.yearConfig() ? QString::number(*r.yearConfig()) : QStringLiteral("-")),
                    "stage=" + QString::number(r.stageConfig()),
                    "level=" + QString::number(r.levelConfig()),
                    opt(r.color()),
                    opt(r.icon()),
                    opt(r.message())}
            .join(u' ');
    QCOMPARE(got, expected);
}

void TestSimulationRoomRecords::secondsUntilStart_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("startInMs"); // device time to the start; kNoStart for none
    QTest::addColumn<qint64>("skewMs");     // server minus device
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("starting");
    QTest::addColumn<bool>("started");
    // The smallest qint64 marks a row without a start time. Zero can't serve, since "exactly now"
    // is a case of its own. secondsUntilStart() compares against the same value before adding it
    // to a date, so the two must stay equal.
    const qint64 none = std::numeric_limits<qint64>::min();
    // Part seconds round up: 30200 ms give 31. Even one millisecond still shows 1, so the
    // countdown reaches 0 just when the room counts as started.
    QTest::newRow("30.2 s ahead") << "started" << qint64(30200) << qint64(0) << 31 << true << false;
    QTest::newRow("one millisecond ahead") << "started" << qint64(1) << qint64(0) << 1 << true << false;
    QTest::newRow("exactly now") << "started" << qint64(0) << qint64(0) << 0 << false << true;
    // The number is capped at 120, but the room is still starting; the cap doesn't change its
    // state.
    QTest::newRow("500 s ahead is capped") << "started" << qint64(500000) << qint64(0) << 120 << true << false;
    QTest::newRow("5 s ago") << "started" << qint64(-5000) << qint64(0) << 0 << false << true;
    // The skew is taken off the device's distance to the start: 100000 - 90000 = 10000 ms, so 10
    // seconds.
    QTest::newRow("server 90 s ahead of the device") << "started" << qint64(100000) << qint64(90000) << 10 << true
                                                     << false;
    // 20000 - 25000 = -5000 ms: by server time the start has passed, though the device has not
    // reached it yet.
    QTest::newRow("server ahead past the start") << "started" << qint64(20000) << qint64(25000) << 0 << false << true;
    // A server behind the device lengthens the wait: 10000 + 2000 = 12000 ms, so 12 seconds.
    QTest::newRow("server 2 s behind") << "started" << qint64(10000) << qint64(-2000) << 12 << true << false;
    QTest::newRow("no start time counts as started") << "started" << none << qint64(0) << 0 << false << true;
    // The start time matters just when the status is started. A waiting room with a start 30
    // seconds ahead is neither starting nor started.
    QTest::newRow("a waiting room has no countdown") << "waiting" << qint64(30000) << qint64(0) << 0 << false << false;
    QTest::newRow("a finished room neither") << "finished" << qint64(30000) << qint64(0) << 0 << false << false;
}

void TestSimulationRoomRecords::secondsUntilStart()
{
    QFETCH(QString, status);
    QFETCH(qint64, startInMs);
    QFETCH(qint64, skewMs);
    QFETCH(int, seconds);
    QFETCH(bool, starting);
    QFETCH(bool, started);
    Json row = simJson(R"({"id":"r1","host_id":"h1","code":"C"})");
    row["status"] = status;
    // Text that is no date leaves startedAt absent, as "nunca" does in the record rows, and so
    // stands for a room started without a time.
    row["started_at"] = startInMs == std::numeric_limits<qint64>::min()
        ? QStringLiteral("não é data")
        : kRoomNow.addMSecs(startInMs).toString(Qt::ISODateWithMs);
    SimulationClock::setSkew(std::chrono::milliseconds(skewMs));
    const auto room = SimulationRoom::fromJson(row);
    QCOMPARE(room.secondsUntilStart(), seconds);
    QCOMPARE(room.isStarting(), starting);
    QCOMPARE(room.isStarted(), started);
    QCOMPARE(room.isWaiting(), status == QLatin1String("waiting"));
}

void TestSimulationRoomRecords::previewCountdown_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<qint64>("startInMs"); // 0: no start time
    QTest::addColumn<qint64>("skewMs");
    QTest::addColumn<bool>("countingDown");
    QTest::addColumn<bool>("running");
    QTest::newRow("start ahead") << "started" << qint64(8000) << qint64(0) << true << false;
    QTest::newRow("server already past the start") << "started" << qint64(8000) << qint64(9000) << false << true;
    // The start lies 1 second back on the device, but the server is 3 seconds behind it: -1000 +
    // 3000 = 2000 ms are left, so the preview is still counting down.
    QTest::newRow("server behind the device") << "started" << qint64(-1000) << qint64(-3000) << true << false;
    // Without a start time there is nothing to wait for, so a started room counts as running at
    // once.
    QTest::newRow("started without a time") << "started" << qint64(0) << qint64(0) << false << true;
    QTest::newRow("still waiting") << "waiting" << qint64(8000) << qint64(0) << false << false;
}

void TestSimulationRoomRecords::previewCountdown()
{
    QFETCH(QString, status);
    QFETCH(qint64, startInMs);
    QFETCH(qint64, skewMs);
    QFETCH(bool, countingDown);
    QFETCH(bool, running);
    Json row = simJson(R"({"id":"r1","code":"C","duration_seconds":2700})");
    row["status"] = status;
    // The key is left out altogether for 0, so this covers a missing start time, where the room's
    // table uses an unreadable one.
    if (startInMs != 0)
        row["started_at"] = kRoomNow.addMSecs(startInMs).toString(Qt::ISODateWithMs);
    SimulationClock::setSkew(std::chrono::milliseconds(skewMs));
    const auto preview = RoomPreviewData::fromJson(row);
    QCOMPARE(preview.isCountingDown(), countingDown);
    QCOMPARE(preview.isRunning(), running);
    QCOMPARE(preview.durationLabel(), QStringLiteral("45min"));
}

void TestSimulationRoomRecords::displayName_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("shown");
    QTest::newRow("name") << R"({"name":"Ana Souza","username":"ana"})" << "Ana Souza";
    // Empty text counts as no name, so the choice goes from name to username to the default
    // "Usuário", passing over empty values.
    QTest::newRow("empty name, a username") << R"({"name":"","username":"ana"})" << "ana";
    QTest::newRow("username only") << R"({"username":"ana"})" << "ana";
    QTest::newRow("both empty") << R"({"name":"","username":""})" << "Usuário";
    QTest::newRow("neither") << R"({})" << "Usuário";
}

void TestSimulationRoomRecords::displayName()
{
    QFETCH(QString, profile);
    QFETCH(QString, shown);
    Json row = parseJson(profile).value();
    // The rows hold profile keys alone; without these three ids RoomMember::fromJson would throw.
    row["id"] = "m1";
    row["room_id"] = "r1";
    row["user_id"] = "u1";
    QCOMPARE(RoomMember::fromJson(row).displayName(), shown);
}

void TestSimulationRoomRecords::withProfileKeepsWhatItIsNotGiven()
{
    const auto m = RoomMember::fromJson(simJson(R"({"id":"m1","room_id":"r1","user_id":"u1","status":"waiting",
        "joined_at":"2026-06-01T11:00:00Z","name":"Ana","username":"ana","avatar_url":"a.png","avatar_config":{"k":1}})"));
    // The arguments are avatar address, name and username, in that order. nullopt means keep the
    // old value.
    const auto renamed = m.withProfile(std::nullopt, QStringLiteral("Ana Souza"), std::nullopt);
    QCOMPARE(renamed.name, std::optional<QString>(QStringLiteral("Ana Souza")));
    QCOMPARE(renamed.username, m.username);
    QCOMPARE(renamed.avatarUrl, m.avatarUrl);
    // An empty QString is a given value, not a missing one: it replaces "Ana" with an empty name,
    // and displayName() then falls through to the new username.
    const auto all = m.withProfile(QStringLiteral("b.png"), QString(), QStringLiteral("anas"));
    QCOMPARE(all.avatarUrl, std::optional<QString>(QStringLiteral("b.png")));
    QCOMPARE(all.name, std::optional<QString>(QString()));
    QCOMPARE(all.displayName(), QStringLiteral("anas"));
    QCOMPARE(QStringList({all.id, all.roomId, all.userId, all.status}), QStringList({"m1", "r1", "u1", "waiting"}));
    QCOMPARE(all.joinedAt, m.joinedAt);
    QCOMPARE(all.avatarConfig, m.avatarConfig);
}

void TestSimulationRoomRecords::memberEqualityIgnoresNameAndAvatar()
{
    const auto m = RoomMember::fromJson(simJson(R"({"id":"m1","room_id":"r1","user_id":"u1","username":"ana"})"));
    const auto newFace = m.withProfile(QStringLiteral("b.png"), QStringLiteral("Ana"), std::nullopt);
    // A new name or avatar address leaves the member equal, and equal members need equal hashes or
    // a QSet would hold both.
    QCOMPARE(newFace, m);
    QCOMPARE(qHash(newFace), qHash(m));
    RoomMember kicked = m;
    kicked.status = QStringLiteral("kicked");
    QVERIFY(kicked.isKicked() && !(kicked == m));
    // The username does count for equality, though the display name and avatar address do not.
    QVERIFY(!(m.withProfile(std::nullopt, std::nullopt, QStringLiteral("ana2")) == m));
    RoomMember otherRow = m;
    otherRow.id = QStringLiteral("m2");
    // Four entries make three, because m and newFace are the same member; a different status or a
    // different row id makes a separate one.
    QCOMPARE(QSet<RoomMember>({m, newFace, kicked, otherRow}).size(), 3);
}

void TestSimulationRoomRecords::roomEqualityComparesSettingsByEntry()
{
    const auto a = SimulationRoom::fromJson(simJson(R"({"id":"r1","host_id":"h1","code":"C","status":"started",
        "started_at":"2026-06-01T12:00:10Z","simulation_config":{"mode":"duel","question_count":10}})"));
    // Another creation time and host, the settings in another key order, the start in
    // another zone: the same room.
    const auto b = SimulationRoom::fromJson(simJson(R"({"id":"r1","host_id":"h2","code":"C","status":"started",
        "created_at":"2020-01-01T00:00:00Z","started_at":"2026-06-01T09:00:10-03:00",
        "simulation_config":{"question_count":10.0,"mode":"duel"}})"));
    QCOMPARE(b, a);
    // The hash must not depend on the order of the settings' keys, nor on 10 against 10.0, nor on
    // the zone of the start time, because the two rooms compare equal.
    QCOMPARE(qHash(b), qHash(a));

    // One change for each thing that equality must notice. The settings get two: a changed value
    // and an added key.
    const QList<std::function<void(SimulationRoom &)>> changes{
        [](SimulationRoom &r) { r.code = QStringLiteral("D"); },
        [](SimulationRoom &r) { r.status = QStringLiteral("finished"); },
        [](SimulationRoom &r) { r.startedAt.reset(); },
        [](SimulationRoom &r) { r.expiresAt = kRoomNow; },
        [](SimulationRoom &r) { r.title = QStringLiteral("Outra"); },
        [](SimulationRoom &r) { r.maxMembers = 2; },
        [](SimulationRoom &r) { r.currentMembersCount = 3; },
        [](SimulationRoom &r) { r.simulationConfig["mode"] = "classic"; },
        [](SimulationRoom &r) { r.simulationConfig["color"] = "ocean"; },
    };
    for (const auto &change : changes) {
        // Starts from a fresh copy each time, so every change has to break equality by itself and
        // can't hide behind an earlier one.
        SimulationRoom other = a;
        change(other);
        QVERIFY(!(other == a));
    }
}

void TestSimulationRoomRecords::roomQuestionsReply()
{
    // Moves the device off kRoomNow, so the skew below is shown to be measured from the current
    // device time: 95 - 5 = 90 seconds, not 95.
    m_clock->advance(std::chrono::seconds(5));
    const auto d = RoomQuestionsData::fromJson(simJson(R"({"success":true,
        "questions":[{"id":"q1","order":1},{"id":2,"order":2,"simulation_type":"enem"}],
        "server_now":"2026-06-01T12:01:35Z","started_at":"2026-06-01T12:00:30Z","my_status":"in_progress",
        "show_progress":"no","duration_seconds":2700.0,"title":"Sala","code":"ABC123","max_members":4,
        "my_answers":[{"order":2,"choice":"B","seq":3,"seconds":40}]})"));
    QCOMPARE(d.questions.size(), 2);
    QCOMPARE(d.questions.at(1).id, QStringLiteral("2"));
    QVERIFY(d.questions.at(1).isEnem());
    QCOMPARE(when(d.serverTime), QStringLiteral("2026-06-01T12:01:35.000Z"));
    QCOMPARE(when(d.startedAt), QStringLiteral("2026-06-01T12:00:30.000Z"));
    QCOMPARE(d.myStatus, std::optional<QString>(QStringLiteral("in_progress")));
    // The reply said "no" as text; just the JSON false turns progress off, as the bare reply
    // further down does.
    QVERIFY(d.showProgress);
    QCOMPARE(d.durationSeconds, 2700);
    QCOMPARE(d.title, std::optional<QString>(QStringLiteral("Sala")));
    QCOMPARE(d.code, std::optional<QString>(QStringLiteral("ABC123")));
    QCOMPARE(d.maxMembers, 4);
    // Answers are looked up by the question's order, not by their place in the list or by question
    // id.
    QCOMPARE(d.myAnswers.value(2).choice, std::optional<QString>(QStringLiteral("B")));
    // The device is at 12:00:05 and the server at 12:01:35.
    QCOMPARE(d.clockSkew(), std::chrono::microseconds(std::chrono::seconds(90)));
    // Reading the reply leaves the process clock to the caller.
    QCOMPARE(SimulationClock::skew(), std::chrono::microseconds(0));

    // A reply without a server time gives a skew of zero. The default of one place also differs
    // from the 10 of a room record.
    const auto bare = RoomQuestionsData::fromJson(simJson(R"({"success":true,"show_progress":false})"));
    QVERIFY(bare.questions.isEmpty() && bare.myAnswers.isEmpty());
    QVERIFY(!bare.startedAt && !bare.serverTime && !bare.myStatus && !bare.title && !bare.code);
    QVERIFY(!bare.showProgress);
    QCOMPARE(bare.durationSeconds, 3600);
    QCOMPARE(bare.maxMembers, 1);
    QCOMPARE(bare.clockSkew(), std::chrono::microseconds(0));

    // Each of these fails the whole reply: a wrong type inside a question, a question that is no
    // object, questions that are no list, and wrong types in single fields. Text for an answer's
    // seconds fails as well, although an unusable order merely skips its entry.
    for (const char *broken : {R"({"questions":[{"id":"q1","order":"1"}]})", R"({"questions":["q1"]})",
                               R"({"questions":{}})", R"({"my_status":1})", R"({"max_members":"4"})",
                               R"({"my_answers":[{"order":1,"seconds":"4"}]})"})
        QVERIFY_THROWS_EXCEPTION(SimulationParseError, RoomQuestionsData::fromJson(simJson(broken)));
}

void TestSimulationRoomRecords::roomQuestionsAnswerSkipRules()
{
    // The first four entries are dropped without an error: one is no object, and the others have a
    // missing, textual or null order. The order 2.8 is cut to 2, so it meets the last entry under
    // the same key.
    const auto d = RoomQuestionsData::fromJson(simJson(R"({"my_answers":[
        "B", {"choice":"A"}, {"order":"3","choice":"A"}, {"order":null,"choice":"A"},
        {"order":2.8,"choice":"C","seq":1}, {"order":5,"choice":"D"}, {"order":2,"choice":"E","seq":2}]})"));
    QCOMPARE(d.myAnswers.keys(), (QList<qint64>{2, 5}));
    // Of the two answers for order 2, the later one is kept, which here also has the higher seq.
    QCOMPARE(d.myAnswers.value(2).choice, std::optional<QString>(QStringLiteral("E")));
    QCOMPARE(d.myAnswers.value(2).seq, 2);
}

void TestSimulationRoomRecords::clockObservations()
{
    // With no server time observed yet, the exam clock is the device clock. The steps below build
    // on each other, so their order matters.
    QCOMPARE(SimulationClock::now(), Clock::now());
    QCOMPARE(SimulationClock::now().timeSpec(), Qt::LocalTime);

    SimulationClock::observe(kRoomNow.addSecs(90));
    QCOMPARE(SimulationClock::skew(), std::chrono::microseconds(std::chrono::seconds(90)));
    // An observation stores a difference, not a time: with 90 seconds of skew and the device 10
    // seconds further on, the exam clock reads 100 seconds past kRoomNow.
    m_clock->advance(std::chrono::seconds(10));
    QCOMPARE(SimulationClock::now(), kRoomNow.addSecs(100));

    // A server time in another zone is the same instant.
    SimulationClock::observe(QDateTime(QDate(2026, 6, 1), QTime(9, 0, 8), Qt::OffsetFromUTC, -3 * 3600));
    // 09:00:08 at -03:00 is 12:00:08 UTC. The device is at 12:00:10, so the new skew of -2 seconds
    // replaces the old 90.
    QCOMPARE(SimulationClock::now(), kRoomNow.addSecs(8));

    // A missing or invalid server time must leave the last skew alone; resetting it would make the
    // exam clock jump by 2 seconds.
    SimulationClock::observe(std::nullopt);
    QCOMPARE(SimulationClock::now(), kRoomNow.addSecs(8));
    SimulationClock::observe(QDateTime());
    QCOMPARE(SimulationClock::now(), kRoomNow.addSecs(8));

    m_clock->advance(std::chrono::seconds(1));
    SimulationClock::observe(kRoomNow.addSecs(5)); // the server now 6 s behind the device
    // The device has moved 11 seconds in all, and 5 - 11 = -6.
    QCOMPARE(SimulationClock::skew(), std::chrono::microseconds(std::chrono::seconds(-6)));
    QCOMPARE(SimulationClock::now(), kRoomNow.addSecs(5));
}

void TestSimulationRoomRecords::resultWithoutPayloadIsASuccess()
{
    QVERIFY(SimulationResult<void>::success().isSuccess());
    QVERIFY(!SimulationResult<void>::failure(QStringLiteral("room_full")).isSuccess());
    // Neither payload nor error is set. Success means the absence of an error, so isSuccess()
    // alone doesn't promise that there is data to read.
    const SimulationResult<JoinRoomData> nothing{std::nullopt, std::nullopt};
    QVERIFY(nothing.isSuccess());
    QVERIFY(!SimulationResult<JoinRoomData>::failure(QStringLiteral("network_error")).isSuccess());
}

KELVRA_TEST_CLASS(TestSimulationRoomRecords)
#include "tst_simulation_room_records.moc"
