// Figures for the statistics procedures over a long history: a student with 100 finished
// simulations of 30 questions each (3,000 answers), every fifth a room shared with three
// rivals, on an in-memory database:
//   get_individual_simulation_stats with the history screen's limit of 30;
//   get_room_simulation_stats of the latest shared room (four members).
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/backend_schema.h"
#include "local_backend/server/database.h"
#include "support/simulation_history_fixture.h"

#include <benchmark/benchmark.h>

using namespace kelvra;
using namespace kelvra::backend;

namespace {

// Each benchmark builds one of these before its timing loop, so the cost of the schema, the seeds
// and the 100 simulations stays out of the figures.
class StatsBench {
public:
    StatsBench()
    {
        QString error;
        if (!m_db.open(QStringLiteral(":memory:"), &error) || !m_db.migrate(backendMigrations(), &error))
            qFatal("bench database: %s", qPrintable(error));
        // The order matters: the catalogue is filled with the modules before its schema is
        // applied, and the seeds and the history are written to that schema afterwards.
        registerAllModules(m_catalogue);
        m_db.transaction([&] { m_catalogue.applySchema(m_db); });
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_catalogue.applySeeds(m_db, now);
        test::SimulationHistoryBuilder builder(m_catalogue, m_db);
        m_db.transaction([&] {
            m_history = builder.build(user(0), {user(1), user(2), user(3)}, now.addDays(-101));
        });
    }

    // Runs a procedure's handler directly, with no HTTP in between, as the signed-in student who
    // owns the history. The name must be a registered one, since the looked-up entry is used at
    // once. The transaction around the handler is part of the measured time.
    Json call(const QString &name, const Json &params)
    {
        const ProcedureSpec *proc = m_catalogue.procedure(name);
        Caller caller;
        caller.role = QStringLiteral("authenticated");
        caller.userId = m_history.userId;
        Json out;
        m_db.transaction([&] {
            RpcCall rpc{name, params, caller, m_db, QDateTime::currentDateTimeUtc(), QUrl(), QString()};
            out = proc->handler(rpc);
        });
        return out;
    }

    // Pads the index with zeros to the twelve digits of a UUID's last group: user(3) ends in
    // 000000000003.
    static QString user(int i) { return QStringLiteral("00000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0')); }
    const test::SimulationHistory &history() const { return m_history; }

private:
    Database m_db;
    ApiCatalogue m_catalogue;
    test::SimulationHistory m_history;
};

void individualStatsOf100(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    StatsBench bench;
    const Json params{{"p_limit", 30}};
    for (auto _ : state) {
        const Json reply = bench.call(QStringLiteral("get_individual_simulation_stats"), params);
        // 100 simulations of 30 questions give 3000, so the summary has to cover the whole history
        // although p_limit is 30. A wrong reply ends the run instead of being timed.
        if (readInt(readObject(reply, "summary"), "total_questions") != 3000)
            qFatal("bench individual stats: %s", qPrintable(toJsonText(reply).left(300)));
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(individualStatsOf100)->Unit(benchmark::kMillisecond);

void roomStatsOfSharedRoom(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    StatsBench bench;
    const Json params{{"p_room_id", bench.history().sharedRoomIds.last()}};
    for (auto _ : state) {
        const Json reply = bench.call(QStringLiteral("get_room_simulation_stats"), params);
        // Four rows: the student and the three rivals.
        if (readArray(reply, "leaderboard").size() != 4)
            qFatal("bench room stats: %s", qPrintable(toJsonText(reply).left(300)));
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(roomStatsOfSharedRoom)->Unit(benchmark::kMillisecond);

} // namespace
