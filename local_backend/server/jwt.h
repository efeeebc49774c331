#pragma once
// HS256 JSON Web Tokens: the access tokens and the publishable key.

#include "platform/json/json.h"

#include <QByteArray>
#include <QDateTime>
#include <optional>

namespace kelvra::backend::jwt {

[[nodiscard]] QByteArray sign(const Json &claims, const QByteArray &secret);

enum class Failure { Malformed, BadSignature, Expired };

struct Verified {
    std::optional<Json> claims;
    Failure failure = Failure::Malformed;
    explicit operator bool() const { return claims.has_value(); }
};

// Checks the form, the algorithm (HS256 only), the signature and, when the token has
// one, "exp" against now.
[[nodiscard]] Verified verify(const QByteArray &token, const QByteArray &secret, const QDateTime &now);

[[nodiscard]] QByteArray base64Url(const QByteArray &bytes);

} // namespace kelvra::backend::jwt
