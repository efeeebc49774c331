/*
 * Reads users and sessions from the auth service's JSON, and takes a session apart and puts it
 * together again for storage. A token reply becomes a session with an absolute expiry in
 * milliseconds; the two stored halves are later matched by user id before they count as a session.
 * Input that lacks a required part yields nullopt rather than a half-filled value, so callers have
 * one case to check.
 */
#include "platform/backend_client/auth_session.h"

namespace kelvra::backend_client {

std::optional<AuthUser> AuthUser::fromJson(const Json &object)
{
    const QString id = readString(object, "id");
    if (id.isEmpty())
        return std::nullopt;
    AuthUser user;
    user.id = id;
    user.email = readString(object, "email");
    const QString confirmed = readString(object, "email_confirmed_at");
    // Text that does not parse as an ISO date gives an invalid QDateTime, which then reads as not
    // confirmed.
    if (!confirmed.isEmpty())
        user.emailConfirmedAt = QDateTime::fromString(confirmed, Qt::ISODateWithMs);
    user.appMetadata = readObject(object, "app_metadata");
    user.userMetadata = readObject(object, "user_metadata");
    user.raw = object;
    return user;
}

std::optional<AuthSession> AuthSession::fromTokenReply(const Json &reply, qint64 nowMs)
{
    AuthSession session;
    session.accessToken = readString(reply, "access_token");
    session.refreshToken = readString(reply, "refresh_token");
    const auto user = AuthUser::fromJson(readObject(reply, "user"));
    // Both tokens and a user with an id are required; a reply with just an access token is no
    // session.
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() || !user)
        return std::nullopt;
    session.user = *user;
    session.tokenType = readString(reply, "token_type", QStringLiteral("bearer"));
    session.expiresInSec = readInt(reply, "expires_in", 0);
    if (session.expiresInSec > 0) {
        session.expiresAtMs = nowMs + session.expiresInSec * 1000;
    } else if (const auto at = optInt(reply, "expires_at")) {
        // The server's value is in seconds. With expires_at 1000 and nowMs 400000, the expiry is
        // 1000000 ms and the lifetime 600 s; a moment already past gives a lifetime of 0.
        session.expiresAtMs = *at * 1000;
        session.expiresInSec = qMax<qint64>(0, (session.expiresAtMs - nowMs) / 1000);
    } else {
        // With neither field usable, an hour is assumed.
        session.expiresInSec = 3600;
        session.expiresAtMs = nowMs + 3600 * 1000;
    }
    return session;
}

Json AuthSession::secretPart() const
{
    return Json{{"user_id", user.id}, {"access_token", accessToken}, {"refresh_token", refreshToken}};
}

Json AuthSession::publicPart() const
{
    return Json{{"user_id", user.id},
                {"token_type", tokenType},
                {"expires_in", expiresInSec},
                {"expires_at_ms", expiresAtMs},
                {"user", user.raw}};
}

std::optional<AuthSession> AuthSession::fromParts(const Json &secretPart, const Json &publicPart)
{
    const QString userId = readString(publicPart, "user_id");
    if (userId.isEmpty() || readString(secretPart, "user_id") != userId)
        return std::nullopt;
    // The id inside the stored user must match the outer one too, so the public half has to agree
    // with itself.
    const auto user = AuthUser::fromJson(readObject(publicPart, "user"));
    if (!user || user->id != userId)
        return std::nullopt;
    AuthSession session;
    session.accessToken = readString(secretPart, "access_token");
    session.refreshToken = readString(secretPart, "refresh_token");
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty())
        return std::nullopt;
    session.user = *user;
    session.tokenType = readString(publicPart, "token_type", QStringLiteral("bearer"));
    session.expiresInSec = readInt(publicPart, "expires_in", 0);
    // A missing expiry becomes 0, so the session still loads but counts as expired at any
    // present-day clock time.
    session.expiresAtMs = readInt(publicPart, "expires_at_ms", 0);
    return session;
}

} // namespace kelvra::backend_client
