// Auth over loopback HTTP: sign-up, the token grants, the Google sign-in through the
// local consent page, recovery and one-time codes through the outbox, the current
// user, sign-out, and the refusals in the hosted backend's error form.

#include "backend_fixture.h"
#include "support/event_wait.h"

#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kVerifier = QStringLiteral("verificador-de-teste-com-mais-de-quarenta-e-tres-caracteres-0123");

QString enc(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

// The query items of a redirect's Location (or of its fragment).
QUrlQuery locationQuery(const Reply &r, bool fragment = false)
{
    const QUrl url(QString::fromUtf8(r.header("location")));
    return QUrlQuery(fragment ? url.fragment() : url.query());
}

Json outbox(BackendClient &c, const QString &email)
{
    return c.get(QStringLiteral("/__test/outbox?email=") + enc(email)).json().value("messages", Json::array());
}

} // namespace

class TestAuth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signUpGivesASessionThatTheBackendAccepts();
    void refusals_data();
    void refusals();
    void everyCallNeedsThePublishableKey_data();
    void everyCallNeedsThePublishableKey();
    void refreshTokensRotateAndAUsedOneEndsTheSession();
    void googleSignInThroughTheConsentPage_data();
    void googleSignInThroughTheConsentPage();
    void authorizeRefusesForeignRedirects();
    void confirmationMailWhenSignUpsNeedIt();
    void passwordRecoveryThroughTheMailedLink();
    void mailsAreRateLimitedPerAddressAndWrittenAsFiles();
    void oneTimeCodeByMail();
    void userUpdateAndSignOut();
    void expiredAndForeignTokensAreRefused();
    void accountsAndKeysPersistInTheDataFile();
    void passwordHashingLeavesOtherRequestsServed();
};

void TestAuth::signUpGivesASessionThatTheBackendAccepts()
{
    BackendFixture f;
    QVERIFY(f.started);
    const Reply r = f.client->post(QStringLiteral("/auth/v1/signup"),
                                   Json{{"email", "  Ana@Exemplo.COM "}, {"password", "segredo123"}, {"data", Json{{"nome", "Ana"}}}});
    QCOMPARE(r.status, 200);
    const Json s = r.json();
    QCOMPARE(readString(s, "token_type"), QStringLiteral("bearer"));
    QCOMPARE(readInt(s, "expires_in"), 3600);
    const Json user = readObject(s, "user");
    QCOMPARE(readString(user, "email"), QStringLiteral("ana@exemplo.com"));
    QCOMPARE(readString(readObject(user, "user_metadata"), "nome"), QStringLiteral("Ana"));
    QCOMPARE(readStringList(readObject(user, "app_metadata"), "providers"), QStringList{QStringLiteral("email")});
    QVERIFY(!readString(user, "email_confirmed_at").isEmpty());

    const Json claims = jwtClaims(readString(s, "access_token"));
    QCOMPARE(readString(claims, "sub"), readString(user, "id"));
    QCOMPARE(readString(claims, "role"), QStringLiteral("authenticated"));
    QCOMPARE(readString(claims, "email"), QStringLiteral("ana@exemplo.com"));
    QCOMPARE(readString(claims, "aal"), QStringLiteral("aal1"));
    QVERIFY(!readString(claims, "session_id").isEmpty());
    QCOMPARE(readInt(claims, "exp") - readInt(claims, "iat"), 3600);
    QCOMPARE(readInt(claims, "exp"), readInt(s, "expires_at"));

    const Reply me = f.client->get(QStringLiteral("/auth/v1/user"), readString(s, "access_token"));
    QCOMPARE(me.status, 200);
    QCOMPARE(readString(me.json(), "id"), readString(user, "id"));

    // The same address signs in with the password, spaces and case aside.
    const Reply login = f.client->post(QStringLiteral("/auth/v1/token?grant_type=password"),
                                       Json{{"email", " ANA@exemplo.com"}, {"password", "segredo123"}});
    QCOMPARE(login.status, 200);
    QCOMPARE(readString(readObject(login.json(), "user"), "id"), readString(user, "id"));
}

