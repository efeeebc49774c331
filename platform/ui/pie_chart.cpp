/*
 * Holds the target values in m_sections and the values they move from in m_from, and blends the
 * two by the layer's progress(). Painting, hit testing and the tooltip anchor all take their
 * angles from spans(), so a point is matched against the sections as they are drawn, even in the
 * middle of a transition.
 */
#include "platform/ui/pie_chart.h"

#include <algorithm>

namespace kelvra::ui {

PieChart::PieChart(QWidget *parent) : ChartView(parent)
{
}

void PieChart::setSections(QList<PieSection> sections, PieChartStyle style)
{
    // Angles turn between two pies; to or from an empty one (all 0) they jump.
    const auto total = [](const QList<PieSection> &all) {
        double sum = 0;
        for (const PieSection &s : all)
            sum += std::max(0.0, s.value);
        return sum;
    };
    // The total skips negative values, so a pie with only zero or negative values counts as empty
    // here.
    const bool moved = !m_sections.isEmpty() && sections.size() == m_sections.size() && total(sections) > 0 &&
                       total(m_sections) > 0;
    bool same = moved;
    QList<double> from;
    for (qsizetype i = 0; moved && i < sections.size(); ++i) {
        // From what shows now, mid-transition included.
        const double before = m_sections.at(i).value;
        // Needs the old m_from and m_sections, so it runs before both are replaced. Halfway from
        // 10 to 20 the pie shows 15, and a new value of 40 then starts from 15 rather than jumping
        // to 20 first.
        from.append(i < m_from.size() ? m_from.at(i) + (before - m_from.at(i)) * progress() : before);
        same = same && sections.at(i).value == before;
    }
    // With no start values, shownValues returns the targets at once. That covers jumps and also
    // calls that change only colours, titles or style.
    m_from = same ? QList<double>{} : from;
    m_sections = std::move(sections);
    m_style = style;
    inputsChanged(moved && !same);
}

QList<double> PieChart::shownValues() const
{
    QList<double> values;
    values.reserve(m_sections.size());
    const double t = progress();
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        const double to = m_sections.at(i).value;
        values.append(i < m_from.size() ? m_from.at(i) + (to - m_from.at(i)) * t : to);
    }
    return values;
}

QList<std::pair<qreal, qreal>> PieChart::angles(const QList<double> &values)
{
    QList<std::pair<qreal, qreal>> out;
    for (const chart::PieSpan &s : chart::pieSpans(values))
        out.append({s.start, s.span});
    return out;
}

chart::Ring PieChart::ring() const
{
    return chart::ringIn(QRectF(rect()), m_style.holeFraction);
}

QList<chart::PieSpan> PieChart::spans() const
{
    return chart::pieSpans(shownValues());
}

int PieChart::hitTest(QPointF point) const
{
    return chart::sectionAt(point, ring(), spans());
}

chart::Tooltip PieChart::tooltipFor(int index) const
{
    if (index < 0 || index >= m_sections.size() || m_sections.at(index).tooltip.isEmpty())
        return {};
    return {{{m_sections.at(index).tooltip, m_style.titleColor, true}}};
}

QPointF PieChart::tooltipAnchor(int index) const
{
    const QList<chart::PieSpan> all = spans();
    // The span list can be empty while sections exist, when all values are 0; the anchor then
    // falls back to the widget's centre.
    return index >= 0 && index < all.size() ? chart::sectionMiddle(ring(), all.at(index)) : QPointF(rect().center());
}

// The progress argument is unused because spans() already blends by progress().
void PieChart::paintChart(QPainter &p, double) const
{
    const chart::Ring r = ring();
    const QList<chart::PieSpan> all = spans();
    for (int i = 0; i < all.size(); ++i)
        chart::paintSection(p, r, all.at(i), m_sections.at(i).color);
    // Titles come in a second pass so that no section is painted over a neighbour's title.
    for (int i = 0; i < all.size(); ++i)
        chart::paintSectionTitle(p, r, all.at(i), m_sections.at(i).title, m_style.title, m_style.titleColor);
}

} // namespace kelvra::ui

#include "moc_pie_chart.cpp"
