/*
 * Draws one slot per difficulty level with the student's column and, where an expectation exists,
 * a second column beside it. New buckets pass through setBuckets, which keeps the values on
 * display as the start of a blend; paintChart then mixes those starts with the current buckets for
 * the progress it is handed. Painting, hit testing and the tooltip anchor all take their area from
 * plot(), so they agree on where a level lies. The outer widget builds either this plot or an
 * empty message, depending on whether it is given any buckets.
 */
#include "features/screens/simulations/widgets/history/ui/stats_difficulty_chart.h"

#include "features/screens/simulations/widgets/history/ui/stats_chart_frame.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "platform/ui/chart_geometry.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr double kDiffBarShare = 0.26;
constexpr double kDiffBarMin = 6, kDiffBarMax = 20;
constexpr double kDiffPairGap = 3;
constexpr qreal kDiffBarRadius = 3;
const ui::chart::ValueAxis kDiffAxis{0, 100, 25};
const QColor kDiffExpectedBar = ui::withAlpha(ui::color::TextPrimary, 0.16);

QVector<double> diffPcts(const QList<DifficultyBucket> &buckets)
{
    QVector<double> out;
    for (const DifficultyBucket &b : buckets)
        out.append(b.pct);
    return out;
}

// A level without an expectation gives 0 here, which keeps the list index for index with the
// buckets. That 0 isn't drawn as a column, because paintChart checks the optional itself.
QVector<double> diffExpecteds(const QList<DifficultyBucket> &buckets)
{
    QVector<double> out;
    for (const DifficultyBucket &b : buckets)
        out.append(b.expected.value_or(0));
    return out;
}
} // namespace

DifficultyPlot::DifficultyPlot(QWidget *parent) : ui::ChartView(parent)
{
}

double DifficultyPlot::barWidth(int count, double plotWidth)
{
    // An empty chart counts as one column, so the share per column has no zero divisor. With 4
    // levels on 240 px the width is 60 × 0.26 = 15.6; with 10 levels on 200 px, 5.2 is raised to
    // 6.
    return ui::chart::columnWidth(std::max(count, 1), plotWidth, kDiffBarShare, kDiffBarMin, kDiffBarMax, kDiffBarMin);
}

void DifficultyPlot::setBuckets(QList<DifficultyBucket> buckets)
{
    // Both blends must be taken before m_buckets is replaced: they combine the old starts, the old
    // targets and the current progress into what is on display now. Taken later, they would mix in
    // the new targets.
    const QVector<double> nowP = stats::blendValues(m_from, diffPcts(m_buckets), progress());
    const QVector<double> nowE = stats::blendValues(m_fromExpected, diffExpecteds(m_buckets), progress());
    m_buckets = std::move(buckets);
    // m_drawn records that buckets were set before, not that a paint took place. The first call
    // therefore starts at its own targets and asks for no animation; later calls start from the
    // blended values.
    const bool animate = m_drawn;
    m_drawn = true;
    m_from = animate ? nowP : diffPcts(m_buckets);
    m_fromExpected = animate ? nowE : diffExpecteds(m_buckets);
    inputsChanged(animate);
}

QRectF DifficultyPlot::plot() const
{
    return stats::plotIn(size());
}

QRectF DifficultyPlot::barAt(int index, double value, int side) const
{
    const QRectF area = plot();
    const int n = int(m_buckets.size());
    const double w = barWidth(n, area.width());
    // Side 0 uses the default group, a column alone in its slot. Sides −1 and 1 become positions 0
    // and 1 in a group of two.
    const ui::chart::ColumnGroup group = side == 0 ? ui::chart::ColumnGroup{} : ui::chart::ColumnGroup{side < 0 ? 0 : 1, 2, kDiffPairGap};
    return ui::chart::columnRect(index, n, area, kDiffAxis, value, w, group);
}

QRectF DifficultyPlot::studentBar(int index) const
{
    if (index < 0 || index >= m_buckets.size())
        return {};
    // Uses the final percentage, not the blended one, so this rectangle doesn't follow a running
    // animation. The student's column moves to the left only when there is an expectation to stand
    // beside it.
    return barAt(index, m_buckets.at(index).pct, m_buckets.at(index).expected ? -1 : 0);
}

std::optional<QRectF> DifficultyPlot::expectedBar(int index) const
{
    // The check on the optional must come before the dereference below; an index out of range also
    // gives nullopt.
    if (index < 0 || index >= m_buckets.size() || !m_buckets.at(index).expected)
        return std::nullopt;
    return barAt(index, *m_buckets.at(index).expected, 1);
}

