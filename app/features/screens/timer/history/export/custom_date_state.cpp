/*
 * Keeps the picked range, the boundary to move next, the applied preset and the calendar's day in
 * step. Callers pass inclusive days; buildRange turns them into a range with an exclusive end, and
 * the summaries read that range back. A start pick hands over to the end boundary, so two picks in
 * a row give a full range.
 */
#include "features/screens/timer/history/export/custom_date_state.h"

#include "core/utils/dash_formats.h"

#include <algorithm>

namespace kelvra {

QString shortDayText(const QDate &day)
{
    return day.toString(QStringLiteral("dd/MM/yy"));
}

QString monthYearText(const QDate &day)
{
    return monthLongName(day.month()) + QStringLiteral(" de ") + QString::number(day.year());
}

CustomDateState::CustomDateState(const QDate &today, const QDate &firstSelectable)
    : m_today(today), m_firstSelectable(firstSelectable), m_calendarDate(today)
{
}

// The extra day makes the end exclusive: the 10th and the 14th end at the 15th. With b on the 8th
// the later day is the 10th, so the range is the 10th alone.
ExportDateRange CustomDateState::buildRange(const QDate &a, const QDate &b)
{
    return ExportDateRange::ofDays(a, std::max(a, b).addDays(1));
}

QDate CustomDateState::firstSelectableDay(const std::optional<QDate> &firstDay, const QDate &today)
{
    return firstDay && firstDay->isValid() ? *firstDay : today.addDays(-365);
}

// The order matters, since m_preset stores a position in this list.
QList<DatePreset> CustomDateState::presets() const
{
    const QDate t = m_today;
    return {
        {QStringLiteral("Ontem"), buildRange(t.addDays(-1), t.addDays(-1))},
        {QStringLiteral("7 dias"), buildRange(t.addDays(-7), t)},
        {QStringLiteral("30 dias"), buildRange(t.addDays(-30), t)},
        {QStringLiteral("3 meses"), buildRange(t.addDays(-90), t)},
        {QStringLiteral("6 meses"), buildRange(t.addDays(-180), t)},
        {QStringLiteral("Desde o início"), buildRange(m_firstSelectable, t)},
    };
}

// Without a range the picked day serves as both ends. Picking the 10th and then the 14th gives 10
// to 14; the boundary stays on the end, so picking the 16th next stretches it to 16. A hand pick
// drops the preset mark.
void CustomDateState::pick(const QDate &day)
{
    if (m_boundary == DateBoundary::start) {
        const QDate last = m_range ? m_range->lastDay() : day;
        m_range = buildRange(day, last);
        m_boundary = DateBoundary::end;
    } else {
        const QDate first = m_range ? m_range->firstDay() : day;
        m_range = buildRange(first, day);
    }
    m_preset.reset();
    m_calendarDate = day;
}

void CustomDateState::selectPreset(int index)
{
    // An index outside the list leaves the whole state as it was.
    const QList<DatePreset> all = presets();
    if (index < 0 || index >= all.size())
        return;
    m_range = all[index].range;
    m_preset = index;
    m_boundary = DateBoundary::end;
    m_calendarDate = m_range->firstDay();
}

// Keeps the range and only moves the calendar to the chosen end, but still clears the preset.
void CustomDateState::selectBoundary(DateBoundary boundary)
{
    m_boundary = boundary;
    if (!m_range)
        m_calendarDate = m_today;
    else
        m_calendarDate = boundary == DateBoundary::start ? m_range->firstDay() : m_range->lastDay();
    m_preset.reset();
}

int CustomDateState::dayCount() const
{
    return m_range ? int(m_range->firstDay().daysTo(m_range->end.date())) : 0;
}

QString CustomDateState::summaryDates() const
{
    if (!m_range)
        return {};
    return shortDayText(m_range->firstDay()) + QStringLiteral(" até ") + shortDayText(m_range->lastDay());
}

QString CustomDateState::summaryCount() const
{
    if (!m_range)
        return {};
    const int n = dayCount();
    return QString::number(n) + (n == 1 ? QStringLiteral(" dia selecionado") : QStringLiteral(" dias selecionados"));
}

} // namespace kelvra
