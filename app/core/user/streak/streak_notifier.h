#pragma once
// The current streak every streak view shows; setting it notifies.

#include "core/user/streak/streak_data.h"

#include <QObject>
#include <optional>

namespace kelvra {

class StreakNotifier : public QObject {
    Q_OBJECT
public:
    static StreakNotifier &instance();
    [[nodiscard]] const std::optional<StreakData> &value() const { return m_value; }
    void setValue(std::optional<StreakData> value);
    // The held streak's display count, or fallback (the profile's count) when none is held.
    [[nodiscard]] int displayStreak(int fallback) const { return m_value ? m_value->displayStreak() : fallback; }

Q_SIGNALS:
    void changed();

private:
    std::optional<StreakData> m_value;
};

} // namespace kelvra
