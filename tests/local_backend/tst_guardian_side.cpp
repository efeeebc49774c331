// The guardian's side of the local backend: invitations read, accepted and declined with
// the mailed token, the guardian account made by the server only, code and magic-link
// sign-in with their single use and attempt limit, the guardian procedures with their
// link checks, and the signed account deletion. Requests by the wrong party are refused.

#include "backend_fixture.h"

#include <QDir>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Used as text, not as the bytes its hex digits stand for: the 64 characters themselves are the
// HMAC key. The backend gets this same value through sideOptions, and signedHeaders must use it
// too or each signed request would be refused.
const QByteArray kSideSecret = QByteArray("6be75d17ebbdbf5b33ec0451dcd3").leftJustified(64, '0');

// What a request needs to act as one account: the access token for its session and the id by which
// other parties name it. An empty token or id means that the sign-up or sign-in did not succeed,
// which tests check before going on.
struct Party {
    QString token;
    QString id;
};

backend::LocalBackendOptions sideOptions()
{
    backend::LocalBackendOptions o = BackendFixture::defaultOptions();
    o.signingSecret = kSideSecret;
    return o;
}

// Drives the backend's test-only routes, which set its clock, profiles, usage, mail outage and
// maintenance directly. Callers compare the status themselves, apart from sideStudent, which drops
// it.
Reply sideControl(BackendFixture &f, const char *name, const Json &body)
{
    return f.client->send({"PUT", QStringLiteral("/__test/") + QLatin1String(name), toJsonBytes(body)});
}

// Sets the time the backend goes by; nothing here waits for real time. A failed QCOMPARE returns
// from this helper only, so the calling test records the failure but runs on.
void sideClock(BackendFixture &f, const char *iso)
{
    QCOMPARE(sideControl(f, "clock", Json{{"now", iso}}).status, 200);
}

// The guardian service's public routes: JSON in, no key, no session.
Reply side(BackendFixture &f, const char *path, const Json &body)
{
    return f.client->send({"POST", QStringLiteral("/guardian/") + QLatin1String(path), toJsonBytes(body),
                           {{"Content-Type", "application/json"}}, false});
}

// Calls a database procedure under the given session. Refusals come in two shapes that the tests
// tell apart: a wrong party shows in the reply's "message", while a bad argument shows in its
// "error".
Reply sideRpc(BackendFixture &f, const char *name, const Json &params, const QString &token)
{
    return f.client->post(QStringLiteral("/rest/v1/rpc/") + QLatin1String(name), params, token);
}

// The two signature headers, computed here from their definition.
QList<QPair<QByteArray, QByteArray>> signedHeaders(const QString &token, const QByteArray &body, const QByteArray &path,
                                                   qint64 ts)
{
    // Two steps: the token is hashed under the shared secret, and the raw digest, not its hex
    // form, becomes the key for the request's own signature. A signature is thus tied to one
    // session and cannot be reused with another token.
    const QByteArray userKey = QMessageAuthenticationCode::hash(token.toUtf8(), kSideSecret, QCryptographicHash::Sha256);
    const QByteArray tsText = QByteArray::number(ts);
    // The signed text is four parts joined by line feeds: POST, the path, the time in milliseconds
    // as decimal text, and the body. The body goes in byte for byte, so what is signed must be the
    // very bytes sent; writing the same JSON again with another key order would not match.
    const QByteArray sig = QMessageAuthenticationCode::hash("POST\n" + path + "\n" + tsText + "\n" + body, userKey,
                                                            QCryptographicHash::Sha256)
                               .toHex();
    return {{"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}, {"X-KV-Ts", tsText}, {"X-KV-Sig", sig}};
}

Reply signedPost(BackendFixture &f, const QByteArray &path, const QByteArray &body, const QString &token, qint64 ts)
{
    return f.client->send({"POST", QString::fromLatin1(path), body, signedHeaders(token, body, path, ts), false});
}

// Equals the time that init() gives the backend, in milliseconds. A test that moves the clock far
// and then signs a request must move this value along with it, as declineBlocksTheAddress does.
constexpr qint64 kTs = 1782907200000; // 2026-07-01T12:00:00Z

// Signs up an account and writes its profile through the test route. The month is fixed at
// January, so on the July 2026 clock the age is 2026 minus the year: 2013 gives 13, 2012 gives 14.
// The real name and the bio are marker texts, which tests search for in replies that must not
// carry them.
Party sideStudent(BackendFixture &f, const char *name, int birthYear)
{
    const Json session = f.signUp(QStringLiteral("%1@kelvra.test").arg(QLatin1String(name)));
    Party p{BackendFixture::accessToken(session), BackendFixture::userId(session)};
    // Without an id the sign-up failed and there is no profile to write. The caller gets the empty
    // Party and fails at its own first check.
    if (!p.id.isEmpty())
        (void)sideControl(f, "user_profile", Json{{"user_id", p.id}, {"username", name}, {"name", "Nome Secreto"},
                                                  {"birth_month", 1}, {"birth_year", birthYear}, {"bio", "bio secreta"}});
    return p;
}

// The token in the newest invitation mail to the address.
QString mailedToken(BackendFixture &f, const QString &email, const char *key = "t")
{
    // The outbox lists mails oldest first, so back() is the newest. That matters when one address
    // has had several, as when a guardian is invited for a second teen. No mail, or a link without
    // the asked parameter, gives an empty string.
    const Json mails = f.client->get(QStringLiteral("/__test/outbox?email=") + email).json()["messages"];
    if (!mails.is_array() || mails.empty())
        return {};
    // Only the link's query is read. Invitation links carry their token as t, sign-in links carry
    // their hash as th, which is what the key argument chooses.
    return QUrlQuery(QUrl(readString(mails.back(), "link")).query()).queryItemValue(QString::fromLatin1(key));
}

QString mailedCode(BackendFixture &f, const QString &email)
{
    // Gives the code of the newest mail only. An empty result means either that there is no mail
    // or that the newest one holds no code, so an older code is not picked up by mistake.
    const Json mails = f.client->get(QStringLiteral("/__test/outbox?email=") + email).json()["messages"];
    return mails.is_array() && !mails.empty() ? readString(mails.back(), "code") : QString();
}

// Signs with kTs, so it suits tests whose clock still stands at the start time. The email is a C
// string so that a test can send odd letter case exactly as typed.
Reply invite(BackendFixture &f, const Party &who, const char *email)
{
    return signedPost(f, "/guardian/link/invite", toJsonBytes(Json{{"email", email}}), who.token, kTs);
}

// Trades a one-time hash for a session. No address is sent: the hash alone finds the account. On
// success the body is the session that accessToken and userId read.
Reply verifyHash(BackendFixture &f, const QString &hash)
{
    return f.client->post(QStringLiteral("/auth/v1/verify"), Json{{"type", "magiclink"}, {"token_hash", hash}});
}

// A 13-year-old invites the address, and its holder accepts as the named guardian.
struct Linked {
    Party teen;
    Party guardian;
};

// Runs the real path instead of planting a link: sign-up, signed invitation, token taken from the
// mail, acceptance, then sign-in with the returned hash. If a step fails, the guardian's token
// stays empty, so callers that depend on the pair check it first.
Linked linkedPair(BackendFixture &f, const char *teenName, const char *guardianEmail)
{
    Linked out;
    out.teen = sideStudent(f, teenName, 2013);
    if (invite(f, out.teen, guardianEmail).status != 200)
        return out;
    // The spaces around the name are deliberate: later checks expect the trimmed form. Called
    // again with an address that already has a guardian account, this adds a link to that account
    // instead of making another.
    const Reply accepted = side(f, "invite/accept", Json{{"consent", true}, {"name", " Marta Souza "},
                                                        {"token", mailedToken(f, QString::fromLatin1(guardianEmail))}});
    const Json session = verifyHash(f, accepted.text("token_hash")).json();
    out.guardian = {BackendFixture::accessToken(session), BackendFixture::userId(session)};
    return out;
}

} // namespace

class TestGuardianSide : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and each data row, so accounts, mails, limits and the clock start
    // anew. The clock is set to the moment kTs stands for, which signed requests rely on.
    void init()
    {
        m_f = std::make_unique<BackendFixture>(sideOptions());
        QVERIFY(m_f->started);
        sideClock(*m_f, "2026-07-01T12:00:00Z");
    }
    void cleanup() { m_f.reset(); }

    void invitationTokenIsMailedOnlyAndViewTellsLittle();
    void acceptanceMakesTheGuardianAndSignsItInOnce();
    void acceptanceRefusals_data();
    void acceptanceRefusals();
    void twoAcceptsAtOnceLinkOnce();
    void declineBlocksTheAddress();
    void codeSignInOnlyForGuardians();
    void wrongCodesLockTheAddress();
    void loginLimitsAndMailOutage();
    void appMetadataIsTheServersOnly();
    void proceduresRefuseTheWrongParty_data();
    void proceduresRefuseTheWrongParty();
    void controlsAreCheckedLoggedAndEnforced();
    void birthDateAndEndingTheLink();
    void detailShowsOnlyWhatTheGuardianMaySee();
    void accountDeletionIsSignedAndEndsEveryLink();
    void maintenanceClosesTheGuardianRoutes();
    void everyMailFileCarriesItsLinkAndCode();

private:
    // Owned here and replaced for each test; cleanup() destroys it, so no backend outlives the
    // test that used it.
    std::unique_ptr<BackendFixture> m_f;
};

