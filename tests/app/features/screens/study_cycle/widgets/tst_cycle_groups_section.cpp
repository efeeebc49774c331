// The groups section from group fixtures, read through accessibility: each card's sub
// line, ring value and chips (countdown and its colour, "Lista", the insight in its order,
// the week's time only without an insight), the taps on cards and on the new-cycle tile,
// the hover look over 160 ms on a hand-moved clock, and cards updated in place.

#include "features/screens/study_cycle/widgets/cycle_groups_section.h"
#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "cycle_card_fixtures.h"
#include "cycle_card_reading.h"
#include "platform/ui/fonts.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;

namespace {

// Joins the group's chips, in the order groupChips returns them, as text@#RRGGBB, so a single
// string comparison pins wording, colour, order and number at once. A group without chips gives an
// empty string, which the rows with an empty chips column expect. HexRgb leaves the alpha out of
// the comparison.
QString chipLine(const StudyCycleGroup &g)
{
    QStringList out;
    for (const CycleGroupChip &c : groupChips(g))
        out << c.text + QLatin1Char('@') + QColor(c.color).name(QColor::HexRgb).toUpper();
    return out.join(QStringLiteral(" | "));
}

} // namespace

class TestCycleGroupsSection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other tests. If the fonts fail to load, QtTest skips the whole class
    // instead of measuring cards laid out with some other font.
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    void cardFigures_data()
    {
        QTest::addColumn<QByteArray>("group"); // mode, topics, done, extra
        QTest::addColumn<QString>("sub");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("chips");

        // Builds a row's group through the shared fixture, with extra given as JSON, and stores it
        // as JSON text. cardFigures parses it again, so each row also passes through
        // StudyCycleGroup::fromJson.
        const auto row = [](const char *tag, const char *mode, int topics, int done, const char *extra, int subjects, const char *sub,
                            double progress, const char *chips) {
            const Json g = test::cardGroup("g", "Grupo", mode, topics, done, Json::parse(extra), subjects);
            QTest::newRow(tag) << QByteArray::fromStdString(toJsonText(g).toStdString()) << sub << progress << chips;
        };
        row("list 4 of 10, no date", "lista", 10, 4, "{}", 1, "4 de 10 feitos", 0.4, "Lista@#808080");
        // With no topics the progress must come out as 0, not as a division by zero, and the sub
        // line changes to its own wording instead of "0 de 0".
        row("empty list", "lista", 0, 0, "{}", 1, "Lista vazia", 0, "Lista@#808080");
        row("planned, no topics, 3 subjects", "planejado", 0, 0, "{}", 3, "3 matérias", 0, "");
        row("planned, no topics, 1 subject", "planejado", 0, 0, "{}", 1, "1 matéria", 0, "");
        row("exam today", "planejado", 4, 1, R"({"days_until_target": 0})", 1, "1 de 4 dominados", 0.25, "Prova hoje@#EF5350");
        row("exam tomorrow", "planejado", 4, 0, R"({"days_until_target": 1})", 1, "0 de 4 dominados", 0, "Prova amanhã@#FFA726");
        // The rows at 7 and 8 days sit on either side of a colour change: 1 and 7 days share
        // #FFA726, while 8 and 20 share #ECC855. From 31 days on, the rows expect #4CAF50.
        row("exam in 7 days", "rodizio", 4, 0, R"({"days_until_target": 7})", 1, "0 de 4 dominados", 0, "Prova em 7 dias@#FFA726");
        row("exam in 8 days", "rodizio", 4, 0, R"({"days_until_target": 8})", 1, "0 de 4 dominados", 0, "Prova em 8 dias@#ECC855");
        row("exam in 31 days", "rodizio", 4, 0, R"({"days_until_target": 31})", 1, "0 de 4 dominados", 0, "Prova em 31 dias@#4CAF50");
        // Ten minutes were invested this week (600 seconds), yet no time chip is expected, because
        // the insight takes its place.
        row("exam passed: no countdown, the red insight", "planejado", 4, 0,
            R"({"days_until_target": -3, "deadline_passed": true, "invested_seconds_week": 600})", 1, "0 de 4 dominados", 0,
            "A prova passou. E agora?@#EF5350");
        row("list whose date passed: only Lista", "lista", 4, 1, R"({"days_until_target": -3, "deadline_passed": true})", 1,
            "1 de 4 feitos", 0.25, "Lista@#808080");
        row("stage question", "planejado", 4, 0, R"({"ask_stage": true, "days_until_target": 20})", 1, "0 de 4 dominados", 0,
            "Prova em 20 dias@#ECC855 | Passou pra próxima fase?@#ECC855");
        // Real coverage trails the plan by 0.15 here and brings up the pace insight. In the next
        // row the gap is only 0.05, so the week's time shows instead: 7500 seconds are 125
        // minutes, "2h05".
        row("planned, 40 days out, behind the plan", "planejado", 4, 0,
            R"({"days_until_target": 40, "coverage": {"plan_ratio": 0.55, "real_ratio": 0.40}})", 1, "0 de 4 dominados", 0,
            "Prova em 40 dias@#4CAF50 | Ritmo abaixo do plano@#FFA726");
        row("planned, 40 days out, within the plan", "planejado", 4, 0,
            R"({"days_until_target": 40, "coverage": {"plan_ratio": 0.55, "real_ratio": 0.50}, "invested_seconds_week": 7500})", 1,
            "0 de 4 dominados", 0, "Prova em 40 dias@#4CAF50 | 2h05 na semana@#808080");
        // The ratios are those of the 40-day row, so only the distance to the exam can explain the
        // absence of the pace insight.
        row("planned, 70 days out, behind the plan", "planejado", 4, 0,
            R"({"days_until_target": 70, "coverage": {"plan_ratio": 0.55, "real_ratio": 0.40}})", 1, "0 de 4 dominados", 0,
            "Prova em 70 dias@#4CAF50");
        // 4500 seconds would read "1h15 na semana", as they do in the next row with 1 of 10
        // mastered. At 9 of 10 the insight replaces that chip.
        row("rotation 9 of 10 mastered hides the week's time", "rodizio", 10, 9, R"({"invested_seconds_week": 4500})", 1,
            "9 de 10 dominados", 0.9, "Ementa quase toda dominada@#4CAF50");
        row("75 minutes this week", "rodizio", 10, 1, R"({"invested_seconds_week": 4500})", 1, "1 de 10 dominados", 0.1,
            "1h15 na semana@#808080");
        row("list with time this week shows no time chip", "lista", 3, 0, R"({"invested_seconds_week": 4500})", 1, "0 de 3 feitos", 0,
            "Lista@#808080");
    }

    // Checks the free functions first and then a card built from the same group, so a failure
    // tells whether the figures or their display went wrong.
    void cardFigures()
    {
        QFETCH(QByteArray, group);
        QFETCH(QString, sub);
        QFETCH(double, progress);
        QFETCH(QString, chips);
        const StudyCycleGroup g = StudyCycleGroup::fromJson(Json::parse(group.toStdString()));
        QCOMPARE(groupSubLine(g), sub);
        QCOMPARE(groupProgress(g), progress);
        QCOMPARE(chipLine(g), chips);
        // The card shows the same: label, sub line, then the chips' texts.
        CycleGroupCard card(Responsive::forWidth(390), g, {});
        test::layOut(&card, 358);
        QStringList expected{"0%"};
        // The ring announces a whole percentage, rounded and capped at 100: a progress of 0.25 is
        // expected as "25%".
        expected[0] = QString::number(int(std::lround(std::min(1.0, progress) * 100))) + QLatin1Char('%');
        expected << "Grupo" << sub;
        for (const CycleGroupChip &c : groupChips(g))
            expected << c.text;
        QCOMPARE(test::accessibleNames(&card), expected);
    }

    // One section goes through taps, hover and a new state in turn. The steps build on each other,
    // since the clock keeps its elapsed time and the card pointer taken for the hover is compared
    // again after the update.
    void tapsAndUpdates()
    {
        // Created before the section, so the clock is already in place when the section's first
        // animations start.
        test::ManualAnimationClock clock;
        // Both callbacks capture the pointer by value, so the list lives as long as any copy of
        // the actions table that still holds them.
        auto log = std::make_shared<QStringList>();
        CycleHomeActions actions = CycleHomeActions::noop();
        actions.onOpenGroup = [log](StudyCycleGroup g) -> QCoro::Task<> {
            log->append(QStringLiteral("open:") + g.id);
            co_return;
        };
        actions.onCreateGroup = [log]() -> QCoro::Task<> {
            log->append(QStringLiteral("create"));
            co_return;
        };
        const StudyCycleState state = test::cardState(test::pictureGroups());
        CycleGroupsSection section(Responsive::forWidth(1440), state.activeGroupList(), actions);
        test::layOut(&section, 700);
        QCOMPARE(section.cards().size(), 5);
        QVERIFY(test::tapControl(&section, QStringLiteral("OBMEP")));
        QVERIFY(test::tapControl(&section, QStringLiteral("Novo ciclo")));
        // The order matters as well as the content: the card titled "OBMEP" must hand over its own
        // group, g3, before the tile adds its entry.
        QCOMPARE(*log, (QStringList{"open:g3", "create"}));

        // Hover: the lighter look is reached over 160 ms, and left again.
        CycleGroupCard *card = section.cards().first();
        QCOMPARE(card->surfaceColor(), QColor(0xFF242424));
        // The events are sent straight to the card, so the test does not depend on where the real
        // cursor is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(card, &enter);
        clock.advance(80);
        // At 80 of 160 ms only a value strictly between the ends is required, which leaves the
        // easing curve free to change.
        QVERIFY(card->hoverProgress() > 0 && card->hoverProgress() < 1);
        clock.advance(80);
        QCOMPARE(card->surfaceColor(), QColor(0xFF2A2A2A));
        QCOMPARE(card->borderColor(), QColor(0xFF3D3D3D));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(card, &leave);
        clock.advance(160);
        QCOMPARE(card->borderColor(), QColor(0xFF2E2E2E));

        // A new state: the same cards, the ring turning toward the new value.
        clock.advance(620);
        CycleProgressRing *ring = card->ring();
        QCOMPARE(ring->shownValue(), 0.3);
        Json groups = test::pictureGroups();
        // 20 of 40 topics makes 0.5 the ring's next target, and the sub line must follow to "20 de
        // 40 dominados".
        groups[0] = test::cardGroup("g1", "ENEM 2026", "planejado", 40, 20);
        groups[2]["days_until_target"] = 6; // the same chips, one figure changed
        // Dropping the fifth group checks that a card without a group goes away while the others
        // stay.
        groups.erase(groups.begin() + 4);
        section.setGroups(test::cardState(groups).activeGroupList());
        QCOMPARE(section.cards().size(), 4);
        // Pointer equality proves that the widget itself was kept. A rebuilt card would lose its
        // hover state and restart its ring, and the local pointer would no longer refer to a card
        // in use.
        QCOMPARE(section.cards().first(), card);
        QCOMPARE(card->ring(), ring);
        clock.advance(310);
        QVERIFY(ring->shownValue() > 0.3 && ring->shownValue() < 0.5);
        clock.advance(310);
        QCOMPARE(ring->shownValue(), 0.5);
        const QStringList names = test::accessibleNames(&section);
        // The countdown chip stays in place with only its figure changed, so an update that merely
        // compared the number of chips would leave the old "5 dias" on screen.
        QVERIFY(names.contains(QStringLiteral("Prova em 6 dias")) && !names.contains(QStringLiteral("Prova em 5 dias")));
        QVERIFY(!names.contains(QStringLiteral("Ritmo abaixo do plano")));
        QVERIFY2(test::accessibleNames(&section).contains(QStringLiteral("20 de 40 dominados")), qPrintable(test::accessibleNames(&section).join(QLatin1Char('|'))));
    }
};

KELVRA_TEST_CLASS(TestCycleGroupsSection)

#include "tst_cycle_groups_section.moc"
