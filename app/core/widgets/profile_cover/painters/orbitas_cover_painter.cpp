/*
 * Traces five tilted ellipses around one centre, each trace ending near a small ringed disc that
 * marks how far it has come. The orbit index sets size, flatness, tilt, colour and starting angle.
 * The local function at() turns an angle into a point for both the trace and the planet, which
 * keeps the two on the same curve.
 */
#include "core/widgets/profile_cover/painters/orbitas_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace orbitas_cover {
constexpr int kOrbits = 5;
constexpr int kSegments = 44;
} // namespace orbitas_cover

void OrbitasCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace orbitas_cover;
    constexpr double pi = std::numbers::pi;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const QPointF o(0.74 * w, 0.52 * h);
    // The smaller limit wins: on an 800 by 200 cover it is 60, not 104, so the outermost half-axis
    // is 3.48 * 60, about 209.
    const double unit = std::min(0.3 * h, 0.13 * w);
    for (int i = 0; i < kOrbits; ++i) {
        const double g = i / 4.0;
        const double ax = (1 + 0.62 * i) * unit;
        const double bx = ax * (0.26 + 0.16 * g);
        const double beta = 0.3 * g - 0.4;
        const auto at = [&](double th) {
            return o + QPointF(ax * std::cos(th) * std::cos(beta) - bx * std::sin(th) * std::sin(beta),
                               ax * std::cos(th) * std::sin(beta) + bx * std::sin(th) * std::cos(beta));
        };
        const double m = revealWindow(t, 0.3 * g);
        if (m <= 0)
            continue;
        const double e = 1.27 * i - 0.9;
        // Only whole segments are drawn, while the planet uses m itself, so it can sit up to one
        // segment ahead; m = 0.5 gives 22 segments.
        const int n = int(std::floor(kSegments * m));
        const QColor colour = mix(accent, white, 0.4 * g);
        for (int j = 0; j < n; ++j) {
            const QPointF a = at(e + 2 * pi * j / kSegments);
            const QPointF b = at(e + 2 * pi * (j + 1) / kSegments);
            if ((a.x() < -30 && b.x() < -30) || (a.x() > w + 30 && b.x() > w + 30))
                continue;
            // The trace brightens from 0.35 at its start towards 1 near the planet; the blend with
            // t below evens this out as t nears 1.
            const double f = std::clamp(0.35 + 0.65 * j / (kSegments * m), 0.0, 1.0);
            out.line("trace", a, b, atOpacity(colour, (f + (1 - f) * t) * (0.2 - 0.06 * g) * fall((a.x() + b.x()) / 2 / w)),
                     {1.1, true});
        }
        const QPointF planet = at(e + 2 * pi * m);
        const QColor pc = mix(accent, white, 0.25 + 0.35 * g);
        const double v = fall(planet.x() / w);
        out.disc("planet", planet, 2 + 1.4 * (1 - g), atOpacity(pc, 0.22 * v));
        out.ring("planetRing", planet, 4.5 + 2 * (1 - g), atOpacity(pc, 0.1 * v), {0.8});
    }
    out.disc("centre", o, 4, atOpacity(accent, 0.22 * t));
    out.glow("glow", o, 0.42 * h, atOpacity(accent, 0.18 * t), atOpacity(accent, 0));
}

} // namespace kelvra
