#pragma once
// The maker's guardian link API: a student under 16 invites a guardian by e-mail
// (POST /guardian/link/invite {"email"}) and sends the invitation again
// (POST /guardian/link/invite/resend {}). The caller is the signed request's, checked
// before this service sees it. 200 {"ok": true} on success; otherwise the status with
// {"error": code}. The invitation mail goes to the outbox.

#include "local_backend/server/access_keys.h"
#include "local_backend/server/database.h"
#include "local_backend/server/mail_outbox.h"
#include "local_backend/server/server_clock.h"

#include <QUrl>

namespace kelvra::backend {

class GuardianLinkService {
public:
    static constexpr char kBasePath[] = "/guardian";
    static constexpr int kSendsPerInvite = 3;          // the first send and two more
    static constexpr int kResendWaitSecs = 60;
    static constexpr int kInviteLifetimeDays = 7;
    static constexpr int kSendsPerUserPerDay = 6;
    static constexpr int kSendsPerEmailPerDay = 3;

    GuardianLinkService(Database &db, const ServerClock &clock, MailOutbox &outbox)
        : m_db(db), m_clock(clock), m_outbox(outbox)
    {
    }
    // Where the invitation links point (the web application's invitation page).
    void setBaseUrl(QUrl base) { m_base = std::move(base); }

    // sub: the path below kBasePath.
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const Caller &caller, const QString &sub);

private:
    HttpResponse invite(const HttpRequest &request, const Caller &caller);
    HttpResponse resend(const Caller &caller);
    // The refusal every invitation action shares, or none.
    std::optional<HttpResponse> refusalFor(const Caller &caller);
    std::optional<HttpResponse> rateLimit(const QString &uid, const QString &email);
    // False when the mail service refused the message (nothing counted).
    bool sendMail(const QString &uid, const QString &email, const QString &token);
    HttpResponse mailFailed(const QString &uid);

    Database &m_db;
    const ServerClock &m_clock;
    MailOutbox &m_outbox;
    QUrl m_base;
};

} // namespace kelvra::backend
