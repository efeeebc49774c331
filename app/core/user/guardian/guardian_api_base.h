#pragma once
// Where the maker's API that takes guardian invitations is: the build's address
// (KELVRA_API_URL), else the local backend (embedded, or the configured backend when it
// is on loopback). Requests carry the student's session, so only HTTPS is accepted,
// plain HTTP only on the loopback interface.

#include <QUrl>

namespace kelvra {

// Empty when no usable address is known; a request then fails as without a connection.
[[nodiscard]] QUrl guardianApiBase();
[[nodiscard]] bool isAcceptableApiBase(const QUrl &base);

} // namespace kelvra
