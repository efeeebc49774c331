// The client over loopback HTTP against the in-process local backend: auth flows, the
// stored session across restarts, renewal outcomes, every filter and write, and remote
// procedures, each checked on what the server really did.

#include "tst_backend_client_local.h"

#include "build_query.h"

#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "platform/async/clock.h"
#include "platform/backend_client/auth_error.h"
#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/backend_error.h"
#include "platform/backend_client/file_session_secret_store.h"
#include "platform/backend_client/default_http_transport.h"
#include "platform/backend_client/session_persistence.h"
#include "support/coro_test.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;
using namespace kelvra;
using namespace kelvra::backend_client;
using kelvra::backend::LocalBackend;
using kelvra::backend::LocalBackendOptions;


namespace {
// Tests sign this address up anew in each Local they build, so they count on a freshly started
// backend that does not know it yet.
const QString kEmail = QStringLiteral("ana.souza@kelvra.test");
// passwordRecoveryLink() replaces this password and then expects it to be refused, so the value
// used there must differ from this one.
const QString kPassword = QStringLiteral("segredo123");

// The seam in use: every call of the client passes here on its way to the transport the
// application uses (its own, in this thread, for the loopback backend).
class RecordingTransport : public HttpTransport {
public:
    // The request is noted before it is passed on, so a call that later fails on the network is in
    // the list as well.
    QCoro::Task<HttpResponse> send(HttpRequest request) override
    {
        // This has to copy the request first: the next line moves it away and leaves nothing
        // dependable to record.
        seen.append(request);
        co_return co_await m_inner.send(std::move(request));
    }
    // In order of sending. Local shares one transport among its successive clients, so the list
    // runs on across a restart; calls made with Local::raw() use another transport and do not show
    // up here.
    QList<HttpRequest> seen;

private:
    DefaultHttpTransport m_inner{5s};
};

// Declares the one table and the few procedures the tests call. Local runs it between making the
// backend and starting it.
void declareProbeApi(backend::ApiCatalogue &catalogue)
{
    using namespace kelvra::backend;
    TableSpec probe;
    probe.name = QStringLiteral("client_probe");
    // The id and the owner fill themselves in, so the rows the tests insert need only a label. The
    // columns without notNull() let the rows carry nulls, which the filter and ordering cases
    // depend on.
    probe.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
        col::text(QStringLiteral("label")).notNull(),
        col::integer(QStringLiteral("score")),
        col::real(QStringLiteral("ratio")),
        col::boolean(QStringLiteral("active")),
        col::json(QStringLiteral("tags")),
        col::timestamp(QStringLiteral("seen_at")),
    };
    probe.primaryKey = {QStringLiteral("id")};
    // The upserts in writesRoundTrip() name exactly this pair of columns as their conflict key;
    // changing it here means changing it there.
    probe.uniqueKeys = {{QStringLiteral("user_id"), QStringLiteral("label")}};
    probe.policy = TablePolicy::ownRows();
    catalogue.addTable(probe);

    // Answers with the caller's id, which makes it the tests' proof of whose token a call carried.
    // Without a signed-in caller requireUser() ends the call, and the client sees status 401 with
    // code 42501.
    catalogue.addProcedure(QStringLiteral("probe_whoami"), {}, [](RpcCall &call) -> Json {
        return Json{{"user_id", call.requireUser()}};
    });
    // Hands the parameter back untouched, so a difference between what was sent and what came back
    // must arise on the way.
    catalogue.addProcedure(QStringLiteral("probe_echo"), {{QStringLiteral("p_value"), true}},
                           [](RpcCall &call) -> Json { return call.params["p_value"]; });
    // The given code travels as the message of the error: "already_reported" reaches the client
    // with status 400, code P0001 and that text as message.
    catalogue.addProcedure(QStringLiteral("probe_refuse"), {{QStringLiteral("p_code"), true}}, [](RpcCall &call) -> Json {
        throw RpcError(readString(call.params, "p_code"));
    });
    catalogue.addProcedure(QStringLiteral("probe_void"), {}, [](RpcCall &) -> Json { return nullptr; });
}

// Turns events into their enum names, so a failed comparison prints words instead of numbers.
// Order and repeats are kept, since the tests check the exact sequence.
QStringList eventNames(const QList<AuthClient::Event> &events)
{
    QStringList names;
    for (AuthClient::Event e : events)
        names << QString::fromLatin1(QMetaEnum::fromType<AuthClient::Event>().valueToKey(int(e)));
    return names;
}

// One backend, one data folder, and clients made on demand over them.
struct Local {
    // Declared before the client and so destroyed after it: members go in reverse order, and the
    // client must not outlive the server, folder and transport it works with.
    std::unique_ptr<LocalBackend> backend;
    // Held here and handed to each new client, which is why one list of requests covers the whole
    // test.
    std::shared_ptr<RecordingTransport> transport = std::make_shared<RecordingTransport>();
    QTemporaryDir dir;
    std::unique_ptr<BackendClient> client;
    // Events of the current client only; newClient() empties the list.
    QList<AuthClient::Event> events;

    // Takes the options by value, so a test can preset a field such as the token lifetime while
    // the settings below are still forced on its copy.
    explicit Local(LocalBackendOptions options = {})
    {
        // The tests read sent mail and order failures through the paths under /__test/.
        options.testControls = true;
        options.passwordIterations = 1000; // fast hashing; the hash itself is not under test
        backend = std::make_unique<LocalBackend>(options);
        declareProbeApi(backend->catalogue());
        // A constructor cannot report a failed check to the test, so a backend that does not start
        // ends the whole run with its reason printed.
        if (!backend->start())
            qFatal("local backend did not start: %s", qPrintable(backend->errorString()));
        newClient();
    }

