/*
 * Covers the area with a honeycomb whose cells grow from their centres, starting near the right
 * edge and spreading outwards. Each cell gets three random numbers: one can leave it out, one can
 * add an inner ring and one tints it. Its distance from the origin point sets its delay, and the
 * reveal value then scales size, line width and opacity together. A glow near the top right corner
 * is added last.
 */
#include "core/widgets/profile_cover/painters/hexagonos_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace hexagonos_cover {
constexpr std::uint64_t kSeed = 31;
constexpr double kRadius = 27;
// This is 1.5 times kRadius, the row distance at which pointy-topped hexagons share edges. The two
// must change together, as must the column pitch of sqrt(3) * kRadius, about 46.77.
constexpr double kRowPitch = 40.5;
constexpr double kInnerRing = 14.04;
} // namespace hexagonos_cover

void HexagonosCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace hexagonos_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double pitch = std::sqrt(3.0) * kRadius;
    const int cc = int(std::ceil(w / pitch));
    const int rr = int(std::ceil(h / kRowPitch));
    const QPointF origin(1.02 * w, 0.32 * h);
    const double diagonal = std::hypot(w, h);
    SeededRandom random(kSeed);
    // Rows and columns run one past the area on each side, so cells cut by the edges are drawn
    // too.
    for (int r = -1; r <= rr + 1; ++r) {
        for (int c = -1; c <= cc + 1; ++c) {
            // These draws must precede every skip, or a cell's look would depend on which others
            // are visible. The column count also sets how many numbers a row uses, so a new width
            // can change the pattern.
            const double p = random.nextDouble();
            const double k = random.nextDouble();
            const double m = random.nextDouble();
            // Odd rows shift by half a pitch. Testing for != 0 matters, since -1 % 2 is -1 in C++.
            const QPointF centre(c * pitch + (r % 2 != 0 ? pitch / 2 : 0), r * kRowPitch);
            if (p < 0.09)
                continue;
            const double f = fall(centre.x() / w);
            if (f <= 0.2)
                continue;
            const double d = 0.55 * std::hypot(centre.x() - origin.x(), centre.y() - origin.y()) / diagonal;
            const double g = revealWindow(t, d);
            if (g <= 0.01)
                continue;
            std::vector<QPointF> corners;
            corners.reserve(6);
            for (int v = 0; v < 6; ++v) {
                // Starting at -90 degrees puts the first corner straight up, as y points down.
                const double angle = (v * 60.0 - 90.0) * std::numbers::pi / 180.0;
                corners.emplace_back(centre + g * kRadius * QPointF(std::cos(angle), std::sin(angle)));
            }
            out.polygon("cell", std::move(corners), atOpacity(mix(accent, white, 0.55 * m), 0.14 * g * f), {g, false, true});
            if (k < 0.12)
                out.ring("innerRing", centre, kInnerRing * g, atOpacity(accent, 0.18 * g * f), {0.9 * g});
        }
    }
    const QPointF glowCentre(w / 2 * (1 + 0.92), h / 2 * (1 - 0.75));
    out.glow("glow", glowCentre, std::min(w, h), atOpacity(accent, 0.16 * t), atOpacity(accent, 0));
}

} // namespace kelvra
