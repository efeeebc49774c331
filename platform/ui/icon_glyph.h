#pragma once
// An icon of the packed line-icon font ("lucide"), named by its code point: drawn
// centred in a box, at a pixel size and in a colour.

#include "platform/ui/tokens.h"

#include <QColor>
#include <QRectF>

class QIcon;
class QPainter;

namespace kelvra::ui {

struct IconGlyph {
    char32_t codePoint = 0;
    qreal size = 24;
    QColor color = color::TextBody;

    // Draws the glyph's em square centred in box; nothing for code point 0.
    void paint(QPainter &painter, const QRectF &box) const;
    // Whether the icon font (once registered) has a glyph for the code point.
    [[nodiscard]] bool exists() const;
    // The glyph as a button's or a field's icon of size × size, drawn at twice the density.
    [[nodiscard]] QIcon icon() const;
};

} // namespace kelvra::ui
