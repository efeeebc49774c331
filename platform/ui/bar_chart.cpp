/*
 * Draws one bar per position over a background track and maps points back to bars. setBars() keeps
 * the values now on screen in m_from, and paintChart() blends from them to the new values by the
 * progress it is given. Tracks, bars, hit tests and tooltip anchors all take their rectangles from
 * barRect(), so what is painted and what reacts to the pointer agree.
 */
#include "platform/ui/bar_chart.h"

#include "platform/ui/chart_geometry.h"
#include "platform/ui/fonts.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra::ui {

namespace {
constexpr qreal kBarTooltipLift = 6;
constexpr qreal kBarTooltipPadH = 8;
constexpr qreal kBarTooltipPadV = 4;
} // namespace

BarChart::BarChart(QWidget *parent) : ChartView(parent)
{
    setAttribute(Qt::WA_Hover);
}

void BarChart::setBars(QList<BarChartBar> bars, BarChartStyle style)
{
    // Old and new values are paired by position, so a transition needs an equal, non-zero count.
    const bool moved = !m_bars.isEmpty() && bars.size() == m_bars.size();
    bool same = moved;
    QList<double> from;
    for (qsizetype i = 0; moved && i < bars.size(); ++i) {
        // From what shows now, mid-transition included.
        const double before = m_bars.at(i).value;
        // A bar caught at 15 on its way from 10 to 20 sets out from 15, not from 20. Where m_from
        // has no entry, the old value is what shows.
        from.append(i < m_from.size() ? blend(m_from.at(i), before, progress()) : before);
        same = same && bars.at(i).value == before;
    }
    // Replaced only after the loop, which reads the old m_from and m_bars. An empty list makes the
    // bars stand at their new values at once.
    m_from = same ? QList<double>{} : from;
    m_bars = std::move(bars);
    m_style = std::move(style);
    // The old index may now point at a different bar or past the end.
    setActiveIndex(-1);
    inputsChanged(moved && !same);
}

void BarChart::setActiveBar(int index)
{
    // An index out of range, or of a bar without tooltip text, clears the active bar.
    setActiveIndex(index >= 0 && index < m_bars.size() && !m_bars.at(index).tooltip.isEmpty() ? index : -1);
}

void BarChart::activeChanged()
{
    const int i = activeIndex();
    setToolTip(i >= 0 && i < m_bars.size() ? m_bars.at(i).tooltip : QString());
}

void BarChart::mouseMoveEvent(QMouseEvent *event)
{
    ChartView::mouseMoveEvent(event);
    QWidget::mouseMoveEvent(event);
}

void BarChart::mousePressEvent(QMouseEvent *event)
{
    ChartView::mousePressEvent(event);
    // QWidget's handler ignores the event, which sends it on to the parent widget, so it has to
    // run after ChartView's.
    QWidget::mousePressEvent(event);
}

QRectF BarChart::plotArea() const
{
    // A widget lower than its label strip gets an area of zero height, not a negative one.
    return QRectF(0, 0, width(), std::max<qreal>(0, height() - m_style.labelHeight));
}

QRectF BarChart::barRect(int index, int count, const QRectF &area, double value, double top, qreal barWidth)
{
    if (count <= 0)
        return {};
    // A top of 0 or less measures every value as 0.
    return chart::columnRect(index, count, area, chart::ValueAxis{0, std::max(top, 0.0), 1}, top > 0 ? value : 0,
                             std::min(barWidth, area.width() / count));
}

int BarChart::barAt(const QPointF &point) const
{
    const QRectF area = plotArea();
    const int index = chart::slotAt(point.x(), int(m_bars.size()), area);
    if (index < 0 || !QRectF(rect()).contains(point))
        return -1;
    // Passing the top as the value measures the track instead of the bar, so a short bar can be
    // hit anywhere in its column. The lower edge is then extended over the label.
    const QRectF column = barRect(index, int(m_bars.size()), area, m_style.top, m_style.top, m_style.barWidth);
    return column.adjusted(0, 0, 0, m_style.labelHeight).contains(point) ? index : -1;
}

chart::Tooltip BarChart::tooltipFor(int index) const
{
    if (index < 0 || index >= m_bars.size() || m_bars.at(index).tooltip.isEmpty())
        return {};
    return {{{m_bars.at(index).tooltip, m_style.tooltipColor}}};
}

QPointF BarChart::tooltipAnchor(int index) const
{
    // Uses the bar's final value, not the blended one, so the tooltip does not travel with a
    // running transition.
    const QRectF filled = barRect(index, int(m_bars.size()), plotArea(), m_bars.at(index).value, m_style.top, m_style.barWidth);
    return {filled.center().x(), filled.top()};
}

chart::TooltipStyle BarChart::tooltipStyle() const
{
    chart::TooltipStyle s;
    s.background = m_style.tooltipBackground;
    s.border = m_style.tooltipBorder;
    s.text = m_style.tooltipText;
    s.padding = kBarTooltipPadH;
    s.verticalPadding = kBarTooltipPadV;
    s.gap = kBarTooltipLift;
    return s;
}

void BarChart::paintChart(QPainter &p, double progress) const
{
    const QRectF area = plotArea();
    const int count = int(m_bars.size());
    const QFont labelFont = kelvra::ui::font(m_style.label);
    QFont boldFont = labelFont;
    boldFont.setWeight(QFont::Bold);
    for (int i = 0; i < count; ++i) {
        const BarChartBar &bar = m_bars.at(i);
        const QRectF track = barRect(i, count, area, m_style.top, m_style.top, m_style.barWidth);
        const qreal r = std::min(m_style.barRadius, track.width() / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(m_style.track);
        p.drawRoundedRect(track, r, r);
        const double value = i < m_from.size() ? blend(m_from.at(i), bar.value, progress) : bar.value;
        const QRectF filled = barRect(i, count, area, value, m_style.top, m_style.barWidth);
        if (filled.height() > 0) {
            p.setBrush(bar.color);
            // A low bar gets a smaller radius: at 4 px high, a radius of 6 is cut to 2.
            const qreal fr = std::min(r, filled.height() / 2);
            p.drawRoundedRect(filled, fr, fr);
        }
        if (!bar.label.isEmpty()) {
            p.setFont(bar.labelBold ? boldFont : labelFont);
            p.setPen(bar.labelColor);
            // The label is centred in the whole slot, so it may be wider than its bar.
            const qreal slot = area.width() / count;
            p.drawText(QRectF(area.left() + slot * i, area.bottom(), slot, m_style.labelHeight), Qt::AlignCenter, bar.label);
        }
    }
}

} // namespace kelvra::ui

#include "moc_bar_chart.cpp"
