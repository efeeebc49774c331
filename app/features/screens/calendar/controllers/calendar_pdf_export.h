#pragma once
// The calendar PDF export a button runs: the choice of scope, then the build and the
// print preview, told through toasts in the button's window. The button's busy state is
// set through the callback, and every step after a wait checks the button still exists.

#include "features/screens/calendar/controllers/calendar_controller.h"

#include <QCoroTask>
#include <functional>

class QWidget;

namespace kelvra {

// Always the whole, unfiltered list goes to the PDF: the scope alone decides what prints.
QCoro::Task<> exportCalendarPdf(QWidget *button, CalendarController *controller, std::function<void(bool)> setBusy);

} // namespace kelvra
