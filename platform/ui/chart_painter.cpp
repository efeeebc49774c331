#include "platform/ui/chart_painter.h"

#include "platform/ui/fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kelvra::ui::chart {

namespace {
constexpr qreal kChartPaintDashOn = 4;
constexpr qreal kChartPaintDashOff = 3;

QPen chartPaintDashedPen(const QColor &color, qreal width)
{
    QPen pen(color, width);
    pen.setDashPattern({kChartPaintDashOn / width, kChartPaintDashOff / width});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}
} // namespace

void paintGrid(QPainter &p, const QRectF &plot, const ValueAxis &axis, const AxisStyle &style)
{
    p.save();
    p.setPen(chartPaintDashedPen(style.grid, space::Hairline));
    for (double v : axis.ticks()) {
        const double y = std::round(axis.yOf(v, plot)) + 0.5;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.restore();
}

void paintValueLabels(QPainter &p, const QRectF &plot, const ValueAxis &axis, const Format &format, const AxisStyle &style)
{
    p.save();
    p.setFont(font(style.label));
    p.setPen(style.labelColor);
    const qreal h = QFontMetricsF(p.font()).height();
    for (double v : axis.ticks()) {
        const double y = axis.yOf(v, plot);
        p.drawText(QRectF(0, y - h / 2, plot.left() - style.labelGap, h), Qt::AlignRight | Qt::AlignVCenter, format(v));
    }
    p.restore();
}

void paintCategoryLabels(QPainter &p, const QRectF &plot, const QList<double> &xs, const QList<CategoryLabel> &labels,
                         const AxisStyle &style)
{
    p.save();
    p.setFont(font(style.label));
    const QFontMetricsF fm(p.font());
    for (int i = 0; i < labels.size() && i < xs.size(); ++i) {
        const CategoryLabel &l = labels.at(i);
        if (l.text.isEmpty())
            continue;
        const qreal w = fm.horizontalAdvance(l.text) + 2;
        p.setPen(l.color.isValid() ? l.color : style.labelColor);
        p.drawText(QRectF(xs.at(i) - w / 2, plot.bottom() + style.labelGap, w, fm.height()), Qt::AlignCenter, l.text);
    }
    p.restore();
}

void paintColumn(QPainter &p, const QRectF &column, const QColor &color, qreal radius)
{
    if (column.height() <= 0 || column.width() <= 0)
        return;
    const qreal r = std::min({radius, column.width() / 2, column.height()});
    QPainterPath path;
    path.moveTo(column.bottomLeft());
    path.lineTo(column.left(), column.top() + r);
    path.quadTo(column.topLeft(), QPointF(column.left() + r, column.top()));
    path.lineTo(column.right() - r, column.top());
    path.quadTo(column.topRight(), QPointF(column.right(), column.top() + r));
    path.lineTo(column.bottomRight());
    path.closeSubpath();
    p.fillPath(path, color);
}

void paintLine(QPainter &p, const QRectF &plot, const QVector<QPointF> &points, const LineStyle &style)
{
    if (points.size() < 2)
        return;
    const QPainterPath line = style.monotone ? monotonePath(points) : [&] {
        QPainterPath straight(points.first());
        for (int i = 1; i < points.size(); ++i)
            straight.lineTo(points.at(i));
        return straight;
    }();
    p.save();
    if (style.areaTop.isValid()) {
        QPainterPath area = line;
        area.lineTo(points.last().x(), plot.bottom());
        area.lineTo(points.first().x(), plot.bottom());
        area.closeSubpath();
        if (style.areaFades) {
            QLinearGradient fade(0, plot.top(), 0, plot.bottom());
            fade.setColorAt(0, style.areaTop);
            QColor clear = style.areaTop;
            clear.setAlpha(0);
            fade.setColorAt(1, clear);
            p.fillPath(area, fade);
        } else {
            p.fillPath(area, style.areaTop);
        }
    }
    QBrush stroke(style.color);
    if (style.fadedColor.isValid()) {
        QLinearGradient g(points.first().x(), 0, points.last().x(), 0);
        g.setColorAt(0, style.fadedColor);
        g.setColorAt(1, style.color);
        stroke = QBrush(g);
    }
    QPen pen(stroke, style.width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.restore();
}

void paintDots(QPainter &p, const QList<Dot> &dots)
{
    p.save();
    for (const Dot &d : dots) {
        p.setPen(d.ring.isValid() ? QPen(d.ring, d.ringWidth) : Qt::NoPen);
        p.setBrush(d.fill);
        p.drawEllipse(d.at, d.radius, d.radius);
    }
    p.restore();
}

void paintReferenceLine(QPainter &p, const QRectF &plot, double y, const QColor &color, bool dashed, const QString &label,
                        const TextStyle &labelStyle)
{
    p.save();
    p.setPen(dashed ? chartPaintDashedPen(color, 1.5) : QPen(color, 1.5));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    if (!label.isEmpty()) {
        p.setFont(font(labelStyle));
        p.setPen(color);
        const QFontMetricsF fm(p.font());
        p.drawText(QRectF(plot.left(), y - fm.height() - 2, plot.width(), fm.height()), Qt::AlignRight | Qt::AlignBottom, label);
    }
    p.restore();
}

void paintReferenceLine(QPainter &p, const QRectF &plot, double y, const ReferenceLineStyle &style, const QString &label)
{
    p.save();
    QPen pen(style.color, style.width);
    if (style.dashOn > 0) {
        pen.setDashPattern({style.dashOn / style.width, std::max(style.dashOff, 0.0) / style.width});
        pen.setCapStyle(Qt::FlatCap);
    }
    p.setPen(pen);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    p.restore();
    paintReferenceLabel(p, plot, y, style, label);
}

void paintReferenceLabel(QPainter &p, const QRectF &plot, double y, const ReferenceLineStyle &style, const QString &label)
{
    if (label.isEmpty())
        return;
    p.save();
    p.setFont(font(style.labelStyle));
    const QFontMetricsF fm(p.font());
    const bool left = style.labelSide & Qt::AlignLeft;
    const qreal w = fm.horizontalAdvance(label) + 6;
    const QRectF box(left ? plot.left() + 2 : plot.right() - 2 - w, y - fm.height() - 1, w, fm.height());
    if (style.labelBackground.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(style.labelBackground);
        p.drawRoundedRect(box, radius::Handle * 2, radius::Handle * 2);
    }
    p.setPen(style.labelColor.isValid() ? style.labelColor : style.color);
    p.drawText(box, Qt::AlignCenter, label);
    p.restore();
}

void paintDashSample(QPainter &p, const QRectF &box, const QColor &color, qreal thickness)
{
    p.save();
    const qreal y = box.center().y() - thickness / 2;
    for (qreal x = box.left(); x < box.right(); x += kChartPaintDashOn + kChartPaintDashOff)
        p.fillRect(QRectF(x, y, std::min(kChartPaintDashOn, box.right() - x), thickness), color);
    p.restore();
}

void paintSection(QPainter &p, const Ring &ring, const PieSpan &span, const QColor &color)
{
    if (span.span == 0 || ring.outer <= 0)
        return;
    const QRectF outer(ring.centre.x() - ring.outer, ring.centre.y() - ring.outer, 2 * ring.outer, 2 * ring.outer);
    QPainterPath slice;
    slice.moveTo(ring.centre);
    slice.arcTo(outer, span.start, span.span);
    slice.closeSubpath();
    if (ring.inner > 0) {
        QPainterPath hole;
        hole.addEllipse(ring.centre, ring.inner, ring.inner);
        slice = slice.subtracted(hole);
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(slice);
    p.restore();
}

void paintSectionTitle(QPainter &p, const Ring &ring, const PieSpan &span, const QString &title, const TextStyle &style,
                       const QColor &color)
{
    if (title.isEmpty() || span.span == 0)
        return;
    const QPointF at = sectionMiddle(ring, span);
    const qreal side = 2 * ring.outer;
    p.save();
    p.setFont(font(style));
    p.setPen(color);
    p.drawText(QRectF(at.x() - side / 4, at.y() - side / 8, side / 2, side / 4), Qt::AlignCenter, title);
    p.restore();
}

QSizeF tooltipSize(const Tooltip &tooltip, const TooltipStyle &style)
{
    qreal w = 0, h = 0;
    for (const TooltipLine &l : tooltip.lines) {
        TextStyle s = style.text;
        if (l.bold)
            s.weight = FontWeight::Bold;
        const QFontMetricsF fm(font(s));
        w = std::max(w, fm.horizontalAdvance(l.text) + (l.tail.isEmpty() ? 0 : QFontMetricsF(font(style.text)).horizontalAdvance(l.tail)));
        h += fm.height();
    }
    return {w + 2 * style.padding + 1, h + 2 * style.padV()};
}

QRectF paintTooltip(QPainter &p, const Tooltip &tooltip, QPointF anchor, const QRectF &bounds, const TooltipStyle &style)
{
    if (tooltip.isEmpty())
        return {};
    const QRectF box = tooltipRect(tooltipSize(tooltip, style), anchor, bounds, style.gap);
    p.save();
    p.setPen(QPen(style.border, space::Hairline));
    p.setBrush(style.background);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), style.radius, style.radius);
    qreal y = box.top() + style.padV();
    for (const TooltipLine &l : tooltip.lines) {
        TextStyle s = style.text;
        if (l.bold)
            s.weight = FontWeight::Bold;
        p.setFont(font(s));
        const qreal lh = QFontMetricsF(p.font()).height();
        p.setPen(l.color.isValid() ? l.color : QColor(color::TextBody));
        const QRectF lineBox(box.left() + style.padding, y, box.width() - 2 * style.padding + 1, lh);
        p.drawText(lineBox, Qt::AlignLeft | Qt::AlignVCenter, l.text);
        if (!l.tail.isEmpty()) {
            const qreal x = QFontMetricsF(p.font()).horizontalAdvance(l.text);
            p.setFont(font(style.text));
            p.setPen(l.tailColor.isValid() ? l.tailColor : QColor(color::TextBody));
            p.drawText(lineBox.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, l.tail);
        }
        y += lh;
    }
    p.restore();
    return box;
}

} // namespace kelvra::ui::chart
