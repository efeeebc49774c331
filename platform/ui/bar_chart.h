#pragma once
// A bar chart without grid lines, border or side titles: one bar per position over a
// background track that reaches the chart's top value, a label under each position, and
// a tooltip above the bar under the pointer (or pressed), centred on it. The geometry is
// computed apart from painting so that it can be tested on its own.

#include "platform/ui/tokens.h"

#include <QList>
#include <QWidget>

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

class BarChart : public QWidget {
    Q_OBJECT
public:
    explicit BarChart(QWidget *parent = nullptr);

    void setBars(QList<BarChartBar> bars, BarChartStyle style);
    [[nodiscard]] const QList<BarChartBar> &bars() const { return m_bars; }
    [[nodiscard]] const BarChartStyle &style() const { return m_style; }
    // The bar whose tooltip shows; -1 for none.
    [[nodiscard]] int activeBar() const { return m_active; }
    void setActiveBar(int index);

    // The bars' area of a widget of this size (the labels below it).
    [[nodiscard]] QRectF plotArea() const;
    // Position index of count, centred in its share of area; value measured against top
    // (a top of 0 or less gives no height), never above the area.
    [[nodiscard]] static QRectF barRect(int index, int count, const QRectF &area, double value, double top, qreal barWidth);
    // The position under point (its whole column, track included); -1 for none.
    [[nodiscard]] int barAt(const QPointF &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QList<BarChartBar> m_bars;
    BarChartStyle m_style;
    int m_active = -1;
};

} // namespace kelvra::ui
