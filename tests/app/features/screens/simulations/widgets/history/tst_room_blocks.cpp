// The room blocks of the "Sala" tab on small replies: the duels, the hardest questions
// and their enumeration as tables; the rundown's points and sentences; the podium's cells
// for two, three and five entries and its sentence; the standings' bands, texts and taps
// (through the router's location log); the header's chips; and the answer key matched to
// the student's answers by question number (a skipped question, both key numberings) on
// the sheet, the dialog and the inline grid, with their column rules.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/widgets/history/room/gabarito_sheet.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_podium.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_standings.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "history_room_support.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace kelvra;

namespace {

// Question figures "n:answers:correct:acc[:label]".
QList<QuestionStat> blockStats(const QStringList &specs)
{
    // value() returns an empty string past the end of the list and toInt() turns that into 0, so a
    // short spec is valid and leaves the rest at zero.
    QList<QuestionStat> out;
    for (const QString &spec : specs) {
        const QStringList f = spec.split(QLatin1Char(':'));
        QuestionStat s;
        s.questionOrder = f.value(0).toInt();
        s.totalAnswers = f.value(1).toInt();
        s.correctCount = f.value(2).toInt();
        // The share is taken from the spec and not worked out from the counts, so a row can place
        // it right on a band edge, such as 39 with 2 of 5 right.
        s.accuracyPct = f.value(3).toInt();
        // The label stays unset when the spec has none; an empty string would count as a label
        // that is present.
        if (!f.value(4).isEmpty())
            s.correctLabel = f.value(4);
        out << s;
    }
    return out;
}

// The student's answers "n:r|w[:label]".
QList<MyAnswer> blockAnswers(const QStringList &specs)
{
    // Whatever is not "r" counts as wrong. A skipped question is written by leaving out its entry,
    // because an entry by itself means the student answered.
    QList<MyAnswer> out;
    for (const QString &spec : specs) {
        const QStringList f = spec.split(QLatin1Char(':'));
        MyAnswer a;
        a.questionOrder = f.value(0).toInt();
        a.isCorrect = f.value(1) == QLatin1String("r");
        if (!f.value(2).isEmpty())
            a.selectedLabel = f.value(2);
        // An optional fourth field sets the time in seconds; when it is missing the time is 0.
        a.timeSpentSeconds = f.value(3).toInt();
        out << a;
    }
    return out;
}

// Writes "Q<number>:<share of the others who were right>" in list order, so the rows also check
// the sorting.
QString duelText(const QList<RoomDuel> &duels)
{
    QStringList out;
    for (const RoomDuel &d : duels)
        out << QStringLiteral("Q%1:%2").arg(d.stat.questionOrder).arg(d.othersPct);
    return out.join(QLatin1Char(' '));
}

// Five questions of A–C; the student skipped question 2. The key counts from 0 or 1.
QString skippedReply(bool fromZero)
{
    // Only the key's numbers move with the base. The student's answers count from 1 in both
    // replies, so the two lists disagree by one when the key starts at 0.
    const int base = fromZero ? 0 : 1;
    QStringList key;
    // The correct labels of questions 1 to 5. The option counts are the same in all five questions
    // (1, 2, 0); only the is_correct flag moves with the label.
    const char *labels = "ABCAB";
    for (int i = 0; i < 5; ++i)
        key << QStringLiteral(R"({"question_order": %1, "correct_label": "%2", "distribution": [{"label": "A", "count": 1, "is_correct": %3},
                               {"label": "B", "count": 2, "is_correct": %4}, {"label": "C", "count": 0, "is_correct": %5}]})")
                   .arg(i + base)
                   .arg(QChar::fromLatin1(labels[i]))
                   .arg(QString(labels[i] == 'A' ? "true" : "false"), QString(labels[i] == 'B' ? "true" : "false"),
                        QString(labels[i] == 'C' ? "true" : "false"));
    // Four answers for five questions, with two special cases: question 3 has a time of 0, and
    // question 5 is wrong with no chosen label.
    return QStringLiteral(R"({"room": {"id": "r"}, "gabarito": [%1], "my_answers": [
        {"question_order": 1, "is_correct": true, "selected_label": "A", "time_spent_seconds": 30},
        {"question_order": 3, "is_correct": false, "selected_label": "A", "time_spent_seconds": 0},
        {"question_order": 4, "is_correct": true, "selected_label": "A", "time_spent_seconds": 12},
        {"question_order": 5, "is_correct": false}]})")
        .arg(key.join(QStringLiteral(", ")));
}

// "number outcome result" per card, the way each form matched the answers.
template <typename Card>
QStringList cardOutcomes(const QList<Card *> &cards)
{
    // A template because the sheet's card and the inline grid's card are separate types; it needs
    // an Outcome enum with none and right, plus outcome() and question().
    QStringList out;
    for (const Card *c : cards) {
        const char *o = c->outcome() == Card::Outcome::none ? "-" : c->outcome() == Card::Outcome::right ? "ok" : "x";
        // The number comes from the question held by the card. The expected numbers are 1 to 5 for
        // both replies, so this also checks that a key counted from 0 was renumbered.
        out << QStringLiteral("%1 %2").arg(c->question().questionOrder).arg(QString::fromLatin1(o));
    }
    return out;
}

