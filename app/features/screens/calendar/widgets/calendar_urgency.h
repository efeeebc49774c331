#pragma once
// The urgency line of an event card: how soon a registration closes or opens, an exam,
// an answer key or a result comes, or that an appeal window is open. Each type has its
// rows, tried in order; the first that holds gives the line, none gives no line.

#include "core/models/calendar_event.h"

#include <QColor>
#include <QString>
#include <optional>

namespace kelvra {

struct CalendarUrgencyInfo {
    QString text;
    QColor color;
    bool strong = false; // drawn bold
};

[[nodiscard]] std::optional<CalendarUrgencyInfo> resolveCalendarUrgency(const CalendarEvent &event, QDate today);

} // namespace kelvra
