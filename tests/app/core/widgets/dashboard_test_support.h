#pragma once
// Pieces of the dashboard kit's tests: a clock for the animation driver moved by hand,
// and a year of study values.

#include "core/widgets/dashboard/heatmap_grid.h"
#include "platform/ui/animation.h"
#include "support/manual_animation_clock.h"

#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

namespace kelvra::test {

// The pointer moved over a point of a widget, through the window system (enter and
// leave events included).
inline void hoverAt(QWidget *window, const QWidget *widget, QPoint point)
{
    QTest::mouseMove(window->windowHandle(), widget->mapTo(window, point));
}

inline void clickOn(QWidget *window, const QWidget *widget, QPoint point)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, point));
}

// A year of seconds per day ending on end: weekdays mostly studied, some days off.
inline HeatmapValues sampleYear(const QDate &end, quint32 seed = 7)
{
    QRandomGenerator random(seed);
    HeatmapValues values;
    for (QDate day = end.addDays(-364); day <= end; day = day.addDays(1)) {
        if (random.bounded(100) < 22)
            continue;
        const int weekendCut = day.dayOfWeek() >= 6 ? 2 : 1;
        values.insert(day, qint64(random.bounded(600, 4 * 3600)) / weekendCut);
    }
    return values;
}

} // namespace kelvra::test
