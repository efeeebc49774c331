#pragma once
// Whether a signed-in account is a guardian's: the one test the session guard and the
// guardian panel share.

#include "platform/backend_client/auth_session.h"

#include <optional>

namespace kelvra {

// A guardian account: the user's app metadata (never the user metadata) says so.
[[nodiscard]] bool isGuardianUser(const std::optional<backend_client::AuthUser> &user);

} // namespace kelvra