void TestAuth::refusals_data()
{
    QTest::addColumn<bool>("autoConfirm");
    QTest::addColumn<bool>("signupEnabled");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorCode");
    QTest::addColumn<bool>("oauthForm");
    // An account ana@exemplo.com / segredo123 exists in every row (confirmed unless
    // sign-ups need confirmation).
    const QString signup = QStringLiteral("/auth/v1/signup");
    const QString password = QStringLiteral("/auth/v1/token?grant_type=password");
    QTest::newRow("address taken") << true << true << signup << QByteArray(R"({"email":"ANA@exemplo.com","password":"outra123"})") << 422 << "user_already_exists" << false;
    QTest::newRow("short password") << true << true << signup << QByteArray(R"({"email":"bia@exemplo.com","password":"12345"})") << 422 << "weak_password" << false;
    QTest::newRow("no password") << true << true << signup << QByteArray(R"({"email":"bia@exemplo.com"})") << 422 << "validation_failed" << false;
    QTest::newRow("not an address") << true << true << signup << QByteArray(R"({"email":"bia@","password":"segredo123"})") << 400 << "validation_failed" << false;
    QTest::newRow("sign-ups closed") << true << false << signup << QByteArray(R"({"email":"bia@exemplo.com","password":"segredo123"})") << 422 << "signup_disabled" << false;
    QTest::newRow("malformed json") << true << true << signup << QByteArray(R"({"email":)") << 400 << "bad_json" << false;
    QTest::newRow("json not an object") << true << true << password << QByteArray(R"(["ana@exemplo.com"])") << 400 << "bad_json" << false;
    QTest::newRow("wrong password") << true << true << password << QByteArray(R"({"email":"ana@exemplo.com","password":"errada123"})") << 400 << "invalid_credentials" << true;
    QTest::newRow("unknown address") << true << true << password << QByteArray(R"({"email":"zed@exemplo.com","password":"segredo123"})") << 400 << "invalid_credentials" << true;
    QTest::newRow("password of the wrong type") << true << true << password << QByteArray(R"({"email":"ana@exemplo.com","password":123456})") << 400 << "validation_failed" << true;
    QTest::newRow("not confirmed") << false << true << password << QByteArray(R"({"email":"ana@exemplo.com","password":"segredo123"})") << 400 << "email_not_confirmed" << true;
    QTest::newRow("unknown grant") << true << true << QStringLiteral("/auth/v1/token?grant_type=magic") << QByteArray("{}") << 400 << "unsupported_grant_type" << false;
    QTest::newRow("unknown refresh token") << true << true << QStringLiteral("/auth/v1/token?grant_type=refresh_token") << QByteArray(R"({"refresh_token":"nada"})") << 400 << "refresh_token_not_found" << true;
    QTest::newRow("unknown auth code") << true << true << QStringLiteral("/auth/v1/token?grant_type=pkce") << QByteArray(R"({"auth_code":"x","code_verifier":"y"})") << 404 << "flow_state_not_found" << true;
    QTest::newRow("no bearer on logout") << true << true << QStringLiteral("/auth/v1/logout") << QByteArray() << 401 << "no_authorization" << false;
}

void TestAuth::refusals()
{
    QFETCH(bool, autoConfirm);
    QFETCH(bool, signupEnabled);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, errorCode);
    QFETCH(bool, oauthForm);
    auto options = BackendFixture::defaultOptions();
    options.autoConfirm = autoConfirm;
    BackendFixture setup(options);
    QVERIFY(setup.started);
    QCOMPARE(setup.client->post(QStringLiteral("/auth/v1/signup"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}}).status, 200);
    // Sign-ups are closed on a second backend (the account above is not needed there).
    BackendFixture *f = &setup;
    std::unique_ptr<BackendFixture> closed;
    if (!signupEnabled) {
        options.signupEnabled = false;
        closed = std::make_unique<BackendFixture>(options);
        QVERIFY(closed->started);
        f = closed.get();
    }
    const Reply r = f->client->send({"POST", path, body});
    QCOMPARE(r.status, status);
    const Json j = r.json();
    QCOMPARE(readInt(j, "code"), status);
    QCOMPARE(readString(j, "error_code"), errorCode);
    QVERIFY(!readString(j, "msg").isEmpty());
    QCOMPARE(j.contains("error_description"), oauthForm);
    if (oauthForm) {
        QCOMPARE(readString(j, "error"), QStringLiteral("invalid_grant"));
        QCOMPARE(readString(j, "error_description"), readString(j, "msg"));
    }
}

void TestAuth::everyCallNeedsThePublishableKey_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("auth without key") << "/auth/v1/user" << QByteArray() << "No API key found in request";
    QTest::newRow("rest without key") << "/rest/v1/olympiads" << QByteArray() << "No API key found in request";
    QTest::newRow("rpc without key") << "/rest/v1/rpc/fn_server_time" << QByteArray() << "No API key found in request";
    QTest::newRow("forged key") << "/rest/v1/olympiads" << QByteArray("eyJhbGciOiJIUzI1NiJ9.eyJyb2xlIjoiYW5vbiJ9.c2lnbmF0dXJl") << "Invalid API key";
    QTest::newRow("garbage key") << "/auth/v1/signup" << QByteArray("chave") << "Invalid API key";
}