    // Both paths stay the same for the life of this object. That is what lets a second client find
    // what the first one stored.
    QString sessionFile() const { return dir.filePath(QStringLiteral("session.json")); }
    QString secretFile() const { return dir.filePath(QStringLiteral("session.secret")); }

    // A client as the application makes one at start, over the same stores.
    BackendClient *newClient()
    {
        // The old client must be gone before the next one is built. Assigning over it would keep
        // both alive for a moment on the same two files, which no real restart does.
        client.reset();
        // Emptied after the old client is destroyed, so nothing it reports on its way out is taken
        // for an event of the new one.
        events.clear();
        BackendClientOptions options;
        options.sessionPersistence = std::make_shared<JsonFileSessionPersistence>(sessionFile());
        options.secretStore = std::make_shared<FileSessionSecretStore>(secretFile());
        options.requestTimeout = 5s;
        client = std::make_unique<BackendClient>(backend->baseUrl(), backend->publishableKey(), transport, options);
        // The client itself is the context object, so the connection ends with it and a replaced
        // client cannot add to the list.
        QObject::connect(client->auth(), &AuthClient::authStateChanged, client.get(),
                         [this](AuthClient::Event e, const AuthSession &) { events << e; });
        // Still owned by this object; the pointer is good until the next newClient().
        return client.get();
    }
    AuthClient *auth() const { return client->auth(); }

    // A call outside the client: test controls, or the auth service as another device would use it.
    HttpResponse raw(const QByteArray &method, const QString &path, const Json &body = Json(), const QString &bearer = {},
                     const QUrl &absolute = {})
    {
        // Built by hand, so the client under test neither knows of the call nor has its session
        // changed by it.
        HttpRequest request;
        request.method = method;
        // A valid absolute address wins and the path is then ignored, as when following a link
        // from a mail. Otherwise the path, with any query in it, is appended to the base address
        // as text.
        request.url = absolute.isValid() ? absolute : QUrl(backend->baseUrl().toString() + path);
        request.setHeader("apikey", backend->publishableKey().toUtf8());
        if (!bearer.isEmpty())
            request.setHeader("Authorization", "Bearer " + bearer.toUtf8());
        // A null Json means no body and no content type at all, which differs from sending the
        // text "null".
        if (!body.is_null()) {
            request.body = toJsonBytes(body);
            request.setHeader("Content-Type", "application/json");
        }
        DefaultHttpTransport plain(5s);
        auto run = test::runTask(plain.send(request));
        // A call that fails or does not finish gives a default-made response instead of an
        // exception, so callers have to check the status or the content they got.
        if (!run.finished() || run.failed())
            return {};
        return run.value();
    }

    Json outbox(const QString &email)
    {
        const HttpResponse r = raw("GET", QStringLiteral("/__test/outbox?email=") + QString::fromLatin1(QUrl::toPercentEncoding(email)));
        // A body that does not parse is passed on as null. Callers check that the list is not
        // empty before they take its last message.
        return readArray(parseJson(r.body).value_or(Json()), "messages");
    }
};

template<typename T>
std::exception_ptr failureOf(const test::TaskResult<T> &run)
{
    return run.outcome->error;
}

// Folds an exception into one comparable text, "<kind>:<status>:<code>", for example
// "auth:400:invalid_credentials". The kind tells which class was thrown, so a test also pins down
// that a lost connection during an auth call arrives as a BackendError: "backend:0:network_error".
// The pointer must not be null, as rethrowing requires an exception.
QString authCodeOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthError &e) {
        return QStringLiteral("auth:%1:%2").arg(e.status()).arg(e.code());
    } catch (const BackendError &e) {
        return QStringLiteral("backend:%1:%2").arg(e.status()).arg(e.code());
    } catch (...) {
        return QStringLiteral("other");
    }
}
} // namespace

