/*
 * Draws each hill as a set of wobbly closed rings around one centre, then a small disc on the
 * summit. Every ring is a polygon sampled from a polar curve whose radius grows with the ring
 * number and, slightly, with its reveal value. Rings are emitted from the outermost inwards, but
 * their delays run the other way, so the inner ones appear first.
 */
#include "core/widgets/profile_cover/painters/curvas_cover_painter.h"

#include "platform/ui/canvas.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace curvas_cover {
struct Cume {
    double x, y;
    int rings;
    double scale, phase;
};
// Centres are fractions of the cover. The second lies at y = 1.06, below the bottom edge, so just
// the upper part of its rings can show.
constexpr std::array<Cume, 2> kHills{{{0.7, 0.34, 8, 1.0, 0.7}, {0.3, 1.06, 3, 0.72, 2.4}}};
constexpr int kRingSteps = 64;
} // namespace curvas_cover

void CurvasCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace curvas_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    for (const Cume &hill : kHills) {
        for (int j = hill.rings - 1; j >= 0; --j) {
            const double g = revealWindow(t, 0.5 * j / hill.rings);
            if (g <= 0)
                continue;
            std::vector<QPointF> points;
            points.reserve(kRingSteps + 1);
            // A ring starts at 62% of its final radius and reaches it at g = 1. The 0.55 keeps
            // ring 0 from collapsing to a point.
            const double rho = 0.115 * h * (j + 0.55) * hill.scale * (0.62 + 0.38 * g);
            for (int k = 0; k <= kRingSteps; ++k) {
                const double th = 2 * std::numbers::pi * k / kRingSteps;
                // The whole multiples 3, 5 and 7 make the curve meet itself after a full turn. The
                // amplitudes add up to 0.24, so v stays between 0.76 and 1.24 and the radius never
                // turns negative. Outer rings wobble less: j = 7 scales the waves by 0.615.
                const double v = (0.13 * std::sin(3 * th + hill.phase) + 0.07 * std::sin(5 * th - 1.7 * hill.phase) +
                                  0.04 * std::sin(7 * th + 0.4 * hill.phase)) *
                                     (1 - 0.055 * j) +
                                 1;
                points.emplace_back(hill.x * w + 2.1 * rho * v * std::cos(th), hill.y * h + rho * v * std::sin(th));
            }
            const bool index = j % 3 == 0;
            const QColor colour = mix(accent, white, 0.6 * j / hill.rings);
            out.polygon(index ? "indexRing" : "ring", std::move(points), atOpacity(colour, (index ? 0.19 : 0.12) * g),
                        {index ? 1.3 : 0.8, false, true, true});
        }
        out.disc("summit", {hill.x * w, hill.y * h}, 1.8, atOpacity(accent, 0.22 * t * fall(hill.x)));
    }
}

} // namespace kelvra
