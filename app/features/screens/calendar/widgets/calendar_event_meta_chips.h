#pragma once
// The facts row of the event detail: paid or free, national, and who registers, each a
// tinted pill in its own colour, wrapping with 6 px between chips and lines.

#include "core/models/calendar_event.h"

#include <QWidget>

namespace kelvra {

class CalendarEventMetaChips : public QWidget {
    Q_OBJECT
public:
    explicit CalendarEventMetaChips(const CalendarEvent &event, QWidget *parent = nullptr);
    // The chips' texts in order (what the row announces).
    [[nodiscard]] QStringList texts() const;
};

} // namespace kelvra
