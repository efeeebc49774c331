#include "local_backend/rpc/achievement_counters.h"

#include <QHash>
#include <QMutex>

namespace kelvra::backend {

namespace {
struct CounterRegistry {
    QMutex mutex;
    QHash<QString, AchievementCounter> counters;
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
