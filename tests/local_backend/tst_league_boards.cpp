// The league procedures against the in-process backend over loopback, on a fixed server
// clock: Wednesday 2026-03-11 12:00 in Brasília (15:00 UTC); the ranking week started on
// Monday 2026-03-09 at 00:00 Brasília (03:00 UTC). The fixture, worked out by hand:
//
//   student  state  age  guardian          XP credited (UTC)                 week  all
//   ana      SP     27   -                 500 Sun 03-08 20:00, 50 Mon 02:59  100   650
//                                          (both last week), 100 Mon 03:00
//   bia      SP     27   -                 100 Tue 12:00                       100   100
//   caio     RJ     27   -                 300 Tue 10:00                       300   300
//   davi     MG     27   -                 2000 Thu 03-05                      -     2000
//   eva      SP     27   -                 40 Wed 11:00                        40    40
//   fabio    SP     27   -  (own switch off)  1000 Wed 10:00                   hidden
//   gabi     SP     15   allows rankings   60 Tue 09:00                        60    60
//   hugo     RJ     13   allows rankings   20 Tue 08:00                        20    20
//   iris     BA     15   none (locked)     500 Tue 07:00                       hidden
//
// Ties go to whoever reached the XP first (ana before bia); gabi shows by username only,
// hugo also without his state. ana follows caio and davi.

#include "backend_fixture.h"

#include "local_backend/server/server_clock.h"

#include <QRegularExpression>
#include <QTest>
#include <tuple>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// build() sets the server to this instant before any sign-up, so the ages, the ranking week and
// the lifetime of the tokens all count from here and not from the machine's clock.
const QDateTime kNow = QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);

// One row of the fixture table, which World::build() turns into a sign-up, a profile, perhaps a
// guardian link, and XP credits.
struct BoardStudent {
    const char *who;
    const char *state;
    // build() sends birth month 1 for everyone, so on the fixed clock in March 2026 the age is
    // simply 2026 minus this year: 1999 gives 27, 2011 gives 15 and 2013 gives 13.
    int birthYear;
    // build() looks only at whether the text is empty. Any non-empty value creates a link that
    // allows both rankings and profile details.
    const char *guardian; // "" none, else the rankings control
    // Pairs of a UTC time and an amount. The time decides both the week a credit falls in and who
    // wins a tie.
    std::vector<std::pair<const char *, int>> credits;
    // Sent as show_in_rankings. The default lets a row leave it out, and only fabio sets it to
    // false.
    bool ranked = true;
};

// The list is built once and shared by every World. Changing a row shifts the expected positions,
// totals and XP gaps in most tests below, so those have to be worked out again with it.
const std::vector<BoardStudent> &students()
{
    // iris has the same empty guardian field as the adults. It is her birth year of 2011 without a
    // link that locks her off the boards, while gabi, born the same year, ranks because she has
    // one.
    static const std::vector<BoardStudent> list{
        {"ana", "SP", 1999, "", {{"2026-03-08T20:00:00Z", 500}, {"2026-03-09T02:59:00Z", 50}, {"2026-03-09T03:00:00Z", 100}}},
        {"bia", "SP", 1999, "", {{"2026-03-10T12:00:00Z", 100}}},
        {"caio", "RJ", 1999, "", {{"2026-03-10T10:00:00Z", 300}}},
        {"davi", "MG", 1999, "", {{"2026-03-05T12:00:00Z", 2000}}},
        {"eva", "SP", 1999, "", {{"2026-03-11T11:00:00Z", 40}}},
        {"fabio", "SP", 1999, "", {{"2026-03-11T10:00:00Z", 1000}}, false},
        {"gabi", "SP", 2011, "yes", {{"2026-03-10T09:00:00Z", 60}}},
        {"hugo", "RJ", 2013, "yes", {{"2026-03-10T08:00:00Z", 20}}},
        {"iris", "BA", 2011, "", {{"2026-03-10T07:00:00Z", 500}}},
    };
    return list;
}

// "position username xp" of each row, in order.
QStringList rowsOf(const Json &board)
{
    // Rows are flattened to text so that one comparison covers order, position, student and XP.
    // The username is used because a row's name can be blank, as gabi's is.
    QStringList out;
    for (const Json &e : readArray(board, "entries"))
        out << QStringLiteral("%1 %2 %3").arg(readInt(e, "position")).arg(readString(e, "username")).arg(readInt(e, "xp_total"));
    return out;
}

// A backend of its own for one test row, with each student's token and user id kept under the
// username. Every test creates a new World and calls build() first, so clock changes, credits and
// leagues never carry over from one row to the next.
struct World {
    BackendFixture f;
    QHash<QString, QString> tokens;
    QHash<QString, QString> ids;

