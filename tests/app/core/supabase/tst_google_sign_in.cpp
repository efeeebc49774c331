// Google sign-in on the desktop: the loopback listener over real sockets (ports taken by
// the test itself, requests answered while the wait goes on, both result pages, cancel
// and the time-out on a fixed clock, ports free right afterwards), then the whole flow
// against the local backend's consent page, the test's own HTTP client in the browser's
// place, ending signed in on the guard's route.

#include "core/app/app_paths.h"
#include "core/auth/google_loopback_callback.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/clock.h"
#include "platform/backend_client/auth_error.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/url_opener.h"
#include "support/coro_test.h"
#include "support/http_probe.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTextDocumentFragment>
#include <QUrlQuery>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::probeGet;
using kelvra::test::runTask;
using kelvra::test::startTask;

namespace {

bool ipv6LoopbackWorks()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHostIPv6, 0);
}

// The first port the system hands out when a program asks for any (Linux's
// ip_local_port_range); 32768, its default, when it cannot be read.
quint16 firstEphemeralPort()
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly)) {
        bool ok = false;
        const int first = QString::fromLatin1(range.readAll()).simplified().section(QLatin1Char(' '), 0, 0).toInt(&ok);
        if (ok && first > 12000 && first <= 65535)
            return quint16(first);
    }
    return 32768;
}

// Three ports free on both loopback addresses (where IPv6 binds), for the sign-in to try in
// place of its fixed ones: suites of other builds on the same machine may hold those. They
// are drawn below the ports handed out for "any port", which the local backends of tests
// side by side take and give back many times a second: such a port could be taken between
// the wait's end and the check that the sign-in let it go.
GoogleLoopbackPorts freePorts()
{
    std::vector<std::unique_ptr<QTcpServer>> held;
    GoogleLoopbackPorts ports{};
    const int below = firstEphemeralPort();
    for (quint16 &port : ports) {
        for (int attempt = 0;; ++attempt) {
            if (attempt > 200)
                return kGoogleLoopbackPorts;
            const auto candidate = quint16(10000 + QRandomGenerator::global()->bounded(below - 10000));
            auto v4 = std::make_unique<QTcpServer>();
            if (!v4->listen(QHostAddress::LocalHost, candidate))
                continue;
            auto v6 = std::make_unique<QTcpServer>();
            held.push_back(std::move(v4));
            if (ipv6LoopbackWorks() && !v6->listen(QHostAddress::LocalHostIPv6, candidate))
                continue;
            held.push_back(std::move(v6));
            port = candidate;
            break;
        }
    }
    return ports;
}

// The three candidate ports can all be bound now (nothing of ours left listening).
bool portsFree()
{
    std::vector<std::unique_ptr<QTcpServer>> held;
    for (const quint16 port : googleLoopbackPorts()) {
        auto s = std::make_unique<QTcpServer>();
        if (!s->listen(QHostAddress::LocalHost, port))
            return false;
        held.push_back(std::move(s));
    }
    return true;
}

// Holds ports the way another program would.
struct PortSquatter {
    std::vector<std::unique_ptr<QTcpServer>> servers;
    bool take(const QHostAddress &address, quint16 port)
    {
        auto s = std::make_unique<QTcpServer>();
        if (!s->listen(address, port))
            return false;
        servers.push_back(std::move(s));
        return true;
    }
};

// The launch function of the tests: remembers the redirect and answers as told.
struct FakeBrowser {
    bool opens = true;
    int launches = 0;
    QUrl redirect;
    GoogleLoopbackLaunch launch()
    {
        return [this](QUrl url) -> QCoro::Task<bool> {
            ++launches;
            redirect = url;
            co_return opens;
        };
    }
    // The callback address on the bound port with the given query.
    QUrl callback(const QString &query, const QString &host = QStringLiteral("127.0.0.1")) const
    {
        QUrl u(QStringLiteral("http://%1:%2/callback").arg(host).arg(redirect.port()));
        u.setQuery(query);
        return u;
    }
};

