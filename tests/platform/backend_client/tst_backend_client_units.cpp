// The client's own rules, checked on what it would put on the wire: PKCE, query strings,
// error shapes, session storage and renewal timing. The transport here is a double that
// records requests; the loopback tests next door run the same client against the local backend.

#include "tst_backend_client_units.h"

#include "build_query.h"

#include "platform/async/clock.h"
#include "platform/backend_client/auth_error.h"
#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/backend_error.h"
#include "platform/backend_client/file_session_secret_store.h"
#include "platform/backend_client/keychain_session_secret_store.h"
#include "platform/backend_client/loopback_http_transport.h"
#include "platform/backend_client/network_http_transport.h"
#include "platform/backend_client/pkce.h"
#include "platform/backend_client/preferred_session_secret_store.h"
#include "platform/backend_client/refresh_schedule.h"
#include "platform/backend_client/session_persistence.h"
#include "scripted_transport.h"
#include "support/coro_test.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;
using namespace kelvra;
using namespace kelvra::backend_client;
using kelvra::test::ScriptedTransport;

// Whole replies travel as table columns, which Qt Test keeps through the meta-type system. The
// macro has to stand at global scope, so the type is named in full here.
Q_DECLARE_METATYPE(kelvra::backend_client::HttpResponse)

namespace {
const QUrl kProject(QStringLiteral("https://project.example.co"));
const QString kKey = QStringLiteral("publishable-key");

// The body of a successful sign-in or renewal, the same user u-1 each time, so tests tell replies
// apart by their tokens. expiresIn steers the renewal timer: 3600 puts it 3540 s away, while 1
// makes it fire after half a second.
Json tokenReply(const QString &access, const QString &refresh, qint64 expiresIn = 3600)
{
    return Json{{"access_token", access},
                {"refresh_token", refresh},
                {"expires_in", expiresIn},
                {"token_type", "bearer"},
                {"user", Json{{"id", "u-1"}, {"email", "ana@example.com"}}}};
}

// Keeps the percent-encoding exactly as it would be sent; a decoded string would hide a missing
// %26 or %2B. An encoded URL is plain ASCII, so fromLatin1 loses nothing.
QString pathAndQuery(const HttpRequest &request)
{
    return QString::fromLatin1(request.url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority));
}

// A reply that never got an HTTP status. The text "simulated" is the detail that error tests
// expect to find again in the network message, and not in the timeout message.
HttpResponse failure(TransportFailure kind)
{
    return HttpResponse::transportFailure(kind, QStringLiteral("simulated"), {});
}

// Events as text, in order, for comparison with an expected log.
struct EventLog {
    // The connected lambda holds a pointer to this log, so the log must stay where it was built
    // for as long as events are expected. Only events emitted after construction are recorded.
    explicit EventLog(AuthClient *auth)
    {
        QObject::connect(auth, &AuthClient::authStateChanged, auth,
                         [this](AuthClient::Event event, const AuthSession &session) {
                             // The suffix tells whether the session handed over with the event was
                             // valid, not just which event came: a sign-in reads "signedIn:in", a
                             // refused renewal "signedOut:out".
                             entries << QString::fromLatin1(QMetaEnum::fromType<AuthClient::Event>().valueToKey(int(event)))
                                     + (session.isValid() ? QStringLiteral(":in") : QStringLiteral(":out"));
                         });
    }
    QStringList entries;
};

// A client on the scripted transport, with both halves of its session storage held by the test
// too, so a test can plant a stored session or look at what was written. Member order matters:
// secrets takes its path from dir and must come after it, and client comes last so that it is
// destroyed before what it uses.
struct Harness {
    std::shared_ptr<ScriptedTransport> transport = std::make_shared<ScriptedTransport>();
    std::shared_ptr<MemorySessionPersistence> persistence = std::make_shared<MemorySessionPersistence>();
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    std::shared_ptr<FileSessionSecretStore> secrets =
        std::make_shared<FileSessionSecretStore>(dir->filePath(QStringLiteral("session.secret")));
    std::unique_ptr<BackendClient> client;

    // Tests that decide for themselves when a renewal happens pass false; the timer tests keep the
    // default.
    explicit Harness(bool autoRefresh = true)
    {
        BackendClientOptions options;
        options.sessionPersistence = persistence;
        options.secretStore = secrets;
        options.autoRefreshToken = autoRefresh;
        client = std::make_unique<BackendClient>(kProject, kKey, transport, options);
    }
    AuthClient *auth() const { return client->auth(); }
};

// A store that always says the credential service is missing.
class UnavailableStore : public SessionSecretStore {
public:
    // Counts every operation, so a test can tell whether a store that failed once is asked again.
    int calls = 0;
    QCoro::Task<std::optional<QByteArray>> load() override
    {
        ++calls;
        throw SecretStoreError("no credential service", true);
        // Never reached, but a co_return is what makes this function a coroutine. Without it the
        // throw would hit the caller of load() directly instead of being carried by the task to
        // whoever awaits it; save() and clear() end the same way for the same reason.
        co_return std::nullopt;
    }
    QCoro::Task<> save(QByteArray) override
    {
        ++calls;
        throw SecretStoreError("no credential service", true);
        co_return;
    }
    QCoro::Task<> clear() override
    {
        ++calls;
        throw SecretStoreError("no credential service", true);
        co_return;
    }
};

// Plays a credential service that works. The value is public so a test can see what arrived
// without going through load().
class MemoryStore : public SessionSecretStore {
public:
    std::optional<QByteArray> value;
    QCoro::Task<std::optional<QByteArray>> load() override { co_return value; }
    QCoro::Task<> save(QByteArray secret) override
    {
        value = secret;
        co_return;
    }
    QCoro::Task<> clear() override
    {
        value.reset();
        co_return;
    }
};
} // namespace

