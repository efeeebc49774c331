// The history's records read from reply fixtures: the room statistics and individual
// statistics read their numbers leniently and still check texts and flagged booleans;
// the solo insights read strictly, where one value of the wrong type fails the whole
// reply. Each row is a reply and what the record makes of it, written as a short text
// (or "fails").

#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/models/room_stats.h"
#include "features/screens/simulations/models/solo_insights.h"
#include "support/multi_test.h"
#include "simulation_test_support.h"

#include <QTest>
#include <exception>

using namespace kelvra;

namespace {

// Writes an absent number as "-", so that a row can tell a missing value from a read 0. The
// describe functions use it to turn a record into one line of text, and readAs joins them to the
// reading: reply text in, description or "fails" out. A row can thus state the whole expected
// record as a single string.
QString historyOpt(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QStringLiteral("-");
}

// The same mark for an absent text. An empty text stays empty, so the two remain distinct in the
// description.
QString historyOpt(const std::optional<QString> &v)
{
    return v.value_or(QStringLiteral("-"));
}

// What a room's statistics hold, the parts the rows look at.
QString describeRoom(const RoomStats &s)
{
    // An entry is name, username, score and time, so "Bia:-:80:120" is a Bia without a username,
    // with 80 percent in 120 seconds.
    QStringList board;
    for (const LeaderboardEntry &e : s.leaderboard)
        board << QStringLiteral("%1:%2:%3:%4").arg(e.name, historyOpt(e.username)).arg(e.scorePct).arg(historyOpt(e.timeSpent));
    // An answer key entry is the question's order, its right label, the number of answers and the
    // labels, with a star on the alternative flagged as correct. The total is the sum over the
    // distribution: counts of 3, 0, 5 and 2 give 10.
    QStringList key;
    for (const GabaritoQuestion &q : s.gabarito) {
        QStringList labels;
        for (const GabaritoAlternative &a : q.distribution)
            labels << a.label + (a.isCorrect ? QStringLiteral("*") : QString());
        key << QStringLiteral("%1:%2:%3:%4").arg(q.questionOrder).arg(historyOpt(q.correctLabel)).arg(q.totalAnswers()).arg(labels.join(u'.'));
    }
    // An entry is the order, right answers over all answers, and the percentage: "1:2/3:67".
    QStringList stats;
    for (const QuestionStat &q : s.questionStats)
        stats << QStringLiteral("%1:%2/%3:%4").arg(q.questionOrder).arg(q.correctCount).arg(q.totalAnswers).arg(q.accuracyPct);
    QStringList answers;
    for (const MyAnswer &a : s.myAnswers)
        answers << QStringLiteral("%1:%2:%3").arg(a.questionOrder).arg(a.isCorrect ? QStringLiteral("ok") : QStringLiteral("x")).arg(historyOpt(a.selectedLabel));
    // A missing result is a single "-", while a result without its time still has its three parts,
    // as in "50/-/0".
    const QString mine = s.myResult ? QStringLiteral("%1/%2/%3").arg(s.myResult->scorePct).arg(historyOpt(s.myResult->timeSpent)).arg(s.myResult->rank)
                                    : QStringLiteral("-");
    // QString::arg fills the lowest-numbered marker left, so the calls must follow the order of
    // the markers. Texts passed together in one call are not searched again for markers. The
    // average is made into text first, with three decimals, because that form of arg takes
    // strings.
    return QStringLiteral("%1 %2 %3 %4q | mine %5 | board %6 avg %7 | stats %8 | answers %9 | key %10")
        .arg(s.room.id, s.room.title, s.room.olympiadName)
        .arg(s.room.totalQuestions)
        .arg(mine, board.join(u','), QString::number(s.avgScore(), 'f', 3), stats.join(u','), answers.join(u','), key.join(u','));
}

// Covers the parts that the rows compare. The worst score and the disciplines are left out, so a
// row cannot show what was read for them, only that reading them did not fail.
QString describeIndividual(const IndividualStats &s)
{
    const IndividualSummary &m = s.summary;
    QStringList history;
    for (const ScoreHistoryPoint &p : s.scoreHistory)
        history << QStringLiteral("%1:%2:%3:%4").arg(p.id, p.title, p.olympiadName).arg(p.scorePct);
    QStringList recent;
    // The room id is optional here, and a simulation without the multiplayer flag is written as
    // "solo".
    for (const RecentSimulation &r : s.recent)
        recent << QStringLiteral("%1:%2:%3").arg(r.id, historyOpt(r.roomId)).arg(r.isMultiplayer ? QStringLiteral("multi") : QStringLiteral("solo"));
    QStringList olympiads;
    for (const OlympiadStat &o : s.byOlympiad)
        olympiads << QStringLiteral("%1:%2:%3").arg(o.olympiadName).arg(o.avgScore).arg(o.count);
    // The single numbers and the joined lists are filled in marker order, %1 to %15; a new part in
    // the middle means renumbering the markers after it and placing its arg call to match.
    return QStringLiteral("sum %1 %2 %3 %4/%5 acc %6 | history %7 | recent %8 | olympiads %9 | streak %10/%11/%12 | medals %13.%14.%15")
        .arg(m.totalSimulations)
        .arg(m.avgScore)
        .arg(m.bestScore)
        .arg(m.totalCorrect)
        .arg(m.totalQuestions)
        .arg(m.accuracyPct)
        .arg(history.join(u','), recent.join(u','), olympiads.join(u','))
        .arg(s.weekStreak.current)
        .arg(s.weekStreak.best)
        .arg(s.weekStreak.thisWeek ? QStringLiteral("this") : QStringLiteral("not"))
        .arg(s.medals.gold)
        .arg(s.medals.silver)
        .arg(s.medals.bronze);
}

// Optional numbers keep their "-" here, which matters for the insights: a missing previous best is
// something other than a best of 0.
QString describeInsights(const SoloInsights &s)
{
    QStringList trend;
    // The star marks the run being looked at, so "-:80*" is the current run, without a title, at
    // 80 percent.
    for (const SoloTrendPoint &t : s.trend)
        trend << QStringLiteral("%1:%2%3").arg(historyOpt(t.title)).arg(t.scorePct).arg(t.current ? QStringLiteral("*") : QStringLiteral(""));
    QStringList groups;
    for (const SoloGroupInsight &g : s.byGroup)
        groups << QStringLiteral("%1:%2/%3:%4:%5").arg(g.name).arg(g.correct).arg(g.total).arg(g.pct).arg(historyOpt(g.historyPct));
    QStringList questions;
    // The five parts are order, group, share of right answers overall, difficulty and whether the
    // rating comes from the community.
    for (const SoloQuestionInsight &q : s.questions)
        questions << QStringLiteral("%1:%2:%3:%4:%5")
                         .arg(q.order)
                         .arg(historyOpt(q.group), historyOpt(q.globalPct), historyOpt(q.difficulty))
                         .arg(q.isCommunityRated() ? QStringLiteral("community") : QStringLiteral("-"));
    const SoloPersonal &p = s.personal;
    // Markers %12 and %13 stand side by side so that the overlap is joined to the axis:
    // "tags+overlap", or just "tags". An axis other than tags is written by its own name.
    return QStringLiteral("xp %1 | personal %2 %3 %4 %5 %6 | expected %7 %8 %9 | pace %10 | trend %11 | %12%13 %14 | questions %15")
        .arg(s.run.xpEarned)
        .arg(historyOpt(p.previousBest), historyOpt(p.previousAvg), historyOpt(p.deltaVsAvg), p.newRecord ? QStringLiteral("record") : QStringLiteral("-"),
             p.firstAttempt ? QStringLiteral("first") : QStringLiteral("-"))
        .arg(historyOpt(s.difficulty.expectedPct), historyOpt(s.difficulty.delta))
        .arg(s.difficulty.ratedQuestions)
        .arg(historyOpt(s.pace.historySecondsPerQuestion), trend.join(u','), s.groupsAreTags() ? QStringLiteral("tags") : s.groupAxis,
             s.tagsOverlap ? QStringLiteral("+overlap") : QStringLiteral(""), groups.join(u','), questions.join(u','));
}

// T has to be named by the caller, since it appears in no argument; the type of the describe
// function is deduced. Reading and describing both run inside the try, so an exception derived
// from std::exception in either gives "fails", and other exceptions leave the function.
template<typename T, typename Describe>
QString readAs(const char *text, Describe describe)
{
    try {
        return describe(T::fromJson(test::simJson(text)));
    } catch (const std::exception &) {
        return QStringLiteral("fails");
    }
}

} // namespace

