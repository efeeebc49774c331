/*
 * Draws four equilateral triangles the way they are constructed by hand: base, two compass
 * circles, then the sides up to the crossing point. Each construction has its own delay and splits
 * its reveal value into three phases that follow one another. The end points of the base show from
 * the start of a construction, the apex once the sides begin.
 */
#include "core/widgets/profile_cover/painters/geometria_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace geometria_cover {
struct Construction {
    double x, y, length, side;
};
// Centres are fractions of width and height, but length is a fraction of the height alone, which
// keeps the shapes undistorted on wide covers. A side of 1 puts the apex above the base, -1 below
// it.
constexpr std::array<Construction, 4> kConstructions{{{0.84, 0.66, 0.72, 1}, {0.6, 0.3, 0.36, -1}, {0.3, 0.78, 0.42, 1}, {0.07, 0.3, 0.3, -1}}};
} // namespace geometria_cover

void GeometriaCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace geometria_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const QColor lineColour = mix(accent, white, 0.3);
    for (int i = 0; i < int(kConstructions.size()); ++i) {
        const Construction &k = kConstructions[size_t(i)];
        const QPointF centre(k.x * w, k.y * h);
        const double len = k.length * h;
        const QPointF a = centre - QPointF(len / 2, 0);
        const QPointF b = centre + QPointF(len / 2, 0);
        // The height of an equilateral triangle is sqrt(3)/2 of its side, so both circles of
        // radius len pass through c. With h = 100 the first triangle has a side of 72 and a height
        // of about 62.4.
        const QPointF c(centre.x(), centre.y() - k.side * len * std::sqrt(3.0) / 2);
        const double f = fall(k.x);
        const double g = revealWindow(t, 0.12 * i);
        if (g <= 0)
            continue;
        // The base takes g from 0 to 0.2, the circles 0.2 to 0.7 and the sides 0.7 to 1. At g =
        // 0.45 the base is complete, the circles are half drawn and the sides have not begun.
        const double u = std::clamp(g / 0.2, 0.0, 1.0);
        const double v = std::clamp((g - 0.2) / 0.5, 0.0, 1.0);
        const double s = std::clamp((g - 0.7) / 0.3, 0.0, 1.0);
        if (v > 0) {
            // Each circle starts at the other end of the base: angle 0 from a points to b, and pi
            // from b points to a.
            out.arc("compass", a, len, 0, v * 2 * std::numbers::pi, atOpacity(white, 0.075 * f), {1, true});
            out.arc("compass", b, len, std::numbers::pi, v * 2 * std::numbers::pi, atOpacity(white, 0.075 * f), {1, true});
        }
        const QColor line = atOpacity(lineColour, 0.22 * f);
        if (u > 0)
            out.line("base", a, a + (b - a) * u, line, {1.3, true});
        if (s > 0) {
            out.line("side", a, a + (c - a) * s, line, {1.3, true});
            out.line("side", b, b + (c - b) * s, line, {1.3, true});
        }
        const QColor dot = atOpacity(accent, 0.22 * f);
        out.disc("point", a, 2.4, dot);
        out.disc("point", b, 2.4, dot);
        if (s > 0)
            out.disc("apex", c, 2.4, dot);
    }
}

} // namespace kelvra
