#include "features/screens/timer/services/timer_sync_service.h"

namespace kelvra {

QCoro::Task<> TimerSyncService::retryPendingUploads()
{
    co_return;
}

} // namespace kelvra
