/*
 * Answers the account calls: sign-up, password, refresh and PKCE grants, mailed links and codes, a
 * local consent page in place of Google's, and the signed-in user's own data. handle() builds one
 * Impl per request and runs the matching route inside a database transaction; a route refuses by
 * throwing AuthFailure, caught within the transaction so that earlier writes stay. Mail routes
 * store a token with issueLink(), later spent by spendToken(), and the browser login goes from
 * authorize to consent to callback. Sign-ins end in startSession(), directly or through an
 * authorisation code that pkceGrant() redeems.
 */
#include "local_backend/server/auth_service.h"

#include "local_backend/server/jwt.h"
#include "local_backend/server/log_categories.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrlQuery>
#include <QUuid>

namespace kelvra::backend {

namespace {

// Covers a mailed link and its code alike. The text of the one-time-code mail names this hour in
// words, so change both together.
constexpr qint64 kLinkLifetimeSec = 3600;
// Ten minutes, for two kinds of row: a provider login waiting at the consent page, and an
// authorisation code waiting for pkceGrant().
constexpr qint64 kFlowLifetimeSec = 600;
// Counted in QString units, not bytes. The weak_password messages spell the 6 out, and
// passwordWork() tests the same limit, so that no hashing is planned for a password that will be
// refused.
constexpr int kMinPasswordLength = 6;
// A guardian account's wrong codes: after this many distinct ones within the window,
// every code for the address is refused until the window has passed.
constexpr int kGuardianWrongCodes = 5;
constexpr qint64 kGuardianCodeWindowSec = 15 * 60;
const QString kAppRedirect = QStringLiteral("com.kelvra.prod://login-callback");

// A refusal of an auth call. Token grants also carry the OAuth keys ("error",
// "error_description") that older clients read.
struct AuthFailure {
    // Used twice: as the HTTP status and as "code" in the body.
    int status;
    QString errorCode;
    QString message;
    bool grant = false;
    // Further keys for the body, such as the "weak_password" object with its reasons.
    Json extra = Json::object();
};

// Leaves the route at once, and handle() turns the thrown value into the response. Rows written
// before the call are kept, so a route has to refuse before it writes anything that a refusal
// should not leave behind.
[[noreturn]] void refuse(int status, const QString &code, const QString &message, Json extra = Json::object())
{
    throw AuthFailure{status, code, message, false, std::move(extra)};
}

// The same for token grants: the flag makes failureResponse() add the OAuth keys.
[[noreturn]] void refuseGrant(int status, const QString &code, const QString &message)
{
    throw AuthFailure{status, code, message, true, Json::object()};
}

HttpResponse failureResponse(const AuthFailure &f)
{
    Json body{{"code", f.status}, {"error_code", f.errorCode}, {"msg", f.message}};
    if (f.grant) {
        body["error"] = "invalid_grant";
        body["error_description"] = f.message;
    }
    // Merged last, so an extra key with the name of a standard one would replace it.
    for (auto it = f.extra.begin(); it != f.extra.end(); ++it)
        body[it.key()] = it.value();
    return HttpResponse::json(f.status, body);
}

// The length is given in bytes before encoding: 24 random bytes become 32 base64url characters,
// which need no padding. The bytes come from the system's generator, not from a seeded one.
QString randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i)
        raw[i] = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(jwt::base64Url(raw));
}

// The tables keep this SHA-256 hex text in place of refresh tokens, link tokens, codes and login
// states. A lookup digests what the client sends and compares for equality, so both sides must
// digest exactly the same text.
QString digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Drawn from 0 to 99999999 and padded on the left with zeros, so 4217 is mailed as 00004217. The
// code is text from here on: reading it as a number would lose the zeros and change its digest.
QString eightDigitCode()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(100000000), 8, 10, QLatin1Char('0'));
}

bool isValidEmail(const QString &email)
{
    static const QRegularExpression re(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"));
    return email.size() <= 255 && re.match(email).hasMatch();
}

QString normalEmail(const Json &body)
{
    return readString(body, "email").trimmed().toLower();
}

// Redirects go only back to the application or to a loopback address.
bool isAllowedRedirect(const QString &text)
{
    // StrictMode makes a malformed address invalid instead of letting QUrl repair it. After that
    // only the scheme and the host are compared, so a loopback address may have whatever port and
    // path it likes.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    if (url.scheme() == QLatin1String("com.kelvra.prod"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    // QUrl::host() returns an IPv6 host without its square brackets, hence the bare form here.
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1");
}

// Without the parameter the application's own address is used. The routes call this before they
// write, so a refused address leaves no rows behind.
QString redirectTarget(const HttpRequest &request)
{
    const QString given = request.queryValue(QStringLiteral("redirect_to"));
    if (given.isEmpty())
        return kAppRedirect;
    if (!isAllowedRedirect(given))
        refuse(400, QStringLiteral("validation_failed"), QStringLiteral("redirect_to is not an allowed address"));
    return given;
}

QByteArray withQuery(const QString &base, const QList<QPair<QString, QString>> &items)
{
    QUrl url(base);
    QUrlQuery q(url);
    for (const auto &[k, v] : items)
        q.addQueryItem(k, QString::fromLatin1(QUrl::toPercentEncoding(v)));
    url.setQuery(q);
    return url.toEncoded();
}

QByteArray withFragment(const QString &base, const QList<QPair<QString, QString>> &items)
{
    QStringList parts;
    for (const auto &[k, v] : items)
        parts << k + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(v));
    // A fragment already in the base is dropped, so the result has exactly one. The items are
    // joined as in a query, for example #access_token=...&expires_at=..., and percent-encoding
    // keeps an & inside a value from splitting it.
    return QUrl(base).toEncoded(QUrl::RemoveFragment) + '#' + parts.join(QLatin1Char('&')).toLatin1();
}

struct PkceChallenge {
    QString challenge;
    QString method; // "s256" or "plain"; empty when the client uses no PKCE
};

// Without a challenge the result is empty and the method is not even looked at; callers test the
// challenge to tell whether the client uses PKCE. The method is compared in lower case, so "S256"
// is accepted, and it defaults to s256 when left out.
PkceChallenge challengeOf(const Json &body)
{
    PkceChallenge c;
    c.challenge = readString(body, "code_challenge");
    if (c.challenge.isEmpty())
        return c;
    c.method = readString(body, "code_challenge_method", QStringLiteral("s256")).toLower();
    if (c.method != QLatin1String("s256") && c.method != QLatin1String("plain"))
        refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Invalid code_challenge_method"));
    return c;
}

QString htmlEscape(const QString &text)
{
    return text.toHtmlEscaped();
}

// A snapshot of one auth_users row. Updates to the table do not reach it, so routes read the user
// again with userById() before answering with fields they have just changed.
struct UserRow {
    QString id;
    QString email;
    QString passwordHash;
    // The whole row is kept for the timestamps that userJson() copies from it.
    Json row;
    Json appMeta = Json::object();
    Json userMeta = Json::object();
    [[nodiscard]] bool confirmed() const { return row.contains("email_confirmed_at") && !row["email_confirmed_at"].is_null(); }
    // Written by the guardian service only; the client can never set app metadata.
    [[nodiscard]] bool guardian() const { return readString(appMeta, "account_kind") == QLatin1String("guardian"); }
};

// Both metadata columns hold JSON text; text that cannot be parsed counts as an empty object, so
// the account stays usable.
UserRow toUser(const Json &row)
{
    UserRow u;
    u.row = row;
    u.id = readString(row, "id");
    u.email = readString(row, "email");
    u.passwordHash = readString(row, "password_hash");
    u.appMeta = parseJson(readString(row, "app_metadata")).value_or(Json::object());
    u.userMeta = parseJson(readString(row, "user_metadata")).value_or(Json::object());
    return u;
}

// A missing key and a stored null come out the same, which lets userJson() read optional columns
// without testing for them first.
Json jsonOrNull(const Json &row, const char *key)
{
    return row.contains(key) ? row[key] : Json(nullptr);
}

} // namespace

HttpResponse authErrorResponse(int status, const QString &errorCode, const QString &message)
{
    return failureResponse(AuthFailure{status, errorCode, message});
}

