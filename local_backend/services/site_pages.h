#pragma once
// The maker's public web site in miniature: placeholder pages for the terms of use
// ("/termos") and the privacy policy ("/privacidade"), which the sign-in page opens in
// the browser when the build names no web site of its own.

#include "local_backend/server/http_message.h"

namespace kelvra::backend {

class Database;

class SitePages {
public:
    // The page of path, or none when path is not one of them.
    [[nodiscard]] static std::optional<HttpResponse> handle(const HttpRequest &request);
    // The same, and "/profile/<username>": a student's public fields (the name and the
    // state only where the student's age and settings let them show), which the player
    // card's QR code opens.
    [[nodiscard]] static std::optional<HttpResponse> handle(const HttpRequest &request, Database &db);
};

} // namespace kelvra::backend
