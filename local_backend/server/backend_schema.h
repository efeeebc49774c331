#pragma once
// The backend's own tables (settings, accounts, sessions, tokens, outbox), created and
// migrated at start. Declared REST tables are created from their declarations instead.

#include "local_backend/server/database.h"

#include <vector>

namespace kelvra::backend {

[[nodiscard]] const std::vector<Migration> &backendMigrations();

} // namespace kelvra::backend
