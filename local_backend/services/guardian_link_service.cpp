/*
 * Lets a student invite a guardian by mail and have the invitation sent again. Each request runs
 * in one transaction: the shared refusals come first, then the checks of the address or of the
 * pending invitation, then the day's limits, and last the mail and its bookkeeping.
 * guardian_invites keeps one row per student, holding the current token's hash, while
 * guardian_invite_sends gains a row for each mail the outbox took, and the limits count those
 * rows. The token itself leaves only in the mail's link.
 */
#include "local_backend/services/guardian_link_service.h"

#include "local_backend/server/server_clock.h"
#include "local_backend/rpc/guardian_accounts.h"
#include "local_backend/rpc/guardian_tables.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/api_catalogue.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace kelvra::backend {

namespace {

HttpResponse guardianRefusal(int status, const char *code)
{
    return HttpResponse::json(status, Json{{"error", code}});
}

// 32 random bytes: 43 characters of base64url, the only length the invitation screen
// asks about.
QString newToken()
{
    QByteArray raw(32, Qt::Uninitialized);
    // Holding the token is enough to answer the invitation, so its bytes come from the system's
    // generator. Base64 makes 44 characters of 32 bytes, the last a "=", which is left off.
    for (char &c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Only the token's hash is kept: whoever reads the table cannot accept an invitation.
QString tokenHash(const QString &token)
{
    // The guardian's side hashes the token it receives in the same way to find the row, so the two
    // must change together.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool plausibleEmail(const QString &email)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}$"));
    return email.size() <= 254 && pattern.match(email).hasMatch();
}

} // namespace

HttpResponse GuardianLinkService::handle(const HttpRequest &request, const Caller &caller, const QString &sub)
{
    // The path is judged before the method, so an unknown path gets 404 whatever the method.
    if (sub != QLatin1String("link/invite") && sub != QLatin1String("link/invite/resend"))
        return guardianRefusal(404, "not_found");
    if (request.method != "POST")
        return guardianRefusal(405, "method_not_allowed");
    try {
        std::optional<HttpResponse> out;
        // A refusal is an ordinary return, not an exception, so the mark that mailFailed writes is
        // kept.
        m_db.transaction([&] {
            out = sub == QLatin1String("link/invite") ? invite(request, caller) : resend(caller);
        });
        return *out;
    } catch (const DatabaseError &) {
        return guardianRefusal(500, "unknown");
    }
}

// The first check that fails gives the answer: a suspension, then an account that needs no
// guardian (a guardian's own, or a bracket rank of 2 or more), then a link that already exists.
std::optional<HttpResponse> GuardianLinkService::refusalFor(const Caller &caller)
{
    const QString now = timestampText(m_clock.now());
    // A suspension counts from starts_at on and no longer at the very moment of ends_at; one
    // without an end holds until it is lifted.
    if (m_db.one(QStringLiteral("SELECT 1 FROM account_suspensions WHERE user_id = ? AND lifted_at IS NULL AND starts_at <= ? "
                                "AND (ends_at IS NULL OR ends_at > ?)"),
                 {caller.userId, now, now}))
        return guardianRefusal(403, "account_suspended");
    // A guardian account has no birth date and needs no guardian of its own.
    if (guardian::isGuardianAccount(m_db, caller.userId)
        || bracketRank(bracketOf(m_db, caller.userId, m_clock.now())) >= 2)
        return guardianRefusal(400, "guardian_not_required");
    if (hasGuardianLink(m_db, caller.userId))
        return guardianRefusal(409, "already_linked");
    return std::nullopt;
}

std::optional<HttpResponse> GuardianLinkService::rateLimit(const QString &uid, const QString &email)
{
    // A sliding 24 hours, not a calendar day: after six sends the student waits until the oldest
    // of them is a full day old.
    const QString dayAgo = timestampText(m_clock.now().addDays(-1));
    const qint64 byUser = m_db.scalar(QStringLiteral("SELECT count(*) FROM guardian_invite_sends WHERE user_id = ? AND sent_at > ?"),
                                      {uid, dayAgo})
                              .toLongLong();
    if (byUser >= kSendsPerUserPerDay)
        return guardianRefusal(429, "rate_limited_user");
    // Counted over all students, so one address gets at most three invitations in the window,
    // whoever asks.
    const qint64 toEmail = m_db.scalar(QStringLiteral("SELECT count(*) FROM guardian_invite_sends WHERE email = ? AND sent_at > ?"),
                                       {email, dayAgo})
                               .toLongLong();
    if (toEmail >= kSendsPerEmailPerDay)
        return guardianRefusal(429, "rate_limited_email");
    return std::nullopt;
}

HttpResponse GuardianLinkService::invite(const HttpRequest &request, const Caller &caller)
{
    if (auto refused = refusalFor(caller))
        return *refused;
    const auto body = parseJson(request.body);
    // A body that is no JSON object leaves the address empty, which the pattern then refuses.
    // Lower case matters: the limits and the blocks compare addresses as exact text.
    const QString email = body && body->is_object() ? readString(*body, "email").trimmed().toLower() : QString();
    if (!plausibleEmail(email))
        return guardianRefusal(400, "invalid_email");
    if (email == caller.email.trimmed().toLower())
        return guardianRefusal(400, "guardian_email_is_yours");
    // An address that declined an invitation gets none for a while.
    if (m_db.one(QStringLiteral("SELECT 1 FROM guardian_email_blocks WHERE email = ? AND blocked_until > ?"),
                 {email, timestampText(m_clock.now())}))
        return guardianRefusal(409, "guardian_email_blocked");
    if (auto limited = rateLimit(caller.userId, email))
        return *limited;
    const QDateTime now = m_clock.now();
    const QString token = newToken();
    // A second invitation overwrites the student's row, whatever its status, and so makes the
    // earlier link useless. sends_left starts at 3 - 1 = 2, the first send being already taken
    // off.
    m_db.exec(QStringLiteral("INSERT INTO guardian_invites(user_id, email, token_hash, expires_at, sends_left, email_failed, "
                             "resend_available_at, created_at) VALUES (?, ?, ?, ?, ?, 0, ?, ?) ON CONFLICT(user_id) DO UPDATE SET "
                             "email = excluded.email, token_hash = excluded.token_hash, expires_at = excluded.expires_at, "
                             "sends_left = excluded.sends_left, email_failed = 0, "
                             "resend_available_at = excluded.resend_available_at, created_at = excluded.created_at, "
                             "status = 'pending', closed_at = NULL"),
              {caller.userId, email, tokenHash(token), timestampText(now.addDays(kInviteLifetimeDays)), kSendsPerInvite - 1,
               timestampText(now.addSecs(kResendWaitSecs)), timestampText(now)});
    // The row is written before the mail, so that a failed send has an invitation to mark.
    if (!sendMail(caller.userId, email, token))
        return mailFailed(caller.userId);
    return HttpResponse::json(200, Json{{"ok", true}});
}

// The resend time is set to the present, and resend refuses only a time later than its own, so no
// wait is left. sends_left is not touched.
HttpResponse GuardianLinkService::mailFailed(const QString &uid)
{
    // The invitation stays, its mail marked failed; the failed send costs nothing and a
    // resend may follow at once.
    m_db.exec(QStringLiteral("UPDATE guardian_invites SET email_failed = 1, resend_available_at = ? WHERE user_id = ?"),
              {timestampText(m_clock.now()), uid});
    return guardianRefusal(502, "email_send_failed");
}

HttpResponse GuardianLinkService::resend(const Caller &caller)
{
    if (auto refused = refusalFor(caller))
        return *refused;
    const QDateTime now = m_clock.now();
    const auto invite = guardian::pendingInvite(m_db, caller.userId, now);
    // No open invitation, no sends left and too early a call all get the same answer. With
    // sends_left at 2, two resends bring it to 0 and a third is refused.
    if (!invite || readInt(*invite, "sends_left") <= 0
        || parseTimestamp(readString(*invite, "resend_available_at")) > now)
        return guardianRefusal(429, "resend_unavailable");
    const QString email = readString(*invite, "email");
    if (auto limited = rateLimit(caller.userId, email))
        return *limited;
    // A new link each time: an older mail's link stops working.
    const QString token = newToken();
    // Sent before the row changes, the reverse of invite: the new hash is stored only once its
    // mail has gone out.
    if (!sendMail(caller.userId, email, token)) {
        // The link of the mail that did go out keeps working.
        return mailFailed(caller.userId);
    }
    // The wait starts again from this send, but expires_at is not moved: the deadline stays that
    // of the invitation.
    m_db.exec(QStringLiteral("UPDATE guardian_invites SET token_hash = ?, sends_left = sends_left - 1, email_failed = 0, "
                             "resend_available_at = ? WHERE user_id = ?"),
              {tokenHash(token), timestampText(now.addSecs(kResendWaitSecs)), caller.userId});
    return HttpResponse::json(200, Json{{"ok", true}});
}

bool GuardianLinkService::sendMail(const QString &uid, const QString &email, const QString &token)
{
    const QDateTime now = m_clock.now();
    QUrl link = m_base;
    // Replaces the path of the copied base, so only its scheme, host and port count. The token's
    // base64url characters need no escaping in the query.
    link.setPath(QStringLiteral("/responsavel/convite"));
    link.setQuery(QStringLiteral("t=") + token);
    OutgoingMail mail;
    mail.to = email;
    mail.kind = QStringLiteral("guardian_invite");
    mail.subject = QStringLiteral("Convite para acompanhar um estudante no Kelvra");
    mail.body = QStringLiteral("Um estudante pediu que você seja o responsável pela conta dele no Kelvra. "
                               "Abra o link para aceitar o convite; ele vale por %1 dias.")
                    .arg(kInviteLifetimeDays);
    mail.link = link.toString();
    if (!m_outbox.send(mail, now))
        return false;
    // Only a mail that went out counts towards the day's limits.
    m_db.exec(QStringLiteral("INSERT INTO guardian_invite_sends(id, user_id, email, sent_at) VALUES (lower(hex(randomblob(16))), ?, ?, ?)"),
              {uid, email, timestampText(now)});
    return true;
}

} // namespace kelvra::backend
