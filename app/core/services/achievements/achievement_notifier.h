#pragma once
// The queue of unlock notices: the achievements still to be announced, the first being
// the one on screen or about to be. Every change publishes a new queue and emits
// changed(); the unlock overlay drains it one toast at a time and the achievements
// screen reloads on each change.

#include "core/models/achievement.h"

#include <QObject>
#include <vector>

namespace kelvra {

class AchievementNotifier : public QObject {
    Q_OBJECT
public:
    static AchievementNotifier &instance();

    // Appends the incoming achievements whose id is neither queued nor earlier in the same
    // list, in incoming order; publishes nothing when none is new.
    void push(const std::vector<Achievement> &achievements);
    // Drops the first; nothing on an empty queue.
    void pop();
    // Publishes the empty queue.
    void clear();
    [[nodiscard]] const std::vector<Achievement> &queue() const { return m_queue; }

Q_SIGNALS:
    void changed();

private:
    std::vector<Achievement> m_queue;
};

} // namespace kelvra
