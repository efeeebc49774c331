#pragma once
// The range's days as a calendar heat map of the seconds studied per day (the kit's
// DashHeatmap); a tap on a day that has a record, even one of 0 s, opens that day.

#include "core/db/study_cycle_dashboard.h"
#include "core/widgets/dashboard/heatmap_grid.h"

#include <QHash>
#include <QWidget>
#include <functional>

namespace kelvra {

class DashHeatmap;

class ConsistencyHeatmap : public QWidget {
    Q_OBJECT
public:
    ConsistencyHeatmap(const std::vector<DashDay> &days, const QDate &first, const QDate &last, bool fitWidth,
                       std::function<void(const DashDay &)> onDayTap, QWidget *parent = nullptr);

    // Every record by its day (a later one replaces an earlier), and the seconds of the
    // days with study.
    [[nodiscard]] static QHash<QDate, DashDay> recordsByDay(const std::vector<DashDay> &days);
    [[nodiscard]] static HeatmapValues secondsByDay(const std::vector<DashDay> &days);

    [[nodiscard]] DashHeatmap *heatmap() const { return m_heatmap; }
    // What a tap on the day does: opens its record when it has one.
    void tapDay(const QDate &day);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QHash<QDate, DashDay> m_records;
    std::function<void(const DashDay &)> m_onDayTap;
    DashHeatmap *m_heatmap = nullptr; // a child
};

} // namespace kelvra
