/*
 * Styles a pill for an event type: the type supplies the label, colour and icon, and the size
 * supplies the measures. All of it is handed to the CelebrationPill base on construction, and the
 * badge keeps no state of its own.
 */
#include "features/screens/calendar/widgets/calendar_event_badge.h"

namespace kelvra {

namespace {

struct BadgeMetrics {
    qreal iconPx;
    qreal textPx;
    QMargins padding;
};

// Any size other than small gets the larger measures.
BadgeMetrics badgeMetrics(BadgeSize size)
{
    if (size == BadgeSize::small)
        return {10, 10, QMargins(6, 2, 6, 2)};
    return {12, 11, QMargins(8, 4, 8, 4)};
}

} // namespace

// Derives the whole look from one colour: the text uses it as given, while fill and border use it
// at their own alphas, from 0 to 1.
CelebrationPillStyle calendarPillStyle(const QColor &color, qreal fillAlpha, qreal borderAlpha, ui::TextStyle text,
                                       char32_t icon, qreal iconSize, QMargins padding)
{
    return CelebrationPillStyle{.icon = icon,
                                .iconSize = iconSize,
                                .iconGap = ui::space::Px4,
                                .text = text,
                                .textColor = color,
                                .fill = QBrush(ui::withAlpha(color, fillAlpha)),
                                .border = ui::withAlpha(color, borderAlpha),
                                .borderWidth = ui::space::Hairline,
                                .padding = padding};
}

// The base is initialised before a local could exist, so badgeMetrics is called for each measure;
// it depends only on the size, so the calls agree. A small badge gets 10 px for both icon and
// text.
CalendarEventBadge::CalendarEventBadge(CalendarEventType type, BadgeSize size, QWidget *parent)
    : CelebrationPill(calendarEventTypeLabel(type),
                      calendarPillStyle(calendarEventTypeColor(type), 0.15, 0.4,
                                        ui::TextStyle{badgeMetrics(size).textPx, ui::FontWeight::SemiBold, 0.2},
                                        calendarEventTypeIcon(type), badgeMetrics(size).iconPx, badgeMetrics(size).padding),
                      parent)
{
}

} // namespace kelvra

#include "moc_calendar_event_badge.cpp"
