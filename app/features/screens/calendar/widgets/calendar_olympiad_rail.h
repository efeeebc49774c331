#pragma once
// The rail of olympiads: "Todas" and one gold chip per olympiad with its count over all
// events; taps go through the controller's toggleOlympiad. Hidden below two olympiads.

#include "features/screens/calendar/widgets/calendar_rail.h"

namespace kelvra {

class CalendarOlympiadRail : public CalendarRail {
    Q_OBJECT
public:
    explicit CalendarOlympiadRail(CalendarController *controller, QWidget *parent = nullptr);

protected:
    [[nodiscard]] QList<CalendarRailChipSpec> chipSpecs() const override;
};

} // namespace kelvra