void TestBackendClientLocal::signUpSignInRefreshSignOut()
{
    Local local;
    // Run on empty stores, this yields the initialSession event that heads the list checked below,
    // and sends no request: the first recorded path is the sign-up.
    KELVRA_AWAIT(recovered, local.auth()->recoverSession());

    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword, Json{{"name", "Ana Souza"}},
                                              QStringLiteral("com.kelvra.prod://login-callback")));
    QVERIFY(signUp.value().session); // the local backend confirms at once
    const QString userId = signUp.value().user->id;
    QCOMPARE(readString(signUp.value().user->userMetadata, "name"), QStringLiteral("Ana Souza"));
    QCOMPARE(signUp.value().user->email, kEmail);

    KELVRA_AWAIT(firstOut, local.auth()->signOut());
    KELVRA_AWAIT(signIn, local.auth()->signInWithPassword(kEmail, kPassword));
    // Signing in must lead back to the account just created, not merely to some valid session.
    QCOMPARE(signIn.value().user.id, userId);
    QVERIFY(signIn.value().user.isEmailConfirmed());
    KELVRA_AWAIT(whoFirst, local.client->rpc(QStringLiteral("probe_whoami")));
    QCOMPARE(readString(whoFirst.value(), "user_id"), userId);

    // Saved now, because the refresh replaces the session and this token is needed afterwards to
    // show that it is spent.
    const QString oldRefresh = signIn.value().refreshToken;
    KELVRA_AWAIT(refreshed, local.auth()->refreshSession());
    QVERIFY(refreshed.value().refreshToken != oldRefresh);
    // The session the client keeps must be the one it returned. If it held on to the old refresh
    // token, its next renewal would be refused.
    QCOMPARE(local.auth()->currentSession()->refreshToken, refreshed.value().refreshToken);
    KELVRA_AWAIT(whoAfter, local.client->rpc(QStringLiteral("probe_whoami")));
    QCOMPARE(readString(whoAfter.value(), "user_id"), userId);
    // Rotation: the previous refresh token is spent.
    const HttpResponse reuse = local.raw("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                                         Json{{"refresh_token", oldRefresh}});
    // Any 4xx status will do: the point is that the server refuses the token, while a 5xx would
    // mean that it broke down instead.
    QVERIFY2(reuse.status >= 400 && reuse.status < 500, qPrintable(QString::number(reuse.status)));

    // Read before signing out, since afterwards there is no current session to take it from.
    const QString liveRefresh = local.auth()->currentSession()->refreshToken;
    KELVRA_AWAIT(signOut, local.auth()->signOut());
    QVERIFY(!local.auth()->currentSession());
    // Signed out on the server too: the session's refresh token no longer works.
    const HttpResponse afterOut = local.raw("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                                            Json{{"refresh_token", liveRefresh}});
    QVERIFY2(afterOut.status >= 400 && afterOut.status < 500, qPrintable(QString::number(afterOut.status)));
    // Data calls go out as nobody again.
    auto anonymous = test::runTask(local.client->rpc(QStringLiteral("probe_whoami")));
    QVERIFY(anonymous.failed());
    // The code shows that the call reached the procedure's own check for a user, rather than
    // failing on the way there.
    QCOMPARE(authCodeOf(failureOf(anonymous)), QStringLiteral("backend:401:42501"));

    // One event for each step: recovery, sign-up, sign-out, sign-in, refresh, sign-out. The two
    // raw() calls and the procedure calls add none.
    QCOMPARE(eventNames(local.events), (QStringList{"initialSession", "signedIn", "signedOut", "signedIn",
                                                    "tokenRefreshed", "signedOut"}));
    // Every call went through the transport seam, each with the key and an authorisation.
    QStringList paths;
    for (const HttpRequest &r : std::as_const(local.transport->seen))
        paths << r.url.path();
    // Only the path is compared, without its query, so the password sign-in and the refresh both
    // appear as /auth/v1/token. The token reuse attempts made through raw() are absent.
    QCOMPARE(paths, (QStringList{"/auth/v1/signup", "/auth/v1/logout", "/auth/v1/token", "/rest/v1/rpc/probe_whoami",
                                 "/auth/v1/token", "/rest/v1/rpc/probe_whoami", "/auth/v1/logout",
                                 "/rest/v1/rpc/probe_whoami"}));
    for (const HttpRequest &r : std::as_const(local.transport->seen)) {
        QCOMPARE(r.header("apikey"), local.backend->publishableKey().toUtf8());
        // This holds for the last call too, made with no session: it still carries a Bearer value,
        // though not one that names a user.
        QVERIFY(r.header("Authorization").startsWith("Bearer "));
    }
}

void TestBackendClientLocal::timerRenewsShortLivedTokens()
{
    LocalBackendOptions options;
    // Short enough for several renewals to fall due while the test waits.
    options.accessTokenLifetimeSec = 2;
    Local local(options);
    // From here on the test only waits: it never asks for a refresh itself, so the renewals
    // counted next come from the client's own timer. Two are required because a single one would
    // not show that the timer is set again after a renewal.
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    // Renewed about every second, each time ahead of the expiry.
    QTRY_VERIFY_WITH_TIMEOUT(local.events.count(AuthClient::Event::tokenRefreshed) >= 2, 8000);
    QVERIFY(local.auth()->currentSession());
    QVERIFY(!local.auth()->currentSession()->isExpiredAt(Clock::nowMs()));
    // Asks the server as well, since a token that looks unexpired to the client could still be one
    // the server rejects.
    KELVRA_AWAIT(who, local.client->rpc(QStringLiteral("probe_whoami")));
    QCOMPARE(readString(who.value(), "user_id"), signUp.value().user->id);
}

void TestBackendClientLocal::sessionAcrossRestarts_data()
{
    QTest::addColumn<int>("advanceSec");     // the client's clock, moved on before the restart
    QTest::addColumn<bool>("revoked");       // the session was ended on the server meanwhile
    QTest::addColumn<bool>("offline");       // the backend is gone at the restart
    QTest::addColumn<bool>("signedInAfter");
    QTest::addColumn<bool>("renewedAtStart");

    // Nothing is due, so the stored session is taken as it is and keeps its refresh token.
    QTest::newRow("valid session") << 0 << false << false << true << false;
    QTest::newRow("expired session is renewed") << 3590 << false << false << true << true;
    // The renewal reaches the server and is refused. That is a final answer, so the session and
    // both of its files must go.
    QTest::newRow("expired and revoked") << 3590 << true << false << false << false;
    // No answer came, which says nothing about whether the session is still good. Dropping it here
    // would sign people out whenever they start without a connection.
    QTest::newRow("expired while offline is kept") << 3590 << false << true << true << false;
}

void TestBackendClientLocal::sessionAcrossRestarts()
{
    QFETCH(int, advanceSec);
    QFETCH(bool, revoked);
    QFETCH(bool, offline);
    QFETCH(bool, signedInAfter);
    QFETCH(bool, renewedAtStart);

    // Installed before the client exists, so that sign-up and restart run on the same clock, which
    // moves on only through advance(). No test row has to wait for a real expiry.
    ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
    Local local;
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    // A copy, because the client that holds the original is destroyed at the restart and the
    // values are compared after it.
    const AuthSession first = *signUp.value().session;

    // The plain file holds the user and the expiry, never a token; the secret file is the owner's alone.
    QFile plain(local.sessionFile());
    QVERIFY(plain.open(QIODevice::ReadOnly));
    const QByteArray plainBytes = plain.readAll();
    QVERIFY(plainBytes.contains(first.user.id.toUtf8()));
    QVERIFY(!plainBytes.contains(first.accessToken.toUtf8()));
    QVERIFY(!plainBytes.contains(first.refreshToken.toUtf8()));
    // Catches any key whose name ends in "token", such as "refresh_token", even if its value were
    // empty or changed in form and so slipped past the two checks above.
    QVERIFY(!plainBytes.contains("token\""));
    // Qt also reports what the current user may do, as the ReadUser and WriteUser bits. These are
    // masked out, and the rest must be exactly read and write for the owner, with nothing for
    // group or others.
    QCOMPARE(QFile(local.secretFile()).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    if (revoked) {
        // Sent around the client, which therefore learns of the revocation only when it tries to
        // renew. It comes before the clock moves, while the access token is still in date.
        const HttpResponse out = local.raw("POST", QStringLiteral("/auth/v1/logout?scope=global"), Json(), first.accessToken);
        QCOMPARE(out.status, 204);
    }
    clock.advance(std::chrono::seconds(advanceSec));
    if (offline)
        local.backend->stop();

    local.newClient();
    // Building a client does not restore anything by itself; the session appears only through
    // recoverSession().
    QVERIFY(!local.auth()->currentSession());
    KELVRA_AWAIT(recovered, local.auth()->recoverSession());
    // Exactly one event whatever the outcome: a renewal at start is not announced as
    // tokenRefreshed, nor a refused one as signedOut.
    QCOMPARE(eventNames(local.events), QStringList{"initialSession"});
    QCOMPARE(local.auth()->currentSession().has_value(), signedInAfter);
    // The two files stand or fall together: neither may be left behind without the other.
    QCOMPARE(QFile::exists(local.sessionFile()), signedInAfter);
    QCOMPARE(QFile::exists(local.secretFile()), signedInAfter);
    if (!signedInAfter)
        return;
    const AuthSession restored = *local.auth()->currentSession();
    QCOMPARE(restored.user.id, first.user.id);
    QCOMPARE(restored.user.email, kEmail);
    // A renewal always brings a new refresh token here, so a changed token tells that one took
    // place. In the offline row it must be the old one.
    QCOMPARE(restored.refreshToken != first.refreshToken, renewedAtStart);
    if (offline) {
        QVERIFY(local.auth()->refreshDueInMs() > 0); // a renewal is retried later
        return;
    }
    KELVRA_AWAIT(who, local.client->rpc(QStringLiteral("probe_whoami")));
    QCOMPARE(readString(who.value(), "user_id"), first.user.id);
}

void TestBackendClientLocal::refreshOutcomes_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("sessionKept");

    // The only cause of the three that ends the session: the server has answered that the token is
    // not known.
    QTest::newRow("refresh token revoked") << "revoked" << "auth:400:refresh_token_not_found" << false;
    QTest::newRow("server trouble") << "server" << "auth:503:unexpected_failure" << true;
    QTest::newRow("backend unreachable") << "offline" << "backend:0:network_error" << true;
}

void TestBackendClientLocal::refreshOutcomes()
{
    QFETCH(QString, cause);
    QFETCH(QString, error);
    QFETCH(bool, sessionKept);

    Local local;
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    if (cause == QLatin1String("revoked")) {
        // Another device ended every session of the account.
        QCOMPARE(local.raw("POST", QStringLiteral("/auth/v1/logout?scope=global"), Json(),
                           signUp.value().session->accessToken).status, 204);
    } else if (cause == QLatin1String("server")) {
        // Orders a single failure with status 503 for the token path, which the refresh below then
        // runs into.
        QCOMPARE(local.raw("POST", QStringLiteral("/__test/failures"),
                           Json{{"path", "/auth/v1/token"}, {"count", 1}, {"status", 503}}).status, 204);
    } else {
        local.backend->stop();
    }
    // Drops the sign-up event, so the list afterwards holds only what the refresh itself caused.
    local.events.clear();
    auto run = test::runTask(local.auth()->refreshSession());
    QVERIFY(run.finished());
    QVERIFY(run.failed());
    QCOMPARE(authCodeOf(failureOf(run)), error);
    QCOMPARE(local.auth()->currentSession().has_value(), sessionKept);
    QCOMPARE(QFile::exists(local.secretFile()), sessionKept);
    // A failure that keeps the session is silent to listeners; only the caller of refreshSession()
    // hears of it.
    QCOMPARE(eventNames(local.events), sessionKept ? QStringList() : QStringList{"signedOut"});
}

void TestBackendClientLocal::offlineSignOutStillSignsOut()
{
    Local local;
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    // The server goes away after the sign-up, so there is a live session and the sign-out request
    // has nobody to answer it.
    local.backend->stop();
    local.events.clear();
    auto run = test::runTask(local.auth()->signOut());
    QVERIFY(run.finished());
    QVERIFY(run.failed()); // the caller hears that the server was not told …
    QCOMPARE(authCodeOf(failureOf(run)), QStringLiteral("backend:0:network_error"));
    QVERIFY(run.error().contains(QLatin1String("network"))); // … as a connection problem
    // … and is signed out here all the same.
    QCOMPARE(eventNames(local.events), QStringList{"signedOut"});
    QVERIFY(!local.auth()->currentSession());
    QVERIFY(!QFile::exists(local.sessionFile()));
    QVERIFY(!QFile::exists(local.secretFile()));
}

namespace {
// Labels of the probe rows, each with values that exercise one rule of the filter grammar.
const Json &probeRows()
{
    // The labels hold what could be misread on the way: a comma, brackets and a dot for the list
    // grammar, quotes and a backslash for quoting, and "+", "&", "=", "?" and "#" for the URL. The
    // null score sits fourth, between 30 and 50, so rows returned in insertion order do not pass
    // for sorted ones.
    static const Json rows = Json::array({
        Json{{"label", "alpha"}, {"score", 10}, {"ratio", 0.5}, {"active", true}, {"tags", Json::array({"a"})},
             {"seen_at", "2026-03-01T03:00:00+00:00"}},
        Json{{"label", "beta gamma"}, {"score", 20}, {"ratio", 1.5}, {"active", false}, {"tags", nullptr},
             {"seen_at", "2026-03-02T12:30:00+00:00"}},
        Json{{"label", "a,b (c).d"}, {"score", 30}, {"ratio", nullptr}, {"active", true}, {"tags", nullptr},
             {"seen_at", nullptr}},
        Json{{"label", "São Paulo+1 & =?#"}, {"score", nullptr}, {"ratio", 2.5}, {"active", false}, {"tags", nullptr},
             {"seen_at", "2026-03-08T02:59:59+00:00"}},
        Json{{"label", "say \"hi\" \\o/"}, {"score", 50}, {"ratio", 3.0}, {"active", true}, {"tags", nullptr},
             {"seen_at", "2026-03-08T03:00:00+00:00"}},
    });
    return rows;
}

// Keeps the order of the rows, so comparing the result checks sorting and paging along with the
// filter.
QStringList labelsOf(const Json &rows)
{
    QStringList out;
    for (const Json &row : rows)
        out << readString(row, "label");
    return out;
}
} // namespace

void TestBackendClientLocal::filtersRoundTrip_data()
{
    QTest::addColumn<BuildQuery>("build");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<qint64>("count"); // -1: not asked

    // This text and the next must match the labels in probeRows() character for character; they
    // serve both as filter values and as expected results.
    const QString r4 = QStringLiteral("São Paulo+1 & =?#");
    const QString r5 = QStringLiteral("say \"hi\" \\o/");
    // Ascending with nulls last, which gives every case a fixed order: alpha, beta gamma, "a,b
    // (c).d", the quoted label, and last the one without a score.
    auto byScore = [](QueryBuilder &q) -> QueryBuilder & { return q.select().order(QStringLiteral("score"), true, false); };

    QTest::newRow("eq with spaces") << BuildQuery([=](QueryBuilder &q) { byScore(q).eq(QStringLiteral("label"), QStringLiteral("beta gamma")); })
                                    << QStringList{"beta gamma"} << qint64(-1);
    QTest::newRow("eq with URL delimiters") << BuildQuery([=](QueryBuilder &q) { byScore(q).eq(QStringLiteral("label"), r4); })
                                            << QStringList{r4} << qint64(-1);
    QTest::newRow("neq on a boolean") << BuildQuery([=](QueryBuilder &q) { byScore(q).neq(QStringLiteral("active"), true); })
                                      << QStringList{"beta gamma", r4} << qint64(-1);
    // The lower bound leaves out alpha at exactly 10 and the upper one keeps the row at exactly
    // 30. The row with a null score satisfies neither comparison.
    QTest::newRow("gt and lte on integers")
        << BuildQuery([=](QueryBuilder &q) { byScore(q).gt(QStringLiteral("score"), 10).lte(QStringLiteral("score"), 30); })
        << QStringList{"beta gamma", "a,b (c).d"} << qint64(-1);
    // Here 1.5 is kept and 3.0 is not, the mirror image of the integer case; the row with a null
    // ratio drops out.
    QTest::newRow("gte and lt on reals")
        << BuildQuery([=](QueryBuilder &q) { byScore(q).gte(QStringLiteral("ratio"), 1.5).lt(QStringLiteral("ratio"), 3.0); })
        << QStringList{"beta gamma", r4} << qint64(-1);
    QTest::newRow("is true") << BuildQuery([=](QueryBuilder &q) { byScore(q).is(QStringLiteral("active"), true); })
                             << QStringList{"alpha", "a,b (c).d", r5} << qint64(-1);
    QTest::newRow("is null") << BuildQuery([=](QueryBuilder &q) { byScore(q).is(QStringLiteral("score"), nullptr); })
                             << QStringList{r4} << qint64(-1);
    QTest::newRow("in with reserved characters")
        << BuildQuery([=](QueryBuilder &q) {
               // The comma inside "a,b (c).d" must not split it into two values. "nobody" matches
               // no row and must simply add nothing.
               byScore(q).in(QStringLiteral("label"), Json::array({"alpha", "a,b (c).d", r5.toStdString(), "nobody"}));
           })
        << QStringList{"alpha", "a,b (c).d", r5} << qint64(-1);
    QTest::newRow("in on integers") << BuildQuery([=](QueryBuilder &q) { byScore(q).in(QStringLiteral("score"), Json::array({10, 50})); })
                                    << QStringList{"alpha", r5} << qint64(-1);
    QTest::newRow("timestamps with offsets")
        << BuildQuery([=](QueryBuilder &q) {
               // Midnight at -03:00 is 03:00 UTC, so the row at 02:59:59 is in and the one at
               // 03:00:00 is out. Compared as text, "2026-03-08T02:59:59" would come after
               // "2026-03-08T00:00:00" and be lost, so this passes only if instants are compared.
               byScore(q).gte(QStringLiteral("seen_at"), QStringLiteral("2026-03-02T00:00:00+00:00"))
                   .lt(QStringLiteral("seen_at"), QStringLiteral("2026-03-08T00:00:00-03:00"));
           })
        << QStringList{"beta gamma", r4} << qint64(-1);
    // The null score comes first, then 50, 30, 20 and 10. The blank after the comma in the column
    // list has to be accepted too.
    QTest::newRow("descending, nulls first")
        << BuildQuery([](QueryBuilder &q) { q.select(QStringLiteral("label, score")).order(QStringLiteral("score"), false, true); })
        << QStringList{r4, r5, "a,b (c).d", "beta gamma", "alpha"} << qint64(-1);
    // Both ends count from zero and are included, so (1, 2) gives the second and third rows. The
    // count is that of the whole list, 5, not of the page.
    QTest::newRow("page of a counted list")
        << BuildQuery([=](QueryBuilder &q) { byScore(q).range(1, 2).count(); })
        << QStringList{"beta gamma", "a,b (c).d"} << qint64(5);
    QTest::newRow("limit after a filter, counted")
        << BuildQuery([](QueryBuilder &q) {
               // Three rows are active. By descending label they are the quoted one, alpha and
               // "a,b (c).d", as a comma sorts before a letter; the limit cuts the last. The count
               // of 3 respects the filter but not the limit.
               q.select().is(QStringLiteral("active"), true).order(QStringLiteral("label"), false).limit(2).count();
           })
        << QStringList{r5, "alpha"} << qint64(3);
}

void TestBackendClientLocal::filtersRoundTrip()
{
    QFETCH(BuildQuery, build);
    QFETCH(QStringList, labels);
    QFETCH(qint64, count);

    Local local;
    // Needed before the insert: the rows name no owner, and user_id is filled in from the caller.
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    KELVRA_AWAIT(inserted, local.client->from(QStringLiteral("client_probe")).insert(probeRows()).execute());
    QueryBuilder query = local.client->from(QStringLiteral("client_probe"));
    // Changes the builder in place, which is why it is a named variable and not part of a chain.
    build(query);
    KELVRA_AWAIT(read, query.execute());
    QCOMPARE(labelsOf(read.value().data), labels);
    // An absent count becomes -1, the value the data rows use for a count that was not asked for.
    QCOMPARE(read.value().count.value_or(-1), count);
}

void TestBackendClientLocal::singleRowReads()
{
    Local local;
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    KELVRA_AWAIT(inserted, local.client->from(QStringLiteral("client_probe")).insert(probeRows()).execute());
    // Gives a new builder each time, so the filters of one query do not carry over into the next.
    auto table = [&] { return local.client->from(QStringLiteral("client_probe")); };

    KELVRA_AWAIT(one, table().select(QStringLiteral("label,score")).eq(QStringLiteral("label"), QStringLiteral("alpha")).single().execute());
    QVERIFY(one.value().data.is_object());
    QCOMPARE(one.value().data["score"], Json(10));
    KELVRA_AWAIT(none, table().select().eq(QStringLiteral("label"), QStringLiteral("nobody")).maybeSingle().execute());
    // No match is an ordinary result for maybeSingle(), null data and no error, whereas single()
    // fails on the same filter below.
    QVERIFY(none.value().data.is_null());
    KELVRA_AWAIT(maybe, table().select().eq(QStringLiteral("label"), QStringLiteral("beta gamma")).maybeSingle().execute());
    QCOMPARE(readString(maybe.value().data, "label"), QStringLiteral("beta gamma"));
    // Three rows are active, so single() must fail instead of picking one.
    auto many = test::runTask(table().select().is(QStringLiteral("active"), true).single().execute());
    QVERIFY(many.failed());
    QCOMPARE(authCodeOf(failureOf(many)), QStringLiteral("backend:406:PGRST116"));
    auto missing = test::runTask(table().select().eq(QStringLiteral("label"), QStringLiteral("nobody")).single().execute());
    // The same code as for too many rows: it says "not exactly one", and a caller cannot tell from
    // it which of the two happened.
    QCOMPARE(authCodeOf(failureOf(missing)), QStringLiteral("backend:406:PGRST116"));
}

void TestBackendClientLocal::writesRoundTrip()
{
    Local local;
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    const QString userId = signUp.value().user->id;
    auto table = [&] { return local.client->from(QStringLiteral("client_probe")); };

    // Insert, rows back: the server fills the id and the owner; integers stay integers.
    KELVRA_AWAIT(inserted, table().insert(Json::array({Json{{"label", "k1"}, {"score", 1}}, Json{{"label", "k2"}, {"score", 2}}}))
                               .select().execute());
    QCOMPARE(inserted.value().data.size(), std::size_t(2));
    QCOMPARE(readString(inserted.value().data[0], "user_id"), userId);
    QVERIFY(!readString(inserted.value().data[0], "id").isEmpty());
    // Guards against a 2 that comes back as 2.0, which would compare equal as a number and go
    // unnoticed.
    QVERIFY(inserted.value().data[1]["score"].is_number_integer());

    // Upsert on the (owner, label) key merges into the existing row, and returns it.
    KELVRA_AWAIT(merged, table().upsert(Json{{"user_id", userId}, {"label", "k1"}, {"score", 99}},
                                        QStringLiteral("user_id,label")).select(QStringLiteral("label,score")).single().execute());
    // Score 1 became 99, and only the two selected columns are returned.
    QCOMPARE(merged.value().data, (Json{{"label", "k1"}, {"score", 99}}));
    // Ignoring duplicates leaves it alone and adds the new one.
    KELVRA_AWAIT(ignored, table().upsert(Json::array({Json{{"user_id", userId}, {"label", "k1"}, {"score", 0}},
                                                      Json{{"user_id", userId}, {"label", "k3"}, {"score", 3}}}),
                                         QStringLiteral("user_id,label"), true).execute());
    // An empty reply alone does not show what was written; the final read of the table does that.
    QVERIFY(ignored.value().data.is_null()); // no rows asked back

    // Update with rows back.
    KELVRA_AWAIT(updated, table().update(Json{{"active", true}, {"tags", Json::array({"x", "y"})}})
                              .in(QStringLiteral("label"), Json::array({"k2", "k3"})).select(QStringLiteral("label,tags")).execute());
    QCOMPARE(labelsOf(updated.value().data), (QStringList{"k2", "k3"}));
    QCOMPARE(updated.value().data[0]["tags"], Json::array({"x", "y"}));

    // k2 has served its purpose in the update and goes, so the last read also proves that a
    // removal touches only the rows it names.
    KELVRA_AWAIT(removed, table().remove().eq(QStringLiteral("label"), QStringLiteral("k2")).execute());

    KELVRA_AWAIT(all, table().select(QStringLiteral("label,score,active")).order(QStringLiteral("label")).count().execute());
    QCOMPARE(all.value().count.value_or(-1), 2);
    // The sum of all the steps: k1 kept 99 although the ignoring upsert offered 0, and its active
    // is null because the update named only k2 and k3; k3 was added by that upsert and then made
    // active.
    QCOMPARE(all.value().data, (Json::array({Json{{"label", "k1"}, {"score", 99}, {"active", nullptr}},
                                             Json{{"label", "k3"}, {"score", 3}, {"active", true}}})));
}

void TestBackendClientLocal::remoteProcedures_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("params");   // JSON text
    QTest::addColumn<QString>("expected"); // JSON text of the reply, or "error:<status>:<code>:<message>"

    // Sets 7 beside 7.5 and adds a nested list, an accented letter and an explicit null, each of
    // which could be altered or dropped in passing.
    QTest::newRow("reply keeps its types") << true << "probe_echo"
                                           << R"({"p_value":{"n":7,"x":7.5,"s":"olá","list":[1,2],"none":null}})"
                                           << R"({"n":7,"x":7.5,"s":"olá","list":[1,2],"none":null})";
    QTest::newRow("scalar reply") << true << "probe_echo" << R"({"p_value":true})" << "true";
    QTest::newRow("void procedure") << true << "probe_void" << "{}" << "null";
    QTest::newRow("business refusal") << true << "probe_refuse" << R"({"p_code":"already_reported"})"
                                      << "error:400:P0001:already_reported";
    // The part after the last colon is empty, which means that the message is not checked.
    QTest::newRow("unknown procedure") << true << "probe_missing" << "{}" << "error:404:PGRST202:";
    QTest::newRow("caller must be signed in") << false << "probe_whoami" << "{}" << "error:401:42501:";
}

