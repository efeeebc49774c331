#pragma once
// The signing secret of a data file and what is signed with it: the publishable key
// (role "anon") and the callers' access tokens.

#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/http_message.h"

#include <QByteArray>
#include <QDateTime>

namespace kelvra::backend {

class AccessKeys {
public:
    // Reads the secret and the publishable key of the file, creating both the first time.
    void load(Database &db, const QDateTime &now);
    // Writes this secret and key back (over a database copied from another backend's).
    void store(Database &db) const;

    [[nodiscard]] const QByteArray &secret() const { return m_secret; }
    [[nodiscard]] const QString &publishableKey() const { return m_publishableKey; }

    enum class KeyState { Valid, Missing, Invalid };
    // The "apikey" header (or query parameter) must be a key signed with this secret.
    [[nodiscard]] KeyState checkApiKey(const HttpRequest &request, const QDateTime &now) const;
    [[nodiscard]] static HttpResponse apiKeyRefusal(KeyState state);

    enum class BearerState { None, Anonymous, User, Invalid, Expired };
    struct Bearer {
        BearerState state = BearerState::None;
        Caller caller;
    };
    // The caller named by "Authorization: Bearer ..." (the publishable key counts as
    // anonymous).
    [[nodiscard]] Bearer bearer(const HttpRequest &request, const QDateTime &now) const;
    // The caller a bare token names (a realtime join's "access_token"): empty is nobody,
    // as is the publishable key.
    [[nodiscard]] Bearer callerForToken(const QByteArray &token, const QDateTime &now) const;

private:
    QByteArray m_secret;
    QString m_publishableKey;
};

} // namespace kelvra::backend
