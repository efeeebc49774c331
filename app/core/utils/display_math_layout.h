#pragma once
// How a display formula's pieces (split before their relations) share a column: each
// piece is scaled down (never up) to a limit a little wider than the column, the pieces
// wrap like words into centred lines, and the whole wrap is scaled back into the column.
// A piece the typesetter refused is shown by a fallback that wraps its own text rather
// than scaling. Arithmetic only, so the on-screen formula and the PDF's formula images
// break their lines alike.

#include <QRectF>
#include <functional>
#include <vector>

namespace kelvra {

struct DisplayMathPiece {
    qreal width = 0;
    qreal height = 0;
    // Set for a fallback: its height at a width it is narrowed to.
    std::function<qreal(qreal width)> heightForWidth;
};

struct DisplayMathArrangement {
    struct Placed {
        QRectF rect;
        qreal scale = 1;  // of the piece's natural size
        int line = 0;
    };
    qreal forWidth = -1;
    std::vector<Placed> pieces;
    int lines = 0;
    qreal width = 0;
    qreal height = 0;
};

// A width of 0 or less means unbounded.
[[nodiscard]] DisplayMathArrangement arrangeDisplayMath(const std::vector<DisplayMathPiece> &pieces, qreal fontSize,
                                                        qreal width);

} // namespace kelvra
