/*
 * Sketches an axis with ticks and then up to three cubic curves that grow from left to right as
 * the progress rises. Each cubic is scaled by its own peak, revealed in its own window of the
 * eased progress, and drawn as short lines whose opacity follows their place across the cover. A
 * root gets its disc and ring when the reveal reaches it.
 */
#include "core/widgets/profile_cover/painters/algebra_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

namespace algebra_cover {
// Roots are shares of the cover's width in ascending order, as the peak is sampled from the first
// to the last. Dividing by the peak cancels the size of k, leaving its sign to flip the curve; a
// scales the opacity of the curve and root rings.
struct Cubic {
    std::array<double, 3> roots;
    double k;
    double a;
};
constexpr std::array<Cubic, 3> kCubics{{{{0.1, 0.4, 0.74}, 1, 0.95}, {{0.26, 0.58, 0.93}, -1, 0.75}, {{0.04, 0.5, 0.84}, 1, 0.55}}};
constexpr int kSegments = 56;
constexpr int kPeakSamples = 80;
} // namespace algebra_cover

void AlgebraCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace algebra_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double y0 = 0.6 * h;
    const double amp = 0.26 * h;
    out.line("axis", {0, y0}, {w, y0}, atOpacity(white, 0.07 * t), {1});
    for (int i = 1; i <= 23; ++i)
        out.line("tick", {w / 24 * i, y0 - 3}, {w / 24 * i, y0 + 3}, atOpacity(white, 0.06 * t), {1});
    for (int c = 0; c < int(kCubics.size()); ++c) {
        const Cubic &cu = kCubics[size_t(c)];
        const auto p = [&cu](double x) { return cu.k * (x - cu.roots[0]) * (x - cu.roots[1]) * (x - cu.roots[2]); };
        double peak = 0;
        for (int j = 0; j <= kPeakSamples; ++j)
            peak = std::max(peak, std::abs(p(cu.roots[0] + (cu.roots[2] - cu.roots[0]) * j / kPeakSamples)));
        // Three equal roots or a k of 0 would give a flat zero peak, and the division below would
        // fail.
        if (peak == 0)
            continue;
        const double g = revealWindow(t, 0.14 * c);
        if (g <= 0)
            continue;
        // The larger hump between the outer roots reaches about amp: at h = 200 the axis is at 120
        // and the hump 52 away. Outside the roots a cubic shoots off, so it is held at 2.2 times
        // that.
        const auto point = [&](double x) { return QPointF(w * x, y0 - amp * std::clamp(p(x) / peak, -2.2, 2.2)); };
        const int n = int(std::floor(kSegments * g));
        const QColor colour = mix(accent, white, 0.25 * c);
        for (int j = 0; j < n; ++j)
            out.line("curve", point(double(j) / kSegments), point(double(j + 1) / kSegments),
                     atOpacity(colour, 0.2 * cu.a * fall((j + 0.5) / kSegments)), {1.5 - 0.3 * c, true});
        for (double r : cu.roots) {
            // Keeps a root hidden until the curve gets there: at g = 0.4 the curve has 22 of 56
            // segments, ending at 0.393, and the root at 0.4 appears.
            if (r > g)
                continue;
            out.disc("root", {w * r, y0}, 2.6, atOpacity(accent, 0.22 * fall(r)));
            out.ring("rootRing", {w * r, y0}, 6, atOpacity(white, 0.1 * cu.a * fall(r)), {0.9});
        }
    }
}

} // namespace kelvra
