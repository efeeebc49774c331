/*
 * Derives a per-user key from the access token and signs the request's parts with it; sign() reads
 * the clock once and returns the timestamp beside the signature computed over it.
 */
#include "core/services/request_signer.h"

#include "kelvra/signing_secret.h"
#include "platform/async/clock.h"

#include <QMessageAuthenticationCode>

namespace kelvra {

QByteArray RequestSigner::secret()
{
    // The key is the 64-character text itself, not the bytes its digits stand for.
    return QByteArray(build::kSigningSecret);
}

QByteArray RequestSigner::signature(const QByteArray &secret, const QString &accessToken, const QByteArray &body,
                                    const QString &method, const QString &path, const QByteArray &timestamp)
{
    // hash() takes the message first and the key second, so the token is the message here and the
    // secret is the key.
    const QByteArray userKey = QMessageAuthenticationCode::hash(accessToken.toUtf8(), secret, QCryptographicHash::Sha256);
    const QByteArray message = method.toUtf8() + '\n' + path.toUtf8() + '\n' + timestamp + '\n' + body;
    return QMessageAuthenticationCode::hash(message, userKey, QCryptographicHash::Sha256).toHex();
}

QList<RequestSigner::Header> RequestSigner::sign(const QString &accessToken, const QByteArray &body, const QString &method,
                                                 const QString &path)
{
    // Taken once, because the header and the signed text must carry the same digits.
    const QByteArray ts = QByteArray::number(Clock::nowMs());
    return {{kTimestampHeader, ts}, {kSignatureHeader, signature(secret(), accessToken, body, method, path, ts)}};
}

} // namespace kelvra
