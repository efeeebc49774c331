#include "core/supabase/supabase_backend.h"

namespace kelvra {

namespace {
std::optional<BackendConfig> g_config;
}

QCoro::Task<> SupabaseBackend::initialize(BackendConfig config)
{
    g_config = std::move(config);
    co_return;
}

bool SupabaseBackend::isInitialized()
{
    return g_config.has_value();
}

const BackendConfig &SupabaseBackend::config()
{
    static const BackendConfig none;
    return g_config ? *g_config : none;
}

void SupabaseBackend::resetForTests()
{
    g_config.reset();
}

} // namespace kelvra
