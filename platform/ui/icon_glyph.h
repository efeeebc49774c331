#pragma once
// An icon of one of the packed icon fonts, named by its code point: drawn centred in a
// box, at a pixel size and in a colour. The line icons ("lucide") are the default face;
// Font Awesome's solid and regular faces use private-use code points that also exist in
// lucide, so a glyph always names its face.

#include "platform/ui/tokens.h"

#include <QColor>
#include <QRectF>

class QFont;
class QIcon;
class QPainter;

namespace kelvra::ui {

enum class IconFace { lucide, faSolid, faRegular };

// Both Font Awesome faces share one family; the weight picks the face (900 solid, 400 regular).
inline constexpr const char *AwesomeFontFamily = "Font Awesome 6 Free";

// The font of a face at a pixel size, without fallback to other fonts for missing glyphs.
[[nodiscard]] QFont iconFaceFont(qreal px, IconFace face);

// A glyph without its size and colour: the code point and the face it is drawn from.
struct IconRef {
    char32_t codePoint = 0;
    IconFace face = IconFace::lucide;
    friend bool operator==(const IconRef &, const IconRef &) = default;
};

struct IconGlyph {
    char32_t codePoint = 0;
    qreal size = 24;
    QColor color = color::TextBody;
    IconFace face = IconFace::lucide;

    [[nodiscard]] static IconGlyph of(IconRef ref, qreal size, const QColor &color)
    {
        return {ref.codePoint, size, color, ref.face};
    }

    // Draws the glyph's em square centred in box; nothing for code point 0.
    void paint(QPainter &painter, const QRectF &box) const;
    // Whether the icon font (once registered) has a glyph for the code point.
    [[nodiscard]] bool exists() const;
    // The glyph as a button's or a field's icon of size × size, drawn at twice the density.
    [[nodiscard]] QIcon icon() const;
};

} // namespace kelvra::ui
