// The suspension-aware transport's rule as a table: which responses count as the backend
// refusing a suspended account, and that every response reaches the caller unchanged.

#include "core/services/suspension_aware_http_client.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using backend_client::HttpRequest;
using backend_client::HttpResponse;

namespace {

// Answers every request with one canned response.
class CannedTransport final : public backend_client::HttpTransport {
public:
    HttpResponse response;
    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        HttpResponse r = response;
        r.url = request.url;
        co_return r;
    }
};

} // namespace

class TestSuspensionAwareClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusalsSeenAndPassedOn_data();
    void refusalsSeenAndPassedOn();
    void transportFailuresPassThrough();
};

void TestSuspensionAwareClient::refusalsSeenAndPassedOn_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("size"); // the body padded with spaces to this many bytes
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("triggers");
    const QByteArray refusal = R"({"code":"account_suspended","message":"account_suspended"})";
    const QString rpc = QStringLiteral("https://proj.example.co/rest/v1/rpc/fn_my_age_bracket");
    QTest::newRow("procedure refused") << 403 << rpc << 0 << refusal << 1;
    QTest::newRow("table refused") << 403 << "https://proj.example.co/rest/v1/user_profiles?select=*" << 0 << refusal << 1;
    QTest::newRow("word inside other text") << 403 << rpc << 0 << QByteArray("erro: account_suspended!") << 1;
    QTest::newRow("other 403 body") << 403 << rpc << 0 << QByteArray(R"({"code":"42501"})") << 0;
    QTest::newRow("word split by a byte") << 403 << rpc << 0 << QByteArray("account_\xc3\xa9suspended") << 0;
    QTest::newRow("500 with the word") << 500 << rpc << 0 << refusal << 0;
    QTest::newRow("404 with the word") << 404 << rpc << 0 << refusal << 0;
    QTest::newRow("auth path") << 403 << "https://proj.example.co/auth/v1/token?grant_type=password" << 0 << refusal << 0;
    QTest::newRow("rest root itself") << 403 << "https://proj.example.co/rest/v1" << 0 << refusal << 0;
    QTest::newRow("look-alike path") << 403 << "https://proj.example.co/rest/v10/rpc/x" << 0 << refusal << 0;
    QTest::newRow("another host") << 403 << "https://ai.example.co/rest/v1/rpc/x" << 0 << refusal << 0;
    QTest::newRow("another port") << 403 << "https://proj.example.co:8443/rest/v1/rpc/x" << 0 << refusal << 0;
    QTest::newRow("65,535 bytes scanned") << 403 << rpc << 65'535 << refusal << 1;
    QTest::newRow("65,536 bytes not scanned") << 403 << rpc << 65'536 << refusal << 0;
}

void TestSuspensionAwareClient::refusalsSeenAndPassedOn()
{
    QFETCH(int, status);
    QFETCH(QString, url);
    QFETCH(int, size);
    QFETCH(QByteArray, body);
    QFETCH(int, triggers);
    auto inner = std::make_shared<CannedTransport>();
    inner->response.status = status;
    inner->response.headers = {{"Content-Type", "application/json"}, {"X-Request-Id", "r-1"}};
    inner->response.body = body;
    if (size > 0)
        inner->response.body.append(QByteArray(size - body.size(), ' '));
    SuspensionAwareHttpClient client(inner, QUrl(QStringLiteral("https://proj.example.co")));
    int seen = 0;
    client.setSuspendedObserver([&seen] { ++seen; });
    HttpRequest request;
    request.url = QUrl(url);
    auto run = test::runTask(client.send(request));
    QVERIFY(run.finished() && !run.failed());
    QCOMPARE(seen, triggers);
    const HttpResponse &got = run.value();
    QCOMPARE(got.status, status);
    QCOMPARE(got.headers, inner->response.headers);
    QCOMPARE(got.body, inner->response.body);
    QCOMPARE(got.url, QUrl(url));
}

void TestSuspensionAwareClient::transportFailuresPassThrough()
{
    auto inner = std::make_shared<CannedTransport>();
    inner->response = HttpResponse::transportFailure(backend_client::TransportFailure::Timeout, QStringLiteral("timed out"), {});
    SuspensionAwareHttpClient client(inner); // without a base: "/rest/v1/" on any host
    int seen = 0;
    client.setSuspendedObserver([&seen] { ++seen; });
    HttpRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:5/rest/v1/rpc/x"));
    auto run = test::runTask(client.send(request));
    QVERIFY(run.finished() && !run.failed());
    QVERIFY(run.value().isTransportFailure());
    QCOMPARE(run.value().failure, backend_client::TransportFailure::Timeout);
    QCOMPARE(seen, 0);

    HttpResponse refused;
    refused.status = 403;
    refused.body = "account_suspended";
    QVERIFY(client.isSuspensionRefusal(QUrl(QStringLiteral("http://127.0.0.1:5/rest/v1/rpc/x")), refused));
}

KELVRA_TEST_CLASS(TestSuspensionAwareClient)
#include "tst_suspension_aware_client.moc"
