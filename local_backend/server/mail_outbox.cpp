#include "local_backend/server/mail_outbox.h"

#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

void MailOutbox::send(const OutgoingMail &mail, const QDateTime &now)
{
    m_db.exec(QStringLiteral("INSERT INTO mail_outbox(to_email, kind, subject, body, link, code, sent_at) VALUES(?,?,?,?,?,?,?)"),
              {mail.to, mail.kind, mail.subject, mail.body, mail.link.isEmpty() ? QVariant() : QVariant(mail.link),
               mail.code.isEmpty() ? QVariant() : QVariant(mail.code), isoUtc(now)});
}

Json MailOutbox::messages(const QString &email) const
{
    const QString sql = QStringLiteral("SELECT id, to_email AS \"to\", kind, subject, body, link, code, sent_at FROM mail_outbox%1 ORDER BY id")
                            .arg(email.isEmpty() ? QString() : QStringLiteral(" WHERE to_email = ?"));
    SqlArgs args;
    if (!email.isEmpty())
        args.push_back(email.trimmed().toLower());
    return m_db.rows(sql, args);
}

void MailOutbox::clear()
{
    m_db.exec(QStringLiteral("DELETE FROM mail_outbox"));
}

} // namespace kelvra::backend
