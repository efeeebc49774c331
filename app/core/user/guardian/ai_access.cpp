#include "core/user/guardian/ai_access.h"

#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"

namespace kelvra {

bool AiAccess::allowed()
{
    if (AgeNotifier::instance().value() == AgeBracket::under14)
        return false;
    return GuardianStatusService::instance().aiAllowed();
}

} // namespace kelvra
