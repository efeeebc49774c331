// The league page's "load more" on a long board: the next page of 30 rows merged by user
// id into 3,000 held rows (one of them already held, as when the board moved between two
// reads), and the board stored with the merged rows, as LigaController::loadMore does once
// the page has come (its copy of the held board, taken before the request, is not timed).
// Median through --benchmark_repetitions.
// Run on one core: taskset -c 0 build/bench/bench_liga_merge

#include "features/pages/liga/liga_controller.h"
#include "liga_view_support.h"

#include <QHash>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

constexpr int kHeld = 3000;
constexpr int kPage = 30;

void BM_LoadMoreMerge(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const RankingData held = ligaBoard(kHeld, 0, 5000);
    std::vector<RankingEntry> page;
    for (int i = 0; i < kPage; ++i)
        page.push_back(ligaRow(kHeld + i, QStringLiteral("u%1").arg(kHeld + i), 100 - i));
    page.front() = held.entries.back(); // a row that moved onto the next page
    QHash<QString, RankingData> boards;
    const QString key = QStringLiteral("nacional|all");
    for (auto _ : state) {
        state.PauseTiming();
        boards.insert(key, held);
        RankingData first = ligaHeldForMore(boards[key]);
        state.ResumeTiming();
        first.entries = ligaMergePage(std::move(first.entries), page);
        boards.insert(key, std::move(first));
        const RankingData &next = boards[key];
        benchmark::DoNotOptimize(next.entries.data());
        if (next.entries.size() != size_t(kHeld + kPage - 1)) {
            state.SkipWithError("the merge lost or doubled a row");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_LoadMoreMerge)->Unit(benchmark::kMillisecond);
KELVRA_BENCHMARK_MAIN();
