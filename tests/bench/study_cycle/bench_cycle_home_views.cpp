// Figures for the cycle home's cards (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_cycle_home_views --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// The round wheel of 120 blocks painted at 250 px (into an image, at 1x and 2x), and the
// home's round cards and today section updated from one view model to the next (120
// blocks in the round, 12 rows today), laid out as the home would; one frame of the
// progress ring's animation, and the groups section updated with 10 groups.

#include "app/features/screens/study_cycle/widgets/cycle_card_fixtures.h"
#include "app/features/screens/study_cycle/widgets/cycle_home_fixtures.h"
#include "features/screens/study_cycle/widgets/cycle_groups_section.h"
#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"
#include "platform/ui/animation.h"
#include "features/screens/study_cycle/widgets/cycle_round_hero.h"
#include "features/screens/study_cycle/widgets/cycle_round_strip.h"
#include "features/screens/study_cycle/widgets/cycle_today_section.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QVBoxLayout>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Each spec has four fields: an id, a status letter, s1 to s6, and g1 or g2. Entries below
// doneUpTo get "t" on multiples of three and "d" otherwise, the entry at doneUpTo gets "h", and
// later ones get "p". With doneUpTo 40, entry 39 becomes b39:t:s4:g1 and entry 40 becomes
// b40:h:s5:g2.
QStringList benchRoundSpecs(int count, int doneUpTo)
{
    QStringList specs;
    for (int i = 0; i < count; ++i) {
        const QString status = i < doneUpTo ? (i % 3 == 0 ? "t" : "d") : i == doneUpTo ? "h" : "p";
        specs << QStringLiteral("b%1:%2:s%3:%4").arg(i).arg(status).arg(i % 6 + 1).arg(QLatin1String(i % 4 == 0 ? "g2" : "g1"));
    }
    return specs;
}

// Today's three lists are cut from the round itself, so their ids match its blocks. For 40 the
// agenda is b40 to b47, the unscheduled ones b48 and b49, the done ones b38 and b39. mid() stops
// at the end of the list, so a doneUpTo above 110 gives fewer than 12 rows.
test::CycleHomeFixture benchHome(int doneUpTo)
{
    const QStringList round = benchRoundSpecs(120, doneUpTo);
    QStringList agenda = round.mid(doneUpTo, 8);
    QStringList unscheduled = round.mid(doneUpTo + 8, 2);
    QStringList done = round.mid(std::max(0, doneUpTo - 2), 2);
    return test::CycleHomeFixture{test::fixtureState(), test::fixtureRound(round), test::fixtureToday(agenda, unscheduled, done)};
}

