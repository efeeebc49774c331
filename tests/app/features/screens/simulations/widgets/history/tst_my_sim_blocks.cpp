// The "Meu desempenho" blocks from small attempts: which metrics show and what they say,
// the hero's room marker, the skills' tiles, chips and takeaway by its rules, the
// expectation by the server's difference, the pace's slow-wrong threshold on both sides,
// the map's gold frames, the review tiles' colours and reasons, the trend's sentences,
// and a question's detail in both forms (facts, wording, the 700 px boundary).

#include "core/motion/app_motion.h"
#include "core/utils/tag_label.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_hero.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_pace.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_question_detail.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_review.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_skills.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_skill_tile.h"
#include "my_sim_fixture.h"
#include "platform/ui/fonts.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;
using test::MySimFixture;
using test::mySimFixture;

// QTest stores table cells as QVariant, so the fixture must be a known metatype before addColumn
// and QFETCH can carry it. The macro has to stand at global scope, outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(MySimFixture)

namespace {

// Turns a tone into the first field of the strings built by said(). The switch has no default, so
// a compiler can warn when a new tone is added; neutral breaks out to the final return, which also
// gives every path a value.
QString toneName(MySimTakeaway::Tone t)
{
    switch (t) {
    case MySimTakeaway::Tone::good: return QStringLiteral("good");
    case MySimTakeaway::Tone::attention: return QStringLiteral("attention");
    case MySimTakeaway::Tone::neutral: break;
    }
    return QStringLiteral("neutral");
}

// "tone|text|detail" ("-" for no detail).
QString said(const MySimTakeaway &t)
{
    // Both bars are written each time, so a missing detail ("-") stays distinct from one that is
    // present but empty, which leaves nothing after the last bar. The "no delta" row of
    // expectation_data expects that second form.
    return toneName(t.tone) + QLatin1Char('|') + t.text + QLatin1Char('|') + t.detail.value_or(QStringLiteral("-"));
}

// Lets a test compare a rule that may give no takeaway in the same way as one that does.
// Dereferencing picks the overload above, so this does not call itself, and "none" has no bars and
// cannot equal a rendered takeaway.
QString said(const std::optional<MySimTakeaway> &t)
{
    return t ? said(*t) : QStringLiteral("none");
}

// Joins the facts in list order, so one comparison checks labels, values, order and absence
// together. An empty list gives an empty string, which is what the dialog expects for a question
// without data.
QString factsText(const QList<MySimFact> &facts)
{
    QStringList out;
    for (const MySimFact &f : facts)
        out << f.label + QStringLiteral(": ") + f.value;
    return out.join(QStringLiteral(" | "));
}

const QString kFive = QStringLiteral("r10 r10 r10 r10 r10");

} // namespace

