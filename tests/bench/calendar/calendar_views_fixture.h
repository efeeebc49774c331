#pragma once
// What the calendar view tools share: the packed fonts, a fixed day (Thursday 5 March
// 2026, 10:00), events of every type and state on it, and a controller fed by the
// in-process backend with those events.

#include "features/screens/calendar/controllers/calendar_controller.h"
#include "platform/json/json.h"

#include <QList>

namespace kelvra::bench {

// Loads the fonts and fixes the app's clock.
void prepareCalendarViewsWorld();
// The events as the edge host serves them, and the same read as records.
[[nodiscard]] Json calendarViewRows();
[[nodiscard]] QList<CalendarEvent> calendarViewEvents();
[[nodiscard]] CalendarEvent calendarViewEvent(const char *id);

} // namespace kelvra::bench
