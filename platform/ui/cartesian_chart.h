#pragma once
// A small cartesian chart on the chart layer: one slot per day of a date axis, bars with
// rounded top corners, cardinal splines (dashed or solid, optionally filled with a
// vertical gradient down to the baseline), dashed horizontal grid lines without figures,
// date labels every few days (those that would touch hidden), and a trackball: a tap on a
// day draws a vertical line through it and a tooltip for the series taking part (one
// value, or every series' value grouped). Geometry comes from cartesian_geometry; the
// drawing is cached by ChartView; the series grow in over the chart's transition.
//
//   ┌──────────────────────────────────────┐
//   │ - - - - - - - - - - - - - - - - - - -│  grid at the axis ticks (no figures)
//   │      ▂▂    ╭──╮     ▆▆               │  bars: share of the slot, top radii
//   │ ▂▂  ▆▆▆▆ ─╯   ╰──  ▆▆▆▆   ▂▂         │  splines: tension, dash, area
//   ├──────────────────────────────────────┤
//   │ 9/03          17/03         25/03    │  labels: every n days
//   └──────────────────────────────────────┘

#include "platform/ui/chart_view.h"
#include "platform/ui/tokens.h"

#include <QDate>
#include <QList>
#include <chrono>
#include <optional>

namespace kelvra::ui {

struct CartesianBars {
    QString name;
    QList<double> values;          // one per day
    QList<QColor> colors;          // one per day
    double share = 0.62;           // of the day's slot
    qreal topRadius = 3;
    std::chrono::milliseconds growIn{700};
    bool inTrackball = true;
};

struct CartesianLine {
    enum class Entrance { DrawIn, Grow };
    QString name;
    QList<double> values;          // one per day
    QColor color;
    qreal width = 2;
    double tension = 0.5;
    qreal dashOn = 0;              // 0: solid
    qreal dashOff = 0;
    bool area = false;             // filled down to the baseline
    double areaTopAlpha = 0.34;
    double areaBottomAlpha = 0.02;
    Entrance entrance = Entrance::DrawIn;
    std::chrono::milliseconds growIn{900};
    bool inTrackball = true;
};

struct CartesianChartSpec {
    QList<QDate> days;
    QString dateFormat = QStringLiteral("d/MM");
    int labelInterval = 1;
    TextStyle labelStyle{10, FontWeight::Regular};
    QColor labelColor = color::TextMuted;
    qreal labelBand = 20;          // below the plot
    qreal labelGap = 6;            // the least room between two labels
    QColor gridColor = color::Hairline;
    qreal gridDashOn = 3;
    qreal gridDashOff = 4;
    int gridDivisions = 4;
    std::optional<CartesianBars> bars;
    QList<CartesianLine> lines;
    QColor trackballColor = color::Outline;
    QString valueSuffix = QStringLiteral(" XP");
    bool groupedTooltip = false;   // every series of the day, else the first taking part
    chart::TooltipStyle tooltip{};
};

class CartesianChart : public ChartView {
    Q_OBJECT
public:
    explicit CartesianChart(QWidget *parent = nullptr);

    // New content; with animate the series grow in over the longest of their durations,
    // whatever the reduced-motion setting.
    void setSpec(CartesianChartSpec spec, bool animate);
    [[nodiscard]] const CartesianChartSpec &spec() const { return m_spec; }

    [[nodiscard]] QRectF plotArea() const;
    [[nodiscard]] chart::ValueAxis axis() const;
    // The day's label as the x axis prints it, and which labels show at this width.
    [[nodiscard]] QString dateLabel(int index) const;
    [[nodiscard]] QList<bool> visibleLabels() const;
    [[nodiscard]] QRectF barRect(int index) const;
    [[nodiscard]] QVector<QPointF> linePoints(int line) const;
    // The trackball's text for a day (empty when no series takes part).
    [[nodiscard]] QString trackballText(int index) const;

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] chart::Tooltip tooltipFor(int index) const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;
    [[nodiscard]] chart::TooltipStyle tooltipStyle() const override { return m_spec.tooltip; }
    void paintOverlay(QPainter &painter) const override;

private:
    [[nodiscard]] int dayCount() const { return int(m_spec.days.size()); }
    [[nodiscard]] double topValue() const;
    // A series' own progress (0 … 1, eased) at the chart's linear progress.
    [[nodiscard]] double seriesProgress(std::chrono::milliseconds growIn, double progress) const;

    CartesianChartSpec m_spec;
};

} // namespace kelvra::ui
