#include "features/user/presentation/presentation_service.h"

#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"

#include <stdexcept>

namespace kelvra {

QCoro::Task<> PresentationService::markSeen()
{
    SettingsStore &settings = AppStorage::settings();
    settings.setBool(QString::fromLatin1(kSeenKey), true);
    // Saved now, not on the next turn: the visitor leaves the page at once, and a flag
    // that never reached the file would show the page again at the next start.
    if (!settings.flush())
        throw std::runtime_error("the settings file could not be saved");
    if (authGuardProviderExists())
        authGuardProvider().notePresentationSeen();
    co_return;
}

} // namespace kelvra
