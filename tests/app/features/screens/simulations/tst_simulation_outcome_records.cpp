// The records of a simulation's end: the error code of a failed reply and its sentence,
// the result page (defaults, a standing that is not an object, the ENEM area tallies and
// their rounding, the tie-break sentence) and the answer key, each over a table of
// small replies.

#include "features/screens/simulations/models/discipline_score.h"
#include "core/models/simulation_answer_key.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "core/models/simulation_parse_error.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "features/screens/simulations/models/weekly_challenges.h"
#include "simulation_test_support.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using test::simJson;

namespace {

// The sentence for any code that has none of its own. The rows below use it for unknown codes and
// for replies that carry no code.
const QString kDefaultMessage = QStringLiteral("Deu algum problema. Tenta de novo.");

// Writes an absent number as "-", so a comparison can tell it from a real 0.
QString optNum(const std::optional<qint64> &n)
{
    return n ? QString::number(*n) : QStringLiteral("-");
}

// The same mark for text: an absent value gives "-", while an empty text stays empty.
QString optText(const std::optional<QString> &t)
{
    return t.value_or(QStringLiteral("-"));
}

} // namespace

// Each test feeds a small reply to one record's fromJson and compares the outcome, often flattened
// into one line of text. Together they fix which wrong types are tolerated and which reject the
// whole reply with a SimulationParseError.
class TestSimulationOutcomeRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void errorCodes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("listed code") << R"({"success":false,"error":"room_full"})" << "room_full"
                                     << "Sala cheia. Não tem mais vaga.";
        QTest::newRow("inner quotation marks") << R"({"error":"host_cannot_leave"})" << "host_cannot_leave"
                                               << "Você é o anfitrião. Use \"Encerrar sala\" em vez de sair.";
        // Codes are matched with their case. The code itself comes back unchanged, and just the
        // sentence falls back to the default.
        QTest::newRow("code in another case") << R"({"error":"Room_Full"})" << "Room_Full" << kDefaultMessage;
        // A number is turned into text instead of being dropped, so the code stays readable as
        // "42".
        QTest::newRow("number as code") << R"({"error":42})" << "42" << kDefaultMessage;
        QTest::newRow("no error key") << R"({"success":false})" << "unknown" << kDefaultMessage;
        // A null counts the same as a missing key: both give "unknown".
        QTest::newRow("null error") << R"({"error":null})" << "unknown" << kDefaultMessage;
        // A list has no error key to read, so the text inside it is ignored and the code is
        // "unknown".
        QTest::newRow("list reply") << R"(["room_full"])" << "unknown" << kDefaultMessage;
        QTest::newRow("service's own code") << R"({"error":"network_error"})" << "network_error"
                                            << "Sem conexão. Confere sua internet e tenta de novo.";
    }
    void errorCodes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, code);
        QFETCH(QString, message);
        const QString got = simulationErrorCode(simJson(reply.toUtf8().constData()));
        QCOMPARE(got, code);
        // Looks the sentence up from the code just extracted, so the two functions are tested as
        // the chain in which they are used.
        QCOMPARE(toSimulationErrorMessage(got), message);
    }

    void resultDefaults()
    {
        const auto r = SimulationResultModel::fromJson(simJson(R"({"total":10})"));
        QCOMPARE(r.total, 10);
        // With nothing but a total, the score fields stay absent and do not become 0, so a result
        // without a score differs from a score of zero.
        QVERIFY(!r.correct && !r.scorePct && !r.standing && !r.timeSpent && !r.medal);
        QCOMPARE(r.roomTitle, u"Simulado");
        QCOMPARE(r.simulationType, u"olympiad");
        QCOMPARE(r.mode, u"classic");
        QCOMPARE(r.roomStatus, u"finished");
        // Without a count the room is taken to have one member, never zero.
        QCOMPARE(r.membersTotal, 1);
        QVERIFY(r.answers.isEmpty());
        QVERIFY(!r.isEnem());
    }

    void resultParse_data()
    {
        QTest::addColumn<QString>("reply");
        // One line holds five values. For example "7 -3 - no 0" reads: 7 correct, score -3, no
        // standing, not timed out, 0 wrong.
        QTest::addColumn<QString>("expected"); // correct score standing timedOut wrong, or "error"
        QTest::newRow("reals truncate") << R"({"correct":7.9,"score_pct":-3.7,"total":10})" << "7 -3 - no 0";
        // A standing of the wrong shape is treated as absent and the rest of the result survives.
        // Inside a standing that is an object the reading is strict, as the last row shows.
        QTest::newRow("standing as list is absent")
            << R"({"standing":[{"rank":1}],"correct":1})" << "1 - - no 0";
        // Rank 2 of 3, then each podium entry as id, name and score. The numeric id 7 becomes
        // text, and the missing name is replaced by "Usuário".
        QTest::newRow("standing object")
            << R"({"standing":{"rank":2,"ranked_total":3,"podium":[{"user_id":7,"score_pct":90}]}})"
            << "- - 2/3:7:Usuário:90 no 0";
        // This flag is lenient: anything but a real true reads as false. The waiting_results row
        // below shows the strict kind, where a number is an error.
        QTest::newRow("timed out only when true") << R"({"timed_out":"yes"})" << "- - - no 0";
        QTest::newRow("timed out") << R"({"timed_out":true})" << "- - - yes 0";
        // Every answer that is not marked true counts as wrong: the false one, the one without the
        // key and the null one make 3.
        QTest::newRow("wrong count")
            << R"({"answers":[{"is_correct":true},{"is_correct":false},{},{"is_correct":null}]})" << "- - - no 3";
        QTest::newRow("text key holding a number") << R"({"room_title":5})" << "error";
        QTest::newRow("number key holding text") << R"({"total":"10"})" << "error";
        QTest::newRow("flag key holding a number") << R"({"waiting_results":1})" << "error";
        QTest::newRow("answer not an object") << R"({"answers":[3]})" << "error";
        QTest::newRow("mistyped podium entry") << R"({"standing":{"podium":[{"user_id":"a","is_me":"y"}]}})"
                                               << "error";
    }
    void resultParse()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        QString got;
        // A rejected reply becomes the word "error", so one column can describe both outcomes. Any
        // other exception is left to fail the test.
        try {
            const auto r = SimulationResultModel::fromJson(simJson(reply.toUtf8().constData()));
            QString standing = QStringLiteral("-");
            if (r.standing) {
                standing = QStringLiteral("%1/%2").arg(r.standing->rank).arg(r.standing->rankedTotal);
                for (const auto &p : r.standing->podium)
                    standing += QStringLiteral(":%1:%2:%3").arg(p.userId, p.name).arg(p.scorePct);
            }
            got = QStringList{optNum(r.correct), optNum(r.scorePct), standing,
                              r.timedOut ? QStringLiteral("yes") : QStringLiteral("no"), QString::number(r.wrong())}
                      .join(u' ');
        } catch (const SimulationParseError &) {
            got = QStringLiteral("error");
        }
        QCOMPARE(got, expected);
    }

    void enemAreas_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("tallies");
        // Shared by the three rows. linguagens appears twice with matematica in between, and the
        // last two answers have an empty or a missing discipline.
        const char *answers = R"("answers":[{"discipline":"linguagens","is_correct":true},
            {"discipline":"matematica","is_correct":true},{"discipline":"linguagens","is_correct":false},
            {"discipline":"","is_correct":true},{"is_correct":true}])";
        // The two linguagens answers are joined, one of them right, which gives 1/2 and 50. The
        // answers without a discipline join no area, though both are right.
        QTest::newRow("in order of first appearance")
            << QStringLiteral(R"({"simulation_type":"enem",%1})").arg(QLatin1String(answers))
            << "linguagens 1/2 50, matematica 1/1 100";
        // Same answers, but the results are still awaited, so no tallies are given out.
        QTest::newRow("still waiting")
            << QStringLiteral(R"({"simulation_type":"enem","waiting_results":true,%1})").arg(QLatin1String(answers))
            << "";
        // Without a simulation_type the result is an olympiad by default, and area tallies exist
        // for ENEM alone.
        QTest::newRow("olympiad") << QStringLiteral(R"({%1})").arg(QLatin1String(answers)) << "";
    }
    void enemAreas()
    {
        QFETCH(QString, reply);
        QFETCH(QString, tallies);
        QStringList got;
        for (const auto &[area, s] : SimulationResultModel::fromJson(simJson(reply.toUtf8().constData())).enemDisciplineScores())
            got << QStringLiteral("%1 %2/%3 %4").arg(area).arg(s.correct).arg(s.total).arg(s.pct());
        QCOMPARE(got.join(QStringLiteral(", ")), tallies);
    }

    void areaPercent_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("pct");
        // 2 of 3 is 66.67, which rounds to 67. 1 of 8 is 12.5 and goes up to 13, while 1 of 3 is
        // 33.33 and goes down to 33.
        QTest::newRow("two of three") << 2 << 3 << 67;
        QTest::newRow("exact half rounds up") << 1 << 8 << 13;
        QTest::newRow("one of three") << 1 << 3 << 33;
        // An area without questions gives 0, so the division by a total of zero must be avoided.
        QTest::newRow("empty") << 0 << 0 << 0;
        QTest::newRow("all") << 5 << 5 << 100;
    }
    void areaPercent()
    {
        QFETCH(int, correct);
        QFETCH(int, total);
        QFETCH(int, pct);
        // The record takes the total first and then the correct answers, the reverse of the
        // columns. The extra parentheses keep the comma inside the braces from splitting the
        // macro's arguments.
        QCOMPARE((DisciplineScore{total, correct}.pct()), pct);
    }

    void tieLine_data()
    {
        QTest::addColumn<QString>("standing");
        QTest::addColumn<QString>("line");
        // A positive gap means that this player finished earlier and won the tie. 75 seconds are
        // written as 1min 15s.
        QTest::newRow("won on time") << R"({"score_tie":true,"tie_gap_seconds":75})"
                                     << "Empate em 80%. Você terminou 1min 15s antes e levou o desempate.";
        // A negative gap means finishing later. The sentence carries the sign in its words, so the
        // number is shown as 30s without a minus.
        QTest::newRow("lost on time") << R"({"score_tie":true,"tie_gap_seconds":-30})"
                                      << "Empate em 80%. Você terminou 30s depois e perdeu no tempo.";
        QTest::newRow("same time") << R"({"score_tie":true,"tie_gap_seconds":0})" << "Empate em 80%, no mesmo tempo.";
        // A missing gap is read like a gap of 0, so the sentence names no winner.
        QTest::newRow("no gap") << R"({"score_tie":true})" << "Empate em 80%, no mesmo tempo.";
        // 120 seconds make exactly 2 minutes, and the seconds part is left out instead of showing
        // 0s.
        QTest::newRow("whole minutes") << R"({"score_tie":true,"tie_gap_seconds":120})"
                                       << "Empate em 80%. Você terminou 2min antes e levou o desempate.";
        QTest::newRow("no tie") << R"({"score_tie":false,"tie_gap_seconds":40})" << "-";
        // The flag must be a real true. The text "true" neither fails nor counts, so there is no
        // line even though a gap is given.
        QTest::newRow("tie flag not true") << R"({"score_tie":"true","tie_gap_seconds":40})" << "-";
    }
    void tieLine()
    {
        QFETCH(QString, standing);
        QFETCH(QString, line);
        // The 80 in the sentences is this argument. The standing supplies the tie flag and the
        // gap, not the score.
        QCOMPARE(optText(SimulationStanding::fromJson(simJson(standing.toUtf8().constData())).tieLine(80)), line);
    }

    void answerKey()
    {
        // The first question carries values in unusual types, such as numbers for ids and answers.
        // The second has little more than an id and shows what is left when keys are missing.
        const auto k = SimulationAnswerKeyModel::fromJson(simJson(R"({"simulation_type":"enem","correct":1,
            "total":2,"is_multiplayer":1,"questions":[
              {"question_number":1,"question_id":501,"year":2023.0,"alternatives":[{"id":"a"}],
               "selected_answer":3,"correct_answer":"a","is_correct":false,"flagged":true,
               "eliminated":["b",4,"b"],"my_seconds":41.6,"room_correct_pct":50},
              {"question_number":2,"question_id":"q2","flagged":"yes"}]})"));
        QVERIFY(k.isEnem());
        // The reply says 1, which is not a real true, so the flag stays false without an error.
        QVERIFY(!k.isMultiplayer);
        QCOMPARE(k.roomTitle, u"Simulado");
        QCOMPARE(k.questions.size(), 2);
        const auto &q = k.questions[0];
        // Ids are kept as text whatever they came as: 501 becomes "501", while the second question
        // already has one in text form.
        QCOMPARE(q.questionId, u"501");
        QCOMPARE(optNum(q.year), u"2023");
        // The alternatives are kept as JSON and not turned into records, so both sides are written
        // out as text to be compared.
        QCOMPARE(toJsonText(q.alternatives), toJsonText(simJson(R"([{"id":"a"}])")));
        QCOMPARE(optText(q.selectedAnswer), u"3");
        QVERIFY(q.flagged);
        // The list held "b", 4 and "b" again. The number becomes text and the repeat disappears in
        // the set, so two entries remain.
        QCOMPARE(q.eliminated, (QSet<QString>{QStringLiteral("b"), QStringLiteral("4")}));
        // Seconds are cut and not rounded: 41.6 gives 41.
        QCOMPARE(q.mySeconds, 41);
        const auto &q2 = k.questions[1];
        // The text "yes" does not set the flag, and the missing answers and percentage stay
        // absent.
        QVERIFY(!q2.flagged && !q2.selectedAnswer && !q2.correctAnswer && !q2.roomCorrectPct);
        QVERIFY(q2.alternatives.is_null());
    }

    void answerKeyMistyped_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("question not an object") << R"({"questions":["q"]})";
        QTest::newRow("context as number") << R"({"questions":[{"question_id":"a","context":1}]})";
        // Stricter than flagged in the test above: a text in is_correct rejects the whole answer
        // key and is not read as false.
        QTest::newRow("is_correct as text") << R"({"questions":[{"question_id":"a","is_correct":"no"}]})";
        QTest::newRow("score as text") << R"({"score_pct":"50"})";
        // The container must be a list, although the entries inside it may be numbers as well as
        // texts.
        QTest::newRow("eliminated not a list") << R"({"questions":[{"question_id":"a","eliminated":"b"}]})";
    }
    void answerKeyMistyped()
    {
        QFETCH(QString, reply);
        QVERIFY_THROWS_EXCEPTION(SimulationParseError,
                                 (void)SimulationAnswerKeyModel::fromJson(simJson(reply.toUtf8().constData())));
    }

    void weeklyChallenges_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected"); // per challenge: track label, title, own status, top names
        // An empty object is a valid challenge with default label and title. The dash means no
        // entry of one's own, and nothing follows the last bar because the top is empty.
        QTest::newRow("defaults") << R"({"challenges":[{}]})" << "Olimpíada|Desafio da semana|-|";
        // The names come from name first, then username, then "Alguém". bia gets no star because
        // her is_me is a text, Caio gets one for a real true, and the bare 7 is skipped.
        QTest::newRow("enem with entry and top")
            << R"({"challenges":[{"track":"enem","my":{"status":"completed","score_pct":80.5,"rank":2},
                 "top":[{"username":"bia","is_me":"true"},{},{"name":"Caio","username":"c","is_me":true}, 7]}]})"
            << "ENEM|Desafio da semana|completed done|bia,Alguém,Caio*";
        // The 3 is passed over and the list in my counts as no entry. The olympiad's name replaces
        // the general label "Olimpíada".
        QTest::newRow("non-objects skipped") << R"({"challenges":[3,{"olympiad_name":"OBF","my":[1]}]})"
                                             << "OBF|Desafio da semana|-|";
        // Skipping applies to entries that are not objects. Inside an object, a wrong type rejects
        // the whole reply.
        QTest::newRow("mistyped count") << R"({"challenges":[{"question_count":"10"}]})" << "error";
        QTest::newRow("mistyped title") << R"({"challenges":[{"title":{}}]})" << "error";
    }
    void weeklyChallenges()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        QStringList got;
        try {
            for (const auto &c : WeeklyChallenges::fromJson(simJson(reply.toUtf8().constData())).challenges) {
                QStringList top;
                for (const auto &r : c.top)
                    top << r.name + (r.isMe ? QStringLiteral("*") : QString());
                // The word done comes from the record's own done(), next to the raw status, so the
                // two are checked together.
                const QString my = c.my ? c.my->status + (c.my->done() ? QStringLiteral(" done") : QString()) : QStringLiteral("-");
                got << QStringList{c.trackLabel(), c.title, my, top.join(u',')}.join(u'|');
            }
        } catch (const SimulationParseError &) {
            got = QStringList{QStringLiteral("error")};
        }
        QCOMPARE(got.join(u';'), expected);
    }

    void weeklyRankingOwnRow()
    {
        const auto withMe = WeeklyRanking::fromJson(simJson(R"({"participants":12,"me":{"rank":4,"score_pct":70},
            "rows":[{"rank":1,"user_id":9,"name":"Ana"}]})"));
        // The reply's own entry has no is_me key, yet it must be marked as the player's. A missing
        // name there becomes "Você".
        QVERIFY(withMe.me && withMe.me->isMe);
        QCOMPARE(withMe.me->name, u"Você");
        QCOMPARE(withMe.me->rank, 4);
        QCOMPARE(withMe.rows.at(0).userId, u"9");
        // A text in place of the own entry leaves it absent and does not reject the ranking.
        QVERIFY(!WeeklyRanking::fromJson(simJson(R"({"me":"4"})")).me);
    }
};

KELVRA_TEST_CLASS(TestSimulationOutcomeRecords)
#include "tst_simulation_outcome_records.moc"