void TestBackendClientUnits::pkceFollowsTheStandard()
{
    // RFC 7636, appendix B.
    QCOMPARE(Pkce::challengeFor(QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
             QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    // The length bounds are those of a PKCE verifier. The character set is the base64url alphabet,
    // so a verifier can go into a URL or a JSON body without any escaping.
    const QRegularExpression unreserved(QStringLiteral("^[A-Za-z0-9_-]{43,128}$"));
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const PkcePair pair = Pkce::generate();
        QVERIFY2(unreserved.match(pair.verifier).hasMatch(), qPrintable(pair.verifier));
        // A SHA-256 digest is 32 bytes, which base64 writes as 44 characters ending in one '='.
        // The challenge has to drop that padding, as the 43-character one above does.
        QVERIFY(!pair.challenge.contains(QLatin1Char('=')));
        seen.insert(pair.verifier);
    }
    // The set swallows duplicates, so a size of 20 means that no verifier came up twice.
    QCOMPARE(seen.size(), 20);
}

// Each row holds a function that shapes a fresh query and the request it must produce. Targets are
// compared as encoded text, so the order of the parameters counts as well as their values. An
// empty prefer or body means that nothing is sent there.
void TestBackendClientUnits::requestsFollowTheRestGrammar_data()
{
    QTest::addColumn<BuildQuery>("build");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("prefer");
    QTest::addColumn<QString>("accept");
    QTest::addColumn<QString>("body");

    const QString json = QStringLiteral("application/json");
    // Only single() asks for this type. It makes the server itself refuse a result that is not
    // exactly one row.
    const QString object = QStringLiteral("application/vnd.pgrst.object+json");

    // Blanks after the commas in the column list are dropped, repeated filters stay separate
    // parameters in call order, a bool is written as true, and order() sorts ascending unless told
    // otherwise.
    QTest::newRow("list with filters and order")
        << BuildQuery([](QueryBuilder &q) {
               q.select(QStringLiteral("id, slug, name")).eq(QStringLiteral("active"), true)
                   .eq(QStringLiteral("has_questions"), true).order(QStringLiteral("name"));
           })
        << "GET" << "/rest/v1/olympiads?select=id,slug,name&active=eq.true&has_questions=eq.true&order=name.asc"
        << "" << json << "";
    // Left raw, '&' would end the parameter, '#' would cut off the rest of the URL and '+' could
    // be read as a blank. Letters outside ASCII go out as their UTF-8 bytes, so "ã" becomes
    // %C3%A3.
    QTest::newRow("text values are percent-encoded")
        << BuildQuery([](QueryBuilder &q) {
               q.select().eq(QStringLiteral("name"), QStringLiteral("Ana & Bia+1 = 2#?"))
                   .neq(QStringLiteral("nome"), QStringLiteral("São Paulo"));
           })
        << "GET" << "/rest/v1/olympiads?select=*&name=eq.Ana%20%26%20Bia%2B1%20%3D%202%23%3F&nome=neq.S%C3%A3o%20Paulo"
        << "" << json << "";
    // Inside in.(...) a comma, dot, parenthesis, quote, backslash or blank would be taken as
    // syntax, so such items are wrapped in quotes, while obmep stays bare. Quotes and backslashes
    // inside an item first get a backslash and are percent-encoded after that: the quote before hi
    // becomes \" and then %5C%22. The empty string is sent as a pair of quotes, so it still counts
    // as an item.
    QTest::newRow("in-list quotes reserved characters")
        << BuildQuery([](QueryBuilder &q) {
               q.select(QStringLiteral("id")).in(QStringLiteral("slug"),
                   Json::array({"obmep", "a,b", "x.y", "f(x)", "say \"hi\"", "back\\slash", "two words", ""}));
           })
        << "GET"
        << "/rest/v1/olympiads?select=id&slug=in.(obmep,%22a,b%22,%22x.y%22,%22f(x)%22,%22say%20%5C%22hi%5C%22%22,"
           "%22back%5C%5Cslash%22,%22two%20words%22,%22%22)"
        << "" << json << "";
    // Numbers stay unquoted in the list and null is written as the word null. The '+' of a time
    // offset must become %2B, while colons may stay. Two bounds on started_at are both kept, which
    // is how a half-open time range is expressed.
    QTest::newRow("numbers, null and ranges of timestamps")
        << BuildQuery([](QueryBuilder &q) {
               q.select().in(QStringLiteral("id"), Json::array({1, 2, 3})).is(QStringLiteral("deleted_at"), nullptr)
                   .gte(QStringLiteral("started_at"), QStringLiteral("2026-03-01T03:00:00+00:00"))
                   .lt(QStringLiteral("started_at"), QStringLiteral("2026-03-08T03:00:00.000Z"))
                   .gt(QStringLiteral("xp"), 10).lte(QStringLiteral("ratio"), 2.5);
           })
        << "GET"
        << "/rest/v1/olympiads?select=*&id=in.(1,2,3)&deleted_at=is.null&started_at=gte.2026-03-01T03:00:00%2B00:00"
           "&started_at=lt.2026-03-08T03:00:00.000Z&xp=gt.10&ratio=lte.2.5"
        << "" << json << "";
    // range() includes both ends: 25 to 49 is 49 - 25 + 1 = 25 rows, sent as limit=25 and
    // offset=25. The two order() calls join into one parameter, the first being the main sort key,
    // and count() shows up only in the Prefer header.
    QTest::newRow("page with exact count")
        << BuildQuery([](QueryBuilder &q) {
               q.select().order(QStringLiteral("started_at"), false).order(QStringLiteral("id"), true, true)
                   .range(25, 49).count();
           })
        << "GET" << "/rest/v1/olympiads?select=*&order=started_at.desc,id.asc.nullsfirst&limit=25&offset=25"
        << "count=exact" << json << "";
    // The URL is that of an ordinary list; the Accept header alone carries the demand for one row.
    QTest::newRow("single asks for one object")
        << BuildQuery([](QueryBuilder &q) { q.select().eq(QStringLiteral("id"), 7).single(); })
        << "GET" << "/rest/v1/olympiads?select=*&id=eq.7" << "" << object << "";
    // Having no row is a normal outcome here, so the plain list type is requested and the client
    // reduces the list itself. Asking for the object type would turn an empty result into a
    // refusal.
    QTest::newRow("maybeSingle reads a list")
        << BuildQuery([](QueryBuilder &q) {
               q.select(QStringLiteral("user_id")).eq(QStringLiteral("user_id"), QStringLiteral("u-1")).limit(1)
                   .maybeSingle();
           })
        << "GET" << "/rest/v1/olympiads?select=user_id&user_id=eq.u-1&limit=1" << "" << json << "";
    // With no select() the server is told not to send the row back, and the URL carries no query
    // at all.
    QTest::newRow("insert without rows back")
        << BuildQuery([](QueryBuilder &q) { q.insert(Json{{"a", 1}}); })
        << "POST" << "/rest/v1/olympiads" << "return=minimal" << json << R"({"a":1})";
    // A select() after a write changes what is asked for: the written rows come back, and the
    // column list goes into the URL. An array body inserts several rows in one request.
    QTest::newRow("insert returning rows")
        << BuildQuery([](QueryBuilder &q) { q.insert(Json::array({Json{{"a", 1}}, Json{{"a", 2}}})).select(); })
        << "POST" << "/rest/v1/olympiads?select=*" << "return=representation" << json << R"([{"a":1},{"a":2}])";
    // The conflict columns lose their blanks as a column list does, and they precede select in the
    // URL. The conflict rule and the return mode share one Prefer header, with the rule first.
    // single() works on a write as well, through Accept.
    QTest::newRow("upsert on conflict columns, one row back")
        << BuildQuery([](QueryBuilder &q) {
               q.upsert(Json{{"user_id", "u-1"}, {"key", "k"}}, QStringLiteral("user_id, key")).select().single();
           })
        << "POST" << "/rest/v1/olympiads?on_conflict=user_id,key&select=*"
        << "resolution=merge-duplicates,return=representation" << object << R"({"user_id":"u-1","key":"k"})";
    // An empty column list leaves on_conflict out altogether, and the last argument switches from
    // merging into the existing row to leaving it alone.
    QTest::newRow("upsert ignoring duplicates")
        << BuildQuery([](QueryBuilder &q) { q.upsert(Json::array({Json{{"id", "s1"}}}), {}, true); })
        << "POST" << "/rest/v1/olympiads" << "resolution=ignore-duplicates,return=minimal" << json << R"([{"id":"s1"}])";
    // select() is called last here yet comes first in the URL, so the target does not simply
    // mirror the order of the calls.
    QTest::newRow("update with filter returning a column")
        << BuildQuery([](QueryBuilder &q) {
               q.update(Json{{"avatar_config", Json::object()}}).eq(QStringLiteral("user_id"), QStringLiteral("u-1"))
                   .select(QStringLiteral("avatar_config"));
           })
        << "PATCH" << "/rest/v1/olympiads?select=avatar_config&user_id=eq.u-1" << "return=representation" << json
        << R"({"avatar_config":{}})";
    // A delete carries no body; what it removes is decided by the filters alone, and their values
    // are encoded as in a read.
    QTest::newRow("delete by id")
        << BuildQuery([](QueryBuilder &q) { q.remove().eq(QStringLiteral("id"), QStringLiteral("s 1")); })
        << "DELETE" << "/rest/v1/olympiads?id=eq.s%201" << "return=minimal" << json << "";
}

void TestBackendClientUnits::requestsFollowTheRestGrammar()
{
    QFETCH(BuildQuery, build);
    QFETCH(QString, method);
    QFETCH(QString, target);
    QFETCH(QString, prefer);
    QFETCH(QString, accept);
    QFETCH(QString, body);

    Harness h;
    QueryBuilder query = h.client->from(QStringLiteral("olympiads"));
    // The row's function works on the query by reference. A builder that returned changed copies
    // of itself would lose the chained calls here and send a bare list request.
    build(query);
    auto run = test::runTask(query.execute());
    QVERIFY(run.finished());
    // Checked before first() is used below, which needs a non-empty list, and it also shows that a
    // signed-out query causes no extra auth traffic.
    QCOMPARE(h.transport->requests.size(), 1);
    const HttpRequest &sent = h.transport->requests.first();
    QCOMPARE(QString::fromLatin1(sent.method), method);
    QCOMPARE(pathAndQuery(sent), target);
    QCOMPARE(sent.url.host(), kProject.host());
    QCOMPARE(QString::fromLatin1(sent.header("Prefer")), prefer);
    QCOMPARE(QString::fromLatin1(sent.header("Accept")), accept);
    QCOMPARE(QString::fromUtf8(sent.body), body);
    QCOMPARE(sent.header("apikey"), kKey.toUtf8());
    // Signed out: the publishable key stands in for a user token.
    QCOMPARE(sent.header("Authorization"), "Bearer " + kKey.toUtf8());
}

// Pairs a query shape with a canned server reply. The same list body gives different results
// depending on whether the query asked for a list, for at most one row or for exactly one.
void TestBackendClientUnits::resultsTakeTheAskedShape_data()
{
    QTest::addColumn<BuildQuery>("build");
    QTest::addColumn<HttpResponse>("reply");
    QTest::addColumn<QString>("expectedData"); // JSON text, or "error:<code>"
    QTest::addColumn<qint64>("expectedCount");  // -1: none

    // The range header is added only when a row supplies one; its absence is what leads to "no
    // count" in the result.
    auto rows = [](int status, const Json &body, QByteArray range = {}) {
        QList<HttpHeader> headers;
        if (!range.isEmpty())
            headers.append({"Content-Range", range});
        return ScriptedTransport::reply(status, body, headers);
    };
    const BuildQuery list = [](QueryBuilder &q) { q.select().count(); };
    const BuildQuery maybe = [](QueryBuilder &q) { q.select().maybeSingle(); };
    const BuildQuery one = [](QueryBuilder &q) { q.select().single(); };
    const BuildQuery write = [](QueryBuilder &q) { q.insert(Json{{"a", 1}}); };

    // The count is the total after the slash, 7, and not the single row that this page holds.
    QTest::newRow("rows with count") << list << rows(200, Json::array({Json{{"id", 1}}}), "0-0/7") << R"([{"id":1}])" << qint64(7);
    // An empty page has '*' in place of the row range. The total is then a real 0, which must stay
    // distinct from no count at all.
    QTest::newRow("no rows counted") << list << rows(200, Json::array(), "*/0") << "[]" << qint64(0);
    // Finding nothing is an answer and not an error: the data is null.
    QTest::newRow("maybeSingle of none") << maybe << rows(200, Json::array()) << "null" << qint64(-1);
    QTest::newRow("maybeSingle of one") << maybe << rows(200, Json::array({Json{{"id", 1}}})) << R"({"id":1})" << qint64(-1);
    // The server answered 200 with a list, so it is the client that has to notice the second row.
    // It uses the server's own code for this, so callers have one code to handle.
    QTest::newRow("maybeSingle of two") << maybe << rows(200, Json::array({Json{{"id", 1}}, Json{{"id", 2}}}))
                                        << "error:PGRST116" << qint64(-1);
    QTest::newRow("single object") << one << rows(200, Json{{"id", 1}}) << R"({"id":1})" << qint64(-1);
    // Here the server refuses, and the code is taken from the body of its 406 reply.
    QTest::newRow("single refused by the server")
        << one << rows(406, Json{{"code", "PGRST116"}, {"message", "JSON object requested, multiple (or no) rows returned"}})
        << "error:PGRST116" << qint64(-1);
    // Some server may ignore the Accept header and send a list. An empty list must not pass as the
    // one object asked for, so it ends in the same error as the refusal above.
    QTest::newRow("single from a server that sent the list") << one << rows(200, Json::array()) << "error:PGRST116" << qint64(-1);
    QTest::newRow("write without rows back") << write << rows(201, Json()) << "null" << qint64(-1);
    // A success status does not vouch for the body. An HTML page under status 200 has to fail
    // instead of reading as an empty result.
    QTest::newRow("reply that is not JSON") << list << HttpResponse{200, {}, "<html>", {}, {}, {}} << "error:invalid_response"
                                            << qint64(-1);
}

void TestBackendClientUnits::resultsTakeTheAskedShape()
{
    QFETCH(BuildQuery, build);
    QFETCH(HttpResponse, reply);
    QFETCH(QString, expectedData);
    QFETCH(qint64, expectedCount);

    Harness h;
    // Every request gets the row's reply, whatever its URL or body; what is sent is checked by the
    // grammar test.
    h.transport->setHandler([reply](const HttpRequest &) { return reply; });
    QueryBuilder query = h.client->from(QStringLiteral("t"));
    build(query);
    auto run = test::runTask(query.execute());
    QVERIFY(run.finished());
    // For failing rows the code is what follows the six characters of "error:", hence mid(6)
    // below.
    if (expectedData.startsWith(QLatin1String("error:"))) {
        QVERIFY(run.failed());
        // The error is rethrown to reach its typed fields. An exception of another type is not
        // caught here and so cannot pass for the expected one.
        try {
            std::rethrow_exception(run.outcome->error);
        } catch (const BackendError &e) {
            QCOMPARE(e.code(), expectedData.mid(6));
            // Any row here did get an answer, so calling it a network error would send callers
            // down the offline path.
            QVERIFY(!e.isNetworkError());
        }
        return;
    }
    QVERIFY2(!run.failed(), qPrintable(run.error()));
    QCOMPARE(toJsonText(run.value().data), expectedData);
    QCOMPARE(run.value().count.value_or(-1), expectedCount);
}

// One row for each form in which a failure can arrive. Rows are read twice by the test: as a data
// error, and, if there is a status, as an auth error, whose expected code stands in the last
// column.
void TestBackendClientUnits::errorsAreReadFromEveryReplyShape_data()
{
    QTest::addColumn<HttpResponse>("response");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("authCode"); // the AuthError's code for replies with a status

    // Takes raw bytes and not a Json value, so that pages and plain text can be replies too.
    auto body = [](int status, const QByteArray &bytes) { return HttpResponse{status, {}, bytes, {}, {}, {}}; };
    // A null details or hint reads as an empty string, so callers need not tell null from missing.
    QTest::newRow("business refusal")
        << body(400, R"({"code":"P0001","message":"already_reported","details":null,"hint":null})") << "P0001"
        << "already_reported" << "" << "" << "P0001";
    // Details may be an object instead of text; it is then kept as compact JSON text and not
    // dropped.
    QTest::newRow("constraint with structured details")
        << body(409, R"({"code":"23505","message":"duplicate key","details":{"key":"id"},"hint":"use upsert"})")
        << "23505" << "duplicate key" << R"({"key":"id"})" << "use upsert" << "23505";
    // The numeric code only repeats the HTTP status. error_code must win over it, or callers would
    // compare names such as invalid_credentials with "400".
    QTest::newRow("auth service, current form")
        << body(400, R"({"code":400,"error_code":"invalid_credentials","msg":"Invalid login credentials"})")
        << "invalid_credentials" << "Invalid login credentials" << "" << "" << "invalid_credentials";
    // With neither error_code nor msg present, error supplies the code and error_description the
    // message.
    QTest::newRow("auth service, older form")
        << body(400, R"({"error":"invalid_grant","error_description":"Invalid Refresh Token: Already Used"})")
        << "invalid_grant" << "Invalid Refresh Token: Already Used" << "" << "" << "invalid_grant";
    // Markup is no use as a message, so an HTML page gives way to the status, and the code stays
    // empty.
    QTest::newRow("gateway page") << body(502, "<html><body>Bad gateway</body></html>") << "" << "HTTP 502" << "" << ""
                                  << "";
    // Short text without markup may say what went wrong, so it becomes the message as it stands.
    QTest::newRow("plain text") << body(500, "upstream exploded") << "" << "upstream exploded" << "" << "" << "";
    // There is no body to read, so code and message come from the kind of failure. The last column
    // is not consulted for this row and the next.
    QTest::newRow("network") << failure(TransportFailure::Network) << "network_error" << "network error: simulated" << ""
                             << "" << "";
    QTest::newRow("deadline") << failure(TransportFailure::Timeout) << "timeout"
                              << "timeout: the backend did not answer in time" << "" << "" << "";
}

void TestBackendClientUnits::errorsAreReadFromEveryReplyShape()
{
    QFETCH(HttpResponse, response);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, details);
    QFETCH(QString, hint);
    QFETCH(QString, authCode);

    const BackendError error = BackendError::fromResponse(response);
    QCOMPARE(error.code(), code);
    QCOMPARE(error.message(), message);
    QCOMPARE(error.details(), details);
    QCOMPARE(error.hint(), hint);
    // Also holds for transport failures, where both sides carry the status of a reply that never
    // came.
    QCOMPARE(error.status(), response.status);
    QCOMPARE(error.isNetworkError(), response.isTransportFailure());
    QCOMPARE(error.isTimeout(), response.failure == TransportFailure::Timeout);
    QCOMPARE(QString::fromUtf8(error.what()), message);
    // An auth error is built only from a reply that has a status, so the two transport rows end
    // here.
    if (response.isTransportFailure())
        return;
    const AuthError auth = AuthError::fromResponse(response);
    QCOMPARE(auth.code(), authCode);
    // For replies without a usable JSON body the auth error words its own message around the
    // status and leaves the body's text out, even "upstream exploded". JSON replies give the same
    // message in both error types.
    QCOMPARE(auth.message(), response.status == 502 ? QStringLiteral("Auth request failed (HTTP 502)")
                             : response.status == 500 ? QStringLiteral("Auth request failed (HTTP 500)")
                                                      : message);
    QCOMPARE(auth.status(), response.status);
}

