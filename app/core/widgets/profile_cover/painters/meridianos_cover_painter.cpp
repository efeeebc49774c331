/*
 * Draws a tilted wire globe that turns into place as t grows, with a marker on its surface.
 * project maps latitude and longitude to the cover and returns nothing for points on the far side.
 * trace samples a curve through it and emits the visible runs, which serves meridians, parallels
 * and equator alike. The outline and the marker follow, so they lie above the grid.
 */
#include "core/widgets/profile_cover/painters/meridianos_cover_painter.h"

#include "platform/ui/canvas.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>

namespace kelvra {

namespace meridianos_cover {
constexpr double kTurn52 = 0.9075712110370514;
constexpr double kTilt = 0.2;
constexpr int kSamples = 72;
constexpr double kMarkerLat = -0.20943951023931953;
} // namespace meridianos_cover

void MeridianosCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace meridianos_cover;
    constexpr double pi = std::numbers::pi;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double big = 0.72 * h;
    // The centre sits 0.55 radii from the right edge, so the globe runs past that edge; with a
    // radius of 0.72 h it is cut at top and bottom as well.
    const QPointF c(w - 0.55 * big, 0.46 * h);
    const double v = fall(c.x() / w);
    // Begins near 0.9 * pi and falls to 0 at t = 1, when the globe stands still.
    const double spin = (1 - t) * 0.9 * pi;
    const auto project = [&](double lat, double lon) -> std::optional<QPointF> {
        const double l = lon + kTurn52 + spin;
        // Depth towards the viewer after the tilt; negative values lie on the hidden half.
        const double z = std::sin(lat) * std::sin(kTilt) + std::cos(lat) * std::cos(l) * std::cos(kTilt);
        if (z < 0)
            return std::nullopt;
        return QPointF(c.x() + big * std::cos(lat) * std::sin(l),
                       c.y() - big * (std::sin(lat) * std::cos(kTilt) - std::cos(lat) * std::cos(l) * std::sin(kTilt)));
    };
    const auto trace = [&](std::string_view tag, const std::function<std::pair<double, double>(double)> &at,
                           const QColor &colour, CoverStroke stroke) {
        std::vector<QPointF> piece;
        // Ends the current run, so no line is drawn across the hidden part. A run of one point is
        // dropped, as it has no segment.
        const auto flush = [&] {
            if (piece.size() >= 2)
                out.polyline(tag, piece, colour, stroke);
            piece.clear();
        };
        for (int i = 0; i <= kSamples; ++i) {
            const auto [lat, lon] = at(double(i) / kSamples);
            if (const auto p = project(lat, lon))
                piece.push_back(*p);
            else
                flush();
        }
        // Without this last call a run that is still visible at the final sample would be lost.
        flush();
    };
    const QColor lineColour = atOpacity(white, 0.075 * v);
    // Each curve runs from pole to pole, half a circle, so twelve at steps of pi / 6 go all the
    // way round.
    for (int k = 0; k < 12; ++k)
        trace("meridian", [k](double s) { return std::pair{s * pi - pi / 2, k * pi / 6}; }, lineColour, {0.9});
    for (int k = -2; k <= 2; ++k) {
        const auto at = [k](double s) { return std::pair{k * pi / 6, 2 * pi * s}; };
        if (k == 0)
            trace("equator", at, atOpacity(mix(accent, white, 0.3), 0.22 * v), {1.4});
        else
            trace("parallel", at, lineColour, {0.9});
    }
    out.ring("outline", c, big, atOpacity(white, 0.09 * v), {1.0});
    // This longitude cancels kTurn52, leaving just spin: the marker is hidden at first, comes
    // round with the globe and ends on the vertical line through the centre.
    if (const auto m = project(kMarkerLat, -kTurn52)) {
        out.disc("marker", *m, 3, atOpacity(accent, 0.22 * v));
        out.ring("markerRing", *m, 8, atOpacity(white, 0.12 * v), {0.9});
    }
}

} // namespace kelvra
