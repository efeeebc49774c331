/*
 * Holds the signing secret and the publishable key, and uses them to judge a request's API key and
 * its bearer token. load has to run before either check, because both compare with or verify
 * against the members it fills. The API key check answers only a state, while the bearer check
 * also names the user behind a valid token.
 */
#include "local_backend/server/access_keys.h"

#include "local_backend/server/jwt.h"

#include <QRandomGenerator>

namespace kelvra::backend {

void AccessKeys::load(Database &db, const QDateTime &now)
{
    // The secret is settled before the publishable key, which is signed with it.
    auto stored = db.setting(QStringLiteral("jwt_secret"));
    if (!stored) {
        QByteArray bytes(48, Qt::Uninitialized);
        // Filled as twelve 32-bit words; a size that is not a multiple of 4 would leave the last
        // bytes uninitialized.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
        stored = QString::fromLatin1(bytes.toBase64());
        db.setSetting(QStringLiteral("jwt_secret"), *stored);
    }
    m_secret = QByteArray::fromBase64(stored->toLatin1());
    auto key = db.setting(QStringLiteral("publishable_key"));
    // A stored key is reused, so clients that already hold it keep working after a restart.
    if (!key) {
        const qint64 iat = now.toSecsSinceEpoch();
        const Json claims{{"iss", "kelvra-local"}, {"ref", "local"}, {"role", "anon"}, {"iat", iat},
                          {"exp", iat + qint64(20) * 365 * 24 * 3600}};
        key = QString::fromLatin1(jwt::sign(claims, m_secret));
        db.setSetting(QStringLiteral("publishable_key"), *key);
    }
    m_publishableKey = *key;
}

void AccessKeys::store(Database &db) const
{
    // A database without these settings would get a new secret at its next load, and tokens signed
    // with the present one would no longer verify there.
    db.setSetting(QStringLiteral("jwt_secret"), QString::fromLatin1(m_secret.toBase64()));
    db.setSetting(QStringLiteral("publishable_key"), m_publishableKey);
}

AccessKeys::KeyState AccessKeys::checkApiKey(const HttpRequest &request, const QDateTime &now) const
{
    // The header wins; the query parameter is read only when the header is empty.
    QByteArray key = request.header("apikey");
    if (key.isEmpty())
        key = request.queryValue(QStringLiteral("apikey")).toUtf8();
    if (key.isEmpty())
        return KeyState::Missing;
    if (key == m_publishableKey.toLatin1())
        return KeyState::Valid;
    // Another token signed with this secret also passes if its role is "anon"; a user's session
    // token does not serve as an API key.
    const auto verified = jwt::verify(key, m_secret, now);
    if (!verified || readString(*verified.claims, "role") != QLatin1String("anon"))
        return KeyState::Invalid;
    return KeyState::Valid;
}

HttpResponse AccessKeys::apiKeyRefusal(KeyState state)
{
    if (state == KeyState::Missing)
        return HttpResponse::json(401, Json{{"message", "No API key found in request"},
                                            {"hint", "No `apikey` request header or url param was found."}});
    return HttpResponse::json(401, Json{{"message", "Invalid API key"},
                                        {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
}

AccessKeys::Bearer AccessKeys::bearer(const HttpRequest &request, const QDateTime &now) const
{
    Bearer out;
    const QByteArray header = request.header("authorization");
    if (header.isEmpty())
        return out;
    // The scheme matches in any letter case, and mid(7) below drops its seven characters, the
    // space included.
    if (!header.toLower().startsWith("bearer ")) {
        out.state = BearerState::Invalid;
        return out;
    }
    return callerForToken(header.mid(7).trimmed(), now);
}

AccessKeys::Bearer AccessKeys::callerForToken(const QByteArray &token, const QDateTime &now) const
{
    Bearer out;
    if (token.isEmpty())
        return out;
    if (token == m_publishableKey.toLatin1()) {
        out.state = BearerState::Anonymous;
        return out;
    }
    const auto verified = jwt::verify(token, m_secret, now);
    if (!verified) {
        // Expiry is kept apart from other failures, so callers can tell an old session from a bad
        // token.
        out.state = verified.failure == jwt::Failure::Expired ? BearerState::Expired : BearerState::Invalid;
        return out;
    }
    const Json &claims = *verified.claims;
    const QString role = readString(claims, "role");
    if (role == QLatin1String("anon")) {
        out.state = BearerState::Anonymous;
        return out;
    }
    // A user token must name its user, so the User state never comes with an empty userId.
    if (role != QLatin1String("authenticated") || readString(claims, "sub").isEmpty()) {
        out.state = BearerState::Invalid;
        return out;
    }
    // The caller is filled in only from here on; the earlier returns leave it at its defaults.
    out.state = BearerState::User;
    out.caller.role = role;
    out.caller.userId = readString(claims, "sub");
    out.caller.sessionId = readString(claims, "session_id");
    out.caller.email = readString(claims, "email");
    out.caller.claims = claims;
    return out;
}

} // namespace kelvra::backend