// The expected delays fit one rule: renew ahead of expiry by a fifth of the lifetime, but by no
// less than 5 s and no more than 60 s, and never by more than half the lifetime. For 60 s that is
// 12 s ahead, so 48 s from now; for 10 s a fifth would be 2 s, so the 5 s floor applies.
void TestBackendClientUnits::refreshScheduleRules_data()
{
    QTest::addColumn<qint64>("lifetimeSec");
    QTest::addColumn<qint64>("remainingMs");
    QTest::addColumn<qint64>("expectedDelayMs");

    QTest::newRow("hour-long token: a minute ahead") << qint64(3600) << qint64(3'600'000) << qint64(3'540'000);
    QTest::newRow("five-minute token: a minute ahead") << qint64(300) << qint64(300'000) << qint64(240'000);
    QTest::newRow("one-minute token: a fifth ahead") << qint64(60) << qint64(60'000) << qint64(48'000);
    QTest::newRow("ten-second token: five seconds ahead") << qint64(10) << qint64(10'000) << qint64(5'000);
    // The 5 s floor would exceed the whole lifetime and make every new token due at once, in an
    // endless round of renewals. Half the lifetime caps it: 1 s ahead.
    QTest::newRow("two-second token: half ahead") << qint64(2) << qint64(2'000) << qint64(1'000);
    // The lead is 60 s and only 30 s are left, so the plain difference would be -30 s; the delay
    // stops at 0.
    QTest::newRow("already inside the lead") << qint64(3600) << qint64(30'000) << qint64(0);
    QTest::newRow("already expired") << qint64(3600) << qint64(-5'000) << qint64(0);
}

void TestBackendClientUnits::refreshScheduleRules()
{
    QFETCH(qint64, lifetimeSec);
    QFETCH(qint64, remainingMs);
    QFETCH(qint64, expectedDelayMs);
    // Any value would do, since only the distance between expiry and now enters the result.
    // Passing the time in keeps this check free of any clock.
    const qint64 now = 1'772'000'000'000;
    QCOMPARE(RefreshSchedule::delayUntilRefreshMs(now + remainingMs, lifetimeSec, now), expectedDelayMs);
}

// Two rules that decide what follows a failed renewal: how long to wait before the next try, and
// whether the answer means that the session is over.
void TestBackendClientUnits::refreshRetryAndRejectionRules()
{
    // The wait doubles with each failure: 2, 4, 8 s and so on. The seventh would be 128 s and is
    // held at 120 s. Attempt 50 checks that the cap still holds where doubling in 32 bits would
    // long have overflowed.
    const QList<qint64> delays{RefreshSchedule::retryDelayMs(1), RefreshSchedule::retryDelayMs(2),
                               RefreshSchedule::retryDelayMs(3), RefreshSchedule::retryDelayMs(7),
                               RefreshSchedule::retryDelayMs(50)};
    QCOMPARE(delays, (QList<qint64>{2'000, 4'000, 8'000, 120'000, 120'000}));
    // A rejection ends the session, so only answers that speak about the token or the request
    // itself may count as one.
    for (int status : {400, 401, 403, 404, 422})
        QVERIFY2(RefreshSchedule::isRejection(status), qPrintable(QString::number(status)));
    // 408 and 429 look like client errors but pass with time, and 0 stands for no answer at all.
    // Counting any of these as a rejection would sign users out whenever the network or the server
    // has a bad moment.
    for (int status : {0, 200, 408, 429, 500, 502, 503})
        QVERIFY2(!RefreshSchedule::isRejection(status), qPrintable(QString::number(status)));
}

// The lifetime sets how far ahead of expiry to renew, the remaining time sets when expiry is. The
// middle row has them differ: a 3600 s token with 600 s left is due in 600 - 60 = 540 s.
void TestBackendClientUnits::refreshTimerFollowsTheInjectedClock_data()
{
    QTest::addColumn<qint64>("storedExpiresInSec");  // 0: a fresh sign-in instead of a stored session
    QTest::addColumn<qint64>("storedRemainingSec");
    QTest::addColumn<qint64>("expectedDueMs");

    QTest::newRow("fresh sign-in, hour-long token") << qint64(0) << qint64(0) << qint64(3'540'000);
    QTest::newRow("stored session with ten minutes left") << qint64(3600) << qint64(600) << qint64(540'000);
    QTest::newRow("stored session with two hours left") << qint64(7200) << qint64(7200) << qint64(7'140'000);
}

void TestBackendClientUnits::refreshTimerFollowsTheInjectedClock()
{
    QFETCH(qint64, storedExpiresInSec);
    QFETCH(qint64, storedRemainingSec);
    QFETCH(qint64, expectedDueMs);

    // Far from the real time, so a clock that went unused would show.
    ScopedFixedClock clock(QDateTime(QDate(2031, 5, 4), QTime(12, 0), Qt::UTC));
    Harness h;
    h.transport->setHandler([](const HttpRequest &) { return ScriptedTransport::reply(200, tokenReply("a1", "r1")); });
    if (storedExpiresInSec == 0) {
        KELVRA_AWAIT(signIn, h.auth()->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("pw")));
    } else {
        // The reply is parsed as if it had just arrived, and the expiry is then overwritten. That
        // leaves the token's lifetime as issued while choosing freely how much of it remains.
        AuthSession stored = *AuthSession::fromTokenReply(tokenReply("a0", "r0", storedExpiresInSec), Clock::nowMs());
        stored.expiresAtMs = Clock::nowMs() + storedRemainingSec * 1000;
        // A session is stored in two halves, and both must be planted for recoverSession() to find
        // a whole one. The secret half sits under a "session" key in the secret store.
        h.persistence->save(stored.publicPart());
        h.secrets->saveNow(toJsonBytes(Json{{"session", stored.secretPart()}}));
        KELVRA_AWAIT(recovered, h.auth()->recoverSession());
        QVERIFY(h.transport->requests.isEmpty()); // valid: no renewal at start
    }
    // The timer itself runs on the machine's time: what passed since it was set (seconds on
    // a loaded machine) is allowed for; a clock gone unused would be years off.
    const qint64 due = h.auth()->refreshDueInMs();
    // The remaining time can only shrink after the timer is set, so the upper bound is exact and
    // the slack of 30 s lies below it.
    QVERIFY2(due <= expectedDueMs && due > expectedDueMs - 30'000, qPrintable(QString::number(due)));
}

// What the first timed renewal does to the session. Only an outright refusal may end it; every
// other failure leaves the tokens in place and schedules another try.
void TestBackendClientUnits::timedRefreshOutcomes_data()
{
    QTest::addColumn<HttpResponse>("firstReply");
    QTest::addColumn<bool>("sessionKept");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("awaitRetry"); // one row follows the back-off to its retry

    // The sign-in at the start of each run is logged too, so every expected list begins with it.
    const QStringList signedIn{QStringLiteral("signedIn:in")};
    QTest::newRow("renewed") << ScriptedTransport::reply(200, tokenReply("a2", "r2")) << true
                             << (signedIn + QStringList{QStringLiteral("tokenRefreshed:in")}) << false;
    // The only row that sits through the two-second back-off. The other kept rows stop once the
    // retry is seen to be scheduled, which keeps the whole table quick.
    QTest::newRow("offline keeps the session") << failure(TransportFailure::Network) << true << signedIn << true;
    QTest::newRow("deadline keeps the session") << failure(TransportFailure::Timeout) << true << signedIn << false;
    QTest::newRow("server trouble keeps the session")
        << ScriptedTransport::reply(503, Json{{"msg", "unavailable"}}) << true << signedIn << false;
    // A 4xx status that must not be treated like the 400 in the last row.
    QTest::newRow("rate limit keeps the session")
        << ScriptedTransport::reply(429, Json{{"error_code", "over_request_rate_limit"}}) << true << signedIn << false;
    // The signedOut event comes with an invalid session, hence ":out".
    QTest::newRow("refused refresh token ends it")
        << ScriptedTransport::reply(400, Json{{"code", 400}, {"error_code", "refresh_token_not_found"},
                                              {"msg", "Invalid Refresh Token: Refresh Token Not Found"}})
        << false << (signedIn + QStringList{QStringLiteral("signedOut:out")}) << false;
}

void TestBackendClientUnits::timedRefreshOutcomes()
{
    QFETCH(HttpResponse, firstReply);
    QFETCH(bool, sessionKept);
    QFETCH(QStringList, events);
    QFETCH(bool, awaitRetry);

    Harness h;
    EventLog log(h.auth());
    int refreshes = 0;
    h.transport->setHandler([&](const HttpRequest &request) {
        // Sign-in and renewal go to the same service and differ in the grant type, so the query
        // tells them apart.
        if (request.url.query().contains(QLatin1String("grant_type=password")))
            return ScriptedTransport::reply(200, tokenReply("a1", "r1", 1)); // renewal due in half a second
        ++refreshes;
        // Only the first renewal gets the row's reply. Later ones succeed with a3, so a retry is
        // recognisable by its token.
        return refreshes == 1 ? firstReply : ScriptedTransport::reply(200, tokenReply("a3", "r3"));
    });
    KELVRA_AWAIT(signIn, h.auth()->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("pw")));
    QTRY_COMPARE_WITH_TIMEOUT(refreshes, 1, 5000);
    // The counter goes up when the request is sent, before the client has dealt with the reply, so
    // the events have to be waited for.
    QTRY_COMPARE(log.entries, events);
    QCOMPARE(h.auth()->currentSession().has_value(), sessionKept);
    // Memory and both stored halves must agree. A half left behind after a refusal would come back
    // at the next start, and a half lost after a mere outage would sign the user out then.
    QCOMPARE(h.persistence->load().has_value(), sessionKept);
    QCOMPARE(h.secrets->loadNow().has_value(), sessionKept);
    // A renewed session has its next renewal set by the token's lifetime, and an ended one has
    // none, so the back-off check applies only to failures that kept the session.
    if (!sessionKept || firstReply.isSuccess())
        return;
    // The failed renewal is retried after the first back-off step, with the same token.
    const qint64 due = h.auth()->refreshDueInMs();
    // After one failure the wait is at most 2000 ms. A due time above 0 shows that the retry is
    // still ahead and was not fired at once.
    QVERIFY2(due > 0 && due <= RefreshSchedule::retryDelayMs(1), qPrintable(QString::number(due)));
    if (!awaitRetry)
        return;
    QTRY_COMPARE_WITH_TIMEOUT(refreshes, 2, 5000);
    QCOMPARE(h.transport->requests.last().body, QByteArray(R"({"refresh_token":"r1"})"));
    QTRY_COMPARE(h.auth()->currentSession()->accessToken, QStringLiteral("a3"));
}

void TestBackendClientUnits::dataCallsCarryAFreshUserToken()
{
    ScopedFixedClock clock(QDateTime(QDate(2031, 5, 4), QTime(12, 0), Qt::UTC));
    // Without the timer, any renewal seen below was caused by the data call itself.
    Harness h(false);
    h.transport->setHandler([](const HttpRequest &request) {
        if (request.url.path().endsWith(QLatin1String("/token"))) {
            // Password sign-in yields a1 and any other grant a2, so the bearer header shows which
            // token a call went out with.
            return request.url.query().contains(QLatin1String("password"))
                ? ScriptedTransport::reply(200, tokenReply("a1", "r1"))
                : ScriptedTransport::reply(200, tokenReply("a2", "r2"));
        }
        return ScriptedTransport::reply(200, Json{{"ok", true}});
    });
    KELVRA_AWAIT(signIn, h.auth()->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("pw")));
    KELVRA_AWAIT(first, h.client->rpc(QStringLiteral("me_account_status")));
    QCOMPARE(h.transport->requests.last().header("Authorization"), QByteArray("Bearer a1"));
    QCOMPARE(pathAndQuery(h.transport->requests.last()), QStringLiteral("/rest/v1/rpc/me_account_status"));
    // A procedure called without arguments still sends an empty JSON object as its body.
    QCOMPARE(h.transport->requests.last().body, QByteArray("{}"));
    // Handing the token to one call leaves it in the session for the next.
    KELVRA_AWAIT(again, h.client->from(QStringLiteral("t")).select().execute());
    QCOMPARE(h.transport->requests.last().header("Authorization"), QByteArray("Bearer a1"));
    QCOMPARE(h.auth()->currentSession()->accessToken, QStringLiteral("a1"));

    // Past expiry the call waits for a renewal and goes out with the new token.
    clock.advance(3600s);
    KELVRA_AWAIT(second, h.client->rpc(QStringLiteral("me_account_status")));
    // The five are sign-in, procedure call, table read, renewal and second procedure call, which
    // makes index 3 the renewal. A larger number would mean that a token was renewed while still
    // good.
    QCOMPARE(h.transport->requests.size(), 5);
    QCOMPARE(h.transport->requests.at(3).body, QByteArray(R"({"refresh_token":"r1"})"));
    QCOMPARE(h.transport->requests.last().header("Authorization"), QByteArray("Bearer a2"));
    // The user token changes only the Authorization header; the project key goes along unchanged.
    QCOMPARE(h.transport->requests.last().header("apikey"), kKey.toUtf8());
}

void TestBackendClientUnits::concurrentRenewalsShareOneRequest()
{
    Harness h(false);
    int refreshes = 0;
    h.transport->setHandler([&refreshes](const HttpRequest &request) {
        if (request.url.query().contains(QLatin1String("password")))
            return ScriptedTransport::reply(200, tokenReply("a1", "r1"));
        ++refreshes;
        return ScriptedTransport::reply(200, tokenReply("a2", "r2"));
    });
    // Keeps the first renewal under way while the second caller arrives. With instant replies the
    // two would run one after the other and show nothing about sharing.
    h.transport->delayMs = 20;
    KELVRA_AWAIT(signIn, h.auth()->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("pw")));
    // A rotating refresh token may be spent once: callers arriving together share one renewal.
    auto a = test::runTask(h.auth()->refreshSession(), 0);
    auto b = test::runTask(h.auth()->refreshSession(), 0);
    QTRY_VERIFY(a.finished() && b.finished());
    QVERIFY(!a.failed() && !b.failed());
    QCOMPARE(refreshes, 1);
    // The caller that joined gets the full new session as well, not just a signal that something
    // was renewed.
    QCOMPARE(a.value().refreshToken, QStringLiteral("r2"));
    QCOMPARE(b.value().refreshToken, QStringLiteral("r2"));
    QCOMPARE(h.auth()->currentSession()->accessToken, QStringLiteral("a2"));
}

// Rows cover how a sign-in can come back to the application: a refusal, a code or ready tokens, in
// the query or in the fragment. What ran earlier matters, because a code is worth something only
// with the verifier stored at the start.
void TestBackendClientUnits::callbackUrls_data()
{
    QTest::addColumn<QString>("start"); // "", "oauth" or "recover": what ran before the callback
    QTest::addColumn<QString>("callback");
    QTest::addColumn<QString>("expected"); // the event, or "error:<code>:<message>"

    // error_code is more precise than error and wins when both are there. In the description '+'
    // stands for a blank.
    QTest::newRow("provider refusal in the query")
        << "oauth" << "http://localhost:8976/callback?error=access_denied&error_code=provider_denied"
                      "&error_description=User+denied+the+request"
        << "error:provider_denied:User denied the request";
    // The same reading applies to the fragment. With no error_code, error itself becomes the code,
    // and %21 is decoded to '!'.
    QTest::newRow("refusal in the fragment") << "" << "com.kelvra.prod://login-callback#error=server_error&error_description=Oops%21"
                                             << "error:server_error:Oops!";
    QTest::newRow("nothing usable") << "oauth" << "http://localhost:8976/callback?state=1"
                                    << "error:invalid_callback:The callback carries neither a code nor a session";
    // Nothing was started, so no verifier exists. The client must stop there and not send the code
    // without one.
    QTest::newRow("code without a verifier")
        << "" << "com.kelvra.prod://login-callback?code=abc" << "error:pkce_verifier_missing:No code verifier is stored for this sign-in";
    QTest::newRow("provider sign-in") << "oauth" << "http://localhost:8976/callback?code=abc" << "signedIn";
    // type=recovery in the link decides the event, even though the flow began as a provider
    // sign-in.
    QTest::newRow("recovery link by type") << "oauth" << "com.kelvra.prod://login-callback?code=abc&type=recovery"
                                           << "passwordRecovery";
    // The link says nothing of recovery, so the client has to remember from its own start step
    // what the verifier was made for.
    QTest::newRow("recovery link by verifier") << "recover" << "com.kelvra.prod://login-callback?code=abc" << "passwordRecovery";
    // Ready tokens need no verifier and therefore no start step. They do not say who the user is
    // either, so the id checked later has to come from the user request that the handler answers.
    QTest::newRow("tokens in the fragment")
        << "" << "com.kelvra.prod://login-callback#access_token=a9&refresh_token=r9&expires_in=3600&type=recovery"
        << "passwordRecovery";
}

void TestBackendClientUnits::callbackUrls()
{
    QFETCH(QString, start);
    QFETCH(QString, callback);
    QFETCH(QString, expected);

    Harness h;
    QString challenge;
    h.transport->setHandler([&challenge](const HttpRequest &request) {
        if (request.url.path().endsWith(QLatin1String("/user")))
            return ScriptedTransport::reply(200, Json{{"id", "u-1"}, {"email", "ana@example.com"}});
        // A recovery sends its challenge in the request body, whereas the provider flow puts it in
        // the authorize URL; either way it lands in the same variable for the check below.
        if (request.url.path().endsWith(QLatin1String("/recover"))) {
            challenge = readString(*parseJson(request.body), "code_challenge");
            return ScriptedTransport::reply(200, Json::object());
        }
        // The code is redeemable only with the verifier whose challenge went out first.
        const Json body = *parseJson(request.body);
        if (Pkce::challengeFor(readString(body, "code_verifier")) != challenge || readString(body, "auth_code") != "abc")
            return ScriptedTransport::reply(400, Json{{"error_code", "bad_code_verifier"}, {"msg", "mismatch"}});
        return ScriptedTransport::reply(200, tokenReply("a1", "r1"));
    });
    // Run before the log is attached and the requests are counted, so whatever the start-up does
    // stays out of both comparisons.
    KELVRA_AWAIT(recovered, h.auth()->recoverSession());
    if (start == QLatin1String("oauth")) {
        KELVRA_AWAIT(url, h.auth()->oauthAuthorizeUrl(QStringLiteral("google"),
                                                      QStringLiteral("http://localhost:8976/callback"),
                                                      {{QStringLiteral("prompt"), QStringLiteral("select_account")}}));
        const QUrlQuery query(url.value());
        QCOMPARE(url.value().path(), QStringLiteral("/auth/v1/authorize"));
        QCOMPARE(query.queryItemValue(QStringLiteral("provider")), QStringLiteral("google"));
        // The redirect address is itself a URL, escaped to fit inside a parameter, so it is
        // decoded in full before comparing.
        QCOMPARE(query.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded),
                 QStringLiteral("http://localhost:8976/callback"));
        QCOMPARE(query.queryItemValue(QStringLiteral("prompt")), QStringLiteral("select_account"));
        QCOMPARE(query.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("s256"));
        // Takes the place of the provider: the handler later redeems the code only against this
        // challenge.
        challenge = query.queryItemValue(QStringLiteral("code_challenge"));
    } else if (start == QLatin1String("recover")) {
        KELVRA_AWAIT(sent, h.auth()->resetPasswordForEmail(QStringLiteral("ana@example.com"),
                                                          QStringLiteral("com.kelvra.prod://login-callback")));
    }
    // Counted after the start step, so the failing rows can show that the callback alone sent
    // nothing.
    const qsizetype before = h.transport->requests.size();
    EventLog log(h.auth());
    auto run = test::runTask(h.auth()->handleCallbackUrl(QUrl(callback)));
    QVERIFY(run.finished());
    if (expected.startsWith(QLatin1String("error:"))) {
        QVERIFY(run.failed());
        try {
            std::rethrow_exception(run.outcome->error);
        } catch (const AuthError &e) {
            QCOMPARE(QStringLiteral("error:%1:%2").arg(e.code(), e.message()), expected);
        }
        QCOMPARE(h.transport->requests.size(), before); // nothing was sent
        QVERIFY(log.entries.isEmpty());
        QVERIFY(!h.auth()->currentSession());
        return;
    }
    QVERIFY2(!run.failed(), qPrintable(run.error()));
    // Comparing the whole list rules out a second event, such as signedIn next to
    // passwordRecovery.
    QCOMPARE(log.entries, QStringList{expected + QStringLiteral(":in")});
    QCOMPARE(h.auth()->currentUser()->id, QStringLiteral("u-1"));
    // A code is redeemed once: its verifier is gone afterwards.
    if (callback.contains(QLatin1String("code="))) {
        auto again = test::runTask(h.auth()->handleCallbackUrl(QUrl(callback)));
        QVERIFY(again.failed());
        QVERIFY(again.error().contains(QLatin1String("No code verifier")));
    }
}

void TestBackendClientUnits::fileSecretStoreIsOwnerOnly()
{
    QTemporaryDir dir;
    // The two folders do not exist yet. Loading must report no secret and not an error, and the
    // first save has to create them.
    const QString path = dir.filePath(QStringLiteral("nested/data/session.secret"));
    FileSessionSecretStore store(path);
    KELVRA_AWAIT(empty, store.load());
    QVERIFY(!empty.value());

    // Only these bits and the ones in the next mask are compared. Qt also reports the current
    // user's own rights as separate bits, which would upset an exact match.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    KELVRA_AWAIT(saved, store.save("first secret"));
    QCOMPARE(QFile(path).permissions() & (ownerOnly | others), ownerOnly);
    // Saving again can replace the file with a new one, so the rights have to be right after every
    // save and not just the first.
    KELVRA_AWAIT(overwritten, store.save("second secret"));
    QCOMPARE(QFile(path).permissions() & (ownerOnly | others), ownerOnly);
    KELVRA_AWAIT(read, store.load());
    QCOMPARE(read.value().value_or(QByteArray()), QByteArray("second secret"));

    // A file that someone loosened is tightened when read.
    QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    KELVRA_AWAIT(reread, store.load());
    QCOMPARE(reread.value().value_or(QByteArray()), QByteArray("second secret"));
    QCOMPARE(QFile(path).permissions() & (ownerOnly | others), ownerOnly);

    // Clearing removes the file itself instead of emptying it, and the second call shows that
    // clearing nothing is not an error.
    KELVRA_AWAIT(cleared, store.clear());
    QVERIFY(!QFile::exists(path));
    KELVRA_AWAIT(clearedAgain, store.clear());
}

void TestBackendClientUnits::sessionFilesDropLeftoversOfInterruptedSaves_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("the session record") << "session.json";
    QTest::newRow("the token file") << "session.secret";
}

// QSaveFile's temporary file, left by a process killed before its rename, holds a copy of
// the session (the token file's holds the tokens): opening the store removes it.
void TestBackendClientUnits::sessionFilesDropLeftoversOfInterruptedSaves()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // The target's full name, a dot and six characters: the pattern by which a store can recognise
    // its own leftovers.
    const QString leftover = path + QStringLiteral(".q7Rt2k");
    // The same ending on another file's name. It may belong to a save still going on elsewhere, so
    // the cleanup must match the whole name and not just the suffix.
    const QString neighbours = dir.filePath(QStringLiteral("settings.json.q7Rt2k"));
    for (const QString &p : {leftover, neighbours}) {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"access_token\":");
    }
    // Each store lives only for its own statement. That is enough, since the cleanup is the
    // constructor's work and needs no load or save.
    if (fileName.endsWith(QLatin1String(".secret")))
        FileSessionSecretStore store(path);
    else
        JsonFileSessionPersistence persistence(path);
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(QFile::exists(neighbours));
}