QString codeOf(const test::TaskResult<QUrl> &r)
{
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const backend_client::AuthError &e) {
        return e.code() + QLatin1Char('|') + e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

QString heading(const QByteArray &page)
{
    static const QRegularExpression h1(QStringLiteral("<h1>(.*)</h1>"));
    return h1.match(QString::fromUtf8(page)).captured(1);
}

} // namespace

class TestGoogleSignIn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppPaths::setDataFolder(kelvra::test::buildDataPath());
        setGoogleLoopbackPortsForTests(freePorts());
    }
    void cleanupTestCase() { setGoogleLoopbackPortsForTests(std::nullopt); }
    void init();
    void theFirstFreePortIsUsed_data();
    void theFirstFreePortIsUsed();
    void otherRequestsAreAnsweredWhileTheWaitGoesOn();
    void resultPagesCarryTheOutcome_data();
    void resultPagesCarryTheOutcome();
    void aCallbackJustInsideTheLimitCounts();
    void failuresCloseTheServers_data();
    void failuresCloseTheServers();
    void wholeFlowAgainstTheLocalBackend_data();
    void wholeFlowAgainstTheLocalBackend();
    void aNewerSignInTakesTheCancel();
};

void TestGoogleSignIn::init()
{
    if (!portsFree())
        QSKIP("another program holds one of the sign-in ports");
}

void TestGoogleSignIn::theFirstFreePortIsUsed_data()
{
    // Ports by their place among the candidates; -1: none.
    QTest::addColumn<QList<int>>("takenV4");
    QTest::addColumn<QList<int>>("takenV6");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("host"); // where the test sends the callback
    QTest::newRow("all free") << QList<int>{} << QList<int>{} << 0 << "127.0.0.1";
    QTest::newRow("first taken") << QList<int>{0} << QList<int>{} << 1 << "127.0.0.1";
    QTest::newRow("two taken") << QList<int>{0, 1} << QList<int>{} << 2 << "127.0.0.1";
    QTest::newRow("IPv6 answers too") << QList<int>{} << QList<int>{} << 0 << "[::1]";
    QTest::newRow("IPv6 refused: IPv4 alone") << QList<int>{} << QList<int>{0} << 0 << "127.0.0.1";
    QTest::newRow("all taken") << QList<int>{0, 1, 2} << QList<int>{} << -1 << "";
}

void TestGoogleSignIn::theFirstFreePortIsUsed()
{
    QFETCH(QList<int>, takenV4);
    QFETCH(QList<int>, takenV6);
    QFETCH(int, port);
    QFETCH(QString, host);
    if ((!takenV6.isEmpty() || host.startsWith(QLatin1Char('['))) && !ipv6LoopbackWorks())
        QSKIP("this machine has no IPv6 loopback");
    {
        const GoogleLoopbackPorts ports = googleLoopbackPorts();
        PortSquatter squatter;
        for (int p : takenV4)
            QVERIFY(squatter.take(QHostAddress::LocalHost, ports.at(p)));
        for (int p : takenV6)
            QVERIFY(squatter.take(QHostAddress::LocalHostIPv6, ports.at(p)));

        FakeBrowser browser;
        auto wait = startTask(awaitGoogleLoopbackCallback(std::make_shared<GoogleLoginCancel>(), browser.launch()));
        if (port < 0) {
            QTRY_VERIFY(wait.finished());
            QCOMPARE(codeOf(wait), QStringLiteral("kelvra_desktop_login|Não consegui abrir uma porta local para receber a "
                                                  "resposta do Google. Feche outros programas e tente de novo."));
            QCOMPARE(browser.launches, 0);
            return;
        }
        QTRY_COMPARE(browser.launches, 1);
        QCOMPARE(browser.redirect, QUrl(QStringLiteral("http://localhost:%1/callback").arg(ports.at(port))));
        const auto answer = probeGet(browser.callback(QStringLiteral("code=abc-123"), host));
        QCOMPARE(answer.status, 200);
        QTRY_VERIFY(wait.finished());
        QVERIFY2(!wait.failed(), qPrintable(wait.error()));
        QCOMPARE(QUrlQuery(wait.value()).queryItemValue(QStringLiteral("code")), QStringLiteral("abc-123"));
        QCOMPARE(wait.value().path(), QStringLiteral("/callback"));
    }
    QVERIFY2(portsFree(), "the servers are closed once the wait has ended");
}

