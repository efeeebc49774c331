#include "platform/ui/pie_chart.h"

#include "platform/ui/fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace kelvra::ui {

namespace {
constexpr qreal kPieTwelve = 90;
constexpr qreal kPieTurn = 360;
} // namespace

PieChart::PieChart(QWidget *parent) : QWidget(parent)
{
}

void PieChart::setSections(QList<PieSection> sections, PieChartStyle style)
{
    m_sections = std::move(sections);
    m_style = style;
    update();
}

QList<std::pair<qreal, qreal>> PieChart::angles(const QList<double> &values)
{
    double total = 0;
    for (double v : values)
        total += std::max(0.0, v);
    QList<std::pair<qreal, qreal>> out;
    if (total <= 0)
        return out;
    qreal start = kPieTwelve;
    for (double v : values) {
        const qreal span = -kPieTurn * std::max(0.0, v) / total;
        out.append({start, span});
        start += span;
    }
    return out;
}

void PieChart::paintEvent(QPaintEvent *)
{
    QList<double> values;
    for (const PieSection &s : m_sections)
        values.append(s.value);
    const auto spans = angles(values);
    if (spans.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const QRectF outer((width() - side) / 2, (height() - side) / 2, side, side);
    const qreal hole = side / 2 * m_style.holeFraction;
    QPainterPath holePath;
    holePath.addEllipse(outer.center(), hole, hole);
    p.setFont(kelvra::ui::font(m_style.title));
    for (int i = 0; i < spans.size(); ++i) {
        const auto [start, span] = spans.at(i);
        if (span == 0)
            continue;
        QPainterPath slice;
        slice.moveTo(outer.center());
        slice.arcTo(outer, start, span);
        slice.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(m_sections.at(i).color);
        p.drawPath(slice.subtracted(holePath));
        if (m_sections.at(i).title.isEmpty())
            continue;
        // The title sits midway through the ring, at the middle of the section's arc.
        const qreal mid = qDegreesToRadians(start + span / 2);
        const qreal r = (side / 2 + hole) / 2;
        const QPointF at(outer.center().x() + r * std::cos(mid), outer.center().y() - r * std::sin(mid));
        p.setPen(m_style.titleColor);
        p.drawText(QRectF(at.x() - side / 4, at.y() - side / 8, side / 2, side / 4), Qt::AlignCenter, m_sections.at(i).title);
    }
}

} // namespace kelvra::ui

#include "moc_pie_chart.cpp"
