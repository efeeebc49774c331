/*
 * Draws focus time per bucket as columns over a grid, with optional average and goal lines. The
 * constructor builds the model and measures the widest value and date labels; those two widths
 * then feed plot() and labelledIndexes(). Painting, hit testing and tooltip placement all derive
 * their positions from plot() and axis(), so a change to either moves them together. The
 * rectangles are computed on demand and follow the widget's current size, while the measured label
 * widths stay as the constructor left them.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_time_chart.h"

#include "core/utils/dash_formats.h"
#include "platform/ui/chart_geometry.h"
#include "platform/ui/chart_painter.h"
#include "platform/ui/fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kFtcTopBand = 16;     // room above the top grid line for a reference label
constexpr qreal kFtcBottomBand = 22;  // the category labels
constexpr qreal kFtcLabelGap = 8;     // between the value labels and the plot
constexpr qreal kFtcDateGap = 6;      // at least between two category labels
constexpr qreal kFtcColumnRadius = 5;
constexpr qreal kFtcAverageWidth = 1;
constexpr qreal kFtcAverageDash = 4;
constexpr qreal kFtcGoalWidth = 1.4;
constexpr double kFtcGoalOpacity = 0.75;
constexpr double kFtcLabelBacking = 0.85; // the card's surface behind a line's label

// Used both for measuring in the constructor and for painting. If the two used different fonts,
// the label band would no longer fit the labels.
ui::chart::AxisStyle ftcAxisStyle()
{
    ui::chart::AxisStyle s;
    s.label = {10, ui::FontWeight::Regular};
    s.labelColor = ui::color::TextMuted;
    s.grid = ui::color::Hairline;
    s.labelGap = kFtcLabelGap;
    return s;
}

// Rounds to whole seconds because the formatter takes an integer. The constructor measures exactly
// this text, so the painted labels fit the band.
QString ftcValueLabel(double v)
{
    return fmtHoursShort(qint64(std::llround(v)));
}
} // namespace

FocusTimeChart::FocusTimeChart(const FocusDashboard &dashboard, const QDate &today, int height, QWidget *parent)
    : ui::ChartView(parent), m_model(FocusTimeChartModel::of(dashboard, today))
{
    setObjectName(QStringLiteral("focusTimeChart"));
    // At most its height: a card that fills a fixed row may give it a little less.
    m_height = height;
    setMaximumHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setTooltipOnPressOnly(true);
    setTransitionDuration(kGrowth);
    const QFontMetricsF fm(ui::font(ftcAxisStyle().label));
    // The band is the widest tick label plus the gap: with a widest label of 24 pixels it is 32,
    // and the plot starts at x = 32.
    for (double v : axis().ticks())
        m_labelBand = std::max(m_labelBand, fm.horizontalAdvance(ftcValueLabel(v)));
    m_labelBand += kFtcLabelGap;
    // labelledIndexes() uses the widest date to decide how many labels can be skipped or kept, so
    // every bucket is measured, including those that end up without a label.
    for (const FocusBucket &b : m_model.series)
        m_widestDate = std::max(m_widestDate, fm.horizontalAdvance(m_model.categoryLabel(b.b)));
    // Comes last because the geometry depends on the model and on both widths measured above.
    inputsChanged(true);
}

ui::chart::ValueAxis FocusTimeChart::axis() const
{
    return {0, m_model.axisTop(), m_model.step};
}

QRectF FocusTimeChart::plot() const
{
    // With a 32-pixel label band, a 400 by 200 widget gives a plot at (32, 16) that is 368 wide
    // and 162 high, ending at y = 178. The clamps keep the size from going negative when the
    // widget is smaller than its bands.
    return QRectF(m_labelBand, kFtcTopBand, std::max<qreal>(0, width() - m_labelBand), std::max<qreal>(0, height() - kFtcTopBand - kFtcBottomBand));
}

double FocusTimeChart::yOf(double seconds) const
{
    return axis().yOf(seconds, plot());
}

// Takes the value separately from the index so that paintChart can pass a partly grown value while
// columnRect passes the full one.
QRectF FocusTimeChart::columnFor(int index, double value) const
{
    const QRectF area = plot();
    const int n = int(m_model.series.size());
    // Each bucket owns an equal slot and the column fills a share of it: 30 buckets over 300
    // pixels give slots of 10, and a ratio of 0.6 gives columns 6 wide. The test on n avoids
    // dividing by zero for an empty series.
    const double w = n > 0 ? area.width() / n * focusColumnWidthRatio(area.width(), n) : 0;
    return ui::chart::columnRect(index, n, area, axis(), value, w);
}

// Gives the fully grown column even while the growth animation runs, and an empty rectangle for an
// index outside the series.
QRectF FocusTimeChart::columnRect(int index) const
{
    if (index < 0 || index >= int(m_model.series.size()))
        return {};
    return columnFor(index, m_model.series[size_t(index)].s);
}

QList<int> FocusTimeChart::labelledIndexes() const
{
    QList<int> out;
    const int n = int(m_model.series.size());
    const int step = ui::chart::labelStepForRoom(n, plot().width(), m_widestDate, kFtcDateGap);
    // Counts from the first bucket, which therefore has a label whenever the series is not empty.
    // Ten buckets with a step of 3 label 0, 3, 6 and 9. The loop needs a step of at least 1 to
    // end.
    for (int i = 0; i < n; i += step)
        out.append(i);
    return out;
}

//  ┌────────────────────────────────────────┐
//  │        top band (reference labels)     │
//  │ 1,0h ┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄┄ │
//  │ 30m  ┄┄┄┄▆┄┄┄┄┄┄┄┄ média ┄┄┄┄┄┄▆┄┄┄┄┄┄ │  grid, lines, columns
//  │  0   ▆▆▆▆█▆▆▆▆ … ▆▆▆▆▆▆▆▆▆▆▆▆▆█▆▆▆▆▆▆ │
//  │      1/03      8/03      15/03         │  bottom band (dates)
//  └────────────────────────────────────────┘
void FocusTimeChart::paintChart(QPainter &p, double progress) const
{
    const QRectF area = plot();
    const ui::chart::ValueAxis ax = axis();
    const ui::chart::AxisStyle style = ftcAxisStyle();
    QPen grid(style.grid, ui::space::Hairline);
    p.save();
    p.setPen(grid);
    for (double v : ax.ticks()) {
        // Centres the line on a pixel row: 57.3 becomes 57.5, so a one-pixel line fills a single
        // row instead of blurring over two.
        const double y = std::round(ax.yOf(v, area)) + 0.5;
        p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    }
    p.restore();
    ui::chart::paintValueLabels(p, area, ax, ftcValueLabel, style);

    ui::chart::ReferenceLineStyle avg;
    avg.color = ui::color::TextMuted;
    avg.width = kFtcAverageWidth;
    avg.dashOn = kFtcAverageDash;
    avg.dashOff = kFtcAverageDash;
    avg.labelStyle = style.label;
    // The average is labelled at the left and the goal at the right, so the two labels stay at
    // opposite ends when the values are close.
    avg.labelSide = Qt::AlignLeft;
    avg.labelBackground = ui::color::Surface.withAlpha(kFtcLabelBacking);
    ui::chart::ReferenceLineStyle goal;
    goal.color = ui::color::Gold.withAlpha(kFtcGoalOpacity);
    goal.labelColor = ui::color::Gold;
    goal.width = kFtcGoalWidth;
    goal.labelStyle = {10, ui::FontWeight::SemiBold};
    goal.labelSide = Qt::AlignRight;
    goal.labelBackground = ui::color::Surface.withAlpha(kFtcLabelBacking);
    // The lines behind the columns, their labels above them.
    const double avgY = ax.yOf(m_model.average, area), goalY = ax.yOf(m_model.goal, area);
    // A zero average or goal gets neither line nor label. The same tests guard the label calls at
    // the end, and both must agree or a label would appear without its line.
    if (m_model.average > 0)
        ui::chart::paintReferenceLine(p, area, avgY, avg, {});
    if (m_model.goal > 0)
        ui::chart::paintReferenceLine(p, area, goalY, goal, {});

    const int n = int(m_model.series.size());
    for (int i = 0; i < n; ++i) {
        const FocusBucket &b = m_model.series[size_t(i)];
        // Only the value is scaled by progress, so the grid, lines and labels stand still while
        // the columns grow. At 0.5 a two-hour column is drawn as high as one hour.
        ui::chart::paintColumn(p, columnFor(i, b.s * progress), m_model.columnColor(b), kFtcColumnRadius);
    }
    QList<double> xs;
    QList<ui::chart::CategoryLabel> labels;
    for (int i : labelledIndexes()) {
        // The centre is computed from the full bucket count, not from the number of labels, so
        // each date sits under its own column.
        xs.append(ui::chart::slotCentre(i, n, area));
        labels.append({m_model.categoryLabel(m_model.series[size_t(i)].b), {}});
    }
    ui::chart::paintCategoryLabels(p, area, xs, labels, style);
    if (m_model.average > 0)
        ui::chart::paintReferenceLabel(p, area, avgY, avg, m_model.averageLabel());
    if (m_model.goal > 0)
        ui::chart::paintReferenceLabel(p, area, goalY, goal, m_model.goalLabel());
}

int FocusTimeChart::hitTest(QPointF point) const
{
    const QRectF area = plot();
    // The whole slot height counts, including the band above the plot, so even a short or empty
    // column can be pressed. In a 200-pixel-high chart, y = 0 to 178 can hit and the dates below
    // cannot.
    if (point.y() < 0 || point.y() > area.bottom())
        return -1;
    return ui::chart::slotAt(point.x(), int(m_model.series.size()), area);
}

ui::chart::Tooltip FocusTimeChart::tooltipFor(int index) const
{
    if (index < 0 || index >= int(m_model.series.size()))
        return {};
    const QStringList lines = m_model.tooltipLines(m_model.series[size_t(index)]);
    ui::chart::Tooltip tip;
    // value() returns an empty string for a missing line, so a short list cannot cause an
    // out-of-range read. The third line is added only if the model supplies one.
    tip.lines.append({lines.value(0), ui::color::TextMuted, false});
    tip.lines.append({lines.value(1), ui::color::TextPrimary, true});
    if (lines.size() > 2)
        tip.lines.append({lines.value(2), ui::color::TextBody, false});
    return tip;
}

QPointF FocusTimeChart::tooltipAnchor(int index) const
{
    // Anchors at the top centre of the full column, so the tooltip does not move with the growth
    // animation. An index outside the series gives the point (0, 0).
    const QRectF c = columnRect(index);
    return {c.center().x(), c.top()};
}

} // namespace kelvra

#include "moc_focus_time_chart.cpp"
