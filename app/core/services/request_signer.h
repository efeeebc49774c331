#pragma once
// Two headers that bind a request to the maker's own API (its method, path, body and the
// moment it was made) to the signed-in user's access token. The secret ships inside the
// program and is therefore public: the API authorises by the token, and the signature
// only lets it refuse requests changed on the way or replayed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace kelvra {

class RequestSigner {
public:
    static constexpr char kTimestampHeader[] = "X-KV-Ts";
    static constexpr char kSignatureHeader[] = "X-KV-Sig";
    using Header = std::pair<QByteArray, QByteArray>;

    // {"X-KV-Ts": now in ms, "X-KV-Sig": lower-case hex HMAC}, in that order. body must be
    // exactly the bytes sent; path has no scheme, host or query; method is used as given.
    [[nodiscard]] static QList<Header> sign(const QString &accessToken, const QByteArray &body, const QString &method,
                                            const QString &path);

    // The signature itself: HMAC-SHA256 under HMAC-SHA256(secret text, token) of
    // method "\n" path "\n" ts "\n" body.
    [[nodiscard]] static QByteArray signature(const QByteArray &secret, const QString &accessToken, const QByteArray &body,
                                              const QString &method, const QString &path, const QByteArray &timestamp);

    // The build's secret, for a local backend that checks what this side signs.
    [[nodiscard]] static QByteArray secret();
};

} // namespace kelvra
