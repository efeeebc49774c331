#include "platform/ui/bar_chart.h"

#include "platform/ui/chart_geometry.h"
#include "platform/ui/fonts.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra::ui {

namespace {
constexpr qreal kBarTooltipLift = 6;
constexpr qreal kBarTooltipPadH = 8;
constexpr qreal kBarTooltipPadV = 4;
} // namespace

BarChart::BarChart(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

void BarChart::setBars(QList<BarChartBar> bars, BarChartStyle style)
{
    m_bars = std::move(bars);
    m_style = std::move(style);
    m_active = -1;
    update();
}

void BarChart::setActiveBar(int index)
{
    const int next = index >= 0 && index < m_bars.size() ? index : -1;
    if (next == m_active)
        return;
    m_active = next;
    setToolTip(next >= 0 ? m_bars.at(next).tooltip : QString());
    update();
}

QRectF BarChart::plotArea() const
{
    return QRectF(0, 0, width(), std::max<qreal>(0, height() - m_style.labelHeight));
}

QRectF BarChart::barRect(int index, int count, const QRectF &area, double value, double top, qreal barWidth)
{
    if (count <= 0)
        return {};
    const qreal w = std::min(barWidth, area.width() / count);
    const qreal y = top > 0 ? chart::ValueAxis{0, top, top}.yOf(value, area) : area.bottom();
    return QRectF(chart::slotCentre(index, count, area) - w / 2, y, w, area.bottom() - y);
}

int BarChart::barAt(const QPointF &point) const
{
    const QRectF area = plotArea();
    const int index = chart::slotAt(point.x(), int(m_bars.size()), area);
    if (index < 0 || !QRectF(rect()).contains(point))
        return -1;
    const QRectF column = barRect(index, int(m_bars.size()), area, m_style.top, m_style.top, m_style.barWidth);
    return column.adjusted(0, 0, 0, m_style.labelHeight).contains(point) ? index : -1;
}

void BarChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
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
        const QRectF filled = barRect(i, count, area, bar.value, m_style.top, m_style.barWidth);
        if (filled.height() > 0) {
            p.setBrush(bar.color);
            const qreal fr = std::min(r, filled.height() / 2);
            p.drawRoundedRect(filled, fr, fr);
        }
        if (!bar.label.isEmpty()) {
            p.setFont(bar.labelBold ? boldFont : labelFont);
            p.setPen(bar.labelColor);
            const qreal slot = area.width() / count;
            p.drawText(QRectF(area.left() + slot * i, area.bottom(), slot, m_style.labelHeight), Qt::AlignCenter, bar.label);
        }
    }
    if (m_active < 0 || m_bars.at(m_active).tooltip.isEmpty())
        return;
    const BarChartBar &bar = m_bars.at(m_active);
    const QRectF filled = barRect(m_active, count, area, bar.value, m_style.top, m_style.barWidth);
    const QFont tipFont = kelvra::ui::font(m_style.tooltipText);
    const QFontMetricsF fm(tipFont);
    const QSizeF size(fm.horizontalAdvance(bar.tooltip) + 2 * kBarTooltipPadH, fm.height() + 2 * kBarTooltipPadV);
    const QRectF bubble = chart::tooltipRect(size, QPointF(filled.center().x(), filled.top()), QRectF(rect()), kBarTooltipLift);
    p.setPen(QPen(m_style.tooltipBorder, space::Hairline));
    p.setBrush(m_style.tooltipBackground);
    p.drawRoundedRect(bubble, radius::Px8, radius::Px8);
    p.setFont(tipFont);
    p.setPen(m_style.tooltipColor);
    p.drawText(bubble, Qt::AlignCenter, bar.tooltip);
}

void BarChart::mouseMoveEvent(QMouseEvent *event)
{
    setActiveBar(barAt(event->position()));
    QWidget::mouseMoveEvent(event);
}

void BarChart::mousePressEvent(QMouseEvent *event)
{
    setActiveBar(barAt(event->position()));
    QWidget::mousePressEvent(event);
}

void BarChart::leaveEvent(QEvent *event)
{
    setActiveBar(-1);
    QWidget::leaveEvent(event);
}

} // namespace kelvra::ui

#include "moc_bar_chart.cpp"
