/*
 * Makes the verifier and challenge pair of a sign-in: random bytes become URL-safe text, and the
 * challenge is the hash of that text, not of the bytes behind it.
 */
#include "platform/backend_client/pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace kelvra::backend_client {

namespace {
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

QString Pkce::generateVerifier()
{
    // The length must stay a multiple of four, because the generator fills whole quint32 words: 32
    // bytes are eight of them.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toBase64(kBase64Url));
}

QString Pkce::challengeFor(const QString &verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(kBase64Url));
}

PkcePair Pkce::generate()
{
    PkcePair pair;
    pair.verifier = generateVerifier();
    pair.challenge = challengeFor(pair.verifier);
    return pair;
}

} // namespace kelvra::backend_client
