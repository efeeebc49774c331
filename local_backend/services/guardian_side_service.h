#pragma once
// The maker's guardian service, the guardian's half: reading, accepting and declining an
// invitation and asking for a sign-in code (no session needed), and deleting the guardian
// account (a signed request of a signed-in guardian, checked before this service sees
// it). Success is 200 with a JSON object; a refusal is its status with {"error": code}.
// Tokens and codes are never logged and never stored but as digests.

#include "local_backend/server/access_keys.h"
#include "local_backend/server/database.h"
#include "local_backend/server/mail_outbox.h"
#include "local_backend/server/server_clock.h"

#include <QUrl>

namespace kelvra::backend {

class GuardianSideService {
public:
    static constexpr int kTokenLength = 43;
    static constexpr qint64 kAcceptSignInSecs = 5 * 60;
    static constexpr qint64 kLoginCodeSecs = 15 * 60;
    static constexpr int kLoginWindowSecs = 15 * 60;
    static constexpr int kLoginsPerAddress = 5;
    static constexpr int kLoginsPerClient = 20;
    static constexpr char kDeleteConfirmation[] = "OFKHJXL DVSBQ NUZWO";
    static constexpr char kConsentText[] =
        "Declaro que sou mãe, pai ou responsável legal por este adolescente e que quero acompanhar a conta dele no Kelvra.";

    GuardianSideService(Database &db, const ServerClock &clock, MailOutbox &outbox)
        : m_db(db), m_clock(clock), m_outbox(outbox)
    {
    }
    // Where the sign-in links of the mails point (the web application).
    void setBaseUrl(QUrl base) { m_base = std::move(base); }

    // The routes answered without a session (sub: the path below "/guardian").
    [[nodiscard]] static bool isPublicRoute(const QString &sub);
    [[nodiscard]] static bool isAccountRoute(const QString &sub) { return sub == QLatin1String("account/delete"); }

    [[nodiscard]] HttpResponse handlePublic(const HttpRequest &request, const QString &sub);
    [[nodiscard]] HttpResponse deleteAccount(const HttpRequest &request, const Caller &caller);

private:
    HttpResponse view(const Json &body);
    HttpResponse accept(const Json &body);
    HttpResponse decline(const Json &body);
    HttpResponse login(const Json &body, const QString &client);
    std::optional<Json> inviteFor(const Json &body);

    Database &m_db;
    const ServerClock &m_clock;
    MailOutbox &m_outbox;
    QUrl m_base;
};

} // namespace kelvra::backend
