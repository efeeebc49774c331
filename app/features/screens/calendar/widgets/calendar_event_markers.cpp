/*
 * Reduces a day's events to a few distinct types and paints one coloured dot for each. The types
 * are worked out once in the constructor; painting and the accessible name both read that list.
 */
#include "features/screens/calendar/widgets/calendar_event_markers.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kMarkerMax = 3;
constexpr qreal kMarkerDot = 5;
constexpr qreal kMarkerGap = 3;
constexpr int kMarkerBottom = 4;
} // namespace

QList<CalendarEventType> calendarMarkerTypes(const QList<CalendarEvent> &events)
{
    QList<CalendarEventType> types;
    for (const CalendarEvent &e : events) {
        // The list never grows past three, so a linear search is enough. Two prova events followed
        // by one inscricao give prova, inscricao.
        if (!types.contains(e.type()))
            types.append(e.type());
        if (types.size() == kMarkerMax)
            break;
    }
    return types;
}

CalendarEventMarkers::CalendarEventMarkers(const QList<CalendarEvent> &events, QWidget *parent)
    : QWidget(parent), m_types(calendarMarkerTypes(events))
{
    // Lets clicks through to the widget beneath, so the dots do not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QStringList names;
    for (CalendarEventType type : std::as_const(m_types))
        names << calendarEventTypeLabel(type);
    setAccessibleName(names.join(QStringLiteral(", ")));
}

QSize CalendarEventMarkers::sizeHint() const
{
    // Always room for three dots, 3 * (5 + 3) = 24 by 5 + 4 = 9, so the hint does not depend on
    // the number of events.
    return {int(kMarkerMax * (kMarkerDot + kMarkerGap)), int(kMarkerDot) + kMarkerBottom};
}

void CalendarEventMarkers::paintEvent(QPaintEvent *)
{
    if (m_types.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // One gap fewer than dots: two dots take 2 * 5 + 3 = 13, so in a width of 24 the first starts
    // at 5.5 and the second at 13.5.
    const qreal row = m_types.size() * kMarkerDot + (m_types.size() - 1) * kMarkerGap;
    qreal x = (width() - row) / 2;
    const qreal y = height() - kMarkerBottom - kMarkerDot;
    for (CalendarEventType type : std::as_const(m_types)) {
        p.setBrush(QColor(calendarEventTypeColor(type)));
        p.drawEllipse(QRectF(x, y, kMarkerDot, kMarkerDot));
        x += kMarkerDot + kMarkerGap;
    }
}

} // namespace kelvra

#include "moc_calendar_event_markers.cpp"
