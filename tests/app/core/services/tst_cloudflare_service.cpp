/*
 * Drives the service against a local backend over real HTTP and checks both sides of the exchange:
 * what the server received, and what the caller gets back. Before each test a new backend starts
 * and the shared service instance is pointed at its edge address. Control requests to the backend
 * then prepare canned answers or delays, or read back the requests it recorded. Failures arrive as
 * exceptions held in the task result, and a helper sorts the service's own exception type from the
 * rest.
 */
#include "core/services/cloudflare_service.h"
#include "local_backend/local_backend.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/multi_test.h"
#include "support/json_metatype.h"

#include <QTest>

using namespace kelvra;

using namespace std::chrono_literals;

namespace {
const QString kOrigin = QStringLiteral("https://app.kelvra.test");

// Rethrows the stored exception to learn its type. An empty result means either success or a
// failure of another type, so callers that must tell these apart also look at run.failed().
template<typename T>
std::optional<CloudflareException> cloudflareFailure(const test::TaskResult<T> &run)
{
    if (!run.failed())
        return std::nullopt;
    try {
        std::rethrow_exception(run.outcome->error);
    } catch (const CloudflareException &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}
} // namespace

class TestCloudflareService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void requestsCarryTheFixedHeadersAndTheirOwn();
    void failuresMapToTheServiceTexts_data();
    void failuresMapToTheServiceTexts();
    void emptyBodies();
    void aNonObjectElementIsATypeErrorNotAServiceFailure();
    void textForm();

private:
    bool cannedAnswer(const QString &path, const Json &answer);
    std::unique_ptr<backend::LocalBackend> m_backend;
};

// The service is a single shared instance, so it is configured afresh for every test. That also
// discards the short timeout that the slow row sets. The test controls must be on for the /__test
// requests to work.
void TestCloudflareService::init()
{
    backend::LocalBackendOptions options;
    options.testControls = true;
    m_backend = std::make_unique<backend::LocalBackend>(options);
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
    CloudflareService::instance().configure({.baseUrl = m_backend->edgeUrl(), .webOrigin = kOrigin});
}

void TestCloudflareService::cleanup()
{
    m_backend.reset();
}

// Prepares one answer for a path as the server sees it, with the /edge prefix that the service's
// callers leave out. The control request replies 204 on success, which the caller has to verify.
bool TestCloudflareService::cannedAnswer(const QString &path, const Json &answer)
{
    Json body = answer;
    body["path"] = path;
    body["count"] = 1;
    return test::callControl(m_backend->baseUrl(), "POST", QStringLiteral("/__test/failures"), body).status == 204;
}

void TestCloudflareService::requestsCarryTheFixedHeadersAndTheirOwn()
{
    auto &edge = CloudflareService::instance();
    KELVRA_AWAIT(status, edge.getOne(QStringLiteral("/status"), {{"Cache-Control", "no-cache"}}));
    QVERIFY(status.value().contains("now"));
    KELVRA_AWAIT(calendar, edge.getList(QStringLiteral("/calendar"), {{QStringLiteral("year"), QStringLiteral("2026")}}));
    QVERIFY(!calendar.value().isEmpty());
    // Each of these signs has a meaning in a query: sent unescaped, "&" would end the value after
    // A and start a second parameter named B.
    const QString code = QStringLiteral("A&B=C+D");
    auto preview = test::runTask(edge.getOne(QStringLiteral("/simulations/preview"), {}, {{QStringLiteral("code"), code}}));
    // What the preview answers does not matter here, just that the request went out, so success is
    // not checked.
    QVERIFY(preview.finished());

    const Json seen = test::receivedRequests(m_backend->baseUrl(), QStringLiteral("/edge/*"));
    // The record is read by position below, so it must hold exactly these three requests in the
    // order they were made.
    QCOMPARE(seen.size(), 3u);
    for (const Json &r : seen) {
        QCOMPARE(readString(r["headers"], "accept"), QStringLiteral("application/json"));
        QCOMPARE(readString(r["headers"], "origin"), kOrigin);
    }
    QCOMPARE(readString(seen[0]["headers"], "cache-control"), QStringLiteral("no-cache"));
    // The extra header belonged to the first call alone and must not stick to the shared instance.
    QVERIFY(!seen[1]["headers"].contains("cache-control"));
    QCOMPARE(readString(seen[1], "query"), QStringLiteral("year=2026"));
    // The code arrives whole, its "&", "=" and "+" included.
    QCOMPARE(readString(seen[2], "query"), QStringLiteral("code=") + code);
}

