// The statistics procedures over loopback on a small history played through the
// simulation procedures, every figure worked out by hand. The bank holds five questions
// of each kind and every room asks five, so each room holds all of them; questions are
// named by their bank position p (tag, area and difficulty p + 1 follow from it) and
// matched to the room's order through the answer key. The server clock stands on
// Wednesday 16 December 2026, 12:00 in Brasília. Ana's history ('r' right, 'w' wrong,
// '-' blank, by position):
//   R1 olympiad, solo,      Mon 30 Nov  "rrwww" 30 s each        40 %, 150 s
//   R2 olympiad, with Bia,  Wed  2 Dec  "rrrw-" 20 s each        60 %,  80 s
//                                 Bia  "rrrrw" 40 s each        80 %, 200 s
//   R3 ENEM, solo,          Wed  9 Dec  "rrrrr" 10 s each       100 %,  50 s
//   R4 olympiad, solo,      Tue 15 Dec  "rrrrw" 25 s each        80 %, 125 s
// No question has five answers from other rooms, so every expectation comes from the
// difficulties: (90 + 80 + 70 + 60 + 50) / 5 = 70 %. Caio has no simulation.

#include "core/supabase/supabase_backend.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/simulation_history_fixture.h"

#include <QMap>
#include <QTest>

using namespace kelvra;

namespace {

const QDateTime kStatsNow = QDateTime::fromString(QStringLiteral("2026-12-16T15:00:00Z"), Qt::ISODate);

Json statsAttempt(const QString &userId, const char *answers, qint64 seconds)
{
    // Each character is one bank position. A blank gets 0 seconds, so "rrrw-" at 20 gives 20, 20,
    // 20, 20, 0 and a run time of 80 s.
    Json list = Json::array();
    const QString marks = QString::fromLatin1(answers);
    for (const QChar mark : marks)
        list.push_back(mark == QLatin1Char('-') ? 0 : seconds);
    return Json{{"user_id", userId}, {"answers", marks}, {"seconds", list}};
}

// The five questions match the bank_size of 5 that is sent with the runs. Asking fewer would leave
// it open which positions a room holds, and the figures by position would no longer follow.
Json statsRun(bool enem, const char *at, Json attempts)
{
    return Json{{"enem", enem}, {"questions", 5}, {"at", at}, {"attempts", std::move(attempts)}};
}

// "name correct/total pct history" per group, in the reply's order.
QStringList statsGroupsText(const Json &groups)
{
    QStringList out;
    for (const Json &g : groups) {
        // A missing or null history prints as "-", which keeps "no earlier run" apart from an
        // earlier accuracy of 0.
        const Json history = g.value("history_pct", Json());
        out << QStringLiteral("%1 %2/%3 %4 %5")
                   .arg(readString(g, "name"))
                   .arg(readInt(g, "correct"))
                   .arg(readInt(g, "total"))
                   .arg(readInt(g, "pct"))
                   .arg(history.is_null() ? QStringLiteral("-") : QString::number(history.get<qint64>()));
    }
    // Sorting makes the comparison independent of the order in which the reply lists its groups.
    // It goes by character code, so Álgebra comes after Lógica, as the expected lists have it.
    out.sort();
    return out;
}

QList<qint64> statsScores(const Json &list, const char *key)
{
    QList<qint64> out;
    for (const Json &item : list)
        out << readInt(item, key);
    return out;
}

} // namespace

