/*
 * Builds and checks signed tokens of three base64url parts joined by dots: header, claims and
 * signature. sign() and verify() both compute an HMAC-SHA256 through mac() over the first two
 * parts in their encoded form, so the signature covers the text exactly as it travels. verify()
 * hands out claims only after its last check has passed.
 */
#include "local_backend/server/jwt.h"

#include <QMessageAuthenticationCode>

namespace kelvra::backend::jwt {

namespace {
constexpr auto kUrl = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray mac(const QByteArray &data, const QByteArray &secret)
{
    return QMessageAuthenticationCode::hash(data, secret, QCryptographicHash::Sha256);
}

// Differences are gathered over the whole length instead of stopping at the first, so the time
// taken does not tell where the bytes differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

std::optional<QByteArray> fromBase64Url(const QByteArray &text)
{
    // Without the abort flag Qt skips characters outside the alphabet, and different texts could
    // decode alike.
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}
} // namespace

QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(kUrl);
}

QByteArray sign(const Json &claims, const QByteArray &secret)
{
    static const QByteArray header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    const QByteArray input = header + '.' + base64Url(toJsonBytes(claims));
    return input + '.' + base64Url(mac(input, secret));
}

Verified verify(const QByteArray &token, const QByteArray &secret, const QDateTime &now)
{
    // failure starts as Malformed, which the plain early returns below rely on.
    Verified out;
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3)
        return out;
    const auto headerBytes = fromBase64Url(parts[0]);
    const auto payloadBytes = fromBase64Url(parts[1]);
    const auto signature = fromBase64Url(parts[2]);
    if (!headerBytes || !payloadBytes || !signature)
        return out;
    const auto header = parseJson(*headerBytes);
    if (!header || !header->is_object() || readString(*header, "alg") != QLatin1String("HS256"))
        return out;
    // Checked before the expiry, so an expired token with a wrong signature reports BadSignature.
    if (!sameBytes(*signature, mac(parts[0] + '.' + parts[1], secret))) {
        out.failure = Failure::BadSignature;
        return out;
    }
    auto claims = parseJson(*payloadBytes);
    if (!claims || !claims->is_object())
        return out;
    // The bound is inclusive: with exp 1000 the token is already expired at second 1000.
    if (const auto exp = optInt(*claims, "exp"); exp && *exp <= now.toSecsSinceEpoch()) {
        out.failure = Failure::Expired;
        return out;
    }
    out.claims = std::move(claims);
    return out;
}

} // namespace kelvra::backend::jwt
