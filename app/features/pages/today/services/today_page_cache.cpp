/*
 * Serves the Today page's JSON copies by key, from a process-wide hash first and the TTL cache
 * second, and registers its own wipe among the sign-out resets. Each memory entry carries the user
 * id it was stored under, and a lookup under another id is a miss. With no user, reads return
 * nothing and writes are dropped.
 */
#include "features/pages/today/services/today_page_cache.h"

#include "core/services/cache_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"

#include <QHash>

namespace kelvra {

namespace {

struct TodayMemoryCopy {
    QString uid;
    Json value;
};

QHash<QString, TodayMemoryCopy> &todayMemory()
{
    static QHash<QString, TodayMemoryCopy> copies;
    return copies;
}

QString todayUid()
{
    return SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
}

// Cleared with the home insights: both are the Today page's copies of the account.
const bool kTodayCacheResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::homeInsights, "TodayPageCache", [](QString) -> QCoro::Task<> { co_await TodayPageCache::clear(); });

} // namespace

std::optional<Json> TodayPageCache::memory(const QString &key)
{
    const QString uid = todayUid();
    const auto it = todayMemory().constFind(key);
    if (uid.isEmpty() || it == todayMemory().constEnd() || it->uid != uid)
        return std::nullopt;
    return it->value;
}

QCoro::Task<std::optional<Json>> TodayPageCache::read(QString key)
{
    if (std::optional<Json> held = memory(key))
        co_return held;
    const QString uid = todayUid();
    if (uid.isEmpty())
        co_return std::nullopt;
    CacheService cache;
    std::optional<Json> stored = co_await cache.get(key, [](const Json &j) { return j; }, kMaxAge);
    // The user can change while the cache read is suspended. Without this second look the old
    // user's copy would come back into memory after a clear, or replace the new user's entry under
    // the same key.
    if (stored && todayUid() == uid)
        todayMemory().insert(key, TodayMemoryCopy{uid, *stored});
    co_return stored;
}

QCoro::Task<> TodayPageCache::write(QString key, Json value)
{
    const QString uid = todayUid();
    if (uid.isEmpty())
        co_return;
    todayMemory().insert(key, TodayMemoryCopy{uid, value});
    CacheService cache;
    co_await cache.set(key, std::move(value), kMaxAge);
}

QCoro::Task<> TodayPageCache::clear()
{
    todayMemory().clear();
    CacheService cache;
    // The cache is wiped key by key, so a further key needs its own line here.
    co_await cache.clear(QString::fromLatin1(kDashboardKey));
    co_await cache.clear(QString::fromLatin1(kPlanKey));
}

void TodayPageCache::forgetMemoryForTests()
{
    todayMemory().clear();
}

} // namespace kelvra
