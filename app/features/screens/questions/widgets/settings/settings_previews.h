#pragma once
// The miniature question cards of the settings panel, drawn from bars (5 px high, radius
// 2) and tag chips (8 px high, radius 4, fill at 15 % and outline at 40 % of their colour).
// The branded preview is a bordered card with a purple accent bar, two tags and a boxed
// answer; the simple one plain lines with a divider and unboxed answers whose first
// marker is purple.

#include <QColor>
#include <QRectF>

class QPainter;

namespace kelvra {

// The colours a preview is drawn in.
struct PreviewPalette {
    QColor scaffold;
    QColor card;
    QColor surface;
    QColor border;
    QColor borderSubtle;
    QColor textSecondary;
};

struct SettingsPreviews {
    // A bar of width w (0: the rest of the row) at x, y.
    static void line(QPainter &p, qreal x, qreal y, qreal w, const QColor &color);
    static void miniChip(QPainter &p, qreal x, qreal y, qreal w, const QColor &color);

    // Into box, which is already the preview area's inside (the padding taken).
    static void paintKelvra(QPainter &p, const QRectF &box, const PreviewPalette &palette);
    static void paintSimple(QPainter &p, const QRectF &box, const PreviewPalette &palette);
};

} // namespace kelvra
