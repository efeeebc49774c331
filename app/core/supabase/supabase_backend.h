#pragma once
// The process's one backend client, created during start-up from the build's
// configuration and reached by every service through here.

#include "core/app/backend_config.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

class SupabaseBackend {
public:
    // Creates the client (suspension-aware transport, persisted session recovered in the
    // background). Calling it again replaces the client.
    static QCoro::Task<> initialize(BackendConfig config);
    [[nodiscard]] static bool isInitialized();
    [[nodiscard]] static const BackendConfig &config();
    static void resetForTests();
};

} // namespace kelvra
