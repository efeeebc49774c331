// Figures for the performance dashboard's procedures over the long history of the shared
// fixture (100 finished simulations of 30 questions, 3,000 answers, every fifth a room
// with three rivals), on an in-memory database:
//   get_my_simulation_analytics over the whole history and both sources, the heaviest
//     window;
//   get_my_simulation_rivals with the dashboard's limit of 10.
// Run: bench_simulations --benchmark_filter='Of100History' --benchmark_repetitions=15
//      --benchmark_report_aggregates_only=true
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/backend_schema.h"
#include "local_backend/server/database.h"
#include "support/simulation_history_fixture.h"

#include <benchmark/benchmark.h>

using namespace kelvra;
using namespace kelvra::backend;

namespace {

// The history on a database of its own, and the procedures called as its student.
class DashboardBench {
public:
    DashboardBench()
    {
        QString error;
        if (!m_db.open(QStringLiteral(":memory:"), &error) || !m_db.migrate(backendMigrations(), &error))
            qFatal("bench database: %s", qPrintable(error));
        registerAllModules(m_catalogue);
        m_db.transaction([&] { m_catalogue.applySchema(m_db); });
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_catalogue.applySeeds(m_db, now);
        test::SimulationHistoryBuilder builder(m_catalogue, m_db);
        m_db.transaction([&] { m_userId = builder.build(student(0), {student(1), student(2), student(3)}, now.addDays(-101)).userId; });
    }

    Json call(const QString &name, const Json &params)
    {
        Caller caller;
        caller.role = QStringLiteral("authenticated");
        caller.userId = m_userId;
        Json out;
        m_db.transaction([&] {
            RpcCall rpc{name, params, caller, m_db, QDateTime::currentDateTimeUtc(), QUrl(), QString()};
            out = m_catalogue.procedure(name)->handler(rpc);
        });
        return out;
    }

    static QString student(int i) { return QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0')); }

private:
    Database m_db;
    ApiCatalogue m_catalogue;
    QString m_userId;
};

void analyticsOf100History(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    DashboardBench bench;
    const Json params{{"p_days", Json()}, {"p_source", Json()}, {"p_sections", Json()}};
    for (auto _ : state) {
        const Json reply = bench.call(QStringLiteral("get_my_simulation_analytics"), params);
        const Json summary = readObject(reply, "summary");
        if (readInt(summary, "simulations") != 100 || readInt(summary, "questions_answered") != 3000)
            qFatal("bench analytics: %s", qPrintable(toJsonText(reply).left(300)));
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(analyticsOf100History)->Unit(benchmark::kMillisecond);

void rivalsOf100History(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    DashboardBench bench;
    const Json params{{"p_limit", 10}, {"p_days", Json()}};
    for (auto _ : state) {
        const Json reply = bench.call(QStringLiteral("get_my_simulation_rivals"), params);
        if (readArray(reply, "rivals").size() != 3)
            qFatal("bench rivals: %s", qPrintable(toJsonText(reply).left(300)));
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(rivalsOf100History)->Unit(benchmark::kMillisecond);

} // namespace