void TestAuth::everyCallNeedsThePublishableKey()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, key);
    QFETCH(QString, message);
    BackendFixture f;
    Call call{"GET", path};
    call.withKey = false;
    if (!key.isEmpty())
        call.headers.append({"apikey", key});
    const Reply r = f.client->send(call);
    QCOMPARE(r.status, 401);
    QCOMPARE(r.text("message"), message);
}

void TestAuth::refreshTokensRotateAndAUsedOneEndsTheSession()
{
    BackendFixture f;
    const Json first = f.signUp(QStringLiteral("ana@exemplo.com"));
    const QString a = readString(first, "refresh_token");
    const QString refresh = QStringLiteral("/auth/v1/token?grant_type=refresh_token");
    const Reply second = f.client->post(refresh, Json{{"refresh_token", a}});
    QCOMPARE(second.status, 200);
    const QString b = second.text("refresh_token");
    QVERIFY(b != a);
    QCOMPARE(readString(jwtClaims(second.text("access_token")), "session_id"), readString(jwtClaims(readString(first, "access_token")), "session_id"));
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), second.text("access_token")).status, 200);

    const Reply reused = f.client->post(refresh, Json{{"refresh_token", a}});
    QCOMPARE(reused.status, 400);
    QCOMPARE(reused.text("error_code"), QStringLiteral("refresh_token_already_used"));
    // The reuse ended the session: its newest token and access token are gone too.
    const Reply afterReuse = f.client->post(refresh, Json{{"refresh_token", b}});
    QCOMPARE(afterReuse.status, 400);
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), second.text("access_token")).text("error_code"), QStringLiteral("session_not_found"));
    // Signing in again works.
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/token?grant_type=password"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}}).status, 200);
}

void TestAuth::googleSignInThroughTheConsentPage_data()
{
    QTest::addColumn<QString>("choice");        // an account's e-mail, or "refuse"
    QTest::addColumn<QString>("verifier");      // sent in the exchange
    QTest::addColumn<int>("exchangeStatus");    // 0: no exchange (refused)
    QTest::addColumn<QString>("errorCode");
    QTest::newRow("account picked") << "joao.pereira@kelvra.test" << kVerifier << 200 << "";
    QTest::newRow("wrong verifier") << "joao.pereira@kelvra.test" << QString(kVerifier).replace('0', '1') << 403 << "bad_code_verifier";
    QTest::newRow("refused") << "refuse" << kVerifier << 0 << "";
}

void TestAuth::googleSignInThroughTheConsentPage()
{
    QFETCH(QString, choice);
    QFETCH(QString, verifier);
    QFETCH(int, exchangeStatus);
    QFETCH(QString, errorCode);
    BackendFixture f;
    const QString redirect = QStringLiteral("http://localhost:8977/callback");
    Call start{"GET", QStringLiteral("/auth/v1/authorize?provider=google&redirect_to=%1&prompt=select_account&code_challenge=%2&code_challenge_method=s256")
                          .arg(enc(redirect), s256Challenge(kVerifier))};
    start.withKey = false; // a browser sends no key
    const Reply toConsent = f.client->send(start);
    QCOMPARE(toConsent.status, 302);

    // The browser follows to the consent page; the test picks what a person would click.
    Call page{"GET", QUrl(QString::fromUtf8(toConsent.header("location"))).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)};
    page.withKey = false;
    const Reply consent = f.client->send(page);
    QCOMPARE(consent.status, 200);
    const QString html = QString::fromUtf8(consent.body);
    QVERIFY(html.contains(QStringLiteral("lang=\"pt-BR\"")));
    QVERIFY(html.contains(QStringLiteral("João Pedro Pereira")));
    QVERIFY(html.contains(QStringLiteral(">Recusar<")));
    QString link;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = href.globalMatch(html); it.hasNext();) {
        const QString candidate = it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QUrlQuery q(QUrl(candidate).query());
        if (choice == QLatin1String("refuse") ? q.hasQueryItem(QStringLiteral("error")) : q.queryItemValue(QStringLiteral("account"), QUrl::FullyDecoded) == choice)
            link = candidate;
    }
    QVERIFY(!link.isEmpty());
    Call pick{"GET", QUrl(link).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)};
    pick.withKey = false;
    const Reply back = f.client->send(pick);
    QCOMPARE(back.status, 302);
    const QUrl location(QString::fromUtf8(back.header("location")));
    QCOMPARE(location.toString(QUrl::RemoveQuery), redirect);
    const QUrlQuery q = locationQuery(back);
    if (exchangeStatus == 0) {
        QCOMPARE(q.queryItemValue(QStringLiteral("error")), QStringLiteral("access_denied"));
        QVERIFY(!q.hasQueryItem(QStringLiteral("code")));
        return;
    }
    const QString code = q.queryItemValue(QStringLiteral("code"));
    QVERIFY(!code.isEmpty());
    // The consent page is spent with its choice.
    QCOMPARE(f.client->send(pick).status, 404);

    const Reply exchanged = f.client->post(QStringLiteral("/auth/v1/token?grant_type=pkce"), Json{{"auth_code", code}, {"code_verifier", verifier}});
    QCOMPARE(exchanged.status, exchangeStatus);
    if (exchangeStatus != 200) {
        QCOMPARE(exchanged.text("error_code"), errorCode);
    } else {
        const Json user = readObject(exchanged.json(), "user");
        QCOMPARE(readString(user, "email"), choice);
        QCOMPARE(readString(readObject(user, "app_metadata"), "provider"), QStringLiteral("google"));
        QCOMPARE(readString(readObject(user, "user_metadata"), "full_name"), QStringLiteral("João Pedro Pereira"));
    }
    // A code is good for one exchange only, whatever its outcome.
    const Reply again = f.client->post(QStringLiteral("/auth/v1/token?grant_type=pkce"), Json{{"auth_code", code}, {"code_verifier", kVerifier}});
    QCOMPARE(again.status, 404);
    QCOMPARE(again.text("error_code"), QStringLiteral("flow_state_not_found"));
}

