#pragma once
// What the weekly goal card shows, from the focus cockpit: the week's focus against its
// goal and the minutes a day still needed. Loads the cockpit when first asked; follows
// every change of the held cockpit.

#include "features/screens/timer/models/focus_cockpit.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <optional>

namespace kelvra {

class WeeklyGoalController : public QObject {
    Q_OBJECT
public:
    explicit WeeklyGoalController(QObject *parent = nullptr);

    // None until the cockpit has been loaded.
    [[nodiscard]] const std::optional<FocusWeek> &week() const { return m_week; }
    void ensureLoaded();
    // Minutes a day still needed to reach the goal by Sunday, from today (0 when reached
    // or without a goal).
    [[nodiscard]] static int perDayNeed(const FocusWeek &week, const QDate &today);

Q_SIGNALS:
    void changed();

private:
    void follow();

    std::optional<FocusWeek> m_week;
    bool m_asked = false;
};

} // namespace kelvra
