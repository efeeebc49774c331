/*
 * Plots one column per question on a value axis, with an average line, tooltips and an animated
 * change between data sets. Setting data first records the heights on screen, and painting then
 * blends from those to the heights of the new points. Painting, hit testing and tooltip placement
 * work from the same plot area, and bars and shadows from the same column geometry. A wrapper
 * widget shows either the plot under its legend or an empty-state message.
 */
#include "features/screens/simulations/widgets/history/ui/stats_question_bar_chart.h"

#include "features/screens/simulations/widgets/history/ui/stats_average_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_chart_frame.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/chart_geometry.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr double kQBarTopHeadroom = 1.22;
constexpr double kQBarEmptyTop = 10;
constexpr double kQBarBarShare = 0.55;
constexpr double kQBarBarMin = 3, kQBarBarMax = 22, kBarNone = 8;
constexpr qreal kQBarBarRadius = 3;
constexpr int kQBarDivisions = 4;
const QColor kQBarShadowBar = ui::withAlpha(ui::color::TextPrimary, 0.10);
} // namespace

QuestionBarPlot::QuestionBarPlot(QWidget *parent) : ui::ChartView(parent)
{
}

QColor QuestionBarPlot::colorOf(const QuestionPoint &p)
{
    // The order matters: an explicit colour wins over blank, and blank wins over the correct flag.
    if (p.color)
        return *p.color;
    if (p.blank)
        return stats::Grey;
    return p.correct ? QColor(stats::Good) : QColor(stats::Bad);
}

double QuestionBarPlot::topOf(const QList<QuestionPoint> &points, std::optional<double> maxY)
{
    if (maxY)
        return *maxY;
    double m = 0;
    // Shadows count too, so a tall one still fits: values 6 and 8 with a shadow of 10 give 10 ×
    // 1.22 = 12.2. Starting from 0 sends an empty list to the fallback of 10.
    for (const QuestionPoint &p : points)
        m = std::max({m, p.value, p.shadow.value_or(0)});
    return m > 0 ? m * kQBarTopHeadroom : kQBarEmptyTop;
}

double QuestionBarPlot::barWidth(int count, double plotWidth)
{
    return ui::chart::columnWidth(count, plotWidth, kQBarBarShare, kQBarBarMin, kQBarBarMax, kBarNone);
}

QVector<double> QuestionBarPlot::heights() const
{
    QVector<double> out;
    // A blank's own value is ignored; its stub is a share of the top, 0.12 on an axis up to 10.
    // The result therefore depends on m_top as well as on the points.
    for (const QuestionPoint &p : m_points)
        out.append(p.blank ? m_top * kStubShare : p.value);
    return out;
}

void QuestionBarPlot::setData(QList<QuestionPoint> points, Format format, std::optional<double> maxY, double average)
{
    // The values on screen become the transition's start.
    const double t = progress();
    // This must run before m_points and m_top are replaced, since heights() reads both. A change
    // in mid-transition then continues from what is drawn instead of jumping.
    QVector<double> shownNow = stats::blendValues(m_from, heights(), t);
    QVector<double> shadowsNow;
    // m_fromShadow can be shorter than m_points when the last change added questions. After going
    // from 3 to 5 points, indexes 3 and 4 start from 0.
    for (int i = 0; i < m_points.size(); ++i)
        shadowsNow.append(ChartView::blend(i < m_fromShadow.size() ? m_fromShadow[i] : 0, m_points[i].shadow.value_or(0), t));
    m_points = std::move(points);
    m_format = std::move(format);
    m_top = topOf(m_points, maxY);
    m_average = average;
    m_from = shownNow;
    m_fromShadow = shadowsNow;
    const bool animate = m_drawn;
    m_drawn = true;
    // The first data has nothing to move from, so the starting heights are set equal to the final
    // ones and no transition is requested.
    if (!animate) {
        m_from = heights();
        m_fromShadow.clear();
        for (const QuestionPoint &p : m_points)
            m_fromShadow.append(p.shadow.value_or(0));
    }
    // Called last, when the points, the top and the starting heights already belong together.
    inputsChanged(animate);
}

QRectF QuestionBarPlot::plot() const
{
    return stats::plotIn(size());
}

// The bar and the shadow of a question differ only in the value passed here, so they share
// position and width.
QRectF QuestionBarPlot::columnFor(int index, double value) const
{
    const QRectF area = plot();
    const int n = int(m_points.size());
    const double w = barWidth(n, area.width());
    return ui::chart::columnRect(index, n, area, ui::chart::ValueAxis::divided(m_top, kQBarDivisions), value, w);
}

QRectF QuestionBarPlot::barRect(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    // Uses the final heights, not the blended ones, so the result does not move during a
    // transition.
    return columnFor(index, heights().at(index));
}

std::optional<QRectF> QuestionBarPlot::shadowRect(int index) const
{
    // A missing shadow gives no rectangle, while a shadow of 0 still gives one.
    if (index < 0 || index >= m_points.size() || !m_points.at(index).shadow)
        return std::nullopt;
    return columnFor(index, *m_points.at(index).shadow);
}