// The state of a single request. It refers to the service and the request without owning them, so
// it must not outlive the call that built it. The time is read once, which makes the timestamps
// and expiry checks of one request agree with each other.
struct AuthService::Impl {
    AuthService &s;
    const HttpRequest &request;
    QDateTime now;

    [[nodiscard]] QString issuer() const { return s.m_base.toString() + QStringLiteral("/auth/v1"); }

    // An empty body counts as an empty object, so the route itself reports which field is missing.
    // Valid JSON that is not an object, such as [1], is refused like unreadable text. Each call
    // parses again, so routes keep the result.
    Json body() const
    {
        if (request.body.trimmed().isEmpty())
            return Json::object();
        auto parsed = parseJson(request.body);
        if (!parsed || !parsed->is_object())
            refuse(400, QStringLiteral("bad_json"), QStringLiteral("Could not parse request body as JSON"));
        return *parsed;
    }

    std::optional<UserRow> userById(const QString &id) const
    {
        auto row = s.m_db.one(QStringLiteral("SELECT * FROM auth_users WHERE id = ?"), {id});
        return row ? std::optional(toUser(*row)) : std::nullopt;
    }

    std::optional<UserRow> userByEmail(const QString &email) const
    {
        auto row = s.m_db.one(QStringLiteral("SELECT * FROM auth_users WHERE email = ?"), {email});
        return row ? std::optional(toUser(*row)) : std::nullopt;
    }

