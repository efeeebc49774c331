/*
 * Stacks five bars of equal width, cut into 4 to 20 cells, and fills the same three quarters of
 * each. Every bar has its own delay, and its cells fill from left to right while all its outlines
 * fade in together. A dashed vertical marker at the three-quarter position comes last, on top of
 * the bars.
 */
#include "core/widgets/profile_cover/painters/fracoes_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>

namespace kelvra {

namespace fracoes_cover {
// Three quarters must be a whole number of cells in each bar, here 3, 6, 9, 12 and 15. A
// denominator that is not a multiple of 4 would stop short of the marker.
constexpr std::array<int, 5> kDenominators{4, 8, 12, 16, 20};
constexpr double kFilled = 0.75;
} // namespace fracoes_cover

void FracoesCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace fracoes_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double m0 = 0.07 * h;
    const double usable = h - 2 * m0;
    // The 16 is the four gaps of 4 between five bars. At h = 200 the margin is 14 and b is 31.2,
    // so the last bar ends at 186, again 14 from the edge.
    const double b = (usable - 16) / 5;
    for (int i = 0; i < int(kDenominators.size()); ++i) {
        const int n = kDenominators[size_t(i)];
        const double g = revealWindow(t, 0.08 * i);
        if (g <= 0)
            continue;
        const double top = i * (b + 4) + m0;
        const double cell = w / n;
        const QColor fill = mix(accent, white, 0.06 * i);
        for (int j = 0; j < n; ++j) {
            const QRectF r(j * cell + 0.5, top, cell - 1, b);
            const double f = fall(r.center().x() / w);
            const double upTo = double(j + 1) / n;
            if (upTo <= kFilled && upTo <= g)
                out.fillRect("cell", r, atOpacity(fill, 0.11 * f));
            out.strokeRect("outline", r, atOpacity(white, 0.06 * g * f), {0.8});
        }
    }
    // The marker grows downwards over the last 30% of t: at t = 0.85 it has half its length.
    const double v = std::clamp((t - 0.7) / 0.3, 0.0, 1.0);
    if (v <= 0)
        return;
    const QColor marker = atOpacity(mix(accent, white, 0.35), 0.22 * fall(kFilled));
    for (const auto &[a, z] : dashes({kFilled * w, m0}, {kFilled * w, m0 + usable * v}, 5, 9))
        out.line("marker", a, z, marker, {1.2, true});
}

} // namespace kelvra
