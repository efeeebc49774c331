#pragma once
// The rail of event types: "Tudo" and one chip per type that has upcoming events under
// the active filters (or is the type filter itself), with its count; taps go through the
// controller's toggleFilter. Hidden when no type qualifies.

#include "features/screens/calendar/widgets/calendar_rail.h"

namespace kelvra {

class CalendarTypeRail : public CalendarRail {
    Q_OBJECT
public:
    explicit CalendarTypeRail(CalendarController *controller, QWidget *parent = nullptr);

protected:
    [[nodiscard]] QList<CalendarRailChipSpec> chipSpecs() const override;
};

} // namespace kelvra
