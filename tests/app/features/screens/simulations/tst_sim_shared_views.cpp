// The shared simulation views drawn offscreen: the two easings against the Bézier curves
// they must be, the ring's sweep, gradient and end dot, the bar's fill and marker, the
// entrance's delay, offset and opacity, the count-up, the staged reveal in virtual time,
// the celebration played once with recording sound and haptics, the room badge, mode chip
// and medal, and the sample sheet at 1440×900 on the dark background.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/utils/audio_helper.h"
#include "features/screens/simulations/controllers/practice_now_controller.h"
#include "features/screens/simulations/widgets/shared/celebration_reason.h"
#include "features/screens/simulations/widgets/shared/practice_now_button.h"
#include "features/screens/simulations/widgets/shared/room_style_badge.h"
#include "features/screens/simulations/widgets/shared/sim_celebration_controller.h"
#include "features/screens/simulations/widgets/shared/sim_count_up.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "features/screens/simulations/widgets/shared/sim_medal_badge.h"
#include "features/screens/simulations/widgets/shared/sim_mode_chip.h"
#include "core/motion/sim_motion.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_step.h"
#include "features/screens/simulations/widgets/shared/sim_ring_painter.h"
#include "features/screens/simulations/widgets/shared/sim_score_ring.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"
#include "features/screens/simulations/widgets/shared/simulation_celebration.h"
#include "platform/async/clock.h"
#include "platform/system/audio_player.h"
#include "platform/system/haptics.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"
#include "support/coro_test.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <numbers>

using namespace kelvra;

namespace {

// Shared by the ring images, the dark hosts and the blending in over(), so the expected colours
// follow if it changes.
const QColor kSheetBackground(0xFF121212);

// y of a cubic Bézier easing at x, solved by bisection on its own parameter.
double bezierAt(double x, QPointF c1, QPointF c2)
{
    // One coordinate of a cubic whose end points are fixed at 0 and 1; a and b are that coordinate
    // of the two control points.
    const auto coord = [](double s, double a, double b) { return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s; };
    double lo = 0;
    double hi = 1;
    // Each pass halves the interval, so 60 passes go past the precision of a double. The search
    // relies on x growing with the parameter, which holds while both control points have their x
    // between 0 and 1.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (coord(mid, c1.x(), c2.x()) < x ? lo : hi) = mid;
    }
    return coord((lo + hi) / 2, c1.y(), c2.y());
}
// Half way through, this curve stands at about 0.875 and the quart one at about 0.915. The
// animation tests below multiply their end values by such figures.
double cubicAt(double x) { return bezierAt(x, {0.215, 0.61}, {0.355, 1.0}); }
double quartAt(double x) { return bezierAt(x, {0.165, 0.84}, {0.44, 1.0}); }

// The default side and stroke must stay equal to those of ringPoint(), or the tests would sample
// pixels beside the arc.
QImage ringImage(double progress, QColor color, int side = 120, qreal stroke = 10)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(kSheetBackground);
    QPainter p(&image);
    SimRingPainter(progress, color, stroke).paint(p, QSizeF(side, side));
    return image;
}

// A point of the arc's centre line, an angle clockwise from the top.
QPoint ringPoint(double degreesFromTop, int side = 120, qreal stroke = 10)
{
    // The centre line lies one stroke width in from the edge: for 120 and 10 the radius is 50, so
    // 0° is (60, 10), 90° is (110, 60) and 180° is (60, 110). The cosine is subtracted because y
    // grows downwards.
    const double a = degreesFromTop * std::numbers::pi / 180;
    const double r = side / 2.0 - stroke;
    return QPoint(int(std::lround(side / 2.0 + r * std::sin(a))), int(std::lround(side / 2.0 - r * std::cos(a))));
}

// Compares channel by channel and ignores alpha, so a caller that cares about transparency has to
// check it separately. The tolerance leaves room for antialiasing and rounding.
bool nearColor(QColor a, QColor b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The colour over the sheet's background at an opacity.
QColor over(QColor c, double opacity)
{
    // For the gold 0xECC855 at 0.14, red becomes 236 × 0.14 + 18 × 0.86 = 48.5, rounded to 49. The
    // result is opaque, ready to compare with a grabbed pixel.
    const auto mix = [&](int fg, int bg) { return int(std::lround(fg * opacity + bg * (1 - opacity))); };
    return QColor(mix(c.red(), kSheetBackground.red()), mix(c.green(), kSheetBackground.green()),
                  mix(c.blue(), kSheetBackground.blue()));
}

// The caller owns the host through the pointer, and the widgets parented to it go with it. Tests
// therefore create those with plain new and never delete them, except where the deletion itself is
// tested.
std::unique_ptr<QWidget> darkHost(QSize size)
{
    auto host = std::make_unique<QWidget>();
    host->setAutoFillBackground(true);
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, kSheetBackground);
    host->setPalette(palette);
    host->resize(size);
    return host;
}

// Returned without a parent; each caller hands it to the widget under test. The fixed size keeps a
// layout from stretching it away from the pixels that are sampled.
QWidget *solidBlock(QColor color, QSize size)
{
    auto *w = new QWidget;
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, color);
    w->setPalette(palette);
    w->setFixedSize(size);
    return w;
}

