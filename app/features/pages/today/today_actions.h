#pragma once
// Everything the Today page's cards can ask for, made once by the tab: open a route, the
// command palette, the streak card, answer the question of the day, retry a panel, open
// an event (its olympiad, else the calendar) or an announcement, and the block actions
// of the plan (start it on the timer, mark it done, postpone it).

#include "features/pages/today/controllers/dashboard_controller.h"
#include "core/models/today_event.h"
#include "features/pages/today/models/today_snapshot.h"

#include <QString>
#include <functional>

namespace kelvra {

struct TodayActions {
    std::function<void(const QString &route)> openRoute;
    std::function<void()> search;
    std::function<void()> openStreak;
    std::function<void(const QString &alternativeId)> answer;
    std::function<void(DashboardController::Panel panel)> retry;
    std::function<void()> retryPlan;
    std::function<void(const TodayEvent &event)> openEvent;
    std::function<void(const TodayNotice &notice)> openNotice;
    std::function<void(const QString &blockId)> startBlock;
    std::function<void(const QString &blockId)> doneBlock;
    std::function<void(const QString &blockId)> skipBlock;
};

} // namespace kelvra