void TestBackendClientLocal::remoteProcedures()
{
    QFETCH(bool, signedIn);
    QFETCH(QString, name);
    QFETCH(QString, params);
    QFETCH(QString, expected);

    Local local;
    if (signedIn) {
        KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    }
    // The parameter text is dereferenced without a check, so each data row must hold valid JSON,
    // with "{}" for none.
    auto run = test::runTask(local.client->rpc(name, *parseJson(params)));
    QVERIFY(run.finished());
    if (!expected.startsWith(QLatin1String("error:"))) {
        QVERIFY2(!run.failed(), qPrintable(run.error()));
        // Compared as text, which is stricter than comparing values: key order and the way numbers
        // are written must survive as well.
        QCOMPARE(toJsonText(run.value()), expected);
        return;
    }
    QVERIFY(run.failed());
    try {
        std::rethrow_exception(run.outcome->error);
    } catch (const BackendError &e) {
        // "error:400:P0001:already_reported" splits into four parts, with status, code and message
        // at 1, 2 and 3. An empty message still yields its part, as split() keeps empty ones, but
        // an expected message must not contain a colon.
        const QStringList parts = expected.split(QLatin1Char(':'));
        QCOMPARE(e.status(), parts[1].toInt());
        QCOMPARE(e.code(), parts[2]);
        if (!parts[3].isEmpty())
            QCOMPARE(e.message(), parts[3]);
        // A refusal by the server must not be taken for a lost connection, or the application
        // would report the wrong cause.
        QVERIFY(!e.isNetworkError());
    }
}

