// Figures for the cycle records (Google Benchmark, smoke-run by CTest): a state of 5 groups,
// 150 subjects and 3,000 topics, and a round of 120 blocks, read from the engine's text
// and written back as the disk copy (straight to text, and through the tree for comparison):
//   bench_study_cycle --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
#include "features/screens/study_cycle/models/study_cycle_round_blocks.h"
#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "cycle_state_sample.h"

#include <QCoreApplication>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

using namespace kelvra::bench::cycle_sample;

const std::string &stateText()
{
    static const std::string text = stateJson().dump();
    return text;
}

const std::string &roundText()
{
    static const std::string text = roundJson().dump();
    return text;
}

// The application's parse (parseJson), as the service reads the engine's reply.
Json parsed(const std::string &text)
{
    return parseJson(QByteArray::fromRawData(text.data(), qsizetype(text.size()))).value_or(Json());
}

void stateFromText(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    state.counters["bytes"] = double(stateText().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(StudyCycleState::fromJson(parsed(stateText())));
}
BENCHMARK(stateFromText)->Unit(benchmark::kMillisecond);

void roundFromText(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    state.counters["bytes"] = double(roundText().size());
    for (auto _ : state)
        benchmark::DoNotOptimize(StudyCycleRoundBlocks::fromJson(parsed(roundText())));
}
BENCHMARK(roundFromText)->Unit(benchmark::kMillisecond);

void stateAndRoundFromText(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StudyCycleState::fromJson(parsed(stateText())));
        benchmark::DoNotOptimize(StudyCycleRoundBlocks::fromJson(parsed(roundText())));
    }
}
BENCHMARK(stateAndRoundFromText)->Unit(benchmark::kMillisecond);

// The disk copy's text, written straight from the records.
void stateToText(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    const auto cycle = StudyCycleState::fromJson(parsed(stateText()));
    for (auto _ : state)
        benchmark::DoNotOptimize(cycle.toText());
}
BENCHMARK(stateToText)->Unit(benchmark::kMillisecond);

// The same text through the tree and its dump, for comparison.
void stateToJsonAndDump(benchmark::State &state)
{
    const auto cycle = StudyCycleState::fromJson(parsed(stateText()));
    for (auto _ : state)
        benchmark::DoNotOptimize(toJsonBytes(cycle.toJson()));
}
BENCHMARK(stateToJsonAndDump)->Unit(benchmark::kMillisecond);

// The same work in its parts: the JSON parse and dump, and the records' own share.
void parseOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parsed(stateText()));
}
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond);

void recordsOnly(benchmark::State &state)
{
    const Json j = parsed(stateText());
    for (auto _ : state)
        benchmark::DoNotOptimize(StudyCycleState::fromJson(j));
}
BENCHMARK(recordsOnly)->Unit(benchmark::kMillisecond);

void toJsonOnly(benchmark::State &state)
{
    const auto cycle = StudyCycleState::fromJson(parsed(stateText()));
    for (auto _ : state)
        benchmark::DoNotOptimize(cycle.toJson());
}
BENCHMARK(toJsonOnly)->Unit(benchmark::kMillisecond);

void dumpOnly(benchmark::State &state)
{
    const Json j = StudyCycleState::fromJson(parsed(stateText())).toJson();
    for (auto _ : state)
        benchmark::DoNotOptimize(toJsonBytes(j));
}
BENCHMARK(dumpOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
