/*
 * Derives PBKDF2 keys from passwords, packs each with its salt and iteration count into one stored
 * string, and checks a password by deriving again with the values that string carries. The
 * ForRequest pair looks in m_prepared first, so the work it points to must have been run, and must
 * still exist, when they are called.
 */
#include "local_backend/server/password_hasher.h"

#include "local_backend/server/password_work.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace kelvra::backend {

namespace {
constexpr int kKeyBytes = 32;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyBytes);
}
} // namespace

bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences gather in diff instead of ending the loop, so its running time does not tell
    // where the first one lies.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString PasswordHasher::hash(const QString &password) const
{
    QByteArray salt(16, Qt::Uninitialized);
    // The 16 bytes are filled as 4 quint32 words; a salt length that is not a multiple of 4 would
    // leave its tail uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(m_iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, m_iterations).toBase64()));
}

bool PasswordHasher::verify(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Base64 has no '$', so a well-formed string splits into exactly four parts.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    return constantTimeEquals(derive(password, salt, iterations), expected);
}

QString PasswordHasher::hashForRequest(const QString &password) const
{
    if (m_prepared)
        if (const PasswordWork::Fresh *f = m_prepared->freshFor(password))
            return f->hash;
    return hash(password);
}

bool PasswordHasher::checkForRequest(const QString &password, const QString &stored) const
{
    if (m_prepared)
        if (const PasswordWork::Check *c = m_prepared->checkFor(password, stored))
            return c->matches;
    return verify(password, stored);
}

} // namespace kelvra::backend
