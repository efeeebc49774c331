#include "core/utils/display_math_layout.h"

#include <algorithm>
#include <limits>

namespace kelvra {

namespace {
// The pieces may spread over a little more than the column before the whole wrap is
// scaled back into it.
constexpr qreal kWrapAllowance = 0.85;
// The gap between wrapped lines, as a share of the font size.
constexpr qreal kLineGap = 0.45;
} // namespace

DisplayMathArrangement arrangeDisplayMath(const std::vector<DisplayMathPiece> &pieces, qreal fontSize, qreal width)
{
    DisplayMathArrangement out;
    out.forWidth = width;
    const bool bounded = width > 0;
    const qreal limit = bounded ? width / kWrapAllowance : std::numeric_limits<qreal>::infinity();

    // Each piece at its own size, scaled down (never up) to the wrap's limit.
    struct Sized {
        qreal w, h, scale;
    };
    std::vector<Sized> sized;
    for (const DisplayMathPiece &p : pieces) {
        if (p.heightForWidth) {
            const qreal w = std::min(p.width, limit);
            sized.push_back({w, std::max<qreal>(p.heightForWidth(w), 0), 1});
            continue;
        }
        const qreal s = p.width > limit ? limit / p.width : 1;
        sized.push_back({p.width * s, p.height * s, s});
    }

    // Words in lines: no gap between pieces, a new line when the next one would pass the limit.
    struct Line {
        size_t first, last;  // [first, last)
        qreal width, height;
    };
    std::vector<Line> lines;
    for (size_t i = 0; i < sized.size(); ++i) {
        if (lines.empty() || (lines.back().width + sized[i].w > limit && lines.back().last > lines.back().first))
            lines.push_back({i, i, 0, 0});
        Line &l = lines.back();
        l.last = i + 1;
        l.width += sized[i].w;
        l.height = std::max(l.height, sized[i].h);
    }
    const qreal gap = kLineGap * fontSize;
    qreal wrapWidth = 0;
    qreal wrapHeight = 0;
    for (const Line &l : lines)
        wrapWidth = std::max(wrapWidth, l.width);
    for (size_t k = 0; k < lines.size(); ++k)
        wrapHeight += lines[k].height + (k ? gap : 0);

    // The whole wrap scaled down (never up) to the column, centred in it.
    const qreal g = bounded && wrapWidth > width ? width / wrapWidth : 1;
    const qreal columnWidth = bounded ? width : wrapWidth;
    const qreal left = (columnWidth - wrapWidth * g) / 2;
    out.pieces.resize(pieces.size());
    qreal y = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line &l = lines[k];
        qreal x = (wrapWidth - l.width) / 2;
        for (size_t i = l.first; i < l.last; ++i) {
            const qreal top = y + (l.height - sized[i].h) / 2;
            out.pieces[i] = {QRectF(left + x * g, top * g, sized[i].w * g, sized[i].h * g), sized[i].scale * g, int(k)};
            x += sized[i].w;
        }
        y += l.height + gap;
    }
    out.lines = int(lines.size());
    out.width = columnWidth;
    out.height = wrapHeight * g;
    return out;
}

} // namespace kelvra
