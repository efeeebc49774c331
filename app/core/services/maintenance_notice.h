#pragma once
// The pre-notice of an upcoming maintenance window, offered once per notice band.
// This form has nothing to show yet: it answers false until the notices land.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class MaintenanceNotice {
public:
    // Shows the notice over context's window when there is one; whether it showed something.
    static QCoro::Task<bool> maybeShow(QWidget *context);
};

} // namespace kelvra
