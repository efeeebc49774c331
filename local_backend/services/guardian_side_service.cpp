/*
 * Does the guardian's half of the link: shows, accepts or declines an invitation, mails a sign-in
 * code and deletes the guardian's account. The public routes know no caller: the invitation ones
 * rest on the mailed token and login on an address, while deleteAccount works for a given Caller.
 * An invitation goes from pending to accepted or declined; expiry is worked out from expires_at at
 * each call and not written back. Accepting readies the guardian's account, writes the link and
 * returns a sign-in token; declining blocks the address against new invitations for a time. Each
 * request runs in one transaction, so its writes stand or fall together.
 */
#include "local_backend/services/guardian_side_service.h"

#include "local_backend/rpc/guardian_accounts.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/api_catalogue.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace kelvra::backend {

namespace {

HttpResponse sideRefusal(int status, const char *code)
{
    return HttpResponse::json(status, Json{{"error", code}});
}

bool wellFormedInviteToken(const QString &token)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    // The size test is not idle: "$" also matches before a final line break, so 43 good characters
    // followed by one would pass the pattern alone.
    return token.size() == GuardianSideService::kTokenLength && pattern.match(token).hasMatch();
}

QString inviteDigest(const QString &token)
{
    // Must give the same text as the hash stored when the invitation was sent, or no invitation
    // would be found.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The same rule an invited address has to pass, so whoever could be invited can also ask to sign
// in.
bool wellFormedAddress(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

Json bodyObject(const HttpRequest &request)
{
    // A body that cannot be read becomes an empty object, and each route then answers as for a
    // missing field: invite_not_found for the invitation routes, invalid_email for login.
    const auto parsed = parseJson(request.body);
    return parsed && parsed->is_object() ? *parsed : Json::object();
}

} // namespace

// To be asked before handlePublic, whose last branch takes any other path for a login.
bool GuardianSideService::isPublicRoute(const QString &sub)
{
    return sub == QLatin1String("invite/view") || sub == QLatin1String("invite/accept")
           || sub == QLatin1String("invite/decline") || sub == QLatin1String("login");
}

HttpResponse GuardianSideService::handlePublic(const HttpRequest &request, const QString &sub)
{
    if (request.method != "POST")
        return sideRefusal(405, "method_not_allowed");
    const Json body = bodyObject(request);
    try {
        std::optional<HttpResponse> out;
        m_db.transaction([&] {
            if (sub == QLatin1String("invite/view"))
                out = view(body);
            else if (sub == QLatin1String("invite/accept"))
                out = accept(body);
            else if (sub == QLatin1String("invite/decline"))
                out = decline(body);
            else
                out = login(body, request.peerAddress);
        });
        return *out;
    } catch (const DatabaseError &) {
        return sideRefusal(500, "unknown");
    }
}

std::optional<Json> GuardianSideService::inviteFor(const Json &body)
{
    // A token that is missing or not a string becomes empty and fails the format check, so the
    // database is not asked.
    const QString token = body.contains("token") && body["token"].is_string() ? readString(body, "token") : QString();
    if (!wellFormedInviteToken(token))
        return std::nullopt;
    // The row comes back whatever its status or age; the callers judge those. A token replaced by
    // a resend or a new invitation is no longer found, because its hash was overwritten.
    return m_db.one(QStringLiteral("SELECT user_id, email, expires_at, status FROM guardian_invites WHERE token_hash = ?"),
                    {inviteDigest(token)});
}

HttpResponse GuardianSideService::view(const Json &body)
{
    const auto invite = inviteFor(body);
    if (!invite)
        return sideRefusal(404, "invite_not_found");
    const QString teen = readString(*invite, "user_id");
    QString status = readString(*invite, "status");
    // Only a pending invitation can turn expired, and it does so at the very moment of expires_at;
    // an accepted or declined one keeps its status however old it is.
    if (status == QLatin1String("pending") && parseTimestamp(readString(*invite, "expires_at")) <= m_clock.now())
        status = QStringLiteral("expired");
    const auto profile = m_db.one(QStringLiteral("SELECT username, avatar_config FROM user_profiles WHERE user_id = ?"), {teen});
    // A missing profile, or avatar text that is not a JSON object, gives a null avatar rather than
    // an error.
    const auto avatar = profile ? parseJson(readString(*profile, "avatar_config")) : std::nullopt;
    const QString email = readString(*invite, "email");
    // Nothing more of the teen than the username and the avatar before acceptance.
    return HttpResponse::json(200, Json{{"status", status},
                                        {"email", email},
                                        {"username", profile ? readString(*profile, "username") : QString()},
                                        {"avatar_config", avatar && avatar->is_object() ? *avatar : Json(nullptr)},
                                        {"expires_at", readString(*invite, "expires_at")},
                                        {"account", guardian::accountKindOf(m_db, email)},
                                        {"teen_linked", hasGuardianLink(m_db, teen)},
                                        {"consent_text", kConsentText},
                                        {"terms_version", guardian::kTermsVersion}});
}

HttpResponse GuardianSideService::accept(const Json &body)
{
    // One reading of the clock serves the whole acceptance, so the expiry test and the times
    // written agree.
    const QDateTime now = m_clock.now();
    const auto invite = inviteFor(body);
    if (!invite)
        return sideRefusal(404, "invite_not_found");
    // This also makes the link work once: after an answer the status is no longer pending, and a
    // second try gets 409.
    if (readString(*invite, "status") != QLatin1String("pending") || parseTimestamp(readString(*invite, "expires_at")) <= now)
        return sideRefusal(409, "invite_closed");
    // Only the JSON value true counts as consent; the text "true" or the number 1 does not.
    if (!(body.contains("consent") && body["consent"].is_boolean() && body["consent"].get<bool>()))
        return sideRefusal(400, "consent_required");
    const QString name = body.contains("name") && body["name"].is_string() ? readString(body, "name").trimmed() : QString();
    // Counts whole code points: a character that takes two units in a QString is one here. "Zé" is
    // long enough with 2, a single letter is not.
    const qsizetype letters = name.toUcs4().size();
    if (letters < 2 || letters > 80)
        return sideRefusal(400, "invalid_name");
    const QString email = readString(*invite, "email").trimmed().toLower();
    // Checked before anything is written: a student's address cannot become a guardian's.
    if (guardian::accountKindOf(m_db, email) == QLatin1String("student"))
        return sideRefusal(409, "email_is_student_account");
    const QString teen = readString(*invite, "user_id");
    // Asked again although invite asked it too: days may lie between the mail and this call, and
    // the teen may have grown out of the rule or been linked meanwhile.
    if (bracketRank(bracketOf(m_db, teen, now)) >= 2)
        return sideRefusal(400, "guardian_not_required");
    if (hasGuardianLink(m_db, teen))
        return sideRefusal(409, "already_linked");

    // The account of the invited address only: whoever holds the mail's link.
    const auto guardianId = guardian::ensureGuardianAccount(m_db, email, name, now);
    if (!guardianId)
        return sideRefusal(409, "email_is_student_account");
    // The account may have existed before under another name. The name given now replaces it there
    // and in the links the guardian already has, so that all of them show the same one.
    m_db.exec(QStringLiteral("UPDATE guardian_accounts SET name = ? WHERE user_id = ?"), {name, *guardianId});
    m_db.exec(QStringLiteral("UPDATE guardian_links SET guardian_name = ? WHERE guardian_id = ?"), {name, *guardianId});
    // Every control starts off: the teen keeps the full protection until the guardian
    // opens something.
    m_db.exec(QStringLiteral("INSERT INTO guardian_links(user_id, guardian_name, guardian_email, guardian_id, terms_version, controls, "
                             "since, controls_updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {teen, name, email, *guardianId, QString::fromLatin1(guardian::kTermsVersion),
               toJsonText(Json{{"rankings", false}, {"profile_details", false}, {"ai", false}, {"reminders", false},
                               {"daily_limit_minutes", nullptr}}),
               timestampText(now), timestampText(now)});
    guardian::logLinkEvent(m_db, teen, *guardianId, QStringLiteral("linked"), Json::object(), QStringLiteral("guardian"), now);
    // user_id is enough to find the row, since a student has a single invitation.
    m_db.exec(QStringLiteral("UPDATE guardian_invites SET status = 'accepted', closed_at = ? WHERE user_id = ?"),
              {timestampText(now), teen});
    // The reply hands the token straight to the page that accepted, with no mail in between; login
    // sends its token by mail instead.
    const guardian::SignInToken signIn = guardian::issueSignIn(m_db, *guardianId, false, kAcceptSignInSecs, now);
    return HttpResponse::json(200, Json{{"ok", true}, {"token_hash", signIn.tokenHash}});
}

// The token is all it takes: no name, consent or account is asked for.
HttpResponse GuardianSideService::decline(const Json &body)
{
    const QDateTime now = m_clock.now();
    const auto invite = inviteFor(body);
    if (!invite)
        return sideRefusal(404, "invite_not_found");
    if (readString(*invite, "status") != QLatin1String("pending") || parseTimestamp(readString(*invite, "expires_at")) <= now)
        return sideRefusal(409, "invite_closed");
    m_db.exec(QStringLiteral("UPDATE guardian_invites SET status = 'declined', closed_at = ? WHERE user_id = ?"),
              {timestampText(now), readString(*invite, "user_id")});
    // The block is kept by address alone, so it holds for invitations from any student. If another
    // student's invitation, sent earlier, is declined too, the block is counted anew from that
    // moment. The address is trimmed and lower-cased as invite does it, or the lookup there would
    // miss it.
    m_db.exec(QStringLiteral("INSERT INTO guardian_email_blocks(email, blocked_until) VALUES (?, ?) "
                             "ON CONFLICT(email) DO UPDATE SET blocked_until = excluded.blocked_until"),
              {readString(*invite, "email").trimmed().toLower(), timestampText(now.addDays(guardian::kDeclineBlockDays))});
    return HttpResponse::json(200, Json{{"ok", true}});
}

HttpResponse GuardianSideService::login(const Json &body, const QString &client)
{
    const QDateTime now = m_clock.now();
    const QString email =
        body.contains("email") && body["email"].is_string() ? readString(body, "email").trimmed().toLower() : QString();
    if (!wellFormedAddress(email))
        return sideRefusal(400, "invalid_email");
    // A sliding window: a request stops counting once it is kLoginWindowSecs old.
    const QString since = timestampText(now.addSecs(-kLoginWindowSecs));
    // Requests without a peer address share one name, and so one limit.
    const QString from = client.isEmpty() ? QStringLiteral("local") : client;
    // Every address counts, with an account or not: the limit tells nothing about them.
    const qint64 byAddress =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM guardian_login_requests WHERE email = ? AND requested_at > ?"), {email, since})
            .toLongLong();
    // The second count stops one client from going through many addresses, each of them below its
    // own limit.
    const qint64 byClient =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM guardian_login_requests WHERE client = ? AND requested_at > ?"), {from, since})
            .toLongLong();
    // A refused request is not recorded, so trying again does not lengthen the wait; it ends as
    // older requests leave the window.
    if (byAddress >= kLoginsPerAddress || byClient >= kLoginsPerClient)
        return sideRefusal(429, "rate_limited");
    // Recorded before the mail flag and the account are looked at, so a request answered with 503
    // counts as well.
    m_db.exec(QStringLiteral("INSERT INTO guardian_login_requests(id, email, client, requested_at) "
                             "VALUES (lower(hex(randomblob(16))), ?, ?, ?)"),
              {email, from, timestampText(now)});
    // Read before the account is looked up, so an outage gives every address the same 503. A
    // missing flag, or any value but "true", means that mail works.
    const auto down = m_db.one(QStringLiteral("SELECT value FROM guardian_service_flags WHERE name = 'mail_down'"));
    if (down && readString(*down, "value") == QLatin1String("true"))
        return sideRefusal(503, "guardian_email_unavailable");

    const auto user = m_db.one(QStringLiteral("SELECT id FROM auth_users WHERE email = ?"), {email});
    // An address with no account, or with a student's, gets no mail but the same answer, so the
    // reply does not tell which addresses belong to guardians.
    if (user && guardian::isGuardianAccount(m_db, readString(*user, "id"))) {
        const guardian::SignInToken t = guardian::issueSignIn(m_db, readString(*user, "id"), true, kLoginCodeSecs, now);
        QUrl link = m_base;
        link.setPath(QStringLiteral("/responsavel/entrar"));
        link.setQuery(QStringLiteral("th=") + t.tokenHash);
        OutgoingMail mail;
        mail.to = email;
        mail.kind = QStringLiteral("guardian_login");
        mail.subject = QStringLiteral("Seu código para entrar no painel do responsável");
        // The 15 minutes are fixed words in the text, so a change of kLoginCodeSecs has to be made
        // here too. Code and link come from the same issued sign-in.
        mail.body = QStringLiteral("Olá!\n\nSeu código para entrar no painel do responsável do Kelvra é %1. Ele vale por 15 minutos "
                                   "e só pode ser usado uma vez.\n\nVocê também pode entrar por este link:\n%2\n\n"
                                   "Se não foi você, ignore esta mensagem.")
                        .arg(t.code, link.toString());
        mail.link = link.toString();
        mail.code = t.code;
        m_outbox.send(mail, now);
    }
    return HttpResponse::json(200, Json{{"ok", true}});
}

HttpResponse GuardianSideService::deleteAccount(const HttpRequest &request, const Caller &caller)
{
    if (request.method != "POST")
        return sideRefusal(405, "method_not_allowed");
    const Json body = bodyObject(request);
    try {
        std::optional<HttpResponse> out;
        m_db.transaction([&] {
            const QDateTime now = m_clock.now();
            const QString uid = caller.userId;
            // The kind of account is checked before the phrase, so a student's call gets 403
            // whatever its body holds.
            if (!guardian::isGuardianAccount(m_db, uid)) {
                out = sideRefusal(403, "not_guardian");
                return;
            }
            // The phrase keeps a stray call from deleting; the session is what allows it.
            if (readString(body, "confirmation") != QLatin1String(kDeleteConfirmation)) {
                out = sideRefusal(400, "invalid_confirmation");
                return;
            }
            // Links are ended one by one while the account still exists, and before the events and
            // history are cleared, so that rows written for this guardian while ending them would
            // go as well.
            for (const Json &link : m_db.rows(QStringLiteral("SELECT user_id FROM guardian_links WHERE guardian_id = ?"), {uid}))
                (void)guardian::endLink(m_db, readString(link, "user_id"), QStringLiteral("guardian"), now);
            m_db.exec(QStringLiteral("DELETE FROM guardian_link_events WHERE guardian_id = ?"), {uid});
            m_db.exec(QStringLiteral("DELETE FROM guardian_link_history WHERE guardian_id = ?"), {uid});
            // The guardian's own row goes first and the sign-in user last, once the rows that name
            // it here are gone.
            m_db.exec(QStringLiteral("DELETE FROM guardian_accounts WHERE user_id = ?"), {uid});
            // Its sessions, refresh tokens and one-time tokens go with it.
            m_db.exec(QStringLiteral("DELETE FROM auth_users WHERE id = ?"), {uid});
            out = HttpResponse::json(200, Json{{"ok", true}});
        });
        // Each way out of the lambda sets the reply, so it is there to be read; a new early return
        // has to set it too.
        return *out;
    } catch (const DatabaseError &) {
        return sideRefusal(500, "unknown");
    }
}

} // namespace kelvra::backend
