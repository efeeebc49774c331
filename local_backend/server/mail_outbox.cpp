#include "local_backend/server/mail_outbox.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

void MailOutbox::refuseNext(int count, QString kind)
{
    m_refusals = std::max(0, count);
    m_refusedKind = std::move(kind);
}

bool MailOutbox::send(const OutgoingMail &mail, const QDateTime &now)
{
    if (m_refusals > 0 && (m_refusedKind.isEmpty() || m_refusedKind == mail.kind)) {
        --m_refusals;
        return false;
    }
    m_db.exec(QStringLiteral("INSERT INTO mail_outbox(to_email, kind, subject, body, link, code, sent_at) VALUES(?,?,?,?,?,?,?)"),
              {mail.to, mail.kind, mail.subject, mail.body, mail.link.isEmpty() ? QVariant() : QVariant(mail.link),
               mail.code.isEmpty() ? QVariant() : QVariant(mail.code), isoUtc(now)});
    if (!m_folder.isEmpty())
        writeFile(mail, now);
    return true;
}

// The name holds only the time and the kind (our own words), never the address: a name
// made from outside input could point anywhere.
void MailOutbox::writeFile(const OutgoingMail &mail, const QDateTime &now) const
{
    if (!QDir().mkpath(m_folder))
        return;
    const QString stem = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QLatin1Char('-')
                         + (mail.kind.contains(QRegularExpression(QStringLiteral("^[a-z_]+$"))) ? mail.kind : QStringLiteral("mail"));
    QString path = QDir(m_folder).filePath(stem + QStringLiteral(".txt"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(m_folder).filePath(QStringLiteral("%1-%2.txt").arg(stem).arg(n));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The file is the mail as its reader gets it: the link it promises is in it even when
    // the body only tells of it. A code is there only as the text offers it: a mail that
    // offers one writes it in its body, and the code behind a link (kept in the outbox for
    // the link's exchange) is no code the reader is asked to type.
    QString text = QStringLiteral("Para: %1\nAssunto: %2\nEnviado em: %3\n\n%4\n")
                       .arg(mail.to, mail.subject, now.toUTC().toString(Qt::ISODate), mail.body);
    if (!mail.link.isEmpty() && !mail.body.contains(mail.link))
        text += QStringLiteral("\nLink: %1\n").arg(mail.link);
    file.write(text.toUtf8());
    (void)file.commit();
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
