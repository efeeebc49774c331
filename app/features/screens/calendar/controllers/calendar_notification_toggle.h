#pragma once
// The reminder bell of every calendar view: toggles the event's reminder on the screen's
// controller and tells the outcome with a haptic and a toast in the bell's window.

#include "features/screens/calendar/controllers/calendar_controller.h"

#include <QCoroTask>

class QWidget;

namespace kelvra {

// The confirmation of a reminder switched on, by type: {title, message}.
struct CalendarToggleToast {
    QString title;
    QString message;
};
[[nodiscard]] CalendarToggleToast calendarReminderEnabledToast(CalendarEventType type);

// Nothing is shown when context is gone by the time the toggle ends. Errors of the
// notification facility or the settings store reach the caller.
QCoro::Task<> handleCalendarNotificationToggle(QWidget *context, CalendarController *controller, CalendarEvent event);

} // namespace kelvra
