/*
 * Talks to the /auth/v1 endpoints in coroutines and holds one session in memory, mirrored to a
 * secret store and a public one. Sign-in replies pass through adoptTokenReply into setSession,
 * which replaces the session, arms the renewal timer, announces the change and then waits for the
 * write. Renewals started by the timer, a caller or recovery share one flight that runs doRefresh.
 * Other calls can run while a coroutine is suspended, so renewal and recovery compare m_generation
 * with the value they noted at the start and drop a result that has been overtaken. Recovery has
 * to finish before the first read of the session; the code exchange awaits it by itself.
 */
#include "platform/backend_client/auth_client.h"

#include "platform/async/clock.h"
#include "platform/async/log_categories.h"
#include "platform/backend_client/auth_error.h"
#include "platform/backend_client/backend_error.h"
#include "platform/backend_client/bearer.h"
#include "platform/backend_client/pkce.h"
#include "platform/backend_client/refresh_schedule.h"
#include "platform/backend_client/session_persistence.h"
#include "platform/backend_client/session_secret_store.h"

#include <QDebug>
#include <QPointer>
#include <QUrlQuery>
#include <climits>

namespace kelvra::backend_client {

namespace {
// The one key for all renewals: timed, requested and start-up calls meet in the same flight, so a
// refresh token is not sent twice in parallel.
const QString kRefreshKey = QStringLiteral("refresh");
// Data calls renew a token that has less than this left rather than send one about to lapse.
constexpr qint64 kDataCallLeewayMs = 10'000;

// Gives the wire spelling of each type, which is not always the enumerator's name: emailChange
// becomes "email_change".
const char *otpTypeName(AuthClient::OtpType type)
{
    switch (type) {
    case AuthClient::OtpType::email:
        return "email";
    case AuthClient::OtpType::magiclink:
        return "magiclink";
    case AuthClient::OtpType::signup:
        return "signup";
    case AuthClient::OtpType::recovery:
        return "recovery";
    case AuthClient::OtpType::invite:
        return "invite";
    case AuthClient::OtpType::emailChange:
        return "email_change";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "email";
}

// Plain helpers for the coroutines below: GCC 12 mis-destroys class temporaries of a
// conditional expression inside a coroutine, so none is written there.
Json objectOrEmpty(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

// An empty object becomes no bytes rather than "{}", because writeStores takes empty bytes as the
// order to clear the secret store.
QByteArray blobOrEmpty(const Json &blob)
{
    return blob.empty() ? QByteArray() : toJsonBytes(blob);
}

// Missing bytes and unparsable bytes both end as an empty object, so doRecover treats a damaged
// secret like an absent one.
Json parsedObject(const std::optional<QByteArray> &bytes)
{
    return bytes ? parseJson(*bytes).value_or(Json::object()) : Json::object();
}

std::optional<Json> loadPublicPart(const std::shared_ptr<SessionPersistence> &persistence)
{
    if (!persistence)
        return std::nullopt;
    return persistence->load();
}

// The sign-up reply either wraps the user under "user" or is the user object itself; both forms
// are accepted.
Json userObjectOf(const Json &reply)
{
    return reply.contains("user") ? readObject(reply, "user") : reply;
}

QString firstNonEmpty(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : a;
}

// Recovery renews quietly, so that listeners hear initialSession rather than a tokenRefreshed or
// signedOut ahead of it.
std::optional<AuthClient::Event> unlessQuiet(bool quiet, AuthClient::Event event)
{
    if (quiet)
        return std::nullopt;
    return event;
}

AuthError sessionMissing()
{
    return AuthError(QStringLiteral("Auth session missing"), 0, QStringLiteral("session_missing"));
}

// Raised when a QPointer turns out null after a co_await: the client was destroyed during the wait
// and no member may be touched any more.
BackendError clientGone()
{
    return BackendError(QStringLiteral("client_gone"), QStringLiteral("the backend client no longer exists"), {}, {},
                        -1);
}
} // namespace

AuthClient::AuthClient(AuthClientConfig config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
{
    // Each renewal arms the next one through setSession, so the timer never needs to repeat.
    m_refreshTimer.setSingleShot(true);
    // Qt's default coarse timer may be off by 5 percent; on a 50-minute delay that is two and a
    // half minutes, which could use up the margin before expiry.
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_refreshTimer, &QTimer::timeout, this, [this] { fireAndForget(doTimedRefresh(), "token refresh"); });
}

AuthClient::~AuthClient() = default;

std::optional<AuthUser> AuthClient::currentUser() const
{
    if (!m_session)
        return std::nullopt;
    return m_session->user;
}

qint64 AuthClient::refreshDueInMs() const
{
    return m_refreshTimer.isActive() ? m_refreshTimer.remainingTime() : -1;
}

// ---------------------------------------------------------------------------------------
// Wire calls

QCoro::Task<HttpResponse> AuthClient::call(QByteArray method, QString path, QueryItems query, Json body, QString bearer)
{
    HttpRequest request;
    request.method = method;
    request.url = UrlEncoding::join(m_config.projectUrl, QStringLiteral("/auth/v1/") + path, query);
    request.setHeader("apikey", m_config.publishableKey.toUtf8());
    request.setHeader("Authorization", bearerFor(bearer, m_config.publishableKey));
    request.setHeader("Accept", "application/json");
    // A null body sends neither content nor Content-Type, as for the user lookup and logout; an
    // empty object would still be sent as "{}".
    if (!body.is_null()) {
        request.body = toJsonBytes(body);
        request.setHeader("Content-Type", "application/json;charset=UTF-8");
    }
    request.timeout = m_config.requestTimeout;
    // The local copy lives in the coroutine frame and keeps the transport alive while the send is
    // pending, even if the client and its config go away.
    const std::shared_ptr<HttpTransport> transport = m_config.transport;
    co_return co_await transport->send(std::move(request));
}

// Turns the two kinds of failure into exceptions: no answer becomes BackendError, a status of 400
// or more becomes AuthError. A successful reply that is not JSON comes back as null, so callers
// must check for the fields they need. doRefresh and signOut use call directly because they treat
// some statuses specially.
QCoro::Task<Json> AuthClient::callJson(QByteArray method, QString path, QueryItems query, Json body, QString bearer)
{
    const HttpResponse response = co_await call(method, path, query, body, bearer);
    if (response.isTransportFailure())
        throw BackendError::network(response);
    if (response.status >= 400)
        throw AuthError::fromResponse(response);
    co_return parseJson(response.body).value_or(Json());
}

// Returns the session it parsed, not m_session, which another call may have replaced while the
// write was awaited. The 200 in the error stands for a reply that passed callJson but held no
// session.
QCoro::Task<AuthSession> AuthClient::adoptTokenReply(Json reply, Event event)
{
    const auto session = AuthSession::fromTokenReply(reply, Clock::nowMs());
    if (!session)
        throw AuthError(QStringLiteral("The auth service answered without a session"), 200,
                        QStringLiteral("unexpected_response"));
    co_await setSession(*session, event);
    co_return *session;
}

// ---------------------------------------------------------------------------------------
// Session state and storage

void AuthClient::emitEvent(Event event)
{
    // Listeners get a copy, or a default-constructed session when there is none, so a slot that
    // changes the session does not alter the argument under other slots.
    Q_EMIT authStateChanged(event, m_session.value_or(AuthSession{}));
}

QCoro::Task<> AuthClient::setSession(AuthSession session, std::optional<Event> event)
{
    m_session = std::move(session);
    // Raised before anything suspends, so a renewal already on its way sees that its answer is out
    // of date.
    ++m_generation;
    // Must be zero before scheduleRefresh, which would otherwise use the retry delay instead of
    // the new token's expiry.
    m_refreshAttempt = 0;
    scheduleRefresh();
    // Announced before storing: listeners read the session, and a later change announced
    // while this one is still being written must not be overtaken by this announcement.
    if (event)
        emitEvent(*event);
    co_await persist();
}

// Mirror of setSession: memory, timer and generation change first, then the event, then the
// stores. A sign-out also forgets the pending verifier; a refused renewal keeps it, so a sign-in
// already under way in the browser can still be completed.
QCoro::Task<> AuthClient::endSession(std::optional<Event> event, bool forgetPkce)
{
    m_session.reset();
    if (forgetPkce)
        m_pkce.reset();
    ++m_generation;
    m_refreshTimer.stop();
    m_refreshAttempt = 0;
    if (event)
        emitEvent(*event);
    co_await persist();
}

// Holds one verifier at a time: a later request replaces the earlier one, whose code can then no
// longer be exchanged here. It is stored because the callback may arrive after a restart.
QCoro::Task<> AuthClient::rememberPkce(PendingPkce pending)
{
    m_pkce = std::move(pending);
    co_await persist();
}

// Stores nothing. The caller sends the challenge and decides when the pending half goes to
// rememberPkce.
AuthClient::Pair AuthClient::newPkce(PkceKind kind) const
{
    const PkcePair pair = Pkce::generate();
    return Pair{pair.challenge, PendingPkce{pair.verifier, kind}};
}

QCoro::Task<> AuthClient::persist()
{
    // One writer at a time, always writing the latest state: a caller arriving while a
    // write runs waits for the round that includes its change.
    if (m_persisting) {
        // Example: A is writing when B and C arrive. Both set the flag and wait, A runs one more
        // round with the latest state, and the signal releases both: three changes, two writes.
        m_persistAgain = true;
        (void)co_await waitForSignal(&m_persistDone, &AsyncNotifier::finished);
        co_return;
    }
    m_persisting = true;
    // The client may be destroyed during a write; the loop checks this before it reads a member
    // again.
    QPointer<AuthClient> self(this);
    do {
        // Cleared before the state is read. Cleared after the write, it would wipe out the request
        // of a caller who arrived in between, and that change would stay unwritten.
        m_persistAgain = false;
        // Session and verifier share one secret blob, so each write must include both; leaving one
        // out erases it from the store.
        Json blob = Json::object();
        if (m_session)
            blob["session"] = m_session->secretPart();
        if (m_pkce)
            blob["pkce"] = Json{{"verifier", m_pkce->verifier},
                                {"kind", m_pkce->kind == PkceKind::recovery ? "recovery" : "sign_in"}};
        std::optional<Json> publicPart;
        if (m_session)
            publicPart = m_session->publicPart();
        // A failed write is logged and the session goes on in memory. An exception escaping here
        // would leave m_persisting set, and later callers would wait for a signal that never
        // comes.
        try {
            co_await writeStores(blobOrEmpty(blob), std::move(publicPart));
        } catch (const std::exception &e) {
            qCWarning(lcAuthClient).noquote() << "❌ Could not store the session:" << e.what();
        }
        if (!self)
            co_return;
    } while (m_persistAgain);
    // Cleared before the signal, so a woken caller that persists again starts its own write
    // instead of waiting for a signal already sent.
    m_persisting = false;
    Q_EMIT m_persistDone.finished();
}

// Works from its arguments and local copies of the store pointers, so nothing is read from the
// client after the co_await. The secret half goes first; if that throws, the public half is left
// untouched. With only a verifier pending, the secret is saved and the public part cleared.
QCoro::Task<> AuthClient::writeStores(QByteArray secretBlob, std::optional<Json> publicPart)
{
    const std::shared_ptr<SessionSecretStore> secrets = m_config.secrets;
    const std::shared_ptr<SessionPersistence> persistence = m_config.persistence;
    if (secrets) {
        if (secretBlob.isEmpty())
            co_await secrets->clear();
        else
            co_await secrets->save(secretBlob);
    }
    if (persistence) {
        if (publicPart)
            persistence->save(*publicPart);
        else
            persistence->clear();
    }
}

// ---------------------------------------------------------------------------------------
// Recovery and renewal

QCoro::Task<> AuthClient::recoverSession()
{
    if (m_recovered)
        co_return;
    // A second caller joins the running recovery, so the stores are read once and initialSession
    // is emitted once.
    if (m_recovering) {
        (void)co_await waitForSignal(&m_recoveryDone, &AsyncNotifier::finished);
        co_return;
    }
    m_recovering = true;
    QPointer<AuthClient> self(this);
    // Errors stop here, so that the flags below are still set and waiters are released; a failed
    // recovery counts as finished too.
    try {
        co_await doRecover();
    } catch (const std::exception &e) {
        qCWarning(lcAuthClient).noquote() << "❌ Session recovery failed:" << e.what();
    }
    if (!self)
        co_return;
    // Both flags change before the event, so a listener of initialSession already sees isRecovered
    // as true and can await recoverSession without blocking on itself.
    m_recovering = false;
    m_recovered = true;
    emitEvent(Event::initialSession);
    Q_EMIT m_recoveryDone.finished();
}

QCoro::Task<> AuthClient::doRecover()
{
    // Noted before the first suspension; any sign-in or sign-out during the store read moves the
    // counter past it.
    const quint64 generation = m_generation;
    const std::shared_ptr<SessionSecretStore> secrets = m_config.secrets;
    const std::shared_ptr<SessionPersistence> persistence = m_config.persistence;
    QPointer<AuthClient> self(this);

    std::optional<QByteArray> blob;
    if (secrets) {
        try {
            blob = co_await secrets->load();
        } catch (const SecretStoreError &e) {
            qCWarning(lcAuthClient).noquote() << "⚠️ Could not read the stored session secret:" << e.what();
        }
    }
    if (!self)
        co_return;
    const std::optional<Json> publicPart = loadPublicPart(persistence);
    const Json secretJson = parsedObject(blob);

    const Json pkce = readObject(secretJson, "pkce");
    // A verifier in memory comes from a request made since the start and is newer than the stored
    // one, so it is kept.
    if (!m_pkce && !readString(pkce, "verifier").isEmpty()) {
        m_pkce = PendingPkce{readString(pkce, "verifier"),
                             readString(pkce, "kind") == QLatin1String("recovery") ? PkceKind::recovery
                                                                                    : PkceKind::signIn};
    }
    if (generation != m_generation)
        co_return; // a sign-in finished while the stores were read: it wins

    const auto session = AuthSession::fromParts(readObject(secretJson, "session"), publicPart.value_or(Json::object()));
    if (!session) {
        // False when nothing was stored or only a verifier was: that is an ordinary signed-out
        // start and needs no rewrite.
        if (publicPart || secretJson.contains("session")) {
            // Halves of different sessions, or one half lost: neither is usable, and a
            // lone refresh token must not stay behind.
            qCWarning(lcAuthClient) << "⚠️ Stored session incomplete; discarded";
            // With m_session empty this clears the public part and rewrites the secret blob with
            // the verifier alone, or clears it if there is none.
            co_await persist();
        }
        co_return;
    }

    // Set directly rather than through setSession: the stores already hold this session, and
    // recoverSession makes the announcement.
    m_session = *session;
    ++m_generation;
    // The lead time serves as leeway, so a token already inside its renewal window is renewed now
    // instead of being scheduled.
    if (!session->isExpiredAt(Clock::nowMs(), RefreshSchedule::leadMs(session->expiresInSec))) {
        scheduleRefresh();
        co_return;
    }
    try {
        co_await m_refreshFlight.run(kRefreshKey, [this] { return doRefresh(true); });
    } catch (const AuthError &e) {
        // self is tested first, since m_session is gone with the client. After a rejection
        // doRefresh has already ended the session, so there is nothing to retry.
        if (self && m_session && !RefreshSchedule::isRejection(e.status())) {
            m_refreshAttempt = 1;
            scheduleRefresh();
        }
    } catch (const BackendError &) {
        // Offline at start: the stored session stays and the renewal is retried.
        if (self && m_session) {
            // A non-zero attempt makes scheduleRefresh use the retry delay; the expiry time of
            // this token has come too close, or passed, to plan by.
            m_refreshAttempt = 1;
            scheduleRefresh();
        }
    }
}

QCoro::Task<AuthSession> AuthClient::refreshSession()
{
    QPointer<AuthClient> self(this);
    co_await m_refreshFlight.run(kRefreshKey, [this] { return doRefresh(false); });
    if (!self)
        throw clientGone();
    // The flight may have succeeded and the session still have ended before this waiter resumed.
    if (!m_session)
        throw sessionMissing();
    co_return AuthSession(*m_session);
}

// Does the actual renewal; it should be started through m_refreshFlight so that it does not
// overlap itself. True means that a session is present, which need not be the one this call
// renewed.
QCoro::Task<bool> AuthClient::doRefresh(bool quiet)
{
    if (!m_session)
        throw sessionMissing();
    // Generation and token are taken together before the request, so the answer can be matched to
    // the session it was asked for.
    const quint64 generation = m_generation;
    const QString refreshToken = m_session->refreshToken;
    QPointer<AuthClient> self(this);
    // Arguments built ahead of the co_await: brace-initialised temporaries inside it trip GCC.
    const QueryItems query{{QStringLiteral("grant_type"), QStringLiteral("refresh_token")}};
    const Json body{{"refresh_token", refreshToken}};
    const HttpResponse response = co_await call("POST", QStringLiteral("token"), query, body, {});
    if (!self)
        throw clientGone();
    // Checked ahead of failure and status, because a refusal of the old token must not end a newer
    // session. Example: sent at generation 4, a sign-out makes it 5, and the reply is dropped
    // whatever it says.
    if (generation != m_generation) {
        // Signed out or in again meanwhile: this answer belongs to a session that is gone.
        if (m_session)
            co_return true;
        throw sessionMissing();
    }
    if (response.isTransportFailure()) {
        qCWarning(lcAuthClient) << "⚠️ Token refresh got no answer; the session is kept";
        throw BackendError::network(response);
    }
    if (response.status >= 400) {
        const AuthError error = AuthError::fromResponse(response);
        // Only a rejection ends the session; other error statuses are thrown with the session
        // still in place, so that the caller can retry.
        if (RefreshSchedule::isRejection(response.status)) {
            qCWarning(lcAuthClient) << "❌ The refresh token was refused; the session ends";
            co_await endSession(unlessQuiet(quiet, Event::signedOut), false);
        }
        throw error;
    }
    const auto session = AuthSession::fromTokenReply(parseJson(response.body).value_or(Json()), Clock::nowMs());
    if (!session)
        throw AuthError(QStringLiteral("The auth service answered without a session"), response.status,
                        QStringLiteral("unexpected_response"));
    co_await setSession(*session, unlessQuiet(quiet, Event::tokenRefreshed));
    co_return true;
}

// Runs without a caller to report to, so failures turn into a retry instead of an exception. A
// rejection is final and arms nothing.
QCoro::Task<> AuthClient::doTimedRefresh()
{
    QPointer<AuthClient> self(this);
    bool retry = false;
    try {
        co_await refreshSession();
    } catch (const AuthError &e) {
        retry = !RefreshSchedule::isRejection(e.status());
    } catch (const std::exception &) {
        retry = true;
    }
    if (retry && self && m_session) {
        // Counts consecutive failures: after an offline start set it to 1, the next timed failure
        // asks for the delay of attempt 2. A successful renewal resets it in setSession.
        ++m_refreshAttempt;
        scheduleRefresh();
    }
}

void AuthClient::scheduleRefresh()
{
    // Stopped before the checks, so a call without a session or with autoRefresh off also removes
    // a timer armed earlier.
    m_refreshTimer.stop();
    if (!m_session || !m_config.autoRefresh)
        return;
    const qint64 delay = m_refreshAttempt > 0
        ? RefreshSchedule::retryDelayMs(m_refreshAttempt)
        : RefreshSchedule::delayUntilRefreshMs(m_session->expiresAtMs, m_session->expiresInSec, Clock::nowMs());
    // QTimer takes an int of milliseconds, about 24.8 days at most. A delay of 30 days,
    // 2,592,000,000 ms, would not fit; it is cut to the limit and the token is simply renewed
    // early.
    m_refreshTimer.start(int(std::min<qint64>(delay, INT_MAX)));
}

QCoro::Task<QString> AuthClient::freshAccessToken()
{
    if (!m_session)
        co_return QString();
    // With the leeway of 10,000 ms, a token with 8 seconds left is renewed first, while one with
    // 12 seconds left goes out as it is.
    if (m_session->isExpiredAt(Clock::nowMs(), kDataCallLeewayMs)) {
        QPointer<AuthClient> self(this);
        try {
            co_await refreshSession();
        } catch (const std::exception &) {
            // Offline: the old token goes out and the server judges it. Refused: the session
            // has ended and the call goes out with the publishable key.
        }
        if (!self)
            co_return QString();
    }
    // Checked again because the renewal above may have ended the session.
    if (!m_session)
        co_return QString();
    // A copy: QCoro's co_return moves from a non-const lvalue, which would empty the session.
    co_return QString(m_session->accessToken);
}

// ---------------------------------------------------------------------------------------
// Sign-up, sign-in and the rest

QCoro::Task<AuthResponse> AuthClient::signUp(QString email, QString password, Json data, QString redirectTo)
{
    const Pair pkce = newPkce(PkceKind::signIn);
    QueryItems query;
    if (!redirectTo.isEmpty())
        query.append({QStringLiteral("redirect_to"), redirectTo});
    const Json body{{"email", email},
                    {"password", password},
                    {"data", objectOrEmpty(data)},
                    {"code_challenge", pkce.challenge},
                    {"code_challenge_method", Pkce::method()}};
    const Json reply = co_await callJson("POST", QStringLiteral("signup"), query, body);
    AuthResponse response;
    // Tokens in the reply mean that no confirmation is needed; the new verifier is then dropped
    // and an earlier pending one stays as it was.
    if (reply.contains("access_token")) {
        response.session = co_await adoptTokenReply(reply, Event::signedIn);
        response.user = response.session->user;
        co_return response;
    }
    // Confirmation pending: the link in the e-mail brings a code for this verifier.
    response.user = AuthUser::fromJson(userObjectOf(reply));
    co_await rememberPkce(pkce.pending);
    co_return response;
}

QCoro::Task<AuthSession> AuthClient::signInWithPassword(QString email, QString password)
{
    const QueryItems query{{QStringLiteral("grant_type"), QStringLiteral("password")}};
    const Json body{{"email", email}, {"password", password}};
    const Json reply = co_await callJson("POST", QStringLiteral("token"), query, body);
    co_return co_await adoptTokenReply(reply, Event::signedIn);
}

QCoro::Task<QUrl> AuthClient::oauthAuthorizeUrl(QString provider, QString redirectTo, QueryItems queryParams,
                                                QString scopes)
{
    const Pair pkce = newPkce(PkceKind::signIn);
    QueryItems query{{QStringLiteral("provider"), provider}};
    if (!redirectTo.isEmpty())
        query.append({QStringLiteral("redirect_to"), redirectTo});
    if (!scopes.isEmpty())
        query.append({QStringLiteral("scopes"), scopes});
    query.append(queryParams);
    query.append({QStringLiteral("flow_type"), QStringLiteral("pkce")});
    query.append({QStringLiteral("code_challenge"), pkce.challenge});
    query.append({QStringLiteral("code_challenge_method"), Pkce::method()});
    // Awaited before the address is handed out, so the attempt to store the verifier is over
    // before the browser can bring a code back.
    co_await rememberPkce(pkce.pending);
    co_return UrlEncoding::join(m_config.projectUrl, QStringLiteral("/auth/v1/authorize"), query);
}

// Passes no recovery hint, so the kind kept with the verifier alone decides which event is
// emitted.
QCoro::Task<AuthSession> AuthClient::exchangeCodeForSession(QString authCode)
{
    return doExchange(std::move(authCode), false);
}

QCoro::Task<AuthSession> AuthClient::doExchange(QString authCode, bool recoveryHint)
{
    // The verifier of a sign-in started before a restart is in the stores.
    co_await recoverSession();
    if (!m_pkce)
        throw AuthError(QStringLiteral("No code verifier is stored for this sign-in"), 0,
                        QStringLiteral("pkce_verifier_missing"));
    // Copied because another request may replace m_pkce while the exchange is running.
    const PendingPkce pkce = *m_pkce;
    const QueryItems query{{QStringLiteral("grant_type"), QStringLiteral("pkce")}};
    const Json body{{"auth_code", authCode}, {"code_verifier", pkce.verifier}};
    const Json reply = co_await callJson("POST", QStringLiteral("token"), query, body);
    // Cleared only if it is still the verifier just used, so a sign-in started meanwhile keeps its
    // own. A failed exchange throws before this and leaves the verifier for another try. The
    // removal reaches the store with the write in adoptTokenReply.
    if (m_pkce && m_pkce->verifier == pkce.verifier)
        m_pkce.reset();
    const bool recovery = recoveryHint || pkce.kind == PkceKind::recovery;
    co_return co_await adoptTokenReply(reply, recovery ? Event::passwordRecovery : Event::signedIn);
}

QCoro::Task<AuthSession> AuthClient::handleCallbackUrl(QUrl url)
{
    // Redirects encode spaces as "+" (form encoding), which QUrlQuery would keep.
    auto parse = [](QString text) {
        // Works on the still encoded text, where a real plus is "%2B" and is left alone: "a+b%2Bc"
        // becomes "a%20b%2Bc" and decodes to "a b+c".
        return QUrlQuery(text.replace(QLatin1Char('+'), QLatin1String("%20")));
    };
    const QUrlQuery query = parse(url.query(QUrl::FullyEncoded));
    const QUrlQuery fragment = parse(url.fragment(QUrl::FullyEncoded));
    // The query wins over the fragment as soon as it has the key, even with an empty value.
    auto value = [&](const QString &key) {
        if (query.hasQueryItem(key))
            return query.queryItemValue(key, QUrl::FullyDecoded);
        return fragment.queryItemValue(key, QUrl::FullyDecoded);
    };

    const QString error = value(QStringLiteral("error"));
    const QString description = value(QStringLiteral("error_description"));
    if (!error.isEmpty() || !description.isEmpty()) {
        const QString code = value(QStringLiteral("error_code"));
        // Each part falls back on "error": a callback with just error=access_denied gives that
        // word as both message and code. Status 0 shows that no HTTP reply was involved.
        throw AuthError(firstNonEmpty(description, error), 0, firstNonEmpty(code, error));
    }
    const bool recovery = value(QStringLiteral("type")) == QLatin1String("recovery");
    const QString code = value(QStringLiteral("code"));
    if (!code.isEmpty())
        co_return co_await doExchange(code, recovery);

    const QString accessToken = value(QStringLiteral("access_token"));
    const QString refreshToken = value(QStringLiteral("refresh_token"));
    if (accessToken.isEmpty() || refreshToken.isEmpty())
        throw AuthError(QStringLiteral("The callback carries neither a code nor a session"), 0,
                        QStringLiteral("invalid_callback"));
    // The callback holds tokens but no user, so the user is fetched with the new token passed
    // explicitly; m_session may still be empty or another session. If the server refuses the
    // token, this throws and the current session stays.
    const Json user = co_await callJson("GET", QStringLiteral("user"), {}, Json(), accessToken);
    Json reply{{"access_token", accessToken}, {"refresh_token", refreshToken}, {"user", user}};
    // toLongLong gives 0 for a missing or malformed number, and the field is then left out of the
    // reply.
    if (const qint64 expiresIn = value(QStringLiteral("expires_in")).toLongLong(); expiresIn > 0)
        reply["expires_in"] = expiresIn;
    if (const qint64 expiresAt = value(QStringLiteral("expires_at")).toLongLong(); expiresAt > 0)
        reply["expires_at"] = expiresAt;
    co_return co_await adoptTokenReply(reply, recovery ? Event::passwordRecovery : Event::signedIn);
}

QCoro::Task<> AuthClient::signInWithOtp(QString email, bool shouldCreateUser, QString redirectTo, Json data)
{
    const Pair pkce = newPkce(PkceKind::signIn);
    QueryItems query;
    if (!redirectTo.isEmpty())
        query.append({QStringLiteral("redirect_to"), redirectTo});
    const Json body{{"email", email},
                    {"create_user", shouldCreateUser},
                    {"data", objectOrEmpty(data)},
                    {"code_challenge", pkce.challenge},
                    {"code_challenge_method", Pkce::method()}};
    co_await callJson("POST", QStringLiteral("otp"), query, body);
    // Remembered only after the server accepted the request, so a failed one does not displace an
    // earlier verifier.
    co_await rememberPkce(pkce.pending);
}

// The typed code is proof enough here, so no verifier is needed and a pending one is left alone.
QCoro::Task<AuthSession> AuthClient::verifyOtp(OtpType type, QString email, QString token)
{
    const Json body{{"type", otpTypeName(type)}, {"email", email}, {"token", token}};
    const Json reply = co_await callJson("POST", QStringLiteral("verify"), {}, body);
    co_return co_await adoptTokenReply(reply, type == OtpType::recovery ? Event::passwordRecovery : Event::signedIn);
}

QCoro::Task<AuthSession> AuthClient::verifyOtpTokenHash(OtpType type, QString tokenHash)
{
    const Json body{{"type", otpTypeName(type)}, {"token_hash", tokenHash}};
    const Json reply = co_await callJson("POST", QStringLiteral("verify"), {}, body);
    co_return co_await adoptTokenReply(reply, type == OtpType::recovery ? Event::passwordRecovery : Event::signedIn);
}

QCoro::Task<> AuthClient::resetPasswordForEmail(QString email, QString redirectTo)
{
    // The recovery kind is stored with the verifier, so the later exchange emits passwordRecovery
    // even if the callback lacks "type=recovery" or comes after a restart.
    const Pair pkce = newPkce(PkceKind::recovery);
    QueryItems query;
    if (!redirectTo.isEmpty())
        query.append({QStringLiteral("redirect_to"), redirectTo});
    const Json body{{"email", email}, {"code_challenge", pkce.challenge}, {"code_challenge_method", Pkce::method()}};
    co_await callJson("POST", QStringLiteral("recover"), query, body);
    co_await rememberPkce(pkce.pending);
}

QCoro::Task<AuthUser> AuthClient::updateUser(Json attributes)
{
    const QString token = co_await freshAccessToken();
    if (token.isEmpty())
        throw sessionMissing();
    const Json reply = co_await callJson("PUT", QStringLiteral("user"), {}, attributes, token);
    const auto user = AuthUser::fromJson(reply);
    if (!user)
        throw AuthError(QStringLiteral("The auth service answered without a user"), 200,
                        QStringLiteral("unexpected_response"));
    // Another account may have signed in while the request was out, hence the comparison of ids.
    // The generation stays unchanged because the tokens do, and a renewal in progress remains
    // valid.
    if (m_session && m_session->user.id == user->id) {
        m_session->user = *user;
        emitEvent(Event::userUpdated);
        co_await persist();
    }
    co_return *user;
}

QCoro::Task<AuthUser> AuthClient::fetchUser()
{
    const QString token = co_await freshAccessToken();
    if (token.isEmpty())
        throw sessionMissing();
    const auto user = AuthUser::fromJson(co_await callJson("GET", QStringLiteral("user"), {}, Json(), token));
    if (!user)
        throw AuthError(QStringLiteral("The auth service answered without a user"), 200,
                        QStringLiteral("unexpected_response"));
    co_return *user;
}

QCoro::Task<> AuthClient::signOut(SignOutScope scope)
{
    // Copied before endSession clears it, since the logout call still needs the access token.
    const std::optional<AuthSession> session = m_session;
    QPointer<AuthClient> self(this);
    // Local first and unconditionally: being offline never keeps anyone signed in here.
    co_await endSession(Event::signedOut, true);
    // Without a session there is no token to revoke; the local end and its event have already
    // happened.
    if (!session || !self)
        co_return;
    QueryItems query{{QStringLiteral("scope"), QStringLiteral("local")}};
    if (scope == SignOutScope::global)
        query.first().second = QStringLiteral("global");
    const HttpResponse response = co_await call("POST", QStringLiteral("logout"), query, Json(), session->accessToken);
    if (response.isTransportFailure()) {
        qCWarning(lcAuthClient) << "⚠️ Signed out here; the server could not be told";
        // The caller gets an error although the local sign-out is complete, so it must not be read
        // as still being signed in.
        throw BackendError::network(response);
    }
    // 401/403/404: the server had already forgotten the session, which is what was asked.
    if (response.status >= 400 && response.status != 401 && response.status != 403 && response.status != 404)
        throw AuthError::fromResponse(response);
}

} // namespace kelvra::backend_client

#include "moc_auth_client.cpp"
