// Reading server-sent events: the line reader and the block assembler over a 1 MiB stream
// of small events cut into network-sized chunks, and the time from sending a chat turn to
// its first event at the client on loopback (local AI host, no scripted delay), and a
// 100 MiB download written to a file: its time and the longest the event loop went
// without a turn meanwhile.

#include "local_backend/local_backend.h"
#include "platform/net/file_download.h"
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
#include <QTcpServer>
#include <QTcpSocket>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <algorithm>
#include "bench/bench_report.h"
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
    state.counters["budget_ms"] = 100;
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
    state.counters["budget_ms"] = 100;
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

// Serves one GET with a body of `bytes` from its own thread, so the client's thread
// measures only its own work.
class BulkServer : public QThread {
public:
    explicit BulkServer(qint64 bytes) : m_bytes(bytes) {}
    std::atomic<quint16> port{0};

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        port = server.serverPort();
        if (!server.waitForNewConnection(30000))
            return;
        QTcpSocket *socket = server.nextPendingConnection();
        QByteArray request;
        while (!request.contains("\r\n\r\n") && socket->waitForReadyRead(10000))
            request += socket->readAll();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_bytes) + "\r\nConnection: close\r\n\r\n");
        const QByteArray chunk(1 << 20, 'k');
        for (qint64 sent = 0; sent < m_bytes; sent += chunk.size()) {
            socket->write(chunk.left(int(std::min<qint64>(chunk.size(), m_bytes - sent))));
            while (socket->bytesToWrite() > (4 << 20))
                socket->waitForBytesWritten(10000);
        }
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(10000)) {
        }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(10000);
    }

private:
    qint64 m_bytes;
};

void BM_DownloadToFile100MiB(benchmark::State &state)
{
    constexpr qint64 kBytes = 100LL << 20;
    QTemporaryDir dir;
    qint64 worstGapMs = 0;
    qint64 firstGapMs = 0;
    bool first = true;
    for (auto _ : state) {
        // A fresh file each run, as an update's new folder has: truncating the last run's
        // 100 MiB would be measured too.
        QFile::remove(dir.filePath(QStringLiteral("big.exe")));
        BulkServer server(kBytes);
        server.start();
        while (server.port == 0)
            QThread::msleep(1);
        // A 1 ms tick: the longest time between two ticks is the longest the thread was busy.
        QElapsedTimer sinceTick;
        sinceTick.start();
        qint64 gap = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            gap = std::max(gap, sinceTick.restart());
        });
        tick.start(1);
        kelvra::net::FileDownloadRequest request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/big.exe").arg(server.port.load()));
        request.filePath = dir.filePath(QStringLiteral("big.exe"));
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        qint64 written = 0;
        auto run = [&]() -> QCoro::Task<> {
            const auto result = co_await kelvra::net::downloadToFile(request);
            written = result.bytesWritten;
            done = true;
        };
        auto task = run();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        tick.stop();
        server.wait();
        if (written != kBytes)
            state.SkipWithError("short download");
        // The first run also pays for the thread's network manager, once per run of the program.
        (first ? firstGapMs : worstGapMs) = std::max(first ? firstGapMs : worstGapMs, gap);
        first = false;
    }
    state.counters["first_gap_ms"] = double(firstGapMs);
    state.counters["worst_gap_ms"] = double(worstGapMs);
    // The figure: the longest the interface thread went without a turn while the file came
    // (after the first run), which must stay within a frame.
    state.counters["figure_ms"] = double(worstGapMs);
    state.counters["budget_ms"] = 16;
}

BENCHMARK_CAPTURE(BM_ReaderAndAssembler, compact, kelvra::net::SseFraming::compactJson())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReaderAndAssembler, standard, kelvra::net::SseFraming::standard())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstEventOnLoopback)->UseManualTime()->Iterations(kelvra::bench::iterations(50))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownloadToFile100MiB)->UseManualTime()->Iterations(kelvra::bench::iterations(3))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
