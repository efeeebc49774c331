#pragma once
// The signed-in user and the session the auth service hands out. A session splits in two
// for storage: the secret part (tokens) and the rest (user, expiry), kept in different
// places so that no token ever lands in a plain settings file.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra::backend_client {

struct AuthUser {
    QString id;
    QString email;
    QDateTime emailConfirmedAt; // invalid when not confirmed
    Json appMetadata = Json::object();
    Json userMetadata = Json::object();
    Json raw = Json::object(); // the whole user object as the server sent it

    [[nodiscard]] bool isValid() const { return !id.isEmpty(); }
    [[nodiscard]] bool isEmailConfirmed() const { return emailConfirmedAt.isValid(); }
    // nullopt unless the object carries an "id".
    [[nodiscard]] static std::optional<AuthUser> fromJson(const Json &object);
};

struct AuthSession {
    QString accessToken;
    QString refreshToken;
    QString tokenType = QStringLiteral("bearer");
    qint64 expiresInSec = 0; // lifetime granted when the token was issued
    qint64 expiresAtMs = 0;  // on this device's clock
    AuthUser user;

    [[nodiscard]] bool isValid() const { return !accessToken.isEmpty() && user.isValid(); }
    [[nodiscard]] bool isExpiredAt(qint64 nowMs, qint64 leewayMs = 0) const { return nowMs + leewayMs >= expiresAtMs; }

    // A token reply of the auth service; the expiry is counted from nowMs with
    // "expires_in" (immune to clock skew), else taken from "expires_at".
    [[nodiscard]] static std::optional<AuthSession> fromTokenReply(const Json &reply, qint64 nowMs);

    // The two storage halves and their reunion. The halves carry the user id, so halves of
    // different sessions never combine.
    [[nodiscard]] Json secretPart() const;
    [[nodiscard]] Json publicPart() const;
    [[nodiscard]] static std::optional<AuthSession> fromParts(const Json &secretPart, const Json &publicPart);
};

} // namespace kelvra::backend_client
