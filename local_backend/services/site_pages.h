#pragma once
// The maker's public web site in miniature: placeholder pages for the terms of use
// ("/termos") and the privacy policy ("/privacidade"), which the sign-in page opens in
// the browser when the build names no web site of its own.

#include "local_backend/server/http_message.h"

namespace kelvra::backend {

class SitePages {
public:
    // The page of path, or none when path is not one of them.
    [[nodiscard]] static std::optional<HttpResponse> handle(const HttpRequest &request);
};

} // namespace kelvra::backend