void TestGuardianSide::invitationTokenIsMailedOnlyAndViewTellsLittle()
{
    BackendFixture &f = *m_f;
    const Party teen = sideStudent(f, "bia", 2013);
    const Reply sent = invite(f, teen, "mae@kelvra.test");
    QCOMPARE(sent.status, 200);
    const QString token = mailedToken(f, QStringLiteral("mae@kelvra.test"));
    // 43 characters is what 32 bytes take in base64 without padding: 256 bits at 6 a character is
    // 42.67, rounded up. The pattern below allows the URL-safe alphabet only, so the token can
    // stand in a link unescaped.
    QCOMPARE(token.size(), 43);
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}$")).match(token).hasMatch());
    // The student never gets it back.
    QVERIFY(!sent.body.contains(token.toUtf8()));
    QVERIFY(!sideRpc(f, "me_guardian_status", Json::object(), teen.token).body.contains(token.toUtf8()));

    const Reply view = side(f, "invite/view", Json{{"token", token}});
    QCOMPARE(view.status, 200);
    const Json v = view.json();
    // The whole set of keys is compared, not just the expected ones looked up, so a field added to
    // this public reply fails here until someone decides it may be shown. Sorting makes the order
    // of the fields irrelevant.
    QStringList keys;
    for (auto it = v.begin(); it != v.end(); ++it)
        keys << QString::fromStdString(it.key());
    keys.sort();
    QCOMPARE(keys, (QStringList{"account", "avatar_config", "consent_text", "email", "expires_at", "status", "teen_linked",
                                "terms_version", "username"}));
    QCOMPARE(readString(v, "status"), QStringLiteral("pending"));
    QCOMPARE(readString(v, "username"), QStringLiteral("bia"));
    QCOMPARE(readString(v, "account"), QStringLiteral("none"));
    // Searches the raw bytes, so the real name, the bio or the student's id would be found at any
    // depth and under any key.
    QVERIFY(!view.body.contains("Nome Secreto") && !view.body.contains("bio secreta") && !view.body.contains(teen.id.toUtf8()));

    // Tokens that are not the mailed one are unknown, whatever their length.
    const QStringList others{QString(), token.left(42), QString(token + QLatin1Char('A')), QString(43, QLatin1Char('A')),
                             QString(token.left(42) + QLatin1Char('='))};
    // The cases are no token, one character short, one too long, the right length but wrong, and a
    // padding sign in the last place. One shared answer means that a caller cannot learn which
    // part of a guess was off.
    for (const QString &other : others)
        QCOMPARE(side(f, "invite/view", Json{{"token", other}}).text("error"), QStringLiteral("invite_not_found"));
    QCOMPARE(side(f, "invite/view", Json{{"token", 43}}).text("error"), QStringLiteral("invite_not_found"));

    // Past its seven days it reads as expired and can no longer be accepted.
    sideClock(f, "2026-07-08T12:00:01Z");
    // Sent on July 1 at 12:00:00, the invitation is one second past its seventh day. Viewing still
    // works and reports the state, while accepting is refused as closed.
    QCOMPARE(side(f, "invite/view", Json{{"token", token}}).text("status"), QStringLiteral("expired"));
    QCOMPARE(side(f, "invite/accept", Json{{"consent", true}, {"name", "Marta"}, {"token", token}}).text("error"),
             QStringLiteral("invite_closed"));
}