// Stands in for the audio backend: the players it creates make no sound and write the name of what
// they play into one shared list.
class SilentPlayers final : public system::AudioPlayers {
public:
    QStringList played;
    std::unique_ptr<system::AudioPlayer> create() override { return std::make_unique<Player>(played); }

private:
    class Player final : public system::AudioPlayer {
    public:
        explicit Player(QStringList &played) : m_played(played) {}
        void setVolume(double) override {}
        // Finishes without suspending and always reports success. It keeps the file name without
        // folder and last extension, so a path ending in "success.mp3" would be recorded as
        // "success".
        QCoro::Task<bool> load(QString path) override
        {
            m_name = QFileInfo(path).completeBaseName();
            co_return true;
        }
        [[nodiscard]] bool isPlaying() const override { return false; }
        void pause() override {}
        void rewind() override {}
        // The name is recorded here and not in load(), so a sound that is merely loaded does not
        // count as played.
        void play() override { m_played << m_name; }

    private:
        // A reference into the SilentPlayers that created this player, which must therefore
        // outlive it.
        QStringList &m_played;
        QString m_name;
    };
};

class RecordingHaptics final : public system::Haptics {
public:
    int medium = 0;
    int vibrations = 0;
    void mediumImpact() override { ++medium; }
    void vibrate() override { ++vibrations; }
};

// Switches reduced motion for a scope, so the setting is undone even when a failed check returns
// early. The destructor sets it to false instead of restoring the earlier value, so an inner
// instance would also end an outer one.
struct ReducedMotion {
    explicit ReducedMotion(bool on) { AppMotion::setReduced(on); }
    ~ReducedMotion() { AppMotion::setReduced(false); }
};

} // namespace

class TestSimSharedViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before the other tests. Text and icon glyphs are measured and drawn with
        // these fonts, and a failure here keeps the tests from running.
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        AppPaths::setDataFolder(test::buildDataPath());
    }
    // Runs before each data row as well as each plain test, so the played list starts empty for
    // every celebration row.
    void init()
    {
        AudioHelper::resetForTests();
        system::AudioPlayers::install(&m_players);
        m_players.played.clear();
    }
    // Takes the fake players out again after each row, so the global audio state does not keep
    // pointing at this object.
    void cleanup()
    {
        system::AudioPlayers::install(nullptr);
        AudioHelper::resetForTests();
    }

    void easingsAreTheBezierCurves_data()
    {
        QTest::addColumn<bool>("quart");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("apart"); // where Qt's polynomial of the same name is visibly off
        for (double x : {0.1, 0.25, 0.5, 0.8}) {
            // The exact comparisons of doubles work because x comes from the same literals. At 0.5
            // the cubic and Qt's polynomial both give about 0.875, so that row cannot tell them
            // apart; at 0.25 they give about 0.600 and 0.578.
            QTest::addRow("cubic %.2f", x) << false << x << (x == 0.25);
            QTest::addRow("quart %.2f", x) << true << x << (x == 0.1 || x == 0.5);
        }
    }
    void easingsAreTheBezierCurves()
    {
        QFETCH(bool, quart);
        QFETCH(double, x);
        QFETCH(bool, apart);
        const QEasingCurve curve = quart ? sim_motion::easeOutQuart() : sim_motion::easeOutCubic();
        const double expected = quart ? quartAt(x) : cubicAt(x);
        QVERIFY2(std::abs(curve.valueForProgress(x) - expected) < 0.002,
                 qPrintable(QStringLiteral("%1 vs %2").arg(curve.valueForProgress(x)).arg(expected)));
        // Shows that the check above has teeth: on the marked rows Qt's built-in curve misses the
        // expected value by more than 0.015, well outside the 0.002 allowed, so swapping it in
        // would fail.
        const QEasingCurve polynomial(quart ? QEasingCurve::OutQuart : QEasingCurve::OutCubic);
        if (apart)
            QVERIFY(std::abs(polynomial.valueForProgress(x) - expected) > 0.015);
    }

    void ringDrawsItsSweep_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("inside");  // degrees from the top on the arc, -1 none
        QTest::addColumn<double>("outside"); // degrees from the top on the bare track, -1 none
        QTest::addColumn<bool>("dot");
        // A quarter sweeps from 0° to 90°, so 45° lies in the middle of the arc and 180° is well
        // clear of it and of the end dot.
        QTest::newRow("quarter") << 0.25 << 45.0 << 180.0 << true;
        QTest::newRow("three quarters") << 0.75 << 200.0 << 315.0 << true;
        QTest::newRow("full") << 1.0 << 180.0 << -1.0 << true;
        QTest::newRow("over full is full") << 1.3 << 300.0 << -1.0 << true;
        QTest::newRow("zero: the track only") << 0.0 << -1.0 << 90.0 << false;
    }
    void ringDrawsItsSweep()
    {
        QFETCH(double, progress);
        QFETCH(double, inside);
        QFETCH(double, outside);
        QFETCH(bool, dot);
        const QColor red(0xFFEF5350);
        const QImage image = ringImage(progress, red);
        if (inside >= 0) {
            const QColor c = image.pixelColor(ringPoint(inside));
            // Wants the arc's red, which rules out both the dark background, with a red of 18, and
            // the white dot, with a high green.
            QVERIFY2(c.red() > 150 && c.green() < 120, qPrintable(c.name()));
        }
        if (outside >= 0)
            QVERIFY2(nearColor(image.pixelColor(ringPoint(outside)), sim_motion::kTrack), qPrintable(image.pixelColor(ringPoint(outside)).name()));
        // The end dot: white at 90 % on the arc's end.
        const QPoint end = ringPoint(360 * std::min(progress, 1.0));
        // The sweep is capped at a full turn, so for 1.0 and 1.3 the dot is looked for at 360°,
        // the top. For 0.25 it is at 90°, the point (110, 60).
        const QColor atEnd = image.pixelColor(end);
        // Checked both ways: the dot must be there when expected and absent otherwise. The arc's
        // own green is just 83, so passing 200 takes the white.
        QCOMPARE(atEnd.green() > 200 && atEnd.blue() > 200, dot);
        // At zero the whole image is searched, since a stray dot might be drawn somewhere other
        // than at the top.
        if (!dot) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY(image.pixelColor(x, y).green() < 120);
        }
    }

    void ringGradientRunsClockwiseFromNineOClock()
    {
        // Stop 0 (65 %) sits just clockwise of 9 o'clock, the full colour from 60 % of the turn.
        const QColor blue(0xFF29B6F6);
        const QImage image = ringImage(1.0, blue);
        // 275° is 5° past 9 o'clock, close to the gradient's start. 180° is 270° further round
        // from 9 o'clock, 75 % of the turn and so beyond the 60 % where the colour is full.
        const QColor start = image.pixelColor(ringPoint(275));
        const QColor full = image.pixelColor(ringPoint(180));
        QVERIFY2(full.blue() - start.blue() > 30, qPrintable(start.name() + QLatin1Char(' ') + full.name()));
        QVERIFY(nearColor(full, blue, 12));
    }

    void ringFillsOverItsDurationOrAtOnce_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void ringFillsOverItsDurationOrAtOnce()
    {
        QFETCH(bool, reduced);
        // Set before the ring is built, as the ring must see the setting when it starts. The
        // animation clock likewise comes before the host, so it outlives the widgets it drives.
        ReducedMotion motion(reduced);
        test::ManualAnimationClock clock;
        auto host = darkHost({200, 200});
        auto *ring = new SimScoreRing(80, QColor(0xFF4CAF50), 120, 10, new QLabel(QStringLiteral("80%")), host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        if (reduced) {
            QCOMPARE(ring->progress(), 0.8);
            return;
        }
        // Half of the 900 ms fill: the ring should stand at 0.8 × 0.915, about 0.73. A linear fill
        // would give 0.4.
        clock.advance(450);
        QVERIFY2(std::abs(ring->progress() - 0.8 * quartAt(0.5)) < 0.01, qPrintable(QString::number(ring->progress())));
        clock.advance(450);
        QCOMPARE(ring->progress(), 0.8);
        // A score above 100 is accepted and the ring ends at a full turn. The new fill again takes
        // 900 ms.
        ring->setScore(130);
        clock.advance(900);
        QCOMPARE(ring->progress(), 1.0);
    }

    void barDrawsFillAndMarker_data()
    {
        QTest::addColumn<double>("fill");
        QTest::addColumn<double>("marker"); // -1: none
        QTest::addColumn<int>("markerLeft"); // the tick's first column, -1 none
        // The expected columns fit a tick two pixels wide, centred on its fraction and kept inside
        // the 200 px bar: 0.25 gives 50 − 1 = 49, while 0 and 1 are pushed in to 0 and 198.
        QTest::newRow("marker at 0 on the left edge") << 0.5 << 0.0 << 0;
        QTest::newRow("marker at 1 on the right edge") << 0.5 << 1.0 << 198;
        QTest::newRow("marker in the middle") << 0.5 << 0.25 << 49;
        QTest::newRow("marker past 1 clamps") << 0.5 << 2.0 << 198;
        QTest::newRow("no marker") << 0.5 << -1.0 << -1;
        QTest::newRow("fill past 1 clamps") << 1.5 << -1.0 << -1;
    }
    void barDrawsFillAndMarker()
    {
        QFETCH(double, fill);
        QFETCH(double, marker);
        QFETCH(int, markerLeft);
        ReducedMotion motion(true);
        auto host = darkHost({200, 8});
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The table's -1 becomes an empty optional here; a marker of 0 is a real marker on the
        // left edge.
        auto *bar = new SimStatBar(fill, QColor(0xFF4CAF50), 8, marker >= 0 ? std::optional<double>(marker) : std::nullopt);
        layout->addWidget(bar);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // The columns in the table assume exactly this width, so a layout change should fail here
        // and not as a puzzling colour mismatch.
        QCOMPARE(bar->width(), 200);
        const QImage image = host->grab().toImage();
        const int right = int(200 * std::min(fill, 1.0));
        // Filled up to its fraction, bare track well beyond the glow.
        QVERIFY(image.pixelColor(right - 6, 4).green() > 120);
        // A fill of 0.5 ends at column 100, so 94 is sampled as filled and 130 as track. A full
        // bar has no track left to sample and skips this check.
        if (right < 170)
            QVERIFY(nearColor(image.pixelColor(right + 30, 4), sim_motion::kTrack));
        // Stays at -1 when no column matches, which is the value the table gives for a bar without
        // a marker.
        int first = -1;
        for (int x = 0; x < 200 && first < 0; ++x)
            if (nearColor(image.pixelColor(x, 4), sim_motion::kMarker, 10))
                first = x;
        QCOMPARE(first, markerLeft);
    }

    void barFillsEased()
    {
        test::ManualAnimationClock clock;
        auto host = darkHost({200, 8});
        auto *bar = new SimStatBar(0.6, QColor(0xFFECC855), 8, std::nullopt, std::nullopt, host.get());
        bar->resize(200, 8);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // 270 of 900 ms is 0.3 of the time, where the quart curve is at about 0.76, so the bar
        // should show about 0.46 of its width.
        clock.advance(270);
        QVERIFY2(std::abs(bar->shownFill() - 0.6 * quartAt(0.3)) < 0.01, qPrintable(QString::number(bar->shownFill())));
        clock.advance(630);
        QCOMPARE(bar->shownFill(), 0.6);
    }

    void entranceWaitsThenSlidesAndFades_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("wait"); // the delay the index gives
        QTest::newRow("index 0") << 0 << 0;
        // Each index adds 60 ms, so 3 waits 180 ms. The count stops at 8, so 20 waits 480 ms
        // instead of 1200.
        QTest::newRow("index 3") << 3 << 180;
        QTest::newRow("index 20 waits like 8") << 20 << 480;
        QTest::newRow("negative index waits nothing") << -3 << 0;
    }
    void entranceWaitsThenSlidesAndFades()
    {
        QFETCH(int, index);
        QFETCH(int, wait);
        test::ManualAnimationClock clock;
        auto host = darkHost({200, 120});
        auto *block = solidBlock(QColor(0xFFEF5350), {100, 40});
        auto *entrance = new SimEntrance(block, index, 22, 0, host.get());
        entrance->move(0, 40);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        const ui::EntranceEffect *effect = ui::EntranceEffect::of(block);
        QVERIFY(effect);
        if (wait > 0) {
            // Stops one millisecond short of the delay to show that nothing has begun, then steps
            // onto it so that the next advance measures the slide alone.
            clock.advance(wait - 1);
            QCOMPARE(effect->opacity(), 0.0);
            clock.advance(1);
        }
        // Half of the 420 ms slide. With the curve at about 0.875, the opacity is 0.875 and the
        // remaining offset 22 × 0.125 = 2.75 px.
        clock.advance(210);
        const double e = cubicAt(0.5);
        QVERIFY2(std::abs(effect->opacity() - e) < 0.01, qPrintable(QString::number(effect->opacity())));
        QVERIFY(std::abs(effect->offset().y() - 22 * (1 - e)) < 0.1);
        QCOMPARE(effect->offset().x(), 0.0);
        // Drawn shifted and see-through: the block's top rows are still background.
        const QImage frame = host->grab().toImage();
        // The block belongs at rows 40 to 79 but is still drawn 2.75 px lower, so its first row
        // shows background. Row 60 is well inside it and shows the block's colour blended at the
        // current opacity.
        QVERIFY(nearColor(frame.pixelColor(50, 40), kSheetBackground));
        QVERIFY2(nearColor(frame.pixelColor(50, 60), over(QColor(0xFFEF5350), e), 8), qPrintable(frame.pixelColor(50, 60).name()));
        clock.advance(210);
        // With the slide over, a row that was still uncovered near the top now has the block's
        // full colour.
        QVERIFY(nearColor(host->grab().toImage().pixelColor(50, 41), QColor(0xFFEF5350)));
    }

    void entranceUnderReducedMotionShowsAtOnce()
    {
        ReducedMotion motion(true);
        auto host = darkHost({200, 80});
        auto *block = solidBlock(QColor(0xFF29B6F6), {100, 40});
        // Index 5 would otherwise wait 300 ms and start 16 px lower. Under reduced motion no
        // effect is attached at all, so the row just below the top already has the block's colour
        // without any clock being advanced.
        new SimEntrance(block, 5, 16, 0, host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QVERIFY(!ui::EntranceEffect::of(block));
        QVERIFY(nearColor(host->grab().toImage().pixelColor(50, 1), QColor(0xFF29B6F6)));
    }

    void countUpCountsAndRetargets()
    {
        test::ManualAnimationClock clock;
        auto host = darkHost({200, 60});
        auto *count = SimCountUp::percent(72, ui::font(ui::TextStyle{24, ui::FontWeight::Bold}), Qt::white, std::nullopt, host.get());
        count->resize(200, 40);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Half of the 1100 ms count: 72 × 0.875 is about 63.
        clock.advance(550);
        QVERIFY(std::abs(count->shownValue() - 72 * cubicAt(0.5)) < 0.1);
        const double midway = count->shownValue();
        // Retargeting in mid-flight must not make the number jump, so the shown value is compared
        // before any more time passes. The new count then needs a full 1100 ms to reach 10.
        count->setTarget(10);
        // From where it is, not from 0.
        QCOMPARE(count->shownValue(), midway);
        clock.advance(1100);
        QCOMPARE(count->shownText(), u"10%");
        // A count with its own text and duration. The formatter gets a double and cuts it to a
        // whole number, so the last frame must reach 1234 exactly, or the text would read 1233.
        auto *custom = new SimCountUp(1234, ui::font(ui::TextStyle{}), Qt::white, [](double v) -> QString { return QStringLiteral("%1 XP").arg(qint64(v)); },
                                      std::chrono::milliseconds(200), host.get());
        // A child added to a host that is already visible stays hidden until it is shown
        // explicitly.
        custom->show();
        clock.advance(200);
        QCOMPARE(custom->shownText(), u"1234 XP");
    }

    void countUpUnderReducedMotionShowsTheEnd()
    {
        ReducedMotion motion(true);
        auto host = darkHost({200, 60});
        auto *count = SimCountUp::percent(72, ui::font(ui::TextStyle{}), Qt::white, std::nullopt, host.get());
        auto *integer = SimCountUp::integer(1500, ui::font(ui::TextStyle{}), Qt::white, host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QCOMPARE(count->shownText(), u"72%");
        QCOMPARE(integer->shownText(), u"1500");
    }

    void revealRunsOnceInVirtualTime()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
        SimRevealController reveal;
        QCOMPARE(reveal.step(), 0);
        QList<QPair<int, qint64>> seen;
        const qint64 t0 = Clock::nowMs();
        // Stores each step with the virtual time at which it was announced, so the final
        // comparison covers order, timing and unwanted extra signals at once.
        connect(&reveal, &SimRevealController::changed, this, [&] { seen.append({reveal.step(), Clock::nowMs() - t0}); });
        auto run = test::startTask(reveal.start());
        // A second start during the run returns at once and must not disturb the first; a second
        // run would leave extra entries in the list.
        auto again = test::startTask(reveal.start());
        QVERIFY(again.finished());
        // Starting hides the content by going from the resting step 0 to -1 straight away, before
        // any waiting.
        QCOMPARE(reveal.step(), -1);
        // A chance for a shorter wait to show itself before the clock reaches 550 ms.
        clock.advance(std::chrono::milliseconds(540));
        // This is real time, letting the event loop deliver anything already due. A step that came
        // too early would be recorded at 540 and fail the final comparison.
        QTest::qWait(30);
        clock.advance(std::chrono::milliseconds(10));
        QTRY_COMPARE(reveal.step(), 0);
        // One wait at a time, and the step must arrive before the clock moves on, or it would be
        // recorded with a later time. The steps land at 550 + 750 = 1300, then 2050 and 2800 ms.
        for (int step = 1; step <= 3; ++step) {
            clock.advance(std::chrono::milliseconds(750));
            QTRY_COMPARE(reveal.step(), step);
        }
        QTRY_VERIFY(run.finished());
        const QList<QPair<int, qint64>> expected{{-1, 0}, {0, 550}, {1, 1300}, {2, 2050}, {3, 2800}};
        QCOMPARE(seen, expected);
    }

    // A cadence without a first wait: step 0 in the start's own turn, the steps its wait
    // apart, and each block sliding in over the cadence's appearance, not the default's.
    void revealOnItsCadence()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
        // Two clocks are at work: the fixed clock drives the waits between steps and this one the
        // slide of each block, so the slide can be measured after the steps are through.
        test::ManualAnimationClock animation;
        const SimRevealController::Cadence cadence{std::chrono::milliseconds(0), std::chrono::milliseconds(30), std::chrono::milliseconds(200)};
        auto host = darkHost({200, 200});
        auto *layout = new QVBoxLayout(host.get());
        SimRevealController reveal(cadence);
        // First wait, three steps and the last block's appearance: 0 + 3 × 30 + 200 = 290 ms.
        QCOMPARE(reveal.length(), std::chrono::milliseconds(290));
        auto *last = new SimRevealStep(&reveal, 3, solidBlock(QColor(0xFF8B45A3), {100, 30}));
        layout->addWidget(last);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QList<QPair<int, qint64>> seen;
        const qint64 t0 = Clock::nowMs();
        connect(&reveal, &SimRevealController::changed, this, [&] { seen.append({reveal.step(), Clock::nowMs() - t0}); });
        auto run = test::startTask(reveal.start());
        // A plain compare, not a retrying one: without a first wait, step 0 must be reached before
        // start() hands back control. The list below still holds -1 first, both at 0 ms.
        QCOMPARE(reveal.step(), 0);
        for (int step = 1; step <= 3; ++step) {
            clock.advance(std::chrono::milliseconds(30));
            QTRY_COMPARE(reveal.step(), step);
        }
        QTRY_VERIFY(run.finished());
        const QList<QPair<int, qint64>> expected{{-1, 0}, {0, 0}, {1, 30}, {2, 60}, {3, 90}};
        QCOMPARE(seen, expected);
        // Half of this cadence's 200 ms. With the default 420 ms the block would be much less far
        // along, so the check shows which duration is used.
        animation.advance(100);
        QVERIFY(std::abs(last->shown() - cubicAt(0.5)) < 0.01);
        animation.advance(100);
        QCOMPARE(last->shown(), 1.0);
    }

    void revealDisposedDuringTheFirstWait()
    {
        ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
        SimRevealController reveal;
        int notifications = 0;
        connect(&reveal, &SimRevealController::changed, this, [&] { ++notifications; });
        auto run = test::startTask(reveal.start());
        clock.advance(std::chrono::milliseconds(300));
        // Falls inside the 550 ms first wait. The clock then runs 3000 ms further, longer than a
        // whole reveal, to show that the task still ends but moves no step.
        reveal.dispose();
        clock.advance(std::chrono::milliseconds(3000));
        QTRY_VERIFY(run.finished());
        QCOMPARE(reveal.step(), -1);
        // The single notification is the -1 from start(). Nothing is announced after dispose(),
        // and revealAll() has no effect either.
        QCOMPARE(notifications, 1);
        reveal.revealAll();
        QCOMPARE(reveal.step(), -1);
    }

    void revealStepsAppearWithTheirStep()
    {
        test::ManualAnimationClock animation;
        auto host = darkHost({200, 200});
        auto *layout = new QVBoxLayout(host.get());
        SimRevealController reveal;
        QList<SimRevealStep *> steps;
        for (int i = 0; i < 4; ++i) {
            steps << new SimRevealStep(&reveal, i, solidBlock(QColor(0xFF8B45A3), {100, 30}));
            layout->addWidget(steps.last());
        }
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // Step 0 is where a new controller stands.
        QCOMPARE(steps[0]->shown(), 1.0);
        QCOMPARE(steps[1]->shown(), 0.0);
        // Jumps to the last step, so the blocks do not wait for one another: step 3 is half way
        // through its 420 ms slide after 210 ms.
        reveal.revealAll();
        animation.advance(210);
        QVERIFY(std::abs(steps[3]->shown() - cubicAt(0.5)) < 0.01);
        animation.advance(210);
        for (SimRevealStep *step : steps)
            QCOMPARE(step->shown(), 1.0);
        // Declared this late so that it applies only to the step created below, which is complete
        // as soon as revealAll() returns.
        ReducedMotion motion(true);
        SimRevealController fresh;
        auto *instant = new SimRevealStep(&fresh, 2, solidBlock(Qt::white, {50, 20}), host.get());
        fresh.revealAll();
        QCOMPARE(instant->shown(), 1.0);
    }

    void celebrationPlaysOnce_data()
    {
        QTest::addColumn<bool>("reason");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("confetti");
        QTest::addColumn<int>("pulses"); // sound and haptic each
        // The sound and the haptic pulse do not depend on the confetti: reduced motion drops the
        // confetti alone, while a missing reason or a hidden view suppresses everything.
        QTest::newRow("high score") << true << false << true << true << 1;
        QTest::newRow("reduced motion: no confetti") << true << true << true << false << 1;
        QTest::newRow("no reason: nothing") << false << false << true << false << 0;
        QTest::newRow("not shown: nothing") << true << false << false << false << 0;
    }
    void celebrationPlaysOnce()
    {
        QFETCH(bool, reason);
        QFETCH(bool, reduced);
        QFETCH(bool, shown);
        QFETCH(bool, confetti);
        QFETCH(int, pulses);
        ReducedMotion motion(reduced);
        RecordingHaptics haptics;
        // Puts the recorder in place of the system haptics for this scope. The recorder is
        // declared first so that it is still alive when the seam is removed.
        system::ScopedSeam<system::Haptics> seam(haptics);
        auto host = darkHost({300, 300});
        SimCelebrationController controller;
        auto *view = new SimulationCelebration(solidBlock(Qt::gray, {200, 200}),
                                               reason ? std::optional(CelebrationReason::highScore) : std::nullopt, &controller,
                                               host.get());
        view->resize(300, 300);
        if (shown) {
            host->show();
            QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        }
        // Played twice on purpose; the expected pulse count of 1 shows that the second call adds
        // nothing.
        controller.play();
        controller.play();
        // Without a reason the view may have no confetti at all, so the pointer is tested before
        // it is asked whether it is playing.
        QCOMPARE(view->confetti() && view->confetti()->isPlaying(), confetti);
        if (confetti) {
            QCOMPARE(view->confetti()->particleCount(), 18);
            // Thrown downwards from the top centre.
            for (const auto &piece : view->confetti()->particles())
                QVERIFY(piece.velocity.y() > 0);
        }
        QCOMPARE(haptics.medium, pulses);
        // The pulse is counted during play(), but the sound is loaded through a task first, so its
        // name is waited for.
        if (pulses)
            QTRY_COMPARE(m_players.played, QStringList{QStringLiteral("success")});
        else
            QCOMPARE(m_players.played, QStringList());
    }

    void celebrationFollowsItsController()
    {
        RecordingHaptics haptics;
        system::ScopedSeam<system::Haptics> seam(haptics);
        auto host = darkHost({200, 200});
        SimCelebrationController first;
        SimCelebrationController second;
        auto *view = new SimulationCelebration(solidBlock(Qt::gray, {100, 100}), std::nullopt, &first, host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QVERIFY(!view->confetti());
        // The confetti exists only with a reason: the view starts without one, and giving it a
        // reason later creates it.
        view->setReason(CelebrationReason::improved);
        QVERIFY(view->confetti());
        // Moving to another controller must also let go of the old one, so first.play() gives no
        // pulse while second.play() gives one.
        view->setController(&second);
        first.play();
        QCOMPARE(haptics.medium, 0);
        second.play();
        QCOMPARE(haptics.medium, 1);
        // The controller outlives its view here. The view has to detach itself when destroyed, or
        // the next play() would reach a deleted widget.
        delete view;
        QVERIFY(!second.attached());
        second.play();
        QCOMPARE(haptics.medium, 1);
        QCOMPARE(celebrationReasonDebugText(CelebrationReason::firstEver), u"CelebrationReason.firstEver");
    }

    void roomBadgeChoosesColourAndIcon_data()
    {
        QTest::addColumn<QString>("colorKey"); // "-": none
        QTest::addColumn<QString>("iconKey");
        QTest::addColumn<SimulationMode>("mode");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<uint>("glyph");
        QTest::newRow("chosen colour and icon") << "gold" << "rocket" << SimulationMode::classic << QColor(0xFFECC855) << 0xE286u;
        // An unknown colour and a missing one are different cases: the unknown key falls back to
        // violet whatever the mode, the missing one to the mode's own colour. For icons both cases
        // lead to the mode's icon.
        QTest::newRow("unknown colour is violet") << "magenta" << "atom" << SimulationMode::duel << QColor(0xFF8B45A3) << 0xE3D7u;
        QTest::newRow("no colour: the mode's") << "-" << "star" << SimulationMode::weekly << QColor(0xFF4CAF50) << 0xE176u;
        QTest::newRow("unknown icon: the mode's") << "cyan" << "banana" << SimulationMode::lightning << QColor(0xFF4FC3E0) << 0xE1B4u;
        QTest::newRow("nothing chosen: practice") << "-" << "-" << SimulationMode::practice << QColor(0xFFFFA726) << 0xE180u;
    }
    void roomBadgeChoosesColourAndIcon()
    {
        QFETCH(QString, colorKey);
        QFETCH(QString, iconKey);
        QFETCH(SimulationMode, mode);
        QFETCH(QColor, color);
        QFETCH(uint, glyph);
        // Turns the table's "-" into an empty optional, so that "nothing chosen" stays distinct
        // from a key that is not known.
        const auto key = [](const QString &k) { return k == QLatin1String("-") ? std::nullopt : std::optional<QString>(k); };
        auto host = darkHost({60, 60});
        auto *badge = new RoomStyleBadge(key(colorKey), key(iconKey), mode, 48, host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QCOMPARE(badge->color(), color);
        QCOMPARE(uint(badge->glyph()), glyph);
        const QImage image = host->grab().toImage();
        // Filled at 14 % inside the border, the glyph in the full colour at the centre.
        QVERIFY2(nearColor(image.pixelColor(4, 24), over(color, 0.14), 4), qPrintable(image.pixelColor(4, 24).name()));
        // Searches the middle of the badge instead of testing one pixel, since where the strokes
        // fall depends on the glyph. The tolerance of 20 allows for their softened edges.
        bool glyphDrawn = false;
        for (int y = 12; y < 36; ++y)
            for (int x = 12; x < 36; ++x)
                glyphDrawn = glyphDrawn || nearColor(image.pixelColor(x, y), color, 20);
        QVERIFY(glyphDrawn);
    }

    void modeChipNamesTheMode()
    {
        SimModeChip classic(SimulationMode::classic);
        // Classic mode gets no chip: it collapses to zero size so that it takes no room in a row.
        QCOMPARE(classic.sizeHint(), QSize(0, 0));
        QCOMPARE(classic.width(), 0);
        auto host = darkHost({240, 40});
        auto *weekly = new SimModeChip(SimulationMode::weekly, host.get());
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        QCOMPARE(weekly->label(), u"Desafio da semana");
        QVERIFY(weekly->width() > 100);
        const QImage image = weekly->grab().toImage();
        // Counts pixels close to the mode's green to show that something was really drawn in that
        // colour, without depending on exact glyph shapes.
        int green = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                green += nearColor(image.pixelColor(x, y), QColor(0xFF4CAF50), 30) ? 1 : 0;
        QVERIFY(green > 20);
    }

    void medalColourAndTooltip_data()
    {
        QTest::addColumn<QString>("medal");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("gold") << "gold" << QColor(0xFFECC855) << "Medalha de ouro";
        QTest::newRow("silver") << "silver" << QColor(0xFFC0C0C0) << "Medalha de prata";
        QTest::newRow("bronze") << "bronze" << QColor(0xFFCD7F32) << "Medalha de bronze";
        // An unknown medal is still drawn, in grey, and its tooltip ends after "de " because there
        // is no name to add.
        QTest::newRow("another key") << "platinum" << QColor(0xFF808080) << "Medalha de ";
    }
    void medalColourAndTooltip()
    {
        QFETCH(QString, medal);
        QFETCH(QColor, color);
        QFETCH(QString, tooltip);
        SimMedalBadge badge(medal, 24);
        QCOMPARE(badge.toolTip(), tooltip);
        QCOMPARE(badge.size(), QSize(24, 24));
        const QImage image = badge.grab().toImage();
        // Alpha is checked here because nearColor() ignores it; a nearly transparent edge pixel
        // must not count as the medal.
        bool drawn = false;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                drawn = drawn || (image.pixelColor(x, y).alpha() > 200 && nearColor(image.pixelColor(x, y), color, 10));
        QVERIFY(drawn);
        // No medal is not the same as an unknown one: the badge takes no space and has no tooltip.
        SimMedalBadge none(std::nullopt, 24);
        QCOMPARE(none.size(), QSize(0, 0));
        QVERIFY(none.toolTip().isEmpty());
    }

    void sampleSheetAtDesktopSize()
    {
        // Puts the animated widgets straight into their final state, so the picture does not
        // depend on when it is taken.
        ReducedMotion motion(true);
        auto page = darkHost({1440, 900});
        auto *grid = new QGridLayout(page.get());
        grid->setContentsMargins(48, 48, 48, 48);
        grid->setSpacing(24);
        const QFont big = ui::font(ui::TextStyle{22, ui::FontWeight::Bold});
        // Scores with their colours. 0 and 100 are the two ends checked by pixel below; 62 is
        // there for the picture.
        const QList<std::pair<double, QColor>> rings{{0, QColor(0xFF8B45A3)}, {62, QColor(0xFF29B6F6)}, {100, QColor(0xFF4CAF50)}};
        QList<SimScoreRing *> ringViews;
        for (int i = 0; i < rings.size(); ++i) {
            auto *label = SimCountUp::percent(qint64(rings[i].first), big, Qt::white);
            ringViews << new SimScoreRing(rings[i].first, rings[i].second, 120, 10, label);
            grid->addWidget(ringViews.last(), 0, i, Qt::AlignCenter);
        }
        auto *bars = new QVBoxLayout;
        bars->addWidget(new SimStatBar(0.72, QColor(0xFFECC855), 10));
        bars->addWidget(new SimStatBar(0.45, QColor(0xFF29B6F6), 10, 0.6));
        bars->addWidget(new SimStatBar(0.9, QColor(0xFFEF5350), 10, 0.0, QColor(Qt::white)));
        bars->addWidget(new SimStatBar(0.3, QColor(0xFF4CAF50), 10, 1.0));
        grid->addLayout(bars, 0, 3);
        auto *chips = new QHBoxLayout;
        auto *badges = new QHBoxLayout;
        // Goes through all modes with no colour or icon chosen, so the badges show the modes' own
        // defaults. Classic adds a badge but no visible chip.
        for (SimulationMode mode : SimulationModeExt::all) {
            chips->addWidget(new SimModeChip(mode));
            badges->addWidget(new RoomStyleBadge(std::nullopt, std::nullopt, mode, 48));
        }
        for (const char *key : {"violet", "gold", "cyan", "blue", "green", "orange", "red", "pink"})
            badges->addWidget(new RoomStyleBadge(QString::fromLatin1(key), QStringLiteral("trophy"), SimulationMode::classic, 48));
        chips->addStretch();
        badges->addStretch();
        grid->addLayout(chips, 1, 0, 1, 4);
        grid->addLayout(badges, 2, 0, 1, 4);
        auto *medals = new QHBoxLayout;
        for (const char *m : {"gold", "silver", "bronze"})
            medals->addWidget(new SimMedalBadge(QString::fromLatin1(m), 32));
        medals->addStretch();
        grid->addLayout(medals, 3, 0, 1, 2);
        auto *idle = new PracticeNowButton(std::nullopt);
        auto *busyButton = new PracticeNowButton(std::nullopt);
        grid->addWidget(idle, 3, 2);
        grid->addWidget(busyButton, 3, 3);
        // The empty row below the content takes the spare height, which keeps the other rows
        // together at the top.
        grid->setRowStretch(4, 1);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The busy look without a request: the controller's signal drives it.
        Q_EMIT busyButton->controller()->busyChanged(true);
        const QImage sheet = page->grab().toImage();
        test::saveSnapshot(page.get(), QStringLiteral("simulation_shared_views"));
        // Each ring where it stands: bare track for 0, the arc at the bottom for 100.
        const auto bottomOf = [&](SimScoreRing *ring) {
            // ringPoint(180) is (60, 110) inside a 120 px ring; mapTo moves it to the page's
            // coordinates, so the check still works if the grid is rearranged.
            return sheet.pixelColor(ring->mapTo(page.get(), ringPoint(180)));
        };
        QVERIFY(nearColor(bottomOf(ringViews[0]), sim_motion::kTrack));
        // The tolerance is wider than usual because the arc is a gradient, though its bottom lies
        // in the part where the colour is full.
        QVERIFY(nearColor(bottomOf(ringViews[2]), QColor(0xFF4CAF50), 16));
        QVERIFY(!busyButton->isEnabled());
        QVERIFY(idle->isEnabled());
        // Ends the busy state before the page and its buttons are destroyed.
        Q_EMIT busyButton->controller()->busyChanged(false);
    }

private:
    // A member and not a local, because init() installs its address globally and the players it
    // hands out write into its list until cleanup() has run.
    SilentPlayers m_players;
};

KELVRA_TEST_CLASS(TestSimSharedViews)
#include "tst_sim_shared_views.moc"
