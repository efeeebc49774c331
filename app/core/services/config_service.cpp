/*
 * Reads and writes on/off settings by key through AppStorage, using the caller's fallback when the
 * store gives no value for the key.
 */
#include "core/services/config_service.h"

#include "core/db/app_storage.h"

namespace kelvra {

ConfigService &ConfigService::instance()
{
    static ConfigService service;
    return service;
}

bool ConfigService::read(const char *key, bool fallback)
{
    return AppStorage::settings().getBool(QLatin1String(key)).value_or(fallback);
}

void ConfigService::write(const char *key, bool value)
{
    AppStorage::settings().setBool(QLatin1String(key), value);
}

} // namespace kelvra
