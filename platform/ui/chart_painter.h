#pragma once
// The painters of the chart layer: each draws one kind of mark from geometry that
// chart_geometry computed, and reads nothing else. Charts compose them; the chart view
// caches what they drew against its inputs.

#include "platform/ui/chart_geometry.h"
#include "platform/ui/tokens.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace kelvra::ui::chart {

using Format = std::function<QString(double)>;

struct AxisStyle {
    TextStyle label{10, FontWeight::Regular};
    QColor labelColor = color::TextMuted;
    QColor grid = color::Hairline;
    qreal labelGap = 6;
};

// Dashed horizontal grid lines at the axis ticks, across plot.
void paintGrid(QPainter &p, const QRectF &plot, const ValueAxis &axis, const AxisStyle &style);
// The ticks' labels right-aligned in the band left of plot.
void paintValueLabels(QPainter &p, const QRectF &plot, const ValueAxis &axis, const Format &format, const AxisStyle &style);

// One label under a category or point; an empty text draws nothing.
struct CategoryLabel {
    QString text{};
    QColor color{};
};
// The labels centred under their x positions, in the band below plot.
void paintCategoryLabels(QPainter &p, const QRectF &plot, const QList<double> &xs, const QList<CategoryLabel> &labels,
                         const AxisStyle &style);

// A column from the baseline up to top (rounded top corners).
void paintColumn(QPainter &p, const QRectF &column, const QColor &color, qreal radius);

struct LineStyle {
    QColor color = color::Accent;
    QColor fadedColor{};        // valid: the stroke runs from this (left) to color (right)
    qreal width = 2.5;
    bool monotone = true;     // false: straight segments
    QColor areaTop{};           // valid: the area under the line is filled from this
    bool areaFades = true;    // … fading to clear at the plot's bottom (else flat)
};
void paintLine(QPainter &p, const QRectF &plot, const QVector<QPointF> &points, const LineStyle &style);

struct Dot {
    QPointF at{};
    qreal radius = 3;
    QColor fill{};
    QColor ring{};              // valid: a ring of ringWidth around the dot
    qreal ringWidth = 2;
};
void paintDots(QPainter &p, const QList<Dot> &dots);

// A horizontal line at y across plot, dashed (4 on, 3 off) or solid, with an optional
// label at its right end.
void paintReferenceLine(QPainter &p, const QRectF &plot, double y, const QColor &color, bool dashed,
                        const QString &label = {}, const TextStyle &labelStyle = {10, FontWeight::Medium});
// A labelled reference line of its own stroke: solid, or dashed dashOn on and dashOff off,
// width thick; the label sits just above the line at the left or right end of plot.
struct ReferenceLineStyle {
    QColor color = color::TextMuted;
    qreal width = 1;
    qreal dashOn = 0;          // 0: solid
    qreal dashOff = 0;
    QColor labelColor{};       // invalid: the line's colour
    TextStyle labelStyle{10, FontWeight::Medium};
    Qt::Alignment labelSide = Qt::AlignRight;
    QColor labelBackground{};  // valid: a rounded box behind the label, to read over marks
};
void paintReferenceLine(QPainter &p, const QRectF &plot, double y, const ReferenceLineStyle &style, const QString &label);
// The label alone, for charts that draw their lines behind the marks and the labels above them.
void paintReferenceLabel(QPainter &p, const QRectF &plot, double y, const ReferenceLineStyle &style, const QString &label);
// Dashes 4 on and 3 off along the vertical middle of box, cut at its right edge.
void paintDashSample(QPainter &p, const QRectF &box, const QColor &color, qreal thickness);

// One section of a pie or ring (the hole left clear), and its title centred midway
// through the ring at the middle of its arc.
void paintSection(QPainter &p, const Ring &ring, const PieSpan &span, const QColor &color);
void paintSectionTitle(QPainter &p, const Ring &ring, const PieSpan &span, const QString &title, const TextStyle &style,
                       const QColor &color);

// A tooltip: a title line and detail lines, each with its colour, on a dark box.
struct TooltipLine {
    QString text{};
    QColor color{};
    bool bold = false;
    QString tail{};     // drawn after text on the same line, in its own colour
    QColor tailColor{};
};
struct Tooltip {
    QList<TooltipLine> lines{};
    [[nodiscard]] bool isEmpty() const { return lines.isEmpty(); }
};
struct TooltipStyle {
    QColor background{0xF0161218};
    QColor border = color::Outline;
    TextStyle text{11, FontWeight::Medium};
    qreal padding = 8;
    qreal verticalPadding = -1;  // 0 or more: above and below the lines instead of padding
    qreal gap = 8;
    qreal radius = radius::Control;
    [[nodiscard]] qreal padV() const { return verticalPadding >= 0 ? verticalPadding : padding; }
};
[[nodiscard]] QSizeF tooltipSize(const Tooltip &tooltip, const TooltipStyle &style);
// The box near anchor, kept inside bounds; returns where it was drawn.
QRectF paintTooltip(QPainter &p, const Tooltip &tooltip, QPointF anchor, const QRectF &bounds, const TooltipStyle &style);

} // namespace kelvra::ui::chart
