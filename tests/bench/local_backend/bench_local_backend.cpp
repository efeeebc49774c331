// Round trips of a QNetworkAccessManager client to an in-process local backend:
// a remote procedure and a filtered table read. Per-call latency percentiles and the
// call rate are reported as counters. A procedure through the app's backend client is
// timed against a bare socket's round trip in the same run (floor_p50_us, floor_p99_us and
// the ratios). Run on one core: taskset -c 0 bench_local_backend

#include "local_backend/local_backend.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/default_http_transport.h"
#include "platform/backend_client/network_http_transport.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoroTask>
#include <QTcpSocket>
#include <algorithm>
#include <functional>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// A started backend for one benchmark run. The benchmarks that talk to one create their own, so
// accounts signed up in one run do not meet those of another, and they test ok before using it.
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
    // The body is used only for methods other than GET; BM_TableRead passes an empty one that is
    // never sent.
    QNetworkReply *reply = method == "GET" ? nam.get(request) : nam.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // An empty body counts as a failure too, even with status 200.
    const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 && !reply->readAll().isEmpty();
    reply->deleteLater();
    return ok;
}

// A new student's access token, or empty when the sign-up failed.
QByteArray studentToken(QNetworkAccessManager &nam, const Backend &b)
{
    QNetworkRequest request(QUrl(b.backend->baseUrl().toString() + QStringLiteral("/auth/v1/signup")));
    request.setRawHeader("apikey", b.backend->publishableKey().toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The address is fixed, which works because measure() signs it up once on each new Backend.
    QNetworkReply *reply = nam.post(request, QByteArray(R"({"email":"bench@kelvra.test","password":"senha-forte-42"})"));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    // A reply that does not parse falls back to a default Json, and measure() then stops on the
    // empty token.
    const kelvra::Json session = kelvra::parseJson(reply->readAll()).value_or(kelvra::Json());
    reply->deleteLater();
    return kelvra::readString(session, "access_token").toLatin1();
}

// Times one request repeated over a kept connection. Backend, optional sign-up and a first untimed
// call come before the loop, so a request that cannot succeed is reported before any sample is
// taken. The library may call the benchmark several times to settle the iteration count, and each
// time this set-up is done anew.
void measure(benchmark::State &state, const QString &path, const QByteArray &method, const QByteArray &body, bool asStudent = false)
{
    Backend b;
    if (!b.ok) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(b.backend->baseUrl().toString() + path));
    request.setRawHeader("apikey", b.backend->publishableKey().toLatin1());
    // Without a student the publishable key serves twice, as the apikey header and as the bearer
    // token.
    const QByteArray bearer = asStudent ? studentToken(nam, b) : b.backend->publishableKey().toLatin1();
    if (bearer.isEmpty()) {
        state.SkipWithError("the student could not sign up");
        return;
    }
    request.setRawHeader("Authorization", "Bearer " + bearer);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The connection is opened before timing starts.
    if (!roundTrip(nam, request, method, body)) {
        state.SkipWithError("the warm-up call failed");
        return;
    }
    std::vector<double> micros;
    // Room for 100,000 samples up front, so the vector does not reallocate inside the loop until a
    // run passes that count.
    micros.reserve(100000);
    // Spans the whole loop, while t below covers one call. The call rate therefore includes the
    // small cost of keeping the samples, and the percentiles do not.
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
    // Needs the sorted samples. With 250 of them, 0.99 gives 247.5, cut to index 247, the 248th
    // smallest; the minimum keeps the index inside the vector for any q up to 1.
    auto at = [&](double q) { return micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p90_us"] = at(0.90);
    state.counters["p99_us"] = at(0.99);
    state.counters["calls_per_s"] = double(micros.size()) / seconds;
}

void BM_RemoteProcedure(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // Sent without a student account, so no sign-up is needed and the bearer is the publishable
    // key.
    measure(state, QStringLiteral("/rest/v1/rpc/fn_server_time"), "POST", "{}");
}

void BM_TableRead(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // The filters travel in the query string: two equality tests, an order and the list of columns
    // to return.
    measure(state, QStringLiteral("/rest/v1/olympiads?select=id,slug,name&active=eq.true&has_questions=eq.true&order=name.asc"), "GET", {});
}

// The question bank's heaviest reads: a filtered page with every group set, a page of
// a search, and the feed asked with 290 questions already shown.
void BM_QuestionsFilteredEveryGroup(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    // The adjacent raw strings join into one JSON object, so each piece has to end or begin with
    // the right comma. The last argument signs a student up first, and the call is made with that
    // token.
    measure(state, QStringLiteral("/rest/v1/rpc/get_filtered_questions_by_status"), "POST",
            R"({"p_limit":10,"p_offset":0,"p_statuses":["unanswered","incorrect"],"p_olympiad_ids":["1ab92876-6a05-5151-a10d-2dcd9699ec01","a27d454b-c8ac-5c3f-823d-81dc284bb171"],)"
            R"("p_subject_ids":["60f8272c-15e9-59e9-bfc1-856cad2455ce"],"p_levels":[0,1,2,3,4],"p_difficulties":[0,1,2,3,4,5,6,7,8,9,10],)"
            R"("p_years":[2015,2016,2017,2018,2019,2020,2021,2022,2023,2024],"p_question_types":["objetiva","dissertativa"],"p_stages":[1,2,3],"p_search":null})",
            true);
}

void BM_QuestionsSearch(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    measure(state, QStringLiteral("/rest/v1/rpc/get_filtered_questions_by_status"), "POST",
            R"({"p_limit":10,"p_offset":0,"p_search":"triangulo"})", true);
}

void BM_QuestionsFeedExcluding290(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    // Ids of the seeded bank itself, so the feed really has to skip them.
    QByteArray ids;
    // Built a second time here just to learn the ids; the backend under test starts inside
    // measure().
    const auto questions = kelvra::backend::QuestionBankSeed::build().questions;
    for (int i = 0; i < 290 && i < questions.size(); ++i)
        ids += (i ? "," : "") + QByteArray("\"") + questions[i].id.toLatin1() + "\"";
    // Fills the list up to 290 when the bank is smaller: with 200 questions the first loop adds
    // 200 ids and this one the 90 from bench/200 to bench/289. It does nothing when the bank has
    // 290 or more.
    for (int i = int(questions.size()); i < 290; ++i)
        ids += ",\"" + kelvra::backend::QuestionBankSeed::uuidFor(QStringLiteral("bench/%1").arg(i)).toLatin1() + "\"";
    measure(state, QStringLiteral("/rest/v1/rpc/get_personalized_feed_v2"), "POST",
            R"({"p_limit":10,"p_offset":0,"p_exclude_ids":[)" + ids + "]}", true);
}

// Calls with several in flight (the client library opens up to six connections per
// host): the rate the backend sustains when callers overlap, as the app's start-up does.
void BM_RemoteProcedureOverlapping(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    Backend b;
    if (!b.ok) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    QNetworkAccessManager nam;
    QNetworkRequest request(QUrl(b.backend->baseUrl().toString() + QStringLiteral("/rest/v1/rpc/fn_server_time")));
    request.setRawHeader("apikey", b.backend->publishableKey().toLatin1());
    request.setRawHeader("Authorization", "Bearer " + b.backend->publishableKey().toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // The value given by Arg at registration, 6 here. It must be at least 1, or nothing would ever
    // quit the loop, and should not exceed kBatch.
    const int inFlight = int(state.range(0));
    // One iteration is a batch of 120 calls, so the time the library reports is for the batch and
    // not for a single call.
    constexpr int kBatch = 120;
    qint64 calls = 0;
    // Set from the reply handlers, which cannot leave the benchmark loop themselves. It stays true
    // once set and is looked at after the last batch.
    bool failed = false;
    QElapsedTimer total;
    total.start();
    for (auto _ : state) {
        QEventLoop loop;
        int started = 0;
        int done = 0;
        // Starts a call whose completion starts the next, which keeps the number in flight
        // constant. With 6 at the start, the first 114 completions each start another and bring
        // started to 120; the next five start none, and the 120th quits the loop. It is a
        // std::function so that the handler can call it by name, and reply is captured by value
        // because the local is gone when the handler runs.
        std::function<void()> startOne = [&] {
            ++started;
            QNetworkReply *reply = nam.post(request, QByteArray("{}"));
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                failed = failed || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200;
                reply->deleteLater();
                if (++done == kBatch)
                    loop.quit();
                else if (started < kBatch)
                    startOne();
            });
        };
        for (int i = 0; i < inFlight; ++i)
            startOne();
        loop.exec();
        calls += kBatch;
    }
    // A failed call does not cut a batch short, so the error is raised here, once all batches have
    // run.
    if (failed)
        state.SkipWithError("a call failed");
    state.counters["calls_per_s"] = double(calls) / (double(total.nsecsElapsed()) / 1e9);
}

