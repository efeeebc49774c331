#pragma once
// The local backend's logging categories. Debug lines are off unless a rule turns them
// on (QT_LOGGING_RULES="kelvra.backend.seed.debug=true"); warnings always show.

#include <QLoggingCategory>

namespace kelvra::backend {

Q_DECLARE_LOGGING_CATEGORY(lcBackend)     // kelvra.backend
Q_DECLARE_LOGGING_CATEGORY(lcBackendSeed) // kelvra.backend.seed

} // namespace kelvra::backend
