/*
 * Plots a series of scores as a line with dots, average and tooltips, and wraps it in a widget
 * with a legend, or an empty message when the series is too short. Data enters through setData,
 * which also keeps the values to animate from; paintChart blends those with the current ones.
 * Positions come from one shared mapping of values to pixels, so the line, the dots and the
 * tooltip anchors agree once the animation is at rest.
 */
#include "features/screens/simulations/widgets/history/ui/stats_trend_chart.h"

#include "features/screens/simulations/widgets/history/ui/stats_average_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_chart_frame.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "platform/ui/chart_geometry.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr double kTrendValueStep = 25;
constexpr double kTrendFadedStart = 0.45;
constexpr double kTrendAreaTop = 0.28;
constexpr qreal kTrendDot = 3.5;
constexpr qreal kTrendGoldDot = 6;
constexpr qreal kTrendSidePad = 10;   // the first and last dots stay inside
} // namespace

TrendPlot::TrendPlot(QWidget *parent) : ui::ChartView(parent)
{
}

// An empty list gives 0, which also avoids dividing by zero.
double TrendPlot::averageOf(const QList<TrendPoint> &points)
{
    if (points.isEmpty())
        return 0;
    double sum = 0;
    for (const TrendPoint &p : points)
        sum += p.value;
    return sum / double(points.size());
}

// The first highlighted point wins; later ones are drawn as ordinary dots.
int TrendPlot::highlightedIndex(const QList<TrendPoint> &points)
{
    for (int i = 0; i < points.size(); ++i)
        if (points.at(i).highlighted)
            return i;
    return -1;
}

QVector<double> TrendPlot::values() const
{
    QVector<double> out;
    for (const TrendPoint &p : m_points)
        out.append(p.value);
    return out;
}

void TrendPlot::setData(QList<TrendPoint> points, QColor color, QString unit, double maxY)
{
    // Must run before the members are replaced, because it blends the old points at the current
    // progress. That is the curve as it stands on screen, so new data arriving in mid-animation
    // continues from there without a jump.
    const QVector<double> shownNow = stats::blendValues(m_from, values(), progress());
    m_points = std::move(points);
    m_color = std::move(color);
    m_unit = std::move(unit);
    m_maxY = maxY;
    const bool animate = m_drawn;
    m_drawn = true;
    // On the first call there is nothing to move from, so the start values equal the new ones and
    // no animation is asked for.
    m_from = animate ? shownNow : values();
    inputsChanged(animate);
}

// The frame's plot area narrowed by 10 on both sides; top and bottom are unchanged, so heights
// match those of the grid.
QRectF TrendPlot::plot() const
{
    return stats::plotIn(size()).adjusted(kTrendSidePad, 0, -kTrendSidePad, 0);
}

// Heights are measured on an axis from 0 to the maximum, and x is spread by index, so points are
// evenly spaced whatever time lies between them.
QVector<QPointF> TrendPlot::positionsOf(const QVector<double> &vals) const
{
    const QRectF area = plot();
    const ui::chart::ValueAxis axis{0, m_maxY, kTrendValueStep};
    QVector<QPointF> out;
    for (int i = 0; i < vals.size(); ++i)
        out.append({ui::chart::pointX(i, int(vals.size()), area), axis.yOf(vals[i], area)});
    return out;
}

QVector<QPointF> TrendPlot::positions() const
{
    return positionsOf(values());
}

double TrendPlot::averageY() const
{
    return ui::chart::ValueAxis{0, m_maxY, kTrendValueStep}.yOf(averageOf(m_points), plot());
}

// Uses the same step and test as paintChart, so the list matches the labels that are painted.
QList<int> TrendPlot::labelledIndexes() const
{
    QList<int> out;
    const int n = int(m_points.size());
    const int step = ui::chart::labelStep(n, kLabelLimit);
    for (int i = 0; i < n; ++i)
        if (ui::chart::showsLabel(i, n, step))
            out.append(i);
    return out;
}

