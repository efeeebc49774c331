// The figures of one finished attempt (MySimView) from small replies read as the backend
// sends them: the question list (N from each source, gaps, repeated numbers, each
// field's fallback, an answer key counted from 0), counts and scores, time, headline and
// subtitle, hero facts, skills, review and clutch lists, difficulty buckets, chart data
// and trend; and the two duration texts side by side (they differ on purpose).

#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"
#include "core/utils/tag_label.h"
#include "history_room_support.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

// A room reply around a result: extra keys are spliced into the top-level object.
QString mySimReply(const QString &result, const QString &extra = {})
{
    // The object is left open here and the closing brace goes on in the return statement, so both
    // optional parts can be appended in between. The room's 3600 seconds are the limit that the
    // spare-time cases divide by, and its title and olympiad name come back in the expected
    // subtitles.
    QString out = QStringLiteral(R"({"room": {"id": "r1", "title": "Treino OBMEP", "olympiad_name": "OBMEP", "duration_seconds": 3600})");
    // An empty result leaves the "my_result" key out altogether instead of sending null, which is
    // how the row without a result is made.
    if (!result.isEmpty())
        out += QStringLiteral(R"(, "my_result": )") + result;
    // The caller passes bare "key": value pairs without a leading comma; it is added here, so an
    // extra that began or ended with one would make the JSON invalid.
    if (!extra.isEmpty())
        out += QStringLiteral(", ") + extra;
    return out + QLatin1Char('}');
}

// Builds the view under test from JSON texts. An empty insights string means no insights object
// (nullopt), which is a different case from an object with empty sections such as {"pace": {}}.
MySimView mySimOf(const QString &reply, const QString &insights = {})
{
    std::optional<SoloInsights> in;
    if (!insights.isEmpty())
        in = test::insightsFrom(insights);
    return MySimView(test::roomStatsFrom(reply), std::move(in));
}

// "n:a/c:secs:sel>corr:room%:roomS:group:diff:global" per question, "-" for absent.
QString describeQuestion(const MySimQuestion &q)
{
    // Prints an absent optional as "-" and a present zero as "0". The rows rely on the difference:
    // a room entry with no answers is expected as "-:0", no share but an average of zero seconds.
    const auto opt = [](const auto &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    // QString::arg fills the lowest-numbered marker still left, so the order of the calls must
    // follow the numbering. The QString(...) wrappers around the literals select the overload that
    // takes several strings at once. A question answered wrongly with A, where E is right, starts
    // "2:a-:0:A>E".
    return QStringLiteral("%1:%2%3:%4:%5>%6:%7:%8:%9:%10:%11")
        .arg(q.number)
        .arg(QString(q.answered ? "a" : "-"), QString(q.correct ? "c" : "-"))
        .arg(q.seconds)
        .arg(q.selectedLabel.value_or("-"), q.correctLabel.value_or("-"))
        .arg(opt(q.roomPct), opt(q.roomSeconds), q.group.value_or("-"), opt(q.difficulty), opt(q.globalPct));
}

// Joins the hero facts as "label/colour" in display order. QColor::name() gives lowercase
// "#rrggbb", so the expected colours must be written in that form.
QString factLabels(const MySimView &v)
{
    QStringList out;
    for (const StatsHeroFact &f : v.heroFacts())
        out << f.label + QLatin1Char('/') + f.color.name();
    return out.join(QStringLiteral(" | "));
}

// Writes skills as "name pct/total" in the order received, so a comparison checks the sorting as
// well as the contents. The number of correct answers is not part of the text.
QString skillNames(const QList<MySimSkill> &skills)
{
    QStringList out;
    for (const MySimSkill &s : skills)
        out << QStringLiteral("%1 %2/%3").arg(s.name).arg(s.pct).arg(s.total);
    return out.join(QStringLiteral(", "));
}

// Reduces a question list to its numbers without sorting them, so "1,3,8,2,7" also fixes the order
// in which the view returned them.
QString numbersOf(const QList<MySimQuestion> &qs)
{
    QStringList out;
    for (const MySimQuestion &q : qs)
        out << QString::number(q.number);
    return out.join(QLatin1Char(','));
}

} // namespace

