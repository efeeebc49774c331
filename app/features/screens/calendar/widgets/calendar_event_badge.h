#pragma once
// The coloured pill that names an event type: the type's icon and label in its colour,
// on a tint of it. The card uses the small size, the detail views the medium one.

#include "core/widgets/celebration_pill.h"
#include "core/models/calendar_event_type.h"

namespace kelvra {

enum class BadgeSize { small, medium };

class CalendarEventBadge : public CelebrationPill {
    Q_OBJECT
public:
    CalendarEventBadge(CalendarEventType type, BadgeSize size, QWidget *parent = nullptr);
};

// A pill of the calendar in the common look: its colour for text and glyph, a fill and a
// 1 px border of it at the given opacities.
[[nodiscard]] CelebrationPillStyle calendarPillStyle(const QColor &color, qreal fillAlpha, qreal borderAlpha,
                                                     ui::TextStyle text, char32_t icon = 0, qreal iconSize = 0,
                                                     QMargins padding = {8, 3, 8, 3});

} // namespace kelvra
