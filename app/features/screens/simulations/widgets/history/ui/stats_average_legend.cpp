/*
 * Pairs a small painted dash sample with a text label in the same colour, to explain a chart's
 * average line.
 */
#include "features/screens/simulations/widgets/history/ui/stats_average_legend.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/chart_painter.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kAvgLegendSampleW = 18;
constexpr int kAvgLegendSampleH = 8;
constexpr qreal kAvgLegendDashThickness = 2;
} // namespace

StatsDashSample::StatsDashSample(QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
{
    // The sample has no layout or size hint of its own, so without a fixed size the row could
    // squeeze it to nothing.
    setFixedSize(kAvgLegendSampleW, kAvgLegendSampleH);
}

void StatsDashSample::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ui::chart::paintDashSample(p, QRectF(rect()), m_color, kAvgLegendDashThickness);
}

StatsAverageLegend::StatsAverageLegend(const QString &label, QColor color, QWidget *parent) : QWidget(parent), m_label(label)
{
    const Responsive rs = stats::rs(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px6);
    row->addWidget(new StatsDashSample(color), 0, Qt::AlignVCenter);
    // The label takes the remaining width, which keeps the sample at the left edge beside it.
    row->addWidget(new ui::TextBlockView(label, {rs.text(11), ui::FontWeight::Medium}, color, 1), 1);
    setAccessibleName(label);
}

} // namespace kelvra

#include "moc_stats_average_legend.cpp"
