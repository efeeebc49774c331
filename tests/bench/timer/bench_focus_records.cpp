// Reading a focus dashboard answer of a year of days and turning it into the gap-free
// series the focus history draws.

#include "features/screens/timer/models/focus_dashboard.h"

#include <QDate>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

namespace {

using kelvra::Json;

// A year by day with focus on two days of three, hours, weekdays, a heat map and the
// ranking of 52 weeks, as the backend sends it.
Json yearAnswer()
{
    const QDate from(2025, 1, 1);
    const QDate to(2025, 12, 31);
    Json series = Json::array(), heat = Json::array(), ranking = Json::array(), hours = Json::array();
    for (QDate d = from; d <= to; d = d.addDays(1)) {
        if (from.daysTo(d) % 3 == 2)
            continue;
        const QString day = d.toString(Qt::ISODate);
        series.push_back(Json{{"b", day}, {"s", 3600}, {"n", 2}, {"a", 1}, {"k", day}});
        heat.push_back(Json{{"d", day}, {"s", 3600}});
    }
    for (int w = 0; w < 52; ++w)
        ranking.push_back(Json{{"week_start", from.addDays(7 * w).toString(Qt::ISODate)}, {"s", 20000}, {"position", 3}, {"participants", 40}});
    for (int h = 0; h < 24; ++h)
        hours.push_back(h * 100);
    return Json{{"range", {{"today", "2025-12-31"}, {"from", "2025-01-01"}, {"to", "2025-12-31"}, {"days", 365},
                           {"prev_from", "2024-01-02"}, {"first_day", "2024-05-01"}, {"grain", "day"}, {"heat_from", "2025-01-01"}}},
                {"kpi", {{"focus_seconds", 900000}, {"sessions", 480}}},
                {"series", series},
                {"hours", hours},
                {"heatmap", heat},
                {"ranking", ranking},
                {"records", {{"total_seconds", 900000}}}};
}

void BM_DashboardFromJsonDenseYear(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const Json answer = yearAnswer();
    for (auto _ : state) {
        const kelvra::FocusDashboard d = kelvra::FocusDashboard::fromJson(answer);
        benchmark::DoNotOptimize(d.denseSeries());
    }
}

} // namespace

BENCHMARK(BM_DashboardFromJsonDenseYear)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(1.0));
KELVRA_BENCHMARK_MAIN();
