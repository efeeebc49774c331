/*
 * Paints seeded stars and a row of nine moons that wax to full in the middle and wane again. Each
 * moon is a faint disc with a rim, and a lit polygon goes on top unless the phase is new. Moons
 * are revealed from left to right and grow from 70% to full size, with the stars simply fading in
 * behind them.
 */
#include "core/widgets/profile_cover/painters/lua_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace lua_cover {
constexpr std::uint64_t kSeed = 5;
constexpr int kStars = 26;
constexpr int kMoons = 9;
constexpr int kOutline = 22;
} // namespace lua_cover

void LuaCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace lua_cover;
    constexpr double pi = std::numbers::pi;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor lit = mix(spec().accent, white, 0.55);
    SeededRandom random(kSeed);
    for (int i = 0; i < kStars; ++i) {
        const double u1 = random.nextDouble();
        const double u2 = random.nextDouble();
        const double u3 = random.nextDouble();
        out.disc("star", {u1 * w, u2 * h}, 0.6 + 0.9 * u3, atOpacity(white, 0.1 * t * fall(u1)));
    }
    // At most 0.34 of a moon's column, so neighbours cannot touch: at 900 by 200 the radius is
    // min(34, 40) = 34 in a column 100 wide.
    const double big = std::min(0.34 * w / kMoons, 0.2 * h);
    for (int i = 0; i < kMoons; ++i) {
        const double m = revealWindow(t, 0.55 * i / kMoons);
        if (m <= 0)
            continue;
        const double o = (i + 0.5) / kMoons;
        const QPointF p(o * w, (0.4 + 0.1 * std::sin(o * pi)) * h);
        const double rho = (0.7 + 0.3 * m) * big;
        const double v = fall(o);
        out.disc("moon", p, rho, atOpacity(white, 0.025 * v * m));
        out.ring("rim", p, rho, atOpacity(white, 0.1 * v * m), {0.9});
        // q rises from 0 to 0.5 and is folded back, so i = 2 and i = 6 both get 0.25. The first
        // and last moons get 0 and keep just disc and rim.
        double q = double(i) / (kMoons - 1);
        const bool waxing = q <= 0.5;
        if (!waxing)
            q = 1 - q;
        if (q <= 0)
            continue;
        // k scales the inner edge of the lit part: about 0.71 at q = 0.125 gives a crescent, 0 a
        // straight edge and a half moon, -1 the full disc.
        const double k = std::cos(2 * pi * q);
        const double s = waxing ? 1 : -1;
        std::vector<QPointF> shape;
        shape.reserve(2 * (kOutline + 1));
        // The outline runs down the lit half of the rim, then back up along the inner edge. The
        // second loop must count backwards, or the polygon would cross itself. A negative s
        // mirrors the shape for the waning moons.
        for (int j = 0; j <= kOutline; ++j)
            shape.emplace_back(p.x() + s * rho * std::sin(j * pi / kOutline), p.y() - rho * std::cos(j * pi / kOutline));
        for (int j = kOutline; j >= 0; --j)
            shape.emplace_back(p.x() + s * rho * k * std::sin(j * pi / kOutline), p.y() - rho * std::cos(j * pi / kOutline));
        out.fillPolygon("lit", std::move(shape), atOpacity(lit, 0.2 * v * m));
    }
}

} // namespace kelvra