    // The caller must first have found that the address has no account. An empty hash is stored as
    // NULL, and passwordGrant() refuses such an account until updateUser() sets a password. The
    // row is read back, so the returned user has what the table really holds.
    UserRow createUser(const QString &email, const QString &passwordHash, Json userMeta, const QString &provider, bool confirmed)
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // A Google sign-up starts with {"provider":"google","providers":["google"]}. addProvider()
        // later extends the list but leaves "provider" as the first one.
        const Json appMeta{{"provider", provider}, {"providers", Json::array({provider})}};
        const QString t = isoUtc(now);
        s.m_db.exec(QStringLiteral("INSERT INTO auth_users(id, email, password_hash, email_confirmed_at, app_metadata, user_metadata, created_at, updated_at) "
                                   "VALUES(?,?,?,?,?,?,?,?)"),
                    {id, email, passwordHash.isEmpty() ? QVariant() : QVariant(passwordHash), confirmed ? QVariant(t) : QVariant(),
                     toJsonText(appMeta), toJsonText(userMeta.is_object() ? userMeta : Json::object()), t, t});
        return *userById(id);
    }

    // Changes the caller's copy as well as the table. With ["email"] stored, a Google sign-in
    // gives ["email","google"]; the next one finds the name and returns without a write.
    void addProvider(UserRow &user, const QString &provider)
    {
        Json providers = user.appMeta.contains("providers") ? user.appMeta["providers"] : Json::array();
        for (const Json &p : providers) {
            if (p == provider.toStdString())
                return;
        }
        providers.push_back(provider);
        user.appMeta["providers"] = providers;
        s.m_db.exec(QStringLiteral("UPDATE auth_users SET app_metadata = ?, updated_at = ? WHERE id = ?"),
                    {toJsonText(user.appMeta), isoUtc(now), user.id});
    }

    // The coalesce keeps the time of the first confirmation when a later link or code proves the
    // address again. The caller's copy is not touched and still shows the old value.
    void confirmEmail(const UserRow &user)
    {
        s.m_db.exec(QStringLiteral("UPDATE auth_users SET email_confirmed_at = coalesce(email_confirmed_at, ?), updated_at = ? WHERE id = ?"),
                    {isoUtc(now), isoUtc(now), user.id});
    }

    // The account in the form clients receive, both from the user calls and inside a token reply.
    // Fields are picked one by one and the password hash is not among them; keep it so when adding
    // columns to auth_users.
    Json userJson(const UserRow &user) const
    {
        const Json &r = user.row;
        Json identities = Json::array();
        // Identities are worked out from the provider list in the app metadata, one per provider.
        // A provider missing there would not show, which is why providerCallback() calls
        // addProvider() for an existing account.
        for (const Json &p : user.appMeta.value("providers", Json::array())) {
            const std::string provider = p.is_string() ? p.get<std::string>() : std::string();
            Json data{{"email", user.email.toStdString()}, {"email_verified", user.confirmed()}, {"sub", user.id.toStdString()}};
            if (provider == "google") {
                for (const char *k : {"full_name", "name", "avatar_url"}) {
                    if (user.userMeta.contains(k))
                        data[k] = user.userMeta[k];
                }
            }
            // The id is cut from a digest of user id and provider, so the same identity has the
            // same id in each reply without being stored.
            identities.push_back(Json{{"identity_id", digest(user.id + QString::fromStdString(provider)).left(32).toStdString()},
                                      {"id", user.id.toStdString()},
                                      {"user_id", user.id.toStdString()},
                                      {"identity_data", data},
                                      {"provider", provider},
                                      {"last_sign_in_at", jsonOrNull(r, "last_sign_in_at")},
                                      {"created_at", r["created_at"]},
                                      {"updated_at", r["updated_at"]},
                                      {"email", user.email.toStdString()}});
        }
        Json u{{"id", user.id.toStdString()},
               {"aud", "authenticated"},
               {"role", "authenticated"},
               {"email", user.email.toStdString()},
               {"email_confirmed_at", jsonOrNull(r, "email_confirmed_at")},
               {"phone", ""},
               {"confirmed_at", jsonOrNull(r, "email_confirmed_at")}};
        // The two "sent" times are left out when unset, unlike last_sign_in_at below, which is
        // sent as null.
        if (!jsonOrNull(r, "confirmation_sent_at").is_null())
            u["confirmation_sent_at"] = r["confirmation_sent_at"];
        if (!jsonOrNull(r, "recovery_sent_at").is_null())
            u["recovery_sent_at"] = r["recovery_sent_at"];
        u["last_sign_in_at"] = jsonOrNull(r, "last_sign_in_at");
        u["app_metadata"] = user.appMeta;
        u["user_metadata"] = user.userMeta;
        u["identities"] = identities;
        u["created_at"] = r["created_at"];
        u["updated_at"] = r["updated_at"];
        u["is_anonymous"] = false;
        return u;
    }

    // The token itself exists only in the returned value, since the table gets its digest. It has
    // to go out in this reply, as it cannot be read back later.
    QString newRefreshToken(const QString &sessionId)
    {
        const QString token = randomToken(24);
        s.m_db.exec(QStringLiteral("INSERT INTO auth_refresh_tokens(token_hash, session_id, revoked, created_at) VALUES(?,?,0,?)"),
                    {digest(token), sessionId, isoUtc(now)});
        return token;
    }

    // Signs the access token and wraps it with the refresh token and the user. It writes nothing:
    // the session and its refresh token must already be stored.
    Json tokenReply(const UserRow &user, const QString &sessionId, const QString &refreshToken, const QString &method, qint64 authTime)
    {
        // The same expiry goes into the claim and into the reply: issued at 1000 with a lifetime
        // of 3600, both say 4600. authTime is separate from iat, because a refreshed token is new
        // while its sign-in is old.
        const qint64 iat = now.toSecsSinceEpoch();
        const qint64 exp = iat + s.m_settings.accessTokenLifetimeSec;
        const Json claims{{"iss", issuer().toStdString()},
                          {"sub", user.id.toStdString()},
                          {"aud", "authenticated"},
                          {"exp", exp},
                          {"iat", iat},
                          {"email", user.email.toStdString()},
                          {"phone", ""},
                          {"app_metadata", user.appMeta},
                          {"user_metadata", user.userMeta},
                          {"role", "authenticated"},
                          {"aal", "aal1"},
                          {"amr", Json::array({Json{{"method", method.toStdString()}, {"timestamp", authTime}}})},
                          {"session_id", sessionId.toStdString()},
                          {"is_anonymous", false}};
        return Json{{"access_token", QString::fromLatin1(jwt::sign(claims, s.m_keys.secret())).toStdString()},
                    {"token_type", "bearer"},
                    {"expires_in", s.m_settings.accessTokenLifetimeSec},
                    {"expires_at", exp},
                    {"refresh_token", refreshToken.toStdString()},
                    {"user", userJson(user)}};
    }

    // A new session for the user, signed in by the given method.
    Json startSession(const QString &userId, const QString &method)
    {
        // The user must exist. The session row is written before the refresh token that names it,
        // and last_sign_in_at before the user is read again, so that the reply already shows this
        // sign-in.
        const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const qint64 authTime = now.toSecsSinceEpoch();
        s.m_db.exec(QStringLiteral("INSERT INTO auth_sessions(id, user_id, aal, amr_method, auth_time, created_at) VALUES(?,?,?,?,?,?)"),
                    {sessionId, userId, QStringLiteral("aal1"), method, authTime, isoUtc(now)});
        s.m_db.exec(QStringLiteral("UPDATE auth_users SET last_sign_in_at = ?, updated_at = ? WHERE id = ?"), {isoUtc(now), isoUtc(now), userId});
        const QString refresh = newRefreshToken(sessionId);
        return tokenReply(*userById(userId), sessionId, refresh, method, authTime);
    }

    // Keeps one link per kind and user; the link also has an eight-digit code, which only
    // the one-time-code mail tells: the application takes codes at that sign-in only.
    struct IssuedLink {
        QString link;
        QString code;
    };
    // Replaces the user's earlier token of the same kind, so a link from an older mail stops
    // working once a new one is issued. It sends nothing; the caller writes the mail.
    IssuedLink issueLink(const UserRow &user, const QString &kind, const QString &redirectTo, const PkceChallenge &pkce)
    {
        const QString token = randomToken(24);
        const QString code = eightDigitCode();
        s.m_db.exec(QStringLiteral("DELETE FROM auth_one_time_tokens WHERE user_id = ? AND kind = ?"), {user.id, kind});
        // The code is digested together with the user id, as "id:code". Eight digits may repeat
        // between users, and the id keeps one user's code from matching another's row;
        // verifyCode() must build the same text. The link token is long enough to be digested
        // alone.
        s.m_db.exec(QStringLiteral("INSERT INTO auth_one_time_tokens(link_hash, code_hash, user_id, kind, redirect_to, code_challenge, challenge_method, expires_at, created_at) "
                                   "VALUES(?,?,?,?,?,?,?,?,?)"),
                    {digest(token), digest(user.id + QLatin1Char(':') + code), user.id, kind, redirectTo,
                     pkce.challenge.isEmpty() ? QVariant() : QVariant(pkce.challenge),
                     pkce.method.isEmpty() ? QVariant() : QVariant(pkce.method), now.toSecsSinceEpoch() + kLinkLifetimeSec, isoUtc(now)});
        // redirect_to also travels in the link, because verifyLink() needs an address to report to
        // when the token's row is already gone.
        const QByteArray link = withQuery(s.m_base.toString() + QStringLiteral("/auth/v1/verify"),
                                          {{QStringLiteral("token"), token}, {QStringLiteral("type"), kind}, {QStringLiteral("redirect_to"), redirectTo}});
        return {QString::fromLatin1(link), code};
    }

    // Counts one more confirmation or recovery mail asked for the address, refusing it
    // when the window already holds the limit. Unknown addresses count too, so the limit
    // tells nothing about which addresses have accounts.
    void spendMailAllowance(const QString &email, const QString &kind)
    {
        // The window slides with the clock and both kinds of mail share it, as the query does not
        // look at the kind. With a limit of 3, counts of 0, 1 and 2 pass and the fourth request is
        // refused. A refused request is not recorded, so asking again does not prolong the wait.
        const qint64 nowSec = now.toSecsSinceEpoch();
        const qint64 since = nowSec - s.m_settings.mailWindowSec;
        const auto row = s.m_db.one(QStringLiteral("SELECT COUNT(*) AS n FROM auth_mail_requests WHERE email = ? AND requested_at > ?"),
                                    {email, since});
        const qint64 sent = row ? readInt(*row, "n") : 0;
        if (sent >= s.m_settings.mailsPerWindow)
            refuse(429, QStringLiteral("over_email_send_rate_limit"), QStringLiteral("email rate limit exceeded"));
        s.m_db.exec(QStringLiteral("INSERT INTO auth_mail_requests(email, kind, requested_at) VALUES(?,?,?)"), {email, kind, nowSec});
    }

    // Does not check the mail limit: the caller runs spendMailAllowance() first. The text gives
    // the link alone, while the code goes to the outbox only as a field beside it. The passed user
    // stays as it was, so signup() reads it again for confirmation_sent_at.
    void sendConfirmation(const UserRow &user, const QString &redirectTo, const PkceChallenge &pkce)
    {
        const IssuedLink l = issueLink(user, QStringLiteral("signup"), redirectTo, pkce);
        s.m_db.exec(QStringLiteral("UPDATE auth_users SET confirmation_sent_at = ? WHERE id = ?"), {isoUtc(now), user.id});
        s.m_outbox.send({user.email, QStringLiteral("signup"), QStringLiteral("Confirme seu cadastro no Kelvra"),
                         QStringLiteral("Olá!\n\nPara confirmar seu e-mail no Kelvra, abra este link:\n%1\n\n"
                                        "Se você não criou uma conta, ignore esta mensagem.").arg(l.link),
                         l.link, l.code},
                        now);
    }

    // --- routes -------------------------------------------------------------------

    HttpResponse signup()
    {
        // With autoConfirm the reply is a full session; otherwise it is the user alone, and the
        // session comes later when the mailed link or code is verified. The checks go from cheap
        // to costly: the password is hashed only after everything else has passed.
        const Json b = body();
        const QString email = normalEmail(b);
        const QString password = readString(b, "password");
        const PkceChallenge pkce = challengeOf(b);
        const QString redirectTo = redirectTarget(request);
        if (!s.m_settings.signupEnabled)
            refuse(422, QStringLiteral("signup_disabled"), QStringLiteral("Signups not allowed for this instance"));
        if (email.isEmpty() || !isValidEmail(email))
            refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Unable to validate email address: invalid format"));
        if (password.isEmpty())
            refuse(422, QStringLiteral("validation_failed"), QStringLiteral("Signup requires a valid password"));
        if (password.size() < kMinPasswordLength)
            refuse(422, QStringLiteral("weak_password"), QStringLiteral("Password should be at least 6 characters."),
                   Json{{"weak_password", Json{{"reasons", Json::array({"length"})}}}});
        Json meta = b.contains("data") && b["data"].is_object() ? b["data"] : Json::object();
        if (auto existing = userByEmail(email)) {
            // Under autoConfirm no confirmation is ever mailed from here, so even an unconfirmed
            // account counts as registered.
            if (existing->confirmed() || s.m_settings.autoConfirm)
                refuse(422, QStringLiteral("user_already_exists"), QStringLiteral("User already registered"));
            // Not confirmed yet: the confirmation is sent again.
            spendMailAllowance(email, QStringLiteral("signup"));
            // Only the mail is repeated. The password and data of this second request are not
            // stored; the account keeps those of the first.
            sendConfirmation(*existing, redirectTo, pkce);
            return HttpResponse::json(200, userJson(*userById(existing->id)));
        }
        // Refused before anything is written: a refusal keeps what came before it.
        if (!s.m_settings.autoConfirm)
            spendMailAllowance(email, QStringLiteral("signup"));
        // Password accounts begin with the provider "email". passwordWork() repeats the conditions
        // that lead here, so a new check above belongs there too if it spares the hash.
        UserRow user = createUser(email, s.m_hasher.hashForRequest(password), meta, QStringLiteral("email"), s.m_settings.autoConfirm);
        if (s.m_settings.autoConfirm)
            return HttpResponse::json(200, startSession(user.id, QStringLiteral("password")));
        sendConfirmation(user, redirectTo, pkce);
        return HttpResponse::json(200, userJson(*userById(user.id)));
    }

    // The grant type comes from the query and its fields from the body. An unknown type goes
    // through refuse(), so that answer has no OAuth keys. No return is needed after it, as
    // refuse() does not come back.
    HttpResponse token()
    {
        const QString grant = request.queryValue(QStringLiteral("grant_type"));
        const Json b = body();
        if (grant == QLatin1String("password"))
            return passwordGrant(b);
        if (grant == QLatin1String("refresh_token"))
            return refreshGrant(b);
        if (grant == QLatin1String("pkce"))
            return pkceGrant(b);
        refuse(400, QStringLiteral("unsupported_grant_type"), QStringLiteral("unsupported_grant_type"));
    }

    // Checks the password first and the confirmation after it, so "Email not confirmed" is told
    // only to a caller who knows the password.
    HttpResponse passwordGrant(const Json &b)
    {
        const QString email = normalEmail(b);
        const QString password = readString(b, "password");
        if (email.isEmpty() || password.isEmpty())
            refuseGrant(400, QStringLiteral("validation_failed"), QStringLiteral("missing email or phone"));
        const auto user = userByEmail(email);
        // An unknown address, an account without a password and a wrong password get one and the
        // same answer. The order matters: the hash is compared only once a user with one is known
        // to exist.
        if (!user || user->passwordHash.isEmpty() || !s.m_hasher.checkForRequest(password, user->passwordHash))
            refuseGrant(400, QStringLiteral("invalid_credentials"), QStringLiteral("Invalid login credentials"));
        if (!user->confirmed())
            refuseGrant(400, QStringLiteral("email_not_confirmed"), QStringLiteral("Email not confirmed"));
        return HttpResponse::json(200, startSession(user->id, QStringLiteral("password")));
    }

    // Trades a refresh token for a new pair within the same session. Each token is good for one
    // exchange, and the client must keep the one in the reply.
    HttpResponse refreshGrant(const Json &b)
    {
        const QString token = readString(b, "refresh_token");
        if (token.isEmpty())
            refuseGrant(400, QStringLiteral("validation_failed"), QStringLiteral("Refresh Token is required"));
        // The join makes a token without its session count as not found, so deleting the session
        // row is enough to end all of its tokens.
        const auto row = s.m_db.one(QStringLiteral("SELECT t.session_id, t.revoked, s.user_id, s.amr_method, s.auth_time FROM auth_refresh_tokens t "
                                                   "JOIN auth_sessions s ON s.id = t.session_id WHERE t.token_hash = ?"),
                                    {digest(token)});
        if (!row)
            refuseGrant(400, QStringLiteral("refresh_token_not_found"), QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
        const QString sessionId = readString(*row, "session_id");
        if (readInt(*row, "revoked") != 0) {
            // A used token coming back means it leaked: the whole session ends.
            s.m_db.exec(QStringLiteral("DELETE FROM auth_sessions WHERE id = ?"), {sessionId});
            refuseGrant(400, QStringLiteral("refresh_token_already_used"), QStringLiteral("Invalid Refresh Token: Already Used"));
        }
        const auto user = userById(readString(*row, "user_id"));
        if (!user)
            refuseGrant(400, QStringLiteral("user_not_found"), QStringLiteral("Invalid Refresh Token: User Not Found"));
        // Marked instead of deleted: the row must remain for the check above to recognise a second
        // use. Were it deleted, a reused token would look unknown and the session would go on.
        s.m_db.exec(QStringLiteral("UPDATE auth_refresh_tokens SET revoked = 1 WHERE token_hash = ?"), {digest(token)});
        s.m_db.exec(QStringLiteral("UPDATE auth_sessions SET refreshed_at = ? WHERE id = ?"), {isoUtc(now), sessionId});
        const QString next = newRefreshToken(sessionId);
        // Method and time come from the session row, so a token refreshed hours later still tells
        // how and when the user signed in.
        return HttpResponse::json(200, tokenReply(*user, sessionId, next, readString(*row, "amr_method"), readInt(*row, "auth_time")));
    }

    // The last step of a PKCE login: the client shows the code from the redirect together with the
    // verifier behind its earlier challenge, and gets a session.
    HttpResponse pkceGrant(const Json &b)
    {
        const QString code = readString(b, "auth_code");
        const QString verifier = readString(b, "code_verifier");
        if (code.isEmpty() || verifier.isEmpty())
            refuseGrant(400, QStringLiteral("validation_failed"), QStringLiteral("invalid request: both auth code and code verifier should be non-empty"));
        const auto flow = s.m_db.one(QStringLiteral("SELECT * FROM auth_flow_states WHERE code_hash = ?"), {digest(code)});
        if (!flow)
            refuseGrant(404, QStringLiteral("flow_state_not_found"), QStringLiteral("invalid flow state, no valid flow state found"));
        // One use only, whatever the outcome.
        s.m_db.exec(QStringLiteral("DELETE FROM auth_flow_states WHERE code_hash = ?"), {digest(code)});
        // The second of expiry itself still counts: with expires_at 1600 the code works at 1600
        // and fails at 1601. The row is gone in both cases.
        if (readInt(*flow, "expires_at") < now.toSecsSinceEpoch())
            refuseGrant(400, QStringLiteral("flow_state_expired"), QStringLiteral("invalid flow state, flow state has expired"));
        const QString method = readString(*flow, "challenge_method");
        const QString expected = readString(*flow, "code_challenge");
        // Under s256 the challenge is the unpadded base64url form of the verifier's SHA-256 bytes,
        // not of their hex text, so digest() would not do here. Under plain the verifier is the
        // challenge.
        const QString computed = method == QLatin1String("plain")
                                     ? verifier
                                     : QString::fromLatin1(jwt::base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)));
        if (!constantTimeEquals(computed.toUtf8(), expected.toUtf8()))
            refuseGrant(403, QStringLiteral("bad_code_verifier"), QStringLiteral("code challenge does not match previously saved code verifier"));
        // The session records the method that issueAuthCode() saved, such as "oauth" or
        // "recovery", and not that a code was exchanged.
        return HttpResponse::json(200, startSession(readString(*flow, "user_id"), readString(*flow, "auth_method")));
    }

    // An authorisation code for a PKCE client, bound to its challenge.
    QString issueAuthCode(const QString &userId, const PkceChallenge &pkce, const QString &authMethod)
    {
        // Good for one exchange within ten minutes: issued at 1000, it expires at 1600. The caller
        // must have a challenge, since pkceGrant() compares against the one stored here.
        const QString code = QUuid::createUuid().toString(QUuid::WithoutBraces);
        s.m_db.exec(QStringLiteral("INSERT INTO auth_flow_states(code_hash, user_id, code_challenge, challenge_method, auth_method, expires_at, created_at) "
                                   "VALUES(?,?,?,?,?,?,?)"),
                    {digest(code), userId, pkce.challenge, pkce.method, authMethod, now.toSecsSinceEpoch() + kFlowLifetimeSec, isoUtc(now)});
        return code;
    }

    // The redirect that ends a browser flow: a code for PKCE clients, else the session in
    // the fragment.
    HttpResponse finishInBrowser(const QString &userId, const QString &redirectTo, const PkceChallenge &pkce,
                                 const QString &authMethod, const QString &type, int status)
    {
        // The type is added for mail links, so the application can tell a recovery from a sign-up.
        // The provider login passes none, and the parameter is then left out.
        QList<QPair<QString, QString>> extra;
        if (!type.isEmpty())
            extra << qMakePair(QStringLiteral("type"), type);
        // No session exists yet on this path: it starts in pkceGrant(), once the client has shown
        // the verifier. A code that is never redeemed therefore leaves no session behind.
        if (!pkce.challenge.isEmpty()) {
            QList<QPair<QString, QString>> items{{QStringLiteral("code"), issueAuthCode(userId, pkce, authMethod)}};
            items << extra;
            return HttpResponse::redirect(withQuery(redirectTo, items), status);
        }
        // Without PKCE the session starts right here. Its tokens go into the fragment, the part of
        // an address that a browser does not send to the server it loads.
        const Json session = startSession(userId, authMethod);
        QList<QPair<QString, QString>> items{
            {QStringLiteral("access_token"), QString::fromStdString(session["access_token"].get<std::string>())},
            {QStringLiteral("expires_at"), QString::number(session["expires_at"].get<qint64>())},
            {QStringLiteral("expires_in"), QString::number(session["expires_in"].get<qint64>())},
            {QStringLiteral("refresh_token"), QString::fromStdString(session["refresh_token"].get<std::string>())},
            {QStringLiteral("token_type"), QStringLiteral("bearer")}};
        items << extra;
        return HttpResponse::redirect(withFragment(redirectTo, items), status);
    }

    // Starts the provider login. Redirect and challenge are stored under a random state, and from
    // then on only the state travels through the browser, so the later steps read both from the
    // row and not from a query.
    HttpResponse authorize()
    {
        const QString provider = request.queryValue(QStringLiteral("provider"));
        if (provider != QLatin1String("google"))
            refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Unsupported provider: provider is not enabled"));
        const QString redirectTo = redirectTarget(request);
        // The query values are put into an object so that challengeOf() applies the same checks as
        // for a JSON body. Without a code_challenge the object stays empty and the login runs
        // without PKCE.
        Json pkceFields = Json::object();
        if (request.hasQuery(QStringLiteral("code_challenge"))) {
            pkceFields["code_challenge"] = request.queryValue(QStringLiteral("code_challenge"));
            pkceFields["code_challenge_method"] = request.queryValue(QStringLiteral("code_challenge_method"));
        }
        const PkceChallenge pkce = challengeOf(pkceFields);
        const QString state = randomToken(24);
        s.m_db.exec(QStringLiteral("INSERT INTO auth_oauth_requests(state_hash, provider, redirect_to, code_challenge, challenge_method, expires_at) VALUES(?,?,?,?,?,?)"),
                    {digest(state), provider, redirectTo, pkce.challenge.isEmpty() ? QVariant() : QVariant(pkce.challenge),
                     pkce.method.isEmpty() ? QVariant() : QVariant(pkce.method), now.toSecsSinceEpoch() + kFlowLifetimeSec});
        return HttpResponse::redirect(withQuery(s.m_base.toString() + QStringLiteral("/auth/v1/consent"), {{QStringLiteral("state"), state}}));
    }

    // An expired row counts as missing. Looking does not use the state up: consentPage() may be
    // loaded again, and providerCallback() is what deletes the row.
    std::optional<Json> oauthRequest(const QString &state) const
    {
        auto row = s.m_db.one(QStringLiteral("SELECT * FROM auth_oauth_requests WHERE state_hash = ?"), {digest(state)});
        if (!row || readInt(*row, "expires_at") < now.toSecsSinceEpoch())
            return std::nullopt;
        return row;
    }

    // Shows the configured test accounts as links. The choice reaches providerCallback() by a
    // plain GET, with the state and the account's address in the query.
    HttpResponse consentPage()
    {
        const QString state = request.queryValue(QStringLiteral("state"));
        if (!oauthRequest(state))
            return HttpResponse::html(404, page(QStringLiteral("Pedido não encontrado"),
                                               QStringLiteral("<p>Este pedido de login expirou ou já foi usado. Volte ao Kelvra e tente de novo.</p>")));
        const QString base = s.m_base.toString() + QStringLiteral("/auth/v1/callback");
        QString items;
        for (const Json &account : s.m_settings.googleAccounts) {
            const QString email = readString(account, "email");
            const QString name = readString(account, "name");
            const QString href = QString::fromLatin1(withQuery(base, {{QStringLiteral("state"), state}, {QStringLiteral("account"), email}}));
            // Escaped even though the address is already percent-encoded: its & separators have to
            // be written as &amp; inside an attribute. Name and address are plain text from the
            // settings and are escaped as such.
            items += QStringLiteral("<a class=\"conta\" href=\"%1\"><strong>%2</strong><span>%3</span></a>\n")
                         .arg(htmlEscape(href), htmlEscape(name), htmlEscape(email));
        }
        // Refusing goes through the callback as well, so the state is used up and the application
        // gets an answer instead of being left waiting.
        const QString refuseHref = QString::fromLatin1(withQuery(base, {{QStringLiteral("state"), state}, {QStringLiteral("error"), QStringLiteral("access_denied")}}));
        const QString content =
            QStringLiteral("<p>Este é o servidor local do Kelvra: aqui não há Google. Escolha uma conta de teste para continuar ou recuse o acesso.</p>\n")
            + items + QStringLiteral("<a class=\"recusar\" href=\"%1\">Recusar</a>\n").arg(htmlEscape(refuseHref));
        HttpResponse r = HttpResponse::html(200, page(QStringLiteral("Entrar com o Google"), content));
        // The page is bound to one state, which soon expires or is used up, so a stored copy would
        // offer links that no longer work.
        r.setHeader("Cache-Control", "no-store");
        return r;
    }

    // The title is escaped here, but the content goes in as HTML, so the caller must escape any
    // values within it. Both are passed to one arg() call, which fills the places in a single
    // pass: a "%2" inside the title stays text.
    static QByteArray page(const QString &title, const QString &content)
    {
        return QStringLiteral(
                   "<!DOCTYPE html>\n<html lang=\"pt-BR\"><head><meta charset=\"utf-8\">"
                   "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Kelvra</title>"
                   "<style>body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
                   "background:#0E0E12;color:#F2F2F7;font-family:system-ui,sans-serif}main{max-width:420px;padding:32px}"
                   "h1{font-size:22px;font-weight:600;margin:0 0 12px}p{font-size:15px;line-height:1.5;color:#A0A0AE}"
                   "a{display:block;margin:10px 0;padding:12px 16px;border-radius:10px;text-decoration:none;color:#F2F2F7;"
                   "background:#242424}a span{display:block;font-size:13px;color:#A0A0AE}a.recusar{background:none;"
                   "border:1px solid #3D3D3D;text-align:center}</style></head>"
                   "<body><main><h1>%1</h1>\n%2</main></body></html>\n")
            .arg(htmlEscape(title), content)
            .toUtf8();
    }

    // Ends the provider login: finds the stored request by its state, settles which account was
    // chosen, and returns to the application with an error or a sign-in.
    HttpResponse providerCallback()
    {
        const QString state = request.queryValue(QStringLiteral("state"));
        const auto flow = oauthRequest(state);
        if (!flow)
            return HttpResponse::html(404, page(QStringLiteral("Pedido não encontrado"),
                                               QStringLiteral("<p>Este pedido de login expirou ou já foi usado. Volte ao Kelvra e tente de novo.</p>")));
        // Deleted before the outcome is known, so a state serves once, for a refusal too. Going
        // back and choosing another account needs a new login.
        s.m_db.exec(QStringLiteral("DELETE FROM auth_oauth_requests WHERE state_hash = ?"), {digest(state)});
        const QString redirectTo = readString(*flow, "redirect_to");
        const PkceChallenge pkce{readString(*flow, "code_challenge"), readString(*flow, "challenge_method")};
        const QString accountEmail = request.queryValue(QStringLiteral("account")).trimmed().toLower();
        const Json *account = nullptr;
        // The address in the query counts only if it is one of the configured accounts. An empty
        // one matches nothing, even when an account in the settings has no address.
        for (const Json &a : s.m_settings.googleAccounts) {
            if (readString(a, "email").toLower() == accountEmail && !accountEmail.isEmpty())
                account = &a;
        }
        // An unknown or missing account is treated like a refusal, with "access_denied". The
        // redirect address was checked by authorize() before it was stored, so it is used here
        // without another check.
        if (request.hasQuery(QStringLiteral("error")) || !account) {
            const QString error = request.hasQuery(QStringLiteral("error")) ? request.queryValue(QStringLiteral("error")) : QStringLiteral("access_denied");
            return HttpResponse::redirect(withQuery(redirectTo, {{QStringLiteral("error"), error},
                                                                 {QStringLiteral("error_code"), QStringLiteral("access_denied")},
                                                                 {QStringLiteral("error_description"), QStringLiteral("The user denied access")}}));
        }
        const QString name = readString(*account, "name");
        // Used for a new account only. An existing one keeps its own metadata, so a name the user
        // has changed is not overwritten by a later Google sign-in.
        Json meta{{"full_name", name}, {"name", name}, {"email", accountEmail}, {"email_verified", true}};
        if (account->contains("avatar_url"))
            meta["avatar_url"] = (*account)["avatar_url"];
        std::optional<UserRow> user = userByEmail(accountEmail);
        if (!user) {
            // Created as confirmed and without a password: the account signs in through the
            // provider, or by a mailed code, until updateUser() sets one.
            user = createUser(accountEmail, {}, meta, QStringLiteral("google"), true);
        } else {
            // A Google sign-in proves the address: the existing account gains the identity.
            confirmEmail(*user);
            addProvider(*user, QStringLiteral("google"));
        }
        return finishInBrowser(user->id, redirectTo, pkce, QStringLiteral("oauth"), {}, 302);
    }

    HttpResponse recover()
    {
        // Mails a link that signs the user in with the method "recovery"; the password itself is
        // changed afterwards through updateUser(). Address, challenge and redirect are checked
        // first, so malformed requests do not use up the mail limit.
        const Json b = body();
        const QString email = normalEmail(b);
        const PkceChallenge pkce = challengeOf(b);
        const QString redirectTo = redirectTarget(request);
        if (email.isEmpty() || !isValidEmail(email))
            refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Unable to validate email address: invalid format"));
        // The answer is the same whether the address has an account or not.
        spendMailAllowance(email, QStringLiteral("recovery"));
        // A guardian account has no password to recover: it signs in by the guardian
        // service's codes only, and the answer stays the same.
        if (const auto user = userByEmail(email); user && !user->guardian()) {
            const IssuedLink l = issueLink(*user, QStringLiteral("recovery"), redirectTo, pkce);
            s.m_db.exec(QStringLiteral("UPDATE auth_users SET recovery_sent_at = ? WHERE id = ?"), {isoUtc(now), user->id});
            s.m_outbox.send({email, QStringLiteral("recovery"), QStringLiteral("Redefinição de senha do Kelvra"),
                             QStringLiteral("Olá!\n\nRecebemos um pedido para redefinir a senha da sua conta no Kelvra. Para criar uma nova senha, abra este link:\n%1\n\n"
                                            "Se não foi você, ignore esta mensagem: sua senha continua a mesma.").arg(l.link),
                             l.link, l.code},
                            now);
        }
        return HttpResponse::json(200, Json::object());
    }

    HttpResponse otp()
    {
        // Signs in by mail without a password, and creates the account on the way if there is
        // none. The answer is an empty object: the session comes from verifyCode() or from the
        // link.
        const Json b = body();
        if (b.contains("phone"))
            refuse(400, QStringLiteral("phone_provider_disabled"), QStringLiteral("Unsupported phone provider"));
        const QString email = normalEmail(b);
        const PkceChallenge pkce = challengeOf(b);
        const QString redirectTo = redirectTarget(request);
        if (email.isEmpty() || !isValidEmail(email))
            refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Unable to validate email address: invalid format"));
        std::optional<UserRow> user = userByEmail(email);
        // Guardian accounts get their codes from the guardian service (shorter-lived,
        // with their own attempt limit); the answer here does not tell them apart.
        if (user && user->guardian())
            return HttpResponse::json(200, Json::object());
        if (!user) {
            // create_user counts as true when left out. Switching sign-ups off also stops this way
            // of making an account, while existing users can still ask for codes.
            if (!readBool(b, "create_user", true) || !s.m_settings.signupEnabled)
                refuse(422, QStringLiteral("otp_disabled"), QStringLiteral("Signups not allowed for otp"));
            const Json meta = b.contains("data") && b["data"].is_object() ? b["data"] : Json::object();
            // Left unconfirmed, as nothing proves the address yet. Using the mailed code or link
            // confirms it.
            user = createUser(email, {}, meta, QStringLiteral("email"), false);
        }
        const IssuedLink l = issueLink(*user, QStringLiteral("magiclink"), redirectTo, pkce);
        // Code and link belong to one stored row, so using either spends both.
        s.m_outbox.send({email, QStringLiteral("magiclink"), QStringLiteral("Seu código de acesso ao Kelvra"),
                         QStringLiteral("Olá!\n\nSeu código de acesso ao Kelvra é %1. Ele vale por 1 hora.\n\nVocê também pode entrar por este link:\n%2\n\n"
                                        "Se não foi você, ignore esta mensagem.").arg(l.code, l.link),
                         l.link, l.code},
                        now);
        return HttpResponse::json(200, Json::object());
    }

    // Maps the "type" a client names to the stored kinds it may spend. "email" covers a sign-in
    // code as well as a sign-up confirmation, while the other types stand for themselves. An
    // unknown type gives an empty list, which spendToken() treats as nothing found and
    // verifyCode() refuses.
    static QStringList kindsFor(const QString &type)
    {
        if (type == QLatin1String("email"))
            return {QStringLiteral("magiclink"), QStringLiteral("signup")};
        if (type == QLatin1String("magiclink") || type == QLatin1String("signup") || type == QLatin1String("recovery"))
            return {type};
        return {};
    }

    // Turns the kind of the spent token into the method recorded with the session and put into the
    // token's "amr" claim. A magic link, like whatever else is not named here, counts as "otp".
    static QString methodFor(const QString &kind)
    {
        if (kind == QLatin1String("recovery"))
            return QStringLiteral("recovery");
        if (kind == QLatin1String("signup"))
            return QStringLiteral("email/signup");
        return QStringLiteral("otp");
    }

    // Finds and spends a one-time token by its link token or by user and code.
    std::optional<Json> spendToken(const QStringList &kinds, const QString &column, const QString &hash)
    {
        // Without kinds the list below would be empty and there would be nothing to look for.
        if (kinds.isEmpty())
            return std::nullopt;
        // One mark per kind, so "email" gives "kind IN (?,?)". The hash is the first argument
        // because its mark comes first in the statement.
        QStringList marks(kinds.size(), QStringLiteral("?"));
        SqlArgs args{hash};
        for (const QString &k : kinds)
            args.push_back(k);
        // A column name cannot be bound as an argument, so it is picked from two fixed names:
        // whatever is not "link_hash" means the code column.
        const auto row = s.m_db.one(QStringLiteral("SELECT * FROM auth_one_time_tokens WHERE %1 = ? AND kind IN (%2)")
                                        .arg(column == QLatin1String("link_hash") ? QStringLiteral("link_hash") : QStringLiteral("code_hash"),
                                             marks.join(QLatin1Char(','))),
                                    args);
        if (!row)
            return std::nullopt;
        // Deleted before the expiry is checked, so a late attempt also clears the row. The caller
        // gets the same empty result for an expired token as for an unknown one.
        s.m_db.exec(QStringLiteral("DELETE FROM auth_one_time_tokens WHERE id = ?"), {(*row)["id"].get<qint64>()});
        if (readInt(*row, "expires_at") < now.toSecsSinceEpoch())
            return std::nullopt;
        return row;
    }

    // The link in a mail: confirms the address and goes back to the application.
    HttpResponse verifyLink()
    {
        // Reached by opening the link from a mail, so nearly all outcomes are redirects. The token
        // decides on its own: the user, the challenge and the final address come from its row, not
        // from the query.
        const QString type = request.queryValue(QStringLiteral("type"));
        const QString given = request.queryValue(QStringLiteral("redirect_to"));
        const auto row = spendToken(kindsFor(type), QStringLiteral("link_hash"), digest(request.queryValue(QStringLiteral("token"))));
        if (!row) {
            // The row is gone or was never there, so the address can come only from the query and
            // has to pass isAllowedRedirect() again. Without an acceptable one the answer is a
            // plain error response.
            if (!given.isEmpty() && isAllowedRedirect(given))
                return HttpResponse::redirect(withQuery(given, {{QStringLiteral("error"), QStringLiteral("access_denied")},
                                                                {QStringLiteral("error_code"), QStringLiteral("otp_expired")},
                                                                {QStringLiteral("error_description"), QStringLiteral("Email link is invalid or has expired")}}),
                                              303);
            refuse(403, QStringLiteral("otp_expired"), QStringLiteral("Email link is invalid or has expired"));
        }
        const QString kind = readString(*row, "kind");
        const auto user = userById(readString(*row, "user_id"));
        // A token whose user no longer exists gets the same answer as a spent one.
        if (!user)
            refuse(403, QStringLiteral("otp_expired"), QStringLiteral("Email link is invalid or has expired"));
        confirmEmail(*user);
        const PkceChallenge pkce{readString(*row, "code_challenge"), readString(*row, "challenge_method")};
        // The kind is passed twice: as the session's method, where "signup" becomes
        // "email/signup", and unchanged as the type in the redirect. Status 303 has the browser
        // fetch the target with GET.
        return finishInBrowser(user->id, readString(*row, "redirect_to", kAppRedirect), pkce, methodFor(kind), kind, 303);
    }

    // Wrong codes of a guardian account within the window, each distinct code once, so
    // the same code tried as "email" and then as "magiclink" counts one attempt.
    [[nodiscard]] qint64 guardianWrongCodes(const QString &email) const
    {
        // A sliding window: at time 10000 it counts failures later than 9100.
        return s.m_db.scalar(QStringLiteral("SELECT count(DISTINCT code_hash) FROM auth_code_failures WHERE email = ? AND failed_at > ?"),
                             {email, now.toSecsSinceEpoch() - kGuardianCodeWindowSec})
            .toLongLong();
    }

    void countGuardianWrongCode(const QString &email, const QString &codeHash)
    {
        // Inserts nothing when the same code already failed within the window, so the first
        // failure's time stays and a repeat does not prolong it. The first three arguments are the
        // new row, the last three belong to the inner condition.
        s.m_db.exec(QStringLiteral("INSERT INTO auth_code_failures(email, code_hash, failed_at) SELECT ?, ?, ? WHERE NOT EXISTS "
                                   "(SELECT 1 FROM auth_code_failures WHERE email = ? AND code_hash = ? AND failed_at > ?)"),
                    {email, codeHash, now.toSecsSinceEpoch(), email, codeHash, now.toSecsSinceEpoch() - kGuardianCodeWindowSec});
    }

    // A code typed by the user, or the token hash of a magic link: answers with a session.
    HttpResponse verifyCode()
    {
        // Takes either a "token_hash" from a link or an address with a typed code. Both spend the
        // token, confirm the address and start a session. If "token_hash" is present the other
        // fields are not read.
        const Json b = body();
        const QString type = readString(b, "type");
        if (kindsFor(type).isEmpty())
            refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Verify requires a verification type"));
        if (b.contains("token_hash")) {
            // The hash in a link is itself a secret: only its digest is stored.
            const QString tokenHash = readString(b, "token_hash").trimmed();
            const auto row = tokenHash.isEmpty() ? std::nullopt
                                                 : spendToken(kindsFor(type), QStringLiteral("link_hash"), digest(tokenHash));
            // The user is looked up only if a token was spent, so the one test below covers an
            // empty, unknown or expired token as well as a missing user.
            const auto user = row ? userById(readString(*row, "user_id")) : std::nullopt;
            if (!user)
                refuse(403, QStringLiteral("otp_expired"), QStringLiteral("Token has expired or is invalid"));
            confirmEmail(*user);
            return HttpResponse::json(200, startSession(user->id, methodFor(readString(*row, "kind"))));
        }
        const QString email = normalEmail(b);
        const QString token = readString(b, "token").trimmed();
        const auto user = email.isEmpty() ? std::nullopt : userByEmail(email);
        // Asked before the code is looked at, so during the pause even the right code is refused,
        // and it is not spent. With four distinct wrong codes a fifth attempt is still examined;
        // once that fails too, the next one ends here.
        if (user && user->guardian() && guardianWrongCodes(email) >= kGuardianWrongCodes)
            refuse(429, QStringLiteral("over_request_rate_limit"), QStringLiteral("Too many wrong codes; try again later"));
        std::optional<Json> row;
        // The same "id:code" text that issueLink() digested. Without a user there is no id to
        // build it from, so an unknown address goes on to the refusal with no lookup.
        if (user && !token.isEmpty())
            row = spendToken(kindsFor(type), QStringLiteral("code_hash"), digest(user->id + QLatin1Char(':') + token));
        // Unknown address, wrong code and expired code all get one answer. The failure recorded
        // here survives the refusal, because handle() catches it inside the transaction.
        if (!row) {
            if (user && user->guardian())
                countGuardianWrongCode(email, digest(token));
            refuse(403, QStringLiteral("otp_expired"), QStringLiteral("Token has expired or is invalid"));
        }
        // A row was found, and that happens only for a known user, so the user can be dereferenced
        // here.
        confirmEmail(*user);
        return HttpResponse::json(200, startSession(user->id, methodFor(readString(*row, "kind"))));
    }

    // The signed-in caller of /user and /logout, with a session that still exists.
    struct Authenticated {
        UserRow user;
        QString sessionId;
    };
    // Two checks in turn: the token must be valid, then its user and session must still be in the
    // database. Returns a snapshot of the user along with the session id, which logout() needs to
    // tell this session from the others.
    Authenticated requireSession()
    {
        const auto bearer = s.m_keys.bearer(request, now);
        // The refusing cases need no break, since refuse() does not return; only User goes on
        // below.
        switch (bearer.state) {
        case AccessKeys::BearerState::None:
        case AccessKeys::BearerState::Anonymous:
            refuse(401, QStringLiteral("no_authorization"), QStringLiteral("This endpoint requires a valid Bearer token"));
        case AccessKeys::BearerState::Expired:
            refuse(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"));
        case AccessKeys::BearerState::Invalid:
            refuse(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT: unable to parse or verify signature"));
        case AccessKeys::BearerState::User:
            break;
        }
        const auto user = userById(bearer.caller.userId);
        if (!user)
            refuse(403, QStringLiteral("user_not_found"), QStringLiteral("User from sub claim in JWT does not exist"));
        // A signed token stays valid until its expiry, whatever happens to the session. Looking
        // for the row is what makes a logout or a reused refresh token take effect here at once.
        // The user id is compared too, so the session has to be this user's.
        const QVariant exists = s.m_db.scalar(QStringLiteral("SELECT count(*) FROM auth_sessions WHERE id = ? AND user_id = ?"),
                                              {bearer.caller.sessionId, user->id});
        if (exists.toLongLong() == 0)
            refuse(403, QStringLiteral("session_not_found"), QStringLiteral("Session from session_id claim in JWT does not exist"));
        return {*user, bearer.caller.sessionId};
    }

    // What signup(), passwordGrant() and updateUser() will hash, read as they read it.
    PasswordWork passwordWork(const QString &subPath)
    {
        // Only reads and gathers. Work listed in "fresh" is a password to be hashed anew, and in
        // "checks" one to be compared with a stored hash. Keep the conditions in step with the
        // routes.
        PasswordWork work;
        const QByteArray &m = request.method;
        if (m == "POST" && subPath == QLatin1String("signup")) {
            const Json b = body();
            const QString password = readString(b, "password");
            const QString email = normalEmail(b);
            // An address that already has an account is left out: signup() then refuses or repeats
            // the mail, and hashes nothing in either case.
            if (s.m_settings.signupEnabled && password.size() >= kMinPasswordLength && !email.isEmpty() && !userByEmail(email))
                work.fresh.append({password, {}});
        } else if (m == "POST" && subPath == QLatin1String("token")
                   && request.queryValue(QStringLiteral("grant_type")) == QLatin1String("password")) {
            const Json b = body();
            const QString password = readString(b, "password");
            // An unknown address or an account without a password gives no work, as
            // passwordGrant() refuses before comparing.
            const auto user = password.isEmpty() ? std::nullopt : userByEmail(normalEmail(b));
            if (user && !user->passwordHash.isEmpty())
                work.checks.append({password, user->passwordHash, false});
        } else if (m == "PUT" && subPath == QLatin1String("user")) {
            const Json b = body();
            if (b.contains("password") && b["password"].is_string() && readString(b, "password").size() >= kMinPasswordLength) {
                const QString password = readString(b, "password");
                // A refusal thrown here ends up in AuthService::passwordWork(), which answers it
                // with an empty list.
                const Authenticated a = requireSession();
                // A change needs two pieces of work: comparing with the old hash, to refuse the
                // same password, and hashing the new one. An account without a password needs only
                // the second.
                if (!a.user.passwordHash.isEmpty())
                    work.checks.append({password, a.user.passwordHash, false});
                work.fresh.append({password, {}});
            }
        }
        return work;
    }

    HttpResponse getUser()
    {
        return HttpResponse::json(200, userJson(requireSession().user));
    }

    HttpResponse updateUser()
    {
        // Changes the password, the metadata or both. Clients may send the whole user back, so an
        // unchanged address is accepted and only a different one is refused.
        const Authenticated a = requireSession();
        const Json b = body();
        if (b.contains("email") && normalEmail(b) != a.user.email)
            refuse(422, QStringLiteral("validation_failed"), QStringLiteral("Changing the e-mail address is not supported"));
        if (b.contains("phone"))
            refuse(422, QStringLiteral("validation_failed"), QStringLiteral("Changing the phone number is not supported"));
        if (b.contains("data") && !b["data"].is_object())
            refuse(422, QStringLiteral("validation_failed"), QStringLiteral("data must be an object"));
        // Everything is checked before anything is written.
        std::optional<QString> password;
        if (b.contains("password")) {
            if (!b["password"].is_string())
                refuse(422, QStringLiteral("validation_failed"), QStringLiteral("Password must be a string"));
            password = readString(b, "password");
            if (password->size() < kMinPasswordLength)
                refuse(422, QStringLiteral("weak_password"), QStringLiteral("Password should be at least 6 characters."),
                       Json{{"weak_password", Json{{"reasons", Json::array({"length"})}}}});
            // An account made through Google or a mailed code has no hash to compare with, and
            // setting its first password skips this check.
            if (!a.user.passwordHash.isEmpty() && s.m_hasher.checkForRequest(*password, a.user.passwordHash))
                refuse(422, QStringLiteral("same_password"), QStringLiteral("New password should be different from the old password."));
        }
        if (password)
            s.m_db.exec(QStringLiteral("UPDATE auth_users SET password_hash = ?, updated_at = ? WHERE id = ?"),
                        {s.m_hasher.hashForRequest(*password), isoUtc(now), a.user.id});
        if (b.contains("data")) {
            // Merged key by key, with null removing a key: {"a":1,"b":2} updated with
            // {"b":null,"c":3} becomes {"a":1,"c":3}. Keys not mentioned stay, and a nested object
            // is replaced as a whole.
            Json meta = a.user.userMeta;
            for (auto it = b["data"].begin(); it != b["data"].end(); ++it) {
                if (it.value().is_null())
                    meta.erase(it.key());
                else
                    meta[it.key()] = it.value();
            }
            s.m_db.exec(QStringLiteral("UPDATE auth_users SET user_metadata = ?, updated_at = ? WHERE id = ?"),
                        {toJsonText(meta), isoUtc(now), a.user.id});
        }
        // Read again, because the snapshot still holds the metadata and update time from before
        // the writes.
        return HttpResponse::json(200, userJson(*userById(a.user.id)));
    }

    HttpResponse logout()
    {
        // Ends sessions by deleting their rows, after which refreshGrant() and requireSession() no
        // longer find them. "local" ends this session, "others" all of the user's but this one,
        // and "global" or no scope all of them.
        const Authenticated a = requireSession();
        const QString scope = request.queryValue(QStringLiteral("scope"));
        if (scope == QLatin1String("local"))
            s.m_db.exec(QStringLiteral("DELETE FROM auth_sessions WHERE id = ?"), {a.sessionId});
        else if (scope == QLatin1String("others"))
            s.m_db.exec(QStringLiteral("DELETE FROM auth_sessions WHERE user_id = ? AND id <> ?"), {a.user.id, a.sessionId});
        else if (scope.isEmpty() || scope == QLatin1String("global"))
            s.m_db.exec(QStringLiteral("DELETE FROM auth_sessions WHERE user_id = ?"), {a.user.id});
        else
            refuse(400, QStringLiteral("validation_failed"), QStringLiteral("Unsupported logout scope"));
        return HttpResponse::empty(204);
    }
};

AuthService::AuthService(Database &db, const ServerClock &clock, const AccessKeys &keys, const PasswordHasher &hasher,
                         MailOutbox &outbox, AuthSettings settings)
    : m_db(db), m_clock(clock), m_keys(keys), m_hasher(hasher), m_outbox(outbox), m_settings(std::move(settings))
{
}

// The GET routes a browser opens by a link or a redirect, where a client cannot add headers of its
// own. The method matters: "verify" by GET is the link in a mail, while by POST it is verifyCode()
// and not in this list.
bool AuthService::isOpenRoute(const QByteArray &method, const QString &subPath)
{
    if (method != "GET")
        return false;
    return subPath == QLatin1String("authorize") || subPath == QLatin1String("consent") || subPath == QLatin1String("callback")
           || subPath == QLatin1String("verify");
}

// Lists the password hashing that handle() will need for the same request. It runs outside the
// route's transaction and writes nothing. The result is a forecast, not a decision: handle() makes
// all its checks again.
PasswordWork AuthService::passwordWork(const HttpRequest &request, const QString &subPath)
{
    // A request refused on the way (unreadable, no session) needs no work: it is answered
    // at once when served.
    try {
        Impl impl{*this, request, m_clock.now()};
        return impl.passwordWork(subPath);
    } catch (const AuthFailure &) {
        return {};
    } catch (const DatabaseError &) {
        return {};
    }
}

// Picks the route by method and path together, so "verify" and "user" each lead to two different
// ones.
HttpResponse AuthService::handle(const HttpRequest &request, const QString &subPath)
{
    Impl impl{*this, request, m_clock.now()};
    const QByteArray &m = request.method;
    HttpResponse response;
    // Set inside the transaction and read after it. Holding the refusal here lets the function
    // passed to transaction() return normally instead of throwing through it.
    std::optional<AuthFailure> failure;
    bool matched = true;
    try {
        // A refusal keeps what was done before it (a spent code, an ended session);
        // only a storage failure undoes the call.
        m_db.transaction([&] {
            try {
                if (m == "POST" && subPath == QLatin1String("signup"))
                    response = impl.signup();
                else if (m == "POST" && subPath == QLatin1String("token"))
                    response = impl.token();
                else if (m == "GET" && subPath == QLatin1String("authorize"))
                    response = impl.authorize();
                else if (m == "GET" && subPath == QLatin1String("consent"))
                    response = impl.consentPage();
                else if (m == "GET" && subPath == QLatin1String("callback"))
                    response = impl.providerCallback();
                else if (m == "POST" && subPath == QLatin1String("recover"))
                    response = impl.recover();
                else if (m == "POST" && subPath == QLatin1String("otp"))
                    response = impl.otp();
                else if (m == "GET" && subPath == QLatin1String("verify"))
                    response = impl.verifyLink();
                else if (m == "POST" && subPath == QLatin1String("verify"))
                    response = impl.verifyCode();
                else if (m == "GET" && subPath == QLatin1String("user"))
                    response = impl.getUser();
                else if (m == "PUT" && subPath == QLatin1String("user"))
                    response = impl.updateUser();
                else if (m == "POST" && subPath == QLatin1String("logout"))
                    response = impl.logout();
                else
                    matched = false;
            } catch (const AuthFailure &f) {
                // A DatabaseError is not caught at this level: it leaves the transaction as an
                // exception and reaches the outer handler.
                failure = f;
            }
        });
    } catch (const DatabaseError &e) {
        qCWarning(lcBackend) << "❌ backend: auth storage failed:" << e.message();
        // The cause goes to the log, and the client gets a general message without storage
        // details.
        return authErrorResponse(500, QStringLiteral("unexpected_failure"), QStringLiteral("Unexpected failure"));
    }
    if (failure)
        return failureResponse(*failure);
    // Covers an unknown path as well as a known one with the wrong method; no route has run, so
    // nothing was written.
    if (!matched)
        return authErrorResponse(404, QStringLiteral("not_found"), QStringLiteral("Not found"));
    return response;
}

} // namespace kelvra::backend
