// The avatar frame ring: the league tier by level at the tier edges, the tone colour, the
// badge colour and its text colour as tables; the spin on the manual animation clock (after
// the first show, again on a frame change, not on a tone change, never under reduced motion,
// never for a frame that does not spin), the painters' repaint rules, and that the spin
// turns the kept image without running a painter. With KELVRA_SNAPSHOT_DIR set, the nine
// frames are saved as one PNG.

#include "core/user/league/league_skin.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/widgets/profile_level_ring.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/header/avatar_frames_gallery.h"
#include "profile_view_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>

using namespace kelvra;

namespace {
// Differs from every tone, tier and fixed badge colour in the tables below, so a row that expects
// the accent cannot pass on some other colour.
const QColor kFrameAccent{0xFF7C83FF};

// Level and XP are set independently and nothing here checks that they fit together. The default
// level 12 lies inside ouro (10 to 17), which is why the liga row of the colour table expects gold
// without naming a level.
AvatarFrameRingParams frameParams(AvatarFrame frame, FrameTone tone = FrameTone::padrao, qint64 level = 12, qint64 xp = 3100)
{
    AvatarFrameRingParams p;
    p.userId = QStringLiteral("u1");
    p.name = QStringLiteral("Ana Souza");
    p.avatarConfig = Json::object();
    p.xp = xp;
    p.level = level;
    // The painter test draws on a square of the same size, and the avatar inside is expected at
    // 144 - 26 = 118.
    p.size = 144;
    p.accent = kFrameAccent;
    p.frame = frame;
    p.tone = tone;
    return p;
}
} // namespace

// The macro has to stand outside any namespace with the full type name, and before the first
// addColumn or QFETCH that uses the type. Without it these enums and the painter could not be
// table columns.
Q_DECLARE_METATYPE(kelvra::AvatarFrame)
Q_DECLARE_METATYPE(kelvra::FrameTone)
Q_DECLARE_METATYPE(kelvra::LeagueTier)
Q_DECLARE_METATYPE(kelvra::AvatarFramePainter)

