#include "features/screens/ai/services/ai_unlock_service.h"

namespace kelvra {

AiUnlockService &AiUnlockService::instance()
{
    static AiUnlockService service;
    return service;
}

QCoro::Task<bool> AiUnlockService::shouldCelebrate()
{
    co_return false;
}

} // namespace kelvra
