/*
 * Sketches circuit traces with one diagonal bend each, pads at their ends, and scattered vias.
 * Fixed seeds give the same layout on every call, so only the progress changes between frames:
 * traces lengthen in their own reveal windows, while vias fade in together.
 */
#include "core/widgets/profile_cover/painters/circuito_cover_painter.h"

#include "platform/ui/canvas.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace circuito_cover {
constexpr std::uint64_t kSeed = 31071;
constexpr std::uint64_t kViaSeed = 90210;
constexpr int kTraces = 14;
constexpr int kVias = 10;
} // namespace circuito_cover

void CircuitoCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace circuito_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const QColor traceColour = mix(accent, white, 0.15);
    const double u = h / 8;
    SeededRandom random(kSeed);
    for (int i = 0; i < kTraces; ++i) {
        // All six random values are taken before any continue, in this order. Skipping a draw for
        // a hidden trace would shift the numbers of every later trace and make the layout jump
        // during the reveal.
        const int lane = random.nextInt(7);
        const double s = 0.3 * random.nextDouble();
        const double e = 0.28 + 0.52 * random.nextDouble();
        const double bend = 0.3 + 0.35 * random.nextDouble();
        const int down = random.nextInt(2);
        const double delay = 0.45 * random.nextDouble();
        const double g = revealWindow(t, delay);
        if (g <= 0)
            continue;
        const double y1 = (lane + 1) * u;
        // Keeps the outer lanes on the cover: at h = 160 a lane starting at 140 and going down
        // would end at 157 and is held at 150.4.
        const double y2 = std::clamp(y1 + 0.85 * u * (down == 1 ? 1 : -1), 0.4 * u, 0.94 * h);
        const double xb = (s + bend * e) * w;
        // Equal horizontal and vertical runs make the bend 45 degrees.
        const double xe = xb + std::abs(y2 - y1);
        const double x2 = (s + e) * w;
        // No room for the diagonal before the trace's end, as on a narrow cover; drawing it would
        // make the last stretch run backwards.
        if (xe >= x2)
            continue;
        const QPolygonF path{QPointF(s * w, y1), QPointF(xb, y1), QPointF(xe, y2), QPointF(x2, y2)};
        const QPolygonF shown = polylinePrefix(path, g * polylineLength(path));
        out.polyline("trace", std::vector<QPointF>(shown.begin(), shown.end()), atOpacity(traceColour, 0.16 * g),
                     {1.1, true, true, true});
        // The pad waits for a nearly complete trace, or it would float ahead of the growing end.
        if (g > 0.98) {
            const double f = fall(x2 / w);
            if (f > 0.2) {
                out.ring("pad", {x2, y2}, 3.2, atOpacity(accent, 0.2 * f), {1});
                out.disc("padDot", {x2, y2}, 1.1, atOpacity(white, 0.14 * f));
            }
        }
    }
    // A separate generator keeps the vias in place when the number of traces or their draws
    // change.
    SeededRandom vias(kViaSeed);
    for (int i = 0; i < kVias; ++i) {
        const double x = vias.nextDouble();
        const double y = 0.12 + 0.76 * vias.nextDouble();
        const double f = fall(x);
        if (f <= 0.2)
            continue;
        out.ring("via", {x * w, y * h}, 2.4, atOpacity(white, 0.09 * t * f), {0.7});
    }
}

} // namespace kelvra