// Follows one invitation through to a working guardian account. The order matters: the token is
// spent by the first acceptance, and the hash that acceptance returns is spent by the first
// verify, so each repeat checks that the step before it was used up.
void TestGuardianSide::acceptanceMakesTheGuardianAndSignsItInOnce()
{
    BackendFixture &f = *m_f;
    const Party teen = sideStudent(f, "bia", 2013);
    // Invited with capitals, then looked up in lower case: the mail is found only if the backend
    // folds the address. The session's user below must show the folded form as well.
    QCOMPARE(invite(f, teen, "Mae@Kelvra.test").status, 200);
    const QString token = mailedToken(f, QStringLiteral("mae@kelvra.test"));
    const Reply accepted = side(f, "invite/accept", Json{{"consent", true}, {"name", "  Marta Souza  "}, {"token", token}});
    QCOMPARE(accepted.status, 200);
    const QString hash = accepted.text("token_hash");
    QCOMPARE(hash.size(), 43);
    // A second accept finds it used; the view says accepted and linked.
    QCOMPARE(side(f, "invite/accept", Json{{"consent", true}, {"name", "Marta"}, {"token", token}}).text("error"),
             QStringLiteral("invite_closed"));
    // The token is spent but still readable. Before acceptance the account field reads none for an
    // unknown address; now it reads guardian, because accepting made the account.
    const Json view = side(f, "invite/view", Json{{"token", token}}).json();
    QCOMPARE(readString(view, "status"), QStringLiteral("accepted"));
    QCOMPARE(readBool(view, "teen_linked"), true);
    QCOMPARE(readString(view, "account"), QStringLiteral("guardian"));

    const Reply session = verifyHash(f, hash);
    QCOMPARE(session.status, 200);
    const Json user = readObject(session.json(), "user");
    // The account kind sits in app_metadata, the part of the user that a client cannot write;
    // appMetadataIsTheServersOnly checks that side.
    QCOMPARE(readString(readObject(user, "app_metadata"), "account_kind"), QStringLiteral("guardian"));
    QCOMPARE(readString(user, "email"), QStringLiteral("mae@kelvra.test"));
    // The hash works once.
    QCOMPARE(verifyHash(f, hash).status, 403);
    // No password was set: a password sign-in with anything fails.
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/token?grant_type=password"), Json{{"email", "mae@kelvra.test"}, {"password", ""}}).status,
             400);

    const QString guardianToken = BackendFixture::accessToken(session.json());
    const Json me = sideRpc(f, "guardian_me", Json::object(), guardianToken).json();
    QCOMPARE(readString(me, "name"), QStringLiteral("Marta Souza"));
    QCOMPARE(me["teens"].size(), size_t(1));
    QCOMPARE(readString(me["teens"][0], "teen_id"), teen.id);
    // Every control starts off; the teen sees the guardian's name, and its current one.
    const Json detail = sideRpc(f, "guardian_teen_detail", Json{{"p_teen_id", teen.id}}, guardianToken).json();
    // Compared as a whole object, so a control that started on, or a new one added to the reply,
    // would fail. A null limit means that no daily limit is set.
    QCOMPARE(detail["controls"], Json::parse(R"({"allow_rankings":false,"allow_profile_details":false,"allow_ai":false,)"
                                             R"("allow_reminders":false,"daily_limit_minutes":null})"));
    QCOMPARE(readString(detail["events"][0], "kind"), QStringLiteral("linked"));
    QCOMPARE(sideRpc(f, "guardian_update_name", Json{{"p_name", " Marta S. "}}, guardianToken).json()["ok"], Json(true));
    const Json status = sideRpc(f, "me_guardian_status", Json::object(), teen.token).json();
    // The name is read from the guardian's account at the time of the call, not copied at
    // acceptance, so the rename just made shows here, trimmed.
    QCOMPARE(readString(status["link"], "guardian_name"), QStringLiteral("Marta S."));
    // " a " trims down to one letter, so the length is judged after trimming. Together with the 81
    // letters below, this tests both ends of the allowed length.
    for (const char *bad : {" a ", ""})
        QCOMPARE(sideRpc(f, "guardian_update_name", Json{{"p_name", bad}}, guardianToken).text("error"), QStringLiteral("invalid_name"));
    QCOMPARE(sideRpc(f, "guardian_update_name", Json{{"p_name", QString(81, QLatin1Char('a'))}}, guardianToken).text("error"),
             QStringLiteral("invalid_name"));
}

void TestGuardianSide::acceptanceRefusals_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("teenBirthYear");
    // The token is not known until the test has sent its own invitation, so the row holds the rest
    // of the body and the test fills the token in.
    QTest::addColumn<Json>("body"); // token added
    QTest::addColumn<QString>("error");
    const Json ok{{"consent", true}, {"name", "Marta"}};
    QTest::newRow("no consent") << "mae@kelvra.test" << 2013 << Json{{"name", "Marta"}} << "consent_required";
    // Consent must be the JSON value true. Text that merely reads "true" counts as no consent and
    // gets the same error as leaving it out.
    QTest::newRow("consent as text") << "mae@kelvra.test" << 2013 << Json{{"consent", "true"}, {"name", "Marta"}} << "consent_required";
    QTest::newRow("name of one letter after trimming") << "mae@kelvra.test" << 2013 << Json{{"consent", true}, {"name", "  M "}}
                                                       << "invalid_name";
    QTest::newRow("name of 81") << "mae@kelvra.test" << 2013 << Json{{"consent", true}, {"name", std::string(81, 'm')}} << "invalid_name";
    // The body is valid here; what is wrong is the address, which belongs to the student that the
    // test signs up before inviting. The last row is also valid in itself and fails through a
    // change of birth year.
    QTest::newRow("address of a student") << "colega@kelvra.test" << 2013 << ok << "email_is_student_account";
    QTest::newRow("teen now 16") << "mae@kelvra.test" << 2013 << ok << "guardian_not_required";
}

void TestGuardianSide::acceptanceRefusals()
{
    QFETCH(QString, address);
    QFETCH(int, teenBirthYear);
    QFETCH(Json, body);
    QFETCH(QString, error);
    BackendFixture &f = *m_f;
    (void)sideStudent(f, "colega", 2000);
    const Party teen = sideStudent(f, "bia", teenBirthYear);
    // The invitation goes out with 200 in each row, even to the address of a student. That refusal
    // comes only at acceptance, so the inviting student is not told that the address has an
    // account.
    QCOMPARE(invite(f, teen, address.toUtf8().constData()).status, 200);
    const QString token = mailedToken(f, address);
    // The year changes after the invitation, since a student of that age could not have sent one.
    // Born in 2009, the teen is at least 16 on the July 2026 clock whatever the month, so the open
    // invitation no longer has a purpose.
    if (error == QLatin1String("guardian_not_required"))
        QCOMPARE(sideControl(f, "user_profile", Json{{"user_id", teen.id}, {"birth_year", 2009}}).status, 204);
    body["token"] = token;
    QCOMPARE(side(f, "invite/accept", body).text("error"), error);
    // Nothing was linked and the invitation is still open.
    QCOMPARE(side(f, "invite/view", Json{{"token", token}}).text("status"), QStringLiteral("pending"));
    QVERIFY(sideRpc(f, "me_guardian_status", Json::object(), teen.token).json()["link"].is_null());
}

void TestGuardianSide::twoAcceptsAtOnceLinkOnce()
{
    BackendFixture &f = *m_f;
    const Party teen = sideStudent(f, "bia", 2013);
    QCOMPARE(invite(f, teen, "mae@kelvra.test").status, 200);
    // Both requests carry the same bytes and the same token, so only their timing can decide which
    // one wins.
    const QByteArray body = toJsonBytes(Json{{"consent", true}, {"name", "Marta"}, {"token", mailedToken(f, QStringLiteral("mae@kelvra.test"))}});
    // Two connections at once: one request each, answered one after the other.
    QNetworkAccessManager nam;
    QList<QNetworkReply *> replies;
    // post() only queues the request and returns, so both are under way before either has been
    // answered. The fixture's own client is not used because it hands back a finished reply.
    for (int i = 0; i < 2; ++i) {
        QNetworkRequest r(QUrl(f.client->base().toString() + QStringLiteral("/guardian/invite/accept")));
        r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        replies << nam.post(r, body);
    }
    // Runs the event loop until both replies are in; without it neither request would make
    // progress.
    QTRY_VERIFY(replies[0]->isFinished() && replies[1]->isFinished());
    QList<int> statuses{replies[0]->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                        replies[1]->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()};
    // Which request wins is not fixed, so the statuses are sorted before comparing: one 200 and
    // one 409, in whichever order they came.
    std::sort(statuses.begin(), statuses.end());
    QCOMPARE(statuses, (QList<int>{200, 409}));
    qDeleteAll(replies);
}

