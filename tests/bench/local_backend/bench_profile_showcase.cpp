// "get_profile_showcase" of a student with a year of history, read over loopback by the
// student and by a visitor: 2,000 students with 60 days of ledger around them (for the
// ranking spots), the student with 365 days of XP, 1,500 focus sessions, 3,000 answers and
// 30 follows. Median through --benchmark_repetitions.
// Run on one core: taskset -c 0 bench_profile_showcase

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

// Profiles are numbered from 0, so 2,000 students give ids b00000 to b01999.
constexpr int kBenchStudents = 2000;

// The statements build on one another: the ledger needs the profiles' ids, and the xp totals are
// summed once both ledger inserts are in. Days count back from SQLite's current date, so the
// history ends today whenever the seed runs.
void loadProfilePopulation(kelvra::backend::Database &db, const QDateTime &)
{
    // Puts the highest index, 1999, in place of {last}. The recursion adds a row while i < 1999,
    // so it yields 0 to 1999.
    const auto sql = [](QString text) {
        return text.replace(QStringLiteral("{last}"), QString::number(kBenchStudents - 1));
    };
    // The state string holds 27 two-letter codes, and SQLite's substr counts from 1: i = 1 starts
    // at position 3 and takes AL, and i = 27 wraps round to AC.
    db.exec(sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {last}) "
        "INSERT INTO user_profiles(user_id, name, username, state_code, birth_month, birth_year, show_in_rankings, created_at, updated_at) "
        "SELECT printf('b%05d', i), printf('Estudante %d', i), printf('estudante%d', i), "
        "substr('ACALAPAMBACEDFESGOMAMTMSMGPAPBPRPEPIRJRNRSRORRSCSPSETO', 1 + 2 * (i % 27), 2), 1 + i % 12, 2000, 1, "
        "'2025-01-01T00:00:00.000+00:00', '2025-01-01T00:00:00.000+00:00' FROM n")));
    // Crossing n with d gives 2,000 x 60 = 120,000 rows. Amounts vary from 10 to 99 without
    // randomness, so runs compare: i = 1, k = 2 gives 10 + 33 = 43.
    db.exec(sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < {last}), d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < 59) "
        "INSERT INTO xp_ledger(id, user_id, amount, source, earned_at, day) "
        "SELECT printf('%05d-%02d', i, k), printf('b%05d', i), 10 + (i * 7 + k * 13) % 90, 'bench', "
        "strftime('%Y-%m-%dT', date('now', printf('-%d days', k))) || '12:00:00.000+00:00', date('now', printf('-%d days', k)) FROM n, d")));
    // The student: b00000 gets a whole year, focus sessions and answers.
    db.exec(QStringLiteral(
        "WITH RECURSIVE d(k) AS (SELECT 60 UNION ALL SELECT k + 1 FROM d WHERE k < 364) "
        "INSERT INTO xp_ledger(id, user_id, amount, source, earned_at, day) SELECT printf('y-%03d', k), 'b00000', 20 + (k * 17) % 200, "
        "'bench', strftime('%Y-%m-%dT', date('now', printf('-%d days', k))) || '12:00:00.000+00:00', date('now', printf('-%d days', k)) FROM d"));
    // Integer division puts four sessions on each day, so k = 1499 falls 374 days back. Lengths
    // run from 1,500 to 3,300 seconds, and every fifth session is a pause.
    db.exec(QStringLiteral(
        "WITH RECURSIVE s(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM s WHERE k < 1499) "
        "INSERT INTO timer_sessions(id, user_id, started_at, saved_at, duration_seconds, activity_type, mode) "
        "SELECT printf('t-%04d', k), 'b00000', strftime('%Y-%m-%dT', date('now', printf('-%d days', k / 4))) || '14:00:00.000+00:00', "
        "strftime('%Y-%m-%dT', date('now', printf('-%d days', k / 4))) || '15:00:00.000+00:00', 1500 + (k % 7) * 300, "
        "CASE WHEN k % 5 = 0 THEN 'pausa' ELSE 'estudo' END, CASE WHEN k % 3 = 0 THEN 'pomodoro' ELSE 'stopwatch' END FROM s"));
    // Attempts cycle over the first 20 questions by id, nine a day, two in three correct. The
    // inner join drops an attempt whose k % 20 has no question, so the full 3,000 rows need at
    // least 20 questions in the bank beforehand.
    db.exec(QStringLiteral(
        "WITH RECURSIVE a(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM a WHERE k < 2999), "
        "q AS (SELECT id, row_number() OVER (ORDER BY id) - 1 AS rn FROM (SELECT id FROM questions ORDER BY id LIMIT 20)) "
        "INSERT INTO question_attempts(id, user_id, question_id, alternative_id, is_correct, time_spent, xp_earned, reply, answered_at) "
        "SELECT printf('qa-%04d', k), 'b00000', q.id, 'x', k % 3 <> 0, 60, 5, '{}', "
        "strftime('%Y-%m-%dT', date('now', printf('-%d days', k / 9))) || '16:00:00.000+00:00' FROM a JOIN q ON q.rn = a.k % 20"));
    // Starts at 1 so that b00000 does not follow itself; b00001 to b00030 are the followers.
    db.exec(QStringLiteral("WITH RECURSIVE f(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM f WHERE k < 30) "
                           "INSERT INTO user_follows(follower_id, following_id, created_at) SELECT printf('b%05d', k), 'b00000', "
                           "'2026-01-01T00:00:00.000+00:00' FROM f"));
    // Keeps each profile's stored total equal to its ledger; coalesce gives 0 where a profile has
    // no ledger rows.
    db.exec(QStringLiteral("UPDATE user_profiles SET xp = (SELECT coalesce(sum(amount), 0) FROM xp_ledger l WHERE l.user_id = user_profiles.user_id)"));
    db.exec(QStringLiteral("INSERT INTO profile_settings(user_id, showcase_achievements, featured_olympiads) VALUES('b00000', '[]', '[]')"));
}

