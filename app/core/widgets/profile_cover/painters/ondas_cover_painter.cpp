/*
 * Lays out circles around two fixed points and marks where they cross. One pass works out a reveal
 * value and a radius per circle index, and both sources share those two arrays, so equal indices
 * have equal radii. The rings, the crossing search and the dashed perpendicular bisector then read
 * the same geometry.
 */
#include "core/widgets/profile_cover/painters/ondas_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

namespace ondas_cover {
constexpr int kFronts = 10;
constexpr double kFrontStep = 0.1923076923076923; // 1 / 5.2
} // namespace ondas_cover

void OndasCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace ondas_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const QPointF s1(0.52 * w, 0.64 * h);
    const QPointF s2(0.8 * w, 0.36 * h);
    const double dist = std::hypot(s2.x() - s1.x(), s2.y() - s1.y());
    // The distance divides the direction below and the chord formula later, so a cover with no
    // extent ends here.
    if (dist <= 0)
        return;
    const QPointF u = (s2 - s1) / dist;
    const QPointF normal(-u.y(), u.x());
    std::array<double, kFronts> g{};
    std::array<double, kFronts> rho{};
    for (int i = 0; i < kFronts; ++i) {
        g[size_t(i)] = revealWindow(t, 0.6 * i / kFronts);
        // A radius starts from 35% of its final size and grows with its reveal value; at full
        // reveal, index 2 gives 3 / 5.2, about 0.577 of the source distance.
        rho[size_t(i)] = dist * kFrontStep * (i + 1) * (0.35 + 0.65 * g[size_t(i)]);
    }
    for (const QPointF &source : {s1, s2})
        for (int i = 0; i < kFronts; ++i)
            if (g[size_t(i)] > 0)
                out.ring("front", source, rho[size_t(i)], atOpacity(mix(accent, white, i / 20.0), (0.17 - 0.009 * i) * g[size_t(i)]),
                         {0.9, false, false, true});
    for (int i = 0; i < kFronts; ++i) {
        for (int j = 0; j < kFronts; ++j) {
            const double gi = g[size_t(i)];
            const double gj = g[size_t(j)];
            if (gi <= 0 || gj <= 0)
                continue;
            const double ri = rho[size_t(i)];
            const double rj = rho[size_t(j)];
            // Circles too far apart, or one inside the other, have no common point.
            if (dist > ri + rj || dist < std::abs(ri - rj))
                continue;
            // a is the distance from s1 along the source line to the chord joining both crossings,
            // and k is half that chord. With both radii at 0.577 dist, a is 0.5 dist and k about
            // 0.288 dist.
            const double a = (dist * dist + ri * ri - rj * rj) / (2 * dist);
            const double k2 = ri * ri - a * a;
            // Touching circles would give the same point twice, and rounding could put a negative
            // value under the root.
            if (k2 <= 0)
                continue;
            const double k = std::sqrt(k2);
            for (const double side : {1.0, -1.0}) {
                const QPointF p = s1 + a * u + side * k * normal;
                if (p.x() < -4 || p.x() > w + 4 || p.y() < -4 || p.y() > h + 4)
                    continue;
                const double v = fall(p.x() / w);
                if (v <= 0.2)
                    continue;
                const double mu = std::min(gi, gj);
                out.disc("crossing", p, 1.6 * mu, atOpacity(accent, 0.2 * mu * v));
            }
        }
    }
    const QPointF mid = (s1 + s2) / 2;
    const double reach = (w + h) / 2;
    const QColor dash = atOpacity(white, 0.12 * t);
    // Dashes of 7 px every 14 px; crossings of equal radii fall on this line.
    for (double o = -reach; o < reach; o += 14) {
        const QPointF a = mid + o * normal;
        const QPointF b = mid + (o + 7) * normal;
        if ((a.y() < -10 && b.y() < -10) || (a.y() > h + 10 && b.y() > h + 10))
            continue;
        out.line("bisector", a, b, dash, {0.8, true, false, true});
    }
    for (const QPointF &source : {s1, s2})
        out.disc("source", source, 2.4, atOpacity(accent, 0.22 * t * fall(source.x() / w)));
}

} // namespace kelvra
