#include "local_backend/server/log_categories.h"

namespace kelvra::backend {

// Info is the least severe level on by default: debug lines need a rule.
Q_LOGGING_CATEGORY(lcBackend, "kelvra.backend", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBackendSeed, "kelvra.backend.seed", QtInfoMsg)

} // namespace kelvra::backend