    // Writes state through the backend's test routes without any student's token. Both 200 and 204
    // count as success, and a false result has to be checked by the caller, since nothing here
    // fails the test.
    bool control(const QString &name, const Json &body)
    {
        const int status = f.client->send({"PUT", QStringLiteral("/__test/") + name, toJsonBytes(body)}).status;
        return status == 200 || status == 204;
    }
    // Sets an absolute time, whereas advance() moves the clock on from wherever it stands.
    bool setClock(const QDateTime &t)
    {
        return f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"now", backend::isoUtc(t)}})}).status == 200;
    }
    bool advance(qint64 ms)
    {
        return f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", ms}})}).status == 200;
    }
    Reply call(const QString &who, const QString &procedure, const Json &params = Json::object())
    {
        // value() gives an empty token for a name that never signed up and, unlike operator[],
        // does not add that name to the hash.
        return f.client->post(QStringLiteral("/rest/v1/rpc/") + procedure, params, tokens.value(who));
    }
    Json rpc(const QString &who, const QString &procedure, const Json &params = Json::object())
    {
        // The status is dropped here, so a refused call hands its error body to the caller as if
        // it were a result. Use call() or refusal() where the status matters.
        return call(who, procedure, params).json();
    }
    // The P0001 message a refused call raised, or "ok" when it was answered.
    QString refusal(const QString &who, const QString &procedure, const Json &params)
    {
        const Reply r = call(who, procedure, params);
        if (r.status == 200 || r.status == 204)
            return QStringLiteral("ok");
        // An error with any other code becomes text such as "status 400", which matches none of
        // the outcome words the tests expect, so an unexpected kind of failure shows up in the
        // comparison instead of passing as a refusal.
        return readString(r.json(), "code") == QLatin1String("P0001") ? r.text("message") : QStringLiteral("status %1").arg(r.status);
    }

    // A student signed up in state with the given credits ({at, amount, source}).
    bool addStudent(const QString &who, const char *state, const std::vector<std::tuple<const char *, int, const char *>> &credits)
    {
        // Unlike the students of build(), these are not in students(), so they exist only in the
        // World that adds them.
        const Json session = f.signUp(QString(who + QStringLiteral("@kelvra.test")));
        tokens[who] = BackendFixture::accessToken(session);
        ids[who] = BackendFixture::userId(session);
        // The birth year is fixed at 1999 and the ranking switch is on, so an added student is an
        // adult who can rank without a guardian link.
        if (!control(QStringLiteral("user_profile"), Json{{"user_id", ids[who]}, {"name", who}, {"username", who}, {"state_code", state},
                                                          {"birth_month", 1}, {"birth_year", 1999}, {"show_in_rankings", true}}))
            return false;
        // The source travels with each credit because the achievement test depends on it: XP from
        // "question" can earn a place, XP from "achievement:x" cannot.
        for (const auto &[at, amount, source] : credits)
            if (!control(QStringLiteral("league_xp"), Json{{"user_id", ids[who]}, {"amount", amount}, {"at", at}, {"source", source}}))
                return false;
        return true;
    }

    bool build()
    {
        // The clock has to be set before the first sign-up. Tokens expire by the server's clock,
        // so sessions opened at another time might not be valid at kNow.
        if (!f.started || !setClock(kNow))
            return false;
        for (const BoardStudent &s : students()) {
            const QString who = QString::fromLatin1(s.who);
            const Json session = f.signUp(QString(who + QStringLiteral("@kelvra.test")));
            tokens[who] = BackendFixture::accessToken(session);
            ids[who] = BackendFixture::userId(session);
            const QString uid = ids[who];
            // The name is built from the username, "ana" becoming "Ana Souza", so a test can tell
            // whether a row shows the real name or only the username.
            if (!control(QStringLiteral("user_profile"),
                         Json{{"user_id", uid}, {"name", QString(who.left(1).toUpper() + who.mid(1) + QStringLiteral(" Souza"))}, {"username", who},
                              {"state_code", s.state}, {"birth_month", 1}, {"birth_year", s.birthYear}, {"show_in_rankings", s.ranked}}))
                return false;
            // The first character of an empty string is its terminating zero, so the adults and
            // iris skip this step and get no link.
            if (*s.guardian && !control(QStringLiteral("guardian_link"),
                                        Json{{"user_id", uid}, {"controls", Json{{"rankings", true}, {"profile_details", true}}}}))
                return false;
            // These credits name no source. The achievement test relies on the default counting as
            // earned XP, since ana and davi unlock positions with nothing else.
            for (const auto &[at, amount] : s.credits)
                if (!control(QStringLiteral("league_xp"), Json{{"user_id", uid}, {"amount", amount}, {"at", at}}))
                    return false;
        }
        // This comes after the loop because both ends of a follow need the ids collected there. An
        // id looked up too early would be added to the hash as an empty string.
        for (const char *followed : {"caio", "davi"})
            if (!control(QStringLiteral("user_follow"), Json{{"follower_id", ids["ana"]}, {"following_id", ids[followed]}}))
                return false;
        return true;
    }
};

