#include "platform/ui/pie_chart.h"

namespace kelvra::ui {

PieChart::PieChart(QWidget *parent) : ChartView(parent)
{
}

void PieChart::setSections(QList<PieSection> sections, PieChartStyle style)
{
    m_sections = std::move(sections);
    m_style = style;
    inputsChanged(false);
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
    QList<double> values;
    values.reserve(m_sections.size());
    for (const PieSection &s : m_sections)
        values.append(s.value);
    return chart::pieSpans(values);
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
    return index >= 0 && index < all.size() ? chart::sectionMiddle(ring(), all.at(index)) : QPointF(rect().center());
}

void PieChart::paintChart(QPainter &p, double) const
{
    const chart::Ring r = ring();
    const QList<chart::PieSpan> all = spans();
    for (int i = 0; i < all.size(); ++i)
        chart::paintSection(p, r, all.at(i), m_sections.at(i).color);
    for (int i = 0; i < all.size(); ++i)
        chart::paintSectionTitle(p, r, all.at(i), m_sections.at(i).title, m_style.title, m_style.titleColor);
}

} // namespace kelvra::ui

#include "moc_pie_chart.cpp"
