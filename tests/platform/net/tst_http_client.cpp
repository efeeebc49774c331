/*
 * Tests how the HTTP client builds its requests and names their failures: bad status, no
 * connection, stalled answer, cancelling, program end and oversized body. init() starts a new
 * backend for each test, and backend controls set a delay or a failure before the request that is
 * to meet it. Requests go out through get(), which runs the client's task and hands back the
 * reply, or directly where a test needs the task itself. Two tests also use a QTcpServer that
 * never answers.
 */
#include "local_backend/local_backend.h"
#include "platform/async/task_ending.h"
#include "platform/net/http_client.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using net::NetErrorKind;

Q_DECLARE_METATYPE(kelvra::net::NetErrorKind)

class TestHttpClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void headersSentAreDefaultsPlusTheRequestsOwn();
    void failureKinds_data();
    void failureKinds();
    void aStalledAnswerIsAReceiveTimeoutNotAConnectTimeout();
    void cancelAllEndsRequestsInFlight();
    void theEndOfTheBackgroundWorkTakesRequestsAndTheirManager();
    void bodiesAboveTheCapAreRefused();

private:
    net::NetReply get(net::HttpClient &client, const QString &path, QList<net::Header> headers = {});
    std::unique_ptr<backend::LocalBackend> m_backend;
};

void TestHttpClient::init()
{
    backend::LocalBackendOptions options;
    options.testControls = true;
    m_backend = std::make_unique<backend::LocalBackend>(options);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
}

void TestHttpClient::cleanup()
{
    m_backend.reset();
}

// Runs one GET on the backend to its end. An unfinished task gives a default-made reply, since
// value() is only read from a finished run.
net::NetReply TestHttpClient::get(net::HttpClient &client, const QString &path, QList<net::Header> headers)
{
    net::GetRequest request;
    request.url = QUrl(m_backend->baseUrl().toString() + path);
    request.headers = std::move(headers);
    auto run = test::runTask(client.get(std::move(request)));
    if (!run.finished())
        return {};
    return run.value();
}

void TestHttpClient::headersSentAreDefaultsPlusTheRequestsOwn()
{
    net::HttpClient client({.defaultHeaders = {{"Accept", "application/json"}, {"Origin", "https://app.example"}}});
    // The lower-case accept must meet the default Accept as the same header, while Cache-Control
    // has no default and is simply added.
    const net::NetReply reply = get(client, QStringLiteral("/edge/status"), {{"Cache-Control", "no-cache"}, {"accept", "text/plain, application/json"}});
    QVERIFY2(reply.ok(), qPrintable(reply.errorText));
    QCOMPARE(reply.status, 200);
    const Json seen = test::receivedRequests(m_backend->baseUrl(), QStringLiteral("/edge/status"));
    QCOMPARE(seen.size(), 1u);
    const Json headers = seen[0]["headers"];
    QCOMPARE(readString(headers, "origin"), QStringLiteral("https://app.example"));
    QCOMPARE(readString(headers, "cache-control"), QStringLiteral("no-cache"));
    // The request's own header replaces the default of the same name (names ignore case).
    QCOMPARE(readString(headers, "accept"), QStringLiteral("text/plain, application/json"));

    // The next request carries the defaults only.
    QVERIFY(get(client, QStringLiteral("/edge/status")).ok());
    // The log still holds the first request, so the second is at index 1.
    const Json again = test::receivedRequests(m_backend->baseUrl(), QStringLiteral("/edge/status"));
    QVERIFY(!again[1]["headers"].contains("cache-control"));
    QCOMPARE(readString(again[1]["headers"], "accept"), QStringLiteral("application/json"));
}

void TestHttpClient::failureKinds_data()
{
    // fail500 arms one failure and stop shuts the backend down; the other rows leave it as it is.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("path");
    QTest::addColumn<NetErrorKind>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("bodyPart");
    QTest::newRow("500 with its body") << "fail500" << "/edge/olympiads" << NetErrorKind::BadStatus << 500 << QByteArray("Falha simulada");
    QTest::newRow("404 of an unknown route") << "" << "/edge/nothing-here" << NetErrorKind::BadStatus << 404 << QByteArray("error");
    // Status 0 means that there was no HTTP answer at all, here and in the next row.
    QTest::newRow("server stopped") << "stop" << "/edge/status" << NetErrorKind::NoConnection << 0 << QByteArray();
    QTest::newRow("not a web address") << "" << "file:///etc/passwd" << NetErrorKind::Other << 0 << QByteArray();
}

