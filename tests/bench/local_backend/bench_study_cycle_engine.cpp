// The study cycle engine over loopback on the large fixture (5 groups, 150 subjects, 3,000
// topics, a 120-block round): the whole state, the unchanged answer, today's agenda, and
// the completion that closes a round and builds the next. Per-call latency percentiles as
// counters. Run on one core: taskset -c 7 bench_study_cycle_engine

#include "bench_backend_client.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>
#include <vector>

namespace {

using kelvra::Json;

struct Engine : kelvra::bench::BenchBackendClient {
    Engine()
    {
        ok = start(QStringLiteral("bench-ciclo@kelvra.test"))
            && send("/__test/study_cycle_fixture", Json{{"user_id", userId}, {"preset", "large"}}, "PUT").contains("group_ids");
    }
    bool ok = false;
};

// Made after the application object and kept to the end (never destroyed after it).
Engine &engine()
{
    static Engine *e = new Engine;
    return *e;
}

void report(benchmark::State &state, std::vector<double> &micros)
{
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros.empty() ? 0.0 : micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["p50_ms"] = at(0.50) / 1000.0;
    state.counters["p90_ms"] = at(0.90) / 1000.0;
}

// Times one call per iteration; prepare runs first, untimed, and gives the call's params.
void measure(benchmark::State &state, const char *name, const std::function<Json()> &prepare)
{
    Engine &e = engine();
    if (!e.ok) {
        state.SkipWithError("the engine fixture did not build");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        state.PauseTiming();
        const Json params = prepare();
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        int status = 0;
        (void)e.rpc(name, params, &status);
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
        if (status >= 300) {
            state.SkipWithError("a call failed");
            return;
        }
    }
    report(state, micros);
}

void BM_CycleState(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    measure(state, "get_study_cycle_state", [] { return Json::object(); });
}

void BM_CycleStateUnchanged(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    const QString fp = kelvra::readString(engine().rpc("get_study_cycle_state"), "fp");
    measure(state, "get_study_cycle_state", [fp] { return Json{{"p_known_fp", fp}}; });
}

void BM_CycleToday(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    measure(state, "get_study_cycle_today", [] { return Json::object(); });
}

// Every block but one leaves the round untimed; the timed call completes the last.
void BM_CompleteClosingRound(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    measure(state, "complete_study_block", [] {
        Engine &e = engine();
        const Json blocks = e.rpc("get_study_cycle_round_blocks")["blocks"];
        QString last;
        for (const Json &b : blocks) {
            if (kelvra::readString(b, "status") != QLatin1String("pending"))
                continue;
            if (!last.isEmpty())
                (void)e.rpc("set_study_block_status", Json{{"p_block_id", last}, {"p_status", "skipped"}});
            last = kelvra::readString(b, "id");
        }
        return Json{{"p_block_id", last}};
    });
}

} // namespace

BENCHMARK(BM_CycleState)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(2.0));
BENCHMARK(BM_CycleStateUnchanged)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(1.0));
BENCHMARK(BM_CycleToday)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(2.0));
BENCHMARK(BM_CompleteClosingRound)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(15));

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
