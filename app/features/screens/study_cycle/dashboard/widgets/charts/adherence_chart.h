#pragma once
// Target against time, week by week: stacked columns of the timer's hours and the hours
// registered by hand (the open week lighter), the weekly target as a dashed step line with
// a gap under a week without target (round markers up to 16 weeks), a wrapping legend of
// the series shown, hours on the value axis, and a trackball that groups the week's
// figures in one tooltip. A click on a timer column opens the week. When zoomable, the
// wheel, a pinch and a drag zoom and pan along the weeks only, never past the data.

#include "core/db/study_cycle_dashboard.h"
#include "platform/ui/chart_series_geometry.h"
#include "platform/ui/chart_view.h"

#include <functional>
#include <vector>

namespace kelvra {

// What the chart shows of a list of weeks, apart from painting.
struct AdherenceModel {
    static constexpr int kMarkerWeeks = 16;
    static constexpr double kColumnTarget = 46;

    std::vector<DashWeek> weeks;
    bool hasTarget = false;
    bool hasManual = false;

    [[nodiscard]] static AdherenceModel of(std::vector<DashWeek> weeks);
    // The legend texts of the series shown, in order.
    [[nodiscard]] QStringList legend() const;
    // The target step per week in hours; none (a gap) below 1 s.
    [[nodiscard]] QList<std::optional<double>> targetSteps() const;
    [[nodiscard]] bool showsMarkers() const { return hasTarget && int(weeks.size()) <= kMarkerWeeks; }
    // The top of the hour axis: a round figure above every stack and target.
    [[nodiscard]] double topHours() const;
    // The share of a slot a column takes with count weeks across width.
    [[nodiscard]] static double columnShareFor(double width, int count);
    // The tooltip of week index as texts: the title, then «Cronômetro 40min», «À mão …»,
    // «Meta …»; empty for an index outside the list.
    [[nodiscard]] QStringList tooltipTexts(int index) const;
    [[nodiscard]] ui::chart::Tooltip tooltip(int index) const;
};

class AdherenceChart : public ui::ChartView {
    Q_OBJECT
public:
    AdherenceChart(std::vector<DashWeek> weeks, bool zoomable, std::function<void(const DashWeek &)> onWeekTap,
                   QWidget *parent = nullptr);

    [[nodiscard]] const AdherenceModel &model() const { return m_model; }
    [[nodiscard]] bool zoomable() const { return m_zoomable; }
    [[nodiscard]] const ui::chart::CategoryWindow &categoryWindow() const { return m_window; }
    // Zoom by factor around anchor (0 … 1 of the plot), pan by weeks; ignored unless zoomable.
    // False when the window is already at that end of the zoom (nothing changed).
    bool zoomBy(double factor, double anchor);
    void panBy(double weeks);
    [[nodiscard]] QRectF plotArea() const;
    // The timer column of week index, and the week whose timer column holds a point (-1).
    [[nodiscard]] QRectF timerColumn(int index) const;
    [[nodiscard]] int timerColumnAt(QPointF point) const;
    [[nodiscard]] double legendHeight(double width) const;

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] ui::chart::Tooltip tooltipFor(int index) const override { return m_model.tooltip(index); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    void paintOverlay(QPainter &painter) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;
    [[nodiscard]] ui::chart::TooltipStyle tooltipStyle() const override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    [[nodiscard]] double columnWidth() const;
    [[nodiscard]] ui::chart::ValueAxis axis() const;
    void paintLegend(QPainter &p) const;

    AdherenceModel m_model;
    bool m_zoomable;
    std::function<void(const DashWeek &)> m_onWeekTap;
    ui::chart::CategoryWindow m_window;
    bool m_started = false;
    std::optional<QPointF> m_pressAt;
    double m_pressFirst = 0;
    bool m_dragged = false;
};

} // namespace kelvra
