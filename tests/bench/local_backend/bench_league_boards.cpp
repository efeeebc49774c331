// The league procedures on a large population: 5,000 students over the 27 states and
// 300,000 ledger rows (60 days each), read by a signed-in student over loopback. Reports the
// first page of each scope and period and the summary as wall times per call (median
// through --benchmark_repetitions). The summary is read by a new account with no XP and by
// a veteran: an adult in SP with 60 days of XP, ranked in every past week of the history.
// Run on one core: taskset -c 0 bench_league_boards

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

namespace {

// The recursive queries count from 0, so their upper bound is this value minus one: students 0 to
// 4999.
constexpr int kStudents = 5000;
// Shared by the ledger rows and makeVeteran(). Sixty days reach the eighth past week on any
// weekday: on the last day of a week the current one covers days 0 to 6 back and the eighth past
// one days 56 to 62, of which 56 to 59 are credited. A lower count can break the check for eight
// weeks in BM_Summary.
constexpr int kDays = 60;

// Rows made by SQL, so the population loads in a second.
void loadPopulation(kelvra::backend::Database &db, const QDateTime &)
{
    // Each student takes a two-letter state from the packed string by position: student 24 reads
    // from 1 + 2 * 24 = 49, which is SP, and student 27 starts again at AC. Every 97th student,
    // from 0 on, has show_in_rankings at 0, which makes 52 of the 5,000.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {last}) "
        "INSERT INTO user_profiles(user_id, name, username, state_code, birth_month, birth_year, show_in_rankings, created_at, updated_at) "
        "SELECT printf('b%05d', i), printf('Estudante %d', i), printf('estudante%d', i), "
        "substr('ACALAPAMBACEDFESGOMAMTMSMGPAPBPRPEPIRJRNRSRORRSCSPSETO', 1 + 2 * (i % 27), 2), 1 + i % 12, 2000, "
        "CASE WHEN i % 97 = 0 THEN 0 ELSE 1 END, '2026-01-01T00:00:00.000+00:00', '2026-01-01T00:00:00.000+00:00' FROM n")
                .replace(QStringLiteral("{last}"), QString::number(kStudents - 1)));
    // Joining n and d without a condition gives one row per student and day. Amounts run from 10
    // to 99: student 10 four days back gets 10 + (70 + 52) % 90 = 42. The time of day depends on
    // the student alone, so student 75 earns at 15:15 each day. Dates count back from now, which
    // keeps the rows inside the recent weeks whenever the benchmark runs, and earned_at and day
    // share the same date.
    db.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {last}), d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < {days}) "
        "INSERT INTO xp_ledger(id, user_id, amount, source, earned_at, day) "
        "SELECT printf('%05d-%02d', i, k), printf('b%05d', i), 10 + (i * 7 + k * 13) % 90, 'bench', "
        "strftime('%Y-%m-%dT', date('now', printf('-%d days', k))) || printf('%02d:%02d:00.000+00:00', 10 + (i % 10), i % 60), "
        "date('now', printf('-%d days', k)) FROM n, d")
                .replace(QStringLiteral("{last}"), QString::number(kStudents - 1))
                .replace(QStringLiteral("{days}"), QString::number(kDays - 1)));
    // Runs last because it sums the ledger rows inserted above, so the total on each profile
    // agrees with its ledger. The coalesce gives 0 to a profile with no rows.
    db.exec(QStringLiteral("UPDATE user_profiles SET xp = (SELECT coalesce(sum(amount), 0) FROM xp_ledger l WHERE l.user_id = user_profiles.user_id)"));
}

