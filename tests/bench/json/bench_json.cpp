// The application's JSON parse (parseJson: simdjson into the ordered tree) beside
// nlohmann's own parse, on the texts the application reads most: the large study-cycle
// state (and one ten times its size), a page of 300 bank questions and a ranking board of
// 100 students, both as the local backend sends them. Not run by CTest:
//   bench_json --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "../local_backend/bench_backend_client.h"
#include "../study_cycle/cycle_state_sample.h"

#include "bench/bench_report.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Times nlohmann's parse, the application's parseJson and the writing of a parsed tree by
// toJsonBytes, all on the same stored texts. The texts are made once, on the first call of
// texts(): the cycle states in memory, the bank page and the ranking board from a local backend
// filled with students. main makes that call before the benchmarks run, so none of this work falls
// into a timed loop. A text that could not be had stays empty, and a benchmark that gets an empty
// one from textOf skips itself with an error.
struct Texts {
    QByteArray cycleState;
    QByteArray cycleStateTenfold;
    QByteArray bankPage;
    QByteArray rankingBoard;
    bool ok = false;
};

// Gives the reply's bytes as they came, which client.send cannot do: it returns a parsed tree, or
// an empty one when a status is asked for. A status of 300 or more gives an empty array, which
// texts() counts as a missing text. The client must be started, as its token signs the request.
QByteArray rawReply(bench::BenchBackendClient &client, const char *procedure, const Json &params)
{
    QNetworkRequest request(QUrl(client.server->baseUrl().toString() + QStringLiteral("/rest/v1/rpc/") + QLatin1String(procedure)));
    request.setRawHeader("apikey", client.server->publishableKey().toLatin1());
    request.setRawHeader("Authorization", "Bearer " + client.token);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = client.nam.post(request, toJsonBytes(params));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // With a reply that has already finished, the quit signal would not come again and exec()
    // would wait forever.
    if (!reply->isFinished())
        loop.exec();
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 300;
    const QByteArray bytes = ok ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return bytes;
}

// Serves as the number of students signed up, the page size asked for and the fewest entries
// accepted. It cannot go above 100 as fillBoard stands: last[i / 10] has ten names, and i = 100
// would read past them.
constexpr int kBoardRows = 100;

// Students on the national board beside the one signed in: each with a public profile and
// the XP of a few weeks, so that the board's first page is full.
bool fillBoard(bench::BenchBackendClient &client)
{
    static const char *const first[] = {"Ana", "Bruno", "Carla", "Diego", "Elisa", "Felipe", "Gabriela", "Heitor", "Isadora", "João"};
    static const char *const last[] = {"Souza", "Oliveira", "Santos", "Lima", "Pereira", "Costa", "Ferreira", "Almeida", "Ribeiro", "Carvalho"};
    static const char *const states[] = {"SP", "MG", "RJ", "BA", "PE", "CE", "RS", "PR", "GO", "PA"};
    for (int i = 0; i < kBoardRows; ++i) {
        // No status is asked for here, because send() parses the reply only without one, and the
        // new user's id is needed below.
        const Json session = client.send(QStringLiteral("/auth/v1/signup"),
                                         Json{{"email", QStringLiteral("aluno%1@kelvra.test").arg(i)}, {"password", "senha-forte-42"}});
        const QString uid = readString(readObject(session, "user"), "id");
        if (uid.isEmpty())
            return false;
        // The units pick the first name and the tens the last name, so the 100 names all differ: i
        // = 37 gives "Heitor Lima".
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(first[i % 10]), QLatin1String(last[i / 10]));
        int status = 0;
        // Steps of 7 modulo 10 reach all ten states in every ten students: i = 0, 1, 2, 3 gives
        // SP, PR, PE, MG.
        client.send(QStringLiteral("/__test/user_profile"),
                    Json{{"user_id", uid}, {"name", name}, {"username", QStringLiteral("aluno_%1").arg(i)},
                         {"state_code", states[(i * 7) % 10]}, {"birth_month", 1 + i % 12}, {"birth_year", 2007 + i % 2},
                         {"show_in_rankings", true}},
                    "PUT", &status);
        if (status >= 300)
            return false;
        // 37 and 1900 share no factor, so no two students get the same amount: i = 51 gives 1927,
        // and i = 52 wraps round to 64.
        client.send(QStringLiteral("/__test/league_xp"), Json{{"user_id", uid}, {"amount", 40 + (i * 37) % 1900}}, "PUT", &status);
        if (status >= 300)
            return false;
    }
    return true;
}

