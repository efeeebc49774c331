// The round hero and the round strip from home fixtures, read through accessibility: the
// hero's centre (round number, counts, the closed round, the focused block), the lanes
// and their tooltips, the wheel kept across a new view model; the strip's caption,
// headline, sub line and XP pill; the track's gaps, fills and tooltips.

#include "features/screens/study_cycle/widgets/cycle_round_hero.h"
#include "features/screens/study_cycle/widgets/cycle_round_strip.h"
#include "features/screens/study_cycle/widgets/home/cycle_round_track.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "cycle_card_reading.h"
#include "cycle_home_fixtures.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tooltip.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;

namespace {

// The hero and strip tests share this one 390-wide phone. Where a layout differs between rows, the
// cause is the width given to layOut(), not the device.
const Responsive kRoundPhone = Responsive::forWidth(390);

// With withBlocks false the round stays empty and both specs and number go unused, so a card has
// only the state to read its round from.
test::CycleHomeFixture roundOf(const QStringList &specs, int number, bool withBlocks = true)
{
    test::CycleHomeFixture f{test::fixtureState(), std::nullopt, std::nullopt};
    if (withBlocks)
        f.round = test::fixtureRound(specs, number);
    return f;
}

// Reads only the wheel's centre, so lane names elsewhere in the hero cannot slip into the
// comparison.
QStringList centreNames(CycleRoundHero &hero)
{
    return test::accessibleNames(hero.wheel()->centerContent());
}

} // namespace

