/*
 * Hangs fifteen pendulums of rising length from one bar and places each from progress alone, with
 * no state kept between frames. They start at the same angle and drift apart because the shorter
 * ones swing faster. Zero progress still draws them, at that starting angle.
 */
#include "core/widgets/profile_cover/painters/pendulos_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace pendulos_cover {
constexpr int kPendulums = 15;
constexpr double kStartAngle = 0.21;
constexpr double kGuideStart = 1.3607963267948966; // π/2 − 0.21
} // namespace pendulos_cover

void PendulosCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace pendulos_cover;
    // The clamped progress, unshaped, is the time.
    const double p = clampedProgress();
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double pivotY = 0.1 * h;
    out.line("bar", {0.06 * w, pivotY}, {0.94 * w, pivotY}, atOpacity(white, 0.14), {1.0, false, false, true});
    for (int i = 0; i < kPendulums; ++i) {
        const double x = (0.06 + 0.88 * i / 14) * w;
        const double v = fall(x / w);
        if (v <= 0.2)
            continue;
        const double len = (0.34 + 0.26 * i / 14) * h;
        // The phase goes with 1 / sqrt(length), as for a real pendulum, and dividing by h makes it
        // independent of the cover size. Over the whole run the shortest swings about 15.2 times
        // and the longest about 11.5.
        const double theta = kStartAngle * std::cos(15.5 * p * 3.6 / std::sqrt(len / h));
        const QPointF pivot(x, pivotY);
        out.arc("guide", pivot, len, kGuideStart, 2 * kStartAngle, atOpacity(white, 0.075 * v), {0.6});
        const QPointF bob(x + len * std::sin(theta), pivotY + len * std::cos(theta));
        out.line("string", pivot, bob, atOpacity(accent, 0.2 * v), {0.9});
        // 1 at either end of the swing, 0 when hanging straight down.
        const double k = std::clamp(std::abs(theta) / kStartAngle, 0.0, 1.0);
        out.disc("bob", bob, 3, atOpacity(mix(accent, white, 0.2 + 0.35 * k), (0.17 + 0.05 * k) * v));
    }
}

} // namespace kelvra
