#pragma once
// The dots under a day of the month grid: one 5 px dot per distinct event type, in the
// order the types first appear among the day's events, at most three, 3 px apart, centred
// 4 px above the cell's lower edge. Nothing for a day without events.

#include "core/models/calendar_event.h"

#include <QList>
#include <QWidget>

namespace kelvra {

// The distinct types of the events in first-seen order, stopping at three.
[[nodiscard]] QList<CalendarEventType> calendarMarkerTypes(const QList<CalendarEvent> &events);

class CalendarEventMarkers : public QWidget {
    Q_OBJECT
public:
    explicit CalendarEventMarkers(const QList<CalendarEvent> &events, QWidget *parent = nullptr);

    [[nodiscard]] const QList<CalendarEventType> &types() const { return m_types; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<CalendarEventType> m_types;
};

} // namespace kelvra
