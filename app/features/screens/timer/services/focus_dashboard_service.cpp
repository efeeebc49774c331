/*
 * Loads focus dashboards through memory, server and disk, all under one key per user and query.
 * load() answers from a fresh memory entry, else runs request(), which fills memory and then disk.
 * When that yields nothing, load() returns the memory entry whatever its age, or what peek() finds
 * on disk, marked stale. Pointers from entry() point into m_entries, so they must not be kept
 * across a co_await, during which remember() or reset() may change the vector.
 */
#include "features/screens/timer/services/focus_dashboard_service.h"

#include "core/app/log_categories.h"
#include "core/services/cache_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

namespace {
constexpr auto kDashDiskLifetime = std::chrono::hours(24);
// Stands in when a disk copy's age is unknown. At 120 minutes it is far past the 120 s of
// kFreshMs, so load() still asks the server.
constexpr qint64 kDashUnknownAgeMinutes = 120;
constexpr char kDashCachePrefix[] = "cache_";

// The initialiser registers the wipe during static initialisation, so no other code has to call
// into this unit for it.
const bool kFocusDashboardResetRegistered =
    AccountDataResets::addLocalWipe(LocalWipeStep::focusDashboard, "FocusDashboardService", []() -> QCoro::Task<> {
        FocusDashboardService::instance().reset();
        co_return;
    });

// The closing underscore matters to invalidate(), which matches by prefix: without it, user "ab"
// would also match the keys of user "abc".
QString dashUserPrefix(const QString &uid)
{
    return QStringLiteral("focus_dash_v1_") + uid + QLatin1Char('_');
}
} // namespace

FocusDashboardService &FocusDashboardService::instance()
{
    static FocusDashboardService service;
    return service;
}

QString FocusDashboardService::fullKey(const QString &uid, const FocusDashboardQuery &query)
{
    return dashUserPrefix(uid) + query.key();
}

const FocusDashboardService::Entry *FocusDashboardService::entry(const QString &key) const
{
    for (const Entry &e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

// Erasing before appending keeps one entry per key and moves a re-read key to the end, so the
// front is the oldest insertion. A 13th key drops that front entry.
void FocusDashboardService::remember(const QString &key, const FocusDashboard &dashboard, const QDateTime &at)
{
    std::erase_if(m_entries, [&key](const Entry &e) { return e.key == key; });
    m_entries.push_back({key, dashboard, at});
    while (m_entries.size() > size_t(kMemoryEntries))
        m_entries.erase(m_entries.begin());
}

QCoro::Task<FocusDashboardLoad> FocusDashboardService::load(FocusDashboardQuery query, bool force)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return FocusDashboardLoad{};
    const QString key = fullKey(uid, query);
    if (!force)
        if (const Entry *e = entry(key); e && e->fetchedAt.msecsTo(Clock::now()) < kFreshMs)
            co_return FocusDashboardLoad{e->dashboard, false};

    std::optional<FocusDashboard> fresh;
    try {
        const Json params = query.params();
        SingleFlight<std::optional<FocusDashboard>>::Factory start = [this, key, params] { return request(key, params); };
        // With generation 0 the flight key ends in "#0". After a reset() it ends in "#1", so a new
        // load starts its own request instead of joining the older one.
        const QString flightKey = key + QLatin1Char('#') + QString::number(m_generation);
        fresh = co_await m_requests.run(flightKey, start);
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "❌ get_focus_dashboard: " << e.what();
    }
    if (fresh)
        co_return FocusDashboardLoad{fresh, false};
    // Looked up again after the wait, since the entries may have changed meanwhile. Age is ignored
    // here, and a forced load also falls back to it.
    if (const Entry *e = entry(key))
        co_return FocusDashboardLoad{e->dashboard, true};
    std::optional<FocusDashboard> older = co_await peek(query);
    if (older)
        co_return FocusDashboardLoad{older, true};
    co_return FocusDashboardLoad{};
}

// Takes key and params by value, so the coroutine owns them while suspended. An answer that is not
// a JSON object leaves both layers as they were.
QCoro::Task<std::optional<FocusDashboard>> FocusDashboardService::request(QString key, Json params)
{
    const Json answer = co_await SupabaseBackend::client().rpc(QStringLiteral("get_focus_dashboard"), params);
    if (!answer.is_object())
        co_return std::nullopt;
    FocusDashboard dashboard = FocusDashboard::fromJson(answer);
    remember(key, dashboard, Clock::now());
    CacheService cache;
    co_await cache.set(key, answer, kDashDiskLifetime);
    co_return dashboard;
}

QCoro::Task<std::optional<FocusDashboard>> FocusDashboardService::peek(FocusDashboardQuery query)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    const QString key = fullKey(uid, query);
    if (const Entry *e = entry(key)) {
        std::optional<FocusDashboard> copy = e->dashboard;
        co_return copy;
    }
    try {
        CacheService cache;
        std::optional<FocusDashboard> copy = co_await cache.get(key, &FocusDashboard::fromJson, kDashDiskLifetime);
        if (!copy)
            co_return std::nullopt;
        const std::optional<qint64> age = co_await cache.getAgeInMinutes(key);
        // Dates the entry back by its age on disk: a copy 30 minutes old gets a time 1800 s ago,
        // so load() does not take it for a fresh answer.
        remember(key, *copy, Clock::now().addSecs(-60 * age.value_or(kDashUnknownAgeMinutes)));
        co_return copy;
    } catch (const std::exception &e) {
        qCDebug(lcStudy) << "⚠️ FocusDashboardService.peek: " << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<> FocusDashboardService::invalidate()
{
    // Memory goes first, so it is emptied even when nobody is signed in or the disk cache throws.
    m_entries.clear();
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return;
    try {
        CacheService cache;
        const QSet<QString> keys = co_await cache.getAllKeys();
        const QString prefix = dashUserPrefix(uid);
        for (const QString &raw : keys) {
            // Listed keys may carry the "cache_" prefix, while set() and clear() are given keys
            // without it. sizeof counts the closing null, hence 7 - 1 = 6 characters cut.
            const QString key = raw.startsWith(QLatin1String(kDashCachePrefix)) ? raw.mid(int(sizeof(kDashCachePrefix)) - 1) : raw;
            if (key.startsWith(prefix))
                co_await cache.clear(key);
        }
    } catch (const std::exception &e) {
        qCDebug(lcStudy) << "⚠️ FocusDashboardService.invalidate: " << e.what();
    }
}

void FocusDashboardService::reset()
{
    m_entries.clear();
    ++m_generation;
}

} // namespace kelvra
