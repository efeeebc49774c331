// The focus procedures over loopback: "get_focus_dashboard" over all time for a student
// with 5,000 sessions, and "get_focus_cockpit" with 300 students racing this week.
// Per-call latency percentiles as counters. Run on one core:
//   taskset -c 7 bench_focus_aggregates

#include "bench_backend_client.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using kelvra::Json;

// Signs up one student, then loads 5,000 sessions for it and 300 more students; ok ends true only
// when each step answered as expected. The && chain stops at the first failure, and the order
// matters: the later requests name userId, so start() has to come first.
struct Fixture : kelvra::bench::BenchBackendClient {
    Fixture()
    {
        // An adult, on the boards: the cockpit places every closed week of hers on its board.
        ok = start(QStringLiteral("bench-foco@kelvra.test"))
            && adult()
            && send("/__test/focus_fixture", Json{{"user_id", userId}, {"sessions", 5000}}, "PUT").contains("sessions")
            && send("/__test/focus_fixture", Json{{"students", 300}}, "PUT").contains("students");
        // The calendar date three hours behind UTC: at 01:30 UTC on 10 May it is still 22:30 on 9
        // May, so the string ends in 05-09.
        today = QDateTime::currentDateTimeUtc().addSecs(-3 * 3600).date().toString(Qt::ISODate);
    }
    bool adult()
    {
        int status = 0;
        (void)send("/__test/user_profile", Json{{"user_id", userId}, {"birth_year", 2000}, {"birth_month", 1}}, "PUT", &status);
        // A 204 has no body, so the status is the test here, where the other fixture calls look
        // for a key in the reply.
        return status == 204;
    }
    QString today;
    bool ok = false;
};

Fixture &fixture()
{
    // The library may run a benchmark function several times while it settles the iteration count,
    // so the fixture is built once and shared. It is never deleted, so its destructor does not run
    // after main's QCoreApplication is gone.
    static Fixture *f = new Fixture;
    return *f;
}

void measure(benchmark::State &state, const char *name, const Json &params)
{
    Fixture &f = fixture();
    if (!f.ok) {
        state.SkipWithError("the fixture did not build");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        int status = 0;
        (void)f.send(QStringLiteral("/rest/v1/rpc/") + QLatin1String(name), params, "POST", &status);
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
        if (status >= 300) {
            // SkipWithError does not leave the function; the return keeps a failed run away from
            // the percentiles.
            state.SkipWithError("a call failed");
            return;
        }
    }
    std::sort(micros.begin(), micros.end());
    // Picks the sample at q times the count, held to the last index: with 200 samples, 0.90 gives
    // index 180, the 181st smallest.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["p50_ms"] = at(0.50) / 1000.0;
    state.counters["p90_ms"] = at(0.90) / 1000.0;
}

void BM_DashboardAllTime5000Sessions(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    // Reading fixture().today builds the fixture on first use, before measure() starts its timed
    // loop.
    measure(state, "get_focus_dashboard",
            Json{{"p_from", nullptr}, {"p_to", fixture().today}, {"p_activity", nullptr}, {"p_grain", "month"}});
}

void BM_Cockpit300Racing(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    measure(state, "get_focus_cockpit", Json::object());
}

} // namespace

BENCHMARK(BM_DashboardAllTime5000Sessions)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(2.0));
BENCHMARK(BM_Cockpit300Racing)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(2.0));

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
