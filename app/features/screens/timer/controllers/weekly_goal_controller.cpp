/*
 * Mirrors the week held by the shared cockpit service, signalling only when it differs, and works
 * out the minutes needed per day.
 */
#include "features/screens/timer/controllers/weekly_goal_controller.h"

#include "features/screens/timer/services/focus_cockpit_service.h"
#include "platform/async/async.h"

namespace kelvra {

WeeklyGoalController::WeeklyGoalController(QObject *parent) : QObject(parent)
{
    connect(&FocusCockpitService::instance(), &FocusCockpitService::changed, this, [this] { follow(); });
    follow();
}

void WeeklyGoalController::follow()
{
    const std::optional<FocusCockpit> held = FocusCockpitService::instance().value();
    std::optional<FocusWeek> week = held ? std::optional<FocusWeek>(held->week) : std::nullopt;
    if (week == m_week)
        return;
    m_week = std::move(week);
    Q_EMIT changed();
}

void WeeklyGoalController::ensureLoaded()
{
    // One request per controller, however often this is called.
    if (m_asked)
        return;
    m_asked = true;
    auto load = []() -> QCoro::Task<> { (void)co_await FocusCockpitService::instance().loadFresh(); };
    fireAndForget(load(), "WeeklyGoalController.load");
}

int WeeklyGoalController::perDayNeed(const FocusWeek &week, const QDate &today)
{
    if (week.goalMinutes <= 0)
        return 0;
    const int left = week.goalMinutes * 60 - week.focusSeconds;
    if (left <= 0)
        return 0;
    // Today counts, so the week's last day gives 1; the clamp keeps a later day from dividing by
    // zero.
    const qint64 daysLeft = std::clamp<qint64>(today.daysTo(week.weekStart.addDays(7)), 1, 7);
    // Rounds up: 3000 s over 4 days is (3000 + 239) / 240 = 13.
    return int((left + 60 * daysLeft - 1) / (60 * daysLeft));
}

} // namespace kelvra

#include "moc_weekly_goal_controller.cpp"
