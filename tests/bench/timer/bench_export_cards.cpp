// The export cards and text exports (Google Benchmark, smoke-run by CTest): the focus story
// card and the cycle story card of 52 weeks each rendered at ratio 2.7 and encoded as a
// 1080 × 1920 PNG (< 150 ms), the focus text report and JSON document of 2,000 sessions
// (< 50 ms each) and the cycle JSON of 52 weeks (< 10 ms). Each reports its median.
// Run: QT_QPA_PLATFORM=offscreen taskset -c 2 build/bench/bench_export_cards

#include "app/features/screens/study_cycle/dashboard/cycle_export_fixture.h"
#include "core/app/app_paths.h"
#include "core/export/capture_boundary.h"
#include "core/export/story_capture_service.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_story_card.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_text_export_service.h"
#include "features/screens/timer/history/export/export_chart_widget.h"
#include "features/screens/timer/history/export/history_text_export_service.h"
#include "platform/async/clock.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace kelvra;

namespace {
// Runs each export repeatedly through one shared timing loop. Input data and text services are
// prepared before the loop, so only the export is timed; for the cards that includes building the
// widget and tearing it down. A benchmark publishes its budget as a counter beside its timings,
// and nothing in this code compares the two. The registrations at namespace scope run before main,
// which then sets up Qt, the data folder and the fonts before a benchmark body starts.
constexpr double kRatio = 2.7;
// Logical size in a 9:16 shape: 400 × 2.7 gives 1080 pixels across and 711.1 × 2.7 gives 1920
// down, so the size and the ratio have to change together.
const QSizeF kCard(400, 400.0 * 16 / 9);

// Keeps one sample per call, because Google Benchmark's own figure is a mean over the loop. After
// sorting, the median is at size / 2, the upper middle for an even count: of 20 samples, index 10
// is the eleventh smallest. With no samples both counters are 0.
void timed(benchmark::State &state, const std::function<void()> &work)
{
    std::vector<double> ms;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
}

// The totals, activities, tags and months are fixed figures, not sums of the generated sessions,
// so a call with 0 sessions still has statistics to draw.
ExportData yearData(int sessions)
{
    ExportData data;
    data.selection = ExportSelection(ExportPeriod::thisYear);
    data.name = QStringLiteral("Ana Clara");
    data.username = QStringLiteral("anaclara");
    data.stats.totalMinutes = 30000;
    data.stats.totalSessions = sessions;
    data.stats.uniqueDays = 300;
    data.stats.byActivity = {{"estudo", 18000}, {"treino", 9000}, {"pausa", 3000}};
    data.stats.topTags = {{"matemática", 4000}, {"física", 3000}};
    const QDate today = exportToday();
    for (int m = 1; m <= 12; ++m)
        data.monthlyMinutes.insert(QDate(today.year(), m, 1), 1500 + 120 * m);
    // Newest first, one session every 15,700 seconds: 2,000 of them reach back about 363 days from
    // 20:00 today. The other fields depend on the index alone. For i = 100 the length is 600 +
    // 3700 % 3000 = 1300 seconds, the mode is pomodoro with number 1, the activity is "treino" and
    // a note is set.
    for (int i = 0; i < sessions; ++i) {
        TimerSessionEntry e;
        e.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        e.startedAt = QDateTime(today, QTime(20, 0)).addSecs(-qint64(i) * 15'700);
        e.durationSeconds = 600 + (i * 37) % 3000;
        e.mode = i % 3 ? TimerMode::pomodoro : TimerMode::stopwatch;
        if (e.mode == TimerMode::pomodoro)
            e.pomodoroSessionNumber = 1 + i % 4;
        e.activityType = i % 2 ? QStringLiteral("estudo") : QStringLiteral("treino");
        e.tags = {QStringLiteral("revisão"), QStringLiteral("lista")};
        if (i % 5 == 0)
            e.notes = QStringLiteral("capítulo %1").arg(i % 40);
        data.sessions << e;
    }
    return data;
}

void BM_FocusCardPng(benchmark::State &state)
{
    state.counters["budget_ms"] = 150;
    const ExportData data = yearData(0);
    // Widget and boundary live inside the lambda, so each sample covers construction, rendering,
    // encoding and destruction, not the repaint of a card already laid out.
    timed(state, [&] {
        CaptureBoundary boundary(new ExportChartWidget(data), kCard);
        benchmark::DoNotOptimize(StoryCaptureService::encodePng(StoryCaptureService::renderImage(&boundary, kRatio)).size());
    });
}

void BM_CycleCardPng52Weeks(benchmark::State &state)
{
    state.counters["budget_ms"] = 150;
    const StudyCycleDashboard d = test::fullCycleDashboard(52);
    timed(state, [&] {
        CaptureBoundary boundary(new CycleStoryCard(d, DashboardRange::w52, QStringLiteral("Ana"), QStringLiteral("ana")), kCard);
        benchmark::DoNotOptimize(StoryCaptureService::encodePng(StoryCaptureService::renderImage(&boundary, kRatio)).size());
    });
}

void BM_FocusText2000(benchmark::State &state)
{
    state.counters["budget_ms"] = 50;
    const ExportData data = yearData(2000);
    const HistoryTextExportService service(QStringLiteral("kelvra.com.br"));
    timed(state, [&] { benchmark::DoNotOptimize(service.buildText(data).size()); });
}

void BM_FocusJson2000(benchmark::State &state)
{
    state.counters["budget_ms"] = 50;
    const ExportData data = yearData(2000);
    const HistoryTextExportService service(QStringLiteral("kelvra.com.br"));
    timed(state, [&] { benchmark::DoNotOptimize(service.buildJson(data).size()); });
}

void BM_CycleJson52Weeks(benchmark::State &state)
{
    state.counters["budget_ms"] = 10;
    const StudyCycleDashboard d = test::fullCycleDashboard(52);
    const CycleTextExportService service(QStringLiteral("kelvra.com.br"));
    timed(state, [&] { benchmark::DoNotOptimize(service.buildJson(d, DashboardRange::w52, QStringLiteral("Ana")).size()); });
}
} // namespace

BENCHMARK(BM_FocusCardPng)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(20));
BENCHMARK(BM_CycleCardPng52Weeks)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(20));
BENCHMARK(BM_FocusText2000)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30));
BENCHMARK(BM_FocusJson2000)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30));
BENCHMARK(BM_CycleJson52Weeks)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(100));

int main(int argc, char **argv)
{
    // Widgets and fonts need the application object, so it comes first. Qt also takes its own
    // arguments out of argv before Google Benchmark parses the rest.
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
