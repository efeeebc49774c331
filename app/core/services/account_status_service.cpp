#include "core/services/account_status_service.h"

namespace kelvra {

AccountStatusService &AccountStatusService::instance()
{
    static AccountStatusService service;
    return service;
}

QCoro::Task<> AccountStatusService::refresh(bool)
{
    co_return;
}

} // namespace kelvra
