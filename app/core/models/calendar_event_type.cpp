/*
 * Keeps one table row per calendar event type and answers every lookup from it. The name, label,
 * colour and icon functions all go through calendarEventTypeInfo, which indexes the table by the
 * enum's value, so the rows must stay in enum order.
 */
#include "core/models/calendar_event_type.h"

namespace kelvra {

namespace {
// Icons of the packed line-icon font: clipboard-pen, graduation-cap, file-check, trophy,
// scale, calendar-days.
constexpr std::array<CalendarEventTypeInfo, 6> kCalendarEventTypeTable{{
    {"inscricao", "Inscrição", "Inscrições", ui::Rgba{0xFF00C853}, 0xE307},
    {"prova", "Prova", "Provas", ui::Rgba{0xFFFF1744}, 0xE234},
    {"gabarito", "Gabarito", "Gabaritos", ui::Rgba{0xFFFF9100}, 0xE0C1},
    {"resultado", "Resultado", "Resultados", ui::Rgba{0xFF2979FF}, 0xE373},
    {"recurso", "Recurso", "Recursos", ui::Rgba{0xFFD500F9}, 0xE212},
    {"outro", "Outro", "Outros", ui::Rgba{0xFF9E9E9E}, 0xE2B9},
}};
} // namespace

const CalendarEventTypeInfo &calendarEventTypeInfo(CalendarEventType type)
{
    // A value outside the enum, negative ones included once cast to an unsigned index, lands on
    // the last row, so outro has to stay last.
    const auto i = static_cast<std::size_t>(type);
    return kCalendarEventTypeTable[i < kCalendarEventTypeTable.size() ? i : kCalendarEventTypeTable.size() - 1];
}

CalendarEventType calendarEventTypeFromString(const QString &text)
{
    // Compares wire names, not the accented labels: "prova" gives prova, while "Prova" falls
    // through to outro.
    for (CalendarEventType type : kCalendarEventTypes)
        if (text == QLatin1String(calendarEventTypeInfo(type).wireName))
            return type;
    return CalendarEventType::outro;
}

QString calendarEventTypeName(CalendarEventType type)
{
    return QString::fromLatin1(calendarEventTypeInfo(type).wireName);
}

QString calendarEventTypeLabel(CalendarEventType type)
{
    // Labels such as "Inscrição" hold multi-byte UTF-8 characters, which a Latin-1 conversion
    // would garble.
    return QString::fromUtf8(calendarEventTypeInfo(type).label);
}

QString calendarEventTypePluralLabel(CalendarEventType type)
{
    return QString::fromUtf8(calendarEventTypeInfo(type).pluralLabel);
}

ui::Rgba calendarEventTypeColor(CalendarEventType type)
{
    return calendarEventTypeInfo(type).color;
}

char32_t calendarEventTypeIcon(CalendarEventType type)
{
    return calendarEventTypeInfo(type).icon;
}

} // namespace kelvra
