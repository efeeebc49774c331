// Round trips of a QNetworkAccessManager client to an in-process local backend:
// a remote procedure and a filtered table read. Per-call latency percentiles and the
// call rate are reported as counters. Run on one core: taskset -c 0 bench_local_backend

#include "local_backend/local_backend.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct Backend {
    Backend()
    {
        kelvra::backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        backend = std::make_unique<kelvra::backend::LocalBackend>(options);
        ok = backend->start();
    }
    std::unique_ptr<kelvra::backend::LocalBackend> backend;
    bool ok = false;
};

// One request, waited for on the event loop; false when it did not answer 200.
bool roundTrip(QNetworkAccessManager &nam, const QNetworkRequest &request, const QByteArray &method, const QByteArray &body)
{
    QNetworkReply *reply = method == "GET" ? nam.get(request) : nam.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && !reply->readAll().isEmpty();
    reply->deleteLater();
    return ok;
}

void measure(benchmark::State &state, const QString &path, const QByteArray &method, const QByteArray &body)
{
    Backend b;
    if (!b.ok) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(b.backend->baseUrl().toString() + path));
    request.setRawHeader("apikey", b.backend->publishableKey().toLatin1());
    request.setRawHeader("Authorization", "Bearer " + b.backend->publishableKey().toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The connection is opened before timing starts.
    if (!roundTrip(nam, request, method, body)) {
        state.SkipWithError("the warm-up call failed");
        return;
    }
    std::vector<double> micros;
    micros.reserve(100000);
    QElapsedTimer total;
    total.start();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!roundTrip(nam, request, method, body)) {
            state.SkipWithError("a call failed");
            return;
        }
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
    state.counters["calls_per_s"] = double(micros.size()) / seconds;
}

void BM_RemoteProcedure(benchmark::State &state)
{
    measure(state, QStringLiteral("/rest/v1/rpc/fn_server_time"), "POST", "{}");
}

void BM_TableRead(benchmark::State &state)
{
    measure(state, QStringLiteral("/rest/v1/olympiads?select=id,slug,name&active=eq.true&has_questions=eq.true&order=name.asc"), "GET", {});
}

} // namespace

BENCHMARK(BM_RemoteProcedure)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);
BENCHMARK(BM_TableRead)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(3.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
