#pragma once
// Paints every square of the heat map in one pass: one rounded square per day of the
// weeks (oldest week left, Monday on top), coloured by its share of the highest day;
// days after today are left blank; today is drawn again with a soft gold glow and a gold
// outline. shouldRepaint says whether an older painter's picture can be kept: only when
// everything it paints is the same, the XP compared by content.
//
//   col 0   col 1        col n-1
//   ┌──┐   ┌──┐          ┌──┐    row 0 (Monday)
//   └──┘   └──┘   …      └──┘    step = cell + gap
//   ┌──┐   ┌──┐          ╔══╗    today: glow + 1.5 gold outline
//   └──┘   └──┘          ╚══╝
//   …                     (blank: future days)

#include "features/user/profile/widgets/activity/heatmap_calendar.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvra {

struct HeatmapGridPainter {
    QList<QDate> weeks;
    QDate today;
    std::shared_ptr<const HeatmapXpMap> xpByDay;
    qint64 highestDay = 0;
    qreal cell = HeatmapCalendar::kMinCell;
    qreal gap = HeatmapCalendar::kGap;

    [[nodiscard]] qreal step() const { return cell + gap; }
    [[nodiscard]] QSizeF size() const;
    [[nodiscard]] QColor color(qint64 xp) const;
    [[nodiscard]] qint64 xpOf(const QDate &day) const;
    // Every entry of ours has an equal value in the other's map.
    [[nodiscard]] bool sameXp(const HeatmapGridPainter &old) const;
    [[nodiscard]] bool shouldRepaint(const HeatmapGridPainter &old) const;
    // The square of a day (column, row); empty for a day after today.
    [[nodiscard]] QRectF cellRect(int column, int row) const;
    void paint(QPainter &p) const;
};

} // namespace kelvra
