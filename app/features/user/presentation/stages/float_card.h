#pragma once
// A small floating card of the phones stage: an icon in the card's colour beside a
// title over a subtitle, on a dark translucent tile with a soft shadow. Drawn by the
// stage among its phones, at any scale.

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace kelvra::stage {

struct FloatCard {
    char32_t icon;
    QColor color;
    QString title;
    QString subtitle;

    // The card's size at scale 1.
    [[nodiscard]] QSizeF size() const;
    // Draws the card at scale 1 with its top-left corner at the origin.
    void paint(QPainter &painter) const;
};

} // namespace kelvra::stage
