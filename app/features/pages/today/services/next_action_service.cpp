#include "features/pages/today/services/next_action_service.h"

namespace kelvra {

NextActionService &NextActionService::instance()
{
    static NextActionService service;
    return service;
}

} // namespace kelvra