// init() starts the session and seeds the history again before each test and each data row, and
// cleanup() stops it. Requests go out as whoever signed in last, so a test that needs another
// user's view has to sign that user in before it calls a procedure.
class TestSimulationStatsProcedures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The clock is set before the sign-ups, so that their tokens are made at the server time
        // the tests run at.
        QVERIFY(setClock(kStatsNow));
        test::addSimulationHistoryControl(m_session.backend());
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_caio = m_session.signUp(test::LocalSession::email("caio"));
        // Ana signs up last and stays the signed-in user: the tests call the procedures as her
        // unless they sign in someone else. Changing the order of the sign-ups would change whose
        // figures they read.
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_bia.isEmpty() && !m_caio.isEmpty() && !m_ana.isEmpty());
        Json runs = Json::array({
            statsRun(false, "2026-11-30T13:00:00Z", Json::array({statsAttempt(m_ana, "rrwww", 30)})),
            statsRun(false, "2026-12-02T13:00:00Z", Json::array({statsAttempt(m_ana, "rrrw-", 20), statsAttempt(m_bia, "rrrrw", 40)})),
            statsRun(true, "2026-12-09T13:00:00Z", Json::array({statsAttempt(m_ana, "rrrrr", 10)})),
            statsRun(false, "2026-12-15T13:00:00Z", Json::array({statsAttempt(m_ana, "rrrrw", 25)})),
        });
        const test::ControlReply seeded = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_runs"),
                                                            Json{{"bank_size", 5}, {"runs", runs}});
        QCOMPARE(seeded.status, 200);
        // The ids come back in the order of the runs above, so m_rooms[0] to m_rooms[3] are R1 to
        // R4.
        m_rooms = readStringList(seeded.json, "room_ids");
        m_olympiadName = readString(seeded.json, "olympiad_name");
        QCOMPARE(m_rooms.size(), 4);
    }
    void cleanup()
    {
        (void)test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"reset", true}});
        // The session stops last, since the clock reset is itself a request to its backend.
        m_session.stop();
    }

    void individualFigures()
    {
        const Json reply = call("get_individual_simulation_stats", Json{{"p_limit", 30}});
        QVERIFY(readBool(reply, "success"));
        const Json summary = readObject(reply, "summary");
        QCOMPARE(readInt(summary, "total_simulations"), 4);
        QCOMPARE(readInt(summary, "avg_score"), 70);   // (40 + 60 + 100 + 80) / 4
        QCOMPARE(readInt(summary, "best_score"), 100);
        QCOMPARE(readInt(summary, "worst_score"), 40);
        // A blank stays in the total: R2 counts as 3 right out of 5, hence its 60 % and the 20
        // questions in all, although Ana answered only 19.
        QCOMPARE(readInt(summary, "total_questions"), 20);
        QCOMPARE(readInt(summary, "total_correct"), 14); // 2 + 3 + 5 + 4
        QCOMPARE(readInt(summary, "accuracy_pct"), 70);
        QCOMPARE(readInt(summary, "total_time_seconds"), 405); // 150 + 80 + 50 + 125
        QCOMPARE(readInt(summary, "avg_time_seconds"), 101);  // 101.25

        const Json history = readArray(reply, "score_history");
        // The history runs from the oldest to the newest and "recent" the other way round, so
        // index 1 is R2 here, while index 0 of "recent" is R4 with its 125 s.
        QCOMPARE(statsScores(history, "score_pct"), (QList<qint64>{40, 60, 100, 80}));
        QCOMPARE(readString(history[1], "title"), QStringLiteral("Simulado 2"));
        QCOMPARE(readBool(history[1], "is_multiplayer"), true);
        QCOMPARE(readString(history[2], "olympiad_name"), QStringLiteral("ENEM"));
        QCOMPARE(readString(history[2], "room_id"), m_rooms[2]);
        // Both sides are parsed, so the times are compared as instants and the way the reply
        // writes them does not matter.
        QCOMPARE(QDateTime::fromString(readString(history[0], "completed_at"), Qt::ISODateWithMs),
                 QDateTime::fromString(QStringLiteral("2026-11-30T13:04:20Z"), Qt::ISODate));
        QCOMPARE(statsScores(readArray(reply, "recent"), "score_pct"), (QList<qint64>{80, 100, 60, 40}));
        QCOMPARE(readInt(readArray(reply, "recent")[0], "time_spent"), 125);

        const Json byOlympiad = readArray(reply, "by_olympiad");
        QCOMPARE(byOlympiad.size(), size_t(2));
        QCOMPARE(readString(byOlympiad[0], "olympiad_name"), m_olympiadName);
        QCOMPARE(statsScores(byOlympiad, "count"), (QList<qint64>{3, 1}));
        // The olympiad group is R1, R2 and R4: (40 + 60 + 80) / 3 = 60, with 2 + 3 + 4 = 9 right
        // out of 15. R3 alone makes up the ENEM group, which has a name but no olympiad id.
        QCOMPARE(statsScores(byOlympiad, "avg_score"), (QList<qint64>{60, 100}));
        QCOMPARE(statsScores(byOlympiad, "total_correct"), (QList<qint64>{9, 5}));
        QCOMPARE(statsScores(byOlympiad, "total_q"), (QList<qint64>{15, 5}));
        QVERIFY(byOlympiad[1]["olympiad_id"].is_null());

        // Gain over the expected 70: -30, -10, +30 (gold), +10 (silver).
        const Json medals = readObject(reply, "medals");
        // Only the two positive gains earn a medal; R1 and R2, both below the expected score, get
        // none.
        QCOMPARE(readInt(medals, "gold"), 1);
        QCOMPARE(readInt(medals, "silver"), 1);
        QCOMPARE(readInt(medals, "bronze"), 0);

        // Positions 0 and 4 of the ENEM bank are mathematics.
        const Json areas = readArray(reply, "by_discipline");
        // Only R3 feeds this list: 2 + 1 + 1 + 1 are its five questions. If the olympiad runs
        // counted here too, the totals would add up to 20.
        QCOMPARE(areas.size(), size_t(4));
        for (const Json &a : areas)
            QCOMPARE(readInt(a, "total_q"), readString(a, "discipline") == QLatin1String("matematica") ? 2 : 1);
    }

    void scoreHistoryKeepsTheLatest()
    {
        const Json reply = call("get_individual_simulation_stats", Json{{"p_limit", 2}});
        // The limit drops the older runs and keeps the order, so R3 comes before R4. The summary
        // is not cut by it and still counts all four runs.
        QCOMPARE(statsScores(readArray(reply, "score_history"), "score_pct"), (QList<qint64>{100, 80}));
        QCOMPARE(readInt(readObject(reply, "summary"), "total_simulations"), 4);
    }

    // Weeks run from Monday 00:00 in Brasília (03:00 UTC): Ana has one in each of the
    // weeks of 30 Nov, 7 Dec and 14 Dec.
    void weekStreak_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<bool>("thisWeek");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("best");
        // R1 and R2 fall in the same week, so four runs make a streak of three.
        QTest::newRow("in the third week") << "2026-12-16T15:00:00Z" << true << qint64(3) << qint64(3);
        QTest::newRow("Sunday 23:59 in Brasília") << "2026-12-21T02:59:00Z" << true << qint64(3) << qint64(3);
        // The week of 21 December has just begun without a run. The current streak still counts
        // the three weeks before it, and only this_week turns false.
        QTest::newRow("Monday 00:00 in Brasília: a new week, the streak still holds") << "2026-12-21T03:00:00Z" << false << qint64(3)
                                                                                      << qint64(3);
        // By now the whole week from 21 to 27 December has passed without a run, so the current
        // streak falls to 0 while the best one keeps its 3.
        QTest::newRow("a week without one breaks it") << "2026-12-28T03:00:00Z" << false << qint64(0) << qint64(3);
    }
    void weekStreak()
    {
        QFETCH(QString, now);
        QVERIFY(setClock(QDateTime::fromString(now, Qt::ISODate)));
        // A token made at the new server time.
        QVERIFY(m_session.signIn(test::LocalSession::email("ana")));
        const Json streak = readObject(call("get_individual_simulation_stats", Json{{"p_limit", 30}}), "week_streak");
        QTEST(readBool(streak, "this_week"), "thisWeek");
        QTEST(readInt(streak, "current"), "current");
        QTEST(readInt(streak, "best"), "best");
    }

    void roomFigures()
    {
        const Json reply = call("get_room_simulation_stats", Json{{"p_room_id", m_rooms[1]}});
        QVERIFY2(readBool(reply, "success"), qPrintable(toJsonText(reply)));
        const Json room = readObject(reply, "room");
        QCOMPARE(readString(room, "id"), m_rooms[1]);
        QCOMPARE(readString(room, "title"), QStringLiteral("Simulado 2"));
        QCOMPARE(readString(room, "olympiad_name"), m_olympiadName);
        QCOMPARE(readInt(room, "total_questions"), 5);
        QCOMPARE(readInt(room, "duration_seconds"), 300);
        QCOMPARE(readInt(room, "members_count"), 2);
        QCOMPARE(QDateTime::fromString(readString(room, "started_at"), Qt::ISODateWithMs),
                 QDateTime::fromString(QStringLiteral("2026-12-02T13:00:10Z"), Qt::ISODate));

        const Json board = readArray(reply, "leaderboard");
        QCOMPARE(board.size(), size_t(2));
        QCOMPARE(readString(board[0], "user_id"), m_bia);
        // The score ranks before the time: Bia leads with 80 % although she took 200 s against
        // Ana's 80 s.
        QCOMPARE(statsScores(board, "score_pct"), (QList<qint64>{80, 60}));
        QCOMPARE(statsScores(board, "time_spent"), (QList<qint64>{200, 80}));
        QCOMPARE(readBool(board[0], "is_me"), false);
        QCOMPARE(readBool(board[1], "is_me"), true);
        const Json mine = readObject(reply, "my_result");
        QCOMPARE(readInt(mine, "score_pct"), 60);
        QCOMPARE(readInt(mine, "total_correct"), 3);
        QCOMPARE(readInt(mine, "time_spent"), 80);
        QCOMPARE(readInt(mine, "rank"), 2);

        // By bank position: answers, right ones, accuracy, mean and longest time, the right
        // letter, and the spread over A..E. Ana chose E (wrong) at 3 and left 4 blank; Bia
        // chose A (wrong) at 4.
        const QMap<int, QString> expected{{0, QStringLiteral("2 2 100 30 40 A 2.0.0.0.0")},
                                          {1, QStringLiteral("2 2 100 30 40 B 0.2.0.0.0")},
                                          {2, QStringLiteral("2 2 100 30 40 C 0.0.2.0.0")},
                                          {3, QStringLiteral("2 1 50 30 40 D 0.0.0.1.1")},
                                          {4, QStringLiteral("1 0 0 40 40 E 1.0.0.0.0")}};
        // The reply speaks of question_order and the expectations of bank positions; this map
        // joins the two. Collecting the results in a QMap sorts them by position, whatever order
        // the room asked them in.
        const QHash<qint64, int> positions = positionsOf(m_rooms[1]);
        QMap<int, QString> got;
        const Json stats = readArray(reply, "question_stats");
        const Json key = readArray(reply, "gabarito");
        QCOMPARE(stats.size(), size_t(5));
        QCOMPARE(key.size(), size_t(5));
        for (size_t n = 0; n < stats.size(); ++n) {
            const Json &s = stats[n];
            const Json &k = key[n];
            // Statistics and key are walked with the same index, so pairing them is valid only if
            // both list the questions in the same order. This check settles that before the labels
            // are compared.
            QCOMPARE(readInt(k, "question_order"), readInt(s, "question_order"));
            QStringList spread;
            qint64 rightCount = 0;
            for (const Json &alt : readArray(k, "distribution")) {
                spread << QString::number(readInt(alt, "count"));
                rightCount += readBool(alt, "is_correct") ? 1 : 0;
            }
            // None or several alternatives marked as right would stop the test here; comparing the
            // labels below would not notice it.
            QCOMPARE(rightCount, 1);
            QCOMPARE(readString(k, "correct_label"), readString(s, "correct_label"));
            // At position 3, Ana's wrong E in 20 s and Bia's D in 40 s give 2 answers, 1 right, 50
            // %, a mean of 30, a longest time of 40 and the spread 0.0.0.1.1. At position 4 Ana's
            // blank is no answer, so the mean is Bia's 40 and not 20.
            got.insert(positions.value(readInt(s, "question_order")),
                       QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(readInt(s, "total_answers"))
                           .arg(readInt(s, "correct_count"))
                           .arg(readInt(s, "accuracy_pct"))
                           .arg(readInt(s, "avg_time_seconds"))
                           .arg(readInt(s, "max_time_seconds"))
                           .arg(readString(s, "correct_label"))
                           .arg(spread.join(u'.')));
        }
        // Two questions landing on one position would overwrite each other and leave fewer than
        // five entries, so equality also shows that each position came up once.
        QCOMPARE(got, expected);

        // Only the answered questions, with the letter chosen.
        QMap<int, QString> answers;
        for (const Json &a : readArray(reply, "my_answers"))
            answers.insert(positions.value(readInt(a, "question_order")),
                           QStringLiteral("%1 %2 %3").arg(readBool(a, "is_correct") ? QStringLiteral("true") : QStringLiteral("false")).arg(readInt(a, "time_spent_seconds")).arg(readString(a, "selected_label")));
        // Position 4 is absent because Ana left it blank. At position 3 the letter is the E she
        // chose, not the right D.
        QCOMPARE(answers, (QMap<int, QString>{{0, "true 20 A"}, {1, "true 20 B"}, {2, "true 20 C"}, {3, "false 20 E"}}));
    }

    void insights_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("personal"); // best avg delta new-record first-attempt attempts-before
        QTest::addColumn<QString>("difficulty"); // expected delta rated
        QTest::addColumn<QString>("pace");       // seconds per question, then the earlier runs'
        QTest::addColumn<QList<qint64>>("trend");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<qint64>("xp");
        // Only runs before the room's own count as earlier ones: R1 has none, although Ana has
        // played three more by now, so the previous figures are empty and the trend holds 40
        // alone. The pace is 150 / 5 = 30. In all five rows the xp equals 20 plus 5 for each right
        // answer, here 20 + 2 * 5 = 30.
        QTest::newRow("a first run") << "ana" << 0 << "- - - false true 0" << "70 -30 5" << "30 -" << QList<qint64>{40} << "tag"
                                     << QStringList{"Aritmética 0/1 0 -", "Combinatória 0/1 0 -", "Geometria 1/1 100 -", "Lógica 0/1 0 -",
                                                    "Álgebra 1/1 100 -"}
                                     << qint64(30);
        // Against R1 the run gains 60 - 40 = 20 and sets a record, though it stays 10 below the
        // expected 70. The pace divides by all five questions, the blank included: 80 / 5 = 16,
        // not 80 / 4 = 20. The last figure of each group is its accuracy in R1, so Combinatória
        // rises from 0 to 100.
        QTest::newRow("a second run beats the first") << "ana" << 1 << "40 40 20 true false 1" << "70 -10 5" << "16 30" << QList<qint64>{40, 60}
                                                      << "tag"
                                                      << QStringList{"Aritmética 0/1 0 0", "Combinatória 1/1 100 0", "Geometria 1/1 100 100",
                                                                     "Lógica 0/1 0 0", "Álgebra 1/1 100 100"}
                                                      << qint64(35);
        // Bia shares the room with Ana but has no earlier run, so her previous figures are empty
        // and Ana's R1 is not used for them. Her pace is 200 / 5 = 40 and her delta 80 - 70 = 10.
        QTest::newRow("the rival's own run counts only hers") << "bia" << 1 << "- - - false true 0" << "70 10 5" << "40 -" << QList<qint64>{80}
                                                              << "tag"
                                                              << QStringList{"Aritmética 1/1 100 -", "Combinatória 1/1 100 -", "Geometria 1/1 100 -",
                                                                             "Lógica 0/1 0 -", "Álgebra 1/1 100 -"}
                                                              << qint64(40);
        // R1 and R2 are older but olympiad runs, so this is still a first attempt. The groups are
        // areas instead of tags, and mathematics holds two questions, positions 0 and 4.
        QTest::newRow("ENEM is compared with ENEM only, by area") << "ana" << 2 << "- - - false true 0" << "70 30 5" << "10 -" << QList<qint64>{100}
                                                                  << "discipline"
                                                                  << QStringList{"ciencias-humanas 1/1 100 -", "ciencias-natureza 1/1 100 -",
                                                                                 "linguagens 1/1 100 -", "matematica 2/2 100 -"}
                                                                  << qint64(45);
        // R3 is left out as an ENEM run, so the earlier average is (40 + 60) / 2 = 50, the delta
        // 80 - 50 = 30 and the earlier pace (30 + 16) / 2 = 23. Combinatória was wrong in R1 and
        // right in R2, hence 50; Lógica was wrong and then blank, hence 0.
        QTest::newRow("a fourth run against two olympiad ones") << "ana" << 3 << "60 50 30 true false 2" << "70 10 5" << "25 23"
                                                                << QList<qint64>{40, 60, 80} << "tag"
                                                                << QStringList{"Aritmética 1/1 100 0", "Combinatória 1/1 100 50", "Geometria 1/1 100 100",
                                                                               "Lógica 0/1 0 0", "Álgebra 1/1 100 100"}
                                                                << qint64(40);
    }
    void insights()
    {
        QFETCH(QString, who);
        QFETCH(int, room);
        if (who != QLatin1String("ana"))
            QVERIFY(m_session.signIn(QStringLiteral("%1@kelvra.test").arg(who)));
        const Json reply = call("get_simulation_insights", Json{{"p_room_id", m_rooms[room]}});
        QVERIFY2(readBool(reply, "success"), qPrintable(toJsonText(reply)));
        // Null prints as "-" and other values as their JSON text, so the type is checked along
        // with the value: 40 matches, while 40.0 or a quoted 40 would not.
        const auto text = [](const Json &v) { return v.is_null() ? QStringLiteral("-") : QString::fromStdString(v.dump()); };
        const Json personal = readObject(reply, "personal");
        QTEST(QStringList({text(personal["previous_best"]), text(personal["previous_avg"]), text(personal["delta_vs_avg"]),
                           text(personal["is_new_record"]), text(personal["is_first_attempt"]), text(personal["attempts_before"])})
                  .join(u' '),
              "personal");
        const Json difficulty = readObject(reply, "difficulty");
        QTEST(QStringList({text(difficulty["expected_pct"]), text(difficulty["delta"]), text(difficulty["rated_questions"])}).join(u' '),
              "difficulty");
        const Json pace = readObject(reply, "pace");
        QTEST(QStringList({text(pace["seconds_per_question"]), text(pace["history_seconds_per_question"])}).join(u' '), "pace");
        const Json trend = readArray(reply, "trend");
        QTEST(statsScores(trend, "score_pct"), "trend");
        // The QTEST above leaves the test on a mismatch, and no row expects an empty trend, so
        // back() has an element here. The room's own run must be the last one.
        QVERIFY(readBool(trend.back(), "is_current"));
        QTEST(readString(reply, "group_axis"), "axis");
        QTEST(statsGroupsText(readArray(reply, "by_group")), "groups");
        QTEST(readInt(readObject(reply, "run"), "xp_earned"), "xp");
        // Each question belongs to one group, so the group totals add up to the five questions
        // without counting one twice.
        QCOMPARE(readBool(reply, "tags_overlap"), false);
        QCOMPARE(readArray(reply, "questions").size(), size_t(5));
    }

    // Per question of R4: its group, difficulty, the answers it had in other rooms (Ana's
    // in R1 and R2, Bia's in R2; Ana left position 4 blank in R2), the time and the verdict.
    void insightsPerQuestion()
    {
        const Json reply = call("get_simulation_insights", Json{{"p_room_id", m_rooms[3]}});
        const QHash<qint64, int> positions = positionsOf(m_rooms[3]);
        // Two or three answers are too few for a community rating, so global_pct and global_source
        // must both be null. If just one of them were set, the text would say "community" and the
        // comparison would fail.
        QMap<int, QString> got;
        for (const Json &q : readArray(reply, "questions"))
            got.insert(positions.value(readInt(q, "order")),
                       QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(readString(q, "group"))
                           .arg(readInt(q, "difficulty"))
                           .arg(readInt(q, "global_sample"))
                           .arg(q["global_pct"].is_null() && q["global_source"].is_null() ? QStringLiteral("difficulty") : QStringLiteral("community"))
                           .arg(readInt(q, "time_spent"))
                           .arg(readBool(q, "is_correct") ? QStringLiteral("true") : QStringLiteral("false")));
        QCOMPARE(got, (QMap<int, QString>{{0, "Geometria 1 3 difficulty 25 true"},
                                         {1, "Álgebra 2 3 difficulty 25 true"},
                                         {2, "Combinatória 3 3 difficulty 25 true"},
                                         {3, "Aritmética 4 3 difficulty 25 true"},
                                         {4, "Lógica 5 2 difficulty 25 false"}}));
    }

    // Past five answers from other rooms a question is rated by them: two more olympiad
    // runs of Caio's make six on each, and his third run is rated by the community.
    void communityRating()
    {
        Json runs = Json::array();
        for (const char *at : {"2026-12-14T13:00:00Z", "2026-12-14T15:00:00Z", "2026-12-14T17:00:00Z"})
            runs.push_back(statsRun(false, at, Json::array({statsAttempt(m_caio, "rrrrr", 30)})));
        // The second seeding adds rooms beside R1 to R4 and uses the same five olympiad questions
        // again: the samples of six below mix answers from both seedings.
        const test::ControlReply seeded = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_runs"),
                                                            Json{{"bank_size", 5}, {"runs", runs}});
        QCOMPARE(seeded.status, 200);
        // Before Caio's third run, each question had R1, R2 (twice, but position 4 once),
        // R4 and Caio's two: 6 answers (5 at position 4).
        const QString third = readStringList(seeded.json, "room_ids").last();
        // Caio is the only member of the third room, so the request has to be his.
        QVERIFY(m_session.signIn(test::LocalSession::email("caio")));
        const Json reply = call("get_simulation_insights", Json{{"p_room_id", third}});
        const QHash<qint64, int> positions = positionsOf(third);
        QMap<int, QString> got;
        // The sample leaves out the room being looked at, or it would be 7, but it takes in R4,
        // which was played the day after this run: the date of the other rooms does not matter.
        // Five answers are enough, as position 4 shows. Percentages are cut, not rounded: 4 / 6 =
        // 66.7 becomes 66.
        for (const Json &q : readArray(reply, "questions"))
            got.insert(positions.value(readInt(q, "order")), QStringLiteral("%1 %2 %3")
                                                                 .arg(readInt(q, "global_sample"))
                                                                 .arg(readInt(q, "global_pct"))
                                                                 .arg(readString(q, "global_source")));
        // Right answers: position 0 and 1 by everyone (6/6); 2: R1 wrong (5/6 = 83); 3: R1,
        // R2 Ana wrong (4/6 = 66); 4: R1, R4 and Bia's wrong, Ana's R2 blank (2/5 = 40).
        QCOMPARE(got, (QMap<int, QString>{{0, "6 100 comunidade"}, {1, "6 100 comunidade"}, {2, "6 83 comunidade"},
                                         {3, "6 66 comunidade"}, {4, "5 40 comunidade"}}));
    }

    void deletedSimulationLeavesTheFigures()
    {
        // Deleting goes by the simulation's id, while the seeding returned only room ids, so the
        // finished list is searched for the entry of R1's room. The limit of 20 leaves space for
        // all four runs.
        const Json finished = call("get_user_simulations", Json{{"p_group", "finished"}, {"p_limit", 20}, {"p_offset", 0}});
        QString first;
        for (const Json &item : readArray(finished, "data"))
            if (readString(item, "room_id") == m_rooms[0])
                first = readString(item, "id");
        QVERIFY(!first.isEmpty());
        QVERIFY(readBool(call("delete_simulation", Json{{"p_simulation_id", first}}), "success"));
        const Json summary = readObject(call("get_individual_simulation_stats", Json{{"p_limit", 30}}), "summary");
        QCOMPARE(readInt(summary, "total_simulations"), 3);
        QCOMPARE(readInt(summary, "avg_score"), 80); // (60 + 100 + 80) / 3
        // Ana's own deleted run answers simulation_not_found, which differs from the not_member
        // that outsiders get in refusals().
        QCOMPARE(readString(call("get_simulation_insights", Json{{"p_room_id", m_rooms[0]}}), "error"), QStringLiteral("simulation_not_found"));
        // R4 no longer counts R1 among the earlier runs.
        const Json personal = readObject(call("get_simulation_insights", Json{{"p_room_id", m_rooms[3]}}), "personal");
        // Without R1 only R2 precedes R4 among the olympiad runs, so the average is R2's 60, where
        // insights() expects 50 from both.
        QCOMPARE(readInt(personal, "attempts_before"), 1);
        QCOMPARE(readInt(personal, "previous_avg"), 60);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<int>("room"); // -1: a waiting room of Ana's, -2: no room at all
        QTest::addColumn<QString>("code");
        // Caio belongs to none of the four rooms. Bia is a member of R2 only, and the rows for
        // rooms 0 and 3 check that this gives her no view of Ana's solo runs.
        QTest::newRow("an outsider's room statistics") << "caio" << "get_room_simulation_stats" << 1 << "not_member";
        QTest::newRow("an outsider's insights") << "caio" << "get_simulation_insights" << 1 << "not_member";
        QTest::newRow("the rival's look at a solo run") << "bia" << "get_simulation_insights" << 0 << "not_member";
        QTest::newRow("the rival's look at a solo room") << "bia" << "get_room_simulation_stats" << 3 << "not_member";
        QTest::newRow("a room that has not finished") << "ana" << "get_room_simulation_stats" << -1 << "results_not_ready";
        QTest::newRow("insights before the hand-in") << "ana" << "get_simulation_insights" << -1 << "simulation_not_submitted";
        // An id without a room gets the same code as someone else's room, so the reply does not
        // tell the two cases apart.
        QTest::newRow("a room that does not exist") << "ana" << "get_room_simulation_stats" << -2 << "not_member";
    }
    void refusals()
    {
        QFETCH(QString, who);
        QFETCH(QString, procedure);
        QFETCH(int, room);
        QString roomId = room >= 0 ? m_rooms[room] : QStringLiteral("00000000-0000-0000-0000-000000000000");
        // The room is created but not started, which is what both -1 rows rely on. This has to
        // come before the sign-in below, because the room belongs to whoever is signed in when it
        // is created.
        if (room == -1) {
            const Json created = call("create_room", Json{{"p_config", Json{{"simulation_type", "enem"}, {"title", "Sala aberta"},
                                                                            {"question_count", 5}, {"duration_seconds", 600},
                                                                            {"max_members", 2}, {"mode", "classic"}, {"year", 1901},
                                                                            {"disciplines", Json::array()}}}});
            roomId = readString(created, "room_id");
            QVERIFY2(!roomId.isEmpty(), qPrintable(toJsonText(created)));
        }
        if (who != QLatin1String("ana"))
            QVERIFY(m_session.signIn(QStringLiteral("%1@kelvra.test").arg(who)));
        const Json reply = call(procedure.toLatin1().constData(), Json{{"p_room_id", roomId}});
        // The default of true makes a reply without the field fail here, so a transport error from
        // call(), which has no "success", cannot pass for a refusal.
        QCOMPARE(readBool(reply, "success", true), false);
        QTEST(readString(reply, "error"), "code");
        QVERIFY(!reply.contains("leaderboard") && !reply.contains("personal"));
    }

    // Someone else's history never reaches a student without one.
    void anEmptyHistory()
    {
        QVERIFY(m_session.signIn(test::LocalSession::email("caio")));
        const Json reply = call("get_individual_simulation_stats", Json{{"p_limit", 30}});
        QVERIFY(readBool(reply, "success"));
        const Json summary = readObject(reply, "summary");
        // The default of -1 tells a missing figure from a real 0: a student without a history must
        // still be sent zeros.
        for (const char *key : {"total_simulations", "avg_score", "best_score", "total_questions", "total_time_seconds"})
            QCOMPARE(readInt(summary, key, -1), 0);
        for (const char *key : {"score_history", "by_olympiad", "recent", "by_discipline"})
            QVERIFY(readArray(reply, key).empty());
        QCOMPARE(readInt(readObject(reply, "week_streak"), "current", -1), 0);
    }

