#pragma once
// A bar chart on the chart layer without grid lines, border or side titles: one bar per
// position over a background track that reaches the chart's top value, a label under
// each position, and a tooltip above the bar under the pointer (or pressed; a second
// press dismisses it), centred on it and kept inside the chart. Slots, hit tests and
// the tooltip box come from chart_geometry; the drawing is cached by ChartView, and new
// values of the same bars move there over the layer's transition.

#include "platform/ui/chart_view.h"
#include "platform/ui/tokens.h"

#include <QList>

namespace kelvra::ui {

struct BarChartBar {
    double value = 0;
    QColor color;
    QString label;        // empty: nothing under this position
    QColor labelColor;
    bool labelBold = false;
    QString tooltip;      // empty: none
};

struct BarChartStyle {
    double top = 1;       // the value at the top edge of the bars' area
    QColor track;         // the background track of every bar
    qreal barWidth = 22;
    qreal barRadius = 6;
    qreal labelHeight = 22;
    TextStyle label{12, FontWeight::Medium};
    TextStyle tooltipText{12, FontWeight::SemiBold};
    QColor tooltipColor;
    QColor tooltipBackground;
    QColor tooltipBorder;
};

class BarChart : public ChartView {
    Q_OBJECT
public:
    explicit BarChart(QWidget *parent = nullptr);

    // New bars; when only the values of as many bars changed, they move to the new
    // values over the transition, otherwise they jump.
    void setBars(QList<BarChartBar> bars, BarChartStyle style);
    [[nodiscard]] const QList<BarChartBar> &bars() const { return m_bars; }
    [[nodiscard]] const BarChartStyle &style() const { return m_style; }
    // The bar whose tooltip shows; -1 for none.
    [[nodiscard]] int activeBar() const { return activeIndex(); }
    void setActiveBar(int index);

    // The bars' area of a widget of this size (the labels below it).
    [[nodiscard]] QRectF plotArea() const;
    // Position index of count, centred in its share of area; value measured against top
    // (a top of 0 or less gives no height), never above the area.
    [[nodiscard]] static QRectF barRect(int index, int count, const QRectF &area, double value, double top, qreal barWidth);
    // The position under point (its whole column, track included); -1 for none.
    [[nodiscard]] int barAt(const QPointF &point) const;

    [[nodiscard]] int hitTest(QPointF point) const override { return barAt(point); }
    [[nodiscard]] chart::Tooltip tooltipFor(int index) const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;
    [[nodiscard]] chart::TooltipStyle tooltipStyle() const override;
    void activeChanged() override;
    // Pointing is the chart's, and the press still reaches the views around it.
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<BarChartBar> m_bars;
    QList<double> m_from;   // the values drawn before the last change
    BarChartStyle m_style;
};

} // namespace kelvra::ui