// The session record holds the tokens: written 0600 in a 0700 folder, and a record an
// older build left readable by others is tightened when read.
void TestBackendClientUnits::sessionRecordIsTheOwnersAlone()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kelvra"));
    const QString path = QDir(folder).filePath(QStringLiteral("session.json"));
    // On Unix Qt reports the owner's rights twice when the owner is asking, as Owner and as User
    // bits. Both are listed so the whole value can be compared, which leaves no room for any other
    // bit.
    constexpr auto kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    JsonFileSessionPersistence persistence(path);
    // The folder does not exist before this call, so the save creates it, and its rights are
    // checked along with the file's.
    persistence.save(Json{{"access_token", "a"}});
    QCOMPARE(QFile::permissions(path), kOwnerFile);
    // The User bits are masked out here, leaving read, write and enter for the owner and nothing
    // for group or others.
    QCOMPARE(QFile::permissions(folder) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Verified, because if the loosening had failed the check after load() would pass without
    // proving anything.
    QVERIFY(QFile::setPermissions(path, kOwnerFile | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(persistence.load().has_value());
    QCOMPARE(QFile::permissions(path), kOwnerFile);
}

void TestBackendClientUnits::preferredSecretStoreFallsBackAndMovesOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.secret"));
    {
        auto unavailable = std::make_unique<UnavailableStore>();
        // The store takes ownership in the next statement, so this plain pointer is the only way
        // left to read the counter, and it is good only while the store lives.
        UnavailableStore *preferred = unavailable.get();
        PreferredSessionSecretStore store(std::move(unavailable), std::make_unique<FileSessionSecretStore>(path));
        // Has to be set before the save that prints the warning. Qt Test also fails the test if
        // the announced message never comes, so this checks the warning as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No usable credential store")));
        KELVRA_AWAIT(saved, store.save("offline secret"));
        QVERIFY(store.usesFallback());
        QVERIFY(QFile::exists(path));
        KELVRA_AWAIT(read, store.load());
        QCOMPARE(read.value().value_or(QByteArray()), QByteArray("offline secret"));
        // A save and a load have run, yet only the first one asked. A store that kept asking would
        // cost a failing service call, possibly a slow one, on every access.
        QCOMPARE(preferred->calls, 1); // found out once, then left alone
    }
    {
        // Later the credential store works: the file's secret moves into it and the file goes.
        auto memory = std::make_unique<MemoryStore>();
        MemoryStore *preferred = memory.get();
        // Uses the path that the block above wrote to, so the file still holds its secret while
        // the memory store starts out empty.
        PreferredSessionSecretStore store(std::move(memory), std::make_unique<FileSessionSecretStore>(path));
        KELVRA_AWAIT(read, store.load());
        QCOMPARE(read.value().value_or(QByteArray()), QByteArray("offline secret"));
        QCOMPARE(preferred->value.value_or(QByteArray()), QByteArray("offline secret"));
        QVERIFY(!QFile::exists(path));
        // After the move, clearing has to reach the preferred store; a clear that went only to the
        // file would leave the secret behind.
        KELVRA_AWAIT(cleared, store.clear());
        QVERIFY(!preferred->value);
    }
}

namespace {
// The debug lines printed while it lives.
class DebugLines {
public:
    // The pointer is set before the handler is installed, because a message may arrive the moment
    // it is and record() follows the pointer unchecked.
    DebugLines()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(record);
    }
    ~DebugLines()
    {
        // The reverse of the constructor: the old handler returns first, so no message can meet a
        // null pointer.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    DebugLines(const DebugLines &) = delete;
    DebugLines &operator=(const DebugLines &) = delete;
    QStringList lines;

private:
    // Qt accepts only a plain function as handler, which is why the target sits in a static and
    // only one object may live at a time. Messages of every type are kept, and none is passed on
    // to the previous handler.
    static void record(QtMsgType, const QMessageLogContext &, const QString &message) { s_current->lines << message; }
    static inline DebugLines *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
};
} // namespace

void TestBackendClientUnits::fallbackNoticeIsPrintedOncePerInstallation()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("credential_store_notice"));
    // One start of the application: new stores over the same folder and the same marker. It
    // returns how many notices were printed, or -1 if saving, loading or falling back went wrong,
    // so that a broken start cannot pass for a silent one.
    const auto startOnce = [&] {
        DebugLines debug;
        PreferredSessionSecretStore store(std::make_unique<UnavailableStore>(),
                                          std::make_unique<FileSessionSecretStore>(dir.filePath(QStringLiteral("session.secret"))),
                                          marker);
        auto saved = kelvra::test::runTask(store.save("secret"));
        auto read = kelvra::test::runTask(store.load());
        if (!saved.finished() || saved.failed() || !read.finished() || read.failed() || !store.usesFallback())
            return -1;
        return int(debug.lines.filter(QStringLiteral("No usable credential store")).size());
    };
    QCOMPARE(startOnce(), 1); // the first start on this machine says where the secret went
    QCOMPARE(startOnce(), 0); // later starts know
    // Only the marker goes; the secret file stays. That the notice then returns shows that the
    // marker alone decides about it.
    QFile::remove(marker);    // a fresh installation is told again
    QCOMPARE(startOnce(), 1);
}

