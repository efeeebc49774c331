/*
 * Keeps one streak per user as JSON text in the settings store. The static read and write do the
 * work, and get and save wrap them for callers that await. Reading can also write, since a streak
 * found broken is stored back with count 0.
 */
#include "core/user/streak/streak_cache_service.h"

#include "core/db/app_storage.h"
#include "platform/async/clock.h"

namespace kelvra {

namespace {
QString keyOf(const QString &userId)
{
    return QLatin1String(StreakCacheService::kStoreKeyPrefix) + userId;
}
} // namespace

std::optional<StreakData> StreakCacheService::read(const QString &userId)
{
    if (userId.isEmpty())
        return std::nullopt;
    const auto text = AppStorage::settings().getString(keyOf(userId));
    const auto json = text ? parseJson(*text) : std::nullopt;
    if (!json)
        return std::nullopt;
    auto data = StreakData::fromJson(*json);
    // With 5 stored and a last activity three days ago, the status is broken, so 0 is stored and
    // returned. The next read finds 0 and skips this branch.
    if (data && data->currentStreak > 0 && data->status() == StreakStatus::desativado) {
        // Broken since it was stored: keep the day, drop the count.
        write(userId, 0, data->lastActivityDate);
        data = StreakData{0, data->lastActivityDate, Clock::now().toLocalTime()};
    }
    return data;
}

void StreakCacheService::write(const QString &userId, int streak, const QDateTime &lastActivityDate)
{
    // Without an id the key would be the bare prefix, shared by no particular user.
    if (userId.isEmpty())
        return;
    AppStorage::settings().setString(keyOf(userId),
                                     toJsonText(StreakData{streak, lastActivityDate, Clock::now().toLocalTime()}.toJson()));
}

QCoro::Task<std::optional<StreakData>> StreakCacheService::get(QString userId) const
{
    co_return read(userId);
}

QCoro::Task<> StreakCacheService::save(int streak, QDateTime lastActivityDate, QString userId) const
{
    write(userId, streak, lastActivityDate);
    co_return;
}

QCoro::Task<> StreakCacheService::clear(QString userId) const
{
    if (!userId.isEmpty())
        AppStorage::settings().remove(keyOf(userId));
    co_return;
}

} // namespace kelvra
