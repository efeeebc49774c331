#pragma once
// The focus time of a period as one column per bucket of the dashboard's gap-free series,
// on the chart layer: value labels in short hours at the nice step, dated category labels
// thinned by room, the dashed average and the solid goal line with their labels behind
// the columns, and a tap on a column showing its tooltip (a second tap dismisses it).
// The columns grow in over 700 ms when the chart is built, at once under reduced motion.

#include "features/screens/timer/history/widgets/dashboard/focus_time_chart_rules.h"
#include "platform/ui/chart_view.h"

namespace kelvra {

class FocusTimeChart : public ui::ChartView {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrowth{700};

    // today: the study day whose bucket is drawn gold.
    FocusTimeChart(const FocusDashboard &dashboard, const QDate &today, int height, QWidget *parent = nullptr);

    [[nodiscard]] const FocusTimeChartModel &model() const { return m_model; }
    // The plot inside the axis bands, the column of a bucket at rest, and where a value sits.
    [[nodiscard]] QRectF plot() const;
    [[nodiscard]] QRectF columnRect(int index) const;
    [[nodiscard]] double yOf(double seconds) const;
    // Indexes of the buckets whose date is written under them.
    [[nodiscard]] QList<int> labelledIndexes() const;

    [[nodiscard]] QSize sizeHint() const override { return {320, m_height}; }
    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] ui::chart::Tooltip tooltipFor(int index) const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;

private:
    [[nodiscard]] ui::chart::ValueAxis axis() const;
    [[nodiscard]] QRectF columnFor(int index, double value) const;

    FocusTimeChartModel m_model;
    double m_labelBand = 0;  // width of the value labels' band
    double m_widestDate = 0; // width of the widest category label
    int m_height = 0;
};

} // namespace kelvra
