#pragma once
// The calendar's month grid: the kit's month grid from 1 January of the controller's year
// to 31 December of the next, Monday first, with the controller's focused month and
// selected day, coloured dots under the days whose events pass the filters, and day taps
// and paging handed to the controller. It rebuilds on every controller change.

#include "features/screens/calendar/controllers/calendar_controller.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace ui {
class MonthGrid;
}

class CalendarMonthGrid : public QWidget {
    Q_OBJECT
public:
    explicit CalendarMonthGrid(CalendarController *controller, QWidget *parent = nullptr);

    [[nodiscard]] ui::MonthGrid *grid() const { return m_grid; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    void follow();

    QPointer<CalendarController> m_controller;
    ui::MonthGrid *m_grid;
};

} // namespace kelvra
