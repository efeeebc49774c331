#pragma once
// The avatar image service: GET /v1/avatar/<segment>?seed=…&bg=…&radius=…&<part>=<value>
// answers an SVG portrait drawn here. What the query leaves open is picked by a
// generator seeded from SHA-256 of the style and the seed, so the same request always
// gives the same bytes; the order of the query plays no part. Requests need a signed-in
// user (401 otherwise); a malformed seed or a known key with an unknown value is 400, an
// unknown style 404.

#include "local_backend/server/http_message.h"

#include <QByteArray>
#include <QString>
#include <QUrlQuery>
#include <variant>

namespace kelvra::backend {

class AvatarImageService {
public:
    static constexpr char kBasePath[] = "/v1/avatar";

    // The portrait for a style's segment and query, or the HTTP status refusing it.
    [[nodiscard]] static std::variant<QByteArray, int> generate(const QString &segment, const QUrlQuery &query);
    // subPath: what follows the base path ("tovik"); the caller has checked the session.
    [[nodiscard]] static HttpResponse handle(const HttpRequest &request, const QString &subPath);
};

} // namespace kelvra::backend
