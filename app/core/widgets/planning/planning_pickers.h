#pragma once
// The date and time pickers of the planning sheets, behind one seam: the desktop back end
// shows the kit's own dialogs over the caller's window (a month calendar between a first
// and a last date with a help text; a 24-hour time of day, typed from a 600-wide window
// and set on two dials below), and a test installs a back end that answers without a
// window. A picker closed without a choice answers nothing.

#include "platform/system/seam.h"

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

struct PlanningDateRequest {
    QDate first;
    QDate last;
    QDate initial; // brought inside first..last before the calendar opens
    QString helpText{};
};

struct PlanningTimeRequest {
    int initialMinute = 0; // minutes since midnight
    QString helpText{};
};

// The initial date a calendar between first and last opens on: the request's, brought
// inside the range (a date before the first opens on the first).
[[nodiscard]] QDate planningDateInRange(const PlanningDateRequest &request);

class PickerService : public system::Seam<PickerService> {
public:
    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget *context, PlanningDateRequest request) = 0;
    // Minutes since midnight.
    virtual QCoro::Task<std::optional<int>> pickTime(QWidget *context, PlanningTimeRequest request) = 0;

    [[nodiscard]] static PickerService &desktop();
};

} // namespace kelvra