// Each "_data" slot fills the table for the slot of the same name, and QTEST compares a result
// with the column it names. Every test builds its own view, so rows do not depend on each other;
// most check a static rule first and then the widget built from the same view.
class TestMySimBlocks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The fonts are loaded before any block is built. A failed check here makes QTest skip the
        // test functions instead of running them without the fonts.
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        // Reduced motion is set through a static call rather than on one widget, so
        // cleanupTestCase has to turn it off again. It goes back to false, not to whatever value
        // was there before.
        AppMotion::setReduced(true);
    }
    void cleanupTestCase() { AppMotion::setReduced(false); }

    // Each tile under its condition: "label=value (caption) delta" in order.
    void metrics_data()
    {
        QTest::addColumn<MySimFixture>("fx");
        QTest::addColumn<QString>("tiles");
        // With a blank in the attempt the wrong answers are captioned "respondidas errado" and a
        // third tile counts the blank. Without one, as in the three-question row below, the
        // caption is the total instead.
        QTest::newRow("solo, answers without times") << MySimFixture{"r0 w0 - r0"} << "Acertos=2 (de 4) | Erros=1 (respondidas errado) | Em branco=1 (sem resposta)";
        QTest::newRow("6 right, 3 wrong, 1 blank")
            << MySimFixture{"r0 r0 r0 r0 r0 r0 w0 w0 w0 -"} << "Acertos=6 (de 10) | Erros=3 (respondidas errado) | Em branco=1 (sem resposta)";
        QTest::newRow("no blank: errors of the total") << MySimFixture{"r0 r0 w0"} << "Acertos=2 (de 3) | Erros=1 (de 3)";
        // The average is (30 + 50) / 2 = 40 s against a usual 45 s, so the chip reads −5s. The
        // sign is the typographic minus, not a hyphen, and the comparison depends on it.
        QTest::newRow("pace faster than usual")
            << MySimFixture{"r30 w50", {}, R"("pace": {"history_seconds_per_question": 45})"}
            << "Acertos=1 (de 2) | Erros=1 (de 2) | Ritmo de leitura=40s (tempo em cima de cada questão) −5s";
        QTest::newRow("pace without history: no chip")
            << MySimFixture{"r30 w50"} << "Acertos=1 (de 2) | Erros=1 (de 2) | Ritmo de leitura=40s (tempo em cima de cada questão)";
        // A room of five averaging 61.6 %: 62 % and +8 for a student at 70 %.
        QTest::newRow("room of five")
            << MySimFixture{"r0 r0 r0 r0 r0 r0 r0 w0 w0 w0", {"Ana:70:me", "Bia:60", "Caio:62", "Duda:58", "Edu:58"}}
            << "Acertos=7 (de 10) | Erros=3 (de 10) | vs. sala=62% (média dos 5) +8 pontos";
        // 900 spent with no limit leaves nothing to subtract from, so no tile is added for it. The
        // answers carry a time of 0, so there is no pace tile either.
        QTest::newRow("time without a limit: no spare tile") << MySimFixture{"r0 r0", {}, QString(), R"("time_spent": 900)"} << "Acertos=2 (de 2) | Erros=0 (de 2)";
    }
    void metrics()
    {
        QFETCH(MySimFixture, fx);
        const MySimView view = mySimFixture(fx);
        QStringList out;
        for (const StatsMetric &m : MySimMetrics::metricsFor(view)) {
            // The three-argument arg() replaces all markers in one pass. Chained calls would scan
            // text already inserted, and values here can contain a percent sign, such as "62%".
            QString t = QStringLiteral("%1=%2 (%3)").arg(m.label, m.value, m.caption);
            // The delta is optional and must be tested before it is dereferenced; the pace row
            // without history relies on that and ends after the caption.
            if (m.delta)
                t += QLatin1Char(' ') + StatsDeltaChip::lookOf(*m.delta, m.deltaSuffix, m.invertDelta).text;
            out << t;
        }
        QTEST(out.join(QStringLiteral(" | ")), "tiles");
        MySimMetrics strip(view);
        // Ties the widget to the rule: the strip must hold one tile for each metric the static
        // function returned for the same view.
        QCOMPARE(strip.strip()->tiles().size(), out.size());
    }

    // The pace tile's chip is green when faster (inverted); the room's mark on the hero.
    void heroAndChips()
    {
        const MySimView room =
            mySimFixture({"r0 r0 r0 r0 r0 r0 r0 w0 w0 w0", {"Ana:70:me", "Bia:60", "Caio:62", "Duda:58", "Edu:58"}, std::nullopt});
        const StatsResultHeroInput in = MySimHero::inputFor(room);
        // The mean is 308 / 5 = 61.6, so 62.0 shows that rounding happens before the hero gets the
        // number, and that its marker agrees with its label. The fallback of -1 turns a missing
        // benchmark into a failed comparison instead of a read of an empty optional.
        QCOMPARE(in.benchmarkPct.value_or(-1), 62.0);
        QCOMPARE(in.benchmarkLabel.value_or(QString()), QStringLiteral("média da sala: 62%"));
        QVERIFY(!in.xpEarned);
        const MySimView solo = mySimFixture({"r30 w50", {}, R"("run": {"xp_earned": 12}, "pace": {"history_seconds_per_question": 45})"});
        const StatsResultHeroInput soloIn = MySimHero::inputFor(solo);
        QVERIFY(!soloIn.benchmarkPct && !soloIn.benchmarkLabel);
        QCOMPARE(soloIn.xpEarned.value_or(-1), 12);
        // The pace tile is third only because this run has no blank answer and no room; either
        // could put another tile in the list and move the index.
        const StatsMetric pace = MySimMetrics::metricsFor(solo).at(2);
        // The delta is 40 - 45 = -5. Since a lower time is better, the inverted flag has to turn
        // that negative number into the good colour.
        QCOMPARE(StatsDeltaChip::lookOf(*pace.delta, pace.deltaSuffix, pace.invertDelta).color, stats::Good.color());
        MySimHero hero(room);
        QVERIFY(hero.hero());
    }

    // The rows sit around three limits: a group of one question becomes a chip rather than a tile,
    // a group needs four questions before the takeaway judges it, and the percentage then decides
    // between strong, weak and neither.
    void skills_data()
    {
        QTest::addColumn<QString>("groups");
        QTest::addColumn<QString>("axis");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("takeaway");
        // Builds one "by_group" entry. The percentage is passed in, not computed, so a row can sit
        // exactly on a limit: "2 of 5" is written with 41 below although the division gives 40.
        const auto g = [](const char *name, int c, int t, int pct) {
            return QStringLiteral(R"({"name": "%1", "correct": %2, "total": %3, "pct": %4})").arg(QLatin1String(name)).arg(c).arg(t).arg(pct);
        };
        // Expected texts are built with the same label function as the blocks, so a change in how
        // a tag is spelled out does not break these rows.
        const QString geo = tagLabel(QStringLiteral("geometria"));
        const QString alg = tagLabel(QStringLiteral("algebra"));
        // Algebra gets a tile with its three questions, but at 33% it is still not named as the
        // weak point, because it is short of four. Hence the empty detail after geometria's
        // sentence.
        QTest::newRow("5, 3, 1 and 1") << g("geometria", 4, 5, 80) + "," + g("algebra", 1, 3, 33) + "," + g("funcoes", 0, 1, 0) + "," + g("logica", 1, 1, 100)
                                       << "tag" << 2 << QStringList{tagLabel("funcoes"), tagLabel("logica")}
                                       << "good|" + geo + " foi seu forte: 4 de 5.|-";
        QTest::newRow("only single questions") << g("funcoes", 0, 1, 0) + "," + g("logica", 1, 1, 100) << "tag" << 0
                                               << QStringList{tagLabel("funcoes"), tagLabel("logica")}
                                               << "neutral|Poucas questões por assunto nesta prova.|Com 4 ou mais de um mesmo assunto dá para afirmar alguma coisa.";
        // 40 is the last percentage that counts as weak. The rows after it use 41, where the same
        // group is at most named as the opposite of a strong one.
        QTest::newRow("weakest at 40") << g("geometria", 2, 5, 40) << "tag" << 1 << QStringList{}
                                       << "attention|Seu ponto mais fraco foi " + geo + ": 2 de 5.|É por aí que vale começar a revisão.";
        QTest::newRow("weakest at 41, strongest 60") << g("geometria", 3, 5, 60) + "," + g("algebra", 2, 5, 41) << "tag" << 2 << QStringList{}
                                                     << "good|" + geo + " foi seu forte: 3 de 5.|O oposto de " + alg + ", com 41%.";
        // Five questions are enough to judge, but 41% is neither weak nor strong, so the rule
        // falls through to the neutral sentence also used for small groups.
        QTest::newRow("weakest at 41, nothing strong") << g("algebra", 2, 5, 41) << "tag" << 1 << QStringList{}
                                                       << "neutral|Poucas questões por assunto nesta prova.|Com 4 ou mais de um mesmo assunto dá para afirmar alguma coisa.";
        QTest::newRow("one measured skill at 75") << g("geometria", 3, 4, 75) << "tag" << 1 << QStringList{}
                                                  << "good|" + geo + " foi seu forte: 3 de 4.|-";
        // Zero right has its own sentence instead of the "weakest" one, and four questions are
        // already enough to trigger it.
        QTest::newRow("all wrong") << g("geometria", 0, 4, 0) << "tag" << 1 << QStringList{}
                                   << "attention|Você errou todas as 4 de " + geo + ".|É por aí que vale começar a revisão.";
        // The axis changes the noun in the takeaway and in the subtitle. Two questions are enough
        // for a tile but not for a judgement.
        QTest::newRow("by discipline") << g("Matemática", 1, 2, 50) << "discipline" << 1 << QStringList{}
                                       << "neutral|Poucas questões por disciplina nesta prova.|Com 4 ou mais de um mesmo disciplina dá para afirmar alguma coisa.";
    }
    void skills()
    {
        QFETCH(QString, groups);
        QFETCH(QString, axis);
        // The attempt holds a single right answer while the groups claim up to five questions, so
        // the block has to take its counts from "by_group" and not from the questions.
        const MySimView view = mySimFixture({"r0", {}, QStringLiteral(R"("by_group": [%1], "group_axis": "%2", "tags_overlap": true)").arg(groups, axis)});
        QTEST(said(MySimSkills::skillTakeaway(view)), "takeaway");
        MySimSkills block(view);
        QTEST(int(block.tiles().size()), "tiles");
        QTEST(block.chipLabels(), "chips");
        // The note is expected in every row, also where the only group has five questions.
        QVERIFY(block.hasSampleNote());
        QVERIFY(MySimSkills::subtitleFor(view).endsWith(axis == "tag" ? "assuntos desta prova" : "disciplinas desta prova"));
        // A tile of fewer than four questions is drawn as a small sample.
        for (StatsSkillTile *t : block.tiles())
            if (t->trailing() && t->trailing()->accessibleName() == StatsSkillTile::kFewQuestions)
                QCOMPARE(t->tone(), StatsSkillTile::toneOf(0, true));
    }

    void expectation_data()
    {
        QTest::addColumn<MySimFixture>("fx");
        QTest::addColumn<QString>("takeaway");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("chart");
        QTest::addColumn<bool>("accent");
        // Both answers are right, so the score is 100 and subtracting the expected 60 would give
        // 40. The expected sentence says "exactly as expected", which shows that the server's 0
        // wins and that 0 is not taken for a missing value.
        QTest::newRow("server delta 0") << MySimFixture{"r0/d3/g70c r0/d5/g50c", {}, R"("difficulty": {"expected_pct": 60, "delta": 0, "rated_questions": 2})"}
                                        << "good|Você ficou exatamente no esperado para esta prova.|Baseado em quem já respondeu estas questões."
                                        << 2 << true << true;
        // Here the score agrees with the server: 50 - 57 = -7. The room adds a third row, the
        // estimate without the "c" mark changes the source note, and a negative difference loses
        // the accent.
        QTest::newRow("server delta -7") << MySimFixture{"r0/d3/g70 w0/d3", {"Ana:50:me", "Bia:70"}, R"("difficulty": {"expected_pct": 57, "delta": -7, "rated_questions": 1})"}
                                         << "attention|Você ficou 7 pontos abaixo do esperado para uma prova deste nível.|Estimado pela dificuldade catalogada, a base de respostas ainda está crescendo."
                                         << 3 << false << false;
        // Without a server difference the rule computes 100 - 90 = 10. No question has a success
        // percentage, so the source note is empty and the takeaway ends at its last bar.
        QTest::newRow("no delta: score minus expected") << MySimFixture{"r0 r0", {}, R"("difficulty": {"expected_pct": 90, "rated_questions": 2})"}
                                                        << "good|Você ficou 10 pontos acima do esperado para uma prova deste nível.|" << 2 << false << true;
    }
    void expectation()
    {
        QFETCH(MySimFixture, fx);
        const MySimView view = mySimFixture(fx);
        // The static rules and the block are only exercised on views that pass this check, so a
        // fixture that lost its "difficulty" data fails here with a clear cause.
        QVERIFY(view.hasExpectation());
        QTEST(said(MySimExpectation::takeaway(view)), "takeaway");
        QTEST(int(MySimExpectation::rowsFor(view).size()), "rows");
        MySimExpectation block(view);
        QTEST(block.chart() != nullptr, "chart");
        QTEST(block.onTarget(), "accent");
    }

    // The mean of 4 and 5 is written with a decimal comma, "4,5". Neither question has a success
    // percentage, so there is no source to cite and the note must be an empty string.
    void expectationSubtitle()
    {
        const MySimView view = mySimFixture({"r0/d4 r0/d5", {}, R"("difficulty": {"expected_pct": 55, "rated_questions": 2})"});
        QCOMPARE(MySimExpectation::subtitleFor(view), QStringLiteral("Dificuldade média 4,5 de 10"));
        QCOMPARE(MySimExpectation::sourceNote(view), QString());
    }

    // The two first rows keep the average at 40 s, (20 + 60) / 2 and (19 + 61) / 2. The wrong
    // answer at 60 s stays quiet and the one at 61 s is called out, so the comparison is strict.
    void pace_data()
    {
        QTest::addColumn<MySimFixture>("fx");
        QTest::addColumn<QString>("takeaway");
        QTest::addColumn<QStringList>("legend");
        QTest::newRow("60 s at an average of 40: not called out")
            << MySimFixture{"r20 w60"} << "neutral|Seu ritmo de leitura foi de 40s por questão.|Com mais simulados dá para comparar com o seu ritmo normal."
            << QStringList{"acertou", "errou"};
        QTest::newRow("61 s at an average of 40: called out") << MySimFixture{"r19 w61/#geometria"}
                                                              << "attention|A questão 2 comeu 61s e você errou.|Assunto: " + tagLabel("geometria") + "."
                                                              << QStringList{"acertou", "errou"};
        // The average is 186 / 8 = 23.25 s and both wrong answers take 90 s; the first of them is
        // kept. With no group to name, the detail falls back to a general sentence.
        QTest::newRow("tie: the lower number, no group") << MySimFixture{"w90 w90 r1 r1 r1 r1 r1 r1"}
                                                         << "attention|A questão 1 comeu 90s e você errou.|Tempo alto em questão errada costuma ser assunto que ainda não fechou."
                                                         << QStringList{"acertou", "errou"};
        // The blank has no time and does not pull the average down: it stays (40 + 40) / 2 = 40. A
        // difference of 0 takes the "faster" wording, and the blank adds its own legend entry.
        QTest::newRow("pace delta 0") << MySimFixture{"r40 r40 -", {}, R"("pace": {"history_seconds_per_question": 40})"}
                                      << "neutral|Seu ritmo de leitura foi de 40s por questão.|Isso é 0s mais rápido que o seu ritmo de costume."
                                      << QStringList{"acertou", "errou", "em branco"};
        QTest::newRow("slower, in a room") << MySimFixture{"r50 r50", {"Ana:100:me", "Bia:50"}, R"("pace": {"history_seconds_per_question": 42})"}
                                           << "neutral|Seu ritmo de leitura foi de 50s por questão.|Isso é 8s mais lento que o seu ritmo de costume."
                                           << QStringList{"acertou", "errou", "sombra = tempo da sala"};
    }
    void pace()
    {
        QFETCH(MySimFixture, fx);
        const MySimView view = mySimFixture(fx);
        QTEST(said(MySimPace::takeaway(view)), "takeaway");
        QTEST(MySimPace::legendFor(view), "legend");
        MySimPace block(view);
        QVERIFY(block.chart() && block.chart()->plot());
        // A half second rounds up, so 40.5 reads "41s".
        QCOMPARE(MySimPace::secondsText(40.5), QStringLiteral("41s"));
    }

    void questionMap_data()
    {
        QTest::addColumn<QString>("questions");
        QTest::addColumn<QString>("takeaway");
        QTest::newRow("none") << "w0/g69 r0/g90" << "none";
        // Only the first question counts: it is wrong and sits exactly on 70, while 69 in the row
        // above does not. The other two have 90 but are right and blank, and neither gets the
        // frame.
        QTest::newRow("one") << "w0/g70 r0/g90 -/g90"
                             << "attention|1 questão com moldura dourada: errada, mas a maioria acerta.|São os pontos mais baratos de recuperar.";
        QTest::newRow("two") << "w0/g70c w0/g95"
                             << "attention|2 questões com moldura dourada: erradas, mas a maioria acerta.|São os pontos mais baratos de recuperar.";
    }
    void questionMap()
    {
        QFETCH(QString, questions);
        const MySimView view = mySimFixture({questions});
        QTEST(said(MySimQuestionMap::takeaway(view)), "takeaway");
        MySimQuestionMap block(view);
        QCOMPARE(block.grid()->cells().size(), view.questions().size());
    }

    // Both forms of one question: the sheet's lines and the dialog's tiles.
    void detailFacts_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("subtitle");
        // With nothing but an outcome, the sheet still has one line, while the dialog has no tiles
        // because it states the outcome in its subtitle.
        QTest::newRow("no data") << "-" << "Resultado: Em branco" << "" << "Em branco";
        QTest::newRow("everything, estimated")
            << "w42/mA/kC/s60/#geometria/d7/g55"
            << "Resultado: Você errou | Sua resposta: A | Gabarito: C | Seu tempo: 42s | Tempo médio da sala: 30s | Acerto na sala: 60% | Assunto: " +
                   tagLabel("geometria") + " | Dificuldade: Difícil (7 de 10) | Acerto estimado: ≈55%"
            << "Sua resposta: A | Gabarito: C | Seu tempo: 42s | Tempo médio da sala: 30s | Acerto na sala: 60% | Dificuldade: Difícil (7/10) | Acerto estimado: ≈55%"
            << "Você errou · " + tagLabel("geometria");
        QTest::newRow("community rated") << "r10/d3/g80c" << "Resultado: Você acertou | Seu tempo: 10s | Dificuldade: Fácil (3 de 10) | Acerto geral: 80%"
                                         << "Seu tempo: 10s | Dificuldade: Fácil (3/10) | Acerto geral: 80%" << "Você acertou";
    }
    void detailFacts()
    {
        QFETCH(QString, question);
        const MySimView view = mySimFixture({question});
        // The two forms split the same question differently: the sheet lists outcome and subject
        // among its facts, the dialog moves both to the subtitle. For the full row that makes nine
        // facts against seven.
        const MySimQuestion q = view.questions().first();
        QTEST(factsText(QuestionDetailSheet::factsFor(q)), "sheet");
        QTEST(factsText(QuestionDetailDialog::factsFor(q)), "dialog");
        QTEST(QuestionDetailDialog::subtitleFor(q), "subtitle");
    }

    // A tap on a cell: the sheet at 699, the dialog at 700; an unknown number opens the first.
    void detailForm_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("699") << 699 << false;
        QTest::newRow("700") << 700 << true;
    }
    void detailForm()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        QWidget window;
        window.resize(width, 800);
        const MySimView view = mySimFixture({"r10 w42/mA/kC/s60/#geometria/d7/g55 -"});
        auto *map = new MySimQuestionMap(view, &window);
        map->setGeometry(0, 0, width, 400);
        window.show();
        QCoreApplication::processEvents();
        // Index 1 is the second question, the one with every field filled in, so the sheet's fact
        // count below can be checked in full.
        StatsQuestionCellView *cell = map->grid()->cells().at(1);
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        // Waits for either form, so that opening the wrong one fails at the comparison below
        // rather than as a timeout.
        QVERIFY(test::waitUntil([&] {
            return window.findChild<QWidget *>(QStringLiteral("QuestionDetailDialog")) || window.findChild<QuestionDetailSheet *>();
        }));
        QCOMPARE(window.findChild<QWidget *>(QStringLiteral("QuestionDetailDialog")) != nullptr, dialog);
        if (auto *sheet = window.findChild<QuestionDetailSheet *>()) {
            QCOMPARE(sheet->facts().size(), 9);
            QCOMPARE(sheet->facts().first().value, QStringLiteral("Você errou"));
        }
        QCoreApplication::processEvents();
        test::saveSnapshot(&window, QStringLiteral("my-sim-detail-%1").arg(width));
        // A number that is not in the list falls back to the first question; only an empty list
        // gives a null pointer, which callers must be ready for.
        QCOMPARE(mySimQuestionFor(view.questions(), 99)->number, 1);
        QVERIFY(!mySimQuestionFor({}, 1));
    }

    void review_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QColor>("color");
        QTest::newRow("nothing known") << "w0" << "Vale revisar." << stats::Attention.color();
        QTest::newRow("global 70") << "w0/g70c" << "70% das pessoas acertam" << stats::Bad.color();
        // The known parts are joined in a fixed order: overall percentage, room, marked option,
        // time. 69 is one below the limit for the bad colour, and the missing "c" mark gives the
        // "≈" wording.
        QTest::newRow("global 69, estimated") << "w12/g69/s40/mD" << "≈69% de acerto esperado · 40% da sala acertou · você marcou D · 12s"
                                              << stats::Attention.color();
    }
    void review()
    {
        QFETCH(QString, question);
        // The question is copied, not held by reference, because the view is a temporary that is
        // gone after this statement.
        const MySimQuestion q = mySimFixture({question}).questions().first();
        QTEST(MySimReviewTile::reason(q), "reason");
        QTEST(MySimReviewTile::colorOf(q), "color");
    }

    void reviewList()
    {
        // Seven wrong answers: five by expected percent, ties in number order.
        const MySimView view = mySimFixture({"w0/g10 w0/g80 w0/g50 w0/g80 w0/g30 w0/g90 w0/g20/kB/d2 r0/g20 r0/g35"});
        MySimReviewList block(view);
        QStringList numbers;
        for (const MySimQuestion &q : view.reviewList())
            numbers << QString::number(q.number);
        // By percentage, highest first: question 6 (90), 2 and 4 (80 each), 3 (50), 5 (30).
        // Questions 7 (20) and 1 (10) are cut by the view's own list, before the block sees them,
        // and the right answers 8 and 9 never enter it.
        QCOMPARE(numbers.join(','), QStringLiteral("6,2,4,3,5"));
        QCOMPARE(block.tiles().size(), 5);
        // Questions 8 and 9 were answered right at 20% and 35%, so they count as ones most people
        // miss. The second check covers the singular wording.
        QCOMPARE(said(MySimReviewList::clutchTakeaway(view)), QStringLiteral("good|Você acertou 2 questões que a maioria erra.|Questão 8, 9."));
        QCOMPARE(said(MySimReviewList::clutchTakeaway(mySimFixture({"w0 w0 r0/g20"}))),
                 QStringLiteral("good|Você acertou 1 questão que a maioria erra.|Questão 3."));
        QCOMPARE(MySimReviewTile::difficultyWord(2), QStringLiteral("fácil"));
        QCOMPARE(MySimReviewTile::difficultyWord(5), QStringLiteral("média"));
        QCOMPARE(MySimReviewTile::difficultyWord(7), QStringLiteral("difícil"));
    }

    void trend_data()
    {
        QTest::addColumn<QString>("personal");
        QTest::addColumn<QString>("takeaway");
        QTest::addColumn<bool>("record");
        QTest::newRow("no earlier attempt") << "{}"
                                            << "neutral|Ainda não dá para comparar com sua média.|A partir do segundo simulado a linha começa a contar uma história."
                                            << false;
        QTest::newRow("below") << R"({"delta_vs_avg": -4, "previous_avg": 70, "previous_best": 80})"
                               << "neutral|Este foi 4 pontos abaixo da média dos seus anteriores (70%).|Uma prova só não define tendência, vale olhar a linha inteira."
                               << false;
        QTest::newRow("on the average") << R"({"delta_vs_avg": 0, "previous_avg": 66})" << "good|Exatamente na média dos seus anteriores.|-" << false;
        // The attempt scores 100, yet the sentence says 6 points above 64, so the difference is
        // the server's and not 100 - 64. The earlier best appears as detail only in this row; the
        // "below" row has one too but no record.
        QTest::newRow("new record +6") << R"({"delta_vs_avg": 6, "previous_avg": 64, "previous_best": 68, "is_new_record": true})"
                                       << "good|Este foi 6 pontos acima da média dos seus anteriores (64%).|Seu recorde anterior era 68%." << true;
    }
    void trend()
    {
        QFETCH(QString, personal);
        const MySimView view = mySimFixture(
            {"r0 r0", {}, QStringLiteral(R"("personal": %1, "trend": [{"score_pct": 60}, {"score_pct": 100, "is_current": true}])").arg(personal)});
        // The trend array is the same in every row, so the block exists even when "personal" is
        // empty; only the sentence and the record mark vary.
        QVERIFY(view.hasTrend());
        QTEST(said(MySimTrend::takeaway(view)), "takeaway");
        QTEST(MySimTrend::showsRecord(view), "record");
        MySimTrend block(view);
        QFETCH(bool, record);
        // The mark is looked up by object name, so renaming it in the block would make the record
        // row fail and the others pass without checking anything.
        QCOMPARE(block.findChild<QWidget *>(QStringLiteral("record")) != nullptr, record);
        // The count includes the current attempt: one earlier point and this one make two. The
        // current point is labelled "agora" instead of by a date or name.
        QCOMPARE(MySimTrend::subtitleFor(view), QStringLiteral("2 simulados · o dourado é este"));
        QCOMPARE(view.trendPoints().last().label, QStringLiteral("agora"));
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the generated moc source has to be included
// after it; without that include its meta-object would be undefined at link time.
KELVRA_TEST_CLASS(TestMySimBlocks)
#include "tst_my_sim_blocks.moc"