void TestGuardianSide::declineBlocksTheAddress()
{
    BackendFixture &f = *m_f;
    const Party teen = sideStudent(f, "bia", 2013);
    QCOMPARE(invite(f, teen, "mae@kelvra.test").status, 200);
    const QString token = mailedToken(f, QStringLiteral("mae@kelvra.test"));
    QCOMPARE(side(f, "invite/decline", Json{{"token", token}}).status, 200);
    // Declining spends the token just as accepting does. After it, both actions are refused as
    // closed, and only the view still answers.
    QCOMPARE(side(f, "invite/decline", Json{{"token", token}}).text("error"), QStringLiteral("invite_closed"));
    QCOMPARE(side(f, "invite/accept", Json{{"consent", true}, {"name", "Marta"}, {"token", token}}).text("error"),
             QStringLiteral("invite_closed"));
    QCOMPARE(side(f, "invite/view", Json{{"token", token}}).text("status"), QStringLiteral("declined"));
    // Another student cannot invite the address for 180 days either.
    const Party other = sideStudent(f, "caio", 2012);
    // Another student and another letter case: the block belongs to the folded address, not to the
    // pair of student and address that was declined.
    QCOMPARE(invite(f, other, "MAE@kelvra.test").text("error"), QStringLiteral("guardian_email_blocked"));
    sideClock(f, "2026-12-28T12:00:01Z");
    const Party later = sideStudent(f, "duda", 2012);
    // invite() would sign with a time 180 days behind the clock, so the request is signed here
    // with the clock's own time: the start, plus 180 days, plus 1000 ms. July 1 plus 180 days is
    // December 28. 180LL matters, as 15552000000 ms does not fit in 32 bits.
    QCOMPARE(signedPost(f, "/guardian/link/invite", toJsonBytes(Json{{"email", "mae@kelvra.test"}}), later.token, kTs + 180LL * 86400000 + 1000)
                 .status,
             200);
}

void TestGuardianSide::codeSignInOnlyForGuardians()
{
    BackendFixture &f = *m_f;
    const Linked pair = linkedPair(f, "bia", "mae@kelvra.test");
    QVERIFY(!pair.guardian.token.isEmpty());
    (void)f.client->remove(QStringLiteral("/__test/outbox"));
    // Every well-formed address gets the same answer; only the guardian gets mail.
    for (const char *address : {"mae@kelvra.test", "bia@kelvra.test", "ninguem@kelvra.test"})
        QCOMPARE(side(f, "login", Json{{"email", QStringLiteral("  %1 ").arg(QLatin1String(address))}}).status, 200);
    // The outbox was emptied after the pair was linked, so size 0 speaks of these sign-in requests
    // alone. The 200 given to each address reveals nothing; the missing mail is the only
    // difference.
    QCOMPARE(f.client->get(QStringLiteral("/__test/outbox?email=bia@kelvra.test")).json()["messages"].size(), size_t(0));
    QCOMPARE(f.client->get(QStringLiteral("/__test/outbox?email=ninguem@kelvra.test")).json()["messages"].size(), size_t(0));
    const QString code = mailedCode(f, QStringLiteral("mae@kelvra.test"));
    // Leading zeros belong to the code, so it is handled as text of exactly eight digits.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{8}$")).match(code).hasMatch());
    const QString linkHash = mailedToken(f, QStringLiteral("mae@kelvra.test"), "th");
    QVERIFY(f.client->get(QStringLiteral("/__test/outbox?email=mae@kelvra.test")).body.contains("/responsavel/entrar?th="));
    // The plain auth routes give a guardian address nothing (no code, no recovery).
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/otp"), Json{{"email", "mae@kelvra.test"}}).status, 200);
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/recover"), Json{{"email", "mae@kelvra.test"}}).status, 200);
    // The newest mail still holds the code from before, so neither plain route sent another one.
    // Their 200 alone would not show that.
    QCOMPARE(mailedCode(f, QStringLiteral("mae@kelvra.test")), code);

    // The code as "email"; a second use is refused; the link's hash still works once.
    const Reply first = f.client->post(QStringLiteral("/auth/v1/verify"), Json{{"type", "email"}, {"email", "MAE@kelvra.test"}, {"token", code}});
    // The address is matched without regard to case. Spending the code also spends the hash in the
    // same mail's link: both the second use of the code and the hash get 403 below.
    QCOMPARE(first.status, 200);
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/verify"), Json{{"type", "magiclink"}, {"email", "mae@kelvra.test"}, {"token", code}}).status,
             403);
    QCOMPARE(verifyHash(f, linkHash).status, 403); // the code and the link are one sign-in
    // A new code, valid for 15 minutes only.
    QCOMPARE(side(f, "login", Json{{"email", "mae@kelvra.test"}}).status, 200);
    // Read before the clock moves. The next step puts the clock at 12:15:01, one second past the
    // 15 minutes, so the refusal comes from age and not from an earlier use.
    const QString late = mailedCode(f, QStringLiteral("mae@kelvra.test"));
    sideClock(f, "2026-07-01T12:15:01Z");
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/verify"), Json{{"type", "email"}, {"email", "mae@kelvra.test"}, {"token", late}}).status,
             403);
    // Malformed addresses are told so.
    for (const Json &bad : {Json("sem-arroba"), Json(""), Json(42)})
        QCOMPARE(side(f, "login", Json{{"email", bad}}).text("error"), QStringLiteral("invalid_email"));
}

void TestGuardianSide::wrongCodesLockTheAddress()
{
    BackendFixture &f = *m_f;
    const Linked pair = linkedPair(f, "bia", "mae@kelvra.test");
    QVERIFY(!pair.guardian.token.isEmpty());
    QCOMPARE(side(f, "login", Json{{"email", "mae@kelvra.test"}}).status, 200);
    const QString code = mailedCode(f, QStringLiteral("mae@kelvra.test"));
    // Gives the status only, which is what separates a wrong code (403) from a locked address
    // (429).
    const auto attempt = [&](const QString &c, const char *type) {
        return f.client->post(QStringLiteral("/auth/v1/verify"), Json{{"type", type}, {"email", "mae@kelvra.test"}, {"token", c}}).status;
    };
    // Five wrong codes, each tried as both types as the application does: five attempts.
    for (int i = 0; i < 5; ++i) {
        // Adds 1 to 5 to the real code, so no attempt can hit it by chance. The remainder keeps
        // the sum within eight digits and the padding keeps its zeros: a code of 99999999 gives
        // 00000000 in the first round.
        const QString wrong = QStringLiteral("%1").arg((code.toInt() + 1 + i) % 100000000, 8, 10, QLatin1Char('0'));
        QCOMPARE(attempt(wrong, "email"), 403);
        QVERIFY(attempt(wrong, "magiclink") != 200); // after the fifth, the lock answers
        // In the first four rounds the same wrong code is sent three times, 12 requests in all,
        // and the fifth code is still answered 403. Repeats of one wrong code therefore do not
        // count as further attempts.
        if (i < 4)
            QCOMPARE(attempt(wrong, "magiclink"), 403);
    }
    // The right code is refused now, under either type, until the window ends.
    QCOMPARE(attempt(code, "email"), 429);
    QCOMPARE(attempt(code, "magiclink"), 429);
    sideClock(f, "2026-07-01T12:14:00Z");
    // Fourteen minutes in, the lock still holds, and the refused tries made meanwhile must not
    // open it.
    QCOMPARE(attempt(code, "email"), 429);
    // A student's address is not limited this way.
    const Party teen = pair.teen;
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/verify"), Json{{"type", "email"}, {"email", "bia@kelvra.test"}, {"token", "00000000"}}).status,
             403);
    (void)teen;
    sideClock(f, "2026-07-01T12:15:01Z");
    // The lock is over, but the first code has also passed its 15 minutes, so a new one is
    // requested. It works at once, which shows that the old wrong attempts no longer count.
    QCOMPARE(side(f, "login", Json{{"email", "mae@kelvra.test"}}).status, 200);
    QCOMPARE(attempt(mailedCode(f, QStringLiteral("mae@kelvra.test")), "email"), 200);
}