void TestAuth::authorizeRefusesForeignRedirects()
{
    BackendFixture f;
    for (const QString &redirect : {QStringLiteral("https://evil.example/callback"), QStringLiteral("file:///etc/passwd"),
                                    QStringLiteral("http://localhost.evil.example/callback")}) {
        Call call{"GET", QStringLiteral("/auth/v1/authorize?provider=google&redirect_to=%1&code_challenge=%2&code_challenge_method=s256")
                             .arg(enc(redirect), s256Challenge(kVerifier))};
        call.withKey = false;
        const Reply r = f.client->send(call);
        QCOMPARE(r.status, 400);
        QCOMPARE(r.text("error_code"), QStringLiteral("validation_failed"));
    }
    Call github{"GET", QStringLiteral("/auth/v1/authorize?provider=github&redirect_to=%1").arg(enc(QStringLiteral("http://127.0.0.1:8976/callback")))};
    github.withKey = false;
    QCOMPARE(f.client->send(github).status, 400);
}

void TestAuth::confirmationMailWhenSignUpsNeedIt()
{
    auto options = BackendFixture::defaultOptions();
    options.autoConfirm = false;
    BackendFixture f(options);
    const Reply r = f.client->post(QStringLiteral("/auth/v1/signup?redirect_to=") + enc(QStringLiteral("com.kelvra.prod://login-callback")),
                                   Json{{"email", "bia@exemplo.com"}, {"password", "segredo123"},
                                        {"code_challenge", s256Challenge(kVerifier)}, {"code_challenge_method", "s256"}});
    QCOMPARE(r.status, 200);
    QVERIFY(!r.json().contains("access_token"));
    QVERIFY(readString(r.json(), "email_confirmed_at").isEmpty());
    const Json mails = outbox(*f.client, QStringLiteral("bia@exemplo.com"));
    QCOMPARE(mails.size(), size_t(1));
    QCOMPARE(readString(mails[0], "kind"), QStringLiteral("signup"));
    QVERIFY(readString(mails[0], "body").contains(QStringLiteral("confirmar seu e-mail")));
    // The application has nowhere to type a confirmation code: the mail offers only the link.
    QVERIFY(!readString(mails[0], "body").contains(readString(mails[0], "code")));

    // The link (which a browser opens, without key) confirms and hands a code back to the app.
    const QUrl link(readString(mails[0], "link"));
    Call open{"GET", link.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)};
    open.withKey = false;
    const Reply back = f.client->send(open);
    QCOMPARE(back.status, 303);
    QVERIFY(back.header("location").startsWith("com.kelvra.prod://login-callback?"));
    const QUrlQuery q = locationQuery(back);
    QCOMPARE(q.queryItemValue(QStringLiteral("type")), QStringLiteral("signup"));
    const Reply session = f.client->post(QStringLiteral("/auth/v1/token?grant_type=pkce"),
                                         Json{{"auth_code", q.queryItemValue(QStringLiteral("code"))}, {"code_verifier", kVerifier}});
    QCOMPARE(session.status, 200);
    QVERIFY(!readString(readObject(session.json(), "user"), "email_confirmed_at").isEmpty());
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/token?grant_type=password"), Json{{"email", "bia@exemplo.com"}, {"password", "segredo123"}}).status, 200);
    // The link is spent: opening it again goes back with an error.
    const Reply reopened = f.client->send(open);
    QCOMPARE(reopened.status, 303);
    QCOMPARE(locationQuery(reopened).queryItemValue(QStringLiteral("error_code")), QStringLiteral("otp_expired"));
}

