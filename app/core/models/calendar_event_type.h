#pragma once
// The kinds of olympiad calendar events and the one table every calendar view presents
// them with: label, plural label (legends and type rails), colour and line icon.

#include "platform/ui/tokens.h"

#include <QString>
#include <array>

namespace kelvra {

// The order is the index used wherever types are listed or switched on.
enum class CalendarEventType { inscricao, prova, gabarito, resultado, recurso, outro };

struct CalendarEventTypeInfo {
    const char *wireName;
    const char *label;       // UTF-8
    const char *pluralLabel; // UTF-8
    ui::Rgba color;
    char32_t icon; // a code point of the line-icon font
};

inline constexpr std::array<CalendarEventType, 6> kCalendarEventTypes{
    CalendarEventType::inscricao, CalendarEventType::prova,   CalendarEventType::gabarito,
    CalendarEventType::resultado, CalendarEventType::recurso, CalendarEventType::outro};

[[nodiscard]] const CalendarEventTypeInfo &calendarEventTypeInfo(CalendarEventType type);

// The member whose wire name is exactly the text (case counts); anything else is outro.
[[nodiscard]] CalendarEventType calendarEventTypeFromString(const QString &text);
[[nodiscard]] QString calendarEventTypeName(CalendarEventType type);
[[nodiscard]] QString calendarEventTypeLabel(CalendarEventType type);
[[nodiscard]] QString calendarEventTypePluralLabel(CalendarEventType type);
[[nodiscard]] ui::Rgba calendarEventTypeColor(CalendarEventType type);
[[nodiscard]] char32_t calendarEventTypeIcon(CalendarEventType type);

} // namespace kelvra