void TestBackendClientLocal::passwordRecoveryLink()
{
    Local local;
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    // Leaves no session behind, so the one found after the link can only come from the link.
    KELVRA_AWAIT(out, local.auth()->signOut());

    KELVRA_AWAIT(sent, local.auth()->resetPasswordForEmail(kEmail, QStringLiteral("com.kelvra.prod://login-callback")));
    const Json mail = local.outbox(kEmail);
    QVERIFY(!mail.empty());
    // The last message is the newest one, the mail just asked for.
    const QString link = readString(mail.back(), "link");
    QCOMPARE(readString(mail.back(), "kind"), QStringLiteral("recovery"));

    // The browser opens the link; the backend sends it on to the application's address.
    const HttpResponse opened = local.raw("GET", {}, Json(), {}, QUrl(link));
    QVERIFY2(opened.status >= 300 && opened.status < 400, qPrintable(QString::number(opened.status)));
    // The redirect goes to the application's own scheme, which HTTP cannot follow, so its target
    // is read from the header and handed to the client as the system would do.
    const QUrl callback(QString::fromUtf8(opened.header("Location")));
    QCOMPARE(callback.scheme(), QStringLiteral("com.kelvra.prod"));

    // A restart between the request and the link: the verifier comes back from the stores.
    local.newClient();
    KELVRA_AWAIT(handled, local.auth()->handleCallbackUrl(callback));
    QCOMPARE(handled.value().user.email, kEmail);
    KELVRA_AWAIT(changed, local.auth()->updateUser(Json{{"password", "outrasenha456"}}));
    // The list starts at the restart. recoverSession() was not called by the test, yet
    // initialSession comes first: handling the link performs the recovery itself.
    QCOMPARE(eventNames(local.events), (QStringList{"initialSession", "passwordRecovery", "userUpdated"}));

    auto same = test::runTask(local.auth()->updateUser(Json{{"password", "outrasenha456"}}));
    QCOMPARE(authCodeOf(failureOf(same)), QStringLiteral("auth:422:same_password"));
    KELVRA_AWAIT(signOut, local.auth()->signOut());
    // Both halves are checked: the old password is refused here, and the new one is accepted
    // below.
    auto oldPassword = test::runTask(local.auth()->signInWithPassword(kEmail, kPassword));
    QCOMPARE(authCodeOf(failureOf(oldPassword)), QStringLiteral("auth:400:invalid_credentials"));
    KELVRA_AWAIT(newPassword, local.auth()->signInWithPassword(kEmail, QStringLiteral("outrasenha456")));
}