// A procedure call written by hand on a bare socket in this thread: the server's own share
// of a round trip, the floor of every client.
class RawProcedureCaller {
public:
    // Only begins connecting, and prepares the request and the reply handler once for all calls.
    // The connection is completed while the first call() runs the event loop, so that call also
    // carries the cost of connecting unless it is made before timing.
    explicit RawProcedureCaller(const Backend &b)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, b.backend->port());
        m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const QByteArray key = b.backend->publishableKey().toLatin1();
        // The same bytes are sent on every call. Content-Length is the size of the {} at the end,
        // so the two have to change together, and HTTP/1.1 keeps the connection open for the next
        // call by default.
        m_request = "POST /rest/v1/rpc/fn_server_time HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key
                    + "\r\nAuthorization: Bearer " + key + "\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
        // A reply may arrive in several pieces, so they are gathered until it is complete. With
        // the blank line found at byte 120 and a length of 35, that is at 120 + 4 + 35 = 159
        // bytes.
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_loop, [this] {
            m_buffer += m_socket.readAll();
            const qsizetype end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const qsizetype at = m_buffer.indexOf("Content-Length: ");
            // 16 is the length of the header name with its colon and space. The search is
            // case-sensitive, so it relies on the server writing the name exactly this way.
            const qint64 length = m_buffer.mid(at + 16, m_buffer.indexOf("\r\n", at) - at - 16).toLongLong();
            if (m_buffer.size() >= end + 4 + length) {
                // Emptied before the loop quits, so the next call does not find the old reply's
                // header. This works because only one request is outstanding at a time.
                m_buffer.clear();
                m_loop.quit();
            }
        });
    }
    // One call; its round trip in microseconds.
    double call()
    {
        QElapsedTimer t;
        t.start();
        m_socket.write(m_request);
        // Returns when the handler set up in the constructor has seen a whole reply, so the
        // elapsed time runs from the write to the last byte.
        m_loop.exec();
        return double(t.nsecsElapsed()) / 1000.0;
    }

