#pragma once
// The check the maker's API runs on requests the application signs ("X-KV-Ts" and
// "X-KV-Sig"). The signing secret ships with every copy of the application, so the
// signature proves nothing about who sent a request: the bearer token is verified first
// and is what authorises; the signature, recomputed and compared in constant time, then
// refuses a body, path or method changed on the way, a time outside the window, and a
// signature seen before.

#include "local_backend/server/access_keys.h"

#include <QDateTime>
#include <QHash>
#include <variant>

namespace kelvra::backend {

class SignedRequestCheck {
public:
    static constexpr qint64 kDefaultWindowMs = 5 * 60 * 1000;

    explicit SignedRequestCheck(QByteArray secret, qint64 windowMs = kDefaultWindowMs);

    // The signed-in caller, or the refusal to answer with (401).
    [[nodiscard]] std::variant<Caller, HttpResponse> check(const HttpRequest &request, const AccessKeys &keys, const QDateTime &now);

private:
    QByteArray m_secret;
    qint64 m_windowMs;
    QHash<QByteArray, qint64> m_seen; // signature → its timestamp, while inside the window
};

} // namespace kelvra::backend
