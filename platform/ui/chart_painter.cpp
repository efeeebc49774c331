#include "platform/ui/chart_painter.h"

#include "platform/ui/chart_mark_cache.h"
#include "platform/ui/chart_stroke_layer.h"
#include "platform/ui/fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <functional>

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
    // Every row is the same dashed line, copied from one drawing of it.
    const QPen pen = chartPaintDashedPen(style.grid, space::Hairline);
    const qreal w = plot.width();
    const QByteArray key = markKey('g', {w}, {style.grid.rgba64()});
    const QRectF bounds(-1, -space::Hairline - 1, w + 2, 2 * space::Hairline + 2);
    QList<QPointF> rows;
    for (double v : axis.ticks())
        rows.append(QPointF(plot.left(), std::round(axis.yOf(v, plot)) + 0.5));
    paintCachedMarks(p, key, rows, bounds, [&](QPainter &q) {
        q.setPen(pen);
        q.drawLine(QPointF(0, 0), QPointF(w, 0));
    });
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
    // Centred on its x in a box of any width (text is not clipped): no need to measure
    // each label first, which would shape it twice.
    const qreal w = std::max<qreal>(plot.width(), 1);
    for (int i = 0; i < labels.size() && i < xs.size(); ++i) {
        const CategoryLabel &l = labels.at(i);
        if (l.text.isEmpty())
            continue;
        p.setPen(l.color.isValid() ? l.color : style.labelColor);
        p.drawText(QRectF(xs.at(i) - w / 2, plot.bottom() + style.labelGap, w, fm.height()), Qt::AlignCenter, l.text);
    }
    p.restore();
}

namespace {

// Rows of one column fill: the raster engine hands a fill of more than about 96 spans
// (32 antialiased rows of a column) to its thread pool, and starting that costs more
// than filling a thin column; shorter pieces are filled right away.
constexpr int kChartRowsPerFill = 30;

QPainterPath chartRoundedTop(const QRectF &column, qreal r)
{
    QPainterPath path;
    path.moveTo(column.bottomLeft());
    path.lineTo(column.left(), column.top() + r);
    path.quadTo(column.topLeft(), QPointF(column.left() + r, column.top()));
    path.lineTo(column.right() - r, column.top());
    path.quadTo(column.topRight(), QPointF(column.right(), column.top() + r));
    path.lineTo(column.bottomRight());
    path.closeSubpath();
    return path;
}

} // namespace

void paintColumn(QPainter &p, const QRectF &column, const QColor &color, qreal radius)
{
    if (column.height() <= 0 || column.width() <= 0)
        return;
    const qreal r = std::min({radius, column.width() / 2, column.height()});
    const QTransform device = p.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m22() <= 0) {
        p.fillPath(chartRoundedTop(column, r), color);
        return;
    }
    // The rounded top down to the first whole device row below its corners, then the
    // straight body in pieces of whole rows: each pixel row is covered by one piece
    // only, exactly as by the one shape.
    const qreal scale = device.m22();
    const auto toLogical = [&](qreal y) { return (y - device.dy()) / scale; };
    const qreal cut = std::min(column.bottom(), toLogical(std::ceil((column.top() + r) * scale + device.dy())));
    p.fillPath(chartRoundedTop(QRectF(column.left(), column.top(), column.width(), cut - column.top()), r), color);
    const qreal step = kChartRowsPerFill / scale;
    for (qreal y = cut; y < column.bottom(); y += step)
        p.fillRect(QRectF(column.left(), y, column.width(), std::min(step, column.bottom() - y)), color);
}