void TestBackendClientUnits::defaultStorageKeepsTokensOutOfThePlainFile()
{
    // The application's wiring, on whatever this machine offers: the credential store, or
    // (headless) the owner-only file next to the plain one.
    QTemporaryDir dir;
    // Shared by both clients below. The tokens are long enough to be searched for in a file
    // without a chance match.
    auto transport = std::make_shared<ScriptedTransport>(
        [](const HttpRequest &) { return ScriptedTransport::reply(200, tokenReply("access-a1", "refresh-r1")); });
    {
        // The client is gone when this block ends, before the files are read, as after a real
        // exit.
        BackendClient client(kProject, kKey, transport, BackendClientOptions::persistentIn(dir.path()));
        KELVRA_AWAIT(signIn, client.auth()->signInWithPassword(QStringLiteral("ana@example.com"), QStringLiteral("pw")));
    }
    QFile plain(dir.filePath(QStringLiteral("session.json")));
    QVERIFY(plain.open(QIODevice::ReadOnly));
    const QByteArray plainBytes = plain.readAll();
    // Finding the user id proves that the record was written. Without it, the two checks for
    // missing tokens would also pass on an empty file.
    QVERIFY(plainBytes.contains("u-1"));
    QVERIFY(!plainBytes.contains("access-a1"));
    QVERIFY(!plainBytes.contains("refresh-r1"));
    const QString secretFile = dir.filePath(QStringLiteral("session.secret"));
    // The file exists only where no credential store was usable, so its rights are checked only
    // then.
    if (QFile::exists(secretFile)) {
        QCOMPARE(QFile(secretFile).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // A restart finds the session again, wherever its secret went.
    BackendClient restarted(kProject, kKey, transport, BackendClientOptions::persistentIn(dir.path()));
    KELVRA_AWAIT(recovered, restarted.auth()->recoverSession());
    QVERIFY(restarted.auth()->currentSession());
    QCOMPARE(restarted.auth()->currentUser()->id, QStringLiteral("u-1"));
    // Signing out has to remove both halves. Where the credential store was used, the first check
    // below holds from the start and the second one carries the proof.
    KELVRA_AWAIT(signOut, restarted.auth()->signOut());
    QVERIFY(!QFile::exists(secretFile));
    QVERIFY(!QFile::exists(plain.fileName()));
}

void TestBackendClientUnits::keychainAnswersOrGivesUpQuickly()
{
    // Whatever this machine offers, the store answers within its deadline: a missing
    // credential service is an "unavailable" error, never a hang.
    KeychainSessionSecretStore store(QStringLiteral("com.kelvra.tests"), QStringLiteral("probe"), 3s);
    QElapsedTimer elapsed;
    elapsed.start();
    // The test waits for 10 s, well beyond the store's own 3 s, so that a missed deadline is
    // measured below and not cut short here.
    auto run = test::runTask(store.load(), 10000);
    QVERIFY(run.finished());
    // One second of slack on top of the 3 s deadline.
    QVERIFY(elapsed.elapsed() < 4000);
    // An answer, even an empty one, is fine and needs no check. Only a failure is looked at, and
    // it must be of the kind that lets a fallback take over.
    if (run.failed()) {
        try {
            std::rethrow_exception(run.outcome->error);
        } catch (const SecretStoreError &e) {
            QVERIFY2(e.isUnavailable(), e.what());
        }
    }
}

// Runs the same three cases over both transports, since callers must not notice which one is in
// use.
void TestBackendClientUnits::transportTellsTimeoutsFromRefusals_data()
{
    QTest::addColumn<bool>("loopback");
    QTest::newRow("QtNetwork") << false;
    QTest::newRow("loopback") << true;
}

void TestBackendClientUnits::transportTellsTimeoutsFromRefusals()
{
    QFETCH(bool, loopback);
    NetworkHttpTransport network;
    LoopbackHttpTransport own;
    // The two transports are siblings, so ?: finds no common type unless one side is cast to the
    // base. Casting to a reference also avoids making a copy.
    HttpTransport &transport = loopback ? static_cast<HttpTransport &>(own) : network;

    // A port nobody listens on.
    QTcpServer closed;
    // Listening first makes the system pick a free port, and closing it again leaves a port number
    // that will refuse connections.
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 closedPort = closed.serverPort();
    closed.close();
    HttpRequest refused;
    refused.url = QUrl(QStringLiteral("http://127.0.0.1:%1/rest/v1/t").arg(closedPort));
    KELVRA_AWAIT(refusedReply, transport.send(refused));
    QCOMPARE(refusedReply.value().failure, TransportFailure::Network);
    // No reply means status 0, the value that the renewal rules count as temporary.
    QCOMPARE(refusedReply.value().status, 0);

    // A server that takes the connection and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    // The accepted sockets are only held and never read or answered. They belong to the server
    // object and so stay open until the end of the test; a closed one would look like a network
    // failure and not a timeout.
    QObject::connect(&silent, &QTcpServer::newConnection, &silent, [&] { held << silent.nextPendingConnection(); });
    HttpRequest slow;
    slow.url = QUrl(QStringLiteral("http://127.0.0.1:%1/rest/v1/t").arg(silent.serverPort()));
    slow.timeout = 300ms;
    // Counts turns of the event loop during the wait. Without any, the transport would have frozen
    // the whole thread for its 300 ms.
    test::EventLoopChecker loop;
    KELVRA_AWAIT(slowReply, transport.send(slow));
    QCOMPARE(slowReply.value().failure, TransportFailure::Timeout);
    QVERIFY(loop.ticks() > 0);

    // An answer with an error status is an answer, not a transport failure.
    QTcpServer answering;
    QVERIFY(answering.listen(QHostAddress::LocalHost));
    QObject::connect(&answering, &QTcpServer::newConnection, &answering, [&] {
        QTcpSocket *socket = answering.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            // The reply goes out once the blank line that ends the request headers has come in.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            // The declared length of 17 is the 16 characters of the JSON text plus the newline
            // after it. A wrong number would make the client wait for more or cut the body.
            socket->write("HTTP/1.1 400 Bad Request\r\nContent-Type: application/json\r\nContent-Range: */3\r\n"
                          "Content-Length: 17\r\nConnection: close\r\n\r\n{\"code\":\"P0001\"}\n");
            socket->disconnectFromHost();
        });
    });
    HttpRequest bad;
    bad.method = "POST";
    bad.url = QUrl(QStringLiteral("http://127.0.0.1:%1/rest/v1/rpc/x").arg(answering.serverPort()));
    bad.body = "{}";
    KELVRA_AWAIT(badReply, transport.send(bad));
    // The failure field speaks only of the exchange itself. If a 400 counted as a failure here,
    // the code in its body would never reach the error types.
    QCOMPARE(badReply.value().failure, TransportFailure::None);
    QCOMPARE(badReply.value().status, 400);
    // Sent as Content-Range and asked for in lower case: header names have to match regardless of
    // case.
    QCOMPARE(badReply.value().header("content-range"), QByteArray("*/3"));
    QCOMPARE(badReply.value().body.trimmed(), QByteArray(R"({"code":"P0001"})"));
}

#include "moc_tst_backend_client_units.cpp"
