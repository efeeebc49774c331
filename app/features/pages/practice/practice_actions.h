#pragma once
// Everything the practice layouts can ask for, made once by the tab: open a route (the
// tab then tells the controller what the student came back from), open the command
// palette, open an event's olympiad (or the calendar), the calendar, the olympiad list.
// Only openRoute reports the return.

#include "core/models/today_event.h"

#include <QString>
#include <functional>

namespace kelvra {

struct PracticeActions {
    std::function<void(const QString &route)> openRoute;
    std::function<void()> search;
    std::function<void(const TodayEvent &event)> openEvent;
    std::function<void()> openCalendar;
    std::function<void()> openOlympiads;
};

} // namespace kelvra
