#pragma once
// /auth/v1: accounts, sessions and tokens in the hosted backend's auth protocol.
// Sign-up, password, refresh-token (rotating) and PKCE grants, the Google sign-in
// through a local consent page, password recovery and one-time codes by e-mail (to the
// outbox), the current user, and sign-out.

#include "platform/json/json.h"
#include "local_backend/server/access_keys.h"
#include "local_backend/server/http_message.h"
#include "local_backend/server/mail_outbox.h"
#include "local_backend/server/password_hasher.h"
#include "local_backend/server/password_work.h"
#include "local_backend/server/server_clock.h"

#include <QUrl>

namespace kelvra::backend {

struct AuthSettings {
    bool autoConfirm = true;     // sign-ups are confirmed at once (no mail needed)
    bool signupEnabled = true;
    int accessTokenLifetimeSec = 3600;
    Json googleAccounts = Json::array(); // the test accounts the consent page offers
    // Confirmation and recovery mails per address within the window; one more is refused
    // with "over_email_send_rate_limit" (429).
    int mailsPerWindow = 3;
    int mailWindowSec = 3600;
};

class AuthService {
public:
    AuthService(Database &db, const ServerClock &clock, const AccessKeys &keys, const PasswordHasher &hasher,
                MailOutbox &outbox, AuthSettings settings);

    void setBaseUrl(const QUrl &base) { m_base = base; }
    [[nodiscard]] const AuthSettings &settings() const { return m_settings; }
    // The test controls' switches: auto-confirm and the mail rate limit.
    void setSettings(AuthSettings settings) { m_settings = std::move(settings); }

    // subPath: the part after "/auth/v1/".
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const QString &subPath);
    // The password hashing handle() would do for the request, to be done ahead of it off
    // the serving thread; empty when there is none or the request is refused before it.
    [[nodiscard]] PasswordWork passwordWork(const HttpRequest &request, const QString &subPath);

    // The routes a browser reaches without the publishable key.
    [[nodiscard]] static bool isOpenRoute(const QByteArray &method, const QString &subPath);

private:
    struct Impl;
    Database &m_db;
    const ServerClock &m_clock;
    const AccessKeys &m_keys;
    const PasswordHasher &m_hasher;
    MailOutbox &m_outbox;
    AuthSettings m_settings;
    QUrl m_base;

    friend struct Impl;
};

// The error body of auth calls: {"code": status, "error_code": code, "msg": message}.
[[nodiscard]] HttpResponse authErrorResponse(int status, const QString &errorCode, const QString &message);

} // namespace kelvra::backend