// Qt Test pairs the functions by name: the one ending in _data fills the table, then its partner
// runs once for each row. None of them needs a session or a backend, as the replies are literals
// in the rows.
class TestSimulationHistoryRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every number of the room statistics through one field.
    void lenientIntegers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("read");
        QTest::newRow("an integer") << "85" << qint64(85);
        // Truncation and not rounding: 85.9 gives 85, and -3.7 below gives -3, where rounding down
        // would give -4.
        QTest::newRow("a real is truncated") << "85.9" << qint64(85);
        QTest::newRow("a negative real toward zero") << "-3.7" << qint64(-3);
        QTest::newRow("a decimal text") << "\"85\"" << qint64(85);
        // A text counts as a number only when the whole of it is an integer. "85.5" therefore
        // reads as 0, although the real 85.5 without quotes would be cut to 85.
        QTest::newRow("a text with a decimal point") << "\"85.5\"" << qint64(0);
        QTest::newRow("a text that is no number") << "\"muito\"" << qint64(0);
        // Null and values of other types read as 0 instead of failing the record, so a reader of
        // these fields cannot tell a bad value from a real 0.
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("a boolean") << "true" << qint64(0);
        QTest::newRow("a list") << "[85]" << qint64(0);
    }
    void lenientIntegers()
    {
        QFETCH(QString, value);
        // The value goes in as raw JSON, which is why the text rows carry their own quotes. One
        // arg call replaces both places marked %1, so the room and the leaderboard get the same
        // value.
        const QByteArray text = QStringLiteral(R"({"room": {"id": "r1", "total_questions": %1}, "leaderboard": [{"user_id": "u", "score_pct": %1}]})")
                                    .arg(value)
                                    .toUtf8();
        const RoomStats s = RoomStats::fromJson(test::simJson(text.constData()));
        QTEST(s.room.totalQuestions, "read");
        QTEST(s.leaderboard.value(0).scorePct, "read");
        // The byte array made here is a temporary, but it lives until the end of the full
        // expression, so the pointer is valid while the text is parsed.
        const ScoreHistoryPoint p = ScoreHistoryPoint::fromJson(
            test::simJson(QStringLiteral(R"({"id": "s", "score_pct": %1})").arg(value).toUtf8().constData()));
        QTEST(p.scorePct, "read");
    }

    void roomStats_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("read");
        // The names show the order of choice: "  Bia " style spaces are trimmed, a blank name
        // gives way to the trimmed username, and with neither the entry is "Usuário". The username
        // itself keeps its spaces. The score 71.4 is cut to 71 before averaging, so the average is
        // (80 + 60 + 71) / 3 = 70.333. An alternative without a label becomes "?", and an answer
        // without its flag counts as wrong.
        QTest::newRow("a whole reply") << R"({"success": true, "room": {"id": "r1", "title": "Treino", "olympiad_name": "OBMEP", "total_questions": "3",
            "duration_seconds": 600, "started_at": "2026-12-02T13:00:10Z", "members_count": 3, "simulation_type": "olympiad"},
            "my_result": {"score_pct": 71, "total_correct": 2, "total_questions": 3, "time_spent": "95", "rank": 2, "timed_out": false},
            "leaderboard": [{"user_id": "u1", "name": " Bia ", "score_pct": 80, "time_spent": 120},
                            {"user_id": "u2", "name": "  ", "username": " caio ", "score_pct": 60, "time_spent": null},
                            {"user_id": "u3", "name": "", "score_pct": 71.4, "is_me": true, "avatar_url": null}],
            "question_stats": [{"question_order": 1, "total_answers": 3, "correct_count": 2, "accuracy_pct": 67, "max_time_seconds": "x"}],
            "my_answers": [{"question_order": 1, "is_correct": true, "selected_label": "B"}, {"question_order": 3, "selected_label": null}],
            "gabarito": [{"question_order": 1, "correct_label": "B", "distribution": [{"label": "A", "count": 3}, {"label": "B", "count": 0, "is_correct": true},
                          {"label": "C", "count": "5"}, {"count": 2}]}, {"question_order": 2, "distribution": []}]})"
                                       << "r1 Treino OBMEP 3q | mine 71/95/2 | board Bia:-:80:120,caio: caio :60:-,Usuário:-:71:- avg 70.333 | "
                                          "stats 1:2/3:67 | answers 1:ok:B,3:x:- | key 1:B:10:A.B*.C.?,2:-:0:";
        // An empty leaderboard averages to 0, so there is no division by zero, and a null result
        // is the same as none. The title and the olympiad have default texts.
        QTest::newRow("defaults and no result") << R"({"room": {"id": "r2"}, "my_result": null, "leaderboard": []})"
                                                << "r2 Simulado – 0q | mine - | board  avg 0.000 | stats  | answers  | key ";
        // The missing time stays absent, but the missing rank reads as 0.
        QTest::newRow("a result without its time keeps none") << R"({"room": {"id": "r3"}, "my_result": {"score_pct": 50}})"
                                                              << "r3 Simulado – 0q | mine 50/-/0 | board  avg 0.000 | stats  | answers  | key ";
        // The skipped elements do not enter the average, which is 90 over the one valid entry. A
        // list field holding an object or a text reads as an empty list.
        QTest::newRow("elements that are not objects are skipped") << R"({"room": {"id": "r4"}, "leaderboard": [7, {"user_id": "u", "score_pct": 90}, "x"],
            "question_stats": {"question_order": 1}, "gabarito": [null, {"question_order": 5, "distribution": "none"}]})"
                                                                   << "r4 Simulado – 0q | mine - | board Usuário:-:90:- avg 90.000 | stats  | answers  | key 5:-:0:";
        // Orders 0 and 1 become 1 and 2. Keys that do not start at 0 are left as they are: the
        // rows above keep 1 and 2, and a lone 5 stays 5.
        QTest::newRow("an answer key counted from 0 moves up by one") << R"({"room": {"id": "r5"},
            "gabarito": [{"question_order": 0, "correct_label": "A", "distribution": []}, {"question_order": 1, "correct_label": "C", "distribution": []}]})"
                                                                      << "r5 Simulado – 0q | mine - | board  avg 0.000 | stats  | answers  | key 1:A:0:,2:C:0:";
        // The room and its id are required, unlike the other parts, which may be missing.
        QTest::newRow("no room") << R"({"leaderboard": []})" << "fails";
        QTest::newRow("a room without its id") << R"({"room": {"title": "Treino"}})" << "fails";
        // A missing title gets the default text, but a title of the wrong type is an error and is
        // not replaced by it.
        QTest::newRow("a title that is no text") << R"({"room": {"id": "r", "title": 5}})" << "fails";
        // Null is accepted as no result, while a list in the same place fails the reply.
        QTest::newRow("a result that is no object") << R"({"room": {"id": "r"}, "my_result": [1]})" << "fails";
        QTest::newRow("a leaderboard entry without its user") << R"({"room": {"id": "r"}, "leaderboard": [{"name": "Ana"}]})" << "fails";
        QTest::newRow("a flag that is no boolean") << R"({"room": {"id": "r"}, "leaderboard": [{"user_id": "u", "is_me": 1}]})" << "fails";
        // The same field accepts null, as the first row shows, so the failure here comes from the
        // type and not from the missing label.
        QTest::newRow("a label that is no text") << R"({"room": {"id": "r"}, "my_answers": [{"question_order": 1, "selected_label": 2}]})"
                                                 << "fails";
    }
    void roomStats()
    {
        QFETCH(QString, reply);
        // The bytes are kept in a named variable because readAs takes a bare pointer into them.
        const QByteArray text = reply.toUtf8();
        QTEST(readAs<RoomStats>(text.constData(), describeRoom), "read");
    }

    void individualStats_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("read");
        // Leniency field by field: the average "70" reads as 70, the worst score "x" does no harm,
        // and the score "85.5" becomes 0. A null title gives "Simulado", a missing olympiad name
        // "–" in the history but "Desconhecida" in the list by olympiad. The element 12 among the
        // recent ones is skipped. The streak 3.9 is cut to 3, and the null silver count is 0.
        QTest::newRow("a whole reply") << R"({"success": true, "summary": {"total_simulations": 4, "avg_score": "70", "best_score": 100.0, "worst_score": "x",
            "total_questions": 20, "total_correct": 14, "accuracy_pct": 70},
            "score_history": [{"id": "s1", "title": "Simulado 1", "olympiad_name": "OBMEP", "score_pct": 40, "completed_at": "2026-11-30T13:04:20Z",
                               "room_id": "r1", "is_multiplayer": false, "simulation_type": "olympiad"},
                              {"id": "s2", "title": null, "score_pct": "85"}, {"id": "s3", "score_pct": "85.5"}],
            "recent": [{"id": "s2", "room_id": "r2", "is_multiplayer": true, "time_spent": "lento"}, 12, {"id": "s1", "room_id": null}],
            "by_olympiad": [{"olympiad_id": "o1", "olympiad_name": "OBMEP", "avg_score": 60, "count": 3}, {"olympiad_id": null, "count": "1"}],
            "week_streak": {"current": 3.9, "best": 5, "this_week": true}, "medals": {"gold": 1, "silver": null},
            "by_discipline": [{"discipline": "matematica", "total_correct": 2, "total_q": "3", "avg_score": "x"}]})"
                                       << "sum 4 70 100 14/20 acc 70 | history s1:Simulado 1:OBMEP:40,s2:Simulado:–:85,s3:Simulado:–:0 | "
                                          "recent s2:r2:multi,s1:-:solo | olympiads OBMEP:60:3,Desconhecida:0:1 | streak 3/5/this | medals 1.0.0";
        // No part of this reply is required, so a new account's sparse reply can be read; the room
        // statistics, by contrast, fail without their room.
        QTest::newRow("a reply without a summary reads zeros") << R"({"score_history": []})"
                                                              << "sum 0 0 0 0/0 acc 0 | history  | recent  | olympiads  | streak 0/0/not | medals 0.0.0";
        // The text "true" counts as not true and does not fail the reply. The multiplayer flag
        // further down is checked more strictly: a text there is an error.
        QTest::newRow("this week only when true") << R"({"week_streak": {"this_week": "true"}})"
                                                  << "sum 0 0 0 0/0 acc 0 | history  | recent  | olympiads  | streak 0/0/not | medals 0.0.0";
        // The streak and the medals do not share the leniency of the summary. A real is cut and
        // null gives 0, but a number written as text fails the reply, even when it is a clean
        // integer.
        QTest::newRow("a streak given as text") << R"({"week_streak": {"current": "3"}})" << "fails";
        QTest::newRow("a medal count given as text") << R"({"medals": {"gold": "1"}})" << "fails";
        QTest::newRow("a simulation without its id") << R"({"recent": [{"title": "Simulado"}]})" << "fails";
        QTest::newRow("a multiplayer flag that is no boolean") << R"({"score_history": [{"id": "s", "is_multiplayer": "sim"}]})" << "fails";
        // The id is not part of the description, so the failure is the sole sign that its type is
        // checked.
        QTest::newRow("an olympiad id that is no text") << R"({"by_olympiad": [{"olympiad_id": 7}]})" << "fails";
    }
    void individualStats()
    {
        QFETCH(QString, reply);
        const QByteArray text = reply.toUtf8();
        QTEST(readAs<IndividualStats>(text.constData(), describeIndividual), "read");
    }

    void disciplineAccuracy_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<qint64>("pct");
        // Without questions the accuracy is defined as 0, which keeps the division away from a
        // zero divisor.
        QTest::newRow("no questions") << R"({"total_correct": 0, "total_q": 0})" << qint64(0);
        // 2 of 3 is 66.67 percent, and the result is 66, not 67. The percentage is worked out by
        // the record here, whereas the accuracy of a room's question comes ready in the reply.
        QTest::newRow("two of three, the fraction dropped") << R"({"total_correct": 2, "total_q": 3})" << qint64(66);
        QTest::newRow("counts given as text") << R"({"total_correct": "1", "total_q": "4"})" << qint64(25);
    }
    void disciplineAccuracy()
    {
        QFETCH(QString, row);
        // This calls fromJson directly and not through readAs, so an exception would fail the test
        // instead of being turned into text.
        QTEST(DisciplineStat::fromJson(test::simJson(row.toUtf8().constData())).accuracyPct(), "pct");
    }

    void soloInsights_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("read");
        // Reading strictly is about types, not fractions: the previous average 50.8 is accepted
        // and cut to 50. The element 3 in the trend is skipped. A group without a name is written
        // "—", and its null history stays absent and does not become 0. Of the two questions, the
        // first is community rated because its source is "comunidade"; the second has just its
        // order.
        QTest::newRow("a whole reply") << R"({"success": true, "run": {"xp_earned": 40, "simulation_id": "s4", "title": "Simulado 4", "score_pct": 80,
            "timed_out": false, "is_enem": false, "completed_at": "2026-12-15T13:04:20Z"},
            "personal": {"previous_best": 60, "previous_avg": 50.8, "delta_vs_avg": 30, "is_new_record": true, "is_first_attempt": false, "attempts_before": 2},
            "difficulty": {"expected_pct": 70, "delta": 10, "rated_questions": 5, "min_sample": 5},
            "pace": {"history_seconds_per_question": 23, "seconds_per_question": 25},
            "trend": [{"title": "Simulado 1", "score_pct": 40, "is_current": false, "simulation_id": "s1"}, 3, {"score_pct": 80, "is_current": true}],
            "by_group": [{"name": "Geometria", "correct": 1, "total": 1, "pct": 100, "history_pct": 100}, {"correct": 0, "total": 1, "pct": 0, "history_pct": null}],
            "by_tag": [], "is_solo": true,
            "questions": [{"order": 1, "time_spent": 25, "group": "Geometria", "global_pct": 83, "difficulty": 3, "global_source": "comunidade",
                           "is_correct": true, "global_sample": 6}, {"order": 2}],
            "group_axis": "tag", "tags_overlap": true})"
                                       << "xp 40 | personal 60 50 30 record - | expected 70 10 5 | pace 23 | trend Simulado 1:40,-:80* | "
                                          "tags+overlap Geometria:1/1:100:100,—:0/1:0:- | questions 1:Geometria:83:3:community,2:-:-:-:-";
        // The optional numbers stay absent, while the XP and the count of rated questions read as
        // 0. Without an axis the groups count as tags.
        QTest::newRow("missing parts read empty") << R"({"success": true})"
                                                  << "xp 0 | personal - - - - - | expected - - 0 | pace - | trend  | tags  | questions ";
        // A whole part of the wrong shape is treated as missing. The strict checks apply to the
        // values inside a part that has the right shape.
        QTest::newRow("a difficulty that is a list reads empty") << R"({"difficulty": [70, 10], "personal": "none", "trend": {"score_pct": 1}})"
                                                                 << "xp 0 | personal - - - - - | expected - - 0 | pace - | trend  | tags  | questions ";
        // These flags must be the boolean true: the text "true", the number 1 and the text "yes"
        // all leave them off without failing the reply. The source "dificuldade" is not a
        // community rating.
        QTest::newRow("flags only when true, another axis") << R"({"personal": {"is_new_record": "true", "is_first_attempt": 1}, "group_axis": "discipline",
            "tags_overlap": "yes", "questions": [{"order": 4, "global_source": "dificuldade"}]})"
                                                            << "xp 0 | personal - - - - - | expected - - 0 | pace - | trend  | discipline  | "
                                                               "questions 4:-:-:-:-";
        // The rows from here on each hold one wrongly typed value, so a failure can be traced to a
        // single field.
        QTest::newRow("a group's share given as text") << R"({"by_group": [{"name": "Geometria", "pct": "100"}]})" << "fails";
        QTest::newRow("a previous best given as text") << R"({"personal": {"previous_best": "60"}})" << "fails";
        // This count, like the run's score and title and a question's sample in the rows below,
        // does not appear in the description. The rows make sure that its type is still checked.
        QTest::newRow("a checked count given as text") << R"({"personal": {"attempts_before": "2"}})" << "fails";
        QTest::newRow("the run's score given as text") << R"({"run": {"score_pct": "80"}})" << "fails";
        QTest::newRow("the run's title that is no text") << R"({"run": {"title": 4}})" << "fails";
        QTest::newRow("a tag list read but not kept still checks") << R"({"by_tag": [{"total": "3"}]})" << "fails";
        QTest::newRow("a question's sample given as text") << R"({"questions": [{"order": 1, "global_sample": "6"}]})" << "fails";
        QTest::newRow("an axis that is no text") << R"({"group_axis": 1})" << "fails";
    }
    void soloInsights()
    {
        QFETCH(QString, reply);
        const QByteArray text = reply.toUtf8();
        // The comparison is on the whole line, so a change to the format in describeInsights means
        // changing the expected texts of the rows above.
        QTEST(readAs<SoloInsights>(text.constData(), describeInsights), "read");
    }
};

KELVRA_TEST_CLASS(TestSimulationHistoryRecords)

#include "tst_simulation_history_records.moc"