// Matching by position instead of number would hand question 3's answer to card 2 and leave card 5
// empty: "1 ok, 2 x, 3 ok, 4 x, 5 -".
const QStringList kSkippedOutcomes{"1 ok", "2 -", "3 x", "4 ok", "5 x"};

} // namespace

// Many cases call static functions of the widgets on plain figures; the rest build real widgets
// and drive them with events. The per-class setup applies to both kinds.
class TestRoomBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Fonts and data come from the build tree, so the widgets do not depend on what is
        // installed on the machine. This must come before the first widget is built.
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        AppPaths::setDataFolder(test::buildDataPath());
        AppMotion::setReduced(true);
    }
    // The setting is static and would outlive this class, so it is put back for whatever runs
    // afterwards in the same process.
    void cleanupTestCase() { AppMotion::setReduced(false); }

    void duels_data()
    {
        // A duel compares the student with the others, so their own answer is taken out first:
        // (right - own right) / (answers - 1). The rows give "answers:right" followed by the whole
        // room's share, which is not the duel's number.
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("won");
        // With one answer there are no others left, and the divisor would be zero; no duel comes
        // out.
        QTest::newRow("the student alone never duels") << QStringList{"1:1:0:0"} << QStringList{"1:w"} << "" << "";
        // Taking out the student's right answer leaves 1 of 2. An even split is neither a win nor
        // a loss.
        QTest::newRow("3 answers, 2 right, right: 50, no duel") << QStringList{"1:3:2:67"} << QStringList{"1:r"} << "" << "";
        // The student was wrong, so both right answers belong to the other two: 2 of 2.
        QTest::newRow("3 answers, 2 right, wrong: 100, lost") << QStringList{"1:3:2:67"} << QStringList{"1:w"} << "Q1:100" << "";
        // The one right answer is the student's own, which leaves 0 of 3. The room's 25 % would
        // hide that nobody else got it.
        QTest::newRow("4 answers, 1 right, the student's: 0, won") << QStringList{"1:4:1:25"} << QStringList{"1:r"} << "" << "Q1:0";
        QTest::newRow("4 answers, 2 right, wrong: 66.7 → 67, lost") << QStringList{"1:4:2:50"} << QStringList{"1:w"} << "Q1:67" << "";
        // Lost: question 1 has 3 of 4 others right (75) and question 2 has 4 of 4 (100). Won:
        // question 3 has 1 of 4 (25) and question 4 has 0 of 4. Question 5 was right along with 3
        // of 4 others, so it is no duel, and answer 9 has no figures.
        QTest::newRow("sorted: lost most-right first, won rarest first")
            << QStringList{"1:5:3:60", "2:5:4:80", "3:5:2:40", "4:5:1:20", "5:5:4:80"}
            << QStringList{"1:w", "2:w", "3:r", "4:r", "5:r", "9:w"} << "Q2:100 Q1:75" << "Q4:0 Q3:25";
        QTest::newRow("an answer without figures is skipped") << QStringList{"2:4:4:100"} << QStringList{"1:w"} << "" << "";
    }
    void duels()
    {
        QFETCH(QStringList, stats);
        QFETCH(QStringList, answers);
        // The answers go in first and the figures second, the reverse of the order
        // RoomQuestionRundown::takeaway takes.
        const RoomDuels d = buildRoomDuels(blockAnswers(answers), blockStats(stats));
        QTEST(duelText(d.lost), "lost");
        QTEST(duelText(d.won), "won");
    }

    void headToHeadTakeaway_data()
    {
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("text");
        // The student and 2 of the 3 others were right, so there is no duel in either direction.
        QTest::newRow("nothing stands out") << QStringList{"1:4:3:75"} << QStringList{"1:r"} << int(RoomTakeawayText::Tone::neutral)
                                            << "Você acompanhou a sala questão a questão.";
        // Question 1 is lost with 3 of 3 others right and question 2 is won with 0 of 3. The lost
        // one decides both the tone and the sentence, and the won one is not mentioned.
        QTest::newRow("one lost, with a won one too") << QStringList{"1:4:3:75", "2:4:1:25"} << QStringList{"1:w", "2:r"}
                                                      << int(RoomTakeawayText::Tone::attention)
                                                      << "Uma questão que o resto da sala acertou escapou de você.";
        // Question 2 has 2 of 3 others right, which rounds to 67 and is enough to count as lost.
        // The count switches the sentence to its plural form.
        QTest::newRow("two lost") << QStringList{"1:4:3:75", "2:4:2:50"} << QStringList{"1:w", "2:w"} << int(RoomTakeawayText::Tone::attention)
                                  << "2 questões que o resto da sala acertou escaparam de você.";
        QTest::newRow("one won") << QStringList{"1:4:1:25"} << QStringList{"1:r"} << int(RoomTakeawayText::Tone::good)
                                 << "Você virou 1 questão que o resto da sala errou e não deixou passar nenhuma fácil.";
        // Both wins leave no one else right: 0 of 3 and 0 of 2.
        QTest::newRow("two won") << QStringList{"1:4:1:25", "2:3:1:33"} << QStringList{"1:r", "2:r"} << int(RoomTakeawayText::Tone::good)
                                 << "Você virou 2 questões que o resto da sala errou e não deixou passar nenhuma fácil.";
    }
    void headToHeadTakeaway()
    {
        QFETCH(QStringList, stats);
        QFETCH(QStringList, answers);
        QFETCH(int, tone);
        const RoomTakeawayText t = RoomHeadToHead::takeaway(buildRoomDuels(blockAnswers(answers), blockStats(stats)));
        // The tone travels through the table as an int, so it is cast on both sides.
        QCOMPARE(int(t.tone), tone);
        QTEST(t.text, "text");
        // The detail's wording is left open; what is fixed is that the good tone has none and the
        // other two have one.
        QCOMPARE(t.detail.has_value(), tone != int(RoomTakeawayText::Tone::good));
    }

    void hardestAndJoin_data()
    {
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QString>("hardest");
        // An empty list must pass through both functions and come out as an empty text.
        QTest::newRow("empty") << QStringList{} << "";
        QTest::newRow("one") << QStringList{"7:3:1:33"} << "7";
        // Questions 9 and 4 share the lowest share, 20 %. The result is ordered by number although
        // 9 comes first in the input.
        QTest::newRow("two tied, by number") << QStringList{"9:5:1:20", "2:5:3:60", "4:5:1:20"} << "4 e 9";
        // Commas between the numbers and "e" before the last one; with two numbers only the "e"
        // remains.
        QTest::newRow("three tied") << QStringList{"8:5:0:0", "3:5:0:0", "5:5:0:0", "1:5:5:100"} << "3, 5 e 8";
    }
    void hardestAndJoin()
    {
        QFETCH(QStringList, stats);
        QList<qint64> numbers;
        for (const QuestionStat &s : hardestQuestions(blockStats(stats)))
            numbers << s.questionOrder;
        // Both functions are checked as a chain, so the text fails if either the choice of
        // questions or the joining changes.
        QTEST(joinQuestionNumbers(numbers), "hardest");
    }

    void rundownTakeaway_data()
    {
        QTest::addColumn<QStringList>("stats");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        // Zero answers everywhere is a case of its own; otherwise both questions would tie as the
        // hardest at 0 %.
        QTest::newRow("nobody answered") << QStringList{"1:0:0:0", "2:0:0:0"} << QStringList{} << int(RoomTakeawayText::Tone::neutral)
                                         << "Ninguém respondeu esta prova ainda." << "";
        QTest::newRow("single hardest, right") << QStringList{"1:4:1:25:B", "2:4:3:75"} << QStringList{"1:r"} << int(RoomTakeawayText::Tone::good)
                                               << "A questão 1 foi a mais difícil da sala (25% acertaram) e você acertou." << "";
        // A skipped question does not count as right, so the tone is neutral and the key is given
        // as the detail.
        QTest::newRow("single hardest, skipped") << QStringList{"1:4:1:25:B", "2:4:3:75"} << QStringList{"2:r"} << int(RoomTakeawayText::Tone::neutral)
                                                 << "A questão 1 derrubou a sala: só 25% acertaram." << "Gabarito: Q1 B.";
        // Question 2 shows 0 %, but nobody answered it, so it is not the hardest; the tie is
        // between 1 and 3 at 20 %. The good tone requires every tied question to be right.
        QTest::newRow("two tied at 20, both right") << QStringList{"3:5:1:20", "1:5:1:20", "2:0:0:0"} << QStringList{"1:r", "3:r"}
                                                    << int(RoomTakeawayText::Tone::good)
                                                    << "As questões 1 e 3 empataram como as mais difíceis da sala (20% acertaram) e você acertou todas."
                                                    << "";
        // One miss among the tied questions is enough to lose the good tone. Question 1 has no
        // label, so the detail names question 3 alone.
        QTest::newRow("two tied, one wrong, one label") << QStringList{"3:5:1:20:D", "1:5:1:20"} << QStringList{"1:r", "3:w"}
                                                        << int(RoomTakeawayText::Tone::neutral)
                                                        << "As questões 1 e 3 empataram como as que mais derrubaram a sala: só 20% acertaram."
                                                        << "Gabarito: Q3 D.";
        // Two answers and none right is a real 0 %, unlike a question without answers. With no
        // label there is no detail, not an empty "Gabarito:".
        QTest::newRow("no labels, no detail") << QStringList{"1:2:0:0"} << QStringList{"1:w"} << int(RoomTakeawayText::Tone::neutral)
                                              << "A questão 1 derrubou a sala: só 0% acertaram." << "";
    }
    void rundownTakeaway()
    {
        QFETCH(QStringList, stats);
        QFETCH(QStringList, answers);
        QFETCH(int, tone);
        const RoomTakeawayText t = RoomQuestionRundown::takeaway(blockStats(stats), blockAnswers(answers));
        QCOMPARE(int(t.tone), tone);
        QTEST(t.text, "text");
        QTEST(t.detail.value_or(QString()), "detail");
    }

    // One point per figure in list order, in its band, with the student's outcome.
    void rundownPoints()
    {
        // The shares sit on both sides of the band edges: 39 red and 40 gold, then 79 gold and 80
        // green. Question 2 comes first to show that the list order is kept.
        const QList<QuestionStat> stats = blockStats({"2:5:2:39:C", "1:5:2:40", "3:5:4:79", "4:5:4:80", "5:0:0:0"});
        // Questions 3, 4 and 5 have no answer from the student, which must read differently from a
        // wrong one.
        const QList<QuestionPoint> points = RoomQuestionRundown::points(stats, blockAnswers({"1:r", "2:w"}));
        QStringList got;
        // The correct flag is 0 for a wrong answer and for a missing one alike; only the lines
        // tell them apart ("você errou" or "você não respondeu").
        for (const QuestionPoint &p : points)
            got << QStringLiteral("%1 %2 %3 %4 [%5]").arg(p.number).arg(p.value).arg(p.color->name()).arg(int(p.correct)).arg(p.lines.join(" / "));
        QCOMPARE(got, (QStringList{"2 39 #ef5350 0 [2 de 5 acertaram / você errou / gabarito C]",
                                   "1 40 #ecc855 1 [2 de 5 acertaram / você acertou]", "3 79 #ecc855 0 [4 de 5 acertaram / você não respondeu]",
                                   "4 80 #4caf50 0 [4 de 5 acertaram / você não respondeu]", "5 0 #ef5350 0 [0 de 0 acertaram / você não respondeu]"}));
        // A question the student skipped, or that nobody answered, is still not marked blank here,
        // because the point shows the room's figure.
        for (const QuestionPoint &p : points)
            QVERIFY(!p.blank);
        // The mean is 59.5. Question 5 had no answers and is left out; counting its 0 would pull
        // the mean down to 47.6. The 39.0 keeps the division from being done in integers.
        QCOMPARE(RoomQuestionRundown::classMean(stats), (39.0 + 40 + 79 + 80) / 4);
        // With no answered question at all the mean is 0, with no division by a count of zero.
        QCOMPARE(RoomQuestionRundown::classMean(blockStats({"1:0:0:0"})), 0.0);
    }

    void podium_data()
    {
        QTest::addColumn<QStringList>("board");
        // The cells are written left to right: second place, first place, third place. A "-" marks
        // a place nobody holds.
        QTest::addColumn<QString>("cells");
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::newRow("one: nothing") << QStringList{"Ana:80:me"} << "" << false << "" << "";
        // The rivals are the board's size less the student, so two entries give the singular "1
        // adversário".
        QTest::newRow("two, the student first")
            << QStringList{"Ana Lima:80:me", "Bia Souza:60"} << "Bia Souza, Ana Lima, -" << true << "Você ficou em primeiro com 80%."
            << "Contra 1 adversário.";
        // The gap is measured to the leader, 90 - 50 = 40, and not to the next place up.
        QTest::newRow("three, the student third") << QStringList{"Bia Souza:90", "Caio:70", "Ana:50:me"} << "Caio, Bia Souza, Ana" << false
                                                   << "Bia Souza liderou com 90%." << "Você ficou 40 pontos atrás.";
        QTest::newRow("two, the student a point behind") << QStringList{"Bia:61", "Ana:60:me"} << "Ana, Bia, -" << false
                                                         << "Bia liderou com 61%." << "Você ficou 1 ponto atrás.";
        // The cells stop at three places while the sentence counts the whole board: four rivals.
        QTest::newRow("five, the student first") << QStringList{"Ana:90:me", "Bia:80", "Caio:70", "Duda:60", "Edu:50"} << "Bia, Ana, Caio"
                                                 << true << "Você ficou em primeiro com 90%." << "Contra 4 adversários.";
        // The leader is the first entry, so with equal scores the student is still not first. The
        // gap is 0 and the detail is dropped, so "0 pontos atrás" does not appear.
        QTest::newRow("tied with the leader on score") << QStringList{"Bia:70", "Ana:70:me"} << "Ana, Bia, -" << false << "Bia liderou com 70%."
                                                       << "";
        // No entry is marked as the student, so there is no gap to state, and the leader's line
        // stands alone.
        QTest::newRow("the student not in the board") << QStringList{"Bia:70", "Caio:40", "Duda:10"} << "Caio, Bia, Duda" << false
                                                      << "Bia liderou com 70%." << "";
    }
    void podium()
    {
        QFETCH(QStringList, board);
        QFETCH(QString, cells);
        QFETCH(bool, good);
        const RoomStats s = test::roomStatsFrom(QStringLiteral(R"({"room": {"id": "r"}, "leaderboard": %1})").arg(test::boardJson(board)));
        QStringList got;
        // cells() returns positions in the board, not entries, so they must be looked up in the
        // same list that was passed in.
        for (const std::optional<int> &c : RoomPodium::cells(s.leaderboard))
            got << (c ? s.leaderboard.at(*c).name : QStringLiteral("-"));
        QCOMPARE(got.join(QStringLiteral(", ")), cells);
        const RoomPodiumTakeaway t = RoomPodium::takeaway(s.leaderboard);
        // The row with one entry has placeholder values for the sentence; its takeaway is not
        // compared.
        if (board.size() > 1) {
            QCOMPARE(t.good, good);
            QTEST(t.text, "text");
            QTEST(t.detail.value_or(QString()), "detail");
        }
        // The podium's short names: "Você", else the first word.
        stats::ScaleScope scope(390);
        // Built while the scale scope above is alive. The scope is declared first and is therefore
        // destroyed after the view.
        RoomPodium view(s.leaderboard);
        // With fewer than two entries the widget exists but holds no panel.
        QCOMPARE(view.findChildren<StatsPanel *>().isEmpty(), board.size() < 2);
        if (board.size() > 1) {
            // "Bia Souza" is cut at the first space to "Bia", and the student's own entry becomes
            // "Você" whatever the name is.
            QCOMPARE(RoomPodium::shortName(s.leaderboard.at(0)), s.leaderboard.at(0).isMe ? QStringLiteral("Você")
                                                                                            : s.leaderboard.at(0).name.section(' ', 0, 0));
            // Two entries give two pedestals, so the empty third place has none, and five entries
            // still give three.
            QCOMPARE(view.findChildren<RoomPodiumPedestal *>().size(), std::min<qsizetype>(3, board.size()));
        }
    }

    void standingTexts_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("bar");
        QTest::addColumn<QString>("location");
        // The username is trimmed before it goes into the path. The time, 12 * 60 + 34 = 754
        // seconds, takes the place of the "8/10" count.
        QTest::newRow("80 green, a time") << R"({"user_id": "u", "name": "Bia", "username": " bia ", "score_pct": 80, "total_correct": 8, "total_questions": 10, "time_spent": 754})"
                                          << "#4caf50" << "12m 34s" << 0.8 << "/profile/bia";
        // The bar is the number right over the total, 7 / 10, not the score of 79. With no time
        // recorded the detail falls back to the count.
        QTest::newRow("79 gold, no time") << R"({"user_id": "u", "name": "Bia", "score_pct": 79, "total_correct": 7, "total_questions": 10})"
                                          << "#ecc855" << "7/10" << 0.7 << "";
        // A username of blanks counts as none, so there is no profile to open. Zero questions give
        // an empty bar without dividing by zero.
        QTest::newRow("60 gold") << R"({"user_id": "u", "score_pct": 60, "username": "   "})" << "#ecc855" << "0/0" << 0.0 << "";
        // The student's own row has a username but still no location, so the reason is the is_me
        // flag.
        QTest::newRow("59 orange, own row") << R"({"user_id": "u", "score_pct": 59, "is_me": true, "username": "ana"})" << "#ffa726" << "0/0"
                                            << 0.0 << "";
        // The slash and the question mark are percent-encoded; left as they are, one would add a
        // path segment and the other would start a query.
        QTest::newRow("40 orange") << R"({"user_id": "u", "score_pct": 40, "username": "a/b?c"})" << "#ffa726" << "0/0" << 0.0
                                   << "/profile/a%2Fb%3Fc";
        QTest::newRow("39 red") << R"({"user_id": "u", "score_pct": 39})" << "#ef5350" << "0/0" << 0.0 << "";
    }
    void standingTexts()
    {
        QFETCH(QString, entry);
        QFETCH(double, bar);
        const LeaderboardEntry e = LeaderboardEntry::fromJson(parseJson(entry).value());
        QTEST(RoomStandingTile::bandColor(e.scorePct).name(), "band");
        QTEST(RoomStandingTile::detailText(e), "detail");
        QCOMPARE(RoomStandingTile::barFraction(e), bar);
        QTEST(RoomStandingTile::profileLocation(e).value_or(QString()), "location");
    }

    // Another student's row opens the profile (the router's location log); the own row
    // and a row without a username neither open nor hint.
    void standingTaps()
    {
        // A static switch of the router, put back on the last line so that it does not carry over
        // into other tests.
        Router::setLocationFollowsPushes(true);
        // In these specs the fourth field is the username. Each row stands for one case: another
        // student with a profile, the student, and another student without a username.
        const RoomStats s = test::roomStatsFrom(QStringLiteral(R"({"room": {"id": "r"}, "leaderboard": %1})")
                                                    .arg(test::boardJson({"Bia Souza:90::bia", "Ana:70:me:ana", "Caio:40"})));
        // Filled in by the route's builder when the router shows the first page, so it is null
        // until then and must not be used before the wait below.
        RoomStandings *standings = nullptr;
        const auto label = [](const RouteState &st) -> QWidget * { return new QLabel(QStringLiteral("perfil ") + st.pathParameter("username")); };
        // The first route builds the standings under a 390 scale scope; the profile route is a
        // plain label, enough to receive the push. The builder captures locals by reference, and
        // they are declared before the router so that they outlive it.
        Router router(RouterConfig{.routes = {Route{.path = QStringLiteral("/"), .builder = [&](const RouteState &) -> QWidget * {
                                                        stats::ScaleScope scope(390);
                                                        standings = new RoomStandings(s.leaderboard);
                                                        return standings;
                                                    }},
                                              Route{.path = QStringLiteral("/profile/:username"), .builder = label}},
                                   .initialLocation = "/"});
        Navigator navigator(&router);
        navigator.resize(390, 844);
        navigator.show();
        QVERIFY(QTest::qWaitForWindowExposed(&navigator));
        // The page is built by the navigator, so the test waits until the pointer is set and the
        // widget is visible.
        QTRY_VERIFY(standings && standings->isVisible());
        // The spy starts after the first page is up, so opening "/" is not in the count.
        QSignalSpy log(&router, &Router::locationChanged);
        const QList<RoomStandingTile *> tiles = standings->tiles();
        QCOMPARE(tiles.size(), 3);
        QStringList opens;
        // Written as "position:opens:hand cursor". The last two must agree, so that a row which
        // does nothing does not look clickable.
        for (RoomStandingTile *t : tiles)
            opens << QStringLiteral("%1:%2:%3").arg(t->position()).arg(int(t->opensProfile())).arg(int(t->cursor().shape() == Qt::PointingHandCursor));
        QCOMPARE(opens, (QStringList{"1:1:1", "2:0:0", "3:0:0"}));
        // Hovering: only the row that opens shows the hint.
        for (RoomStandingTile *t : tiles) {
            // The enter event is sent straight to the tile, so the result does not depend on where
            // the real mouse pointer is.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), t->mapToGlobal(QPointF(5, 5)));
            QCoreApplication::sendEvent(t, &enter);
            QCOMPARE(t->showsHint(), t->opensProfile());
        }
        // The two rows that must not open are clicked first, while the log is still empty, and
        // events are processed so that a queued navigation would show up in the count.
        QTest::mouseClick(tiles.at(1), Qt::LeftButton, {}, tiles.at(1)->rect().center());
        QTest::mouseClick(tiles.at(2), Qt::LeftButton, {}, tiles.at(2)->rect().center());
        QCoreApplication::processEvents();
        QCOMPARE(log.count(), 0);
        QTest::mouseClick(tiles.at(0), Qt::LeftButton, {}, tiles.at(0)->rect().center());
        // Waits for the change instead of reading it at once, then checks that the one logged
        // location is the profile of the row clicked.
        QTRY_COMPARE(log.count(), 1);
        QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("/profile/bia"));
        Router::setLocationFollowsPushes(false);
    }

    void headerChips_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<QStringList>("chips");
        // One member reads as "solo" instead of a count, and with no start time there is no fourth
        // chip.
        QTest::newRow("solo, no start") << R"({"id": "r", "total_questions": 10, "duration_seconds": 3600, "members_count": 1})"
                                        << QStringList{"10 questões", "1h", "solo"};
        // Zero members takes the plural and is not "solo". 59 seconds reads "0min" because the
        // header text has no seconds.
        QTest::newRow("no participants, 59 s") << R"({"id": "r", "total_questions": 0, "duration_seconds": 59, "members_count": 0})"
                                               << QStringList{"0 questões", "0min", "0 participantes"};
        // 17:07 UTC is 14:07 at three hours behind, so the zone set in the test decides the time
        // shown in the last chip.
        QTest::newRow("five, with a start") << R"({"id": "r", "total_questions": 45, "duration_seconds": 3660, "members_count": 5, "started_at": "2026-03-05T17:07:00Z"})"
                                            << QStringList{"45 questões", "1h 1min", "5 participantes", "5 de março às 14:07"};
    }
    void headerChips()
    {
        QFETCH(QString, room);
        // Brasília time for the start.
        const test::ScopedTimeZone zone("America/Sao_Paulo");
        const RoomInfo info = RoomInfo::fromJson(parseJson(room).value());
        QTEST(RoomHeaderCard::chipTexts(info), "chips");
    }

    // The same five questions, the student having skipped question 2, under both key
    // numberings: every form puts each answer on its own question's card.
    void answerMatching_data()
    {
        QTest::addColumn<bool>("fromZero");
        QTest::newRow("key from 1") << false;
        QTest::newRow("key from 0") << true;
    }
    void answerMatching()
    {
        QFETCH(bool, fromZero);
        const RoomStats s = test::roomStatsFrom(skippedReply(fromZero));
        // The score counts answers given, 2 right out of 4, not the five questions of the key; the
        // skipped question is not in it.
        QCOMPARE(gabaritoScoreText(s.gabarito, s.myAnswers).value_or(QString()), QStringLiteral("Você acertou 2 de 4"));
        // The sheet (699) and the dialog (700).
        for (const int width : {699, 700}) {
            // A fresh window for each width, so that a form left from the previous pass cannot be
            // found in this one.
            QWidget window;
            window.resize(width, 900);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            showGabaritoSheet(&window, s.gabarito, s.myAnswers);
            // The form is identified by object name. The two widths are the neighbours of the 700
            // limit, so moving it by one pixel fails the test.
            const QString shown = width >= 700 ? QStringLiteral("GabaritoDialog") : QStringLiteral("GabaritoSheet");
            // The form may not be there as soon as the call returns, so the test waits; the check
            // that follows makes sure the other form was not opened too.
            QTRY_VERIFY(window.findChild<QWidget *>(shown));
            QVERIFY(!window.findChild<QWidget *>(width >= 700 ? QStringLiteral("GabaritoSheet") : QStringLiteral("GabaritoDialog")));
            auto *grid = window.findChild<QWidget *>(shown)->findChild<GabaritoCardGrid *>();
            QVERIFY(grid);
            QCOMPARE(cardOutcomes(grid->cards()), kSkippedOutcomes);
            // Question 3 has a recorded time of 0, which gives no time text instead of "0s".
            const GabaritoCard *third = grid->cards().at(2);
            QCOMPARE(third->resultText(), QStringLiteral("Resp: A"));
            QCOMPARE(third->timeText(), QString());
            QCOMPARE(grid->cards().at(0)->timeText(), QStringLiteral("30s"));
            // A skipped question has no result text at all, while an answer without a label, as on
            // question 5 below, shows "?". The two must not be confused.
            QCOMPARE(grid->cards().at(1)->resultText(), QString());
            QCOMPARE(grid->cards().at(4)->resultText(), QStringLiteral("Resp: ?"));
            // The pill only in the dialog.
            bool hasPill = false;
            // The pill is recognised by its accessible name, so that name is part of what the test
            // holds fixed along with the visible form.
            for (QWidget *w : window.findChild<QWidget *>(shown)->findChildren<QWidget *>())
                hasPill = hasPill || w->accessibleName() == QStringLiteral("Você acertou 2 de 4");
            QCOMPARE(hasPill, width >= 700);
            // Closed without animation, so that the route does not linger while its window goes
            // out of scope at the end of the pass.
            if (ui::ModalRoute *route = ui::ModalRoute::of(window.findChild<QWidget *>(shown)))
                route->close({}, ui::Animated::No);
        }
        // The inline grid at 1024, once expanded.
        QWidget window;
        window.resize(1024, 900);
        stats::ScaleScope scope(1024);
        // The scale scope above must be alive when this is built. The window owns the widget
        // through the parent pointer, so it is not deleted here.
        auto *key = new RoomAnswerKey(s.gabarito, s.myAnswers, &window);
        key->resize(900, 200);
        window.show();
        QVERIFY(key->isWide());
        // The grid is not built until the first expansion, so callers must be ready for a null
        // pointer while the key is closed.
        QVERIFY(!key->grid());
        key->activate();
        QVERIFY(key->isExpanded());
        QVERIFY(key->grid());
        QCOMPARE(cardOutcomes(key->grid()->cards()), kSkippedOutcomes);
        QStringList chips;
        for (const RoomAnswerKeyCard *c : key->grid()->cards())
            chips << c->chipTexts().join(QLatin1Char('+'));
        // The chosen label appears only next to a wrong answer that has one. Question 3 shows it;
        // questions 1 and 4 were right, 2 was skipped and 5 has no label, so they show the key
        // alone.
        QCOMPARE(chips, (QStringList{"Gab. A", "Gab. B", "Gab. C+Você A", "Gab. A", "Gab. B"}));
        // The same call toggles, so a second one closes it. The open amount is checked right away,
        // without a wait, which goes with the reduced motion set in initTestCase.
        key->activate();
        QVERIFY(!key->isExpanded());
        QCOMPARE(key->openAmount(), 0.0);
    }

    // The card's lines: halves away from zero, the chosen and the correct colouring.
    void cardLines_data()
    {
        QTest::addColumn<QString>("distribution");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("lines");
        // Each third is rounded by itself, so the shares add up to 99 and are not adjusted to 100.
        // B is chosen but wrong, so it carries "x" without "c".
        QTest::newRow("1, 1, 1") << R"([{"label": "A", "count": 1, "is_correct": true}, {"label": "B", "count": 1}, {"label": "C", "count": 1}])"
                                 << "B" << "A33c B33x C33";
        // An option that is both correct and chosen carries both marks, "cx".
        QTest::newRow("1 and 2") << R"([{"label": "A", "count": 1}, {"label": "B", "count": 2, "is_correct": true}])" << "B" << "A33 B67cx";
        // 12.5 goes up to 13 and 87.5 to 88, so the shares may also add up to more than 100.
        QTest::newRow("1 of 8: 12.5 → 13") << R"([{"label": "A", "count": 1}, {"label": "B", "count": 7, "is_correct": true}])" << ""
                                          << "A13 B88c";
        // With a total of zero each share is 0 instead of a division by zero, and the chosen
        // option is still marked.
        QTest::newRow("nobody answered") << R"([{"label": "A", "count": 0}, {"label": "B", "count": 0}])" << "A" << "A0x B0";
    }
    void cardLines()
    {
        QFETCH(QString, distribution);
        QFETCH(QString, selected);
        GabaritoQuestion q = GabaritoQuestion::fromJson(parseJson(QStringLiteral(R"({"question_order": 1, "distribution": %1})").arg(distribution)).value());
        MyAnswer a;
        a.questionOrder = 1;
        // An empty column leaves the label unset, which is how an answer without a choice is made.
        if (!selected.isEmpty())
            a.selectedLabel = selected;
        QStringList got;
        for (const GabaritoLine &l : GabaritoCard::linesFor(q, a))
            got << l.label + QString::number(l.percent) + (l.correct ? "c" : "") + (l.chosen ? "x" : "");
        QTEST(got.join(QLatin1Char(' ')), "lines");
        // Without an answer, nothing is chosen and the border stays neutral.
        GabaritoCard none(q, std::nullopt);
        // No answer is passed as nullopt, which differs from an answer without a label: that one
        // counts as wrong on the full sheet.
        QCOMPARE(none.outcome(), GabaritoCard::Outcome::none);
        for (const GabaritoLine &l : none.lines())
            QVERIFY(!l.chosen);
    }

    // Dialog columns by its content's width, rows of two with an empty right cell; the
    // pill's counts; the inline grid's 230 px rule.
    void columns()
    {
        // 820 is the first width with two columns, and the second argument marks the dialog.
        // Without it there is one column even at 1000.
        QCOMPARE(GabaritoCardGrid::columnsFor(820, true), 2);
        QCOMPARE(GabaritoCardGrid::columnsFor(819, true), 1);
        QCOMPARE(GabaritoCardGrid::columnsFor(1000, false), 1);
        const RoomStats s = test::roomStatsFrom(skippedReply(false));
        GabaritoCardGrid grid(s.gabarito, s.myAnswers, true);
        // The height follows from the width through the column count, so it is computed for the
        // width being set. A hidden widget receives its resize event when shown, hence the show()
        // before the geometry is read.
        grid.resize(820, grid.heightForWidth(820));
        grid.show();
        QCOMPARE(grid.columns(), 2);
        // Five cards in twos need three rows, and the fifth stands at the left with nothing beside
        // it.
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.cards().at(4)->geometry().left(), 0);
        // The right column starts after one column width and one gap, where the column width is
        // half of what the gap leaves.
        QCOMPARE(grid.cards().at(1)->geometry().left(), (820 - GabaritoCardGrid::kGap) / 2 + GabaritoCardGrid::kGap);
        // One pixel less falls back to one column, so the five cards take five rows.
        grid.resize(819, grid.heightForWidth(819));
        QCOMPARE(grid.rowCount(), 5);
        // No answers means no score text, not "0 de 0".
        QVERIFY(!gabaritoScoreText(s.gabarito, {}));
        // The first two entries are the answers to questions 1 and 3, one right and one wrong.
        QCOMPARE(gabaritoScoreText(s.gabarito, s.myAnswers.mid(0, 2)).value_or(QString()), QStringLiteral("Você acertou 1 de 2"));
        // Two columns of 230 and a gap of 12 need 472, so 470 gives one and 484 gives two. The
        // count is held between 1 and 4: 100 still gives one, and 4000 stops at four.
        QCOMPARE(RoomAnswerKeyGrid::columnsFor(470, 12), 1);
        QCOMPARE(RoomAnswerKeyGrid::columnsFor(1000, 12), 4);
        QCOMPARE(RoomAnswerKeyGrid::columnsFor(4000, 12), 4);
        QCOMPARE(RoomAnswerKeyGrid::columnsFor(100, 12), 1);
        QCOMPARE(RoomAnswerKeyGrid::columnsFor(484, 12), 2);
    }

    // 1024 expands in place; 1023 opens the sheet and leaves the flag alone. A question
    // nobody answered says so and keeps its key chip.
    void answerKeyWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1024") << 1024;
        QTest::newRow("1023") << 1023;
    }
    void answerKeyWidth()
    {
        QFETCH(int, width);
        // The one question has a key label but an empty distribution, and the reply has no answers
        // from the student, so the card must cope with both at once.
        const RoomStats s = test::roomStatsFrom(R"({"room": {"id": "r"}, "gabarito": [{"question_order": 1, "correct_label": "B", "distribution": []}]})");
        QWidget window;
        window.resize(width, 800);
        // The scale scope ends when the lambda returns, so it covers the construction alone; the
        // widget keeps the layout chosen for this width afterwards.
        auto *key = [&] {
            stats::ScaleScope scope(width);
            return new RoomAnswerKey(s.gabarito, s.myAnswers, &window);
        }();
        key->setGeometry(0, 0, width - 40, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Goes through the header with a real click, unlike the matching test, which calls
        // activate() directly.
        QTest::mouseClick(key->header(), Qt::LeftButton, {}, key->header()->rect().center());
        if (width >= 1024) {
            QVERIFY(key->isExpanded());
            QCOMPARE(key->grid()->cards().size(), 1);
            QCOMPARE(key->grid()->cards().first()->chipTexts(), QStringList{"Gab. B"});
            // An unanswered question is neither right nor wrong, even though its key is known.
            QCOMPARE(key->grid()->cards().first()->outcome(), RoomAnswerKeyCard::Outcome::none);
            QVERIFY(!window.findChild<QWidget *>(QStringLiteral("GabaritoDialog")));
        } else {
            // The narrow path must not touch the expanded state or build the inline grid; the
            // answers are shown in the modal form alone. At 1023 that is the dialog, since the
            // window is well past 700.
            QVERIFY(!key->isExpanded());
            QVERIFY(!key->grid());
            QTRY_VERIFY(window.findChild<QWidget *>(QStringLiteral("GabaritoDialog")));
        }
        // An empty key draws nothing.
        RoomAnswerKey empty({}, {});
        QVERIFY(empty.findChildren<StatsPanel *>().isEmpty());
    }
};

// As with any Q_OBJECT class defined in a .cpp file, the moc include below must stay, and its name
// must match this file's name.
KELVRA_TEST_CLASS(TestRoomBlocks)
#include "tst_room_blocks.moc"
