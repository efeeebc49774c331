// From a REST write to its delivery at 50 realtime subscribers on loopback. The backend
// and the writer share the main thread; the subscribers' clients run on a thread of their
// own. Each iteration changes one row of a room that all 50 follow as members (so every
// delivery passes the row rule of its subscriber). Reported: p50 and p99 over every
// delivery, and the median and worst time to the last subscriber of an iteration.

#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "platform/backend_client/realtime_client.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <algorithm>
#include <atomic>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using kelvra::Json;
using Clock = std::chrono::steady_clock;
constexpr int kSubscribers = 50;
constexpr int kMaxIterations = 4000;

void declare(kelvra::backend::ApiCatalogue &catalogue)
{
    using namespace kelvra::backend;
    TableSpec rooms;
    rooms.name = QStringLiteral("bench_rooms");
    rooms.columns = {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("host_id")).notNull(),
                     col::integer(QStringLiteral("counter")).notNull().byDefault(0), col::text(QStringLiteral("title"))};
    rooms.primaryKey = {QStringLiteral("id")};
    rooms.ownerColumn = QStringLiteral("host_id");
    rooms.policy = {Access::Rule, Access::Own, Access::Own, Access::None};
    // The first branch admits the host, the second a user with a member row for the room. The
    // subscribers are not the host, so each of their deliveries depends on the EXISTS lookup.
    rooms.readRule = QStringLiteral("bench_rooms.host_id = ? OR EXISTS (SELECT 1 FROM bench_members m "
                                    "WHERE m.room_id = bench_rooms.id AND m.user_id = ?)");
    catalogue.addTable(rooms);
    TableSpec members;
    members.name = QStringLiteral("bench_members");
    // user_id is filled with the caller's id, which is why the setup posts only room_id when a
    // subscriber joins the room.
    members.columns = {col::text(QStringLiteral("room_id")).notNull(), col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId)};
    members.primaryKey = {QStringLiteral("room_id"), QStringLiteral("user_id")};
    members.policy = TablePolicy::ownRows();
    catalogue.addTable(members);
}

struct Http {
    QNetworkAccessManager nam;
    QUrl base;
    QString key;

    // Sends one request and blocks until it is answered, by running a nested event loop. That loop
    // also keeps the backend working meanwhile. A body that is not valid JSON comes back as a
    // default Json.
    Json call(const QByteArray &method, const QString &path, const Json &body, const QString &token)
    {
        QNetworkRequest request(QUrl(base.toString() + path));
        request.setRawHeader("apikey", key.toLatin1());
        // Sign-up has no session yet and passes an empty token, so the key takes its place as
        // bearer.
        request.setRawHeader("Authorization", "Bearer " + (token.isEmpty() ? key : token).toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = nam.sendCustomRequest(request, method, kelvra::toJsonBytes(body));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // If the reply had already finished, its signal would not come again and the loop would
        // never quit.
        if (!reply->isFinished())
            loop.exec();
        const Json out = kelvra::parseJson(reply->readAll()).value_or(Json());
        reply->deleteLater();
        return out;
    }
};

// The subscribers, living on their own thread; delivery times are written there and
// read here once the counter says they are all in.
struct Subscribers {
    QThread thread;
    QObject *context = nullptr;
    std::vector<std::unique_ptr<kelvra::backend_client::RealtimeClient>> clients;
    std::vector<std::shared_ptr<kelvra::backend_client::RealtimeChannel>> channels;
    // Sized in full before the thread starts, so the handlers write to separate slots that never
    // move and need no lock.
    std::vector<std::vector<Clock::time_point>> deliveredAt; // [iteration][subscriber]
    std::atomic<int> subscribed{0};
    // Total over the whole run, never reset. It is raised with release after the time is stored
    // and read with acquire, so a reader that sees the count also sees the times behind it.
    std::atomic<int> delivered{0};

    // Does not wait for the clients: the context belongs to the other thread, so the call is
    // queued there. The caller must wait for subscribed to reach 50.
    void start(const QUrl &base, const QString &key, const QStringList &tokens)
    {
        deliveredAt.assign(kMaxIterations, std::vector<Clock::time_point>(kSubscribers));
        thread.start();
        context = new QObject;
        context->moveToThread(&thread);
        QMetaObject::invokeMethod(context, [this, base, key, tokens] {
            using namespace kelvra::backend_client;
            for (int i = 0; i < kSubscribers; ++i) {
                auto client = std::make_unique<RealtimeClient>(base, key, nullptr);
                client->setAuth(tokens[i]);
                auto channel = client->channel(QStringLiteral("bench-room:%1").arg(i));
                channel->onPostgresChanges(ChangeEvent::Update, QStringLiteral("public"), QStringLiteral("bench_rooms"),
                                           QStringLiteral("id=eq.r1"),
                                           [this, i](const RealtimeChange &change) {
                                               const auto at = Clock::now();
                                               // The counter carries the iteration number:
                                               // subscriber 7 receiving counter 3 writes
                                               // deliveredAt[3][7]. A record without a counter
                                               // gives -1 and is ignored.
                                               const qint64 n = change.newRecord.value("counter", qint64(-1));
                                               if (n >= 0 && n < kMaxIterations) {
                                                   deliveredAt[size_t(n)][size_t(i)] = at;
                                                   delivered.fetch_add(1, std::memory_order_release);
                                               }
                                           })
                    .subscribe([this](RealtimeStatus s, const QString &) {
                        if (s == RealtimeStatus::Subscribed)
                            subscribed.fetch_add(1);
                    });
                channels.push_back(std::move(channel));
                clients.push_back(std::move(client));
            }
        });
    }