void TestGuardianSide::loginLimitsAndMailOutage()
{
    BackendFixture &f = *m_f;
    // The address belongs to no account and is limited all the same: five requests pass and the
    // sixth gets 429. The clock does not move, so all of them fall within one window.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(side(f, "login", Json{{"email", "alguem@kelvra.test"}}).status, 200);
    const Reply limited = side(f, "login", Json{{"email", "alguem@kelvra.test"}});
    QCOMPARE(limited.status, 429);
    QCOMPARE(limited.text("error"), QStringLiteral("rate_limited"));
    // One client over many addresses.
    int lastStatus = 200;
    // Each request names a new address, so the limit per address cannot be what stops it. The loop
    // ends at the first refusal; the test asks only that one comes within 16 requests, not at
    // which.
    for (int i = 0; i < 16 && lastStatus == 200; ++i)
        lastStatus = side(f, "login", Json{{"email", QStringLiteral("outro%1@kelvra.test").arg(i)}}).status;
    QCOMPARE(lastStatus, 429);
    // Sixteen minutes later the limits have run out. Without this step the 429 would hide the mail
    // outage tested next.
    sideClock(f, "2026-07-01T12:16:00Z");
    QCOMPARE(sideControl(f, "guardian_mail", Json{{"down", true}}).status, 204);
    // This address has no guardian account, yet the outage is reported to it too, so the 503 does
    // not give away who is a guardian.
    const Reply down = side(f, "login", Json{{"email", "alguem@kelvra.test"}});
    QCOMPARE(down.status, 503);
    QCOMPARE(down.text("error"), QStringLiteral("guardian_email_unavailable"));
}

void TestGuardianSide::appMetadataIsTheServersOnly()
{
    BackendFixture &f = *m_f;
    // The same claim is sent through each route that takes data from a client: sign-up, the user
    // update and the one-time code for a new address. None may turn it into the server's own
    // account kind.
    const Json data{{"account_kind", "guardian"}};
    const Json session = f.signUp(QStringLiteral("esperto@kelvra.test"), QStringLiteral("segredo123"), data);
    const QString token = BackendFixture::accessToken(session);
    QVERIFY(readString(readObject(readObject(session, "user"), "app_metadata"), "account_kind").isEmpty());
    // Sent as the signed-up user, so the update itself is allowed and returns 200. What is checked
    // is that the claim does not appear under app_metadata.
    const Reply updated = f.client->send({"PUT", QStringLiteral("/auth/v1/user"), toJsonBytes(Json{{"data", data}}),
                                          {{"Content-Type", "application/json"}}, true, token});
    QCOMPARE(updated.status, 200);
    QVERIFY(readString(readObject(updated.json(), "app_metadata"), "account_kind").isEmpty());
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/otp"), Json{{"email", "novo@kelvra.test"}, {"data", data}}).status, 200);
    // The address is new, so verifying this code creates its account, the third way in which the
    // claim could take effect.
    const QString code = mailedCode(f, QStringLiteral("novo@kelvra.test"));
    const Json otpSession = f.client->post(QStringLiteral("/auth/v1/verify"), Json{{"type", "email"}, {"email", "novo@kelvra.test"}, {"token", code}})
                                .json();
    QVERIFY(readString(readObject(readObject(otpSession, "user"), "app_metadata"), "account_kind").isEmpty());
    // Each of them is a student to the guardian procedures.
    for (const QString &t : {token, BackendFixture::accessToken(otpSession)})
        QCOMPARE(sideRpc(f, "guardian_me", Json::object(), t).json()["message"], Json("not_guardian"));
}

void TestGuardianSide::proceduresRefuseTheWrongParty_data()
{
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<Json>("params"); // "TEEN" stands for the first guardian's teen
    // The rows without p_teen_id act on the guardian's own account. The test runs the link checks
    // only for rows that name a teen.
    QTest::newRow("me") << "guardian_me" << Json::object();
    QTest::newRow("detail") << "guardian_teen_detail" << Json{{"p_teen_id", "TEEN"}};
    QTest::newRow("controls") << "guardian_update_controls" << Json{{"p_teen_id", "TEEN"}, {"p_controls", {{"allow_ai", true}}}};
    QTest::newRow("birth date") << "guardian_set_teen_birth_date" << Json{{"p_teen_id", "TEEN"}, {"p_month", 3}, {"p_year", 2012}};
    QTest::newRow("end link") << "guardian_end_link" << Json{{"p_teen_id", "TEEN"}};
    QTest::newRow("name") << "guardian_update_name" << Json{{"p_name", "Outra Pessoa"}};
}

void TestGuardianSide::proceduresRefuseTheWrongParty()
{
    QFETCH(QString, procedure);
    QFETCH(Json, params);
    BackendFixture &f = *m_f;
    // Two complete pairs that share nothing, so the second guardian is a real one with a real
    // link, just not to the first teen.
    const Linked a = linkedPair(f, "bia", "mae@kelvra.test");
    const Linked b = linkedPair(f, "caio", "pai@kelvra.test");
    QVERIFY(!a.guardian.token.isEmpty() && !b.guardian.token.isEmpty());
    // Ids are made anew for each row, so the placeholder can only be replaced here.
    if (params.contains("p_teen_id"))
        params["p_teen_id"] = a.teen.id;
    // Kept in a variable because sideRpc takes a plain pointer; the bytes must outlive each call
    // below.
    const QByteArray name = procedure.toUtf8();
    // A student, even the teen itself.
    for (const Party &who : {a.teen, b.teen})
        QCOMPARE(sideRpc(f, name.constData(), params, who.token).json()["message"], Json("not_guardian"));
    // Without a session.
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/rpc/") + procedure, params).status, 401);
    if (params.contains("p_teen_id")) {
        // Another guardian's teen, an unknown teen and no teen read alike.
        QCOMPARE(sideRpc(f, name.constData(), params, b.guardian.token).json()["message"], Json("link_not_found"));
        Json unknown = params;
        unknown["p_teen_id"] = "00000000-0000-0000-0000-000000000000";
        QCOMPARE(sideRpc(f, name.constData(), unknown, b.guardian.token).json()["message"], Json("link_not_found"));
        // A number where an id belongs must read like a teen who does not exist, not as an error
        // of its own.
        unknown["p_teen_id"] = 7;
        QCOMPARE(sideRpc(f, name.constData(), unknown, b.guardian.token).json()["message"], Json("link_not_found"));
    }
    // Nothing of the first link changed, and its guardian still reads it.
    const Json detail = sideRpc(f, "guardian_teen_detail", Json{{"p_teen_id", a.teen.id}}, a.guardian.token).json();
    QCOMPARE(readString(detail["teen"], "teen_id"), a.teen.id);
    QCOMPARE(detail["controls"]["allow_ai"], Json(false));
    // The last data row tried to set another name; the one given at acceptance must still stand.
    QCOMPARE(readString(sideRpc(f, "guardian_me", Json::object(), a.guardian.token).json(), "name"), QStringLiteral("Marta Souza"));
    // The student's invite routes refuse a guardian.
    QCOMPARE(invite(f, a.guardian, "alguem@kelvra.test").text("error"), QStringLiteral("guardian_not_required"));
}

