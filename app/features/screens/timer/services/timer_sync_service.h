#pragma once
// Local-first saving of timer sessions. This form has the pending-upload retry that the
// root starts; the queue itself comes with the timer engine.

#include "features/screens/timer/services/timer_cache_service.h"

#include <QCoroTask>
#include <memory>

namespace kelvra {

class TimerSupabaseService {};

class TimerSyncService {
public:
    TimerSyncService(std::shared_ptr<TimerCacheService> cache, std::shared_ptr<TimerSupabaseService> remote)
        : m_cache(std::move(cache)), m_remote(std::move(remote)) {}
    QCoro::Task<> retryPendingUploads();

private:
    std::shared_ptr<TimerCacheService> m_cache;
    std::shared_ptr<TimerSupabaseService> m_remote;
};

} // namespace kelvra
