/*
 * Keeps unlock rows in arrival order for the whole process; push() appends, clear() empties, and
 * both emit changed() even if nothing differs.
 */
#include "features/user/achievements/achievement_notifier.h"

namespace kelvra {

AchievementNotifier &AchievementNotifier::instance()
{
    static AchievementNotifier notifier;
    return notifier;
}

void AchievementNotifier::push(const std::vector<Json> &achievements)
{
    m_queue.insert(m_queue.end(), achievements.begin(), achievements.end());
    Q_EMIT changed();
}

void AchievementNotifier::clear()
{
    m_queue.clear();
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_achievement_notifier.cpp"