const Texts &texts()
{
    // The cycle states are made before the backend starts, so an early return still leaves them
    // usable, with ok false. The client and the server it owns end with this lambda, so the
    // backend is gone before anything is timed.
    static const Texts t = [] {
        Texts out;
        out.cycleState = toJsonBytes(bench::cycle_sample::stateJson());
        out.cycleStateTenfold = toJsonBytes(bench::cycle_sample::stateJson(10 * bench::cycle_sample::kGroups));
        bench::BenchBackendClient client;
        if (!client.start(QStringLiteral("json@kelvra.test")) || !fillBoard(client))
            return out;
        out.bankPage = rawReply(client, "get_filtered_questions_by_status", Json{{"p_limit", 300}, {"p_offset", 0}});
        out.rankingBoard = rawReply(client, "get_league_ranking",
                                    Json{{"p_period", "all"}, {"p_scope", "nacional"}, {"p_state_code", nullptr},
                                         {"p_tier", nullptr}, {"p_limit", kBoardRows}, {"p_offset", 0}});
        // A board that came back short times nothing.
        if (readArray(parseJson(out.rankingBoard).value_or(Json()), "entries").size() < std::size_t(kBoardRows))
            out.rankingBoard.clear();
        // Speaks for the two backend texts only; the cycle states do not depend on it.
        out.ok = !out.bankPage.isEmpty() && !out.rankingBoard.isEmpty();
        return out;
    }();
    return t;
}

// The number is the one given in the BENCHMARK_CAPTURE lines, 3 being the tenfold state through
// the default case. The reference points into the static texts, so it stays valid for the whole
// run.
const QByteArray &textOf(int which)
{
    const Texts &t = texts();
    switch (which) {
    case 0: return t.cycleState;
    case 1: return t.bankPage;
    case 2: return t.rankingBoard;
    default: return t.cycleStateTenfold;
    }
}

// The yardstick for parseApplication, hence no budget of its own. The tree is a temporary, so each
// pass times its freeing as well as its building; parseApplication's loop has the same shape, to
// keep the two comparable.
void parseReference(benchmark::State &state, int which)
{
    const QByteArray &text = textOf(which);
    if (text.isEmpty()) {
        // SkipWithError only marks the run as failed; the return is what keeps the code below from
        // running.
        state.SkipWithError("no text");
        return;
    }
    state.counters["bytes"] = double(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text.begin(), text.end()));
}

void parseApplication(benchmark::State &state, int which)
{
    // Ten times the cycle state gets ten times its budget, 1000 ms against 100; the bank page and
    // the board have 16.
    state.counters["budget_ms"] = which == 3 ? 1000 : which == 0 ? 100 : 16;
    const QByteArray &text = textOf(which);
    if (text.isEmpty()) {
        state.SkipWithError("no text");
        return;
    }
    state.counters["bytes"] = double(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text));
}

void dump(benchmark::State &state, int which)
{
    state.counters["budget_ms"] = which == 0 ? 100 : 16;
    const QByteArray &text = textOf(which);
    if (text.isEmpty()) {
        state.SkipWithError("no text");
        return;
    }
    // Parsed ahead of the loop, so that only the writing is timed.
    const Json tree = *parseJson(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(toJsonBytes(tree));
}

BENCHMARK_CAPTURE(parseReference, cycle_state, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseApplication, cycle_state, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dump, cycle_state, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseReference, cycle_state_tenfold, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseApplication, cycle_state_tenfold, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseReference, bank_page_300, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseApplication, bank_page_300, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dump, bank_page_300, 1)->Unit(benchmark::kMillisecond);
// The board is reported in microseconds, while its budget_ms counter stays in milliseconds.
BENCHMARK_CAPTURE(parseReference, ranking_board, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseApplication, ranking_board, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dump, ranking_board, 2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Makes the texts now, ahead of the first benchmark. A failure only warns, since the cycle
    // states can still be timed.
    if (!texts().ok)
        qWarning("bench_json: the local backend's replies are missing or short; only the cycle states are timed");
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