void TestGuardianSide::controlsAreCheckedLoggedAndEnforced()
{
    BackendFixture &f = *m_f;
    const Linked p = linkedPair(f, "bia", "mae@kelvra.test");
    const QString t = p.guardian.token;
    // Changes controls for the linked teen as the guardian and gives back the whole reply, so a
    // caller can read either the error or the resulting controls.
    const auto set = [&](const Json &controls) {
        return sideRpc(f, "guardian_update_controls", Json{{"p_teen_id", p.teen.id}, {"p_controls", controls}}, t).json();
    };
    struct Case {
        Json controls;
        const char *error;
    };
    // 14 and 721 lie just outside the allowed 15 to 720 minutes; 30.5 is not whole and "60" is not
    // a number. The rest break the rule of one known control per call: text for a switch, an
    // unknown name, two at once and none.
    const Case refused[] = {{Json{{"daily_limit_minutes", 14}}, "invalid_limit"},
                            {Json{{"daily_limit_minutes", 721}}, "invalid_limit"},
                            {Json{{"daily_limit_minutes", 30.5}}, "invalid_limit"},
                            {Json{{"daily_limit_minutes", "60"}}, "invalid_limit"},
                            {Json{{"allow_rankings", "true"}}, "invalid_controls"},
                            {Json{{"allow_purchases", true}}, "invalid_controls"},
                            {Json{{"allow_rankings", true}, {"allow_reminders", true}}, "invalid_controls"},
                            {Json::object(), "invalid_controls"}};
    for (const Case &c : refused)
        QCOMPARE(readString(set(c.controls), "error"), QString::fromLatin1(c.error));

    // 45.0 is whole, though JSON holds it as a real, so it is taken as 45 where 30.5 was refused.
    // The next two calls take the end values 720 and 15 themselves.
    Json reply = set(Json{{"daily_limit_minutes", 45.0}});
    QCOMPARE(reply["ok"], Json(true));
    QCOMPARE(reply["controls"]["daily_limit_minutes"], Json(45));
    QCOMPARE(set(Json{{"daily_limit_minutes", 720}})["controls"]["daily_limit_minutes"], Json(720));
    QCOMPARE(set(Json{{"daily_limit_minutes", 15}})["controls"]["daily_limit_minutes"], Json(15));
    // Under 14 the AI tutor stays closed.
    QCOMPARE(set(Json{{"allow_ai", true}})["controls"]["allow_ai"], Json(false));
    QCOMPARE(set(Json{{"allow_rankings", true}})["controls"]["allow_rankings"], Json(true));
    QCOMPARE(set(Json{{"allow_reminders", true}})["controls"]["allow_reminders"], Json(true));

    // The student's status reads what the guardian set.
    const Json status = sideRpc(f, "me_guardian_status", Json::object(), p.teen.token).json();
    // The last limit set wins. The student's view uses its own names, rankings and ai, for what
    // the guardian's side calls allow_rankings and allow_ai.
    QCOMPARE(status["controls"]["daily_limit_minutes"], Json(15));
    QCOMPARE(status["controls"]["rankings"], Json(true));
    QCOMPARE(status["controls"]["ai"], Json(false));
    const Json ping = sideRpc(f, "me_usage_ping", Json{{"p_seconds", 60}}, p.teen.token).json();
    // 15 minutes times 60: the student's side counts the limit in seconds.
    QCOMPARE(ping["limit_seconds"], Json(900));
    // Each change is one event {key: value}, newest first.
    const Json events = sideRpc(f, "guardian_teen_detail", Json{{"p_teen_id", p.teen.id}}, t).json()["events"];
    // Newest first, the entries are reminders, rankings, AI, 15, 720, 45 and linked. So 45 sits at
    // index 5 only if the AI request was logged although it changed nothing, and if none of the
    // eight refused calls left an entry.
    QCOMPARE(readString(events[0], "kind"), QStringLiteral("controls_changed"));
    QCOMPARE(events[0]["details"], Json::parse(R"({"allow_reminders":true})"));
    QCOMPARE(events[5]["details"], Json::parse(R"({"daily_limit_minutes":45})"));
    QCOMPARE(readString(events.back(), "kind"), QStringLiteral("linked"));
    // From 14 the guardian may open it.
    QCOMPARE(sideControl(f, "user_profile", Json{{"user_id", p.teen.id}, {"birth_year", 2012}}).status, 204);
    // Born in January 2012 the teen is 14 on this clock. The same call that gave false at 13 now
    // gives true, and the student's status follows.
    QCOMPARE(set(Json{{"allow_ai", true}})["controls"]["allow_ai"], Json(true));
    QCOMPARE(sideRpc(f, "me_guardian_status", Json::object(), p.teen.token).json()["controls"]["ai"], Json(true));
}

void TestGuardianSide::birthDateAndEndingTheLink()
{
    BackendFixture &f = *m_f;
    const Linked p = linkedPair(f, "bia", "mae@kelvra.test");
    const Linked q = linkedPair(f, "caio", "mae@kelvra.test"); // the same guardian, a second teen
    const QString t = p.guardian.token;
    // The second acceptance through the same address gives the same account id, so one guardian
    // session covers both teens for the rest of the test.
    QCOMPARE(q.guardian.id, p.guardian.id);
    // Month and year are passed as Json so that a text month can be sent as well as a number.
    const auto birth = [&](const QString &teen, const Json &month, const Json &year) {
        return sideRpc(f, "guardian_set_teen_birth_date", Json{{"p_teen_id", teen}, {"p_month", month}, {"p_year", year}}, t).json();
    };
    QCOMPARE(readString(birth(p.teen.id, 13, 2012), "error"), QStringLiteral("implausible_date"));
    QCOMPARE(readString(birth(p.teen.id, 0, 2012), "error"), QStringLiteral("implausible_date"));
    // August 2026 lies after the test's clock, so this is a birth date in the future.
    QCOMPARE(readString(birth(p.teen.id, 8, 2026), "error"), QStringLiteral("implausible_date"));
    QCOMPARE(readString(birth(p.teen.id, "3", 2012), "error"), QStringLiteral("implausible_date"));
    QCOMPARE(readString(birth(p.teen.id, 1, 1800), "error"), QStringLiteral("implausible_date"));
    // January 2015 is a possible date but makes the teen 11, so it gets a different error from the
    // impossible ones.
    QCOMPARE(readString(birth(p.teen.id, 1, 2015), "error"), QStringLiteral("age_below_minimum"));
    // March 2012 gives 14, so the link stays and the bracket becomes 14_15. June 2010, tried
    // further down, gives 16 and ends the link in the same call.
    Json r = birth(p.teen.id, 3, 2012);
    QCOMPARE(r, Json::parse(R"({"ok":true,"link_ended":false})"));
    const Json detail = sideRpc(f, "guardian_teen_detail", Json{{"p_teen_id", p.teen.id}}, t).json();
    QCOMPARE(detail["teen"]["birth_month"], Json(3));
    QCOMPARE(readString(detail["teen"], "bracket"), QStringLiteral("14_15"));
    QCOMPARE(readString(detail["events"][0], "kind"), QStringLiteral("birth_date_changed"));
    // 16 ends the supervision.
    QCOMPARE(birth(p.teen.id, 6, 2010), Json::parse(R"({"ok":true,"link_ended":true})"));
    // Once ended, the link reads to the guardian as if it had never been there, while the teen
    // still sees why it ended.
    QCOMPARE(sideRpc(f, "guardian_teen_detail", Json{{"p_teen_id", p.teen.id}}, t).json()["message"], Json("link_not_found"));
    QCOMPARE(readString(sideRpc(f, "me_guardian_status", Json::object(), p.teen.token).json()["last_ended"], "reason"),
             QStringLiteral("birth_date"));

    // Ending the second link: the teen is back to the locked controls and reads "guardian".
    sideClock(f, "2026-07-01T12:05:00Z");
    // The clock was moved five minutes on before this call, so the two endings have different
    // times and their order in recently_ended below is certain: caio first, then bia.
    QCOMPARE(sideRpc(f, "guardian_end_link", Json{{"p_teen_id", q.teen.id}}, t).status, 200);
    const Json status = sideRpc(f, "me_guardian_status", Json::object(), q.teen.token).json();
    QVERIFY(status["link"].is_null());
    QCOMPARE(readString(status["last_ended"], "reason"), QStringLiteral("guardian"));
    QCOMPARE(status["controls"]["rankings"], Json(false));
    QCOMPARE(status["controls"]["ai"], Json(false));
    QCOMPARE(sideRpc(f, "guardian_end_link", Json{{"p_teen_id", q.teen.id}}, t).json()["message"], Json("link_not_found"));
    const Json me = sideRpc(f, "guardian_me", Json::object(), t).json();
    QCOMPARE(me["teens"].size(), size_t(0));
    QCOMPARE(me["recently_ended"].size(), size_t(2));
    QCOMPARE(readString(me["recently_ended"][0], "username"), QStringLiteral("caio"));
    QCOMPARE(readString(me["recently_ended"][1], "reason"), QStringLiteral("birth_date"));
    // Thirty days on, the list is empty.
    sideClock(f, "2026-08-01T12:00:00Z");
    // August 1 at 12:00 is more than thirty days after both endings, the later of which came on
    // July 1 at 12:05.
    QCOMPARE(sideRpc(f, "guardian_me", Json::object(), t).json()["recently_ended"].size(), size_t(0));
}

