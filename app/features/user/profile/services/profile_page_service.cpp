#include "features/user/profile/services/profile_page_service.h"

#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"

namespace kelvra {

namespace {
const bool kProfilePagesResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::profilePages, "ProfilePageService", [](QString) -> QCoro::Task<> {
        ProfilePageService::instance().clearCache();
        co_return;
    });
} // namespace

ProfilePageService &ProfilePageService::instance()
{
    static ProfilePageService service;
    return service;
}

void ProfilePageService::clearCache()
{
    SettingsStore &settings = AppStorage::settings();
    const QString prefix = QString::fromLatin1(kDiskCopyPrefix);
    const QStringList keys = settings.keys();
    for (const QString &key : keys)
        if (key.startsWith(prefix))
            settings.remove(key);
}

} // namespace kelvra
