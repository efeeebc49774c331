// The application's JSON parse (parseJson: simdjson into the ordered tree) beside
// nlohmann's own parse, on the texts the application reads most: the large study-cycle
// state, a page of 300 bank questions and a ranking board, both as the local backend
// sends them. Not run by CTest:
//   bench_json --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "../local_backend/bench_backend_client.h"
#include "../study_cycle/cycle_state_sample.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

struct Texts {
    QByteArray cycleState;
    QByteArray bankPage;
    QByteArray rankingBoard;
    bool ok = false;
};

QByteArray rawReply(bench::BenchBackendClient &client, const char *procedure, const Json &params)
{
    QNetworkRequest request(QUrl(client.server->baseUrl().toString() + QStringLiteral("/rest/v1/rpc/") + QLatin1String(procedure)));
    request.setRawHeader("apikey", client.server->publishableKey().toLatin1());
    request.setRawHeader("Authorization", "Bearer " + client.token);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = client.nam.post(request, toJsonBytes(params));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() < 300;
    const QByteArray bytes = ok ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return bytes;
}

const Texts &texts()
{
    static const Texts t = [] {
        Texts out;
        out.cycleState = toJsonBytes(bench::cycle_sample::stateJson());
        bench::BenchBackendClient client;
        if (!client.start(QStringLiteral("json@kelvra.test")))
            return out;
        out.bankPage = rawReply(client, "get_filtered_questions_by_status", Json{{"p_limit", 300}, {"p_offset", 0}});
        out.rankingBoard = rawReply(client, "get_league_ranking",
                                    Json{{"p_period", "all"}, {"p_scope", "nacional"}, {"p_state_code", nullptr},
                                         {"p_tier", nullptr}, {"p_limit", 100}, {"p_offset", 0}});
        out.ok = !out.bankPage.isEmpty() && !out.rankingBoard.isEmpty();
        return out;
    }();
    return t;
}

const QByteArray &textOf(int which)
{
    const Texts &t = texts();
    return which == 0 ? t.cycleState : which == 1 ? t.bankPage : t.rankingBoard;
}

void parseReference(benchmark::State &state, int which)
{
    const QByteArray &text = textOf(which);
    if (text.isEmpty()) {
        state.SkipWithError("no text");
        return;
    }
    state.counters["bytes"] = double(text.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(text.begin(), text.end()));
}

void parseApplication(benchmark::State &state, int which)
{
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
    const QByteArray &text = textOf(which);
    if (text.isEmpty()) {
        state.SkipWithError("no text");
        return;
    }
    const Json tree = *parseJson(text);
    for (auto _ : state)
        benchmark::DoNotOptimize(toJsonBytes(tree));
}

BENCHMARK_CAPTURE(parseReference, cycle_state, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseApplication, cycle_state, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dump, cycle_state, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseReference, bank_page_300, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseApplication, bank_page_300, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(dump, bank_page_300, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseReference, ranking_board, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(parseApplication, ranking_board, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(dump, ranking_board, 2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!texts().ok)
        qWarning("bench_json: the local backend's replies are missing; only the cycle state is timed");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
