// Figures for the dashboard kit (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_dashboard --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "core/motion/app_motion.h"
#include "core/widgets/count_up_text.h"
#include "core/widgets/dashboard/dash_kpi_grid.h"
#include "core/widgets/dashboard/heatmap_grid.h"
#include "core/widgets/dashboard/heatmap_painter.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Four benchmarks time the dashboard's drawing and geometry: a year of heatmap painted into an
// image, the date looked up under a point, a tile grid resized, and one frame of a running count.
// Their inputs come from this fixed end date, constants and seeded generators, so that runs can be
// compared. Each prepares its data before the timed loop and records its budget as a counter. main
// creates the application, loads the fonts and turns reduced motion off before it runs them.
const QDate kEnd(2026, 3, 12);

// Covers 365 days, both ends included. A draw below 20 out of 100 leaves the day out of the map,
// so about one day in five has no entry; the others get 600 to 14399, since the upper bound is
// excluded.
HeatmapValues year()
{
    QRandomGenerator random(11);
    HeatmapValues values;
    for (QDate day = kEnd.addDays(-364); day <= kEnd; day = day.addDays(1)) {
        if (random.bounded(100) >= 20)
            values.insert(day, random.bounded(600, 4 * 3600));
    }
    return values;
}

// The whole grid of a 53-week year fitted to 1440 px, painted into a frame, as the view does.
void paintYearAt1440(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const HeatmapValues values = year();
    const QDate start = kEnd.addDays(-364);
    // The fitted cell size depends on the number of weeks, which the grid itself works out. The
    // probe is built only to supply that number for the real grid.
    const HeatmapGrid probe(start, kEnd);
    const HeatmapGrid grid(start, kEnd, HeatmapGrid::cellSizeFor(true, 1440, probe.weeks()));
    HeatmapPainter painter;
    // The painter keeps plain pointers, so the grid and the values have to outlive it.
    painter.grid = &grid;
    painter.values = &values;
    painter.top = heatmapScaleTop(values);
    painter.progress = 1;
    painter.hovered = kEnd.addDays(-30);
    painter.labelFont = ui::font(ui::TextStyle{11});
    painter.labelColor = ui::color::TextMuted;
    QImage frame(grid.paintedSize().toSize(), QImage::Format_ARGB32_Premultiplied);
    state.counters["weeks"] = grid.weeks();
    state.counters["cell"] = grid.cell();
    for (auto _ : state) {
        // The image is reused, so it is cleared first; otherwise translucent drawing would build
        // up from pass to pass. The QPainter ends with each pass, before the next fill.
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        painter.paint(p);
    }
}
BENCHMARK(paintYearAt1440)->Unit(benchmark::kMillisecond);

// The 1024 points are drawn before the loop, because generating them would weigh heavily in a
// figure counted in nanoseconds. The index wraps from 1023 to 0.
void hoverHitTest(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const HeatmapGrid grid(kEnd.addDays(-364), kEnd, 24);
    std::vector<QPointF> points;
    QRandomGenerator random(3);
    for (int i = 0; i < 1024; ++i)
        points.emplace_back(random.bounded(grid.paintedSize().width()), random.bounded(grid.paintedSize().height()));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(grid.dateAt(points[next]));
        next = (next + 1) % points.size();
    }
}
BENCHMARK(hoverHitTest)->Unit(benchmark::kNanosecond);

// Neighbouring tiles differ: i = 3 gives value 300, delta 0.15 and a caption, while i = 2 gives
// 200, 0.10 and an empty caption.
QVector<DashKpi> sixFigures()
{
    QVector<DashKpi> kpis;
    for (int i = 0; i < 6; ++i) {
        DashKpi k;
        k.icon = 0xE1E0;
        k.label = QStringLiteral("Figura %1").arg(i);
        k.value = 100 * i;
        k.accent = ui::color::Accent;
        k.delta = 0.05 * i;
        k.caption = i % 2 ? QStringLiteral("vs. período anterior") : QString();
        k.spark = {1, 3, 2, double(i)};
        kpis << k;
    }
    return kpis;
}

// A width change of a six-tile grid: columns, rows, heights and the tiles' geometry.
void layOutSixTileGrid(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QWidget window;
    window.resize(1440, 900);
    auto *grid = new DashKpiGrid(sixFigures(), {.gap = 12, .hoverable = true, .minTileWidth = 200, .maxColumns = 3},
                                 &window);
    window.show();
    int width = 1000;
    for (auto _ : state) {
        // The width alternates between 1000 and 1001 because resizing a widget to the size it
        // already has sends no resize event, which would leave no layout to time.
        grid->resize(width, grid->heightForWidth(width));
        width = width == 1000 ? 1001 : 1000;
    }
}
BENCHMARK(layOutSixTileGrid)->Unit(benchmark::kMicrosecond);

// One frame of the count-up: the driver's step, the formatter, the text laid out and drawn.
void countUpFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    qint64 now = 0;
    // The driver's clock now reads this function's local variable by reference, so the source must
    // be replaced before the function returns, as the last line does.
    ui::AnimationDriver::instance().setTimeSource([&now] { return now; });
    QWidget window;
    window.resize(400, 100);
    auto *text = new CountUpText(1e9, ui::TextStyle{26, ui::FontWeight::Bold}, Qt::white,
                                 [](double v) -> QString { return QString::number(qint64(v)) + QStringLiteral(" XP"); }, &window);
    text->setGeometry(0, 0, 300, 40);
    window.show();
    QImage frame(300, 40, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        now += 1; // a new number on every frame, far from the end of the count
        ui::AnimationDriver::instance().tick();
        text->render(&frame);
        // Once the count has ended, raising the value by 1e9 starts another, with the clock paused
        // so that the restart is not timed as a frame.
        if (!text->counting()) {
            state.PauseTiming();
            text->setValue(text->value() + 1e9);
            state.ResumeTiming();
        }
    }
    ui::AnimationDriver::instance().setTimeSource({});
}
BENCHMARK(countUpFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The application object comes first and outlives the benchmarks, which create widgets and use
    // fonts.
    QApplication app(argc, argv);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    AppMotion::setReduced(false);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