private:
    // Runs the procedure to its end as the signed-in user. A call that times out or fails comes
    // back as an object with the single field "transport", so the checks on "success" fail, and
    // those that print the reply show the reason. The task's value is read only once both failures
    // are ruled out.
    Json call(const char *procedure, const Json &params)
    {
        auto r = test::runTask(SupabaseBackend::client().rpc(QString::fromLatin1(procedure), params));
        if (!r.finished() || r.failed())
            return Json{{"transport", r.failed() ? r.error() : QStringLiteral("time-out")}};
        return r.value();
    }
    // The bank position of each question order of a room, from the answer key's question
    // ids ("history-q-<p>", or the ENEM base id plus p).
    QHash<qint64, int> positionsOf(const QString &room)
    {
        // "history-q-" has ten characters, so history-q-3 gives 3; an ENEM id is a plain number,
        // and the base id plus 4 gives 4. The key is requested as the signed-in user, so a test
        // that changes users signs in before it calls this.
        QHash<qint64, int> out;
        for (const Json &q : readArray(call("get_simulation_answer_key", Json{{"p_room_id", room}}), "questions")) {
            const QString id = readString(q, "question_id");
            out.insert(readInt(q, "question_number"),
                       id.startsWith(QLatin1String("history-q-"))
                           ? id.mid(10).toInt()
                           : int(id.toLongLong() - test::SimulationHistoryBuilder::kHistoryEnemBaseId));
        }
        return out;
    }
    // The outcome is returned rather than checked here, because QVERIFY leaves only the function
    // it stands in; the calling test has to check it. The time is converted to UTC first, and the
    // ISO format drops fractions of a second.
    bool setClock(const QDateTime &now)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"),
                                 Json{{"now", now.toUTC().toString(Qt::ISODate)}})
                   .status
            == 200;
    }

    test::LocalSession m_session;
    QString m_ana;
    QString m_bia;
    QString m_caio;
    QStringList m_rooms;
    QString m_olympiadName;
};

KELVRA_TEST_CLASS(TestSimulationStatsProcedures)

#include "tst_simulation_stats_procedures.moc"