void TestHttpClient::failureKinds()
{
    QFETCH(QString, setup);
    QFETCH(QString, path);
    QFETCH(NetErrorKind, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, bodyPart);
    if (setup == QLatin1String("fail500"))
        QCOMPARE(test::callControl(m_backend->baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", path}, {"count", 1}, {"status", 500}})
                     .status,
                 204);
    // Read before stop(), so the request goes to the address the server had while running.
    const QUrl base = m_backend->baseUrl();
    if (setup == QLatin1String("stop"))
        m_backend->stop();
    net::HttpClient client;
    net::GetRequest request;
    // A leading slash marks a path on the backend; anything else is taken as a whole URL, which
    // lets a row use a scheme other than http.
    request.url = path.startsWith(QLatin1Char('/')) ? QUrl(base.toString() + path) : QUrl(path);
    auto run = test::runTask(client.get(request));
    QVERIFY(run.finished());
    const net::NetReply reply = run.value();
    QCOMPARE(reply.error, kind);
    QCOMPARE(reply.status, status);
    QVERIFY2(reply.body.contains(bodyPart), reply.body.constData());
}

void TestHttpClient::aStalledAnswerIsAReceiveTimeoutNotAConnectTimeout()
{
    // The answer is held for 3000 ms, ten times the receive limit of 300 ms and also beyond the
    // connect limit of 2000 ms. A client that blamed the wrong phase would report another kind.
    QCOMPARE(test::callControl(m_backend->baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", 3000}, {"path", "/edge/status"}}).status,
             204);
    net::HttpClientOptions options;
    options.connectTimeout = 2000ms;
    options.receiveTimeout = 300ms;
    net::HttpClient client(options);
    // Made before the request, so its ticks show that the event loop kept running during the wait.
    test::EventLoopChecker loop;
    const net::NetReply reply = get(client, QStringLiteral("/edge/status"));
    QCOMPARE(reply.error, NetErrorKind::ReceiveTimeout);
    QVERIFY(reply.isTimeout());
    QVERIFY(loop.ticks() > 0);

    // A server that takes the connection into its backlog but never reads: the request
    // still goes out, so this too is the answer stalling.
    QTcpServer silent;
    // The pending connection is never taken up; the system completes the TCP handshake by itself,
    // so the connect step succeeds.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    net::GetRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    auto run = test::runTask(client.get(request));
    QVERIFY(run.finished());
    QCOMPARE(run.value().error, NetErrorKind::ReceiveTimeout);
}

void TestHttpClient::cancelAllEndsRequestsInFlight()
{
    QCOMPARE(test::callControl(m_backend->baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", 3000}, {"path", "/edge/*"}}).status, 204);
    net::HttpClient client;
    net::GetRequest request;
    request.url = QUrl(m_backend->baseUrl().toString() + QStringLiteral("/edge/status"));
    // 50 ms is far below the 3000 ms delay, so both requests are still waiting for their answer
    // when cancelAll() runs.
    auto first = test::runTask(client.get(request), 50);
    auto second = test::runTask(client.get(request), 50);
    client.cancelAll();
    // The tasks may end only on a later turn of the event loop, and value() has to wait for that.
    QTRY_VERIFY(first.finished() && second.finished());
    QCOMPARE(first.value().error, NetErrorKind::Cancelled);
    QCOMPARE(second.value().error, NetErrorKind::Cancelled);
}

// At the program's end a request still waiting is aborted and deleted, and the thread's
// manager goes then too, while the application is still there: left to the application's
// destructor, its HTTP thread stops with the aborted requests' clean-up undone.
void TestHttpClient::theEndOfTheBackgroundWorkTakesRequestsAndTheirManager()
{
    // A failed check returns early; the guard makes sure that background tasks are reopened for
    // later tests even then.
    const auto reopen = qScopeGuard([] { detail::reopenBackgroundTasks(); });
    QTcpServer silent; // takes the connection, never answers
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    net::HttpClient client;
    net::GetRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(silent.serverPort()));
    auto run = test::startTask(client.get(request));
    // A QPointer turns null when its object is deleted, which is how the checks below see the
    // deletion. The reply is found as a child of the manager.
    const QPointer<QNetworkAccessManager> manager = net::HttpClient::managerForCurrentThread();
    const QPointer<QNetworkReply> reply = manager->findChild<QNetworkReply *>();
    QVERIFY(reply && reply->isRunning());

    QCOMPARE(endBackgroundTasks(), 0);
    QVERIFY(run.finished());
    // A task cut off this way ends with an error, not with a reply marked Cancelled as after
    // cancelAll().
    QCOMPARE(run.error(), QStringLiteral("ended with the background work"));
    QVERIFY(!reply);
    QVERIFY(!manager);
    // The guard runs only when the function ends, after the next check, so the reopening is done
    // here too.
    detail::reopenBackgroundTasks();
    QVERIFY(net::HttpClient::managerForCurrentThread()); // a later request makes a new one
}

void TestHttpClient::bodiesAboveTheCapAreRefused()
{
    net::HttpClientOptions small;
    small.maxBodyBytes = 100;
    net::HttpClient capped(small);
    const net::NetReply refused = get(capped, QStringLiteral("/storage/v1/object/public/figures/triangulo.png"));
    // A body over the cap fails as a whole: not even its first 100 bytes are handed on.
    QCOMPARE(refused.error, NetErrorKind::Other);
    QVERIFY(refused.body.isEmpty());
    net::HttpClientOptions large;
    large.maxBodyBytes = 10 * 1024 * 1024;
    net::HttpClient roomy(large);
    const net::NetReply fine = get(roomy, QStringLiteral("/storage/v1/object/public/figures/triangulo.png"));
    QVERIFY2(fine.ok(), qPrintable(fine.errorText));
    // Byte 89 followed by PNG starts a PNG file's signature, so this shows that real image data
    // came through.
    QVERIFY(fine.body.startsWith("\x89PNG"));
}

KELVRA_TEST_CLASS(TestHttpClient)
#include "tst_http_client.moc"
