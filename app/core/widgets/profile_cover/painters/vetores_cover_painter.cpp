/*
 * Fills the cover with four rows of arrows and turns each towards a vector field evaluated at its
 * own position. Arrows further right start later, yet their turns end together at t = 1. field()
 * works in fractions of the cover, so the pattern stretches with the size, while the arrow spacing
 * is set by the height alone.
 */
#include "core/widgets/profile_cover/painters/vetores_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace vetores_cover {
namespace {
struct Vortex {
    double x, y, strength;
};
constexpr std::array<Vortex, 2> kVortices{{{0.42, 0.62, 1}, {0.78, 0.34, -1}}};
constexpr int kArrowRows = 4;
} // namespace

QPointF field(QPointF p)
{
    QPointF sum;
    for (const Vortex &v : kVortices) {
        const double dx = p.x() - v.x;
        const double dy = 0.42 * (p.y() - v.y);
        // The constant keeps q above zero at a vortex centre. It also caps each vortex at about
        // 4.56, so after the division by 26 the sum stays below about 0.36.
        const double q = dx * dx + dy * dy + 0.012;
        sum += QPointF(-v.strength * dy / q, v.strength * dx / q);
    }
    return sum / 26;
}
} // namespace vetores_cover

void VetoresCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double b = h / 4.5;
    const int columns = int(std::ceil(w / b));
    for (int r = 0; r < vetores_cover::kArrowRows; ++r) {
        const double y = (0.17 + 0.17 * r) * h;
        for (int j = 0; j < columns; ++j) {
            const double x = (j + 0.5 + (r % 2 == 1 ? 0.5 : 0)) * b;
            if (x > w + b)
                continue;
            const double u = x / w;
            const double v = fall(u);
            if (v <= 0.2)
                continue;
            // An arrow waits until t passes 0.5 * u, then runs to 1 at t = 1: for u = 0.8 and t =
            // 0.7, g is 0.3 / 0.6 = 0.5.
            const double g = std::clamp((t - 0.5 * u) / (1 - 0.5 * u), 0.0, 1.0);
            if (g <= 0)
                continue;
            const QPointF e = vetores_cover::field({u, y / h});
            const double m = std::hypot(e.x(), e.y());
            // A field this close to zero has no usable direction.
            if (m < 0.0001)
                continue;
            double phi = std::atan2(e.y(), e.x());
            // atan2 can return -π for a field pointing left; +π is the same direction and fixes
            // which way the arrow turns.
            if (phi <= -std::numbers::pi)
                phi += 2 * std::numbers::pi;
            const double alpha = phi * g;
            const double mc = std::clamp(m, 0.0, 1.0);
            const double len = (0.4 + 0.46 * std::sqrt(mc)) * b;
            const QColor colour = atOpacity(mix(accent, white, 0.15 + 0.25 * mc), (0.13 + 0.09 * std::sqrt(mc)) * v * g);
            const QPointF dir(std::cos(alpha), std::sin(alpha));
            const QPointF centre(x, y);
            const QPointF tip = centre + (len / 2) * dir;
            out.line("shaft", centre - (len / 2) * dir, tip, colour, {0.9, true});
            // 2.6 rad is about 149 degrees, so both strokes run back from the tip.
            out.line("head", tip, tip + 0.3 * len * QPointF(std::cos(alpha + 2.6), std::sin(alpha + 2.6)), colour, {0.9, true, true});
            out.line("head", tip, tip + 0.3 * len * QPointF(std::cos(alpha - 2.6), std::sin(alpha - 2.6)), colour, {0.9, true, true});
        }
    }
}

} // namespace kelvra
