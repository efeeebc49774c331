// The level ring and the performance section. The ring: its geometry as a table (arc
// sweep, knob, the level edges), the gradient's seam read back from pixels, the 900 ms fill
// on the manual animation clock and under reduced motion, the repaint rule, and the
// avatar's tap and edit badge. The section over breakdown fixtures: verdict cards by owner
// and data, the 420-px switch, bar order, colours at the thresholds, the practice action,
// and the name fitted at two text scales.

#include "core/user/widgets/user_avatar_widget.h"
#include "core/utils/level_utils.h"
#include "features/user/profile/widgets/analysis/performance_section.h"
#include "core/widgets/profile_level_ring.h"
#include "profile_view_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QPainter>
#include <QTest>
#include <cmath>
#include <numbers>

using namespace kelvra;

namespace {
constexpr double kRingTestPi = std::numbers::pi;
const QColor kRingAccent{0xFF29B6F6};

// The correct count is rounded from the accuracy while the accuracy is kept as given, so the two
// need not match exactly: 12 attempts at 79.6 give 9.552, stored as 10, beside 79.6.
PerformanceSlice ringSlice(const QString &name, PerformanceKind kind, qint64 attempts, double accuracy,
                       std::optional<QString> shortName = std::nullopt)
{
    PerformanceSlice s;
    s.name = name;
    s.id = name.toLower();
    s.kind = kind;
    s.totalAttempts = attempts;
    s.correctCount = qint64(std::lround(attempts * accuracy / 100));
    s.accuracyPct = accuracy;
    s.olympiadShortName = std::move(shortName);
    return s;
}

// OBMEP strong, OBF weak, two ENEM areas, three subjects.
PerformanceBreakdown fullBreakdown()
{
    // The ENEM areas and subjects are deliberately out of order (70 before 79.6; 62, 81, 38), so a
    // section that kept the input order would fail the bar order test. Across all groups 88 is the
    // highest accuracy and 38 the lowest.
    PerformanceBreakdown b;
    b.visible = true;
    b.olympiads = {ringSlice(QStringLiteral("Olimpíada Brasileira de Matemática das Escolas Públicas"), PerformanceKind::olympiad, 40, 88,
                         QStringLiteral("OBMEP")),
                   ringSlice(QStringLiteral("Olimpíada Brasileira de Física"), PerformanceKind::olympiad, 30, 45, QStringLiteral("OBF"))};
    b.enem = {ringSlice(QStringLiteral("Matemática"), PerformanceKind::enem, 20, 70), ringSlice(QStringLiteral("Natureza"), PerformanceKind::enem, 12, 79.6)};
    b.subjects = {ringSlice(QStringLiteral("Geometria"), PerformanceKind::subject, 15, 62), ringSlice(QStringLiteral("Álgebra"), PerformanceKind::subject, 25, 81),
                  ringSlice(QStringLiteral("Cinemática"), PerformanceKind::subject, 9, 38)};
    return b;
}

PerformanceSection *section(PerformanceSectionParams params, int width, QWidget *holder)
{
    // The holder owns the section, so the returned pointer is good only while the holder lives.
    // The height is asked for the given width, as it depends on how the content wraps.
    auto *s = new PerformanceSection(std::move(params), holder);
    s->resize(width, s->heightForWidth(width));
    return s;
}

// Paints without a widget, so pixel coordinates equal the ring's own. The black ground is not the
// track's colour, so a spot the painter left out cannot pass for track.
QImage paintedRing(double progress, int side = 152)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    LevelRingPainter{progress, kRingAccent, 8}.paint(p, QSizeF(side, side));
    return image;
}
} // namespace

// Lets a breakdown travel as a test data column. The macro has to stand outside any namespace,
// hence the qualified name.
Q_DECLARE_METATYPE(kelvra::PerformanceBreakdown)