double QuestionBarPlot::averageY() const
{
    return ui::chart::ValueAxis::divided(m_top, kQBarDivisions).yOf(m_average, plot());
}

QList<int> QuestionBarPlot::labelledIndexes() const
{
    QList<int> out;
    const int n = int(m_points.size());
    // The step and the test must match those in paintChart, or this list would differ from the
    // numbers drawn.
    const int step = ui::chart::labelStep(n, kLabelLimit);
    for (int i = 0; i < n; ++i)
        if (ui::chart::showsLabel(i, n, step))
            out.append(i);
    return out;
}

void QuestionBarPlot::paintChart(QPainter &p, double t) const
{
    const QRectF area = plot();
    const ui::chart::ValueAxis axis = ui::chart::ValueAxis::divided(m_top, kQBarDivisions);
    const ui::chart::AxisStyle style = stats::axisStyle();
    ui::chart::paintGrid(p, area, axis, style);
    ui::chart::paintValueLabels(p, area, axis, m_format, style);
    const QVector<double> shown = stats::blendValues(m_from, heights(), t);
    QVector<double> shadowTo;
    // Points without a shadow still add a 0, which keeps this list aligned with the question
    // indexes; the loop below skips drawing them.
    for (const QuestionPoint &pt : m_points)
        shadowTo.append(pt.shadow.value_or(0));
    const QVector<double> shadows = stats::blendValues(m_fromShadow, shadowTo, t);
    QList<double> xs;
    QList<ui::chart::CategoryLabel> labels;
    const int n = int(m_points.size());
    const int step = ui::chart::labelStep(n, kLabelLimit);
    for (int i = 0; i < n; ++i) {
        const QuestionPoint &pt = m_points.at(i);
        // The shadow is painted before the bar so that it stays behind it.
        if (pt.shadow)
            ui::chart::paintColumn(p, columnFor(i, shadows[i]), kQBarShadowBar, kQBarBarRadius);
        ui::chart::paintColumn(p, columnFor(i, shown[i]), colorOf(pt), kQBarBarRadius);
        xs.append(ui::chart::slotCentre(i, n, area));
        // A thinned-out label is added as an empty string, because labels and xs are matched by
        // position.
        labels.append({ui::chart::showsLabel(i, n, step) ? QString::number(pt.number) : QString(), {}});
    }
    // Drawn after the columns so that the average line crosses over them.
    ui::chart::paintReferenceLine(p, area, averageY(), stats::Neutral, true);
    ui::chart::paintCategoryLabels(p, area, xs, labels, style);
}

int QuestionBarPlot::hitTest(QPointF point) const
{
    const QRectF area = plot();
    // The area reaches from the widget's top edge down through the label band, so pointing at a
    // question number also counts.
    if (point.y() < 0 || point.y() > area.bottom() + stats::kLabelBand)
        return -1;
    return ui::chart::slotAt(point.x(), int(m_points.size()), area);
}

ui::chart::Tooltip QuestionBarPlot::tooltipFor(int index) const
{
    if (index < 0 || index >= m_points.size())
        return {};
    const QuestionPoint &pt = m_points.at(index);
    ui::chart::Tooltip tip;
    tip.lines.append({QStringLiteral("Questão ") + QString::number(pt.number), ui::color::TextPrimary, true});
    // A blank shows fixed text, as its value is not what the stub's height stands for.
    tip.lines.append({pt.blank ? QStringLiteral("em branco") : m_format(pt.value), colorOf(pt), true});
    for (const QString &line : pt.lines)
        tip.lines.append({line, stats::TextTertiary, false});
    return tip;
}

QPointF QuestionBarPlot::tooltipAnchor(int index) const
{
    // The anchor is the top centre of the resting bar, so the tooltip keeps its place while the
    // bars move.
    const QRectF bar = barRect(index);
    return {bar.center().x(), bar.top()};
}

StatsQuestionBarChart::StatsQuestionBarChart(QList<QuestionPoint> points, QuestionBarPlot::Format format,
                                             std::optional<double> maxY, double average, const QString &averageLabel,
                                             double height, QWidget *parent)
    : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // The early return leaves m_plot null, so callers of plot() must check it. The test also has
    // to come before the points are moved into the plot.
    if (points.isEmpty()) {
        col->addWidget(new StatsInlineEmpty(kEmpty, stats::glyph::Dashboard));
        return;
    }
    col->setSpacing(ui::space::GapSmall);
    col->addWidget(new StatsAverageLegend(averageLabel, stats::Neutral));
    m_plot = new QuestionBarPlot;
    m_plot->setFixedHeight(int(height));
    m_plot->setData(std::move(points), std::move(format), maxY, average);
    m_plot->setAccessibleName(QStringLiteral("Gráfico por questão"));
    col->addWidget(m_plot);
}

} // namespace kelvra

#include "moc_stats_question_bar_chart.cpp"
