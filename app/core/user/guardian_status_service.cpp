/*
 * Provides the one process-wide service object, built on the first call.
 */
#include "core/user/guardian_status_service.h"

namespace kelvra {

GuardianStatusService &GuardianStatusService::instance()
{
    static GuardianStatusService service;
    return service;
}

} // namespace kelvra
