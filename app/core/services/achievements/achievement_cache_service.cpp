/*
 * Keeps each user's achievement list in the settings store under two keys, one for the list as
 * JSON and one for the time it was saved. A fresh read checks the time first and then goes through
 * the same parsing as the read that ignores age. Saving writes both keys, and invalidating removes
 * only the time.
 */
#include "core/services/achievements/achievement_cache_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/db/record_fields.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

QString AchievementCacheService::listKey(const QString &uid)
{
    return QStringLiteral("ach_list_v2_") + uid;
}

QString AchievementCacheService::stampKey(const QString &uid)
{
    return QStringLiteral("ach_list_ts_v2_") + uid;
}

std::optional<std::vector<Achievement>> AchievementCacheService::getAchievements(const QString &uid) const
{
    const std::optional<QString> stamp = AppStorage::settings().getString(stampKey(uid));
    if (!stamp)
        return std::nullopt;
    const QDateTime saved = QDateTime::fromString(*stamp, Qt::ISODateWithMs);
    if (!saved.isValid())
        return std::nullopt;
    // Saved at 10:00:00.000 and read at 10:05:00.000 gives exactly 300000, which is still fresh;
    // one millisecond later it is stale. A stamp in the future gives a negative difference and
    // passes too.
    if (saved.msecsTo(Clock::now()) > kFreshMs)
        return std::nullopt;
    return getStoredAchievements(uid);
}

std::optional<std::vector<Achievement>> AchievementCacheService::getStoredAchievements(const QString &uid) const
{
    const std::optional<QString> text = AppStorage::settings().getString(listKey(uid));
    if (!text)
        return std::nullopt;
    try {
        const std::optional<Json> rows = parseJson(*text);
        if (!rows)
            return std::nullopt;
        return Achievement::listFromJson(*rows);
    } catch (const std::exception &e) {
        // An exception while parsing or building the list is answered like a missing list, so
        // callers have only one empty case to handle.
        qCWarning(lcUser) << "⚠️ stored achievements unreadable:" << e.what();
        return std::nullopt;
    }
}

void AchievementCacheService::saveAchievements(const QString &uid, const std::vector<Achievement> &list)
{
    SettingsStore &store = AppStorage::settings();
    // The list goes in before its stamp, so a new stamp is not written ahead of the list it
    // vouches for.
    store.setString(listKey(uid), toJsonText(Achievement::listToJson(list)));
    store.setString(stampKey(uid), isoLocalText(Clock::now().toLocalTime()));
}

void AchievementCacheService::invalidate(const QString &uid)
{
    AppStorage::settings().remove(stampKey(uid));
}

void AchievementCacheService::clearAll(const QString &uid)
{
    SettingsStore &store = AppStorage::settings();
    // The last four keys are only removed in this class; nothing here reads or writes them.
    const QStringList keys{listKey(uid),
                           stampKey(uid),
                           QStringLiteral("ach_tag_counts_v1_") + uid,
                           QStringLiteral("ach_focus_total_v1_") + uid,
                           QStringLiteral("ach_rest_count_v1_") + uid,
                           QStringLiteral("ach_pomodoro_count_v1_") + uid};
    for (const QString &key : keys)
        store.remove(key);
}

} // namespace kelvra