struct ProfileBenchWorld {
    ProfileBenchWorld()
    {
        kelvra::backend::LocalBackendOptions options;
        // Sign-up happens once, outside the timed loop, so a token number of rounds just shortens
        // the setup.
        options.passwordIterations = 2;
        backend = std::make_unique<kelvra::backend::LocalBackend>(options);
        // Registered before start(), since the showcase asked for belongs to estudante0, who
        // exists only through this seed.
        backend->catalogue().addSeed({QStringLiteral("bench_profile_population"), 1, loadProfilePopulation});
        // Sign-up is tried only once the backend has started.
        ok = backend->start() && signUp();
    }
    // Posts and blocks until the reply is in. Anything but a 200 gives an empty array and leaves
    // the reason in lastError, which a later success does not clear.
    QByteArray call(const QString &path, const QByteArray &body)
    {
        QNetworkRequest request(QUrl(backend->baseUrl().toString() + path));
        request.setRawHeader("apikey", backend->publishableKey().toLatin1());
        // The sign-up itself goes out without a bearer, as there is no token yet.
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.post(request, body);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that has already finished would not emit the signal again, and the loop would
        // never quit.
        if (!reply->isFinished())
            loop.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // readAll drains the reply, so the body is read here only on success and otherwise left
        // for the error text. With no HTTP answer at all the status is 0.
        const QByteArray out = status == 200 ? reply->readAll() : QByteArray();
        if (status != 200)
            lastError = path.toUtf8() + " answered " + QByteArray::number(status) + ": " + reply->readAll().left(300);
        reply->deleteLater();
        return out;
    }
    // Creates the visitor, an account separate from b00000. A failed call returns an empty body,
    // which does not parse, so success is judged by the token alone.
    bool signUp()
    {
        const auto session = kelvra::parseJson(call(QStringLiteral("/auth/v1/signup"),
                                                    R"({"email":"vitrine@kelvra.test","password":"senha-forte-42"})"));
        token = kelvra::readString(session.value_or(kelvra::Json()), "access_token").toLatin1();
        return !token.isEmpty();
    }
    std::unique_ptr<kelvra::backend::LocalBackend> backend;
    QNetworkAccessManager nam;
    QByteArray token;
    QByteArray lastError;
    bool ok = false;
};

// Built on first use and then shared, so repetitions reuse one population and one signed-in
// visitor.
ProfileBenchWorld &profileWorld()
{
    static ProfileBenchWorld w;
    return w;
}

void BM_Showcase(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    ProfileBenchWorld &w = profileWorld();
    if (!w.ok) {
        // A refused sign-up leaves its answer in lastError; a failed start makes no call, so the
        // backend's own error is shown instead.
        const QByteArray why = QByteArray("backend did not start: ") + (w.lastError.isEmpty() ? w.backend->errorString().toUtf8() : w.lastError);
        state.SkipWithError(why.constData());
        return;
    }
    const QByteArray body = R"({"p_username": "estudante0"})";
    for (auto _ : state) {
        const QByteArray reply = w.call(QStringLiteral("/rest/v1/rpc/get_profile_showcase"), body);
        // A 200 alone is not enough: an answer without the profile would be timed as if it were a
        // full showcase. The match is on exact bytes, with no space after the colon.
        if (!reply.contains("\"found\":true")) {
            state.SkipWithError("no showcase");
            return;
        }
        benchmark::DoNotOptimize(reply);
    }
}

} // namespace

// Wall time is measured because the call spends part of its time waiting in the event loop, which
// CPU time would leave out.
BENCHMARK(BM_Showcase)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Must exist before the first benchmark builds the world, whose network calls need Qt's event
    // loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    return 0;
}