void TestGoogleSignIn::otherRequestsAreAnsweredWhileTheWaitGoesOn()
{
    FakeBrowser browser;
    auto wait = startTask(awaitGoogleLoopbackCallback(std::make_shared<GoogleLoginCancel>(), browser.launch(),
                                                      QStringLiteral("our-state")));
    QTRY_COMPARE(browser.launches, 1);
    QCOMPARE(QUrlQuery(browser.redirect).queryItemValue(QStringLiteral("state")), QStringLiteral("our-state"));

    struct Probe {
        const char *query;
        const char *path;
        int status;
        bool emptyBody;
    };
    const Probe ignored[] = {
        {"", "/favicon.ico", 404, true},
        {"", "/callback", 404, true},
        {"foo=bar&state=our-state", "/callback", 404, true},
        {"code=x&state=our-state", "/callbacks", 404, true},
        {"code=stray&state=other", "/callback", 400, false},
        {"code=stray", "/callback", 400, false},
    };
    for (const Probe &p : ignored) {
        QUrl url = browser.callback(QString::fromLatin1(p.query));
        url.setPath(QString::fromLatin1(p.path));
        const auto answer = probeGet(url);
        QCOMPARE(answer.status, p.status);
        QCOMPARE(answer.body.isEmpty(), p.emptyBody);
        QVERIFY2(!wait.finished(), p.query);
    }

    // Two callbacks at once: the first one decides, the second changes nothing.
    QNetworkAccessManager net;
    std::unique_ptr<QNetworkReply> first(net.get(QNetworkRequest(browser.callback(QStringLiteral("code=first&state=our-state")))));
    QTRY_VERIFY(wait.finished());
    const auto late = probeGet(browser.callback(QStringLiteral("code=second&state=our-state")));
    QCOMPARE(late.status, 0); // the servers are gone
    QVERIFY2(!wait.failed(), qPrintable(wait.error()));
    QCOMPARE(QUrlQuery(wait.value()).queryItemValue(QStringLiteral("code")), QStringLiteral("first"));
    QTRY_VERIFY(first->isFinished());
    QCOMPARE(first->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
}

void TestGoogleSignIn::resultPagesCarryTheOutcome_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("paragraph");
    const QString ok = QStringLiteral("Tudo certo!");
    const QString okText = QStringLiteral("Pode fechar esta aba. O Kelvra já está entrando na sua conta.");
    const QString bad = QStringLiteral("Login não concluído");
    const QString badText = QStringLiteral("Algo deu errado no caminho. Feche esta aba e tente de novo pelo Kelvra.");
    QTest::newRow("code") << "code=c1" << ok << okText;
    QTest::newRow("error") << "error=access_denied&error_description=The%20user%20denied%20access" << bad << badText;
    QTest::newRow("description alone") << "error_description=x" << bad << badText;
}

void TestGoogleSignIn::resultPagesCarryTheOutcome()
{
    QFETCH(QString, query);
    QFETCH(QString, heading);
    QFETCH(QString, paragraph);
    FakeBrowser browser;
    auto wait = startTask(awaitGoogleLoopbackCallback(std::make_shared<GoogleLoginCancel>(), browser.launch()));
    QTRY_COMPARE(browser.launches, 1);
    const auto page = probeGet(browser.callback(query));
    QCOMPARE(page.status, 200);
    QCOMPARE(page.contentType, QByteArrayLiteral("text/html; charset=utf-8"));
    QCOMPARE(page.cacheControl, QByteArrayLiteral("no-store"));
    QCOMPARE(::heading(page.body), heading);
    const QString text = QTextDocumentFragment::fromHtml(QString::fromUtf8(page.body)).toPlainText();
    QVERIFY2(text.contains(paragraph), qPrintable(text));
    QVERIFY(page.body.contains("<html lang=\"pt-BR\">"));
    QTRY_VERIFY(wait.finished());
    // A refusal still completes the wait: the exchange that follows raises the error.
    QVERIFY2(!wait.failed(), qPrintable(wait.error()));
    QCOMPARE(wait.value().query(), QUrl(QStringLiteral("http://x/?") + query).query());
}