// Gives the parameters as JSON text, because a QString fits a test data column without registering
// a type. The tests parse it back before the call. A null state or tier asks for the caller's own.
QString boardParams(const char *scope, const char *period, Json state = nullptr, Json tier = nullptr, int limit = 30, int offset = 0)
{
    return toJsonText(Json{{"p_period", period}, {"p_scope", scope}, {"p_state_code", state}, {"p_tier", tier}, {"p_limit", limit}, {"p_offset", offset}});
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending. The two must keep matching names and column
// names.
class TestLeagueBoards : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boardsRankAsWorkedOut_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("participants");
        QTest::addColumn<QString>("me"); // "position xp_next_position ahead_username", or "-"
        // ana stands at 100 and not 150 because her 50 XP came one minute before the week began.
        // She needs 300 - 100 + 1 = 201 XP to pass caio, as a tie would leave him ahead.
        QTest::newRow("national week: boundary, tie to who reached it first")
            << "ana" << boardParams("nacional", "week") << QStringList{"1 caio 300", "2 ana 100", "3 bia 100", "4 gabi 60", "5 eva 40", "6 hugo 20"}
            << 6 << "2 201 caio";
        // With nobody ahead of davi there is neither a gap nor a name to report. fabio's 1000 and
        // iris's 500 would both show here if hidden students were counted.
        QTest::newRow("national all time") << "davi" << boardParams("nacional", "all")
                                           << QStringList{"1 davi 2000", "2 ana 650", "3 caio 300", "4 bia 100", "5 gabi 60", "6 eva 40", "7 hugo 20"}
                                           << 7 << "1 null null";
        // No state is given, so bia's own, SP, is used. She is level with ana but reached the XP
        // later, so a single point (100 - 100 + 1) would put her ahead.
        QTest::newRow("state of the caller") << "bia" << boardParams("estadual", "week")
                                             << QStringList{"1 ana 100", "2 bia 100", "3 gabi 60", "4 eva 40"} << 4 << "2 1 ana";
        // bia is from SP and so has no place on the RJ board, which is why the caller's part is
        // empty.
        QTest::newRow("another state") << "bia" << boardParams("estadual", "all", "RJ") << QStringList{"1 caio 300", "2 hugo 20"} << 2 << "-";
        // A limit of 2 and an offset of 2 give places 3 and 4. Positions, participants and the
        // caller's place still count the whole board: eva is fifth of 6 and needs 60 - 40 + 1 = 21
        // XP.
        QTest::newRow("caller off the page") << "eva" << boardParams("nacional", "week", nullptr, nullptr, 2, 2)
                                             << QStringList{"3 bia 100", "4 gabi 60"} << 6 << "5 21 gabi";
        // An offset beyond the 6 students gives an empty page, not an error, and the caller still
        // learns her place.
        QTest::newRow("past the last page") << "eva" << boardParams("nacional", "week", nullptr, nullptr, 30, 30) << QStringList{} << 6
                                            << "5 21 gabi";
        // ana follows davi too, but he has no XP this week, so only two students are on this
        // board.
        QTest::newRow("friends: the caller and whom they follow, with XP")
            << "ana" << boardParams("amigos", "week") << QStringList{"1 caio 300", "2 ana 100"} << 2 << "2 201 caio";
        // The tier follows the XP of all time, not of the week. ana also has 100 this week but is
        // missing here, because her 650 in total puts her one tier above bia.
        QTest::newRow("own tier") << "bia" << boardParams("liga", "week")
                                  << QStringList{"1 caio 300", "2 bia 100", "3 gabi 60", "4 eva 40", "5 hugo 20"} << 5 << "2 201 caio";
        // davi's 2000 is still tier 1, since the next tier starts at 2025. bia is in tier 0 and
        // has no place on this board.
        QTest::newRow("a chosen tier") << "bia" << boardParams("liga", "all", nullptr, 1) << QStringList{"1 davi 2000", "2 ana 650"} << 2 << "-";
        // fabio can read the board but is neither on it nor given a place, although his 1000 XP
        // this week would lead it.
        QTest::newRow("hidden viewer") << "fabio" << boardParams("nacional", "week")
                                       << QStringList{"1 caio 300", "2 ana 100", "3 bia 100", "4 gabi 60", "5 eva 40", "6 hugo 20"} << 6 << "-";
    }
    void boardsRankAsWorkedOut()
    {
        QFETCH(QString, viewer);
        QFETCH(QString, params);
        QFETCH(QStringList, rows);
        QFETCH(int, participants);
        QFETCH(QString, me);
        World w;
        QVERIFY(w.build());
        const Json board = w.rpc(viewer, QStringLiteral("get_league_ranking"), parseJson(params).value());
        QCOMPARE(rowsOf(board), rows);
        QCOMPARE(readInt(board, "participants"), participants);
        QCOMPARE(readBool(board, "viewer_hidden"), viewer == QLatin1String("fabio"));
        // The end is exclusive and lies seven days after the week's start, again Monday 00:00 in
        // Brasília. It is expected for the all-time rows as well.
        QCOMPARE(readString(board, "week_ends_at"), QStringLiteral("2026-03-16T03:00:00.000Z"));
        const Json &current = board["current_user"];
        // A null is written out as "null" so that it cannot be mistaken for a gap of 0, and a
        // caller without a place becomes "-".
        const QString got = current.is_object() ? QStringLiteral("%1 %2 %3")
                                                      .arg(readInt(current, "position"))
                                                      .arg(current["xp_next_position"].is_null() ? QStringLiteral("null")
                                                                                                 : QString::number(readInt(current, "xp_next_position")))
                                                      .arg(current["ahead_username"].is_null() ? QStringLiteral("null")
                                                                                               : readString(current, "ahead_username"))
                                                : QStringLiteral("-");
        QCOMPARE(got, me);
    }

    // A position achievement needs a place earned with study XP on a board that ranks at
    // least max(10, 2 × the requirement) students. The fixture ranks 4 in SP (ana 650, bia,
    // gabi, eva) and 7 nationally (davi 2000 first); extras join SP with 39, 38, … XP.
    void positionAchievementsNeedAnEarnedPlaceOnALargeBoard_data()
    {
        QTest::addColumn<int>("extras");
        QTest::addColumn<QString>("viewer"); // "zoe": a student who joins SP now, with zoeXp
        QTest::addColumn<QString>("zoeXp");  // "" none, "study 5000" or "achievement 5000"
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QStringList>("unlocked");
        QTest::newRow("a new student with no XP, small board") << 0 << "zoe" << "" << "ranking_estadual_position" << QStringList{};
        // The 4 of the fixture, 5 extras and zoe make 10 students in SP, yet without XP she has no
        // place that could count.
        QTest::newRow("a new student with no XP, 10th of 10 in SP") << 5 << "zoe" << "" << "ranking_estadual_position" << QStringList{};
        QTest::newRow("a new student with no XP, every check") << 16 << "zoe" << "" << "*" << QStringList{};
        // ana leads, but 4 students are fewer than the 10 that even a first place needs.
        QTest::newRow("first in SP of 4") << 0 << "ana" << "" << "ranking_estadual_position" << QStringList{};
        // x6 has 40 - 6 = 34 XP, behind the fixture's 4 and x1 to x5, which makes 9 ahead. A top
        // 10 needs max(10, 2 × 10) = 20 students and the board has 10.
        QTest::newRow("10th of 10 in SP: no top 10") << 6 << "x6" << "" << "ranking_estadual_position" << QStringList{};
        // With 4 + 6 = 10 students the first place reaches max(10, 2 × 1) = 10, while the top 10
        // still lacks its 20.
        QTest::newRow("first in SP of 10: the state's first, no top 10")
            << 6 << "ana" << "" << "ranking_estadual_position" << QStringList{"top1_estadual"};
        // 4 + 16 = 20 is exactly the size a top 10 needs, so this row fixes the limit as "at
        // least" and not "more than".
        QTest::newRow("first in SP of 20") << 16 << "ana" << "" << "ranking_estadual_position"
                                           << QStringList{"top10_estadual", "top1_estadual"};
        // This row and the next differ only in the source of zoe's 5000 XP, so the source alone
        // decides the outcome.
        QTest::newRow("first in SP of 21 on achievement XP alone")
            << 16 << "zoe" << "achievement 5000" << "ranking_estadual_position" << QStringList{};
        QTest::newRow("first in SP of 21 on study XP") << 16 << "zoe" << "study 5000" << "ranking_estadual_position"
                                                       << QStringList{"top10_estadual", "top1_estadual"};
        // 7 + 3 = 10 students rank nationally. That is enough for the first place, but a top 10
        // needs 20 and a top 100 needs 200.
        QTest::newRow("first nationally of 10: no top 10, no top 100")
            << 3 << "davi" << "" << "ranking_nacional_position" << QStringList{"top1_nacional"};
    }
    void positionAchievementsNeedAnEarnedPlaceOnALargeBoard()
    {
        QFETCH(int, extras);
        QFETCH(QString, viewer);
        QFETCH(QString, zoeXp);
        QFETCH(QString, trigger);
        QFETCH(QStringList, unlocked);
        World w;
        QVERIFY(w.build());
        // The amounts run from 39 down to 24 for 16 extras. All are different and below eva's 40,
        // so no tie arises and the fixture's students keep their places.
        for (int i = 1; i <= extras; ++i)
            QVERIFY(w.addStudent(QStringLiteral("x%1").arg(i), "SP", {{"2026-03-10T06:00:00Z", 40 - i, "test"}}));
        if (viewer == QLatin1String("zoe")) {
            // Skipping empty parts makes an empty zoeXp an empty list. Otherwise it would be split
            // into one empty string.
            const QStringList xp = zoeXp.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            std::vector<std::tuple<const char *, int, const char *>> credits;
            if (xp.size() == 2)
                credits.emplace_back("2026-03-11T12:00:00Z", xp[1].toInt(), xp[0] == QLatin1String("study") ? "question" : "achievement:x");
            QVERIFY(w.addStudent(viewer, "SP", credits));
        }
        // Read before the trigger, because an unlocked achievement pays XP and the balance
        // afterwards could no longer show it.
        const qint64 before = readInt(w.rpc(viewer, QStringLiteral("get_my_league_summary")), "xp");
        Json reply;
        // Sends all three position checks in one call, so the batch procedure is held to the same
        // rule as the single one.
        if (trigger == QLatin1String("*")) {
            Json checks = Json::array();
            for (const char *type : {"ranking_estadual_position", "ranking_nacional_position", "weekly_timer_position"})
                checks.push_back(Json{{"trigger_type", type}, {"value", 1}});
            reply = w.rpc(viewer, QStringLiteral("trigger_achievement_checks"), Json{{"p_checks", checks}});
        } else {
            // Every row reports the value 1, a first place. x6, who is tenth, and zoe without XP
            // still expect nothing, so the place must come from the server's board and not from
            // this number.
            reply = w.rpc(viewer, QStringLiteral("trigger_achievement_check"), Json{{"p_trigger_type", trigger}, {"p_value", 1}});
        }
        QStringList codes;
        if (reply.is_array())
            for (const Json &a : reply)
                codes << readString(a, "code");
        // Sorting makes the order of the reply irrelevant. The expected lists must be sorted too:
        // "top10_estadual" comes before "top1_estadual", because '0' sorts before '_'.
        codes.sort();
        QCOMPARE(codes, unlocked);
        if (unlocked.isEmpty()) // nothing unlocked, no XP paid
            QCOMPARE(readInt(w.rpc(viewer, QStringLiteral("get_my_league_summary")), "xp"), before);
    }

    // Other students' rows carry public fields only, and the minors' rules hold.
    void rowsCarryPublicFieldsOnly()
    {
        World w;
        QVERIFY(w.build());
        const Json board = w.rpc(QStringLiteral("ana"), QStringLiteral("get_league_ranking"), parseJson(boardParams("nacional", "week")).value());
        QHash<QString, Json> byName;
        for (const Json &e : readArray(board, "entries")) {
            QStringList keys;
            for (auto it = e.begin(); it != e.end(); ++it)
                keys << QString::fromStdString(it.key());
            // The comparison is exact and ordered, and it runs for every row. A field that is
            // added, dropped or moved fails here, so a new field on the board has to be entered in
            // this list on purpose.
            QCOMPARE(keys, (QStringList{"position", "user_id", "name", "username", "avatar_url", "avatar_config", "xp_total", "account_xp",
                                        "tier", "current_streak", "is_current_user", "state_code", "name_style", "name_speed"}));
            byName[readString(e, "username")] = e;
        }
        QCOMPARE(readString(byName["ana"], "name"), QStringLiteral("Ana Souza"));
        QCOMPARE(readBool(byName["ana"], "is_current_user"), true);
        // Her guardian link allows profile_details, and the name is withheld all the same.
        QCOMPARE(readString(byName["gabi"], "name"), QString()); // under 16: the username alone
        QCOMPARE(readString(byName["gabi"], "state_code"), QStringLiteral("SP"));
        QVERIFY(byName["hugo"]["state_code"].is_null()); // under 14: no state
        QCOMPARE(readInt(byName["ana"], "tier"), 1);     // 650 XP: prata
        // 300 XP is below the 400 where tier 1 starts.
        QCOMPARE(readInt(byName["caio"], "tier"), 0);
    }

    void badParametersAreRefused_data()
    {
        QTest::addColumn<QString>("params");
        // Each row has one bad value and is otherwise valid, so a refusal can only come from the
        // parameter the row is named after.
        QTest::newRow("scope") << boardParams("mundo", "week");
        QTest::newRow("period") << boardParams("nacional", "month");
        QTest::newRow("state") << boardParams("estadual", "week", "XX");
        QTest::newRow("state as SQL") << boardParams("estadual", "week", "SP' OR 1=1 --");
        QTest::newRow("tier") << boardParams("liga", "week", nullptr, 6);
    }
    void badParametersAreRefused()
    {
        QFETCH(QString, params);
        World w;
        QVERIFY(w.build());
        // call() is used instead of rpc() because the status is part of what is checked.
        const Reply r = w.call(QStringLiteral("ana"), QStringLiteral("get_league_ranking"), parseJson(params).value());
        QCOMPARE(r.status, 400);
        // The PostgreSQL error code for an invalid parameter value.
        QCOMPARE(r.text("code"), QStringLiteral("22023"));
    }

    void summaryAndTheWeekTurning()
    {
        World w;
        QVERIFY(w.build());
        const Json s = w.rpc(QStringLiteral("ana"), QStringLiteral("get_my_league_summary"));
        // 500 + 50 + 100 over all weeks, which lies between the floors of 400 and 2025 and so
        // gives tier 1.
        QCOMPARE(readInt(s, "xp"), 650);
        QCOMPARE(readInt(s, "tier"), 1);
        QCOMPARE(readInt(s, "tier_floor"), 400);
        QCOMPARE(readInt(s, "next_tier_floor"), 2025);
        QCOMPARE(readInt(s, "week_xp"), 100);
        QCOMPARE(readString(s, "week_start"), QStringLiteral("2026-03-09T03:00:00.000Z"));
        // Writes a place as "position/total", with "-" for a student who is not on that board, so
        // that a missing place is not read as 0.
        const auto slot = [&](const char *period, const char *board) {
            const Json &v = s["rank"][period][board];
            return QStringLiteral("%1/%2").arg(v["pos"].is_null() ? QStringLiteral("-") : QString::number(readInt(v, "pos"))).arg(readInt(v, "total"));
        };
        QCOMPARE(slot("week", "nacional"), QStringLiteral("2/6"));
        QCOMPARE(slot("week", "estadual"), QStringLiteral("1/4"));
        // Only ana is in tier 1 with XP this week. davi shares the tier but earned nothing since
        // Monday.
        QCOMPARE(slot("week", "liga"), QStringLiteral("1/1"));
        QCOMPARE(slot("all", "nacional"), QStringLiteral("2/7"));
        const Json history = readArray(s, "history");
        // The running week is not part of the history, so ana's only entry is last week's 500 + 50
        // = 550.
        QCOMPARE(history.size(), size_t(1));
        QCOMPARE(readString(history[0], "week_start"), QStringLiteral("2026-03-02T03:00:00.000Z"));
        QCOMPARE(readInt(history[0], "xp"), 550);
        QCOMPARE(readInt(history[0], "position"), 2); // behind davi's 2000
        // Only davi and ana have credits before Monday 03:00 UTC.
        QCOMPARE(readInt(history[0], "participants"), 2);
        // Without XP this week davi has no position at all, though he leads the all-time board.
        QVERIFY(w.rpc(QStringLiteral("davi"), QStringLiteral("get_my_league_summary"))["rank"]["week"]["nacional"]["pos"].is_null());
        QCOMPARE(readBool(w.rpc(QStringLiteral("fabio"), QStringLiteral("get_my_league_summary")), "ranked"), false);

        // Monday 00:00 in Brasília: a new week, with nobody on it yet.
        // (A new session: the fixture's tokens have expired by then.)
        QVERIFY(w.setClock(QDateTime(QDate(2026, 3, 16), QTime(3, 0), Qt::UTC)));
        // Only the token is kept, as this student needs neither a profile nor an id to read the
        // board. The empty board must still be answered with 200.
        w.tokens[QStringLiteral("zeca")] = BackendFixture::accessToken(w.f.signUp(QStringLiteral("zeca@kelvra.test")));
        const Reply reply = w.call(QStringLiteral("zeca"), QStringLiteral("get_league_ranking"), parseJson(boardParams("nacional", "week")).value());
        QCOMPARE(reply.status, 200);
        const Json fresh = reply.json();
        QCOMPARE(readInt(fresh, "participants"), 0);
        QCOMPARE(readString(fresh, "week_ends_at"), QStringLiteral("2026-03-23T03:00:00.000Z"));
    }

    // The summary counts a past week's board as the boards rank it: students hidden by their
    // own switch, by the locked default of a minor or by a guardian's refusal are not on it,
    // nor is a student whose profile is gone, and ties go to whoever reached the XP first.
    // Added to the fixture, in the week of 2026-03-02 (UTC):
    //   fabio 3000, iris 600, lia 800 (15, her guardian refuses rankings), zeca 5000 (27,
    //   profile removed afterwards), hugo 10, caio 550 Sun 10:00 (before ana reached 550 at
    //   Mon 02:59), bia 550 Mon 02:59:30 (after her; still Sunday in Brasília).
    // That week's board: davi 2000, caio 550, ana 550, bia 550, hugo 10. All time: davi 2000,
    // caio 850, ana 650, bia 650 (ana's last credit came first), gabi 60, eva 40, hugo 30.
    void summaryCountsPastWeeksAsTheBoards_data()
    {
        QTest::addColumn<QString>("viewer");
        QTest::addColumn<QString>("lastWeek"); // "position/participants", or "-" without history
        QTest::addColumn<QString>("allTime");  // "position/total" nationally
        QTest::newRow("first of the week") << "davi" << "1/5" << "1/7";
        // caio's 550 ties with ana and bia last week but came first. Over all time his 300 + 550 =
        // 850 stands alone.
        QTest::newRow("tie, reached first") << "caio" << "2/5" << "2/7";
        QTest::newRow("tie in between") << "ana" << "3/5" << "3/7";
        QTest::newRow("tie, reached last") << "bia" << "4/5" << "4/7";
        QTest::newRow("minor a guardian lets rank") << "hugo" << "5/5" << "7/7";
        // A hidden viewer has no past week and no position, but the total still counts the 7
        // students who are on the board.
        QTest::newRow("minor a guardian keeps off") << "lia" << "-" << "-/7";
        QTest::newRow("own switch off") << "fabio" << "-" << "-/7";
    }
    void summaryCountsPastWeeksAsTheBoards()
    {
        QFETCH(QString, viewer);
        QFETCH(QString, lastWeek);
        QFETCH(QString, allTime);
        World w;
        QVERIFY(w.build());
        // These two exist only in this test, so they are signed up here under the same keys that
        // build() uses.
        for (const char *who : {"lia", "zeca"}) {
            const Json session = w.f.signUp(QStringLiteral("%1@kelvra.test").arg(QLatin1String(who)));
            w.tokens[who] = BackendFixture::accessToken(session);
            w.ids[who] = BackendFixture::userId(session);
            // The string_view compares the characters. Comparing two char pointers would compare
            // addresses.
            const bool minor = std::string_view(who) == "lia";
            QVERIFY(w.control(QStringLiteral("user_profile"), Json{{"user_id", w.ids[who]}, {"username", who}, {"state_code", "SP"},
                                                                   {"birth_month", 1}, {"birth_year", minor ? 2011 : 1999}}));
        }
        QVERIFY(w.control(QStringLiteral("guardian_link"), Json{{"user_id", w.ids["lia"]}, {"controls", Json{{"rankings", false}}}}));
        // lia and zeca also get 900 this week, so the check of this week's total at the end has
        // something to keep out.
        const std::vector<std::tuple<const char *, const char *, int>> credits{
            {"fabio", "2026-03-04T12:00:00Z", 3000}, {"iris", "2026-03-04T12:00:00Z", 600},  {"lia", "2026-03-04T12:00:00Z", 800},
            {"zeca", "2026-03-05T12:00:00Z", 5000},  {"hugo", "2026-03-04T12:00:00Z", 10},   {"caio", "2026-03-08T10:00:00Z", 550},
            {"bia", "2026-03-09T02:59:30Z", 550},    {"lia", "2026-03-10T12:00:00Z", 900},   {"zeca", "2026-03-10T12:00:00Z", 900}};
        for (const auto &[who, at, amount] : credits)
            QVERIFY(w.control(QStringLiteral("league_xp"), Json{{"user_id", w.ids[who]}, {"amount", amount}, {"at", at}}));
        // The profile is removed only after the credits are booked. zeca's XP is then left without
        // a profile, and his 5000 would lead that week if it were counted.
        QVERIFY(w.control(QStringLiteral("user_profile"), Json{{"user_id", w.ids["zeca"]}, {"remove", true}}));

        const Json s = w.rpc(viewer, QStringLiteral("get_my_league_summary"));
        const Json history = readArray(s, "history");
        // Stays "-" when the history has no entry for that week, which is what the hidden students
        // expect.
        QString got = QStringLiteral("-");
        for (const Json &week : history)
            if (readString(week, "week_start") == QLatin1String("2026-03-02T03:00:00.000Z"))
                got = QStringLiteral("%1/%2").arg(readInt(week, "position")).arg(readInt(week, "participants"));
        QCOMPARE(got, lastWeek);
        const Json &all = s["rank"]["all"]["nacional"];
        QCOMPARE(QStringLiteral("%1/%2").arg(all["pos"].is_null() ? QStringLiteral("-") : QString::number(readInt(all, "pos")))
                     .arg(readInt(all, "total")),
                 allTime);
        // This week's national board holds neither the refused minor nor the removed profile.
        QCOMPARE(readInt(s["rank"]["week"]["nacional"], "total"), 6);
    }

    void privateLeaguesCheckEveryCaller()
    {
        World w;
        QVERIFY(w.build());
        const Json league = w.rpc(QStringLiteral("ana"), QStringLiteral("create_league"), Json{{"p_name", "  3º ano B "}});
        const QString id = readString(league, "id");
        const QString code = readString(league, "code");
        // The spaces around the name are trimmed, while those within it stay.
        QCOMPARE(readString(league, "name"), QStringLiteral("3º ano B"));
        QCOMPARE(readString(league, "role"), QStringLiteral("owner"));
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z0-9]{8}$")).match(code).hasMatch(), qPrintable(code));
        const auto leagueParam = Json{{"p_league_id", id}};
        // The code as a student might type it, in lower case with a hyphen in the middle,
        // "abcd-efgh" for "ABCDEFGH". Joining has to accept this form as well.
        const QString typed = code.left(4).toLower() + QLatin1Char('-') + code.mid(4).toLower();

        // One call and the text refusal() should give for it.
        struct Step {
            const char *who;
            const char *procedure;
            Json params;
            const char *outcome;
        };
        // The steps run in order on one league and build on each other: bia is a member from the
        // first step on, caio never joins, and the last step sets the name that is checked
        // afterwards. bia's attempt to remove "ana" passes a username instead of an id and is
        // still answered with not_owner, so ownership is decided before the member is looked up.
        const std::vector<Step> steps{
            {"bia", "join_league", Json{{"p_code", typed}}, "ok"},
            {"bia", "join_league", Json{{"p_code", code}}, "already_member"},
            {"caio", "join_league", Json{{"p_code", "ZZZZ-ZZZZ"}}, "invalid_code"},
            {"fabio", "join_league", Json{{"p_code", code}}, "rankings_off"},
            {"iris", "join_league", Json{{"p_code", code}}, "not_allowed"},
            {"ana", "create_league", Json{{"p_name", "ab"}}, "invalid_name"},
            {"ana", "create_league", Json{{"p_name", "Liga do @caio"}}, "invalid_name"},
            {"ana", "create_league", Json{{"p_name", "Zap 11 98765-4321"}}, "invalid_name"},
            {"ana", "create_league", Json{{"p_name", "www.minhaliga.com"}}, "invalid_name"},
            {"caio", "get_league_board", Json{{"p_league_id", id}, {"p_period", "week"}}, "not_member"},
            {"caio", "rename_league", Json{{"p_league_id", id}, {"p_name", "Invasores"}}, "not_member"},
            {"caio", "leave_league", leagueParam, "not_member"},
            {"bia", "rename_league", Json{{"p_league_id", id}, {"p_name", "Tomada"}}, "not_owner"},
            {"bia", "rotate_league_code", leagueParam, "not_owner"},
            {"bia", "delete_league", leagueParam, "not_owner"},
            {"bia", "kick_league_member", Json{{"p_league_id", id}, {"p_user_id", "ana"}}, "not_owner"},
            {"ana", "kick_league_member", Json{{"p_league_id", id}, {"p_user_id", "nobody"}}, "not_member"},
            {"ana", "rename_league", Json{{"p_league_id", id}, {"p_name", "3º ano C"}}, "ok"},
        };
        for (const Step &s : steps)
            QCOMPARE(w.refusal(QString::fromLatin1(s.who), QString::fromLatin1(s.procedure), s.params), QString::fromLatin1(s.outcome));

        // The code goes to the owner only; the board ranks the members.
        const Json mine = w.rpc(QStringLiteral("bia"), QStringLiteral("get_my_leagues"));
        QCOMPARE(mine.size(), size_t(1));
        QVERIFY(mine[0]["code"].is_null());
        QCOMPARE(readString(mine[0], "name"), QStringLiteral("3º ano C"));
        // ana and bia both have 100 XP this week, and the tie rule of the public boards holds here
        // too.
        QCOMPARE(readInt(mine[0], "week_position"), 2);
        const Json board = w.rpc(QStringLiteral("bia"), QStringLiteral("get_league_board"), Json{{"p_league_id", id}, {"p_period", "week"}});
        QCOMPARE(rowsOf(board), (QStringList{"1 ana 100", "2 bia 100"}));
        QCOMPARE(readString(board["league"], "id"), id);

        // A new code retires the old one; a removed member may come back with the new one.
        const QString fresh = readString(w.rpc(QStringLiteral("ana"), QStringLiteral("rotate_league_code"), leagueParam), "code");
        QVERIFY(fresh != code);
        // Needs bia's real user id, unlike the refused attempts above.
        QCOMPARE(w.refusal(QStringLiteral("ana"), QStringLiteral("kick_league_member"), Json{{"p_league_id", id}, {"p_user_id", w.ids["bia"]}}),
                 QStringLiteral("ok"));
        QCOMPARE(w.refusal(QStringLiteral("bia"), QStringLiteral("join_league"), Json{{"p_code", code}}), QStringLiteral("invalid_code"));
        QCOMPARE(w.refusal(QStringLiteral("bia"), QStringLiteral("join_league"), Json{{"p_code", fresh}}), QStringLiteral("ok"));

        // The owner leaving hands the league on; the last one out ends it.
        QCOMPARE(w.refusal(QStringLiteral("ana"), QStringLiteral("leave_league"), leagueParam), QStringLiteral("ok"));
        const Json handed = w.rpc(QStringLiteral("bia"), QStringLiteral("get_my_leagues"));
        QCOMPARE(readString(handed[0], "role"), QStringLiteral("owner"));
        // Handing the league on does not change its code. The new owner now sees the one ana had
        // drawn last.
        QCOMPARE(readString(handed[0], "code"), fresh);
        QCOMPARE(w.refusal(QStringLiteral("bia"), QStringLiteral("leave_league"), leagueParam), QStringLiteral("ok"));
        // The code dies with the league, so even its founder cannot bring it back by joining.
        QCOMPARE(w.refusal(QStringLiteral("ana"), QStringLiteral("join_league"), Json{{"p_code", fresh}}), QStringLiteral("invalid_code"));
    }

    // Joins are limited per student on the server's clock, right codes included.
    void joinsAreRateLimited()
    {
        World w;
        QVERIFY(w.build());
        const QString code = readString(w.rpc(QStringLiteral("ana"), QStringLiteral("create_league"), Json{{"p_name", "Turma"}}), "code");
        // These codes have the eight characters of a real one, so they fail because no league has
        // them and not because of their form. All eight attempts are still answered.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(w.refusal(QStringLiteral("caio"), QStringLiteral("join_league"), Json{{"p_code", QStringLiteral("WRONG%1AA").arg(i)}}),
                     QStringLiteral("invalid_code"));
        // The ninth attempt is refused although its code is right, so the limit must be checked
        // before the code.
        QCOMPARE(w.refusal(QStringLiteral("caio"), QStringLiteral("join_league"), Json{{"p_code", code}}), QStringLiteral("rate_limited"));
        // bia joins at the same moment, which shows that caio's attempts count against him alone.
        QCOMPARE(w.refusal(QStringLiteral("bia"), QStringLiteral("join_league"), Json{{"p_code", code}}), QStringLiteral("ok"));
        // 601 seconds, just over ten minutes, pass on the server's clock without any waiting.
        QVERIFY(w.advance(601'000));
        QCOMPARE(w.refusal(QStringLiteral("caio"), QStringLiteral("join_league"), Json{{"p_code", code}}), QStringLiteral("ok"));
    }

    // The weekly focus boards read each student's week totals, which follow every change of
    // the sessions: a session edited longer, one moved into last week, one removed. The
    // showcase's focus block takes its places from the same board, so the locked minor and
    // the hidden student, who are on no board, have no place there either.
    void weeklyFocusFollowsTheSessionsAndTheShowcase()
    {
        World w;
        QVERIFY(w.build());
        // Sending an id again replaces the earlier session, which is how the edits below are made.
        const auto session = [&](const char *who, const char *id, const char *start, int seconds, const char *activity = "estudo") {
            return w.control(QStringLiteral("timer_session"), Json{{"user_id", w.ids[QString::fromLatin1(who)]}, {"id", id},
                                                                   {"started_at", start}, {"duration_seconds", seconds},
                                                                   {"activity_type", activity}});
        };
        QVERIFY(session("ana", "s-ana", "2026-03-10T12:00:00Z", 3600));
        QVERIFY(session("bia", "s-bia", "2026-03-10T13:00:00Z", 1800));
        // A pause is not focus time. If it counted, bia would lead with 1800 + 9000 = 10800
        // seconds.
        QVERIFY(session("bia", "s-bia-pausa", "2026-03-10T14:00:00Z", 9000, "pausa"));
        QVERIFY(session("gabi", "s-gabi", "2026-03-10T09:00:00Z", 2400));
        // iris's 7200 and fabio's 5000 both exceed ana's 3600, so either would lead the board if
        // not kept off it.
        QVERIFY(session("iris", "s-iris", "2026-03-10T10:00:00Z", 7200));
        QVERIFY(session("fabio", "s-fabio", "2026-03-10T11:00:00Z", 5000));
        QVERIFY(session("eva", "s-eva", "2026-03-07T12:00:00Z", 600)); // Saturday: last week
        // Gives the whole board as one line and ends with the viewer's own place, "me -" if there
        // is none.
        const auto board = [&](const char *who) {
            QStringList out;
            const Json b = w.rpc(QString::fromLatin1(who), QStringLiteral("get_timer_weekly_ranking"),
                                 Json{{"p_scope", "nacional"}, {"p_state_code", nullptr}, {"p_limit", 30}});
            for (const Json &e : readArray(b, "entries"))
                out << QStringLiteral("%1 %2 %3").arg(readInt(e, "position")).arg(readString(e, "username")).arg(readInt(e, "total_seconds"));
            const Json &me = b["current_user"];
            out << (me.is_object() ? QStringLiteral("me %1").arg(readInt(me, "position")) : QStringLiteral("me -"));
            return out.join(QLatin1String(", "));
        };
        QCOMPARE(board("eva"), QStringLiteral("1 ana 3600, 2 gabi 2400, 3 bia 1800, me -"));

        QVERIFY(session("bia", "s-bia", "2026-03-10T13:00:00Z", 4000));  // edited longer
        QVERIFY(session("ana", "s-ana", "2026-03-07T15:00:00Z", 3600));  // moved to Saturday, last week
        // Removed by gabi herself through the ordinary table route and not a test route, so the
        // week totals must follow a student's own delete too. Dividing by 100 accepts any 2xx
        // status.
        QCOMPARE(w.f.client->remove(QStringLiteral("/rest/v1/timer_sessions?id=eq.s-gabi"), w.tokens.value(QStringLiteral("gabi"))).status / 100, 2);
        // bia's total is the new 4000 and not 1800 + 4000, so the old length was taken out when
        // the session was edited.
        QCOMPARE(board("ana"), QStringLiteral("1 bia 4000, me -"));
        QCOMPARE(board("bia"), QStringLiteral("1 bia 4000, me 1"));

        // The focus block of owner's showcase as viewer gets to see it.
        const auto focusOf = [&](const char *viewer, const char *owner) {
            return w.rpc(QString::fromLatin1(viewer), QStringLiteral("get_profile_showcase"), Json{{"p_username", owner}})["focus"];
        };
        const Json bia = focusOf("ana", "bia");
        QCOMPARE(readInt(bia, "week_pos"), 1);
        QCOMPARE(readInt(bia, "week_of"), 1);
        const Json ana = focusOf("bia", "ana");
        QVERIFY(ana["week_pos"].is_null());
        // The session moved to Saturday now counts for that week, 3600 seconds against eva's 600,
        // and it also gives ana her one win.
        QCOMPARE(readInt(ana["last_week"], "pos"), 1); // ahead of eva's 600
        QCOMPARE(readInt(ana["last_week"], "of"), 2);
        QCOMPARE(readInt(ana, "wins"), 1);
        QCOMPARE(readInt(ana["records"], "weeks_ranked"), 1);
        for (const char *unranked : {"iris", "fabio"}) {
            // Looks at each showcase as another student and as its owner, since even the owner
            // must not be shown a place.
            for (const char *viewer : {"ana", unranked}) {
                const Json focus = focusOf(viewer, unranked);
                QVERIFY2(focus.is_object(), unranked);                 // the records stay
                QCOMPARE(readInt(focus["records"], "total_seconds"), unranked == std::string_view("iris") ? 7200 : 5000);
                QVERIFY2(focus["week_pos"].is_null() && focus["week_of"].is_null() && focus["last_week"].is_null(), unranked);
                // None of the three counts can be negative, so a sum of 0 means that each of them
                // is 0.
                QCOMPARE(readInt(focus, "wins") + readInt(focus, "podiums") + readInt(focus["records"], "weeks_ranked"), 0);
            }
        }
    }
};

namespace kelvra::test {
// The class is known only in this file, so the test runner gets it as a QObject and owns it from
// then on.
std::unique_ptr<QObject> makeLeagueBoardTests()
{
    return std::make_unique<TestLeagueBoards>();
}
} // namespace kelvra::test

#include "tst_league_boards.moc"
