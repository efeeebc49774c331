/*
 * Keeps one process-wide registry of counters by trigger type, with plain counts and ranking
 * places in separate maps. Registration replaces an entry under the mutex; a lookup copies the
 * entry under the same mutex and runs the copy on the caller's database. placeReaches() then
 * judges a place against a requirement and the XP ledger.
 */
#include "local_backend/rpc/achievement_counters.h"

#include "local_backend/server/database.h"

#include <QHash>
#include <QMutex>
#include <algorithm>

namespace kelvra::backend {

namespace {
struct CounterRegistry {
    QMutex mutex;
    QHash<QString, AchievementCounter> counters;
    QHash<QString, PositionCounter> places;
};

CounterRegistry &counterRegistry()
{
    static CounterRegistry registry;
    return registry;
}
} // namespace

void addAchievementCounter(const QString &triggerType, AchievementCounter counter)
{
    CounterRegistry &r = counterRegistry();
    const QMutexLocker lock(&r.mutex);
    r.counters.insert(triggerType, std::move(counter));
}

void addPositionCounter(const QString &triggerType, PositionCounter counter)
{
    CounterRegistry &r = counterRegistry();
    const QMutexLocker lock(&r.mutex);
    r.places.insert(triggerType, std::move(counter));
}

std::optional<BoardPlace> placeOnBoard(Database &db, const QString &uid, const QString &triggerType)
{
    PositionCounter counter;
    {
        CounterRegistry &r = counterRegistry();
        const QMutexLocker lock(&r.mutex);
        // Copied out so that the counter runs with the mutex released: its queries hold up no
        // other thread, and a counter that itself looks up another type does not deadlock on this
        // non-recursive mutex.
        counter = r.places.value(triggerType);
    }
    if (!counter)
        return std::nullopt;
    return counter(db, uid);
}

bool placeReaches(Database &db, const QString &uid, const BoardPlace &place, qint64 requirement)
{
    // Requirement 3 needs a board of max(10, 6) = 10; requirement 50 needs max(10, 100) = 100, so
    // place 50 of 99 fails.
    if (place.place <= 0 || place.place > requirement || place.boardSize < std::max(kMinPlaceBoard, 2 * requirement))
        return false;
    // A place is earned by study: XP the ledger holds from anything but achievements.
    return db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM xp_ledger WHERE user_id = ? AND amount > 0 "
                                    "AND source NOT LIKE 'achievement:%')"),
                     {uid})
        .toBool();
}

std::optional<qint64> countAchievementTrigger(Database &db, const QString &uid, const QString &triggerType)
{
    AchievementCounter counter;
    {
        CounterRegistry &r = counterRegistry();
        const QMutexLocker lock(&r.mutex);
        counter = r.counters.value(triggerType);
    }
    if (!counter)
        return std::nullopt;
    return counter(db, uid);
}

bool isPositionTrigger(const QString &triggerType)
{
    return triggerType.endsWith(QLatin1String("_position"));
}

} // namespace kelvra::backend