private:
    QTcpSocket m_socket;
    QByteArray m_request;
    QEventLoop m_loop;
    QByteArray m_buffer;
};

// Takes the samples by value and sorts its own copy, so the caller's vector keeps its order and
// may be passed unsorted. Samples 9, 3 and 5 at 0.50 give index 1 of 3, 5, 9, which is 5. No
// samples give 0.0.
double percentile(std::vector<double> sorted, double q)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))];
}

void BM_RemoteProcedureRawSocket(benchmark::State &state)
{
    Backend b;
    if (!b.ok) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    RawProcedureCaller raw(b);
    std::vector<double> micros;
    QElapsedTimer total;
    total.start();
    for (auto _ : state)
        micros.push_back(raw.call());
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["calls_per_s"] = double(micros.size()) / (double(total.nsecsElapsed()) / 1e9);
}

// The same procedure through the app's backend client (BackendClient::rpc, reply parsed),
// each call followed by one on the bare socket, so the floor is taken under the same load.
template<typename Transport>
void measureClientProcedure(benchmark::State &state)
{
    Backend b;
    if (!b.ok) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    kelvra::backend_client::BackendClientOptions options;
    options.autoRefreshToken = false;
    kelvra::backend_client::BackendClient client(b.backend->baseUrl(), b.backend->publishableKey(),
                                                 std::make_shared<Transport>(), options);
    RawProcedureCaller raw(b);
    // Blocks until the coroutine has finished. An exception becomes false, and so does a reply
    // that is not a JSON object, so the warm-up and the timed loop have one result to test.
    const auto call = [&client] {
        try {
            return QCoro::waitFor(client.rpc(QStringLiteral("fn_server_time"))).is_object();
        } catch (const std::exception &) {
            return false;
        }
    };
    // The connections are opened before timing starts.
    if (!call()) {
        state.SkipWithError("the warm-up call failed");
        return;
    }
    (void)raw.call();
    std::vector<double> micros;
    std::vector<double> floor;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!call()) {
            state.SkipWithError("a call failed");
            return;
        }
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
        // Runs inside the same iteration, right after the client's sample is taken. The time the
        // library reports for this benchmark therefore covers both calls, and only the counters
        // separate the client from the floor.
        floor.push_back(raw.call());
    }
    const double p50 = percentile(micros, 0.50);
    const double p99 = percentile(micros, 0.99);
    const double floorP50 = percentile(floor, 0.50);
    const double floorP99 = percentile(floor, 0.99);
    state.counters["p50_us"] = p50;
    state.counters["p99_us"] = p99;
    state.counters["floor_p50_us"] = floorP50;
    state.counters["floor_p99_us"] = floorP99;
    // How many times slower than the bare socket the client is: 300 us over a floor of 120 us
    // gives 2.5. A floor of zero gives 0.0 instead of a division by zero.
    state.counters["x_floor_p50"] = floorP50 > 0 ? p50 / floorP50 : 0.0;
    state.counters["x_floor_p99"] = floorP99 > 0 ? p99 / floorP99 : 0.0;
}