void TestBackendClientLocal::providerSignIn_data()
{
    // Searched for within the text of the links, so part of a link's text is enough.
    QTest::addColumn<QString>("choice"); // an account of the consent page, or "Recusar"
    QTest::addColumn<QString>("expected"); // the signed-in e-mail, or the error code

    QTest::newRow("account chosen") << "ana.lima@kelvra.test" << "ana.lima@kelvra.test";
    QTest::newRow("access refused") << "Recusar" << "error:access_denied";
}

void TestBackendClientLocal::providerSignIn()
{
    QFETCH(QString, choice);
    QFETCH(QString, expected);

    Local local;
    // Nobody needs to listen at this address, as the test only reads the redirect that points to
    // it.
    const QString redirect = QStringLiteral("http://localhost:8977/callback");
    KELVRA_AWAIT(url, local.auth()->oauthAuthorizeUrl(QStringLiteral("google"), redirect,
                                                      {{QStringLiteral("prompt"), QStringLiteral("select_account")}}));
    // The browser: authorize leads to the consent page (same origin), whose links lead
    // to the loopback callback (another origin, not followed here).
    const HttpResponse consent = local.raw("GET", {}, Json(), {}, url.value());
    QCOMPARE(consent.status, 200);
    QString href;
    // The first group is the link's target, the second its text, taken as short as possible so
    // that a match ends at its own closing tag and does not swallow the next link.
    const QRegularExpression anchor(QStringLiteral("<a class=\"[^\"]*\" href=\"([^\"]+)\">(.*?)</a>"));
    for (auto it = anchor.globalMatch(QString::fromUtf8(consent.body)); it.hasNext();) {
        const auto m = it.next();
        // The target is HTML text, where "&" is written "&amp;". Left as it is, the parameters
        // after the first would arrive under names that begin with "amp;".
        if (m.captured(2).contains(choice))
            href = m.captured(1).replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    QVERIFY2(!href.isEmpty(), "consent page lacks the choice");
    const HttpResponse chosen = local.raw("GET", {}, Json(), {}, QUrl(href));
    const QUrl callback(QString::fromUtf8(chosen.header("Location")));
    QVERIFY2(callback.toString().startsWith(redirect), qPrintable(callback.toString()));

    auto run = test::runTask(local.auth()->handleCallbackUrl(callback));
    QVERIFY(run.finished());
    if (expected.startsWith(QLatin1String("error:"))) {
        QVERIFY(run.failed());
        try {
            std::rethrow_exception(run.outcome->error);
        } catch (const AuthError &e) {
            // mid(6) drops the six characters of "error:" and leaves the bare code,
            // "access_denied".
            QCOMPARE(e.code(), expected.mid(6));
            QVERIFY(!e.message().isEmpty());
        }
        // A refusal at the provider must leave the client signed out, with no half-made session.
        QVERIFY(!local.auth()->currentSession());
        return;
    }
    QVERIFY2(!run.failed(), qPrintable(run.error()));
    QCOMPARE(run.value().user.email, expected);
    QVERIFY(readStringList(run.value().user.appMetadata, "providers").contains(QStringLiteral("google")));
    // The exchange first finishes the start-up recovery, which may hold the verifier.
    QCOMPARE(eventNames(local.events), (QStringList{"initialSession", "signedIn"}));
    KELVRA_AWAIT(who, local.client->rpc(QStringLiteral("probe_whoami")));
    QCOMPARE(readString(who.value(), "user_id"), run.value().user.id);
}

void TestBackendClientLocal::oneTimeCodeSignIn()
{
    Local local;
    KELVRA_AWAIT(signUp, local.auth()->signUp(kEmail, kPassword));
    KELVRA_AWAIT(out, local.auth()->signOut());
    KELVRA_AWAIT(requested, local.auth()->signInWithOtp(kEmail, false));
    const Json mail = local.outbox(kEmail);
    QVERIFY(!mail.empty());
    const QString code = readString(mail.back(), "code");
    // The length matters below as well: the wrong code has the same one, so it is refused for its
    // value and not for its form.
    QCOMPARE(code.size(), 8);

    // Uses eight zeros, or eight ones should the real code happen to be all zeros, so the wrong
    // code is never right by chance.
    auto wrong = test::runTask(local.auth()->verifyOtp(AuthClient::OtpType::email, kEmail,
                                                       code == QLatin1String("00000000") ? QStringLiteral("11111111")
                                                                                         : QStringLiteral("00000000")));
    QCOMPARE(authCodeOf(failureOf(wrong)), QStringLiteral("auth:403:otp_expired"));
    // Comes after the failed attempt on purpose: one wrong entry must not use up the real code.
    KELVRA_AWAIT(verified, local.auth()->verifyOtp(AuthClient::OtpType::email, kEmail, code));
    QCOMPARE(verified.value().user.email, kEmail);
    // The first two events, signedIn and signedOut, belong to the sign-up and the sign-out at the
    // top. The refused code must have added none.
    QCOMPARE(eventNames(local.events).mid(2), QStringList{"signedIn"});
    // A code works once.
    KELVRA_AWAIT(signOut, local.auth()->signOut());
    auto reused = test::runTask(local.auth()->verifyOtp(AuthClient::OtpType::email, kEmail, code));
    // A used code gives the same error as a wrong one, so a caller cannot tell the two apart.
    QCOMPARE(authCodeOf(failureOf(reused)), QStringLiteral("auth:403:otp_expired"));
}

#include "moc_tst_backend_client_local.cpp"