void TrendPlot::paintChart(QPainter &p, double t) const
{
    const QRectF area = plot();
    const ui::chart::ValueAxis axis{0, m_maxY, kTrendValueStep};
    const ui::chart::AxisStyle style = stats::axisStyle();
    // The grid, value labels and average line span the full area, while points and category labels
    // use the narrowed one.
    const QRectF gridArea = stats::plotIn(size());
    ui::chart::paintGrid(p, gridArea, axis, style);
    const QString unit = m_unit;
    ui::chart::paintValueLabels(p, gridArea, axis, [unit](double v) -> QString { return QString::number(stats::roundHalfAway(v)) + unit; },
                                style);
    // The label loop and the gold dot index this list by positions in m_points, so the blend has
    // to yield one value per point.
    const QVector<QPointF> pts = positionsOf(stats::blendValues(m_from, values(), t));
    ui::chart::LineStyle line;
    line.color = m_color;
    line.fadedColor = ui::withAlpha(m_color, kTrendFadedStart);
    line.areaTop = ui::withAlpha(m_color, kTrendAreaTop);
    ui::chart::paintLine(p, area, pts, line);
    ui::chart::paintReferenceLine(p, gridArea, axis.yOf(averageOf(m_points), area), stats::Grey, true);
    const int gold = highlightedIndex(m_points);
    QList<ui::chart::Dot> dots;
    for (int i = 0; i < pts.size(); ++i) {
        // The gold dot is skipped here and appended after the loop with its larger radius, so it
        // comes last in the list.
        if (i == gold)
            continue;
        dots.append({pts[i], kTrendDot, m_color, stats::Surface.color()});
    }
    if (gold >= 0)
        dots.append({pts[gold], kTrendGoldDot, stats::Gold, stats::Surface.color()});
    ui::chart::paintDots(p, dots);
    QList<double> xs;
    QList<ui::chart::CategoryLabel> labels;
    const int n = int(m_points.size());
    const int step = ui::chart::labelStep(n, kLabelLimit);
    for (int i = 0; i < n; ++i) {
        xs.append(pts[i].x());
        // Thinned-out points get an empty label rather than none, which keeps the labels parallel
        // to the x positions.
        labels.append({ui::chart::showsLabel(i, n, step) ? m_points.at(i).label : QString(), {}});
    }
    ui::chart::paintCategoryLabels(p, area, xs, labels, style);
}

// Inside the widget only x counts, so hovering far above or below the line still picks the nearest
// point.
int TrendPlot::hitTest(QPointF point) const
{
    if (!QRectF(rect()).contains(point))
        return -1;
    return ui::chart::nearestPoint(point.x(), int(m_points.size()), plot());
}

ui::chart::Tooltip TrendPlot::tooltipFor(int index) const
{
    if (m_points.isEmpty() || index < 0)
        return {};
    // The empty check above matters, since the clamp needs a last index of at least 0. An index
    // past the end gives the last point: 9 among five points reads point 4.
    const TrendPoint &pt = m_points.at(std::clamp(index, 0, int(m_points.size()) - 1));
    ui::chart::Tooltip tip;
    tip.lines.append({QString::number(stats::roundHalfAway(pt.value)) + m_unit, pt.highlighted ? QColor(stats::Gold) : m_color, true});
    for (const QString &line : pt.lines)
        tip.lines.append({line, stats::TextTertiary, false});
    return tip;
}

// Anchors at the resting position, not the blended one, so a tooltip shown during the animation
// stays where the point will end up.
QPointF TrendPlot::tooltipAnchor(int index) const
{
    const QVector<QPointF> pts = positions();
    return pts.isEmpty() ? QPointF() : pts.at(std::clamp(index, 0, int(pts.size()) - 1));
}

// Scores of 60, 70 and 75 average 68.33 and read "média destes 3: 68%". The unit is appended after
// the arguments are filled in, so its percent sign is never parsed as a placeholder.
QString StatsTrendChart::averageLabel(const QList<TrendPoint> &points, const QString &unit)
{
    return QStringLiteral("média destes %1: %2").arg(points.size()).arg(stats::roundHalfAway(TrendPlot::averageOf(points))) + unit;
}

StatsTrendChart::StatsTrendChart(QList<TrendPoint> points, QColor color, double height, QString unit, double maxY,
                                 QString emptyText, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // One point makes no line. The early return leaves m_plot null, so callers of plot() must
    // expect that.
    if (points.size() < 2) {
        col->addWidget(new StatsInlineEmpty(emptyText, stats::glyph::LineChart));
        return;
    }
    col->setSpacing(ui::space::GapSmall);
    // The legend's text has to be made before setData below, which moves the points and the unit
    // away.
    col->addWidget(new StatsAverageLegend(averageLabel(points, unit), stats::Grey));
    m_plot = new TrendPlot;
    m_plot->setFixedHeight(int(height));
    m_plot->setData(std::move(points), std::move(color), std::move(unit), maxY);
    m_plot->setAccessibleName(QStringLiteral("Linha de evolução"));
    col->addWidget(m_plot);
}

} // namespace kelvra

#include "moc_stats_trend_chart.cpp"