// Each slot with a matching _data slot runs once per table row, and the column names in the two
// must agree. The view is built anew from JSON in each run, so no state passes from one row to the
// next and the rows can be reordered or run singly.
class TestMySimView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One input, two texts. Below an hour the first keeps the seconds, padded to two digits (61
    // gives "1m 01s"), and from an hour on it drops them but keeps a zero minute count ("1h
    // 0min"). The header text has no seconds at any length, so 59 gives "0min", and it drops the
    // minutes on a full hour ("1h").
    void durations_data()
    {
        // The column type must be matched exactly by the row values and by QFETCH, hence the
        // qint64(...) casts in the rows; a plain int would fail Qt Test's type check.
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("formatted");
        QTest::addColumn<QString>("header");
        QTest::newRow("0") << qint64(0) << "0s" << "0min";
        QTest::newRow("59") << qint64(59) << "59s" << "0min";
        QTest::newRow("61") << qint64(61) << "1m 01s" << "1min";
        QTest::newRow("600") << qint64(600) << "10m 00s" << "10min";
        QTest::newRow("2700") << qint64(2700) << "45m 00s" << "45min";
        QTest::newRow("3600") << qint64(3600) << "1h 0min" << "1h";
        QTest::newRow("3660") << qint64(3660) << "1h 1min" << "1h 1min";
        // 3725 is one hour, two minutes and five seconds; from an hour up the five seconds are cut
        // off in both texts, not rounded.
        QTest::newRow("3725") << qint64(3725) << "1h 2min" << "1h 2min";
        QTest::newRow("5400") << qint64(5400) << "1h 30min" << "1h 30min";
        QTest::newRow("7200") << qint64(7200) << "2h 0min" << "2h";
        QTest::newRow("negative counts as 0") << qint64(-5) << "0s" << "0min";
    }
    void durations()
    {
        QFETCH(QString, formatted);
        QFETCH(QString, header);
        QFETCH(qint64, seconds);
        QCOMPARE(formatDuration(seconds), formatted);
        QCOMPARE(roomFmtDuration(seconds), header);
    }

    // The question list: N from the result, the room figures and the answer key; the
    // answers and insights never raise it; the later of two entries wins.
    void questions_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("insights");
        QTest::addColumn<QStringList>("expected");
        // The result says two questions but only the first has an answer, so the second is still
        // listed, with zero seconds and nothing else known.
        QTest::newRow("N from the result, a question with no data")
            << mySimReply(R"({"total_questions": 2, "total_correct": 1})",
                          R"("my_answers": [{"question_order": 1, "is_correct": true, "time_spent_seconds": 40, "selected_label": "B"}])")
            << QString() << QStringList{"1:ac:40:B>-:-:-:-:-:-", "2:--:0:->-:-:-:-:-:-"};
        // The room entry numbered 3 raises the list from the result's 1 to 3, and the gaps 1 and 2
        // are filled with empty questions. The answer numbered 9 and the insight numbered 7 add no
        // questions and leave no trace on the three listed.
        QTest::newRow("N from the room figures; answers and insights past it ignored")
            << mySimReply(R"({"total_questions": 1})",
                          R"("question_stats": [{"question_order": 3, "total_answers": 2, "accuracy_pct": 50, "avg_time_seconds": 30, "correct_label": "C"}],
                             "my_answers": [{"question_order": 9, "is_correct": true}])")
            << R"({"questions": [{"order": 7, "time_spent": 5}]})"
            << QStringList{"1:--:0:->-:-:-:-:-:-", "2:--:0:->-:-:-:-:-:-", "3:--:0:->C:50:30:-:-:-"};
        // The key reaches question 2, so the list does too. A room entry with no answers yields no
        // share, although the reply carries a 0, while its average time stays 0. That entry has no
        // label, so question 1 takes A from the key.
        QTest::newRow("N from the answer key, its label as the fallback")
            << mySimReply(R"({"total_questions": 1})",
                          R"("question_stats": [{"question_order": 1, "total_answers": 0, "accuracy_pct": 0, "avg_time_seconds": 0}],
                             "gabarito": [{"question_order": 1, "correct_label": "A"}, {"question_order": 2, "correct_label": "D"}])")
            << QString() << QStringList{"1:--:0:->A:-:0:-:-:-", "2:--:0:->D:-:-:-:-:-"};
        // Key entries 0 and 1 belong to questions 1 and 2. Taken literally, E would land on
        // question 1 and question 2 would have no correct label to set against the chosen A.
        QTest::newRow("an answer key counted from 0 meets the same questions")
            << mySimReply(R"({"total_questions": 2})",
                          R"("my_answers": [{"question_order": 2, "is_correct": false, "selected_label": "A"}],
                             "gabarito": [{"question_order": 0, "correct_label": "C"}, {"question_order": 1, "correct_label": "E"}])")
            << QString() << QStringList{"1:--:0:->C:-:-:-:-:-", "2:a-:0:A>E:-:-:-:-:-"};
        // Both lists repeat question 1. The expected text comes wholly from the second entries:
        // label B and 75 % from the room, then right, 12 seconds and B from the answer. The room's
        // average time is missing and reads as 0.
        QTest::newRow("the later entry of a number wins")
            << mySimReply(R"({"total_questions": 1})",
                          R"("question_stats": [{"question_order": 1, "total_answers": 4, "accuracy_pct": 25, "correct_label": "A"},
                                                {"question_order": 1, "total_answers": 4, "accuracy_pct": 75, "correct_label": "B"}],
                             "my_answers": [{"question_order": 1, "is_correct": false, "selected_label": "C"},
                                            {"question_order": 1, "is_correct": true, "selected_label": "B", "time_spent_seconds": 12}])")
            << QString() << QStringList{"1:ac:12:B>B:75:0:-:-:-"};
        // Question 1 has no answer entry, so it stays unanswered but takes its 33 seconds from the
        // insights. Question 2 has an entry, which makes it answered, and its own 0 seconds are
        // kept over the insights' 50. A "global_source" without a "global_pct" gives no global
        // share.
        QTest::newRow("insights: time without an answer, group, difficulty and global share")
            << mySimReply(R"({"total_questions": 2})", R"("my_answers": [{"question_order": 2, "time_spent_seconds": 0}])")
            << R"({"questions": [{"order": 1, "time_spent": 33, "group": "geometria", "difficulty": 7, "global_pct": 20},
                                 {"order": 2, "time_spent": 50, "global_source": "comunidade"}]})"
            << QStringList{"1:--:33:->-:-:-:geometria:7:20", "2:a-:0:->-:-:-:-:-:-"};
        QTest::newRow("no result and nothing else: no questions") << mySimReply(QString()) << QString() << QStringList{};
    }
    void questions()
    {
        QFETCH(QString, reply);
        QFETCH(QString, insights);
        const MySimView v = mySimOf(reply, insights);
        QStringList got;
        for (const MySimQuestion &q : v.questions())
            got << describeQuestion(q);
        // QTEST fetches the "expected" column by itself, which is why there is no QFETCH for it.
        // Comparing whole lists also checks the count and the order.
        QTEST(got, "expected");
    }

    // The 10-question result whose room figures reach 12: 12 cells, blank still counted
    // against the result's 10.
    void blanksAgainstTheResult()
    {
        // Twelve room entries, with a comma before all but the first because JSON allows no
        // trailing comma.
        QString stats;
        for (int n = 1; n <= 12; ++n)
            stats += QStringLiteral(R"(%1{"question_order": %2, "total_answers": 1, "accuracy_pct": 100})").arg(QString(n > 1 ? ", " : "")).arg(n);
        // Answers for questions 1 to 8, the first six right and the last two wrong; 9 to 12 have
        // none.
        QString answers;
        for (int n = 1; n <= 8; ++n)
            answers += QStringLiteral(R"(%1{"question_order": %2, "is_correct": %3})").arg(QString(n > 1 ? ", " : "")).arg(n).arg(QString(n <= 6 ? "true" : "false"));
        const MySimView v = mySimOf(mySimReply(R"({"total_questions": 10, "total_correct": 6, "score_pct": 60})",
                                               QStringLiteral(R"("question_stats": [%1], "my_answers": [%2])").arg(stats, answers)));
        // The list follows the highest room entry, so there are two more cells than the result's
        // total.
        QCOMPARE(v.questions().size(), 12);
        QCOMPARE(v.questionCells().size(), 12);
        // Positions 10 and 11 are questions 11 and 12, which lie beyond the result's total but are
        // still drawn as blank cells.
        QVERIFY(v.questionCells().at(10).blank && v.questionCells().at(11).blank);
        QCOMPARE(v.total(), 10);
        QCOMPARE(v.answered(), 8);
        // Ten in the result less eight answered gives 2. Counting cells without an answer would
        // give 4, because questions 11 and 12 would be included.
        QCOMPARE(v.blank(), 2);
        // Eight answered less six right. The blank questions are not counted as wrong, which would
        // give 4.
        QCOMPARE(v.wrong(), 2);
    }

    // Headline, subtitle, facts and the room comparison for each kind of attempt.
    void hero_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("insights");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("facts");
        // -999 stands for "no comparison" because zero and negative numbers are real differences.
        // The hero slot uses the same value in value_or, so the two must change together.
        QTest::addColumn<int>("delta"); // -999: none
        QTest::addColumn<bool>("gold");
        // Board specs read "name:score", with "me" marking the student. The room means that the
        // differences are measured from include the student: here (80 + 60 + 40) / 3 = 60.
        const QString three = QStringLiteral(R"("leaderboard": %1)").arg(test::boardJson({"Ana:80:me", "Bia:60", "Caio:40"}));
        // The mean of this board is (90 + 85 + 70 + 50 + 20) / 5 = 63, used by the two rows below
        // that place the student fourth and third.
        const QString five = QStringLiteral(R"("leaderboard": %1)").arg(test::boardJson({"Bia:90", "Caio:85", "Duda:70", "Ana:50:me", "Edu:20"}));
        const QString solo = QStringLiteral(R"("leaderboard": %1)").arg(test::boardJson({"Ana:70:me"}));
        // 80 less the mean of 60 gives 20. The 754 seconds read "12m 34s", and with two questions
        // and no answers both count as blank.
        QTest::newRow("winner of a room")
            << mySimReply(R"({"total_questions": 2, "score_pct": 80, "rank": 1, "time_spent": 754})", three) << QString()
            << "Você venceu a sala" << "1º lugar entre 3 participantes de \"Treino OBMEP\"."
            << "1º de 3/#ecc855 | 12m 34s/#29b6f6 | 2 em branco/#ffa726" << 20 << true;
        // The result has no total time, and the facts show the mean time per question instead. The
        // answer numbered 9 lies past the two questions, so its 50 seconds are left out; with them
        // the mean would be 40s, not 30s. The difference is 50 - 63 = -13.
        QTest::newRow("fourth of five, timed out, one blank")
            << mySimReply(R"({"total_questions": 2, "score_pct": 50, "rank": 4, "timed_out": true})",
                          five + R"(, "my_answers": [{"question_order": 1, "time_spent_seconds": 30}, {"question_order": 9, "time_spent_seconds": 50}])")
            << QString() << "" << "4º lugar entre 5 em \"Treino OBMEP\"."
            << "4º de 5/#b0b0b0 | Ritmo de leitura: 30s/#29b6f6 | Tempo esgotado/#ffa726 | 1 em branco/#ffa726" << -13 << false;
        // A board of one is not a room: rank 1 brings no headline, rank fact, gold accent or
        // difference. With zero questions there is no blank fact either, so the fact list is
        // empty.
        QTest::newRow("solo, no insights")
            << mySimReply(R"({"total_questions": 0, "score_pct": 70, "rank": 1})", solo) << QString() << ""
            << "Simulado de OBMEP · Treino OBMEP." << "" << -999 << false;
        // The record supplies the headline, and the earlier best of 64 is worked into the
        // subtitle.
        QTest::newRow("solo, a new record over an earlier best")
            << mySimReply(R"({"total_questions": 0, "score_pct": 70, "rank": 1})", solo)
            << R"({"personal": {"is_new_record": true, "previous_best": 64}})" << "Recorde pessoal batido"
            << "Sua melhor nota até agora, o recorde anterior era 64%." << "" << -999 << false;
        // Without "previous_best" the subtitle uses a sentence with no number, so no invented 0%
        // appears.
        QTest::newRow("solo, a new record without an earlier best")
            << mySimReply(R"({"total_questions": 0, "score_pct": 70, "rank": 1})", solo) << R"({"personal": {"is_new_record": true}})"
            << "Recorde pessoal batido" << "Sua melhor nota em simulados até agora." << "" << -999 << false;
        // A first attempt is also flagged as a record here, and the first-attempt flag wins: no
        // headline, and a subtitle about having something to compare with later.
        QTest::newRow("solo, the first attempt: no record line")
            << mySimReply(R"({"total_questions": 0, "score_pct": 70, "rank": 1})", solo)
            << R"({"personal": {"is_new_record": true, "is_first_attempt": true}})" << ""
            << "Primeiro simulado registrado. A partir daqui dá para comparar." << "" << -999 << false;
        // The rank fact is gold for third place while the hero accent stays off, so the two are
        // decided separately. The difference uses the result's 70, not the 50 the board holds for
        // Ana: 70 - 63 = 7.
        QTest::newRow("third of five still gets a gold rank")
            << mySimReply(R"({"total_questions": 0, "score_pct": 70, "rank": 3})", five) << QString() << ""
            << "3º lugar entre 5 em \"Treino OBMEP\"." << "3º de 5/#ecc855" << 7 << false;
    }
    void hero()
    {
        QFETCH(QString, headline);
        QFETCH(QString, subtitle);
        QFETCH(QString, facts);
        QFETCH(bool, gold);
        QFETCH(QString, reply);
        QFETCH(QString, insights);
        QFETCH(int, delta);
        const MySimView v = mySimOf(reply, insights);
        // A missing headline is read as an empty string, so the rows write "" where the view gives
        // no override.
        QCOMPARE(v.headlineOverride().value_or(QString()), headline);
        QCOMPARE(v.subtitle(), subtitle);
        QCOMPARE(factLabels(v), facts);
        QCOMPARE(v.deltaVsRoom().value_or(-999), delta);
        // Tests whether there is an accent at all, not which colour it has.
        QCOMPARE(v.heroAccent().has_value(), gold);
        QCOMPARE(v.isMultiplayer(), v.stats().leaderboard.size() > 1);
    }

    void time_data()
    {
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("pace");
        // -1 can mark "none" here because a spare share is expected to stop at 0 when the limit is
        // passed. The pace difference can be negative, so it needs the lower marker.
        QTest::addColumn<int>("spare"); // -1: none
        QTest::addColumn<int>("paceDelta"); // -999: none
        // 1200 of 3600 seconds leaves 66.7 % of the time, rounded to 67. The answers average 45
        // seconds against 25 in the history, so the pace difference is 20.
        QTest::newRow("1200 of 3600 s") << R"({"time_spent": 1200})" << R"({"pace": {"history_seconds_per_question": 25}})" << 67 << 20;
        // 400 seconds past the limit gives 0, not a negative share. The pace section is present
        // but empty, so there is nothing to compare with.
        QTest::newRow("over the limit") << R"({"time_spent": 4000})" << R"({"pace": {}})" << 0 << -999;
        // A null time gives no spare share at all, unlike the 0 in the row above, and a history of
        // 0 seconds counts as no history.
        QTest::newRow("no time") << R"({"time_spent": null})" << R"({"pace": {"history_seconds_per_question": 0}})" << -1 << -999;
        QTest::newRow("without insights") << R"({"time_spent": 1800})" << QString() << 50 << -999;
    }
    void time()
    {
        QFETCH(QString, pace);
        QFETCH(int, spare);
        QFETCH(int, paceDelta);
        QFETCH(QString, result);
        // The result carries no question total and answers do not raise the count, so the room
        // entry for question 3 is what makes the list three long. Without it these answers would
        // have no questions to belong to.
        const MySimView v = mySimOf(mySimReply(result, R"("my_answers": [{"question_order": 1, "time_spent_seconds": 40},
                                                                        {"question_order": 2, "time_spent_seconds": 50},
                                                                        {"question_order": 3, "time_spent_seconds": 0}],
                                                          "question_stats": [{"question_order": 3}])"),
                                    pace);
        // (40 + 50) / 2 = 45. The question with 0 seconds is left out of the mean; counting it
        // would give 30.
        QCOMPARE(v.avgSeconds(), 45);
        QCOMPARE(numbersOf(v.timedQuestions()), QStringLiteral("1,2"));
        QCOMPARE(v.sparePct().value_or(-1), spare);
        QCOMPARE(v.paceDelta().value_or(-999), paceDelta);
    }

    // Sorted by total, then pct, ties in incoming order; capped at 8; weakest and
    // strongest from four questions up.
    void skills_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<QString>("skills");
        QTest::addColumn<QString>("weakest");
        QTest::addColumn<QString>("strongest");
        QTest::addColumn<QString>("label");
        // A single skill with enough questions can be weakest and strongest at once, and 75 % is
        // high enough for the strongest.
        QTest::newRow("one skill of four at 75 % is both")
            << R"([{"name": "algebra", "correct": 3, "total": 4, "pct": 75}])" << "discipline" << "algebra 75/4" << "algebra" << "algebra" << "disciplina";
        // The totals give 5, 2, 1, and inside the fives the lower share comes first, with b before
        // c as they arrived. Skill a has 100 % from one question, too few to be the strongest, so
        // d is.
        QTest::newRow("ties keep their order, singles apart")
            << R"([{"name": "a", "total": 1, "pct": 100}, {"name": "b", "total": 5, "pct": 40}, {"name": "c", "total": 5, "pct": 40},
                  {"name": "d", "total": 5, "pct": 100}, {"name": "e", "total": 2, "pct": 50}])"
            << "tag" << "b 40/5, c 40/5, d 100/5, e 50/2, a 100/1" << "b" << "d" << "assunto";
        QTest::newRow("100 % is never the weakest")
            << R"([{"name": "x", "total": 4, "pct": 100}, {"name": "y", "total": 6, "pct": 50}])" << "tag" << "y 50/6, x 100/4" << "y" << "x" << "assunto";
        // Skill z has the lowest share but only three questions, so y is the weakest. Nobody is
        // the strongest, since 50 % does not qualify.
        QTest::newRow("only weak ones") << R"([{"name": "y", "total": 6, "pct": 50}, {"name": "z", "total": 3, "pct": 10}])" << "tag"
                                        << "y 50/6, z 10/3" << "y" << "" << "assunto";
        // The ninth skill falls off the end because the cap is applied after sorting by total. A
        // missing "pct" reads as 0, so several tie for weakest and the first in order is taken.
        QTest::newRow("cap of eight")
            << R"([{"name": "s1", "total": 9}, {"name": "s2", "total": 8}, {"name": "s3", "total": 7}, {"name": "s4", "total": 6},
                  {"name": "s5", "total": 5}, {"name": "s6", "total": 4}, {"name": "s7", "total": 3}, {"name": "s8", "total": 2},
                  {"name": "s9", "total": 1}])"
            << "tag" << "s1 0/9, s2 0/8, s3 0/7, s4 0/6, s5 0/5, s6 0/4, s7 0/3, s8 0/2" << "s1" << "" << "assunto";
    }
    void skills()
    {
        QFETCH(QString, skills);
        QFETCH(QString, weakest);
        QFETCH(QString, strongest);
        QFETCH(QString, label);
        QFETCH(QString, groups);
        QFETCH(QString, axis);
        const MySimView v = mySimOf(mySimReply(R"({"total_questions": 1})"),
                                    QStringLiteral(R"({"by_group": %1, "group_axis": "%2"})").arg(groups, axis));
        QCOMPARE(skillNames(v.skills()), skills);
        // An absent skill is turned into an empty string, which is what the rows hold in that
        // place.
        QCOMPARE(v.weakestSkill() ? v.weakestSkill()->name : QString(), weakest);
        QCOMPARE(v.strongestSkill() ? v.strongestSkill()->name : QString(), strongest);
        QCOMPARE(v.skillAxisLabel(), label);
        QVERIFY(v.hasSkills());
        for (const MySimSkill &s : v.skillsMeasured())
            QVERIFY(s.total >= 2);
        for (const MySimSkill &s : v.skillsSingleTouch())
            QCOMPARE(s.total, 1);
        // Kept in one local list so that begin() and end() below belong to the same container.
        const QList<MySimSkill> all = v.skills();
        // The sums must match: a skill with at least one question belongs to one of the two
        // groups, so none is lost or listed twice.
        QCOMPARE(v.skillsMeasured().size() + v.skillsSingleTouch().size(),
                 std::count_if(all.begin(), all.end(), [](const MySimSkill &s) { return s.total >= 1; }));
        // Without insights: no skills, the tag axis.
        const MySimView none = mySimOf(mySimReply(R"({"total_questions": 1})"));
        // Without insights the axis label still has to be usable, and it falls back to the one for
        // tags.
        QVERIFY(!none.hasSkills());
        QCOMPARE(none.skillAxisLabel(), QStringLiteral("assunto"));
    }

    // Review (the wrong ones most people get right first), clutch, buckets, gold cells
    // and tooltips, over one set of eight questions.
    void questionAnalysis()
    {
        // Questions 4 and 5 are the right ones and the other six are wrong. Only question 4 has a
        // time of its own and only question 5 has room figures, so each later check can tell where
        // its value came from.
        const QString reply = mySimReply(R"({"total_questions": 8})", R"(
            "my_answers": [{"question_order": 1, "is_correct": false}, {"question_order": 2, "is_correct": false},
                           {"question_order": 3, "is_correct": false}, {"question_order": 4, "is_correct": true, "time_spent_seconds": 20},
                           {"question_order": 5, "is_correct": true}, {"question_order": 6, "is_correct": false},
                           {"question_order": 7, "is_correct": false}, {"question_order": 8, "is_correct": false}],
            "question_stats": [{"question_order": 5, "total_answers": 3, "accuracy_pct": 33, "avg_time_seconds": 41}])");
        // Question 7 is left out, so nothing is known about it. Questions 1 and 2 sit on either
        // side of the 70 % edge, and question 3 reaches 70 through its difficulty alone, as (10 -
        // 3) * 10.
        const QString insights = R"({"questions": [
            {"order": 1, "global_pct": 70}, {"order": 2, "global_pct": 69}, {"order": 3, "difficulty": 3},
            {"order": 4, "global_pct": 39, "difficulty": 4, "group": "funcoes"}, {"order": 5, "difficulty": 4},
            {"order": 6, "difficulty": 10}, {"order": 8, "global_pct": 70}],
            "difficulty": {"expected_pct": 55, "rated_questions": 3}})";
        // In the review list the three questions at 70 come first in number order (1, 3, 8), then
        // 69, then the neutral 50. Question 6 is wrong too but drops out, since at difficulty 10
        // nobody is expected to get it right.
        const MySimView v = mySimOf(reply, insights);
        // Expected: 1 → 70, 2 → 69, 3 → 70, 6 → 0, 7 → 50 (nothing known), 8 → 70.
        QCOMPARE(numbersOf(v.reviewList()), QStringLiteral("1,3,8,2,7"));
        // Both right answers qualify by different figures: question 4 has a global share of 39,
        // and question 5 has no global share but 33 % in the room.
        QCOMPARE(numbersOf(v.clutchQuestions()), QStringLiteral("4,5"));
        QStringList buckets;
        // The text is "difficulty:correct/total:pct:expected". Questions 1, 2, 7 and 8 have no
        // difficulty and so fall in no bucket.
        for (const DifficultyBucket &b : v.difficultyBuckets())
            buckets << QStringLiteral("%1:%2/%3:%4:%5").arg(b.difficulty).arg(b.correct).arg(b.total).arg(b.pct).arg(b.expected.value_or(-1));
        // Difficulty 4: (39 + 60) / 2 = 49.5 → 50.
        QCOMPARE(buckets, (QStringList{"3:0/1:0:70", "4:2/2:100:50", "10:0/1:0:0"}));
        // The mean runs over questions, not buckets: (3 + 4 + 4 + 10) / 4. The value 5.25 is exact
        // in binary.
        QCOMPARE(*v.avgDifficulty(), 21.0 / 4.0);
        QVERIFY(v.hasExpectation());
        QStringList gold;
        // Gold needs a global share of at least 70 on a wrong answer. Question 2 misses it at 69,
        // and question 3 does not qualify even though its difficulty also gives an expected 70.
        for (const QuestionCell &c : v.questionCells())
            if (c.gold)
                gold << QString::number(c.number);
        QCOMPARE(gold, (QStringList{"1", "8"}));
        // Absent parts are skipped and the rest keep their order. tagLabel() is called for the
        // expected text, so a change of the label's wording does not break this check.
        QCOMPARE(v.questionCells().at(3).tooltip, QStringLiteral("Questão 4 · você acertou · 20s · ") + tagLabel("funcoes") + QStringLiteral(" · Média (4/10)"));
        // No time was recorded, so no "0s" appears. The names change between difficulty 3 (Fácil)
        // and 4 (Média), as this check and the next one show.
        QCOMPARE(MySimView::cellTooltip(v.questions().at(4)), QStringLiteral("Questão 5 · você acertou · Média (4/10) · 33% da sala acertou"));
        QCOMPARE(MySimView::cellTooltip(v.questions().at(2)), QStringLiteral("Questão 3 · você errou · Fácil (3/10)"));
        QCOMPARE(MySimView::cellTooltip(v.questions().at(5)), QStringLiteral("Questão 6 · você errou · Difícil (10/10)"));
        // Points are indexed from 0, so this is question 5. Its shadow is the room's average time
        // of 41 seconds, which is repeated in the lines.
        const QuestionPoint p5 = v.timePoints().at(4);
        QCOMPARE(p5.shadow.value_or(-1), 41.0);
        QCOMPARE(p5.lines, (QStringList{"você acertou", "sala: 41s"}));
        QCOMPARE(v.timePoints().at(3).lines, (QStringList{"você acertou", tagLabel("funcoes")}));
        // Question 1 has no room figures, so its shadow is absent and not drawn at zero.
        QVERIFY(!v.timePoints().at(0).shadow);
        // No difficulty anywhere: no buckets, no mean; expectation needs rated questions.
        const MySimView plain = mySimOf(reply, R"({"difficulty": {"expected_pct": 55, "rated_questions": 0}})");
        // The same answers with nothing rated. An expected share of 55 is sent, but with zero
        // rated questions it must not be shown.
        QVERIFY(plain.difficultyBuckets().isEmpty());
        QVERIFY(!plain.avgDifficulty());
        QVERIFY(!plain.hasExpectation());
        // An unknown difficulty gives the neutral 50 that put question 7 in the review list. The
        // scale is (10 - difficulty) * 10 held between 0 and 100, so -2 gives 100, not 120.
        QCOMPARE(expectedFromDifficulty(std::nullopt), 50);
        QCOMPARE(expectedFromDifficulty(10), 0);
        QCOMPARE(expectedFromDifficulty(-2), 100);
    }

    void trend_data()
    {
        QTest::addColumn<QString>("insights");
        QTest::addColumn<bool>("has");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("avg");
        // One point is still converted, but it does not make a trend, so the flag is false while
        // the list has an entry.
        QTest::newRow("one point") << R"({"trend": [{"score_pct": 60, "is_current": true}]})" << false << "agora:60:este simulado*" << "" << "";
        // Earlier attempts are numbered from 1 and the current one is labelled "agora". An
        // untitled attempt falls back to "simulado". The average label brings its own leading
        // space, ready to follow other text.
        QTest::newRow("three points, a new record")
            << R"({"trend": [{"title": "Semana 1", "score_pct": 40}, {"score_pct": 55}, {"score_pct": 80, "is_current": true}],
                  "personal": {"previous_best": 55, "previous_avg": 47, "is_new_record": true}})"
            << true << "1:40:Semana 1, 2:55:simulado, agora:80:este simulado*" << "Seu recorde anterior era 55%." << " (47%)";
        // When the record was not beaten the sentence is in the present tense and names the
        // standing best of 90, not this attempt's 50.
        QTest::newRow("below the record") << R"({"trend": [{"score_pct": 90}, {"score_pct": 50, "is_current": true}], "personal": {"previous_best": 90}})"
                                          << true << "1:90:simulado, agora:50:este simulado*" << "Seu recorde é 90%." << "";
        QTest::newRow("no insights") << QString() << false << "" << "" << "";
    }
    void trend()
    {
        QFETCH(QString, insights);
        QFETCH(bool, has);
        QFETCH(QString, points);
        QFETCH(QString, record);
        QFETCH(QString, avg);
        const MySimView v = mySimOf(mySimReply(R"({"total_questions": 1})"), insights);
        QCOMPARE(v.hasTrend(), has);
        QStringList got;
        // The asterisk marks the highlighted point, so the comparison also shows that the current
        // attempt alone is highlighted.
        for (const TrendPoint &p : v.trendPoints())
            got << QStringLiteral("%1:%2:%3%4").arg(p.label).arg(p.value).arg(p.lines.join('/'), QString(p.highlighted ? "*" : ""));
        QCOMPARE(got.join(QStringLiteral(", ")), points);
        QCOMPARE(v.recordLine().value_or(QString()), record);
        QCOMPARE(v.previousAvgLabel(), avg);
    }
};

// The class has Q_OBJECT and lives in a .cpp file, so the moc include below is needed: it holds
// the meta-object through which Qt Test finds the slots.
KELVRA_TEST_CLASS(TestMySimView)
#include "tst_my_sim_view.moc"
