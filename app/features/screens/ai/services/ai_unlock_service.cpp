#include "features/screens/ai/services/ai_unlock_service.h"

#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/services/user_profile_service.h"
#include "core/utils/level_utils.h"

namespace kelvra {

namespace {
const bool kAiUnlockWipeRegistered = AccountDataResets::addLocalWipe(LocalWipeStep::aiUnlock, "AiUnlockService", []() -> QCoro::Task<> {
    AiUnlockService::instance().clearMemory();
    co_return;
});
} // namespace

AiUnlockService &AiUnlockService::instance()
{
    static AiUnlockService service;
    return service;
}

bool AiUnlockService::celebrated(const QString &uid)
{
    const QString key = QString::fromLatin1(kKeyPrefix) + uid;
    if (const auto it = m_celebrated.constFind(key); it != m_celebrated.constEnd())
        return *it;
    const bool stored = AppStorage::settings().getBool(key).value_or(false);
    m_celebrated.insert(key, stored);
    return stored;
}

void AiUnlockService::markCelebrated()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        return;
    const QString key = QString::fromLatin1(kKeyPrefix) + uid;
    m_celebrated.insert(key, true);
    AppStorage::settings().setBool(key, true);
}

QCoro::Task<bool> AiUnlockService::shouldCelebrate()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty() || !AiAccess::allowed())
        co_return false;
    const auto profile = co_await UserProfileService::instance().getProfile();
    if (!profile || SupabaseBackend::currentUserId() != uid)
        co_return false;
    if (LevelUtils::levelFromXp(profile->xp) < kUnlockLevel)
        co_return false;
    co_return !celebrated(uid);
}

} // namespace kelvra