// The transport the application uses (its own for loopback), and QtNetwork's for comparison.
void BM_RemoteProcedureBackendClient(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    measureClientProcedure<kelvra::backend_client::DefaultHttpTransport>(state);
}

void BM_RemoteProcedureBackendClientQtNetwork(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    measureClientProcedure<kelvra::backend_client::NetworkHttpTransport>(state);
}

} // namespace

// A test case's backend: options as the tests give them, kept in memory, started and
// stopped (schema, seeds, start steps, change capture and services).
void BM_BackendStart(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    for (auto _ : state) {
        kelvra::backend::LocalBackendOptions options;
        options.testControls = true;
        options.passwordIterations = 1000;
        // Local to the iteration, so its destructor runs before the next one starts and the stop
        // is timed along with the start.
        kelvra::backend::LocalBackend backend(options);
        if (!backend.start()) {
            state.SkipWithError("the local backend did not start");
            return;
        }
    }
}

// Keeps the library's default clock, CPU time, while the benchmarks below use the wall clock
// because they wait on sockets.
BENCHMARK(BM_BackendStart)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_RemoteProcedureRawSocket)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));
// Arg(6) is what state.range(0) returns in the benchmark, the number of calls kept in flight.
BENCHMARK(BM_RemoteProcedureOverlapping)->Arg(6)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_RemoteProcedureBackendClient)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_RemoteProcedureBackendClientQtNetwork)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_RemoteProcedure)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_TableRead)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_QuestionsFilteredEveryGroup)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_QuestionsSearch)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));
BENCHMARK(BM_QuestionsFeedExcluding290)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(kelvra::bench::minTime(3.0));

int main(int argc, char **argv)
{
    // Created before the benchmarks run: their network clients and event loops need an application
    // object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
