#pragma once
// Concentric progress rings on the chart layer: one ring per value, the first innermost,
// each a full-circle track with a bar clockwise from twelve o'clock over value ÷ maximum
// (never more than one lap) with rounded ends. The rings share the band between an inner
// and an outer radius (shares of half the smaller side), each ring giving a share of its
// own slice to the gap beside it. The bars grow in over the layer's transition when the
// rings are first set; a click on a ring reports its index.

#include "platform/ui/chart_series_geometry.h"
#include "platform/ui/chart_view.h"

#include <functional>

namespace kelvra::ui {

struct RadialBarRing {
    double value = 0;
    QColor color;
};

struct RadialBarStyle {
    double maximum = 100;
    QColor track;
    double outerShare = 0.96; // of half the smaller side
    double innerShare = 0.5;  // of the outer radius
    double gapShare = 0.18;   // of each ring's slice
};

class RadialBarChart : public ChartView {
    Q_OBJECT
public:
    explicit RadialBarChart(QWidget *parent = nullptr);

    // New rings; the bars grow in from empty with animate, else they show at once.
    void setRings(QList<RadialBarRing> rings, RadialBarStyle style, bool animate);
    [[nodiscard]] const QList<RadialBarRing> &rings() const { return m_rings; }
    [[nodiscard]] const RadialBarStyle &style() const { return m_style; }
    // The rings' bands in a widget of this size, and its centre.
    [[nodiscard]] QList<chart::RadialBand> bands() const;
    [[nodiscard]] QPointF centre() const { return QRectF(rect()).center(); }

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] chart::Tooltip tooltipFor(int) const override { return {}; }

    std::function<void(int ring)> onRingTap;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int) const override { return centre(); }
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<RadialBarRing> m_rings;
    RadialBarStyle m_style;
};

} // namespace kelvra::ui