// Owns the in-process backend with its population, a network client and two signed-in accounts, a
// newcomer without XP and a veteran. The constructor builds them in a fixed order, and ok is true
// only if all of it worked; the benchmarks check it before sending anything.
struct World {
    World()
    {
        kelvra::backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        options.testControls = true;
        backend = std::make_unique<kelvra::backend::LocalBackend>(options);
        // Registered before start(), so the population is loaded with the backend's other seeds
        // and is there when the two accounts sign up.
        backend->catalogue().addSeed({QStringLiteral("bench_population"), 1, loadPopulation});
        // The && chain stops at the first failure. makeVeteran() comes last because it needs the
        // veteranId that the second sign-up fills in.
        ok = backend->start() && signUp("liga@kelvra.test", token, newcomerId) && signUp("veterana@kelvra.test", veteranToken, veteranId)
             && makeVeteran();
    }
    // Sends one request and waits for it on a local event loop. Only a 200 hands back the body;
    // any other outcome gives an empty array, which the callers treat as failure. An empty bearer
    // leaves the Authorization header out, as the sign-up does.
    QByteArray call(const QString &path, const QByteArray &body, const QByteArray &bearer, const QByteArray &method = "POST")
    {
        QNetworkRequest request(QUrl(backend->baseUrl().toString() + path));
        request.setRawHeader("apikey", backend->publishableKey().toLatin1());
        if (!bearer.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + bearer);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Skipped when the reply has already finished, since its signal would then never come to
        // end the loop.
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray out = status == 200 ? reply->readAll() : QByteArray();
        reply->deleteLater();
        return out;
    }
    // Sends a PUT to one of the /__test/ paths, with neither the key nor a bearer token. Unlike
    // call() it keeps no body and also accepts 204.
    bool control(const char *name, const kelvra::Json &body)
    {
        QNetworkRequest request(QUrl(backend->baseUrl().toString() + QStringLiteral("/__test/") + QLatin1String(name)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.sendCustomRequest(request, "PUT", kelvra::toJsonBytes(body));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status == 200 || status == 204;
    }
    // Fills into and id from the new session. A failed call gives an empty body, and value_or()
    // turns a failed parse into a default Json, so an empty token is the one sign of failure the
    // return value reports.
    bool signUp(const char *email, QByteArray &into, QString &id)
    {
        const auto session = kelvra::parseJson(call(QStringLiteral("/auth/v1/signup"),
                                                    kelvra::toJsonBytes(kelvra::Json{{"email", email}, {"password", "senha-forte-42"}}), {}));
        into = kelvra::readString(session.value_or(kelvra::Json()), "access_token").toLatin1();
        id = kelvra::readString(kelvra::readObject(session.value_or(kelvra::Json()), "user"), "id");
        return !into.isEmpty();
    }
    // The second account: an adult in SP credited every day of the population's 60, so it is
    // ranked in every past week the summary's history reads.
    bool makeVeteran()
    {
        if (!control("user_profile", kelvra::Json{{"user_id", veteranId}, {"name", "Renata Moura"}, {"username", "veterana"},
                                                  {"state_code", "SP"}, {"birth_month", 5}, {"birth_year", 1998},
                                                  {"show_in_rankings", true}}))
            return false;
        // Starting a minute back keeps the newest credit out of the future; the others fall at the
        // same time of day on earlier dates.
        const QDateTime now = QDateTime::currentDateTimeUtc().addSecs(-60);
        // One request per day, from today to 59 days back. Amounts follow the population's formula
        // with i at 0: seven days back gives 10 + 91 % 90 = 11. A single failure ends the set-up,
        // since a gap could cost a week's ranking.
        for (int k = 0; k < kDays; ++k)
            if (!control("league_xp", kelvra::Json{{"user_id", veteranId}, {"amount", 10 + (k * 13) % 90},
                                                   {"at", now.addDays(-k).toString(Qt::ISODateWithMs)}}))
                return false;
        return true;
    }
    std::unique_ptr<kelvra::backend::LocalBackend> backend;
    // Declared after backend and therefore destroyed before it, so the client is gone by the time
    // the server goes down.
    QNetworkAccessManager nam;
    QByteArray token;
    QByteArray veteranToken;
    QString newcomerId;
    QString veteranId;
    bool ok = false;
};

World &world()
{
    // Built on first use, which is inside a benchmark and so after main has created the
    // QCoreApplication. All the benchmarks here share it, and loading the population happens once,
    // outside the timed loops.
    static World w;
    return w;
}

void BM_FirstPage(benchmark::State &state, const char *scope, const char *period)
{
    state.counters["budget_ms"] = 100;
    World &w = world();
    if (!w.ok) {
        state.SkipWithError("backend did not start");
        return;
    }
    // Only the estadual scope sends a state; the others send null. The std::string makes this a
    // comparison of text, where == on two const char pointers would compare addresses.
    const QByteArray body = kelvra::toJsonBytes(kelvra::Json{{"p_period", period}, {"p_scope", scope},
                                                             {"p_state_code", std::string(scope) == "estadual" ? kelvra::Json("SP") : kelvra::Json(nullptr)},
                                                             {"p_tier", nullptr}, {"p_limit", 30}, {"p_offset", 0}});
    for (auto _ : state) {
        const QByteArray reply = w.call(QStringLiteral("/rest/v1/rpc/get_league_ranking"), body, w.token);
        // call() returns an empty array for any status but 200, so this also catches error
        // replies.
        if (reply.isEmpty()) {
            state.SkipWithError("get_league_ranking failed");
            return;
        }
        benchmark::DoNotOptimize(reply.size());
    }
}

void BM_Summary(benchmark::State &state, bool veteran)
{
    state.counters["budget_ms"] = 100;
    World &w = world();
    if (!w.ok) {
        state.SkipWithError("backend did not start");
        return;
    }
    const QByteArray &bearer = veteran ? w.veteranToken : w.token;
    if (veteran) {
        // The case measured: ranked in all eight past weeks.
        const auto summary = kelvra::parseJson(w.call(QStringLiteral("/rest/v1/rpc/get_my_league_summary"), "{}", bearer));
        // A summary that could not be read counts as an empty history and fails the size test
        // below, so the benchmark is skipped instead of timing the wrong case.
        const kelvra::Json history = summary ? kelvra::readArray(*summary, "history") : kelvra::Json::array();
        if (history.size() != 8) {
            state.SkipWithError("the veteran is not ranked in eight past weeks");
            return;
        }
    }
    for (auto _ : state) {
        // The same procedure and body for both accounts; only the bearer token tells the backend
        // whose summary to build.
        const QByteArray reply = w.call(QStringLiteral("/rest/v1/rpc/get_my_league_summary"), "{}", bearer);
        if (reply.isEmpty()) {
            state.SkipWithError("get_my_league_summary failed");
            return;
        }
        benchmark::DoNotOptimize(reply.size());
    }
}

} // namespace

// The second argument becomes the suffix of the reported name, here BM_FirstPage/nacional_week.
// UseRealTime makes the wall clock the measure, since a call spends time waiting in the event loop
// and not only computing on this thread.
BENCHMARK_CAPTURE(BM_FirstPage, nacional_week, "nacional", "week")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPage, nacional_all, "nacional", "all")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPage, estadual_week, "estadual", "week")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPage, estadual_all, "estadual", "all")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPage, liga_week, "liga", "week")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPage, liga_all, "liga", "all")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPage, amigos_week, "amigos", "week")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstPage, amigos_all, "amigos", "all")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Summary, new_account, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Summary, ranked_every_week, true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Has to exist before the benchmarks run, because World and its calls rely on Qt event loops.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