namespace {
// Lets a table row state only the fields that matter to it. The default colour is an invalid
// QColor, which is also what a frame without a tone gets.
AvatarFramePainter fp(AvatarFrame frame, QColor colour = {}, LeagueTier tier = LeagueTier::bronze, double progress = 0)
{
    return AvatarFramePainter{frame, colour, tier, progress};
}
} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot it
// is named after, whose body then runs once per row with a newly built ring, so no state passes
// from row to row.
class TestProfileFrames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leagueFrameTakesTheTierOfTheLevel_data()
    {
        // Values streamed into a row must have exactly the column's type, hence qint64(4) below
        // rather than a plain 4, which would be an int and fail the type check.
        QTest::addColumn<qint64>("level");
        QTest::addColumn<LeagueTier>("tier");
        // The rows take both sides of each edge: 4 and 5, 9 and 10, 17 and 18, 29 and 30, 49 and
        // 50. A threshold moved by one level fails at least one of them.
        QTest::newRow("4 bronze") << qint64(4) << LeagueTier::bronze;
        QTest::newRow("5 prata") << qint64(5) << LeagueTier::prata;
        QTest::newRow("9 prata") << qint64(9) << LeagueTier::prata;
        QTest::newRow("10 ouro") << qint64(10) << LeagueTier::ouro;
        QTest::newRow("17 ouro") << qint64(17) << LeagueTier::ouro;
        QTest::newRow("18 platina") << qint64(18) << LeagueTier::platina;
        QTest::newRow("29 platina") << qint64(29) << LeagueTier::platina;
        QTest::newRow("30 diamante") << qint64(30) << LeagueTier::diamante;
        QTest::newRow("49 diamante") << qint64(49) << LeagueTier::diamante;
        QTest::newRow("50 mestre") << qint64(50) << LeagueTier::mestre;
    }
    void leagueFrameTakesTheTierOfTheLevel()
    {
        QFETCH(qint64, level);
        QFETCH(LeagueTier, tier);
        // True means reduced motion, so the ring rests from the start and its colours and text can
        // be read without advancing a clock.
        const test::AppMotionScope motion(true);
        // The tone is set although liga takes none: if gelo leaked into the badge, the fill would
        // differ from the tier's primary colour and the row would fail.
        const AvatarFrameRingParams p = frameParams(AvatarFrame::liga, FrameTone::gelo, level, 0);
        const AvatarFramePainter painter = framePainterFor(p);
        QCOMPARE(painter.tier, tier);
        QCOMPARE(painter.progress, 0.0); // zero XP: the thread track without a thread
        AvatarFrameRing ring(p);
        // The expected fill is looked up in the skin rather than written out, so changing a tier's
        // colour needs no change here.
        QCOMPARE(ring.badge()->fillColor(), LeagueSkin::of(tier).primary);
        QCOMPARE(ring.badge()->text(), QStringLiteral("Nv. %1").arg(level));
    }

    void toneAndBadgeColours_data()
    {
        QTest::addColumn<AvatarFrame>("frame");
        QTest::addColumn<FrameTone>("tone");
        QTest::addColumn<QColor>("painted"); // the painter's colour (invalid: the frame takes none)
        QTest::addColumn<QColor>("badge");
        QTest::addColumn<QColor>("text");
        const QColor gold(0xFFECC855);
        const QColor dark(0xFF1A1A1A);
        const QColor white(Qt::white);
        // padrao is resolved per frame rather than being one colour: aro and órbita fall back to
        // the accent passed in, while cometa has gold of its own.
        QTest::newRow("aro padrão: the accent") << AvatarFrame::aro << FrameTone::padrao << kFrameAccent << kFrameAccent << white;
        QTest::newRow("órbita padrão: the accent") << AvatarFrame::orbita << FrameTone::padrao << kFrameAccent << kFrameAccent << white;
        QTest::newRow("cometa padrão: gold") << AvatarFrame::cometa << FrameTone::padrao << gold << gold << dark;
        QTest::newRow("cometa gelo") << AvatarFrame::cometa << FrameTone::gelo << QColor(0xFF29B6F6) << QColor(0xFF29B6F6) << dark;
        QTest::newRow("laurel magenta") << AvatarFrame::laurel << FrameTone::magenta << QColor(0xFFFF4FD8) << QColor(0xFFFF4FD8) << white;
        QTest::newRow("aro esmeralda") << AvatarFrame::aro << FrameTone::esmeralda << QColor(0xFF4CAF50) << QColor(0xFF4CAF50) << white;
        // The badge still needs a fill when the painter takes no colour, so these frames bring a
        // fixed one. Here it is 0xFFFF5FA2, not the 0xFFFF4FD8 of the magenta that was chosen.
        QTest::newRow("holo ignores magenta") << AvatarFrame::holo << FrameTone::magenta << QColor() << QColor(0xFFFF5FA2) << white;
        QTest::newRow("aurora ignores ouro") << AvatarFrame::aurora << FrameTone::ouro << QColor() << QColor(0xFF29B6F6) << dark;
        QTest::newRow("brasa") << AvatarFrame::brasa << FrameTone::gelo << QColor() << QColor(0xFFFFA726) << dark;
        QTest::newRow("liga at 12: ouro") << AvatarFrame::liga << FrameTone::magenta << QColor() << gold << dark;
    }
    void toneAndBadgeColours()
    {
        QFETCH(AvatarFrame, frame);
        QFETCH(FrameTone, tone);
        QFETCH(QColor, painted);
        QFETCH(QColor, badge);
        QFETCH(QColor, text);
        const test::AppMotionScope motion(true);
        const AvatarFrameRingParams p = frameParams(frame, tone);
        // An invalid QColor equals only another invalid one, so the frames that take no colour
        // would fail this even with black.
        QCOMPARE(framePainterFor(p).color, painted);
        AvatarFrameRing ring(p);
        QCOMPARE(ring.badge()->fillColor(), badge);
        QCOMPARE(ring.badge()->textColor(), text);
    }

    void badgeTextColourFollowsTheLuminance_data()
    {
        QTest::addColumn<QColor>("badge");
        QTest::addColumn<bool>("dark");
        // By sRGB relative luminance the two closest rows are aurora blue at about 0.41, which
        // takes dark text, and esmeralda at about 0.33, which takes white. The switch has to lie
        // between them, so moving it can flip one of these two first.
        QTest::newRow("gold") << QColor(0xFFECC855) << true;
        QTest::newRow("aurora blue") << QColor(0xFF29B6F6) << true;
        QTest::newRow("silver") << QColor(0xFFC0C0C0) << true;
        QTest::newRow("holo pink") << QColor(0xFFFF5FA2) << false;
        QTest::newRow("magenta") << QColor(0xFFFF4FD8) << false;
        QTest::newRow("esmeralda") << QColor(0xFF4CAF50) << false;
        QTest::newRow("bronze") << QColor(0xFFCD7F32) << false;
    }
    void badgeTextColourFollowsTheLuminance()
    {
        QFETCH(QColor, badge);
        QFETCH(bool, dark);
        QCOMPARE(frameBadgeTextColor(badge), dark ? QColor(0xFF1A1A1A) : QColor(Qt::white));
    }

    void paintersRepaintByTheirRules_data()
    {
        QTest::addColumn<AvatarFramePainter>("before");
        QTest::addColumn<AvatarFramePainter>("after");
        QTest::addColumn<bool>("repaints");
        const QColor a(0xFF29B6F6);
        const QColor b(0xFFFF4FD8);
        using T = LeagueTier;
        // liga is compared by tier and progress, so its colour stays invalid in these three rows
        // and each changing row alters one field only.
        QTest::newRow("liga, same") << fp(AvatarFrame::liga, QColor(), T::ouro, 0.3) << fp(AvatarFrame::liga, QColor(), T::ouro, 0.3) << false;
        QTest::newRow("liga, tier") << fp(AvatarFrame::liga, QColor(), T::ouro, 0.3) << fp(AvatarFrame::liga, QColor(), T::platina, 0.3) << true;
        QTest::newRow("liga, progress") << fp(AvatarFrame::liga, QColor(), T::ouro, 0.3) << fp(AvatarFrame::liga, QColor(), T::ouro, 0.4) << true;
        QTest::newRow("aro, colour") << fp(AvatarFrame::aro, a) << fp(AvatarFrame::aro, b) << true;
        QTest::newRow("cometa, same colour") << fp(AvatarFrame::cometa, a) << fp(AvatarFrame::cometa, a) << false;
        QTest::newRow("laurel, colour") << fp(AvatarFrame::laurel, a) << fp(AvatarFrame::laurel, b) << true;
        QTest::newRow("órbita, colour") << fp(AvatarFrame::orbita, a) << fp(AvatarFrame::orbita, b) << true;
        QTest::newRow("holo never") << fp(AvatarFrame::holo, a) << fp(AvatarFrame::holo, b) << false;
        // Colour, tier and progress all change at once and still cause no repaint, because
        // aurora's picture depends on none of them.
        QTest::newRow("aurora never") << fp(AvatarFrame::aurora, a, T::bronze, 0) << fp(AvatarFrame::aurora, b, T::mestre, 1) << false;
        QTest::newRow("brasa never") << fp(AvatarFrame::brasa, a) << fp(AvatarFrame::brasa, b) << false;
        // Neither holo nor aurora repaints for its own fields, so the change of frame has to be
        // tested before the rules of the single frames.
        QTest::newRow("another frame") << fp(AvatarFrame::holo) << fp(AvatarFrame::aurora) << true;
    }
    void paintersRepaintByTheirRules()
    {
        QFETCH(AvatarFramePainter, before);
        QFETCH(AvatarFramePainter, after);
        QFETCH(bool, repaints);
        // The question is put to the new painter with the old one as argument.
        QCOMPARE(after.shouldRepaint(before), repaints);
    }

    void everyPainterDrawsOnItsRing()
    {
        // Each frame leaves paint on its ring (the top of the circle) and none at the centre.
        for (const AvatarFrameInfo &info : avatarFrames()) {
            // nivel is drawn by the separate level ring, as nivelHandsOverToTheLevelRing checks,
            // so it has no painter output to look at.
            if (info.frame == AvatarFrame::nivel)
                continue;
            // The format needs an alpha channel: the checks below tell paint from no paint by
            // alpha alone, starting from a fully transparent image.
            QImage image(144, 144, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            // Colour, tier and a half-full progress are all given, so whichever of them a frame
            // reads, there is something to draw.
            AvatarFramePainter{info.frame, kFrameAccent, LeagueTier::ouro, 0.5}.paint(p, 144);
            p.end();
            // Frames put their strokes at different depths, so the strongest alpha in the top 14
            // pixels of the middle column counts. The avatar is 26 narrower than the ring, about
            // 13 a side, so the scan covers the band outside it.
            int ringAlpha = 0;
            for (int y = 0; y < 14; ++y)
                ringAlpha = std::max(ringAlpha, image.pixelColor(72, y).alpha());
            // A faint glow is not enough: more than 100 of 255 asks for a real stroke. The key
            // names the failing frame, since the loop has no table rows to do so.
            QVERIFY2(ringAlpha > 100, info.key);
            QCOMPARE(image.pixelColor(72, 72).alpha(), 0);
            // Glows fade out before the square's corners.
            QVERIFY2(image.pixelColor(1, 1).alpha() < 2, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(info.key)).arg(image.pixelColor(1, 1).alpha())));
        }
    }

    void spinsInOnceAfterTheFirstShowWithoutRepaintingThePainter()
    {
        const test::AppMotionScope motion(false);
        // Created before the ring, so the ring's animation runs on it. Time then moves only
        // through advance(), and the values below do not depend on the speed of the machine.
        test::ManualAnimationClock clock;
        AvatarFrameRing ring(frameParams(AvatarFrame::orbita));
        // Turns run from -1, one whole turn back, up to 0 at rest. Building the ring alone does
        // not start the spin; the first show does.
        QCOMPARE(ring.turns(), -1.0); // the rest picture until it plays
        QVERIFY(!ring.spinning());
        test::showAndSettle(&ring);
        QVERIFY(ring.spinning());
        // layerPaints counts runs of the painter into the kept image, viewPaints the drawing of
        // the widget itself. The spin may raise only the second.
        QCOMPARE(ring.layerPaints(), 1);
        const int views = ring.viewPaints();
        // Half of the 2200 ms spin. The eased value is 1 - (1 - 0.5)^3 = 0.875, and -1 + 0.875
        // gives -0.125.
        clock.advance(1100);
        // Delivers the pending paint events, without which the paint counters would lag behind the
        // clock.
        QCoreApplication::processEvents();
        QVERIFY(std::abs(ring.turns() - (-0.125)) < 1e-9); // ease-out-cubic at half time: 7/8 of the turn
        clock.advance(1100);
        QCoreApplication::processEvents();
        // A fuzzy comparison with zero accepts only zero itself, so the spin has to land exactly
        // at rest and not merely close to it.
        QCOMPARE(ring.turns(), 0.0);
        QVERIFY(!ring.spinning());
        QVERIFY(ring.viewPaints() > views);
        QCOMPARE(ring.layerPaints(), 1);
    }

    void frameChangeSpinsAgainToneChangeOnlyRepaints()
    {
        const test::AppMotionScope motion(false);
        test::ManualAnimationClock clock;
        AvatarFrameRing ring(frameParams(AvatarFrame::cometa));
        test::showAndSettle(&ring);
        // Runs the spin of the first show to its end; otherwise spinning() could not tell an old
        // spin from one started by setParams.
        clock.advance(2200);
        QVERIFY(!ring.spinning());

        // Starting from the ring's current params changes one field only, so what follows can be
        // put down to the tone.
        AvatarFrameRingParams toned = ring.params();
        toned.tone = FrameTone::magenta;
        ring.setParams(toned);
        QVERIFY(!ring.spinning());
        // The new picture is drawn in the paint event, not inside setParams, so the count is read
        // only after events have run.
        QCoreApplication::processEvents();
        QCOMPARE(ring.layerPaints(), 2); // the colour changed
        QCOMPARE(ring.badge()->fillColor(), QColor(0xFFFF4FD8));

        AvatarFrameRingParams holo = ring.params();
        holo.frame = AvatarFrame::holo;
        ring.setParams(holo);
        // setParams starts the spin at once, back at -1, before any event is processed. The layer
        // count follows later: 1 for the first show, 2 for the tone, 3 for holo, and still 3 after
        // holo is given a tone it ignores.
        QVERIFY(ring.spinning());
        QCOMPARE(ring.turns(), -1.0);
        QCoreApplication::processEvents();
        QCOMPARE(ring.layerPaints(), 3);
        clock.advance(2200);
        AvatarFrameRingParams holoGold = ring.params();
        holoGold.tone = FrameTone::ouro; // holo takes no tone: the same picture
        ring.setParams(holoGold);
        QCoreApplication::processEvents();
        QCOMPARE(ring.layerPaints(), 3);
        QVERIFY(!ring.spinning());
    }

    void framesThatDoNotSpinAndReducedMotionRestAtOnce_data()
    {
        QTest::addColumn<AvatarFrame>("first");
        QTest::addColumn<AvatarFrame>("second");
        QTest::addColumn<bool>("reduced");
        QTest::newRow("aro does not spin") << AvatarFrame::liga << AvatarFrame::aro << false;
        // holo does spin when switched to, so this row shows that the new frame decides and not
        // the one being left.
        QTest::newRow("holo to aro: at rest") << AvatarFrame::holo << AvatarFrame::aro << false;
        // órbita spins on its first show in the earlier test, so here reduced motion alone keeps
        // it still.
        QTest::newRow("reduced: aro to órbita at rest") << AvatarFrame::aro << AvatarFrame::orbita << true;
        QTest::newRow("reduced: brasa to laurel at rest") << AvatarFrame::brasa << AvatarFrame::laurel << true;
    }
    void framesThatDoNotSpinAndReducedMotionRestAtOnce()
    {
        QFETCH(AvatarFrame, first);
        QFETCH(AvatarFrame, second);
        QFETCH(bool, reduced);
        const test::AppMotionScope motion(reduced);
        test::ManualAnimationClock clock;
        AvatarFrameRing ring(frameParams(first));
        test::showAndSettle(&ring);
        // Lets any spin of the first frame run out, so the checks below concern the change alone.
        clock.advance(2200);
        AvatarFrameRingParams next = ring.params();
        next.frame = second;
        ring.setParams(next);
        // Checked straight after setParams with no events in between: a frame at rest goes to 0
        // directly and does not pass through -1.
        QVERIFY(!ring.spinning());
        QCOMPARE(ring.turns(), 0.0);
    }

    void nivelHandsOverToTheLevelRing()
    {
        const test::AppMotionScope motion(true);
        AvatarFrameRing ring(frameParams(AvatarFrame::nivel));
        // The ring holds either the level ring, which brings its own badge, or a badge of its own,
        // and the accessor for the other one answers null. setParams swaps them in place, so both
        // must be asked for again after a frame change.
        QVERIFY(ring.levelRing());
        QVERIFY(!ring.badge());
        QCOMPARE(ring.levelRing()->badge()->text(), QStringLiteral("Nv. 12"));
        QCOMPARE(ring.levelRing()->params().accent, kFrameAccent);
        AvatarFrameRingParams other = ring.params();
        other.frame = AvatarFrame::aro;
        ring.setParams(other);
        QVERIFY(!ring.levelRing());
        QVERIFY(ring.badge());
    }

    void avatarTapsOnlyWithAnAction()
    {
        const test::AppMotionScope motion(true);
        AvatarFrameRing still(frameParams(AvatarFrame::brasa));
        QVERIFY(!still.avatar()->params().showEditBadge);
        // The edit badge has no switch of its own: it appears exactly when an onTap is passed, as
        // the second ring shows.
        QVERIFY(!still.avatar()->params().onTap);
        QCOMPARE(still.avatar()->width(), 144 - 26);
        int taps = 0;
        AvatarFrameRingParams p = frameParams(AvatarFrame::brasa);
        // The lambda holds a reference to taps, which is declared before the tappable ring and so
        // outlives it.
        p.onTap = [&] { ++taps; };
        AvatarFrameRing tappable(p);
        QVERIFY(tappable.avatar()->params().showEditBadge);
        test::tapCentre(tappable.avatar());
        QCOMPARE(taps, 1);
    }

    void snapshotOfTheNineFrames()
    {
        if (!test::snapshotsWanted())
            QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
        // With reduced motion the frames are at rest when the picture is taken, so no spin is
        // caught half way.
        const test::AppMotionScope motion(true);
        QWidget strip;
        strip.setAutoFillBackground(true);
        QPalette palette = strip.palette();
        palette.setColor(QPalette::Window, QColor(0xFF1A1A1A));
        strip.setPalette(palette);
        auto *row = new QHBoxLayout(&strip);
        // The rings are children of the strip, which lives on the stack and deletes them when the
        // test returns. nivel is included here, unlike in the painter test.
        for (const AvatarFrameInfo &info : avatarFrames())
            row->addWidget(new AvatarFrameRing(frameParams(info.frame, FrameTone::padrao), &strip));
        test::showAndSettle(&strip);
        test::saveSnapshot(&strip, QStringLiteral("frames_144"));
    }
};

KELVRA_TEST_CLASS(TestProfileFrames)
#include "tst_profile_frames.moc"