namespace {

// The line through points (left to right) between x0 and x1: monotone cubics with the
// whole series' tangents, or straight segments, cut exactly where x0 and x1 fall (a
// segment's control points sit at its thirds, so x runs linearly along it).
QPainterPath chartLineBetween(const QVector<QPointF> &points, const QVector<double> &tangents, double x0, double x1)
{
    QPainterPath path;
    bool started = false;
    for (int j = 0; j + 1 < points.size(); ++j) {
        const QPointF a = points.at(j);
        const QPointF b = points.at(j + 1);
        const double dx = b.x() - a.x();
        if (b.x() < x0 || a.x() > x1)
            continue;
        const double t0 = dx > 0 ? std::clamp((x0 - a.x()) / dx, 0.0, 1.0) : 0.0;
        const double t1 = dx > 0 ? std::clamp((x1 - a.x()) / dx, 0.0, 1.0) : 1.0;
        if (tangents.isEmpty()) {
            const QPointF from = a + (b - a) * t0;
            if (!started)
                path.moveTo(from);
            path.lineTo(a + (b - a) * t1);
            started = true;
            continue;
        }
        const double h = dx / 3;
        const QPointF c1(a.x() + h, a.y() + tangents.at(j) * h);
        const QPointF c2(b.x() - h, b.y() - tangents.at(j + 1) * h);
        const auto at = [&](double t) {
            const double u = 1 - t;
            return u * u * u * a + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * b;
        };
        const auto slope = [&](double t) {
            const double u = 1 - t;
            return 3 * u * u * (c1 - a) + 6 * u * t * (c2 - c1) + 3 * t * t * (b - c2);
        };
        const QPointF p0 = at(t0), p1 = at(t1);
        const double third = (t1 - t0) / 3;
        if (!started)
            path.moveTo(p0);
        path.cubicTo(p0 + slope(t0) * third, p1 - slope(t1) * third, p1);
        started = true;
    }
    return path;
}

constexpr qreal kChartStripWidth = 64;   // device pixels

// Draws a line's marks in vertical strips of kChartStripWidth device pixels: draw gets
// each strip's piece of the line, from reach before the strip to reach after it, and is
// clipped to the strip. The rasteriser's work grows much faster than the size of one
// long shape (its cells overflow and it starts again in smaller bands) while small
// shapes stay cheap; the strips meet on pixel edges and each piece runs on past its
// strip farther than its mark can reach, so every pixel is covered as by the one shape.
// Points must run left to right and the painter only scale and move; otherwise draw
// gets the whole line once, unclipped, with an empty strip.
void chartInStrips(QPainter &p, const QVector<QPointF> &points, const QVector<double> &tangents, qreal reach,
                   const std::function<void(const QPainterPath &, const QRectF &)> &draw)
{
    const QTransform device = p.deviceTransform();
    bool ordered = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
    for (int i = 0; ordered && i + 1 < points.size(); ++i)
        ordered = points.at(i + 1).x() >= points.at(i).x();
    if (!ordered) {
        QPainterPath whole(points.first());
        for (int i = 1; i < points.size(); ++i)
            whole.lineTo(points.at(i));
        draw(tangents.isEmpty() ? whole : monotonePath(points), QRectF());
        return;
    }
    const double first = points.first().x(), last = points.last().x();
    const qreal scale = device.m11();
    const qreal margin = reach + 2 / scale;   // with the edge's smoothing
    const auto toDevice = [&](qreal x) { return x * scale + device.dx(); };
    const auto toLogical = [&](qreal x) { return (x - device.dx()) / scale; };
    const qreal end = std::ceil(toDevice(last + margin));
    const QRect window = p.window();
    const qreal rowsTop = -1e6, rowsHeight = 2e6 + window.height();
    p.save();
    const bool clipped = p.hasClipping();
    for (qreal left = std::floor(toDevice(first - margin)); left < end; left += kChartStripWidth) {
        const qreal right = std::min(left + kChartStripWidth, end);
        const qreal l = toLogical(left), r = toLogical(right);
        const QRectF strip(l, rowsTop, r - l, rowsHeight);
        p.setClipRect(strip, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
        draw(chartLineBetween(points, tangents, l - margin, r + margin), strip);
        if (clipped) {
            p.restore();
            p.save();
        }
    }
    p.restore();
}

} // namespace

void paintLine(QPainter &p, const QRectF &plot, const QVector<QPointF> &points, const LineStyle &style)
{
    if (points.size() < 2)
        return;
    const QVector<double> tangents = style.monotone ? monotoneTangents(points) : QVector<double>();
    p.save();
    if (style.areaTop.isValid()) {
        QBrush fill(style.areaTop);
        if (style.areaFades) {
            QLinearGradient fade(0, plot.top(), 0, plot.bottom());
            fade.setColorAt(0, style.areaTop);
            QColor clear = style.areaTop;
            clear.setAlpha(0);
            fade.setColorAt(1, clear);
            fill = QBrush(fade);
        }
        const double bottom = plot.bottom();
        const double firstX = points.first().x(), lastX = points.last().x();
        // Below the first whole device row clear of the whole line the area is one plain
        // rectangle across it; each strip fills its own rows down to there.
        const QTransform device = p.deviceTransform();
        const qreal scale = device.m22();
        const qreal allClear =
            device.type() <= QTransform::TxScale && scale > 0
                ? (std::ceil((chartLineBetween(points, tangents, firstX, lastX).controlPointRect().bottom() + 1 / scale) * scale +
                             device.dy()) -
                   device.dy()) / scale
                : bottom;
        bool inStrips = false;
        chartInStrips(p, points, tangents, 0, [&](const QPainterPath &piece, const QRectF &strip) {
            inStrips = strip.isValid();
            const QTransform device = p.deviceTransform();
            const qreal scale = device.m22();
            // Under the piece's line (from the first whole device row clear of it) the area
            // is a plain rectangle, filled in pieces of whole rows (see kChartRowsPerFill).
            // The shape above stops on that row: the rasteriser walks every row of a shape
            // (clipped or not), in bands of a few dozen rows, each pass over the whole shape.
            const qreal clear = strip.isValid()
                ? std::min(bottom, (std::ceil((piece.controlPointRect().bottom() + 1 / scale) * scale + device.dy()) - device.dy()) / scale)
                : bottom;
            QPainterPath area = piece;
            area.lineTo(area.currentPosition().x(), clear);
            area.lineTo(piece.elementAt(0).x, clear);
            area.closeSubpath();
            p.fillPath(area, fill);
            if (clear >= bottom)
                return;
            const qreal left = std::max(strip.left(), firstX), right = std::min(strip.right(), lastX);
            const qreal step = kChartRowsPerFill / scale;
            const qreal until = std::min(bottom, allClear);
            for (qreal y = clear; y < until && right > left; y += step)
                p.fillRect(QRectF(left, y, right - left, std::min(step, until - y)), fill);
        });
        const qreal step = kChartRowsPerFill / scale;
        for (qreal y = allClear; inStrips && y < bottom; y += step)
            p.fillRect(QRectF(firstX, y, lastX - firstX, std::min(step, bottom - y)), fill);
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
    const qreal reach = style.width / 2 + 1;
    StrokeLayer layer(p, pen, chartLineBetween(points, tangents, points.first().x(), points.last().x()).controlPointRect().adjusted(-reach, -reach, reach, reach));
    chartInStrips(p, points, tangents, style.width / 2, [&](const QPainterPath &piece, const QRectF &strip) { layer.stroke(piece, strip); });
    layer.finish();
    p.restore();
}

namespace {
bool chartSameDot(const Dot &a, const Dot &b)
{
    return a.radius == b.radius && a.fill == b.fill && a.ring == b.ring && (!a.ring.isValid() || a.ringWidth == b.ringWidth);
}
} // namespace

void paintDots(QPainter &p, const QList<Dot> &dots)
{
    // Runs of dots drawn alike share one key and one painter set-up, in order.
    for (int first = 0; first < dots.size();) {
        const Dot &d = dots.at(first);
        int end = first + 1;
        while (end < dots.size() && chartSameDot(dots.at(end), d))
            ++end;
        QList<QPointF> at;
        for (int i = first; i < end; ++i)
            at.append(dots.at(i).at);
        const QByteArray key = markKey('d', {d.radius, d.ring.isValid() ? d.ringWidth : 0},
                                       {d.fill.rgba64(), d.ring.isValid() ? d.ring.rgba64() : QRgba64()});
        const qreal reach = d.radius + (d.ring.isValid() ? d.ringWidth / 2 : 0) + 1;
        paintCachedMarks(p, key, at, QRectF(-reach, -reach, 2 * reach, 2 * reach), [&](QPainter &q) {
            q.setPen(d.ring.isValid() ? QPen(d.ring, d.ringWidth) : Qt::NoPen);
            q.setBrush(d.fill);
            q.drawEllipse(QPointF(0, 0), d.radius, d.radius);
        });
        first = end;
    }
}

namespace {

// A line across plot at y. A dashed one is many small shapes to antialias, so it is
// copied from one drawing of the whole row (see paintCachedMark); a solid one is cheap.
void chartLineAcross(QPainter &p, const QRectF &plot, double y, const QPen &pen)
{
    if (pen.style() == Qt::SolidLine) {
        p.save();
        p.setPen(pen);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.restore();
        return;
    }
    const qreal w = plot.width();
    const QList<qreal> dashes = pen.dashPattern();
    const QByteArray key = markKey('r', {w, pen.widthF(), dashes.value(0), dashes.value(1), qreal(pen.capStyle())},
                                   {pen.color().rgba64()});
    const qreal reach = pen.widthF() / 2 + 1;
    paintCachedMark(p, key, QPointF(plot.left(), y), QRectF(-reach, -reach, w + 2 * reach, 2 * reach), [&](QPainter &q) {
        q.setPen(pen);
        q.drawLine(QPointF(0, 0), QPointF(w, 0));
    });
}

} // namespace

void paintReferenceLine(QPainter &p, const QRectF &plot, double y, const QColor &color, bool dashed, const QString &label,
                        const TextStyle &labelStyle)
{
    chartLineAcross(p, plot, y, dashed ? chartPaintDashedPen(color, 1.5) : QPen(color, 1.5));
    p.save();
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
    QPen pen(style.color, style.width);
    if (style.dashOn > 0) {
        pen.setDashPattern({style.dashOn / style.width, std::max(style.dashOff, 0.0) / style.width});
        pen.setCapStyle(Qt::FlatCap);
    }
    chartLineAcross(p, plot, y, pen);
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