void TestAuth::mailsAreRateLimitedPerAddressAndWrittenAsFiles()
{
    QTemporaryDir dir;
    backend::LocalBackendOptions options = BackendFixture::defaultOptions();
    options.autoConfirm = false;
    options.mailsPerWindow = 2;
    options.mailWindowSec = 600;
    options.mailFolder = dir.filePath(QStringLiteral("mail"));
    BackendFixture f(options);
    const auto recover = [&](const QString &email) {
        return f.client->post(QStringLiteral("/auth/v1/recover"), Json{{"email", email}});
    };
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/signup"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}}).status, 200);
    QCOMPARE(recover(QStringLiteral("ana@exemplo.com")).status, 200);
    // The third mail to the address within the window is refused, sign-up or recovery.
    const Reply third = recover(QStringLiteral("ANA@exemplo.com"));
    QCOMPARE(third.status, 429);
    QCOMPARE(readString(third.json(), "error_code"), QStringLiteral("over_email_send_rate_limit"));
    const Reply again = f.client->post(QStringLiteral("/auth/v1/signup"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}});
    QCOMPARE(again.status, 429);
    // An address without an account gets the same answers, so the limit tells nothing.
    QCOMPARE(recover(QStringLiteral("zed@exemplo.com")).status, 200);
    QCOMPARE(recover(QStringLiteral("zed@exemplo.com")).status, 200);
    QCOMPARE(recover(QStringLiteral("zed@exemplo.com")).status, 429);
    // A new sign-up refused by the limit creates no account.
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/signup"), Json{{"email", "zed@exemplo.com"}, {"password", "segredo123"}}).status, 429);
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/token?grant_type=password"), Json{{"email", "zed@exemplo.com"}, {"password", "segredo123"}}).status, 400);
    // Once the window has passed, mail goes out again.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", 601 * 1000}})}).status, 200);
    QCOMPARE(recover(QStringLiteral("ana@exemplo.com")).status, 200);

    // Every message sent is also a readable file, named by time and kind only.
    const QStringList files = QDir(options.mailFolder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 3);
    for (const QString &name : files) {
        QVERIFY2(!name.contains(QLatin1Char('@')), qPrintable(name));
        QVERIFY(name.endsWith(QLatin1String("-signup.txt")) || name.endsWith(QLatin1String("-recovery.txt")));
    }
    QFile last(QDir(options.mailFolder).filePath(files.last()));
    QVERIFY(last.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(last.readAll());
    QVERIFY(text.startsWith(QStringLiteral("Para: ana@exemplo.com\n")));
    const Json mails = outbox(*f.client, QStringLiteral("ana@exemplo.com"));
    QVERIFY(text.contains(readString(mails[mails.size() - 1], "link")));
}

