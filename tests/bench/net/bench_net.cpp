// Reading server-sent events: the line reader and the block assembler over a 1 MiB stream
// of small events cut into network-sized chunks, and the time from sending a chat turn to
// its first event at the client on loopback (local AI host, no scripted delay).

#include "local_backend/local_backend.h"
#include "platform/net/http_stream.h"
#include "platform/net/line_reader.h"
#include "platform/json/json.h"
#include "platform/net/sse_block_assembler.h"

#include <QCoreApplication>
#include <QCoroAsyncGenerator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

using kelvra::Json;

QByteArray eventStream(qsizetype size)
{
    QByteArray out;
    int i = 0;
    while (out.size() < size)
        out += "event: delta\r\ndata: {\"text\":\"pedaço " + QByteArray::number(i++) + " da resposta \"}\r\n\r\n";
    return out;
}

void BM_ReaderAndAssembler(benchmark::State &state, kelvra::net::SseFraming framing)
{
    const QByteArray stream = eventStream(1 << 20);
    constexpr qsizetype kChunk = 16 * 1024;
    qsizetype events = 0;
    for (auto _ : state) {
        kelvra::net::LineReader reader;
        kelvra::net::SseBlockAssembler assembler(framing);
        QList<QString> lines;
        events = 0;
        for (qsizetype at = 0; at < stream.size(); at += kChunk) {
            lines.clear();
            reader.feed(QByteArrayView(stream).sliced(at, std::min(kChunk, stream.size() - at)), lines);
            for (const QString &line : lines)
                events += assembler.addLine(line).has_value();
        }
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = double(events);
    state.SetBytesProcessed(state.iterations() * stream.size());
}

// One student of level 7 and of age, signed up on the backend; the access token.
QString signUpStudent(kelvra::backend::LocalBackend &backend)
{
    QNetworkAccessManager nam;
    auto call = [&](const QByteArray &method, const QString &path, const Json &body) {
        QNetworkRequest request(QUrl(backend.baseUrl().toString() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("apikey", backend.publishableKey().toUtf8());
        QNetworkReply *reply = nam.sendCustomRequest(request, method, kelvra::toJsonBytes(body));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const Json out = kelvra::parseJson(reply->readAll()).value_or(Json());
        reply->deleteLater();
        return out;
    };
    const Json session = call("POST", QStringLiteral("/auth/v1/signup"),
                              Json{{"email", "bench@kelvra.test"}, {"password", "segredo123"}});
    const QString uid = kelvra::readString(kelvra::readObject(session, "user"), "id");
    call("PUT", QStringLiteral("/__test/user_profile"), Json{{"user_id", uid}, {"xp", 1000}, {"birth_month", 1}, {"birth_year", 2008}});
    return kelvra::readString(session, "access_token");
}

QCoro::Task<> firstEvent(kelvra::net::HttpStream *stream, qint64 *nanos, QElapsedTimer *clock)
{
    if (co_await stream->open()) {
        kelvra::net::SseBlockAssembler assembler(kelvra::net::SseFraming::compactJson());
        QCORO_FOREACH(const QString &line, stream->lines()) {
            if (assembler.addLine(line)) {
                *nanos = clock->nsecsElapsed();
                stream->cancel();
            }
        }
    }
}

void BM_FirstEventOnLoopback(benchmark::State &state)
{
    kelvra::backend::LocalBackendOptions options;
    options.testControls = true;
    options.passwordIterations = 1000;
    kelvra::backend::LocalBackend backend(options);
    if (!backend.start()) {
        state.SkipWithError("backend did not start");
        return;
    }
    const QString token = signUpStudent(backend);
    kelvra::net::StreamRequest request;
    request.url = QUrl(backend.aiUrl().toString() + QStringLiteral("/ai/chat/stream"));
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "text/event-stream"},
                       {"Authorization", "Bearer " + token.toUtf8()}};
    request.body = kelvra::toJsonBytes(Json{{"message", "Como resolvo MRUV?"}, {"history", Json::array()}});
    std::vector<double> ms;
    for (auto _ : state) {
        kelvra::net::HttpStream stream(request);
        QElapsedTimer clock;
        qint64 nanos = -1;
        clock.start();
        auto task = firstEvent(&stream, &nanos, &clock);
        while (nanos < 0 && stream.error() == kelvra::net::StreamError::None)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (nanos < 0) {
            state.SkipWithError("no event arrived");
            return;
        }
        state.SetIterationTime(double(nanos) / 1e9);
        ms.push_back(double(nanos) / 1e6);
        // Let the cancelled turn free its slot before the next one.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 5)
            QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["p50_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
}

} // namespace

BENCHMARK_CAPTURE(BM_ReaderAndAssembler, compact, kelvra::net::SseFraming::compactJson())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReaderAndAssembler, standard, kelvra::net::SseFraming::standard())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstEventOnLoopback)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
