/*
 * Supplies the geometry, axis style and value blending that charts share.
 */
#include "features/screens/simulations/widgets/history/ui/stats_chart_frame.h"

#include "features/screens/simulations/widgets/history/ui/stats_palette.h"

namespace kelvra::stats {

QRectF plotIn(const QSizeF &size)
{
    // A 300 by 150 widget gives a 254 by 120 plot; one smaller than the margins gives zero, never
    // a negative size.
    return QRectF(kAxisBand, kTopPad, std::max(0.0, size.width() - kAxisBand - kRightPad),
                  std::max(0.0, size.height() - kTopPad - kLabelBand));
}

ui::chart::AxisStyle axisStyle()
{
    ui::chart::AxisStyle s;
    s.labelColor = TextSecondary;
    s.grid = ui::withAlpha(ui::color::TextPrimary, 0.08);
    return s;
}

QVector<double> blendValues(const QVector<double> &from, const QVector<double> &to, double t)
{
    QVector<double> out(to.size());
    // The result follows the new list's length, so surplus old values are dropped.
    for (int i = 0; i < to.size(); ++i)
        out[i] = ui::ChartView::blend(i < from.size() ? from[i] : 0.0, to[i], t);
    return out;
}

} // namespace kelvra::stats
