/*
 * Draws two sine strands in opposite phase around a slanting axis, with rungs between them,
 * uncovered from left to right as t grows. Rungs come first so that the strands cover their ends.
 * Both parts take their heights from the same fita function, which keeps rung ends on the strands.
 * Pieces whose fall value is 0.2 or less are left out.
 */
#include "core/widgets/profile_cover/painters/helice_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace helice_cover {
constexpr int kRungs = 19;
constexpr int kStrandSegments = 60;
} // namespace helice_cover

void HeliceCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace helice_cover;
    constexpr double pi = std::numbers::pi;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double a = 0.26 * h;
    // The axis sinks from 0.44 h at the left edge to 0.60 h at the right.
    const auto yEixo = [h](double x) { return 0.52 * h + (x - 0.5) * 0.16 * h; };
    // The factor 6 * pi gives three full waves across the width; a phase of pi mirrors the strand
    // about the axis.
    const auto fita = [&](double x, double phase) { return yEixo(x) + a * std::sin(6 * pi * x + phase); };
    const QColor rungColour = mix(accent, white, 0.35);
    for (int k = 0; k < kRungs; ++k) {
        const double x = double(k) / (kRungs - 1);
        const double f = fall(x);
        const double ya = fita(x, 0);
        const double yb = fita(x, pi);
        // Rungs shorter than a / 2 are dropped where the strands cross. With 19 rungs every third
        // one falls on a crossing, starting with k = 0.
        if (x > t || f <= 0.2 || std::abs(ya - yb) < a / 2)
            continue;
        const double fade = std::clamp((t - x) / 0.12, 0.0, 1.0);
        out.line("rung", {x * w, ya}, {x * w, yb}, atOpacity(rungColour, 0.13 * f * fade), {1, true});
    }
    // The strand with phase 0 comes second and so lies on top at each crossing.
    for (const double phase : {pi, 0.0}) {
        for (int k = 0; k < kStrandSegments; ++k) {
            const double x0 = double(k) / kStrandSegments;
            const double x1 = double(k + 1) / kStrandSegments;
            if (x0 > t)
                break;
            const double f = fall((x0 + x1) / 2);
            if (f <= 0.2)
                continue;
            // The cosine, shifted to 0..1, stands in for depth: at e = 1 a segment is 1.8 wide and
            // at its strongest, at e = 0 it is 0.7 wide and faint.
            const double e = (std::cos(6 * pi * x0 + phase) + 1) / 2;
            out.line(phase == 0 ? "strandA" : "strandB", {x0 * w, fita(x0, phase)}, {x1 * w, fita(x1, phase)},
                     atOpacity(mix(accent, white, 0.3 * e), (0.08 + 0.11 * e) * f), {0.7 + 1.1 * e, true});
        }
    }
}

} // namespace kelvra
