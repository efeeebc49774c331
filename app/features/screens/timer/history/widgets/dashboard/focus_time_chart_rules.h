#pragma once
// What the focus time chart shows of one dashboard, apart from its drawing: the gap-free
// series, the bucket holding today, the average over the buckets with focus, the goal by
// grain, each column's colour, the width of the columns, the value axis' step and the
// texts of the axis labels and of a column's tooltip. Recomputed from the dashboard at
// every build; nothing is kept between builds.

#include "features/screens/timer/models/focus_dashboard.h"

#include <QColor>
#include <QStringList>
#include <vector>

namespace kelvra {

struct FocusTimeChartModel {
    std::vector<FocusBucket> series;
    FocusGrain grain = FocusGrain::day;
    QDate current;       // the start of the bucket holding today
    double average = 0;  // seconds, over the buckets with focus; 0 without any
    double goal = 0;     // seconds per bucket: the weekly goal ÷ 7 by day, as is by week, 0 by month
    double step = 600;   // the value axis' interval

    [[nodiscard]] static FocusTimeChartModel of(const FocusDashboard &dashboard, const QDate &today);
    // The value axis' top: whole steps over the tallest column and the goal, one step at least.
    [[nodiscard]] double axisTop() const;
    [[nodiscard]] QColor columnColor(const FocusBucket &bucket) const;
    // «média 1h05», «ritmo da meta» (day) or «meta» (week).
    [[nodiscard]] QString averageLabel() const;
    [[nodiscard]] QString goalLabel() const;
    // «3/03» (day and week grains) or «mar.» (month grain).
    [[nodiscard]] QString categoryLabel(const QDate &bucketStart) const;
    // The tooltip's lines: title, value, and the sessions line when the bucket has any.
    [[nodiscard]] QStringList tooltipLines(const FocusBucket &bucket) const;
};

// The first of 600, 900, 1800, 3600, 5400, 7200, 10800, 14400, 21600 and 43200 seconds
// with largest ÷ step at most 4.2, else 86400.
[[nodiscard]] double focusNiceStep(double largest);
// 28 ÷ (width ÷ count) clamped to 0.2 … 0.72; 0.6 when the slot is not finite.
[[nodiscard]] double focusColumnWidthRatio(double width, int count);

} // namespace kelvra