    ~Subscribers()
    {
        if (context) {
            // The clients are released on the thread that made them, channels first. The blocking
            // call ensures that this is over before the thread is told to quit.
            QMetaObject::invokeMethod(context, [this] {
                channels.clear();
                clients.clear();
                delete context;
            }, Qt::BlockingQueuedConnection);
        }
        thread.quit();
        thread.wait();
    }
};

// Polls done() while serving this thread's events, so the backend and the HTTP replies can
// progress. The condition is tested ahead of the deadline, so one that already holds succeeds even
// with a timeout of 0.
bool spinUntil(const std::function<bool()> &done, int timeoutMs)
{
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

void BM_RealtimeFanOut(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    kelvra::backend::LocalBackendOptions options;
    options.passwordIterations = 2;
    kelvra::backend::LocalBackend backend(options);
    declare(backend.catalogue());
    if (!backend.start()) {
        state.SkipWithError("the local backend did not start");
        return;
    }
    Http http;
    http.base = backend.baseUrl();
    http.key = backend.publishableKey();
    QStringList tokens;
    QString hostToken;
    // 51 accounts: number 0 is the host and creates room r1, numbers 1 to 50 join it. Account 1
    // therefore becomes subscriber 0 in tokens.
    for (int i = 0; i <= kSubscribers; ++i) {
        const Json session = http.call("POST", QStringLiteral("/auth/v1/signup"),
                                       Json{{"email", QStringLiteral("membro%1@exemplo.com").arg(i).toStdString()}, {"password", "segredo123"}}, {});
        const QString token = kelvra::readString(session, "access_token");
        if (i == 0) {
            hostToken = token;
            http.call("POST", QStringLiteral("/rest/v1/bench_rooms"), Json{{"id", "r1"}, {"host_id", kelvra::readString(session["user"], "id").toStdString()}}, token);
        } else {
            tokens << token;
            http.call("POST", QStringLiteral("/rest/v1/bench_members"), Json{{"room_id", "r1"}}, token);
        }
    }
    // Declared after the backend, so it is destroyed first and the clients close while the server
    // still exists.
    Subscribers subscribers;
    subscribers.start(backend.baseUrl(), backend.publishableKey(), tokens);
    if (!spinUntil([&] { return subscribers.subscribed.load() == kSubscribers; }, 20000)) {
        state.SkipWithError("the subscribers did not all join");
        return;
    }

    std::vector<double> each;
    std::vector<double> last;
    int n = 0;
    QNetworkRequest patch(QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/bench_rooms?id=eq.r1")));
    patch.setRawHeader("apikey", backend.publishableKey().toLatin1());
    patch.setRawHeader("Authorization", "Bearer " + hostToken.toLatin1());
    patch.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    for (auto _ : state) {
        // Deliveries add up over the run: 50 after the first iteration, 150 after the third.
        const int expected = kSubscribers * (n + 1);
        const auto t0 = Clock::now();
        // The first write sets counter to 0, which is already its default, so the run relies on an
        // update being delivered even when the value stays the same.
        QNetworkReply *reply = http.nam.sendCustomRequest(patch, "PATCH", kelvra::toJsonBytes(Json{{"counter", n}}));
        const bool ok = spinUntil([&] { return reply->isFinished() && subscribers.delivered.load(std::memory_order_acquire) >= expected; }, 10000);
        reply->deleteLater();
        if (!ok) {
            state.SkipWithError("a change did not reach every subscriber");
            return;
        }
        double worst = 0;
        // All 50 times of row n are in at this point, and row n + 1 is not written until the next
        // request, so the read does not race.
        for (const auto &at : subscribers.deliveredAt[size_t(n)]) {
            const double ms = std::chrono::duration<double, std::milli>(at - t0).count();
            each.push_back(ms);
            worst = std::max(worst, ms);
        }
        last.push_back(worst);
        ++n;
    }
    std::sort(each.begin(), each.end());
    std::sort(last.begin(), last.end());
    // Picks the value at index q times size, cut to the last element; the vector must be sorted.
    // With 500 iterations, each holds 25,000 times and its p50 reads index 12,500. An empty vector
    // gives 0.
    auto at = [](const std::vector<double> &v, double q) { return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))]; };
    state.counters["delivery_p50_ms"] = at(each, 0.50);
    state.counters["delivery_p99_ms"] = at(each, 0.99);
    state.counters["last_subscriber_p50_ms"] = at(last, 0.50);
    state.counters["last_subscriber_max_ms"] = last.empty() ? 0.0 : last.back();
}

} // namespace

// The requested run must fit the rows of deliveredAt: counter 4000 would be dropped by the change
// handler and its iteration would time out.
static_assert(500 <= kMaxIterations);
BENCHMARK(BM_RealtimeFanOut)->Iterations(kelvra::bench::iterations(500))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
