// The focus history's spreadsheet export (Google Benchmark, smoke-run by CTest): the
// workbook of a year with 2,000 sessions built, encoded and written into a Downloads
// folder of its own (the whole `save`), and the export data of a year gathered offline
// from 2,000 sessions saved on the device (nobody signed in, so no page, dashboard or
// profile request leaves). Each reports the median of its calls.
// Run: QT_QPA_PLATFORM=offscreen taskset -c 2 build/bench/bench_focus_export

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "features/screens/timer/history/services/history_excel_export_service.h"
#include "features/screens/timer/history/services/history_export_figures.h"
#include "features/screens/timer/history/services/history_export_service.h"
#include "platform/async/clock.h"
#include "platform/system/downloads_saver.h"

#include <QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <vector>

using namespace kelvra;

namespace {
constexpr int kBenchSessions = 2000;

// Sessions newest first, spread over the year before `last` (about four a day).
std::vector<TimerSessionEntry> exportBenchSessions(const QDateTime &last)
{
    static const QStringList activities{QStringLiteral("estudo"), QStringLiteral("treino"), QStringLiteral("pausa")};
    static const QStringList tags{QStringLiteral("matemática"), QStringLiteral("física"), QStringLiteral("química"),
                                  QStringLiteral("redação"), QStringLiteral("lista")};
    std::vector<TimerSessionEntry> out;
    for (int i = 0; i < kBenchSessions; ++i) {
        TimerSessionEntry e;
        e.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
        e.startedAt = last.addSecs(-qint64(i) * 15'700);
        e.durationSeconds = 600 + (i * 37) % 3000;
        e.mode = i % 3 ? TimerMode::pomodoro : TimerMode::stopwatch;
        if (e.mode == TimerMode::pomodoro)
            e.pomodoroSessionNumber = 1 + i % 4;
        e.activityType = activities[i % activities.size()];
        e.savedAt = e.startedAt.addSecs(e.durationSeconds);
        e.tags = {tags[i % tags.size()], tags[(i / 3) % tags.size()]};
        if (i % 5 == 0)
            e.notes = QStringLiteral("revisão do capítulo %1").arg(i % 40);
        out.push_back(e);
    }
    return out;
}

void reportMedian(benchmark::State &state, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
}

void BM_SaveYearOf2000Sessions(benchmark::State &state)
{
    const QDateTime now(QDate(2025, 12, 31), QTime(20, 0));
    ScopedFixedClock clock(now.toUTC());
    const std::vector<TimerSessionEntry> sessions = exportBenchSessions(now.addSecs(-3600));
    ExportData data;
    data.selection = ExportSelection(ExportPeriod::thisYear);
    const ExportDateRange range = data.selection.effectiveRange(now.date());
    data.stats = history_figures::computeStats(sessions);
    data.dailyMinutes = history_figures::computeDailyMinutes(sessions, range);
    data.minutesByHour = history_figures::computeMinutesByHour(sessions);
    data.monthlyMinutes = history_figures::monthlyFromDaily(data.dailyMinutes);
    data.sessions = QList<TimerSessionEntry>(sessions.begin(), sessions.end());
    data.username = QStringLiteral("estudante_1");
    QTemporaryDir downloads;
    system::FolderFileSaver saver(downloads.path());
    system::ScopedSeam<system::DownloadsSaver> seam(saver);
    const HistoryExcelExportService service(QStringLiteral("kelvra.com.br"));
    std::vector<double> ms;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const QString path = QCoro::waitFor(service.save(data));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (path.isEmpty())
            state.SkipWithError("nothing written");
    }
    reportMedian(state, ms);
}

void BM_BuildExportDataOffline(benchmark::State &state)
{
    QTemporaryDir dir;
    AppStorage::configure(dir.path());
    QCoro::waitFor(HiveDB::instance().init());
    const QDateTime now(QDate(2025, 3, 31), QTime(20, 0));
    ScopedFixedClock clock(now.toUTC());
    // Written straight into the box: the device keeps this many only while they wait to
    // be uploaded, which is exactly when an offline export reads them.
    std::vector<std::pair<QString, BoxValue>> rows;
    for (const TimerSessionEntry &e : exportBenchSessions(now.addSecs(-60)))
        rows.emplace_back(e.id, BoxValue::record(e));
    HiveDB::instance().sessions().putAll(rows);
    const HistoryExportService service;
    // A year back from the clock's day: every stored session falls inside.
    const ExportSelection year(ExportPeriod::custom, ExportDateRange::ofDays(QDate(2024, 3, 31), QDate(2025, 4, 1)));
    std::vector<double> ms;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const ExportData data = QCoro::waitFor(service.buildExportData(year, ExportFormat::excel));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (data.sessions.size() != kBenchSessions)
            state.SkipWithError("the device's sessions were not read");
        benchmark::DoNotOptimize(data.stats.totalMinutes);
    }
    reportMedian(state, ms);
    AppStorage::shutdown();
}

} // namespace

BENCHMARK(BM_SaveYearOf2000Sessions)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(15));
BENCHMARK(BM_BuildExportDataOffline)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30));

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