void TestAuth::passwordRecoveryThroughTheMailedLink()
{
    BackendFixture f;
    const Json s = f.signUp(QStringLiteral("ana@exemplo.com"));
    QCOMPARE(f.client->get(QStringLiteral("/__test/outbox")).json()["messages"].size(), size_t(0));
    // No account: the same answer, and no mail.
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/recover"), Json{{"email", "zed@exemplo.com"}}).status, 200);
    QCOMPARE(outbox(*f.client, QStringLiteral("zed@exemplo.com")).size(), size_t(0));

    const Reply asked = f.client->post(QStringLiteral("/auth/v1/recover?redirect_to=") + enc(QStringLiteral("com.kelvra.prod://login-callback")),
                                       Json{{"email", " ana@exemplo.com "}, {"code_challenge", s256Challenge(kVerifier)}, {"code_challenge_method", "s256"}});
    QCOMPARE(asked.status, 200);
    const Json mails = outbox(*f.client, QStringLiteral("ana@exemplo.com"));
    QCOMPARE(mails.size(), size_t(1));
    QCOMPARE(readString(mails[0], "kind"), QStringLiteral("recovery"));
    QCOMPARE(readString(mails[0], "subject"), QStringLiteral("Redefinição de senha do Kelvra"));
    QVERIFY(!readString(mails[0], "body").contains(readString(mails[0], "code")));

    Call open{"GET", QUrl(readString(mails[0], "link")).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority)};
    open.withKey = false;
    const Reply back = f.client->send(open);
    QCOMPARE(back.status, 303);
    const QUrlQuery q = locationQuery(back);
    QCOMPARE(q.queryItemValue(QStringLiteral("type")), QStringLiteral("recovery"));
    const Reply session = f.client->post(QStringLiteral("/auth/v1/token?grant_type=pkce"),
                                         Json{{"auth_code", q.queryItemValue(QStringLiteral("code"))}, {"code_verifier", kVerifier}});
    QCOMPARE(session.status, 200);
    const Json amr = jwtClaims(session.text("access_token"))["amr"];
    QCOMPARE(readString(amr[0], "method"), QStringLiteral("recovery"));

    QCOMPARE(f.client->send({"PUT", QStringLiteral("/auth/v1/user"), toJsonBytes(Json{{"password", "novaSenha9"}}), {}, true, session.text("access_token")}).status, 200);
    const QString login = QStringLiteral("/auth/v1/token?grant_type=password");
    QCOMPARE(f.client->post(login, Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}}).status, 400);
    QCOMPARE(f.client->post(login, Json{{"email", "ana@exemplo.com"}, {"password", "novaSenha9"}}).status, 200);
    Q_UNUSED(s);
}

void TestAuth::oneTimeCodeByMail()
{
    BackendFixture f;
    const QString otp = QStringLiteral("/auth/v1/otp");
    const QString verify = QStringLiteral("/auth/v1/verify");
    // An unknown address with create_user off: refused, no account, no mail.
    const Reply refused = f.client->post(otp, Json{{"email", "resp@exemplo.com"}, {"create_user", false}});
    QCOMPARE(refused.status, 422);
    QCOMPARE(refused.text("error_code"), QStringLiteral("otp_disabled"));
    QCOMPARE(outbox(*f.client, QStringLiteral("resp@exemplo.com")).size(), size_t(0));

    QCOMPARE(f.client->post(otp, Json{{"email", "resp@exemplo.com"}, {"data", Json{{"account_kind", "guardian"}}}}).status, 200);
    QCOMPARE(f.client->post(otp, Json{{"email", "resp@exemplo.com"}}).status, 200);
    const Json mails = outbox(*f.client, QStringLiteral("resp@exemplo.com"));
    QCOMPARE(mails.size(), size_t(2));
    const QString oldCode = readString(mails[0], "code");
    const QString code = readString(mails[1], "code");
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    QVERIFY(eightDigits.match(code).hasMatch());
    QVERIFY(readString(mails[1], "body").contains(code));

    auto check = [&](const QString &c) { return f.client->post(verify, Json{{"type", "email"}, {"email", "resp@exemplo.com"}, {"token", c}}); };
    const QString wrong = code == QLatin1String("00000000") ? QStringLiteral("11111111") : QStringLiteral("00000000");
    QCOMPARE(check(wrong).text("error_code"), QStringLiteral("otp_expired"));
    if (oldCode != code)
        QCOMPARE(check(oldCode).status, 403); // a newer mail replaces the older code
    const Reply ok = check(code);
    QCOMPARE(ok.status, 200);
    QCOMPARE(readString(readObject(readObject(ok.json(), "user"), "user_metadata"), "account_kind"), QStringLiteral("guardian"));
    QVERIFY(!readString(readObject(ok.json(), "user"), "email_confirmed_at").isEmpty());
    QCOMPARE(check(code).status, 403); // one use

    // A code past its hour is refused.
    QCOMPARE(f.client->post(otp, Json{{"email", "resp@exemplo.com"}}).status, 200);
    const QString late = readString(outbox(*f.client, QStringLiteral("resp@exemplo.com")).back(), "code");
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", 3601 * 1000}})}).status, 200);
    QCOMPARE(check(late).status, 403);
}