void DifficultyPlot::paintChart(QPainter &p, double t) const
{
    const QRectF area = plot();
    const ui::chart::AxisStyle style = stats::axisStyle();
    ui::chart::paintGrid(p, area, kDiffAxis, style);
    ui::chart::paintValueLabels(p, area, kDiffAxis, [](double v) -> QString { return QString::number(stats::roundHalfAway(v)) + QLatin1Char('%'); },
                                style);
    // Both lists are read by bucket position in the loop, so each must hold a value for every
    // current bucket.
    const QVector<double> shown = stats::blendValues(m_from, diffPcts(m_buckets), t);
    const QVector<double> shownE = stats::blendValues(m_fromExpected, diffExpecteds(m_buckets), t);
    QList<double> xs;
    QList<ui::chart::CategoryLabel> labels;
    for (int i = 0; i < m_buckets.size(); ++i) {
        const DifficultyBucket &b = m_buckets.at(i);
        // The height follows the blended value but the colour follows the final one: going from 30
        // to 85, the column starts at height 30 already in the colour for 85.
        ui::chart::paintColumn(p, barAt(i, shown[i], b.expected ? -1 : 0), stats::accuracyColor(b.pct), kDiffBarRadius);
        if (b.expected)
            ui::chart::paintColumn(p, barAt(i, shownE[i], 1), kDiffExpectedBar, kDiffBarRadius);
        xs.append(ui::chart::slotCentre(i, int(m_buckets.size()), area));
        labels.append({QStringLiteral("Nível ") + QString::number(b.difficulty),
                       stats::difficultyColor(stats::difficultyBand(b.difficulty))});
    }
    ui::chart::paintCategoryLabels(p, area, xs, labels, style);
}

int DifficultyPlot::hitTest(QPointF point) const
{
    const QRectF area = plot();
    // The label band under the plot counts as part of a level, as does the space above the plot,
    // so pointing at a label also finds its level. −1 means no level.
    if (point.y() < 0 || point.y() > area.bottom() + stats::kLabelBand)
        return -1;
    return ui::chart::slotAt(point.x(), int(m_buckets.size()), area);
}

ui::chart::Tooltip DifficultyPlot::tooltipFor(int index) const
{
    if (index < 0 || index >= m_buckets.size())
        return {};
    const DifficultyBucket &b = m_buckets.at(index);
    ui::chart::Tooltip tip;
    tip.lines.append({QStringLiteral("Dificuldade %1 · ").arg(b.difficulty) + stats::difficultyWord(stats::difficultyBand(b.difficulty)),
                      ui::color::TextPrimary, true});
    ui::chart::TooltipLine you{QStringLiteral("você %1%").arg(b.pct), stats::accuracyColor(b.pct), true};
    // The expectation goes on the same line as a tail with its own colour, so a level without one
    // simply ends after the student's percentage.
    if (b.expected) {
        you.tail = QStringLiteral("  ·  esperado %1%").arg(*b.expected);
        you.tailColor = stats::TextTertiary;
    }
    tip.lines.append(you);
    tip.lines.append({QStringLiteral("%1 de %2 questões").arg(b.correct).arg(b.total), stats::TextTertiary, false});
    return tip;
}

QPointF DifficultyPlot::tooltipAnchor(int index) const
{
    const QRectF bar = studentBar(index);
    const std::optional<QRectF> expected = expectedBar(index);
    // y grows downwards, so the smaller top belongs to the taller column. With 60 achieved and 75
    // expected, the tooltip is anchored at the top of the expected column.
    const double top = expected ? std::min(bar.top(), expected->top()) : bar.top();
    return {ui::chart::slotCentre(index, int(m_buckets.size()), plot()), top};
}

StatsDifficultyChart::StatsDifficultyChart(QList<DifficultyBucket> buckets, double height, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    // On this path m_plot stays null, so callers of plot() must check it before use.
    if (buckets.isEmpty()) {
        col->addWidget(new StatsInlineEmpty(kEmpty, stats::glyph::Dashboard));
        return;
    }
    // Created without a parent; adding it to the layout below makes this widget its owner.
    m_plot = new DifficultyPlot;
    m_plot->setFixedHeight(int(height));
    m_plot->setBuckets(std::move(buckets));
    m_plot->setAccessibleName(QStringLiteral("Acerto por dificuldade"));
    col->addWidget(m_plot);
}

} // namespace kelvra

#include "moc_stats_difficulty_chart.cpp"