// The tests keep no members: each builds its own fixture and widgets, so they do not depend on one
// another's order. Only the fonts are shared.
class TestCycleRoundCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the tests and skips them all if it fails, so no text is laid
    // out without the kit fonts.
    void initTestCase() { QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts"))); }

    // In a spec the part after the colon is the block's condition: d and t count as done, p does
    // not. The first row therefore reads 1 of 3.
    void heroCentre_data()
    {
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QStringList>("centre");
        QTest::newRow("round 3 under way") << QStringList{"b1:d", "b2:p", "b3:p"} << 3 << true
                                           << QStringList{"RODADA 3", "1", "/3", "blocos feitos"};
        // Number 0 stands for a reply that carried none: the caption drops the figure instead of
        // reading "RODADA 0".
        QTest::newRow("reply without a number") << QStringList{"b1:p", "b2:p"} << 0 << true
                                                << QStringList{"RODADA", "0", "/2", "blocos feitos"};
        // The label's singular follows the total and not the count done: 0 of 1 gives "bloco",
        // while 0 of 2 gives "blocos".
        QTest::newRow("one block, not done") << QStringList{"b1:p"} << 1 << true << QStringList{"RODADA 1", "0", "/1", "bloco feito"};
        // Once the two done blocks make 2 of 2, a single text replaces caption, counts and label,
        // so the number 4 is not shown.
        QTest::newRow("all done") << QStringList{"b1:d", "b2:t"} << 4 << true << QStringList{"Rodada fechada"};
        // The 0 passed here is ignored and the 2 comes from the fixture state. A count of 0 of 0
        // must not be taken for a closed round.
        QTest::newRow("blocks not loaded: the state's round") << QStringList() << 0 << false
                                                              << QStringList{"RODADA 2", "0", "/0", "blocos feitos"};
    }
    void heroCentre()
    {
        QFETCH(QStringList, blocks);
        QFETCH(int, number);
        QFETCH(bool, loaded);
        QFETCH(QStringList, centre);
        const test::CycleHomeFixture f = roundOf(blocks, number, loaded);
        CycleRoundHero hero(kRoundPhone, f.data(), {});
        test::layOut(&hero, 360);
        QCOMPARE(centreNames(hero), centre);
        // The strip's caption follows the same number.
        CycleRoundStrip strip(kRoundPhone, f.data(), false);
        // The expected text comes from the strip's own caption(), so this checks which number was
        // chosen; the wording itself is pinned by stripTexts().
        const QString caption = CycleRoundStrip::caption(loaded ? std::optional(number) : std::optional(2));
        QVERIFY2(test::accessibleNames(&strip).contains(caption), qPrintable(test::accessibleNames(&strip).join(" | ")));
    }

    void heroFocusedBlock_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QStringList>("centre");
        QTest::newRow("pending") << "b1:p" << QByteArray(R"({"intent": "questoes"})")
                                 << QStringList{"BLOCO 1", "Ondas e som", "Física", "50 min · Questões"};
        // Half of the 50 minutes gives the "25 de 50 min" of this row.
        QTest::newRow("half done") << "b1:h" << QByteArray("{}") << QStringList{"BLOCO 1", "Ondas e som", "Física", "25 de 50 min"};
        QTest::newRow("done") << "b1:d" << QByteArray("{}") << QStringList{"BLOCO 1", "Ondas e som", "Física", "Feito"};
        QTest::newRow("done with the timer") << "b1:t" << QByteArray("{}") << QStringList{"BLOCO 1", "Ondas e som", "Física", "Feito com cronômetro"};
        // An implicit topic has no line of its own, so the centre has three texts instead of four
        // and the subject follows the block number.
        QTest::newRow("implicit topic") << "b1:p" << QByteArray(R"({"topic_implicit": true, "intent": "simulado"})")
                                        << QStringList{"BLOCO 1", "Física", "50 min · Simulado"};
    }
    void heroFocusedBlock()
    {
        QFETCH(QString, spec);
        QFETCH(QByteArray, extra);
        QFETCH(QStringList, centre);
        // The block is kept as JSON until the patch is in, because the model is only built from it
        // further down.
        Json block = test::fixtureBlock(spec, 0);
        const Json patch = Json::parse(extra.toStdString());
        // Each patched key replaces the fixture's value or adds a new one; an empty patch leaves
        // the block as it was made.
        for (const auto &[key, value] : patch.items())
            block[key] = value;
        // This pending block keeps the round open when the first one is done; with a single done
        // block the round would count as closed.
        Json second = test::fixtureBlock(QStringLiteral("b2:p"), 1);
        test::CycleHomeFixture f{test::fixtureState(), StudyCycleRoundBlocks::fromJson(Json{{"blocks", Json::array({block, second})}}), std::nullopt};
        CycleRoundHero hero(kRoundPhone, f.data(), {});
        test::layOut(&hero, 360);
        // The tap is what turns the centre from the round's counts to one block. Segment 0 reads
        // as "BLOCO 1".
        hero.wheel()->tapSegment(0);
        QCOMPARE(centreNames(hero), centre);
    }

    void heroKeepsItsWheel()
    {
        // Declared before the hero, so it is there when the wheel starts its intro and is
        // destroyed after the hero.
        test::ManualAnimationClock clock;
        const test::CycleHomeFixture first = roundOf({"b1:d", "b2:p", "b3:p"}, 3);
        CycleRoundHero hero(kRoundPhone, first.data(), {});
        test::layOut(&hero, 360);
        // Moves time past the first intro, so that the introRunning() check below can tell whether
        // setData() started another.
        clock.advance(900);
        CycleWheel *wheel = hero.wheel();
        wheel->tapSegment(1);
        // Only b2 changes, from pending to done. It is the focused segment 1, so the centre has to
        // end in "Feito" with no second tap.
        const test::CycleHomeFixture next = roundOf({"b1:d", "b2:d", "b3:p"}, 3);
        hero.setData(next.data(), {});
        // Comes before the other checks because a failed QCOMPARE leaves the test, and the old
        // pointer is then not used on a replaced wheel.
        QCOMPARE(hero.wheel(), wheel);
        QCOMPARE(wheel->focusIndex(), std::optional(1));
        QVERIFY(!wheel->introRunning());
        QCOMPARE(centreNames(hero).last(), QStringLiteral("Feito"));
    }

    // The lanes stay across a view model with the same slices and follow one that moved.
    void heroKeepsItsLanes()
    {
        // The third part of a spec is the subject. s1 has two blocks with one done, hence "Física
        // 1/2"; s2 has a single block.
        const test::CycleHomeFixture first = roundOf({"b1:d:s1", "b2:p:s1", "b3:p:s2"}, 1);
        CycleRoundHero hero(kRoundPhone, first.data(), {});
        test::layOut(&hero, 360);
        QWidget *lane = test::findControl(&hero, QStringLiteral("Física 1/2"));
        QVERIFY(lane);
        hero.setData(first.data(), {});
        QCOMPARE(test::findControl(&hero, QStringLiteral("Física 1/2")), lane);
        const test::CycleHomeFixture next = roundOf({"b1:d:s1", "b2:d:s1", "b3:p:s2"}, 1);
        hero.setData(next.data(), {});
        // Finishing b2 moves the lane from 1/2 to 2/2, and the old name must be gone, not left
        // beside the new one.
        QVERIFY(!test::findControl(&hero, QStringLiteral("Física 1/2")));
        QWidget *moved = test::findControl(&hero, QStringLiteral("Física 2/2"));
        // A child made under a parent that is already shown stays hidden until something shows it,
        // so finding the lane is not enough.
        QVERIFY(moved && moved->isVisible());
    }

    // The wheel takes 40 % of the width, held between 120 and 250: 358 gives 143.2, 250 would give
    // 100 and is raised to 120, 460 gives 184, and 900 would give 360 and is cut to 250.
    void heroWidthsAndLanes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("wheel");
        QTest::newRow("phone") << 358 << false << 143.2;
        QTest::newRow("narrow floor") << 250 << false << 120.0;
        QTest::newRow("wide from 460") << 460 << true << 184.0;
        QTest::newRow("wide cap") << 900 << true << 250.0;
    }
    void heroWidthsAndLanes()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(double, wheel);
        const test::CycleHomeFixture f = test::roundInProgress();
        CycleRoundHero hero(kRoundPhone, f.data(), {});
        test::layOut(&hero, width);
        QCOMPARE(hero.isWide(), wide);
        // QCOMPARE compares doubles with a small relative tolerance, so 143.2 matches despite
        // binary rounding.
        QCOMPARE(hero.wheel()->wheelGeometry().size, wheel);
        const QStringList names = test::accessibleNames(&hero);
        // One lane per subject, two groups mixed: the tooltips carry the group label.
        QVERIFY2(names.contains(QStringLiteral("Física 1/3")), qPrintable(names.join(" | ")));
        QVERIFY(names.contains(QStringLiteral("Matemática 1/2")));
        QWidget *lane = test::findControl(&hero, QStringLiteral("Biologia 0/1"));
        QVERIFY(lane);
        QCOMPARE(ui::Tooltip::of(lane)->text(), QStringLiteral("Biologia · Vestibular"));
    }

    // With a single group the label would tell nothing apart, so the tooltip is the bare subject,
    // unlike the "Biologia · Vestibular" of the mixed round.
    void singleGroupLaneTooltips()
    {
        const test::CycleHomeFixture f = roundOf({"b1:d:s1", "b2:d:s1", "b3:p:s2"}, 1);
        CycleRoundHero hero(kRoundPhone, f.data(), {});
        test::layOut(&hero, 360);
        QWidget *lane = test::findControl(&hero, QStringLiteral("Física 2/2"));
        QVERIFY(lane);
        QCOMPARE(ui::Tooltip::of(lane)->text(), QStringLiteral("Física"));
    }

    void distributionButton()
    {
        // A counter and not a flag, so that one tap calling the handler twice is caught.
        int opened = 0;
        const test::CycleHomeFixture f = test::roundInProgress();
        CycleRoundHero hero(kRoundPhone, f.data(), [&] { ++opened; });
        test::layOut(&hero, 360);
        QVERIFY(test::tapControl(&hero, QStringLiteral("Como se divide")));
        QCOMPARE(opened, 1);
    }

    // The time left adds 50 min for a pending block and 25 for a half-done one: b2:p and b3:h make
    // 75 min, shown as 1h15. Each timed block is worth 5 XP, so three give +15; a plain d gives
    // none. The roomy strip adds "ao fechar" to the pill.
    void stripTexts_data()
    {
        QTest::addColumn<QStringList>("blocks");
        QTest::addColumn<bool>("roomy");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("two left, one timed, phone")
            << QStringList{"b1:t", "b2:p", "b3:h"} << false
            << QStringList{"RODADA 3", "Faltam 2 de 3 blocos", "1h15 para fechar a rodada. Ela não vence no domingo.", "+5 XP"};
        QTest::newRow("three timed, desktop")
            << QStringList{"b1:t", "b2:t", "b3:t", "b4:p"} << true
            << QStringList{"RODADA 3", "Falta 1 de 4 blocos", "50min para fechar a rodada. Ela não vence no domingo.", "+15 XP ao fechar"};
        QTest::newRow("no timer, no pill")
            << QStringList{"b1:d", "b2:p", "b3:p"} << true
            << QStringList{"RODADA 3", "Faltam 2 de 3 blocos", "1h40 para fechar a rodada. Ela não vence no domingo."};
        QTest::newRow("closed") << QStringList{"b1:t", "b2:d"} << false
                                << QStringList{"RODADA 3", "Rodada fechada!", "A próxima já nasce montada.", "+5 XP"};
    }
    void stripTexts()
    {
        QFETCH(QStringList, blocks);
        QFETCH(bool, roomy);
        QFETCH(QStringList, texts);
        const test::CycleHomeFixture f = roundOf(blocks, 3);
        CycleRoundStrip strip(kRoundPhone, f.data(), roomy);
        test::layOut(&strip, 360);
        QStringList names = test::accessibleNames(&strip);
        names = names.mid(0, texts.size());
        QCOMPARE(names, texts);
        // The pill, when there is one, is the last expected text and is found by it; rows without
        // a timed block have no tooltip to check.
        if (texts.last().contains(QLatin1String("XP")))
            QCOMPARE(ui::Tooltip::of(test::findControl(&strip, texts.last()))->text(),
                     QStringLiteral("Blocos feitos com cronômetro viram XP quando a rodada fecha."));
    }

    void trackSegments()
    {
        QStringList specs;
        // Makes 41 blocks, b0 done, b1 half done and the rest pending: one more than the 40 at
        // which the gap is still 3.
        for (int i = 0; i < 41; ++i)
            specs << QStringLiteral("b%1:%2").arg(i).arg(QLatin1String(i == 0 ? "d" : i == 1 ? "h" : "p"));
        const QList<StudyBlock> blocks = test::fixtureRound(specs).blocks;
        CycleRoundTrack track(blocks, {}, QStringLiteral("b1"), 8);
        track.resize(400, 8);
        QCOMPARE(track.gap(), 1.5);
        QCOMPARE(track.segments().size(), 41);
        QCOMPARE(track.segments().at(0)->accessibleName(), QStringLiteral("Ondas e som · feito"));
        QCOMPARE(ui::Tooltip::of(track.segments().at(1))->text(), QStringLiteral("Funções do 2º grau · 50 min"));
        // The same track is given one block fewer, which shows that the gap and the segments are
        // worked out again by setBlocks().
        track.setBlocks(blocks.mid(0, 40), {}, std::nullopt);
        QCOMPARE(track.gap(), 3.0);
        QCOMPARE(track.segments().size(), 40);
        // Filled from the left: the half-done segment is coloured on its left, track on its right.
        track.resize(400, 8);
        const QImage img = track.grab().toImage();
        const QRect half = track.segments().at(1)->geometry();
        // Forty segments with 39 gaps of 3 in 400 px are about 7 px wide, so the samples fall
        // about 1 and 5 px in, on either side of the middle. Row 4 is halfway down the 8 px track.
        const QColor left = img.pixelColor(half.left() + half.width() / 4, 4);
        const QColor right = img.pixelColor(half.left() + half.width() * 3 / 4, 4);
        QVERIFY2(left == QColor(0xFF8B45A3), qPrintable(left.name()));
        const QColor trackTint = ui::blend(QColor(0xFF383838), QColor(0xFF8B45A3), 0.22);
        // The fill is compared exactly, but the blended tint may differ by one step per channel
        // through rounding.
        QVERIFY2(std::abs(right.red() - trackTint.red()) <= 1 && std::abs(right.green() - trackTint.green()) <= 1
                     && std::abs(right.blue() - trackTint.blue()) <= 1,
                 qPrintable(right.name()));
        // With no blocks the track gives up its height of 8 instead of leaving an empty bar.
        track.setBlocks({}, {}, std::nullopt);
        QCOMPARE(track.height(), 0);
    }
};

KELVRA_TEST_CLASS(TestCycleRoundCards)

#include "tst_cycle_round_cards.moc"
