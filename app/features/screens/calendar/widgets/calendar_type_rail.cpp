/*
 * Counts the controller's upcoming events by type, then turns the counts and the current filter
 * into chip specs whose clicks go back to the controller.
 */
#include "features/screens/calendar/widgets/calendar_type_rail.h"

#include <array>

namespace kelvra {

CalendarTypeRail::CalendarTypeRail(CalendarController *controller, QWidget *parent) : CalendarRail(controller, parent)
{
    setAccessibleName(QStringLiteral("Tipos de evento"));
    // Called here because a virtual call made in the base constructor could not yet reach this
    // class's chipSpecs.
    refresh();
}

QList<CalendarRailChipSpec> CalendarTypeRail::chipSpecs() const
{
    CalendarController *c = m_controller;
    // The type's value is the index, so the values must run from 0 without gaps.
    std::array<int, kCalendarEventTypes.size()> counts{};
    for (const CalendarEvent &e : c->upcomingEvents())
        ++counts[std::size_t(e.type())];
    const std::optional<CalendarEventType> filter = c->typeFilter();
    QList<CalendarRailChipSpec> specs;
    for (CalendarEventType type : kCalendarEventTypes) {
        const int n = counts[std::size_t(type)];
        // The filtered type keeps its chip at zero events, without a number, so the active filter
        // stays visible.
        if (n <= 0 && filter != type)
            continue;
        QPointer<CalendarController> guard(c);
        specs.append({calendarEventTypePluralLabel(type), filter == type, n > 0 ? std::optional<int>(n) : std::nullopt,
                      QColor(calendarEventTypeColor(type)), calendarEventTypeIcon(type), withClick([guard, type] {
                          if (guard)
                              guard->toggleFilter(type);
                      })});
    }
    if (specs.isEmpty())
        return {};
    QPointer<CalendarController> guard(c);
    // Reads the filter at the click, as it may have changed since the chips were built.
    specs.prepend({QStringLiteral("Tudo"), !filter.has_value(), std::nullopt, std::nullopt, 0, withClick([guard] {
                       if (guard)
                           guard->toggleFilter(guard->typeFilter());
                   })});
    return specs;
}

} // namespace kelvra

#include "moc_calendar_type_rail.cpp"
