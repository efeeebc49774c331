/*
 * Holds one process-wide queue of unlock notices, filled at the back and drained from the front.
 * Listeners get no data with the signal and read the queue themselves.
 */
#include "core/services/achievements/achievement_notifier.h"

#include <QSet>

namespace kelvra {

AchievementNotifier &AchievementNotifier::instance()
{
    static AchievementNotifier notifier;
    return notifier;
}

void AchievementNotifier::push(const std::vector<Achievement> &achievements)
{
    if (achievements.empty())
        return;
    QSet<QString> seen;
    for (const Achievement &a : m_queue)
        seen.insert(a.id);
    std::vector<Achievement> next = m_queue;
    bool added = false;
    for (const Achievement &a : achievements) {
        if (seen.contains(a.id))
            continue;
        seen.insert(a.id);
        next.push_back(a);
        added = true;
    }
    if (!added)
        return;
    // The new queue is in place before the signal, so a slot that reads queue() already sees it.
    m_queue = std::move(next);
    Q_EMIT changed();
}

void AchievementNotifier::pop()
{
    if (m_queue.empty())
        return;
    m_queue.erase(m_queue.begin());
    Q_EMIT changed();
}

void AchievementNotifier::clear()
{
    m_queue.clear();
    // Emits even when the queue was already empty, unlike pop().
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_achievement_notifier.cpp"