void TestGuardianSide::detailShowsOnlyWhatTheGuardianMaySee()
{
    BackendFixture &f = *m_f;
    const Linked p = linkedPair(f, "bia", "mae@kelvra.test");
    // On the test's clock the two adults are 36 and 25 and the classmate is 14. The classmate
    // follows the teen too, but must be missing from the list of adults.
    const Party adult = sideStudent(f, "adulto", 1990);
    const Party minor = sideStudent(f, "colega", 2012);
    const Party follower = sideStudent(f, "fa", 2001);
    for (const auto &[from, to] : {std::pair{adult.id, p.teen.id}, std::pair{p.teen.id, adult.id}, std::pair{minor.id, p.teen.id},
                                   std::pair{follower.id, p.teen.id}}) {
        // follow_user acts for whoever holds the token, so the nested choice picks the session
        // that belongs to "from". Dividing the status by 100 accepts any 2xx answer.
        QCOMPARE(sideRpc(f, "follow_user", Json{{"p_target_user_id", to}},
                         from == adult.id ? adult.token : from == minor.id ? minor.token : from == follower.id ? follower.token : p.teen.token)
                     .status / 100,
                 2);
    }
    QCOMPARE(sideControl(f, "usage_today", Json{{"user_id", p.teen.id}, {"seconds", 1800}}).status, 204);
    const Json d = sideRpc(f, "guardian_teen_detail", Json{{"p_teen_id", p.teen.id}}, p.guardian.token).json();
    // Always fourteen entries, oldest first and today last. Days without use are present with 0
    // seconds, so a reader need not fill in gaps.
    QCOMPARE(d["usage"].size(), size_t(14));
    QCOMPARE(readString(d["usage"].back(), "day"), QStringLiteral("2026-07-01"));
    QCOMPARE(d["usage"].back()["seconds"], Json(1800));
    QCOMPARE(d["usage"][0]["seconds"], Json(0));
    QStringList adults;
    // Each adult becomes one line of name and kinds, so a single comparison covers who is listed
    // and in which direction they follow. The first follows and is followed; the second only
    // follows the teen.
    for (const Json &a : d["adults"])
        adults << readString(a, "username") + QLatin1Char(':') + QString::fromStdString(a["kinds"].dump());
    adults.sort();
    QCOMPARE(adults, (QStringList{R"(adulto:["follows","followed_by"])", R"(fa:["followed_by"])"}));
    QVERIFY(d["suspension"].is_null());
    // Nothing the teen studied, answered or wrote.
    QStringList top;
    for (auto it = d.begin(); it != d.end(); ++it)
        top << QString::fromStdString(it.key());
    top.sort();
    // The full set of top-level keys is fixed, so a new section about the teen cannot reach the
    // guardian without this list being changed.
    QCOMPARE(top, (QStringList{"adults", "controls", "events", "link", "privacy", "suspension", "teen", "usage"}));
    QVERIFY(!toJsonBytes(d).contains("bio secreta"));
    const Json me = sideRpc(f, "guardian_me", Json::object(), p.guardian.token).json();
    QCOMPARE(me["teens"][0]["usage_today_seconds"], Json(1800));
    QCOMPARE(readString(me["teens"][0], "bracket"), QStringLiteral("under_14"));
}

void TestGuardianSide::accountDeletionIsSignedAndEndsEveryLink()
{
    BackendFixture &f = *m_f;
    const Linked p = linkedPair(f, "bia", "mae@kelvra.test");
    const QString t = p.guardian.token;
    const QByteArray body = toJsonBytes(Json{{"confirmation", "OFKHJXL DVSBQ NUZWO"}});
    QByteArray changed = body;
    // The third byte from the end is the last letter of the phrase, just before the closing quote
    // and brace. The altered body is still valid JSON of the same length, so only the signature
    // can tell it apart.
    changed[changed.size() - 3] = 'P';
    // Unsigned, signed over another body, and signed for a student: each refused.
    QCOMPARE(f.client->send({"POST", QStringLiteral("/guardian/account/delete"), body,
                             {{"Authorization", "Bearer " + t.toUtf8()}, {"Content-Type", "application/json"}}, false})
                 .status,
             401);
    // Signed over the original body but sent with the altered one. The 401 shows that the
    // signature covers the content and not just the token and the path.
    auto headers = signedHeaders(t, body, "/guardian/account/delete", kTs);
    QCOMPARE(f.client->send({"POST", QStringLiteral("/guardian/account/delete"), changed, headers, false}).status, 401);
    // The student's signature is valid, so this request gets past the signature check and is
    // refused for the kind of account instead.
    QCOMPARE(signedPost(f, "/guardian/account/delete", body, p.teen.token, kTs).text("error"), QStringLiteral("not_guardian"));
    // The phrase must match in letter case too. This request and the next are signed one and two
    // milliseconds later, so no two requests in the test carry the same signature.
    QCOMPARE(signedPost(f, "/guardian/account/delete", toJsonBytes(Json{{"confirmation", "ofkhjxl dvsbq nuzwo"}}), t, kTs + 1).status, 400);
    QCOMPARE(signedPost(f, "/guardian/account/delete", body, t, kTs + 2).status, 200);
    // The link ended, the session is gone, the account too.
    QCOMPARE(readString(sideRpc(f, "me_guardian_status", Json::object(), p.teen.token).json()["last_ended"], "reason"),
             QStringLiteral("guardian"));
    QCOMPARE(f.client->get(QStringLiteral("/auth/v1/user"), t).status, 403);
    // Sign-in answers 200 to any well-formed address, so the status says nothing here. That no
    // code is mailed is what shows that the guardian account is gone.
    QCOMPARE(side(f, "login", Json{{"email", "mae@kelvra.test"}}).status, 200);
    QVERIFY(mailedCode(f, QStringLiteral("mae@kelvra.test")).isEmpty());
}

