/*
 * Draws the day grid by copying cached cell images instead of filling a path per day. paint takes
 * label positions, the day range and cell rectangles from the grid, turns each day's value into a
 * step colour, and fetches the matching image from a cache shared by all painters in the process.
 * Outlines are stroked directly over the copied cells.
 */
#include "core/widgets/dashboard/heatmap_painter.h"

#include "core/utils/dash_formats.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kEmptyFade = 0.9; // empty days sit a little further back
constexpr int kSpriteCacheLimit = 64;

// One rounded cell of a colour, drawn once per size, colour and pixel ratio and then
// only copied: a year is 371 cells, and filling each as a path costs several times more.
const QImage &cellSprite(qreal cell, qreal corner, QRgb argb, qreal dpr)
{
    // Shared without a lock, so painting must stay on one thread. The returned reference points
    // into this hash and is good only until the next call, which may insert or clear.
    static QHash<quint64, QImage> cache;
    // The corner is not part of the key because paint derives it from the cell by a fixed factor.
    // A cell of 11.5 at ratio 1.5 gives 736 and 24, placed above the 32 colour bits.
    const quint64 key = (quint64(qRound(cell * 64)) << 40) ^ (quint64(qRound(dpr * 16)) << 32) ^ quint64(argb);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() >= kSpriteCacheLimit)
        cache.clear();
    // Rounded up so the last partial pixel is kept: 11.5 × 1.5 = 17.25 needs 18 pixels.
    const int side = int(std::ceil(cell * dpr));
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, which would show in the corners.
    sprite.fill(Qt::transparent);
    QPainter p(&sprite);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(argb));
    p.drawRoundedRect(QRectF(0, 0, cell, cell), corner, corner);
    // Ended before the insert, since copying an image that is still being painted makes a deep
    // copy.
    p.end();
    return *cache.insert(key, sprite);
}
} // namespace

/*
    x: column × (cell + 3)      "jan"         "fev"            ← header band, 16 px
    y: 16 + row × (cell + 3)    ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ …         ← Sunday
                                ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ ▢ …
                                …                               ← Saturday
*/
void HeatmapPainter::paint(QPainter &p) const
{
    if (!grid || grid->weeks() < 1)
        return;
    p.setRenderHint(QPainter::Antialiasing);

    const QFontMetricsF metrics(labelFont);
    p.setFont(labelFont);
    p.setPen(labelColor);
    const auto labels = grid->monthLabels([&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
    for (const HeatmapMonthLabel &label : labels)
        p.drawText(QPointF(label.x, metrics.ascent()), monthShortName(label.day.month()));

    const qreal cell = grid->cell();
    const qreal corner = cell * heatmap::kCornerFactor;
    const QDate &end = grid->endDay();
    const qreal half = heatmap::kOutline / 2;
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const qreal baseOpacity = p.opacity();
    for (int i = 0; i < grid->weeks(); ++i) {
        const qreal o = heatmapColumnOpacity(i, grid->weeks(), progress);
        if (o <= 0)
            continue;
        // Multiplied into the caller's opacity, which is put back after the loop.
        p.setOpacity(baseOpacity * o);
        for (int j = 0; j < heatmap::kRows; ++j) {
            const QDate day = grid->dayAt(i, j);
            if (!grid->inRange(day))
                continue;
            const qint64 v = values ? values->value(day, 0) : 0;
            const QRectF box = grid->cellRect(i, j);
            ui::Rgba step = heatmapStepColor(v, top);
            if (v <= 0)
                step = step.withAlpha(qAlpha(step.argb) / 255.0 * kEmptyFade);
            p.drawImage(box.topLeft(), cellSprite(cell, corner, step.argb, dpr));

            const bool isHovered = hovered && *hovered == day;
            if (!isHovered && day != end)
                continue;
            // On the end day itself the hover colour wins over gold.
            const QColor stroke = isHovered ? ui::color::TextPrimary.color() : ui::color::Gold.color();
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(stroke, heatmap::kOutline));
            // Inset by half the pen width, so the stroke stays inside its cell.
            p.drawRoundedRect(box.adjusted(half, half, -half, -half), corner, corner);
            p.setPen(Qt::NoPen);
        }
    }
    p.setOpacity(baseOpacity);
}

} // namespace kelvra
