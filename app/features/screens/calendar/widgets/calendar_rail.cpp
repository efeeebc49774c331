/*
 * Keeps a row of chips in step with the controller. Every change signal leads to refresh(), which
 * gets the specs from the subclass and either reselects the chips in place or replaces them.
 */
#include "features/screens/calendar/widgets/calendar_rail.h"

#include "features/screens/calendar/widgets/calendar_rail_chip.h"
#include "platform/system/haptics.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/horizontal_scroll_row.h"

#include <QBoxLayout>
#include <QCoreApplication>

namespace kelvra {

CalendarRail::CalendarRail(CalendarController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_row(new ui::HorizontalScrollRow(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_row);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::ToolBar);
    // The rail is the connection's context, so the signal stops reaching it once it is destroyed.
    if (m_controller)
        connect(m_controller, &CalendarController::changed, this, &CalendarRail::refresh);
}

QList<CalendarRailChip *> CalendarRail::chips() const
{
    return m_row->findChildren<CalendarRailChip *>();
}

// The queued call is bound to the application object, not to the chip, so it runs even if the rail
// is gone by then. Actions must therefore guard what they capture, for example with a QPointer.
std::function<void()> CalendarRail::withClick(std::function<void()> action)
{
    // The action changes the controller, which may rebuild the row; it runs once the
    // tapped chip's own event is over.
    return [action = std::move(action)] {
        system::Haptics::current().selectionClick();
        QMetaObject::invokeMethod(qApp, action, Qt::QueuedConnection);
    };
}

void CalendarRail::refresh()
{
    const QList<CalendarRailChipSpec> specs = m_controller ? chipSpecs() : QList<CalendarRailChipSpec>{};
    setVisible(!specs.isEmpty());
    QList<QPair<QString, std::optional<int>>> keys;
    for (const CalendarRailChipSpec &spec : specs)
        keys.append({spec.label, spec.count});
    // Only labels and counts are compared. Kept chips also keep their first onTap, so a tap action
    // has to read changing state when it runs.
    if (keys == m_shown && !keys.isEmpty()) {
        const QList<CalendarRailChip *> shown = chips();
        for (qsizetype i = 0; i < specs.size() && i < shown.size(); ++i)
            shown[i]->setSelected(specs[i].selected);
        return;
    }
    m_shown = keys;
    m_row->clearItems();
    for (const CalendarRailChipSpec &spec : specs)
        m_row->addItem(new CalendarRailChip(spec.label, spec.selected, spec.onTap, spec.count, spec.color, spec.icon),
                       ui::space::Px8);
}

} // namespace kelvra

#include "moc_calendar_rail.cpp"