void TestGoogleSignIn::aCallbackJustInsideTheLimitCounts()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    FakeBrowser browser;
    auto wait = startTask(awaitGoogleLoopbackCallback(std::make_shared<GoogleLoginCancel>(), browser.launch()));
    QTRY_COMPARE(browser.launches, 1);
    clock.advance(kGoogleLoopbackTimeout - 1s);
    const auto page = probeGet(browser.callback(QStringLiteral("code=late")));
    QCOMPARE(page.status, 200);
    QTRY_VERIFY(wait.finished());
    QVERIFY2(!wait.failed(), qPrintable(wait.error()));
    QCOMPARE(QUrlQuery(wait.value()).queryItemValue(QStringLiteral("code")), QStringLiteral("late"));
}

void TestGoogleSignIn::failuresCloseTheServers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    const QString login = QStringLiteral("kelvra_desktop_login|");
    QTest::newRow("browser does not open")
        << "no browser"
        << login + QStringLiteral("Não consegui abrir seu navegador para continuar o login. Abra o navegador e tente de novo.");
    QTest::newRow("cancel while waiting") << "cancel" << QStringLiteral("kelvra_desktop_login_canceled|Login cancelado");
    QTest::newRow("cancelled before the wait began") << "cancelled early" << QStringLiteral("kelvra_desktop_login_canceled|Login cancelado");
    QTest::newRow("no callback in 180 s") << "time-out" << login + QStringLiteral("O login demorou demais e foi cancelado. Tente de novo.");
}

void TestGoogleSignIn::failuresCloseTheServers()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    FakeBrowser browser;
    browser.opens = how != QLatin1String("no browser");
    auto cancel = std::make_shared<GoogleLoginCancel>();
    if (how == QLatin1String("cancelled early"))
        cancel->complete();
    auto wait = startTask(awaitGoogleLoopbackCallback(cancel, browser.launch()));
    QTRY_COMPARE(browser.launches, 1);
    if (how == QLatin1String("cancel")) {
        cancel->complete();
        cancel->complete(); // a second completion changes nothing
    } else if (how == QLatin1String("time-out")) {
        clock.advance(kGoogleLoopbackTimeout);
    }
    QTRY_VERIFY(wait.finished());
    QCOMPARE(codeOf(wait), expected);
    QVERIFY2(portsFree(), "the servers are closed before the failure is raised");
}

void TestGoogleSignIn::wholeFlowAgainstTheLocalBackend_data()
{
    QTest::addColumn<bool>("consent");
    QTest::newRow("a test account is picked") << true;
    QTest::newRow("access refused") << false;
}

