/*
 * Reads the account kind from the app metadata; no user at all gives false.
 */
#include "core/user/guardian/guardian_account.h"

#include "platform/json/json.h"

namespace kelvra {

bool isGuardianUser(const std::optional<backend_client::AuthUser> &user)
{
    return user && readString(user->appMetadata, "account_kind") == QLatin1String("guardian");
}

} // namespace kelvra