void TestAuth::userUpdateAndSignOut()
{
    BackendFixture f;
    const Json s = f.signUp(QStringLiteral("ana@exemplo.com"), QStringLiteral("segredo123"), Json{{"nome", "Ana"}, {"cidade", "Recife"}});
    const QString token = readString(s, "access_token");
    auto put = [&](const Json &body, const QString &bearer) {
        return f.client->send({"PUT", QStringLiteral("/auth/v1/user"), toJsonBytes(body), {}, true, bearer});
    };
    const Reply meta = put(Json{{"data", Json{{"cidade", nullptr}, {"serie", 2}}}}, token);
    QCOMPARE(meta.status, 200);
    QCOMPARE(readObject(meta.json(), "user_metadata"), (Json{{"nome", "Ana"}, {"serie", 2}}));
    const Reply same = put(Json{{"password", "segredo123"}}, token);
    QCOMPARE(same.status, 422);
    QCOMPARE(same.text("error_code"), QStringLiteral("same_password"));
    // A refused change leaves everything as it was, the metadata in the same call too.
    QCOMPARE(put(Json{{"password", "123"}, {"data", Json{{"nome", "Outra"}}}}, token).text("error_code"), QStringLiteral("weak_password"));
    QCOMPARE(readString(readObject(f.client->get(QStringLiteral("/auth/v1/user"), token).json(), "user_metadata"), "nome"), QStringLiteral("Ana"));

    // A second session of the same user survives a local sign-out of the first.
    const Reply other = f.client->post(QStringLiteral("/auth/v1/token?grant_type=password"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}});
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/logout?scope=local"), Json::object(), token).status, 204);
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), token).text("error_code"), QStringLiteral("session_not_found"));
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"), Json{{"refresh_token", readString(s, "refresh_token")}}).status, 400);
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), other.text("access_token")).status, 200);
    // A global sign-out ends every session.
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/logout"), Json::object(), other.text("access_token")).status, 204);
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), other.text("access_token")).status, 403);
}

void TestAuth::expiredAndForeignTokensAreRefused()
{
    auto options = BackendFixture::defaultOptions();
    options.accessTokenLifetimeSec = 60;
    BackendFixture f(options);
    BackendFixture other;
    const Json s = f.signUp(QStringLiteral("ana@exemplo.com"));
    const QString token = readString(s, "access_token");
    QCOMPARE(readInt(s, "expires_in"), 60);
    const Json foreign = other.signUp(QStringLiteral("ana@exemplo.com"));
    const QString foreignToken = readString(foreign, "access_token");
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"), token).status, 200);

    const Reply forged = f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug"), foreignToken);
    QCOMPARE(forged.status, 401);
    QCOMPARE(forged.text("code"), QStringLiteral("PGRST301"));
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), foreignToken).text("error_code"), QStringLiteral("bad_jwt"));
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads"), QStringLiteral("nem.um.jwt")).status, 401);

    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", 61 * 1000}})}).status, 200);
    const Reply expired = f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug"), token);
    QCOMPARE(expired.status, 401);
    QCOMPARE(expired.text("code"), QStringLiteral("PGRST303"));
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), token).status, 403);
    // The refresh token still gives a fresh access token.
    const Reply refreshed = f.client->post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"), Json{{"refresh_token", readString(s, "refresh_token")}});
    QCOMPARE(refreshed.status, 200);
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), refreshed.text("access_token")).status, 200);
}

