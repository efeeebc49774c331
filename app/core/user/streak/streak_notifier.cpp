/*
 * Holds the streak that views share and emits changed() after each set, even when the value is
 * equal.
 */
#include "core/user/streak/streak_notifier.h"

namespace kelvra {

StreakNotifier &StreakNotifier::instance()
{
    static StreakNotifier notifier;
    return notifier;
}

void StreakNotifier::setValue(std::optional<StreakData> value)
{
    m_value = std::move(value);
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_streak_notifier.cpp"
