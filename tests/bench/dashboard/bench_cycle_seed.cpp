// The debug panel's dashboard seeding: the four ranges of every study profile generated,
// decoded and written as snapshots into the real box store ("study_cycle_dashboard").
// Target: all twenty under 50 ms.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "features/pages/debug/fake_cycle_dashboard.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Generation and decoding only: the share of the seeding that does not touch storage.
void buildEveryProfileAndRange(benchmark::State &state)
{
    for (auto _ : state) {
        for (CycleDebugProfile profile : kCycleDebugProfiles)
            for (DashboardRange range : kDashboardRanges)
                benchmark::DoNotOptimize(buildFakeCycleDashboard(profile, range));
    }
}
BENCHMARK(buildEveryProfileAndRange)->Unit(benchmark::kMillisecond);

// The whole seeding of every profile as the panel runs it, each snapshot its own write.
void seedEveryProfileAndRange(benchmark::State &state)
{
    QTemporaryDir dir;
    AppStorage::configure(dir.path());
    QCoro::waitFor(HiveDB::instance().init());
    Box &box = HiveDB::instance().cycleDashboard();
    for (auto _ : state) {
        for (CycleDebugProfile profile : kCycleDebugProfiles) {
            for (DashboardRange range : kDashboardRanges) {
                box.putRecord(StudyCycleDashboardService::cacheKey(QStringLiteral("bench"), range, std::nullopt),
                              StudyCycleDashboardSnapshot{StudyCycleDashboardSnapshot::kSchema, QDateTime::currentDateTime(),
                                                          buildFakeCycleDashboard(profile, range)});
            }
        }
    }
    state.counters["snapshots"] = box.count();
    AppStorage::shutdown();
}
BENCHMARK(seedEveryProfileAndRange)->Unit(benchmark::kMillisecond);

} // namespace
