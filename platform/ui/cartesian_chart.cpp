#include "platform/ui/cartesian_chart.h"

#include "platform/ui/cartesian_geometry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace kelvra::ui {

namespace {
const QLocale &cartesianLocale()
{
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}
} // namespace

CartesianChart::CartesianChart(QWidget *parent) : ChartView(parent)
{
    setTooltipOnPressOnly(true);
    setTransitionEasing(QEasingCurve::Linear);
    setTransitionKeepsDurationWhenReduced(true);
    setCursor(Qt::PointingHandCursor);
}

void CartesianChart::setSpec(CartesianChartSpec spec, bool animate)
{
    m_spec = std::move(spec);
    std::chrono::milliseconds longest{0};
    if (m_spec.bars)
        longest = std::max(longest, m_spec.bars->growIn);
    for (const CartesianLine &l : m_spec.lines)
        longest = std::max(longest, l.growIn);
    setTransitionDuration(longest);
    inputsChanged(animate && longest.count() > 0);
}

double CartesianChart::seriesProgress(std::chrono::milliseconds growIn, double progress) const
{
    std::chrono::milliseconds longest = growIn;
    if (m_spec.bars)
        longest = std::max(longest, m_spec.bars->growIn);
    for (const CartesianLine &l : m_spec.lines)
        longest = std::max(longest, l.growIn);
    if (growIn.count() <= 0 || progress >= 1)
        return 1;
    const double t = std::clamp(progress * double(longest.count()) / double(growIn.count()), 0.0, 1.0);
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}

QRectF CartesianChart::plotArea() const
{
    return QRectF(0, 0, width(), std::max<qreal>(0, height() - m_spec.labelBand));
}

double CartesianChart::topValue() const
{
    double top = 0;
    if (m_spec.bars)
        for (double v : m_spec.bars->values)
            top = std::max(top, v);
    for (const CartesianLine &l : m_spec.lines)
        for (double v : l.values)
            top = std::max(top, v);
    return top;
}

chart::ValueAxis CartesianChart::axis() const
{
    return chart::valueAxisFor(topValue(), m_spec.gridDivisions);
}

QString CartesianChart::dateLabel(int index) const
{
    if (index < 0 || index >= dayCount())
        return {};
    return cartesianLocale().toString(m_spec.days[index], m_spec.dateFormat);
}

QList<bool> CartesianChart::visibleLabels() const
{
    const QFontMetricsF metrics(ui::font(m_spec.labelStyle));
    QList<double> widths;
    widths.reserve(dayCount());
    for (int i = 0; i < dayCount(); ++i)
        widths.append(i % std::max(1, m_spec.labelInterval) == 0 ? metrics.horizontalAdvance(dateLabel(i)) : 0);
    return chart::visibleDateLabels(dayCount(), m_spec.labelInterval, widths, plotArea(), m_spec.labelGap);
}

QRectF CartesianChart::barRect(int index) const
{
    if (!m_spec.bars || index < 0 || index >= m_spec.bars->values.size())
        return {};
    return chart::dayBarRect(index, dayCount(), plotArea(), axis(), m_spec.bars->values[index], m_spec.bars->share);
}

QVector<QPointF> CartesianChart::linePoints(int line) const
{
    if (line < 0 || line >= m_spec.lines.size())
        return {};
    return chart::seriesPoints(m_spec.lines[line].values, plotArea(), axis());
}

QString CartesianChart::trackballText(int index) const
{
    if (index < 0 || index >= dayCount())
        return {};
    // A QString, not the concatenation: that would point into the lambda's own temporary.
    const auto value = [&](double v) -> QString { return QString::number(qint64(std::llround(v))) + m_spec.valueSuffix; };
    QStringList parts;
    if (m_spec.bars && m_spec.bars->inTrackball && index < m_spec.bars->values.size())
        parts << (m_spec.groupedTooltip ? m_spec.bars->name + QStringLiteral(": ") : QString()) + value(m_spec.bars->values[index]);
    for (const CartesianLine &l : m_spec.lines)
        if (l.inTrackball && index < l.values.size())
            parts << (m_spec.groupedTooltip ? l.name + QStringLiteral(": ") : QString()) + value(l.values[index]);
    if (parts.isEmpty())
        return {};
    if (m_spec.groupedTooltip)
        return dateLabel(index) + QLatin1Char('\n') + parts.join(QLatin1Char('\n'));
    return dateLabel(index) + QStringLiteral(" · ") + parts.front();
}

int CartesianChart::hitTest(QPointF point) const
{
    const QRectF plot = plotArea();
    if (point.y() < plot.top() || point.y() > plot.bottom() + m_spec.labelBand)
        return -1;
    return chart::slotAt(point.x(), dayCount(), plot);
}