// Sign-ups and sign-ins hash their passwords (a tenth of a second and more each here, most
// of a second at the shipped strength) off the thread that serves every request: reads
// sent while several of them hash come back before any of them, and then they all succeed.
void TestAuth::passwordHashingLeavesOtherRequestsServed()
{
    backend::LocalBackendOptions options = BackendFixture::defaultOptions();
    options.passwordIterations = 100000;
    BackendFixture f(options);
    QVERIFY(f.started);
    QNetworkAccessManager students; // a connection for each, up to six
    const auto post = [&](const QString &path, const Json &body) {
        QNetworkRequest request(QUrl(f.backend->baseUrl().toString() + path));
        request.setRawHeader("apikey", f.backend->publishableKey().toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        return std::unique_ptr<QNetworkReply>(students.post(request, toJsonBytes(body)));
    };
    constexpr int kStudents = 3;
    const auto emailOf = [](int i) { return QStringLiteral("aluno%1@kelvra.test").arg(i); };
    const auto allFinished = [](const std::vector<std::unique_ptr<QNetworkReply>> &replies) {
        return std::all_of(replies.begin(), replies.end(), [](const auto &r) { return r->isFinished(); });
    };
    const auto noneFinished = [](const std::vector<std::unique_ptr<QNetworkReply>> &replies) {
        return std::none_of(replies.begin(), replies.end(), [](const auto &r) { return r->isFinished(); });
    };
    const auto sessionOf = [](QNetworkReply &r) {
        const Json session = parseJson(r.readAll()).value_or(Json());
        return r.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200 ? readString(session, "access_token") : QString();
    };

    std::vector<std::unique_ptr<QNetworkReply>> signUps;
    for (int i = 0; i < kStudents; ++i)
        signUps.push_back(post(QStringLiteral("/auth/v1/signup"), Json{{"email", emailOf(i)}, {"password", "senha-forte-42"}}));
    QVERIFY(waitUntil([&] { return f.backend->requestsAwaitingHashing() == kStudents; }, 20000));
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1")).status, 200);
    QVERIFY(noneFinished(signUps));
    QVERIFY(waitUntil([&] { return allFinished(signUps); }, 25000));
    QStringList tokens;
    for (const auto &r : signUps)
        tokens << sessionOf(*r);
    QVERIFY2(!tokens.contains(QString()), qPrintable(tokens.join(u' ')));

    // Sign-ins check the stored hash at the strength it was written with, off the thread
    // too, while a student reads the question bank.
    std::vector<std::unique_ptr<QNetworkReply>> signIns;
    for (int i = 0; i < kStudents; ++i)
        signIns.push_back(post(QStringLiteral("/auth/v1/token?grant_type=password"),
                               Json{{"email", emailOf(i)}, {"password", i == 0 ? "senha-errada-0" : "senha-forte-42"}}));
    QVERIFY(waitUntil([&] { return f.backend->requestsAwaitingHashing() == kStudents; }, 20000));
    const Reply bank = f.client->post(QStringLiteral("/rest/v1/rpc/get_filtered_questions_by_status"),
                                      Json{{"p_limit", 10}, {"p_offset", 0}}, tokens.at(1));
    QCOMPARE(bank.status, 200);
    QVERIFY(bank.json().is_array() && !bank.json().empty());
    QVERIFY(noneFinished(signIns));
    QVERIFY(waitUntil([&] { return allFinished(signIns); }, 25000));
    QCOMPARE(signIns.at(0)->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
    for (int i = 1; i < kStudents; ++i)
        QVERIFY(!sessionOf(*signIns.at(i)).isEmpty());
    QCOMPARE(f.backend->requestsAwaitingHashing(), 0);

    // A backend stopped while a sign-up hashes waits for it and answers no one later.
    const auto late = post(QStringLiteral("/auth/v1/signup"), Json{{"email", "tarde@kelvra.test"}, {"password", "senha-forte-42"}});
    QVERIFY(waitUntil([&] { return f.backend->requestsAwaitingHashing() == 1; }, 20000));
    f.backend->stop();
    QCOMPARE(f.backend->requestsAwaitingHashing(), 0);
    QVERIFY(waitUntil([&] { return late->isFinished(); }, 20000));
    QVERIFY(late->error() != QNetworkReply::NoError);
}

void TestAuth::accountsAndKeysPersistInTheDataFile()
{
    QTemporaryDir dir;
    auto options = BackendFixture::defaultOptions();
    options.dataFile = dir.filePath(QStringLiteral("backend.sqlite3"));
    QString key;
    QString refresh;
    qsizetype olympiads = 0;
    {
        BackendFixture first(options);
        QVERIFY(first.started);
        key = first.backend->publishableKey();
        refresh = readString(first.signUp(QStringLiteral("ana@exemplo.com")), "refresh_token");
        olympiads = qsizetype(first.client->get(QStringLiteral("/rest/v1/olympiads?select=id")).json().size());
    }
    BackendFixture second(options);
    QVERIFY(second.started);
    QCOMPARE(second.backend->publishableKey(), key);
    QCOMPARE(second.client->post(QStringLiteral("/auth/v1/token?grant_type=password"), Json{{"email", "ana@exemplo.com"}, {"password", "segredo123"}}).status, 200);
    QCOMPARE(second.client->post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"), Json{{"refresh_token", refresh}}).status, 200);
    // Password hashes and the signing secret are readable by their owner alone.
    QCOMPARE(QFile::permissions(options.dataFile) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    // The seed was loaded once, not again.
    QCOMPARE(qsizetype(second.client->get(QStringLiteral("/rest/v1/olympiads?select=id")).json().size()), olympiads);
    QVERIFY(olympiads >= 8);
    // A file that is not a database is refused at start with a reason.
    QFile junk(dir.filePath(QStringLiteral("junk.sqlite3")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    options.dataFile = junk.fileName();
    backend::LocalBackend broken(options);
    QVERIFY(!broken.start());
    QVERIFY(broken.errorString().contains(QStringLiteral("database")));
}

namespace kelvra::test {
std::unique_ptr<QObject> makeAuthTests()
{
    return std::make_unique<TestAuth>();
}
} // namespace kelvra::test

#include "tst_auth.moc"
