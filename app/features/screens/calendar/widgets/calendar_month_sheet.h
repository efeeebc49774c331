#pragma once
// The month view over the calendar screen: the month grid and the selected day's events,
// sharing the screen's controller (selection, month and filters live there, so closing
// and reopening keeps them). Below 700 px of window width it is a bottom sheet of at most
// 86 % of the height with the day's list under the grid; from 700 px the "O mês inteiro"
// dialog, 900 × 600 at most, with the grid and the day side by side (11 : 9). A tapped
// event row closes the view, then opens the event's detail without a reminder bell.

#include "features/screens/calendar/controllers/calendar_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class CalendarMonthGrid;

// The selected day's part of the month view: its event rows (8 px apart) or the free-day
// note; the dialog form puts the weekday heading above them.
class CalendarMonthDayList : public QWidget {
    Q_OBJECT
public:
    CalendarMonthDayList(CalendarController *controller, bool withHeading, QWidget *parent = nullptr);

    // The titles of the rows shown (none on a free day).
    [[nodiscard]] QStringList rowTitles() const;
    [[nodiscard]] QString heading() const { return m_heading; }

private:
    void rebuild();

    QPointer<CalendarController> m_controller;
    bool m_withHeading;
    QString m_heading;
    QVBoxLayout *m_column;
    QWidget *m_content = nullptr;
};

class CalendarMonthSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kMaxHeightShare = 0.86;

    explicit CalendarMonthSheet(CalendarController *controller, QWidget *parent = nullptr);

    // Completes when the view closes.
    static QCoro::Task<> show(QWidget *context, CalendarController *controller);

    [[nodiscard]] CalendarMonthGrid *grid() const { return m_grid; }
    [[nodiscard]] CalendarMonthDayList *dayList() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CalendarMonthGrid *m_grid;
    CalendarMonthDayList *m_list;
};

// The dialog form's body: the grid on the left, the day on the right.
class CalendarMonthDialogBody : public QWidget {
    Q_OBJECT
public:
    explicit CalendarMonthDialogBody(CalendarController *controller, QWidget *parent = nullptr);

    [[nodiscard]] CalendarMonthGrid *grid() const { return m_grid; }
    [[nodiscard]] CalendarMonthDayList *dayList() const { return m_list; }

private:
    CalendarMonthGrid *m_grid;
    CalendarMonthDayList *m_list;
};

} // namespace kelvra