class TestProfileLevelRing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ringGeometry_data()
    {
        // The knob's position is compared only when knob is true; the rows without a knob leave it
        // at the default point.
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("sweep");
        QTest::addColumn<bool>("knob");
        QTest::addColumn<QPointF>("knobAt");
        // Side 152: centre (76, 76), radius 72.
        QTest::newRow("XP 0: track only") << LevelUtils::progressInLevel(0) << 0.0 << false << QPointF();
        QTest::newRow("start of level 3: track only") << LevelUtils::progressInLevel(100) << 0.0 << false << QPointF();
        // Angles start at -π/2, the top, and grow clockwise because y points down. A quarter turn
        // ends at angle 0, which is (76 + 72, 76) = (148, 76).
        QTest::newRow("a quarter: 3 o'clock") << 0.25 << kRingTestPi / 2 << true << QPointF(148, 76);
        QTest::newRow("half: 6 o'clock") << 0.5 << kRingTestPi << true << QPointF(76, 148);
        QTest::newRow("three quarters: 9 o'clock") << 0.75 << 1.5 * kRingTestPi << true << QPointF(4, 76);
        // Progress is capped at 1, so the sweep is 2π rather than 2.8π and the knob lands back at
        // the top, (76, 76 - 72).
        QTest::newRow("beyond 1 is a full turn") << 1.4 << 2 * kRingTestPi << true << QPointF(76, 4);
        // NaN compares false with everything, so a plain range check can let it through; the row
        // requires it to be drawn as zero progress.
        QTest::newRow("not a number: track only") << std::nan("") << 0.0 << false << QPointF();
    }
    void ringGeometry()
    {
        QFETCH(double, progress);
        QFETCH(double, sweep);
        QFETCH(bool, knob);
        QFETCH(QPointF, knobAt);
        const auto g = LevelRingPainter{progress, kRingAccent, 8}.geometry(QSizeF(152, 152));
        QCOMPARE(g.centre, QPointF(76, 76));
        // The stroke is 8 wide and has to stay inside the square, so the radius is half the side
        // less half the stroke: 76 - 4 = 72.
        QCOMPARE(g.radius, 72.0);
        QCOMPARE(g.startAngle, -kRingTestPi / 2);
        // An absolute tolerance, because QCOMPARE's check for doubles is relative and gives no
        // useful slack around the expected sweeps of 0.
        QVERIFY(std::abs(g.sweep - sweep) < 1e-9);
        QCOMPARE(g.knob.has_value(), knob);
        // The comparison above returns from the test on a mismatch, so when knob is true here
        // g.knob holds a value and may be dereferenced.
        if (knob) {
            QVERIFY2(std::abs(g.knob->x() - knobAt.x()) < 1e-9 && std::abs(g.knob->y() - knobAt.y()) < 1e-9,
                     qPrintable(QStringLiteral("knob at %1,%2").arg(g.knob->x()).arg(g.knob->y())));
        }
    }

    void oneXpShortOfTheNextLevelAlmostCloses()
    {
        // Taken as 124 of 125 XP, progress is 0.992 and the knob stops 2.88° short of the top,
        // near x = 72.4 and y = 4.09. That is just inside the bounds below.
        const double p = LevelUtils::progressInLevel(224); // level 3 ends at 224
        QVERIFY(p > 0.99 && p < 1);
        const auto g = LevelRingPainter{p, kRingAccent, 8}.geometry(QSizeF(152, 152));
        QVERIFY(g.knob->x() < 76);      // just left of 12 o'clock
        QVERIFY(g.knob->y() < 4 + 0.1); // on the top of the circle
    }

    void paintShowsTrackArcKnobAndSeam()
    {
        const QColor track(0xFF2E2E2E);
        const QImage empty = paintedRing(0);
        // At zero progress the top must show bare track: no line cap or dot may mark where the arc
        // would start.
        QCOMPARE(empty.pixelColor(76, 4), track);   // top of the track
        QCOMPARE(empty.pixelColor(148, 76), track); // no knob at 3 o'clock either
        const QImage quarter = paintedRing(0.25);
        QCOMPARE(quarter.pixelColor(148, 76), kRingAccent); // the knob's fill
        QCOMPARE(quarter.pixelColor(76, 148), track);       // the arc has not reached 6 o'clock
        // A full ring: the gradient starts (at 55 %) just above 9 o'clock and ends (full colour)
        // just below it, coming round from 6 o'clock; at 12 o'clock it is a quarter along.
        const QImage full = paintedRing(1);
        // Column 4 is the middle of the stroke at 9 o'clock (76 - 72). Rows 70 and 82 lie 6 px to
        // either side of the seam at row 76, so one reads the gradient's start and the other its
        // end.
        const QColor above = full.pixelColor(4, 70);
        const QColor below = full.pixelColor(4, 82);
        // Taken over the track's blue of 46, 55 % of the accent's 246 gives about 156, some 90
        // below the full colour. A margin of 60 leaves room for blending at the edges and still
        // fails if the seam is on the wrong side.
        QVERIFY2(below.blue() > above.blue() + 60, qPrintable(QStringLiteral("%1 vs %2").arg(above.name(), below.name())));
        // The point is (76 + 72 · sin 30°, 76 - 72 · cos 30°), about (112, 13.6). Counted from the
        // gradient's start at 9 o'clock it is 90° + 30° = 120° of 360°.
        const QColor top = full.pixelColor(112, 14); // 30° past 12 o'clock, a third along
        QVERIFY(top.blue() > above.blue() && top.blue() < below.blue());
    }

    void ringFillsOver900msAndRepaintsOnlyOnChange()
    {
        const test::AppMotionScope motion(false);
        // Declared before the ring, so the ring and its animation are gone before the clock is.
        test::ManualAnimationClock clock;
        ProfileLevelRing ring(ProfileLevelRingParams{QStringLiteral("u1"), QStringLiteral("Ana"), Json::object(), 3100, 12, 152, kRingAccent, {}});
        const double target = LevelUtils::progressInLevel(3100);
        QCOMPARE(ring.painter().progress, 0.0);
        // Half of the 900 ms. Ease-out-quart gives 1 - 0.5⁴ = 0.9375 here, above the 0.9 bound,
        // while a cubic curve would give 0.875 and fail.
        clock.advance(450);
        QVERIFY(ring.painter().progress > 0.9 * target); // ease-out-quart: most of it early
        QVERIFY(ring.painter().progress < target);
        clock.advance(450);
        QCOMPARE(ring.painter().progress, target);
        QVERIFY(!ring.filling());

        // Shown after the fill has ended, so no animation frame adds to the paint count taken
        // next.
        test::showAndSettle(&ring);
        const int paints = ring.ringPaints();
        QVERIFY(paints > 0);
        ring.setParams(ring.params()); // same XP and colour: nothing to draw
        // A repaint is posted rather than done at once; the events are processed so that an
        // unwanted one would be counted before the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(ring.ringPaints(), paints);
        ProfileLevelRingParams gold = ring.params();
        gold.accent = QColor(0xFFECC855);
        ring.setParams(gold);
        QCoreApplication::processEvents();
        // Exactly one more: the colour change must cause a repaint, but a single one.
        QCOMPARE(ring.ringPaints(), paints + 1);
        QCOMPARE(ring.badge()->fillColor(), QColor(0xFFECC855));
        test::saveSnapshot(&ring, QStringLiteral("level_ring_152"));
    }

    void reducedMotionFillsAtOnce()
    {
        const test::AppMotionScope motion(true);
        // No clock is advanced here: with reduced motion the constructor itself must leave the
        // ring at its final progress.
        ProfileLevelRing ring(ProfileLevelRingParams{QStringLiteral("u1"), QStringLiteral("Ana"), Json::object(), 3100, 12, 152, kRingAccent, {}});
        QCOMPARE(ring.painter().progress, LevelUtils::progressInLevel(3100));
    }

    void avatarTapsAndShowsItsBadgeOnlyWithAnAction()
    {
        const test::AppMotionScope motion(true);
        // The empty last field means no tap action, so the avatar must carry neither a callback
        // nor the edit badge.
        ProfileLevelRing still(ProfileLevelRingParams{QStringLiteral("u1"), QStringLiteral("Ana"), Json::object(), 0, 1, 152, kRingAccent, {}});
        QVERIFY(!still.avatar()->params().onTap);
        QVERIFY(!still.avatar()->params().showEditBadge);
        QCOMPARE(still.avatar()->width(), 152 - 26);
        QCOMPARE(still.badge()->text(), QStringLiteral("Nv. 1"));
        int taps = 0;
        // The same ring with an action: the badge appears without being asked for, and a tap on
        // the avatar reaches the callback given to the ring.
        ProfileLevelRing tappable(
            ProfileLevelRingParams{QStringLiteral("u1"), QStringLiteral("Ana"), Json::object(), 0, 1, 152, kRingAccent, [&] { ++taps; }});
        QVERIFY(tappable.avatar()->params().showEditBadge);
        test::tapCentre(tappable.avatar());
        QCOMPARE(taps, 1);
    }

    void sectionShowsVerdictsByOwnerAndData_data()
    {
        // The cards column holds accessible names in display order, strength before weakness; the
        // body relies on the weakness being last.
        QTest::addColumn<PerformanceBreakdown>("breakdown");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("practice");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<bool>("weaknessTappable");
        QTest::addColumn<QStringList>("groups");
        const QStringList allGroups{QStringLiteral("Por olimpíada"), QStringLiteral("Por área do ENEM"), QStringLiteral("Por matéria")};
        // The verdicts are picked across all groups: 88 from the olympiads and 38 from the
        // subjects. The card carries the full name even though this slice has a short one.
        QTest::newRow("owner with practice")
            << fullBreakdown() << true << true
            << QStringList{QStringLiteral("Seu forte: Olimpíada Brasileira de Matemática das Escolas Públicas"),
                           QStringLiteral("Atenção aqui: Cinemática")}
            << true << allGroups;
        // The same two cards as above; without a practice callback the weakness card stays but
        // cannot be tapped.
        QTest::newRow("owner without practice")
            << fullBreakdown() << true << false
            << QStringList{QStringLiteral("Seu forte: Olimpíada Brasileira de Matemática das Escolas Públicas"),
                           QStringLiteral("Atenção aqui: Cinemática")}
            << false << allGroups;
        QTest::newRow("visitor: groups only") << fullBreakdown() << false << false << QStringList{} << false << allGroups;

        PerformanceBreakdown few;
        // 100 % and 20 % would make a clear strength and weakness, but 3 and 4 attempts are below
        // the 5 needed to count. The group itself is still listed.
        few.olympiads = {ringSlice(QStringLiteral("OBMEP"), PerformanceKind::olympiad, 3, 100), ringSlice(QStringLiteral("OBF"), PerformanceKind::olympiad, 4, 20)};
        QTest::newRow("owner, every slice few: no verdicts") << few << true << true << QStringList{} << false
                                                             << QStringList{QStringLiteral("Por olimpíada")};
        PerformanceBreakdown single;
        // A single slice gives no group to compare, so no group title is expected, yet at 50 %
        // over 10 attempts it still earns the owner a weakness card.
        single.subjects = {ringSlice(QStringLiteral("Geometria"), PerformanceKind::subject, 10, 50)};
        QTest::newRow("owner, one weak subject: one weakness card")
            << single << true << true << QStringList{QStringLiteral("Atenção aqui: Geometria")} << true << QStringList{};
        QTest::newRow("visitor, one subject: nothing") << single << false << false << QStringList{} << false << QStringList{};
    }
    void sectionShowsVerdictsByOwnerAndData()
    {
        QFETCH(PerformanceBreakdown, breakdown);
        QFETCH(bool, owner);
        QFETCH(bool, practice);
        QFETCH(QStringList, cards);
        QFETCH(bool, weaknessTappable);
        QFETCH(QStringList, groups);
        const test::AppMotionScope motion(true);
        QWidget holder;
        QList<QString> practised;
        PerformanceSectionParams params{breakdown, kRingAccent, owner, {}, 1};
        if (practice)
            params.onPractice = [&](const PerformanceSlice &s) { practised << s.name; };
        PerformanceSection *s = section(params, 600, &holder);
        // Holds for the visitor with one subject as well: having data keeps the section out of its
        // empty state even when no card or group is shown.
        QVERIFY(!s->showsEmptyState());
        QStringList shown;
        // The block is null when there is no verdict to show, so it has to be checked before its
        // cards are walked.
        if (s->verdictBlock())
            for (PerformanceVerdictCard *card : s->verdictBlock()->cards()) {
                shown << card->accessibleName();
                if (card->tone() == VerdictTone::weakness) {
                    QCOMPARE(card->isTappable(), weaknessTappable);
                    // Called whether or not the card is tappable; on one that is not, it must do
                    // nothing, which the size check on practised confirms below.
                    card->tap();
                }
            }
        QCOMPARE(shown, cards);
        QCOMPARE(s->dimensionTitles(), groups);
        QCOMPARE(practised.size(), weaknessTappable ? 1 : 0);
        // The name is cut from the last expected card: "Atenção aqui: Cinemática" gives
        // "Cinemática". The callback must receive that slice and no other.
        if (weaknessTappable)
            QCOMPARE(practised.front(), cards.back().section(QStringLiteral(": "), 1));
    }

    void emptyStateSpeaksToOwnerOrVisitor()
    {
        QWidget holder;
        for (const bool owner : {true, false}) {
            // A default breakdown has no slices. Owner and visitor must both get the empty state,
            // with no verdict block and no bars. The holder owns both sections until the test
            // ends.
            PerformanceSection *s = section(PerformanceSectionParams{PerformanceBreakdown{}, kRingAccent, owner, {}, 1}, 400, &holder);
            QVERIFY(s->showsEmptyState());
            QVERIFY(!s->verdictBlock());
            QVERIFY(s->sliceBars().isEmpty());
        }
    }

    void verdictsStandSideBySideFrom420()
    {
        const test::AppMotionScope motion(true);
        QWidget holder;
        auto *s = section(PerformanceSectionParams{fullBreakdown(), kRingAccent, true, [](const PerformanceSlice &) {}, 1}, 600, &holder);
        holder.resize(600, s->height());
        test::showAndSettle(&holder);
        PerformanceVerdictBlock *block = s->verdictBlock();
        // The switch includes its limit: 419 stacks the cards and 420 sets them side by side.
        QVERIFY(!block->sideBySideAt(419));
        QVERIFY(block->sideBySideAt(420));
        // The height is asked for the same width, since the two arrangements need different
        // heights.
        block->resize(420, block->heightForWidth(420));
        const auto cards = block->cards();
        QCOMPARE(cards[0]->y(), cards[1]->y());
        QCOMPARE(cards[0]->height(), cards[1]->height());
        // The two cards and the 12 px gap fill the width exactly, as 204 + 12 + 204 does when they
        // are equal.
        QCOMPARE(cards[0]->width() + 12 + cards[1]->width(), 420);
        // The list fetched above is used again, so the block must move its existing cards when the
        // arrangement changes, not build new ones.
        block->resize(419, block->heightForWidth(419));
        QCOMPARE(cards[0]->width(), 419);
        QCOMPARE(cards[1]->y(), cards[0]->height() + 12);
        // Back to the section's own width, so the picture shows the normal layout and not the 419
        // px trial.
        block->resize(600, block->heightForWidth(600));
        test::saveSnapshot(s, QStringLiteral("performance_600"));
    }

    void barsRunHighestFirstInTheirColours()
    {
        const test::AppMotionScope motion(true);
        QWidget holder;
        auto *s = section(PerformanceSectionParams{fullBreakdown(), kRingAccent, false, {}, 1}, 600, &holder);
        QStringList order;
        QStringList percents;
        for (PerformanceSliceBar *bar : s->sliceBars()) {
            // Ten characters cut both olympiad names to the same "Olimpíada ", so their order is
            // proved by the percents list instead, 88 before 45.
            order << bar->slice().name.left(10);
            percents << bar->accuracyText() + bar->countText();
        }
        // The sort runs inside each group and the groups keep their own order, which is why
        // Álgebra at 81 comes after Matemática at 70.
        QCOMPARE(order, (QStringList{QStringLiteral("Olimpíada "), QStringLiteral("Olimpíada "), QStringLiteral("Natureza"),
                                     QStringLiteral("Matemática"), QStringLiteral("Álgebra"), QStringLiteral("Geometria"),
                                     QStringLiteral("Cinemática")}));
        QCOMPARE(percents, (QStringList{QStringLiteral("88%(40)"), QStringLiteral("45%(30)"), QStringLiteral("80%(12)"),
                                        QStringLiteral("70%(20)"), QStringLiteral("81%(25)"), QStringLiteral("62%(15)"),
                                        QStringLiteral("38%(9)")}));
        QCOMPARE(s->sliceBars().front()->drawnFraction(), 0.88); // reduced motion: full length at once
    }

    void barColourComesFromTheExactAccuracy_data()
    {
        QTest::addColumn<qint64>("attempts");
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("fraction");
        // The lower limits belong to the better colour: 80, 60 and 40 are still green, gold and
        // orange. The rows just below show that the unrounded value decides, so 79.6 is gold
        // though its text reads 80%.
        QTest::newRow("80 green") << qint64(5) << 80.0 << QColor(0xFF4CAF50) << 0.8;
        QTest::newRow("79.6 gold, shown as 80") << qint64(5) << 79.6 << QColor(0xFFECC855) << 0.796;
        QTest::newRow("60 gold") << qint64(8) << 60.0 << QColor(0xFFECC855) << 0.6;
        QTest::newRow("59.99 orange") << qint64(8) << 59.99 << QColor(0xFFFFA726) << 0.5999;
        QTest::newRow("40 orange") << qint64(8) << 40.0 << QColor(0xFFFFA726) << 0.4;
        QTest::newRow("39.9 red") << qint64(8) << 39.9 << QColor(0xFFEF5350) << 0.399;
        // Fewer than 5 attempts replace the colour but leave the length alone, so a grey bar can
        // still be full.
        QTest::newRow("4 attempts: grey, still whole at 100") << qint64(4) << 100.0 << QColor(0xFF808080) << 1.0;
        QTest::newRow("2 attempts: grey, half at 50") << qint64(2) << 50.0 << QColor(0xFF808080) << 0.5;
        // The fraction stops at 1 so the bar cannot run past its track, while the colour is still
        // the one for 80 and above.
        QTest::newRow("over 100 clamps") << qint64(9) << 130.0 << QColor(0xFF4CAF50) << 1.0;
    }
    void barColourComesFromTheExactAccuracy()
    {
        QFETCH(qint64, attempts);
        QFETCH(double, accuracy);
        QFETCH(QColor, colour);
        QFETCH(double, fraction);
        const PerformanceSlice s = ringSlice(QStringLiteral("X"), PerformanceKind::subject, attempts, accuracy);
        QCOMPARE(sliceBarColor(s), colour);
        // Dividing a percentage by 100 may differ in the last bit from the literal in the table,
        // hence the tiny tolerance.
        QVERIFY(std::abs(sliceBarFraction(s) - fraction) < 1e-12);
        // The exact comparison works because the value comes unchanged from the same literal in
        // the table.
        if (accuracy == 79.6) {
            PerformanceSliceBar bar(s, 1);
            QCOMPARE(bar.accuracyText(), QStringLiteral("80%"));
        }
        // Below the limit the count gives way to a short notice, so "(4)" is not shown.
        if (attempts < 5) {
            PerformanceSliceBar bar(s, 1);
            QCOMPARE(bar.countText(), QStringLiteral("(poucas questões)"));
        }
    }

    void barFillGrowsOver900ms()
    {
        const test::AppMotionScope motion(false);
        test::ManualAnimationClock clock;
        PerformanceSliceBar bar(ringSlice(QStringLiteral("OBMEP"), PerformanceKind::olympiad, 20, 50), 1);
        QCOMPARE(bar.drawnFraction(), 0.0);
        clock.advance(900);
        // The bar grows to its accuracy, 50 % as 0.5, not to the full width. With the clock at
        // exactly 900 ms it must have arrived.
        QCOMPARE(bar.drawnFraction(), 0.5);
    }

    void nameFitsAtTheTextScale_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("hasShortName");
        QTest::addColumn<QString>("shown");
        const QString label = QStringLiteral("Olimpíada Brasileira de Física");
        QTest::newRow("fits at 1") << 1.0 << true << label;
        QTest::newRow("too long at 1.6: the short name") << 1.6 << true << QStringLiteral("OBF");
        QTest::newRow("fits at 1 without a short name") << 1.0 << false << label;
        // The lone "…" is a marker for the test body, not the text expected on screen.
        QTest::newRow("too long at 1.6 without one: cut") << 1.6 << false << QStringLiteral("…");
    }
    void nameFitsAtTheTextScale()
    {
        QFETCH(double, scale);
        QFETCH(bool, hasShortName);
        QFETCH(QString, shown);
        const QString label = QStringLiteral("Olimpíada Brasileira de Física");
        PerformanceSliceBar bar(ringSlice(label, PerformanceKind::olympiad, 30, 45,
                                      hasShortName ? std::optional<QString>(QStringLiteral("OBF")) : std::nullopt),
                                scale);
        // The width is the same in all rows, so only the text scale and the short name decide what
        // fits.
        bar.resize(340, bar.height());
        test::showAndSettle(&bar);
        // Where the cut falls depends on the font's metrics, so only the ends are checked: the
        // name keeps its beginning, ends in the ellipsis and is shorter than the full label.
        if (shown == QStringLiteral("…")) {
            QVERIFY2(bar.shownName().endsWith(shown) && bar.shownName().size() < label.size(), qPrintable(bar.shownName()));
            QVERIFY(bar.shownName().startsWith(QStringLiteral("Olimp")));
        } else {
            QCOMPARE(bar.shownName(), shown);
        }
    }
};

KELVRA_TEST_CLASS(TestProfileLevelRing)
#include "tst_profile_level_ring.moc"
