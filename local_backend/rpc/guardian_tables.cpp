/*
 * Supplies the controls of a student without a guardian, the masked address and the live
 * invitation as three independent functions, of which only the last reads the database.
 */
#include "local_backend/rpc/guardian_tables.h"

#include "local_backend/server/server_clock.h"

namespace kelvra::backend::guardian {

Json lockedControls()
{
    return Json{{"supervised", false}, {"rankings", false}, {"profile_details", false}, {"ai", false},
                {"reminders", false}, {"purchases", "no_guardian"}, {"daily_limit_minutes", nullptr}};
}

QString maskedEmail(const QString &email)
{
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // Without an '@', or with one in first place, there is no local part to shorten, so none of
    // the text is shown.
    if (at <= 0)
        return QStringLiteral("***");
    return email.left(1) + QStringLiteral("***") + email.mid(at);
}

std::optional<Json> pendingInvite(Database &db, const QString &uid, const QDateTime &now)
{
    // The comparison is strict: an invitation expiring exactly at now is already gone.
    return db.one(QStringLiteral("SELECT email, expires_at, sends_left, email_failed, resend_available_at FROM guardian_invites "
                                 "WHERE user_id = ? AND status = 'pending' AND expires_at > ?"),
                  {uid, timestampText(now)});
}

} // namespace kelvra::backend::guardian
