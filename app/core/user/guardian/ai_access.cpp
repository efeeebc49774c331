/*
 * Combines the age bracket and the guardian status into one answer; the age test comes first, so
 * guardian controls cannot open the tutor to an under-14.
 */
#include "core/user/guardian/ai_access.h"

#include "core/user/age/age_notifier.h"
#include "core/user/age/age_service.h"
#include "core/user/guardian/guardian_status_service.h"

namespace kelvra {

bool AiAccess::allowed()
{
    if (AgeNotifier::instance().value() == AgeBracket::under14)
        return false;
    return GuardianStatusService::instance().aiAllowed();
}

QCoro::Task<> AiAccess::catchUp()
{
    // A call during a run returns at once without waiting. Both exits clear the flag, since
    // leaving it set would disable later calls.
    static bool running = false;
    if (running)
        co_return;
    running = true;
    try {
        if (!AgeService::instance().syncedForCurrentUser())
            (void)co_await AgeService::instance().syncOnStartup();
        // Not forced: a status read within its freshness asks nothing.
        (void)co_await GuardianStatusService::instance().refresh(false);
    } catch (...) {
        running = false;
        throw;
    }
    running = false;
}

} // namespace kelvra
