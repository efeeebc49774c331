// The weekly focus boards on a large population: 5,000 students over the 27 states with
// 150,000 focus and break sessions (30 each over 60 days, one in six a break), read by a
// signed-in student over loopback: the national board, a state board and the student's
// own state board, wall time per call (median through --benchmark_repetitions).
// Run on one core: taskset -c 0 bench_weekly_focus

#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "platform/json/json.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Both recursive queries stop on the last index itself, so they are given the count less one: 4999
// here makes students 0 to 4999.
constexpr int kStudents = 5000;
// Session k lies 2k days back, so the thirtieth (k = 29) is 58 days old. k % 6 = 5 holds for 5,
// 11, 17, 23 and 29, which gives each student 25 focus sessions and 5 breaks.
constexpr int kSessionsEach = 30;

// Rows made by SQL, so the population loads in a second.
void loadPopulation(kelvra::backend::Database &db, const QDateTime &)
{
    // The state is a two-letter slice of the list at 1 + 2 * (i % 27): student 24 reads from
    // position 49, which is SP. 5,000 students over 27 states leave 185 or 186 in each, and every
    // 97th student, from 0 on, is kept out of the rankings.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {last}) "
        "INSERT INTO user_profiles(user_id, name, username, state_code, birth_month, birth_year, show_in_rankings, created_at, updated_at) "
        "SELECT printf('b%05d', i), printf('Estudante %d', i), printf('estudante%d', i), "
        "substr('ACALAPAMBACEDFESGOMAMTMSMGPAPBPRPEPIRJRNRSRORRSCSPSETO', 1 + 2 * (i % 27), 2), 1 + i % 12, 2000, "
        "CASE WHEN i % 97 = 0 THEN 0 ELSE 1 END, '2026-01-01T00:00:00.000+00:00', '2026-01-01T00:00:00.000+00:00' FROM n")
                .replace(QStringLiteral("{last}"), QString::number(kStudents - 1)));
    // Every second day back from now, at an hour of the student's own.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {last}), "
        "s(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM s WHERE k < {each}) "
        "INSERT INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, activity_type, mode, tags, source) "
        "SELECT printf('f%05d-%02d', i, k), printf('b%05d', i), "
        "strftime('%Y-%m-%dT%H:%M:%S.000+00:00', 'now', printf('-%d days', 2 * k), printf('-%d minutes', 30 + i % 600)), "
        "strftime('%Y-%m-%dT%H:%M:%S.000+00:00', 'now', printf('-%d days', 2 * k), printf('-%d minutes', i % 600)), "
        "600 + (i * 7 + k * 13) % 3000, CASE WHEN k % 6 = 5 THEN 'pausa' ELSE 'estudo' END, 'stopwatch', '[]', 'app' FROM n, s")
                .replace(QStringLiteral("{last}"), QString::number(kStudents - 1))
                .replace(QStringLiteral("{each}"), QString::number(kSessionsEach - 1)));
}

// Everything the boards share: the running backend, a client for it and one signed-in student. ok
// stays false unless both the start and the sign-up worked.
struct World {
    World()
    {
        kelvra::backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        backend = std::make_unique<kelvra::backend::LocalBackend>(options);
        // The seed is registered before start(), and the sign-up needs the server up; the && skips
        // it when the start fails.
        backend->catalogue().addSeed({QStringLiteral("bench_population"), 1, loadPopulation});
        ok = backend->start() && signUp();
    }
    // Makes one blocking POST by running a local event loop until the reply ends. An empty result
    // stands for any status but 200, and also for a 200 without a body.
    QByteArray call(const QString &path, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(backend->baseUrl().toString() + path));
        request.setRawHeader("apikey", backend->publishableKey().toLatin1());
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished will not signal again, and the loop would then never
        // quit.
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray out = status == 200 ? reply->readAll() : QByteArray();
        reply->deleteLater();
        return out;
    }
    bool signUp()
    {
        const auto session = kelvra::parseJson(call(QStringLiteral("/auth/v1/signup"),
                                                    R"({"email":"foco@kelvra.test","password":"senha-forte-42"})"));
        token = kelvra::readString(session.value_or(kelvra::Json()), "access_token").toLatin1();
        return !token.isEmpty();
    }
    std::unique_ptr<kelvra::backend::LocalBackend> backend;
    QNetworkAccessManager nam;
    // Empty until signUp() has its answer, so the sign-up itself goes out with the API key alone.
    QByteArray token;
    bool ok = false;
};

// Built on the first call and kept, so all the boards read one population as one student. That
// first call must come after main() has made the QCoreApplication, which the network classes need.
World &world()
{
    static World w;
    return w;
}

void BM_Board(benchmark::State &state, const char *scope, const char *stateCode)
{
    // Reported beside the timings; nothing in this function compares against it.
    state.counters["budget_ms"] = 100;
    // Fetched ahead of the timed loop, so loading the population and signing up stay out of the
    // measurement.
    World &w = world();
    if (!w.ok) {
        state.SkipWithError("backend did not start");
        return;
    }
    // A null state code must go out as JSON null; a null char pointer cannot be made into a JSON
    // string.
    const QByteArray body = kelvra::toJsonBytes(kelvra::Json{
        {"p_scope", scope}, {"p_state_code", stateCode ? kelvra::Json(stateCode) : kelvra::Json(nullptr)}, {"p_limit", 30}});
    for (auto _ : state) {
        const QByteArray reply = w.call(QStringLiteral("/rest/v1/rpc/get_timer_weekly_ranking"), body);
        if (reply.isEmpty()) {
            // After an error the loop must be left at once, or failed calls would go on being
            // timed.
            state.SkipWithError("get_timer_weekly_ranking failed");
            return;
        }
        benchmark::DoNotOptimize(reply.size());
    }
}

} // namespace

// The calling thread mostly waits in its event loop, so its CPU time would say little: wall time
// is what counts.
BENCHMARK_CAPTURE(BM_Board, nacional, "nacional", nullptr)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Board, estadual_SP, "estadual", "SP")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Board, estadual_own, "estadual", nullptr)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
