#pragma once
// The «Atividade» heat map: a header with the active days and the XP total at the left
// and the period at the right, a strip that scrolls sideways with the month row and the
// day grid, and the legend at the bottom right. The cells grow (14 to 20) when few weeks
// of data fill the width; a pane that holds fewer than 14 columns scrolls over all 52
// weeks, and a wider one shows as many recent weeks as fit. The strip starts at the
// newest weeks. It reads only the series it is given.
//
//   ┌──────────────────────────────────────────────────────┐
//   │ 12 dias ativos · 1.2K XP                 Último ano  │  inset 16 × scale
//   │   mar      abr      mai …                            │
//   │ seg ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■    │  ← scrolls sideways
//   │ …                                                     │
//   │                            Menos ■ ■ ■ ■ ■ Mais      │  at the bottom edge
//   └──────────────────────────────────────────────────────┘

#include "features/user/profile/models/xp_comparison_data.h"
#include "features/user/profile/widgets/activity/heatmap_calendar.h"
#include "features/user/profile/widgets/profile_surface.h"

class QLabel;

namespace kelvra {

namespace ui {
class HorizontalScrollRow;
}
class HeatmapDayGrid;
class HeatmapMonthRow;
class ActivityHeatmapLegend;

class ProfileActivityHeatmap : public ProfileSurface {
    Q_OBJECT
public:
    explicit ProfileActivityHeatmap(const QList<XpDayPoint> &points, QWidget *parent = nullptr);

    [[nodiscard]] const HeatmapCalendar &calendar() const;
    [[nodiscard]] QString headerText() const;
    [[nodiscard]] QString periodText() const;
    [[nodiscard]] HeatmapDayGrid *grid() const;
    [[nodiscard]] HeatmapMonthRow *monthRow() const;
    [[nodiscard]] ui::HorizontalScrollRow *scroller() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    // A box taller than the heat map needs (a matched row) gives the body its whole height,
    // so the legend sits at the bottom edge.
    void fillHeight();
};

} // namespace kelvra
