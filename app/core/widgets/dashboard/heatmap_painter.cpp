#include "core/widgets/dashboard/heatmap_painter.h"

#include "core/utils/dash_formats.h"

#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kEmptyFade = 0.9; // empty days sit a little further back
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
    p.setPen(Qt::NoPen);
    for (int i = 0; i < grid->weeks(); ++i) {
        const qreal o = heatmapColumnOpacity(i, grid->weeks(), progress);
        if (o <= 0)
            continue;
        for (int j = 0; j < heatmap::kRows; ++j) {
            const QDate day = grid->dayAt(i, j);
            if (!grid->inRange(day))
                continue;
            const qint64 v = values ? values->value(day, 0) : 0;
            const QRectF box = grid->cellRect(i, j);
            const ui::Rgba step = heatmapStepColor(v, top);
            QColor fill = step.color();
            fill.setAlphaF(float(fill.alphaF() * o * (v <= 0 ? kEmptyFade : 1.0)));
            p.setBrush(fill);
            p.drawRoundedRect(box, corner, corner);

            const bool isHovered = hovered && *hovered == day;
            if (!isHovered && day != end)
                continue;
            QColor stroke = isHovered ? ui::color::TextPrimary.color() : ui::color::Gold.color();
            stroke.setAlphaF(float(o));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(stroke, heatmap::kOutline));
            p.drawRoundedRect(box.adjusted(half, half, -half, -half), corner, corner);
            p.setPen(Qt::NoPen);
        }
    }
}

} // namespace kelvra
