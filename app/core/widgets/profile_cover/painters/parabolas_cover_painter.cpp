/*
 * Builds seven sampled curves that share one vertex just below the lower edge, then a ground line
 * and small ticks. Each curve widens from the vertex as its reveal value grows. There is no early
 * exit at zero progress: the ground and ticks are still added, with an opacity scaled by t.
 */
#include "core/widgets/profile_cover/painters/parabolas_cover_painter.h"

#include "platform/ui/canvas.h"

#include <cmath>

namespace kelvra {

namespace parabolas_cover {
constexpr int kParabolas = 7;
constexpr double kSampleStep = 6;
} // namespace parabolas_cover

void ParabolasCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace parabolas_cover;
    const double t = easeOutCubic(clampedProgress());
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double y0 = 1.02 * h;
    const double vertex = 0.78 * w;
    for (int i = 0; i < kParabolas; ++i) {
        const double q = i / 6.0;
        const double f = revealWindow(t, 0.35 * q);
        if (f <= 0)
            continue;
        const double half = 1.15 * w * f;
        std::vector<QPointF> kept;
        for (double x = -half; x <= half; x += kSampleStep) {
            // Screen y grows downwards, so subtracting opens the curve upwards: 100 px from the
            // vertex it has risen 16 px for the first curve and 91 px for the last.
            const double y = y0 - (0.0016 + 0.0075 * q) * x * x;
            const double sx = vertex + x;
            if (y > h + 40 || sx < -40 || sx > w + 40)
                continue;
            kept.emplace_back(sx, y);
        }
        if (kept.empty())
            continue;
        out.polyline("parabola", std::move(kept),
                     atOpacity(mix(accent, white, 0.45 * q), (0.3 - 0.2 * q) * t * fall(0.35 + 0.1 * q)), {1.6 - 0.7 * q, true});
    }
    out.line("ground", {0, y0 - 1}, {w, y0 - 1}, atOpacity(white, 0.05 * t), {1.0});
    const double step = w / 14;
    // sin(x) varies the tick height between 3 and 5 px and repeats exactly for a given width.
    for (double x = step; x < w; x += step)
        out.line("tick", {x, y0 - 1}, {x, y0 - 1 - (3 + std::abs(2 * std::sin(x)))}, atOpacity(white, 0.055 * t), {1.0});
}

} // namespace kelvra
