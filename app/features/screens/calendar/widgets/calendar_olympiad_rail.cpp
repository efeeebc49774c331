/*
 * Turns the controller's olympiad tallies into the chips that the base rail draws: one that goes
 * with no filter, then one per olympiad. Taps only call back into the controller, and the selected
 * state is read from its filter afresh on each refresh.
 */
#include "features/screens/calendar/widgets/calendar_olympiad_rail.h"

namespace kelvra {

CalendarOlympiadRail::CalendarOlympiadRail(CalendarController *controller, QWidget *parent)
    : CalendarRail(controller, parent)
{
    setAccessibleName(QStringLiteral("Olimpíadas"));
    // Called here and not in the base constructor, where the pure virtual chipSpecs() could not
    // yet reach this override.
    refresh();
}

QList<CalendarRailChipSpec> CalendarOlympiadRail::chipSpecs() const
{
    // Not null here: refresh() asks for chips only while the controller exists.
    CalendarController *c = m_controller;
    const QList<OlympiadTally> options = c->olympiadOptions();
    if (options.size() < 2)
        return {};
    const std::optional<QString> filter = c->olympiadFilter();
    QPointer<CalendarController> guard(c);
    QList<CalendarRailChipSpec> specs;
    // Reads the filter at tap time, since refresh() can keep this chip while the filter changes.
    specs.append({QStringLiteral("Todas"), !filter.has_value(), std::nullopt, std::nullopt, 0, withClick([guard] {
                      if (guard)
                          guard->toggleOlympiad(guard->olympiadFilter());
                  })});
    for (const OlympiadTally &option : options) {
        const QString id = option.olympiad.id;
        specs.append({option.olympiad.shortName, filter == id, option.count, std::nullopt, 0, withClick([guard, id] {
                          if (guard)
                              guard->toggleOlympiad(id);
                      })});
    }
    return specs;
}

} // namespace kelvra

#include "moc_calendar_olympiad_rail.cpp"
