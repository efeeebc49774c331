// Figures for the history's charts and screen (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_history_views --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// The 180-question bar chart with shadow bars painted once into an image, a 30-point
// trend painted, a 180-cell question grid built and laid out, and one tab switch of the
// dashboard of a student with a room behind her, over the local backend (selection moved,
// the new page laid out and painted).
#include "app/features/screens/simulations/widgets/history/history_test_session.h"
#include "bench/simulations/history_samples.h"
#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_bar_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_grid.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_trend_chart.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "support/event_wait.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <optional>

using namespace kelvra;

namespace {

QString seconds(double v)
{
    return QString::number(qRound(v)) + QLatin1Char('s');
}

// With HISTORY_BENCH_SAVE set to a folder, the last painting is saved there as
// <name>.png, to compare the drawing before and after a change.
template<typename Plot>
void paintPlot(benchmark::State &state, Plot *plot, const char *name)
{
    QImage img(plot->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::black);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        plot->drawChart(p);
    }
    if (const QString dir = qEnvironmentVariable("HISTORY_BENCH_SAVE"); !dir.isEmpty())
        img.save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

void BM_BarChart180WithShadows(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QuestionBarPlot plot;
    plot.resize(1180, 210);
    plot.setData(test::sampleQuestionPoints(180, true), &seconds, std::nullopt, 55);
    paintPlot(state, &plot, "bar180");
}
BENCHMARK(BM_BarChart180WithShadows)->Unit(benchmark::kMillisecond);

void BM_Trend30(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    TrendPlot plot;
    plot.resize(1180, 240);
    plot.setData(test::sampleTrend(30), QColor(0xFF8B45A3), QStringLiteral("%"), 100);
    paintPlot(state, &plot, "trend30");
}
BENCHMARK(BM_Trend30)->Unit(benchmark::kMillisecond);

void BM_Grid180Layout(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    stats::ScaleScope scope(1440);
    const QList<QuestionCell> cells = test::sampleCells(180);
    for (auto _ : state) {
        StatsQuestionGrid grid(cells, {});
        grid.resize(1180, grid.heightForWidth(1180));
        benchmark::DoNotOptimize(grid.cells().last()->parentWidget()->geometry());
    }
}
BENCHMARK(BM_Grid180Layout)->Unit(benchmark::kMillisecond);

void BM_TabSwitch(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // The dashboard of a student with a five-member room behind her, read from the local
    // backend: the tabs switch between pages that show her runs, not an error.
    test::LocalSession session;
    if (!test::startHistorySession(session)) {
        state.SkipWithError("no backend");
        return;
    }
    const test::HistoryClass c = test::signUpHistoryClass(session);
    if (!c.complete() || test::playFiveMemberRoom(session, c, 2).isEmpty()) {
        state.SkipWithError("no history");
        return;
    }
    std::optional<SimulationHistoryScreen> screen(std::in_place, std::nullopt);
    screen->resize(1440, 900);
    screen->show();
    if (!test::waitUntil([&] { return screen->controller()->individual().has_value(); }, 10000)) {
        state.SkipWithError("the student's history did not load");
        return;
    }
    QCoreApplication::processEvents();
    int next = 1;
    for (auto _ : state) {
        screen->tabs()->setIndex(next);
        QWidget *page = screen->tabView()->currentPage();
        benchmark::DoNotOptimize(page->grab());
        next = (next + 1) % 3;
    }
    screen.reset();
    session.stop();
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(test::buildDataPath());
    AppMotion::setReduced(true);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
