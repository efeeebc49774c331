#pragma once
// A calendar heat map of one value per day (seconds of study), Sunday first: one column
// per week, month labels above, and a legend with the colour key and either the scale
// top or the hovered day. The grid is one painter over the whole area; without fitWidth
// it sits in a horizontal strip that starts at the latest weeks.

#include "core/widgets/dashboard/heatmap_grid.h"
#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QScrollArea;

namespace kelvra {

class HeatmapLegend;

class DashHeatmap : public QWidget {
    Q_OBJECT
public:
    using TapCallback = std::function<void(const QDate &day, qint64 value)>;

    // start and end are day keys (dashDayKey); values missing from the map count as 0.
    DashHeatmap(HeatmapValues values, const QDate &start, const QDate &end, bool fitWidth, TapCallback onTap = {},
                QWidget *parent = nullptr);

    // New values repaint at once, without a new fade-in.
    void setValues(const HeatmapValues &values);

    [[nodiscard]] const HeatmapGrid &grid() const { return m_grid; }
    [[nodiscard]] qint64 scaleTop() const { return m_top; }
    [[nodiscard]] std::optional<QDate> hoveredDay() const { return m_hovered; }
    [[nodiscard]] qreal fadeProgress() const { return m_fade.value(); }
    [[nodiscard]] const HeatmapValues &values() const { return m_values; }
    // The painted grid (pointer input goes there) and the legend.
    [[nodiscard]] QWidget *gridArea() const { return m_area; }
    [[nodiscard]] HeatmapLegend *legend() const { return m_legend; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class Area;
    friend class Area;

    void relayout();
    void setHovered(std::optional<QDate> day);
    void tapped(const QDate &day);
    void syncLegend();
    [[nodiscard]] qreal cellFor(qreal width) const;
    [[nodiscard]] int legendGap() const;
    [[nodiscard]] int stripExtra(qreal width) const;

    HeatmapValues m_values;
    QDate m_start;
    QDate m_end;
    bool m_fitWidth;
    TapCallback m_onTap;
    HeatmapGrid m_grid;
    qint64 m_top = heatmap::kEmptyTop;
    std::optional<QDate> m_hovered;
    ui::ValueAnimation m_fade{0};
    bool m_fadeStarted = false;
    bool m_scrolledToEnd = false;
    QWidget *m_area = nullptr; // a child, dies with the view
    QScrollArea *m_scroll = nullptr; // a child, dies with the view
    HeatmapLegend *m_legend = nullptr; // a child, dies with the view
};

} // namespace kelvra
