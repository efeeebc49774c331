/*
 * Decides whether the signed-in user is due the unlock celebration and remembers when it was
 * recorded. shouldCelebrate goes through user, AI permission and level before it looks at the
 * record, which celebrated reads from the settings once and then serves from m_celebrated.
 * markCelebrated updates that same map and the stored flag, while the local wipe empties just the
 * map.
 */
#include "features/screens/ai/services/ai_unlock_service.h"

#include "core/db/app_storage.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/models/user_profile.h"
#include "core/user/services/user_profile_service.h"
#include "core/utils/level_utils.h"

#include <algorithm>

namespace kelvra {

namespace {
// The sign-out wipe forgets the memory, so a next user on the machine reads the settings.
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

int AiUnlockService::currentLevel() const
{
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    if (!profile)
        return 0;
    // Either source can be ahead: a stored level of 4 with XP worth level 5 gives 5, which opens
    // the gate.
    return std::max(profile->level, LevelUtils::levelFromXp(profile->xp));
}

std::optional<QString> AiUnlockService::key()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        return std::nullopt;
    return QString::fromLatin1(kKeyPrefix) + uid;
}

bool AiUnlockService::celebrated(const QString &uid)
{
    const QString k = QString::fromLatin1(kKeyPrefix) + uid;
    if (const auto it = m_celebrated.constFind(k); it != m_celebrated.constEnd())
        return *it;
    // A missing record counts as not celebrated, and that false is cached too, so later calls skip
    // the settings until markCelebrated or clearMemory changes the map.
    const bool stored = AppStorage::settings().getBool(k).value_or(false);
    m_celebrated.insert(k, stored);
    return stored;
}

bool AiUnlockService::readCelebrated()
{
    if (!key())
        return true;
    return celebrated(SupabaseBackend::currentUserId());
}

QCoro::Task<bool> AiUnlockService::shouldCelebrate()
{
    if (SupabaseBackend::currentUserId().isEmpty())
        co_return false;
    if (!AiAccess::allowed())
        co_return false;
    if (!isUnlocked())
        co_return false;
    co_return !readCelebrated();
}

QCoro::Task<> AiUnlockService::markCelebrated()
{
    const std::optional<QString> k = key();
    if (!k)
        co_return;
    // Memory first: a check that starts while the write runs already answers false.
    m_celebrated.insert(*k, true);
    AppStorage::settings().setBool(*k, true);
    co_return;
}

} // namespace kelvra