void BM_WheelPaint120(benchmark::State &state)
{
    // The budget is in milliseconds, while this benchmark's times are reported in microseconds.
    state.counters["budget_ms"] = 16;
    const test::CycleHomeFixture home = benchHome(40);
    const CycleHomeData data = home.data();
    const QList<StudyBlock> blocks = data.wheelBlocks();
    const QHash<QString, ui::Rgba> colors = data.subjectColors();
    const qreal dpr = qreal(state.range(0));
    // At a ratio of 2 the image holds 500 × 500 pixels but still measures 250 × 250 to the
    // painter, so one set of paint values serves both runs.
    QImage image(QSize(250, 250) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // The paint data points to blocks and colors, so both must outlive the loop. "b40" is the
    // block to which benchHome(40) gives the status "h".
    const CycleWheelPaint paint{&blocks, &colors, QStringLiteral("b40"), 7, 1.0, 250, 0};
    for (auto _ : state) {
        // Clearing first keeps translucent pixels from adding up over the previous frame; the fill
        // counts in the time.
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintCycleWheel(p, paint);
    }
}
BENCHMARK(BM_WheelPaint120)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_HomeCardsUpdate(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const Responsive r = Responsive::forWidth(1024);
    const test::CycleHomeFixture a = benchHome(40);
    // One step on from a: b40 goes from "h" to "d", b41 from "p" to "h", and today's lists each
    // move by one block.
    const test::CycleHomeFixture b = benchHome(41);
    const CycleHomeActions actions = CycleHomeActions::noop();
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto *column = new QVBoxLayout(&host);
    auto *hero = new CycleRoundHero(r, a.data(), {});
    auto *strip = new CycleRoundStrip(r, a.data(), true);
    auto *today = new CycleTodaySection(r, a.data(), actions);
    column->addWidget(hero);
    column->addWidget(strip);
    column->addWidget(today);
    host.resize(700, 1400);
    host.show();
    QCoreApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        // Flipped before use: the cards start on a, so the first iteration already brings b and no
        // update repeats the data held.
        flip = !flip;
        // The view model is built inside the loop, so its cost is part of the figure.
        const CycleHomeData data = (flip ? b : a).data();
        hero->setData(data, {});
        strip->setData(data);
        today->setData(data, actions);
        // Lays the column out at once, without waiting for a posted layout request.
        column->activate();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_HomeCardsUpdate)->Unit(benchmark::kMillisecond);

// One frame of the progress ring's animation: the painted value moves and the ring's
// layer repaints (a group card's ring, 52 px).
void BM_RingAnimationFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    qint64 now = 0;
    ui::AnimationDriver::instance().setTimeSource([&now] { return now; });
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto *ring = new CycleProgressRing(0, 52, 4, QColor(0xFF8B45A3), nullptr, &host);
    host.resize(60, 60);
    host.show();
    QCoreApplication::processEvents();
    QImage target(QSize(60, 60), QImage::Format_ARGB32_Premultiplied);
    bool up = false;
    for (auto _ : state) {
        // A new animation starts only when none is running, alternating between 0.9 and 0.1, so
        // the loop can run for any number of iterations and still have a value in motion.
        if (ui::AnimationDriver::instance().runningCount() == 0) {
            up = !up;
            ring->setValue(up ? 0.9 : 0.1);
        }
        // The clock moves by a fixed step per iteration, so the animation's progress does not
        // depend on how fast the machine paints.
        now += 16;
        ui::AnimationDriver::instance().tick();
        ring->render(&target);
    }
    // The driver outlives this function and its time source refers to the local variable now, so
    // it must be replaced before returning.
    ui::AnimationDriver::instance().setTimeSource({});
}
BENCHMARK(BM_RingAnimationFrame)->Unit(benchmark::kMicrosecond);

// The groups section with 10 groups updated from one state to the next, laid out.
void BM_GroupsSectionUpdate10(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // Only two values depend on shift. Group 3 goes from 3 and 1,800 invested seconds at shift 0
    // to 4 and 2,400 at shift 1, while its id, name, mode and target days stay the same.
    const auto groupsAt = [](int shift) {
        Json groups = Json::array();
        for (int i = 0; i < 10; ++i)
            groups.push_back(test::cardGroup(QStringLiteral("g%1").arg(i), QStringLiteral("Ciclo %1").arg(i), i % 3 == 0 ? "lista" : "planejado",
                                             12, (i + shift) % 12, Json{{"days_until_target", 5 + i * 7}, {"invested_seconds_week", 600 * (i + shift)}}));
        return test::cardState(groups).activeGroupList();
    };
    // Both lists are ready before the loop, so building them from JSON is not timed.
    const QList<StudyCycleGroup> a = groupsAt(0);
    const QList<StudyCycleGroup> b = groupsAt(1);
    QWidget host;
    host.setAttribute(Qt::WA_DontShowOnScreen);
    auto *column = new QVBoxLayout(&host);
    auto *section = new CycleGroupsSection(Responsive::forWidth(1024), a, CycleHomeActions::noop());
    column->addWidget(section);
    host.resize(520, 1600);
    host.show();
    QCoreApplication::processEvents();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        section->setGroups(flip ? b : a);
        column->activate();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GroupsSectionUpdate10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Comes first because the benchmarks create widgets, which need the application object. The
    // platform is not set here, so an offscreen run depends on the environment or the arguments.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