// A text under "error" becomes the message as it stands. Any other body falls back to a general
// text with the status, and a failure without an answer has its own text and no status.
void TestCloudflareService::failuresMapToTheServiceTexts_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<Json>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status"); // -1: none
    QTest::newRow("500 with a text under error") << "canned" << Json{{"status", 500}, {"body", {{"error", "Serviço em manutenção."}}}}
                                                 << "Serviço em manutenção." << 500;
    QTest::newRow("404 with an HTML body") << "canned" << Json{{"status", 404}, {"raw", "<html><body>Not Found</body></html>"}}
                                           << "Erro do servidor (404)." << 404;
    // The key is there but holds an object, so the general text is used.
    QTest::newRow("error that is not a text") << "canned" << Json{{"status", 502}, {"body", {{"error", {{"code", 7}}}}}}
                                              << "Erro do servidor (502)." << 502;
    QTest::newRow("JSON list body") << "canned" << Json{{"status", 503}, {"body", Json::array({"x"})}} << "Erro do servidor (503)." << 503;
    QTest::newRow("no network") << "stop" << Json() << "Sem conexão com a internet." << -1;
    QTest::newRow("answer too slow") << "slow" << Json() << "Tempo limite de conexão esgotado." << -1;
}

void TestCloudflareService::failuresMapToTheServiceTexts()
{
    QFETCH(QString, setup);
    QFETCH(Json, answer);
    QFETCH(QString, message);
    QFETCH(int, status);
    const QString path = QStringLiteral("/olympiads");
    if (setup == QLatin1String("canned")) {
        QVERIFY(cannedAnswer(QStringLiteral("/edge/olympiads"), answer));
    } else if (setup == QLatin1String("stop")) {
        // Stopping the server after init leaves an address where nobody listens, which stands for
        // a missing network.
        m_backend->stop();
    } else {
        // The answer is held back for 2000 ms while the client waits 200 ms, so the timeout is
        // certain and the test stays quick.
        QCOMPARE(test::callControl(m_backend->baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", 2000}, {"path", "/edge/olympiads"}}).status,
                 204);
        // Changes a copy of the current options, so the backend's address and the origin stay as
        // init set them.
        auto options = CloudflareService::instance().options();
        options.receiveTimeout = 200ms;
        CloudflareService::instance().configure(options);
    }
    auto run = test::runTask(CloudflareService::instance().getList(path));
    QVERIFY(run.finished());
    const auto failure = cloudflareFailure(run);
    QVERIFY2(failure, run.failed() ? qPrintable(run.error()) : "no failure");
    QCOMPARE(failure->message(), message);
    // Maps a missing status to the -1 used in the table.
    QCOMPARE(failure->statusCode().value_or(-1), status);
    // The exception carries the path as the caller gave it, without the /edge prefix.
    QCOMPARE(failure->path(), path);
}

// An empty body means different things to the two calls: for getList it is a list without
// elements, for getOne it is a failure even though the status reports success.
void TestCloudflareService::emptyBodies()
{
    QVERIFY(cannedAnswer(QStringLiteral("/edge/olympiads"), Json{{"status", 200}, {"raw", ""}, {"content_type", "application/json"}}));
    KELVRA_AWAIT(list, CloudflareService::instance().getList(QStringLiteral("/olympiads")));
    QVERIFY(list.value().isEmpty());

    QVERIFY(cannedAnswer(QStringLiteral("/edge/status"), Json{{"status", 204}}));
    auto one = test::runTask(CloudflareService::instance().getOne(QStringLiteral("/status")));
    const auto failure = cloudflareFailure(one);
    QVERIFY(failure);
    QCOMPARE(failure->message(), QStringLiteral("Resposta vazia do servidor"));
    QCOMPARE(failure->statusCode(), std::optional<int>(204));
}

// The first element is valid and the second is the number 3, and that one element fails the whole
// list. The error has a type of its own, so code that catches CloudflareException does not catch
// it.
void TestCloudflareService::aNonObjectElementIsATypeErrorNotAServiceFailure()
{
    QVERIFY(cannedAnswer(QStringLiteral("/edge/olympiads"), Json{{"status", 200}, {"body", Json::array({Json{{"slug", "obmep"}}, 3})}}));
    auto run = test::runTask(CloudflareService::instance().getList(QStringLiteral("/olympiads")));
    QVERIFY(run.failed());
    QVERIFY(!cloudflareFailure(run));
    bool typeError = false;
    try {
        std::rethrow_exception(run.outcome->error);
    } catch (const EdgeReplyTypeError &) {
        typeError = true;
    } catch (...) {
    }
    QVERIFY(typeError);
}

// A failure without a status prints "null" in the parentheses, and the path closes the text in
// brackets.
void TestCloudflareService::textForm()
{
    QCOMPARE(CloudflareException(QStringLiteral("Sem conexão com a internet."), std::nullopt, QStringLiteral("/status")).toString(),
             QStringLiteral("CloudflareException(null): Sem conexão com a internet. [/status]"));
    QCOMPARE(CloudflareException(QStringLiteral("Erro do servidor (404)."), 404, QStringLiteral("/calendar")).toString(),
             QStringLiteral("CloudflareException(404): Erro do servidor (404). [/calendar]"));
}

KELVRA_TEST_CLASS(TestCloudflareService)
#include "tst_cloudflare_service.moc"