void TestGuardianSide::maintenanceClosesTheGuardianRoutes()
{
    BackendFixture &f = *m_f;
    const Party teen = sideStudent(f, "bia", 2013);
    QCOMPARE(invite(f, teen, "mae@kelvra.test").status, 200);
    const QString token = mailedToken(f, QStringLiteral("mae@kelvra.test"));
    // The window runs from 11:00 to 13:00 and the clock stands at 12:00. The invitation was sent
    // before the window was set, so its token is valid throughout.
    const Json window{{"full", Json{{"id", "g1"}, {"starts_at", "2026-07-01T11:00:00Z"}, {"ends_at", "2026-07-01T13:00:00Z"}}},
                      {"features", Json::object()}};
    QCOMPARE(sideControl(f, "edge/status", window).status, 204);
    for (const char *path : {"invite/view", "invite/accept", "invite/decline", "login"}) {
        // One body holds the fields of all four routes, so a missing field cannot be the cause of
        // a refusal.
        const Reply r = side(f, path, Json{{"token", token}, {"email", "mae@kelvra.test"}, {"consent", true}, {"name", "Marta"}});
        QCOMPARE(r.status, 503);
        QCOMPARE(r.text("error"), QStringLiteral("maintenance_active"));
    }
    sideClock(f, "2026-07-01T13:00:00Z");
    // At exactly 13:00:00 the window is already over, as its end is not part of it. The invitation
    // still reads pending, so the accept and decline sent during maintenance had no effect.
    QCOMPARE(side(f, "invite/view", Json{{"token", token}}).text("status"), QStringLiteral("pending"));
}

// Each kind of mail the backend sends, as the file a person opens under the mail folder:
// the link the outbox holds for it is in the file, and a code only where the mail offers one.
void TestGuardianSide::everyMailFileCarriesItsLinkAndCode()
{
    // Removes the folder and the mail files in it when the test ends. It is declared before the
    // backend that writes there, so it is destroyed after it.
    QTemporaryDir dir;
    backend::LocalBackendOptions options = sideOptions();
    // Sign-up now needs the mailed code, which makes the backend send the sign-up mail that this
    // test wants to see. The option has to be set before the start, so the test runs a backend of
    // its own beside the one from init().
    options.autoConfirm = false;
    options.mailFolder = dir.filePath(QStringLiteral("mail"));
    BackendFixture f(options);
    QVERIFY(f.started);
    sideClock(f, "2026-07-01T12:00:00Z");
    // The student confirms the sign-up with the mailed code, then asks for a new password.
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/signup"), Json{{"email", "caio@kelvra.test"}, {"password", "segredo123"}}).status, 200);
    const QString signupCode = mailedCode(f, QStringLiteral("caio@kelvra.test"));
    const Json session = f.client->post(QStringLiteral("/auth/v1/verify"),
                                        Json{{"type", "signup"}, {"email", "caio@kelvra.test"}, {"token", signupCode}}).json();
    // Put together by hand because sideStudent expects a session straight from the sign-up, and
    // here one exists only after the code has been verified.
    const Party teen{BackendFixture::accessToken(session), BackendFixture::userId(session)};
    QVERIFY2(!teen.id.isEmpty(), session.dump().c_str());
    QCOMPARE(sideControl(f, "user_profile", Json{{"user_id", teen.id}, {"username", "caio"}, {"birth_month", 1}, {"birth_year", 2013}}).status, 204);
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/recover"), Json{{"email", "caio@kelvra.test"}}).status, 200);
    QCOMPARE(f.client->post(QStringLiteral("/auth/v1/otp"), Json{{"email", "outra@kelvra.test"}}).status, 200);
    QCOMPARE(invite(f, teen, "mae@kelvra.test").status, 200);
    const Reply accepted = side(f, "invite/accept", Json{{"consent", true}, {"name", "Marta"}, {"token", mailedToken(f, QStringLiteral("mae@kelvra.test"))}});
    QCOMPARE(accepted.status, 200);
    QCOMPARE(side(f, "login", Json{{"email", "mae@kelvra.test"}}).status, 200);

    const Json mails = f.client->get(QStringLiteral("/__test/outbox")).json()["messages"];
    const QStringList files = QDir(options.mailFolder).entryList(QDir::Files, QDir::Name);
    // One file for each mail in the outbox. Together with the check of one file per kind below,
    // this leaves no file unaccounted for.
    QCOMPARE(qsizetype(mails.size()), files.size());
    const QSet<QString> codeKinds{QStringLiteral("magiclink"), QStringLiteral("guardian_login")};
    QSet<QString> kinds;
    for (size_t i = 0; i < mails.size(); ++i) {
        const QString kind = readString(mails[i], "kind");
        kinds << kind;
        // The clock stands still: one file of each kind, named by it.
        const QStringList named = files.filter(QRegularExpression(QStringLiteral("-%1\\.txt$").arg(kind)));
        QCOMPARE(named.size(), 1);
        QFile file(QDir(options.mailFolder).filePath(named.front()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString link = readString(mails[i], "link");
        // The link is compared with the one the outbox reports, so the file a person opens and the
        // data that the tests read must agree.
        QVERIFY2(!link.isEmpty() && text.contains(link), qPrintable(kind + QStringLiteral(" mail file lacks its link")));
        // A code stands in the file exactly when the mail offers one to type; the sign-up
        // and recovery mails keep theirs behind the link only.
        const QString code = readString(mails[i], "code");
        const bool offersCode = codeKinds.contains(kind);
        // An equality, so it fails both when an offered code is missing and when a withheld one
        // appears: the sign-up mail has a code in the outbox that the file must not show. The
        // empty check comes first because any text contains an empty string.
        QVERIFY2(offersCode == (!code.isEmpty() && text.contains(code)),
                 qPrintable(QStringLiteral("%1 mail file: code shown %2, offered %3").arg(kind).arg(text.contains(code)).arg(offersCode)));
        // Also catches a file that prints the label for a code while the outbox holds none to
        // search for.
        QVERIFY2(offersCode || !text.contains(QStringLiteral("Código:")), qPrintable(kind + QStringLiteral(" mail file offers a code")));
    }
    // Checks that the requests above really produced all five kinds; without it, a kind that was
    // not sent would simply be skipped by the loop.
    QCOMPARE(kinds, (QSet<QString>{QStringLiteral("signup"), QStringLiteral("recovery"), QStringLiteral("magiclink"),
                                  QStringLiteral("guardian_invite"), QStringLiteral("guardian_login")}));
}

namespace kelvra::test {
std::unique_ptr<QObject> makeGuardianSideTests()
{
    return std::make_unique<TestGuardianSide>();
}
} // namespace kelvra::test

#include "tst_guardian_side.moc"
