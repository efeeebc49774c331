#pragma once
// The auth half of the backend client (GoTrue protocol under /auth/v1): sign-up, password,
// PKCE code and one-time-code sign-in, recovery, user updates, sign-out, and the session
// that data calls carry. The session is renewed on a timer before it expires, survives a
// restart through the two session stores, and every change is announced through
// authStateChanged.

#include "platform/async/async.h"
#include "platform/async/single_flight.h"
#include "platform/backend_client/auth_session.h"
#include "platform/backend_client/http_transport.h"
#include "platform/backend_client/url_encoding.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace kelvra::backend_client {

class SessionPersistence;
class SessionSecretStore;

struct AuthResponse {
    std::optional<AuthSession> session; // absent while the e-mail awaits confirmation
    std::optional<AuthUser> user;
};

struct AuthClientConfig {
    QUrl projectUrl;
    QString publishableKey;
    std::shared_ptr<HttpTransport> transport;
    std::shared_ptr<SessionPersistence> persistence; // the non-secret half; may be null
    std::shared_ptr<SessionSecretStore> secrets;     // the tokens; null keeps them in memory only
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(30)};
    bool autoRefresh = true;
};

class AuthClient : public QObject {
    Q_OBJECT
public:
    enum class Event { initialSession, signedIn, signedOut, tokenRefreshed, userUpdated, passwordRecovery };
    Q_ENUM(Event)

    // The limit of each auth call from the next one on.
    void setRequestTimeout(std::chrono::milliseconds timeout) { m_config.requestTimeout = timeout; }
    enum class OtpType { email, magiclink, signup, recovery, invite, emailChange };
    Q_ENUM(OtpType)
    enum class SignOutScope { local, global };
    Q_ENUM(SignOutScope)

    explicit AuthClient(AuthClientConfig config, QObject *parent = nullptr);
    ~AuthClient() override;

    [[nodiscard]] std::optional<AuthSession> currentSession() const { return m_session; }
    [[nodiscard]] std::optional<AuthUser> currentUser() const;
    // True once recoverSession has finished (whatever it found).
    [[nodiscard]] bool isRecovered() const { return m_recovered; }

    // Reads the stored session, renews it when it has expired, and emits initialSession
    // once. Later calls wait for the first one; run it in the background at start and
    // await it before reading the session for the first time.
    QCoro::Task<> recoverSession();

    QCoro::Task<AuthResponse> signUp(QString email, QString password, Json data = Json::object(),
                                     QString redirectTo = {});
    QCoro::Task<AuthSession> signInWithPassword(QString email, QString password);
    // The browser address that starts a provider sign-in (PKCE S256); the verifier stays here
    // for the exchange of the code the callback brings.
    QCoro::Task<QUrl> oauthAuthorizeUrl(QString provider, QString redirectTo, QueryItems queryParams = {},
                                        QString scopes = {});
    QCoro::Task<AuthSession> exchangeCodeForSession(QString authCode);
    // A sign-in or e-mail link callback: an "error" raises AuthError, a "code" is exchanged,
    // tokens in the fragment are adopted; "type=recovery" (or a recovery verifier) gives
    // the passwordRecovery event instead of signedIn.
    QCoro::Task<AuthSession> handleCallbackUrl(QUrl url);
    QCoro::Task<> signInWithOtp(QString email, bool shouldCreateUser = true, QString redirectTo = {},
                                Json data = Json::object());
    QCoro::Task<AuthSession> verifyOtp(OtpType type, QString email, QString token);
    QCoro::Task<AuthSession> verifyOtpTokenHash(OtpType type, QString tokenHash);
    QCoro::Task<> resetPasswordForEmail(QString email, QString redirectTo = {});
    // attributes: any of "email", "password", "data".
    QCoro::Task<AuthUser> updateUser(Json attributes);
    // The user as the server has it now (the session's copy is not changed).
    QCoro::Task<AuthUser> fetchUser();
    // Renews the session now; one renewal runs at a time. A refused refresh token ends the
    // session (signedOut) and raises AuthError; a network failure raises BackendError and
    // keeps the session.
    QCoro::Task<AuthSession> refreshSession();
    // Drops the local session first (signedOut is emitted in every case), then tells the
    // server; an error of that call is raised afterwards.
    QCoro::Task<> signOut(SignOutScope scope = SignOutScope::local);

    // The access token data calls carry, renewed first when it is about to expire; empty
    // without a session.
    QCoro::Task<QString> freshAccessToken();

    // Milliseconds until the scheduled renewal; -1 when none is scheduled.
    [[nodiscard]] qint64 refreshDueInMs() const;

Q_SIGNALS:
    void authStateChanged(kelvra::backend_client::AuthClient::Event event,
                          const kelvra::backend_client::AuthSession &session);

private:
    enum class PkceKind { signIn, recovery };
    struct PendingPkce {
        QString verifier;
        PkceKind kind = PkceKind::signIn;
    };
    struct Pair {
        QString challenge;
        PendingPkce pending;
    };

    QCoro::Task<HttpResponse> call(QByteArray method, QString path, QueryItems query, Json body, QString bearer);
    QCoro::Task<Json> callJson(QByteArray method, QString path, QueryItems query, Json body, QString bearer = {});
    QCoro::Task<AuthSession> adoptTokenReply(Json reply, Event event);
    QCoro::Task<bool> doRefresh(bool quiet);
    QCoro::Task<AuthSession> doExchange(QString authCode, bool recoveryHint);
    QCoro::Task<> doRecover();
    QCoro::Task<> doTimedRefresh();
    QCoro::Task<> setSession(AuthSession session, std::optional<Event> event);
    QCoro::Task<> endSession(std::optional<Event> event, bool forgetPkce);
    QCoro::Task<> persist();
    QCoro::Task<> writeStores(QByteArray secretBlob, std::optional<Json> publicPart);
    QCoro::Task<> rememberPkce(PendingPkce pending);
    Pair newPkce(PkceKind kind) const;
    void scheduleRefresh();
    void emitEvent(Event event);

    AuthClientConfig m_config;
    std::optional<AuthSession> m_session;
    std::optional<PendingPkce> m_pkce;
    quint64 m_generation = 0; // bumped by every session change; results of older ones are dropped

    QTimer m_refreshTimer;
    int m_refreshAttempt = 0;
    // Shares only a flag: a shared value would be moved out to the first waiter, since
    // QCoro's co_return moves from lvalues; each waiter copies the session itself.
    SingleFlight<bool> m_refreshFlight;

    bool m_recovered = false;
    bool m_recovering = false;
    AsyncNotifier m_recoveryDone;

    bool m_persisting = false;
    bool m_persistAgain = false;
    AsyncNotifier m_persistDone;
};

} // namespace kelvra::backend_client
