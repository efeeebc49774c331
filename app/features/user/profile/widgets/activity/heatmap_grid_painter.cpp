/*
 * Turns a list of week-start dates and a map of XP per day into the coloured grid, and tells the
 * owner when the result would differ. paint and cellRect place a day with the same arithmetic
 * (column and row times step()) and the same cut-off at today, so a change to one has to be made
 * in the other. Colours come from color(), fed by xpOf(), which reads a missing map or a missing
 * day as 0 XP.
 */
#include "features/user/profile/widgets/activity/heatmap_grid_painter.h"

#include "platform/ui/canvas.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kHeatCellRadius = 3;
constexpr qreal kHeatGlowSigma = 2;
constexpr double kHeatGlowAlpha = 0.4;
// Half of kHeatOutlineWidth: the pen is centred on its path, so this inset keeps the whole outline
// inside the cell. Change the two together.
constexpr qreal kHeatOutlineInset = 0.75;
constexpr qreal kHeatOutlineWidth = 1.5;
constexpr ui::Rgba kHeatEmpty{0xFF2A2A35};
} // namespace

// step() counts a gap after each cell, so one gap comes off each axis. With cell 14 and gap 3, 52
// weeks give 52 * 17 - 3 = 881 by 7 * 17 - 3 = 116.
QSizeF HeatmapGridPainter::size() const
{
    return {weeks.size() * step() - gap, 7 * step() - gap};
}

// The upper bounds are exclusive. With a highest day of 200, 39 XP (0.195) gets alpha 0.3, 40 gets
// 0.55, 90 gets 0.75 and 140 or more gets the full accent.
QColor HeatmapGridPainter::color(qint64 xp) const
{
    if (xp == 0)
        return kHeatEmpty.color();
    const QColor accent = ui::color::Accent.color();
    // Keeps the division below from a zero divisor; a day with XP then gets the faintest step.
    if (highestDay == 0)
        return ui::withAlpha(accent, 0.3);
    const double ratio = double(xp) / double(highestDay);
    if (ratio < 0.2)
        return ui::withAlpha(accent, 0.3);
    if (ratio < 0.45)
        return ui::withAlpha(accent, 0.55);
    if (ratio < 0.7)
        return ui::withAlpha(accent, 0.75);
    return accent;
}

qint64 HeatmapGridPainter::xpOf(const QDate &day) const
{
    return xpByDay ? xpByDay->value(day, 0) : 0;
}

// This looks from our map into the other one only, so it proves equality only for maps of the same
// size, which shouldRepaint checks first. Two missing maps are equal; a missing one and an empty
// one are not.
bool HeatmapGridPainter::sameXp(const HeatmapGridPainter &old) const
{
    if (!xpByDay || !old.xpByDay)
        return !xpByDay && !old.xpByDay;
    for (auto it = xpByDay->cbegin(); it != xpByDay->cend(); ++it) {
        const auto found = old.xpByDay->constFind(it.key());
        if (found == old.xpByDay->cend() || found.value() != it.value())
            return false;
    }
    return true;
}

// The cheap comparisons run before the walk through the XP map. Of the weeks only the count and
// the first date are compared, which is enough as long as the list is an unbroken run of weeks.
bool HeatmapGridPainter::shouldRepaint(const HeatmapGridPainter &old) const
{
    if (highestDay != old.highestDay || cell != old.cell || today != old.today || weeks.size() != old.weeks.size()
        || (!weeks.isEmpty() && !old.weeks.isEmpty() && weeks.front() != old.weeks.front()))
        return true;
    const qsizetype mine = xpByDay ? xpByDay->size() : 0;
    const qsizetype theirs = old.xpByDay ? old.xpByDay->size() : 0;
    if (mine != theirs)
        return true;
    // Both painters share one read-only map, so there is nothing to compare entry by entry.
    if (xpByDay == old.xpByDay)
        return false;
    return !sameXp(old);
}

QRectF HeatmapGridPainter::cellRect(int column, int row) const
{
    // The column is checked before weeks[column] is read, so callers may pass positions outside
    // the grid.
    if (column < 0 || column >= weeks.size() || row < 0 || row > 6 || weeks[column].addDays(row) > today)
        return {};
    return {column * step(), row * step(), cell, cell};
}

void HeatmapGridPainter::paint(QPainter &p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QRectF todayRect;
    for (int i = 0; i < weeks.size(); ++i) {
        for (int j = 0; j < 7; ++j) {
            const QDate day = weeks[i].addDays(j);
            if (day > today)
                continue;
            const QRectF r(i * step(), j * step(), cell, cell);
            p.setBrush(color(xpOf(day)));
            p.drawRoundedRect(r, kHeatCellRadius, kHeatCellRadius);
            if (day == today)
                todayRect = r;
        }
    }
    // The rectangle is still null when today is in none of the weeks, and then there is nothing to
    // highlight. Working after the loop also keeps later squares from covering the glow.
    if (todayRect.isNull())
        return;
    const QColor gold = ui::color::Gold.color();
    p.save();
    // The mask is drawn from (0, 0) at the size of the cell, so the painter moves to the cell's
    // corner first. The restore below brings back grid coordinates, which the outline needs.
    p.translate(todayRect.topLeft());
    ui::canvas::drawBlurred(p, ui::canvas::blurredStroke(todayRect.size(), kHeatGlowSigma, ui::withAlpha(gold, kHeatGlowAlpha),
                                         p.device() ? p.device()->devicePixelRatioF() : 1.0,
                                         [size = todayRect.size()](QPainter &mask) {
                                             mask.setPen(Qt::NoPen);
                                             mask.setBrush(Qt::black);
                                             mask.drawRoundedRect(QRectF(QPointF(), size), kHeatCellRadius, kHeatCellRadius);
                                         }));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, kHeatOutlineWidth));
    const QRectF ring = todayRect.adjusted(kHeatOutlineInset, kHeatOutlineInset, -kHeatOutlineInset, -kHeatOutlineInset);
    p.drawRoundedRect(ring, kHeatCellRadius, kHeatCellRadius);
}

} // namespace kelvra
