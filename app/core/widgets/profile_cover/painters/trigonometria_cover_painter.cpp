/*
 * Turns a point around a circle and plots its height as a sine wave to the right. One angle,
 * theta, drives the radius line, the point, the wave's leading dot and the dashed connector, so
 * they move together. The span is chosen so that the wave meets the right edge when t reaches 1.
 */
#include "core/widgets/profile_cover/painters/trigonometria_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace trigonometria_cover {
constexpr int kWaveSegments = 70;
} // namespace trigonometria_cover

void TrigonometriaCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace trigonometria_cover;
    const double t = easeInOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double r = 0.3 * h;
    const QPointF c(std::max(1.7 * r, 0.26 * w), 0.5 * h);
    const double x0 = c.x() + 1.55 * r;
    // A cover with no room right of the circle draws nothing: when 1.7 * r sets the centre, the
    // width must exceed 3.25 * r.
    if (w - x0 <= 0)
        return;
    const double v = fall(c.x() / w);
    out.ring("circle", c, r, atOpacity(white, 0.07 * v), {0.9});
    out.line("axisX", {c.x() - 1.25 * r, c.y()}, {w, c.y()}, atOpacity(white, 0.07), {0.9});
    out.line("axisY", {c.x(), c.y() - 1.25 * r}, {c.x(), c.y() + 1.25 * r}, atOpacity(white, 0.07 * v), {0.9});
    // An angle in radians: w = 800 and h = 200 give r = 60, x0 = 301 and a span of about 8.32, or
    // 1.32 turns.
    const double span = (w - x0) / r;
    const double theta = span * t;
    const QPointF m(c.x() + r * std::cos(theta), c.y() - r * std::sin(theta));
    out.line("radius", c, m, atOpacity(mix(accent, white, 0.3), 0.22 * v), {1.3, true});
    out.line("projection", {m.x(), c.y()}, m, atOpacity(white, 0.12 * v), {1.3, true});
    // The horizontal distance r * phi equals the arc travelled on the circle, so the wave is not
    // stretched; the minus makes positive sines rise on screen.
    const auto wave = [&](double phi) { return QPointF(x0 + r * phi, c.y() - r * std::sin(phi)); };
    const int n = int(std::floor(kWaveSegments * t));
    for (int i = 0; i < n; ++i) {
        const QPointF a = wave(i * span / kWaveSegments);
        out.line("wave", a, wave((i + 1) * span / kWaveSegments), atOpacity(accent, 0.21 * fall(a.x() / w)), {1.5, true});
    }
    const QPointF head(x0 + r * theta, m.y());
    for (double x = m.x(); x < head.x(); x += 8)
        out.line("connector", {x, m.y()}, {std::min(x + 4, head.x()), m.y()}, atOpacity(white, 0.1), {1.0});
    out.disc("point", m, 3.2, atOpacity(accent, 0.22 * v));
    out.disc("head", head, 2.4, atOpacity(accent, 0.22 * fall(head.x() / w)));
}

} // namespace kelvra