void TestGoogleSignIn::wholeFlowAgainstTheLocalBackend()
{
    QFETCH(bool, consent);
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QTRY_VERIFY(authGuardProvider().isInitialized());
    auto nav = std::make_unique<Navigator>(&appRouter());
    nav->resize(390, 844);
    appRouter().go(QStringLiteral("/auth"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    system::RecordingUrlOpener opener;
    system::ScopedSeam<system::UrlOpener> seam(opener);
    AuthService auth;
    auto login = startTask(auth.loginWithGoogle());
    QTRY_COMPARE(opener.opened.size(), 1);

    // The authorise address, as the browser receives it.
    const QUrl authorize = opener.opened.first();
    const QUrlQuery asked(authorize);
    QCOMPARE(authorize.path(), QStringLiteral("/auth/v1/authorize"));
    QCOMPARE(asked.queryItemValue(QStringLiteral("provider")), QStringLiteral("google"));
    QCOMPARE(asked.queryItemValue(QStringLiteral("prompt")), QStringLiteral("select_account"));
    QCOMPARE(asked.queryItemValue(QStringLiteral("flow_type")), QStringLiteral("pkce"));
    QCOMPARE(asked.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("s256"));
    QVERIFY(!asked.queryItemValue(QStringLiteral("code_challenge")).isEmpty());
    const QUrl redirect(asked.queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded));
    QCOMPARE(redirect.host(), QStringLiteral("localhost"));
    QCOMPARE(redirect.port(), int(googleLoopbackPorts()[0]));
    QCOMPARE(redirect.path(), QStringLiteral("/callback"));
    const QString state = QUrlQuery(redirect).queryItemValue(QStringLiteral("state"));
    QVERIFY(state.size() >= 16);

    // The browser: authorise → consent page → a choice → back to the loopback listener.
    const auto toConsent = probeGet(authorize);
    QCOMPARE(toConsent.status, 302);
    const auto consentPage = probeGet(QUrl(QString::fromLatin1(toConsent.location)));
    QCOMPARE(consentPage.status, 200);
    static const QRegularExpression link(QStringLiteral("<a class=\"(conta|recusar)\" href=\"([^\"]+)\""));
    QString choice;
    for (auto it = link.globalMatch(QString::fromUtf8(consentPage.body)); it.hasNext();) {
        const auto m = it.next();
        if ((m.captured(1) == QLatin1String("conta")) == consent && choice.isEmpty())
            choice = QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText();
    }
    QVERIFY2(!choice.isEmpty(), consentPage.body.constData());
    const auto back = probeGet(QUrl(choice));
    QCOMPARE(back.status, 302);
    const QUrl callback(QString::fromLatin1(back.location));
    QCOMPARE(QUrlQuery(callback).queryItemValue(QStringLiteral("state")), state); // the redirect's own query is kept
    QUrl toListener = callback;
    toListener.setHost(QStringLiteral("127.0.0.1"));
    const auto page = probeGet(toListener);
    QCOMPARE(page.status, 200);
    QCOMPARE(heading(page.body), consent ? QStringLiteral("Tudo certo!") : QStringLiteral("Login não concluído"));

    QTRY_VERIFY(login.finished());
    if (consent) {
        QVERIFY2(!login.failed(), qPrintable(login.error()));
        QVERIFY(login.value());
        const QString uid = SupabaseBackend::currentUserId();
        session.remember(uid);
        QVERIFY(!uid.isEmpty());
        QTRY_VERIFY(authGuardProvider().isLoggedIn());
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding")); // a new account starts its onboarding
    } else {
        QVERIFY(login.failed());
        QVERIFY(!SupabaseBackend::currentUser().has_value());
        QCOMPARE(appRouter().location(), QStringLiteral("/auth"));
    }
    QVERIFY(portsFree());
    nav.reset();
    session.stop();
}

void TestGoogleSignIn::aNewerSignInTakesTheCancel()
{
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC));
    system::RecordingUrlOpener opener;
    system::ScopedSeam<system::UrlOpener> seam(opener);
    AuthService auth;
    auto older = startTask(auth.loginWithGoogle());
    QTRY_COMPARE(opener.opened.size(), 1);
    auto newer = startTask(auth.loginWithGoogle());
    QTRY_COMPARE(opener.opened.size(), 2);
    const auto portOf = [](const QUrl &authorize) {
        return QUrl(QUrlQuery(authorize).queryItemValue(QStringLiteral("redirect_to"), QUrl::FullyDecoded)).port();
    };
    QCOMPARE(portOf(opener.opened.at(0)), int(googleLoopbackPorts()[0]));
    QCOMPARE(portOf(opener.opened.at(1)), int(googleLoopbackPorts()[1]));

    auth.cancelGoogleLogin();
    QTRY_VERIFY(newer.finished());
    QCOMPARE(AuthService::getErrorMessage(newer.outcome->error), QStringLiteral("Login cancelado"));
    // The older one is untouched by the cancel: it ends at its own time-out.
    clock.advance(kGoogleLoopbackTimeout);
    QTRY_VERIFY(older.finished());
    QCOMPARE(AuthService::getErrorMessage(older.outcome->error), QStringLiteral("O login demorou demais e foi cancelado. Tente de novo."));
    QVERIFY(portsFree());
    session.stop();
}

KELVRA_TEST_CLASS(TestGoogleSignIn)
#include "tst_google_sign_in.moc"