chart::Tooltip CartesianChart::tooltipFor(int index) const
{
    chart::Tooltip t;
    const QString text = trackballText(index);
    if (text.isEmpty())
        return t;
    for (const QString &line : text.split(QLatin1Char('\n')))
        t.lines.append({line, color::TextPrimary.color()});
    return t;
}

QPointF CartesianChart::tooltipAnchor(int index) const
{
    const QRectF plot = plotArea();
    double top = plot.bottom();
    if (QRectF bar = barRect(index); bar.isValid())
        top = std::min(top, bar.top());
    for (int l = 0; l < m_spec.lines.size(); ++l) {
        const QVector<QPointF> pts = linePoints(l);
        if (index < pts.size() && m_spec.lines[l].inTrackball)
            top = std::min(top, pts[index].y());
    }
    return {chart::slotCentre(index, dayCount(), plot), top};
}

// The grid under everything, then the bars, then the areas and lines in order, then the
// labels under the plot.
void CartesianChart::paintChart(QPainter &p, double progress) const
{
    const QRectF plot = plotArea();
    const chart::ValueAxis ax = axis();
    const int n = dayCount();
    if (n <= 0 || plot.isEmpty())
        return;

    QPen grid(m_spec.gridColor, space::Hairline);
    if (m_spec.gridDashOn > 0)
        grid.setDashPattern({m_spec.gridDashOn, m_spec.gridDashOff});
    p.setPen(grid);
    for (double tick : ax.ticks()) {
        const double y = std::round(ax.yOf(tick, plot)) + 0.5;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    if (m_spec.bars) {
        const double t = seriesProgress(m_spec.bars->growIn, progress);
        const double base = ax.yOf(0, plot);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < m_spec.bars->values.size() && i < n; ++i) {
            QRectF bar = barRect(i);
            bar.setTop(base - (base - bar.top()) * t);
            p.setBrush(i < m_spec.bars->colors.size() ? m_spec.bars->colors[i] : QColor(color::Accent));
            p.drawPath(chart::topRoundedBar(bar, m_spec.bars->topRadius));
        }
    }

    for (int l = 0; l < m_spec.lines.size(); ++l) {
        const CartesianLine &line = m_spec.lines[l];
        const double t = seriesProgress(line.growIn, progress);
        QVector<QPointF> pts = linePoints(l);
        if (pts.isEmpty())
            continue;
        const double base = ax.yOf(0, plot);
        p.save();
        p.setClipRect(plot.adjusted(-line.width, -line.width, line.width, 0));
        if (line.entrance == CartesianLine::Entrance::Grow) {
            for (QPointF &pt : pts)
                pt.setY(base - (base - pt.y()) * t);
        } else {
            p.setClipRect(QRectF(plot.left() - line.width, plot.top() - line.width, plot.width() * t + 2 * line.width,
                                 plot.height() + line.width),
                          Qt::IntersectClip);
        }
        if (line.area) {
            QLinearGradient fill(0, plot.top(), 0, plot.bottom());
            fill.setColorAt(0, withAlpha(line.color, line.areaTopAlpha));
            fill.setColorAt(1, withAlpha(line.color, line.areaBottomAlpha));
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawPath(chart::cardinalArea(pts, line.tension, base));
        }
        QPen pen(line.color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (line.dashOn > 0) {
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern({line.dashOn / line.width, line.dashOff / line.width});
        }
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(chart::cardinalPath(pts, line.tension));
        p.restore();
    }

    const QList<bool> shown = visibleLabels();
    p.setFont(ui::font(m_spec.labelStyle));
    p.setPen(m_spec.labelColor);
    const QFontMetricsF metrics(p.font());
    for (int i = 0; i < n; ++i) {
        if (!shown.value(i))
            continue;
        const QString text = dateLabel(i);
        const double w = metrics.horizontalAdvance(text);
        const QRectF box(chart::dateLabelLeft(i, n, w, plot), plot.bottom(), w + 1, m_spec.labelBand);
        p.drawText(box, Qt::AlignLeft | Qt::AlignBottom, text);
    }
}

void CartesianChart::paintOverlay(QPainter &p) const
{
    const int index = activeIndex();
    if (index < 0 || index >= dayCount())
        return;
    const QRectF plot = plotArea();
    const double x = std::round(chart::slotCentre(index, dayCount(), plot)) + 0.5;
    p.setPen(QPen(m_spec.trackballColor, space::Hairline));
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
}

} // namespace kelvra::ui

#include "moc_cartesian_chart.cpp"
