/*
 * Lays out a peg grid, a bell of bars and seven falling balls, all aligned on one drop column at
 * 72% of the width. The bars come from a formula and are not counted from the balls. The balls
 * follow a fixed seed, so each frame replays the same paths and progress only decides how many
 * rows of them show.
 */
#include "core/widgets/profile_cover/painters/probabilidade_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace probabilidade_cover {
constexpr std::uint64_t kSeed = 11;
constexpr int kBalls = 7;
constexpr int kMaxRows = 14;
} // namespace probabilidade_cover

void ProbabilidadeCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace probabilidade_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double s = std::clamp(0.13 * h, 11.0, 22.0);
    const double yt = 0.06 * h;
    const double yb = 0.96 * h;
    const int rows = std::min(int(std::floor(0.62 * (yb - yt) / s)), kMaxRows);
    const double e = 0.72 * w;
    // The remainder of e by s puts one peg column of the even rows on e; odd rows shift by half a
    // step.
    const double m0 = e - s * std::floor(e / s);
    std::vector<QPointF> pegs;
    for (int r = 0; r < rows; ++r) {
        const double y = yt + 0.85 * s * r;
        for (double x = m0 - 2 * s + (r % 2 == 1 ? s / 2 : 0); x < w + s; x += s) {
            if (x < 0 || x > w)
                continue;
            if (spec().falloffCenter > 0 && fall(x / w) < 0.5)
                continue;
            pegs.emplace_back(x, y);
        }
    }
    out.points("pegs", std::move(pegs), atOpacity(white, 0.1 * t), {2.4, true});
    // The bell takes the room left below the pegs, within limits: for h = 200, s is 22, rows is 5
    // and hmax is 180 - 93.5 = 86.5.
    const double hmax = std::clamp(yb - yt - 0.85 * s * rows, 0.18 * h, 0.6 * h);
    const QColor top = mix(accent, white, 0.35);
    for (double x = m0 - s / 2; x < w; x += s) {
        const double c = x + s / 2;
        const double z = (c - e) / (0.16 * w);
        const double b = std::exp(-z * z / 2) * hmax * t;
        if (b <= 1.5)
            continue;
        const double v = fall(c / w);
        out.fillRect("bar", QRectF(QPointF(x + 1, yb - b), QPointF(x + s - 1, yb)), atOpacity(accent, 0.11 * v));
        out.line("barTop", {x + 1, yb - b}, {x + s - 1, yb - b}, atOpacity(top, 0.2 * v), {1.2, true});
    }
    SeededRandom random(kSeed);
    const int shown = int(std::floor(rows * t));
    for (int ball = 0; ball < kBalls; ++ball) {
        std::vector<QPointF> path{QPointF(e, yt - s)};
        double x = e;
        // Each row takes its random number even if it is not shown yet; stopping at shown would
        // change the later balls' paths from frame to frame.
        for (int r = 0; r < rows; ++r) {
            x += random.nextInt(2) == 1 ? -s / 2 : s / 2;
            path.emplace_back(x, yt + 0.85 * s * r + 0.42 * s);
        }
        for (int j = 0; j < shown; ++j)
            out.line("fall", path[size_t(j)], path[size_t(j + 1)], atOpacity(white, 0.07 * fall(path[size_t(j + 1)].x() / w)),
                     {1.0, true});
        // path holds rows + 1 points, the start included, so the index is still valid when shown
        // equals rows.
        const QPointF p = path[size_t(shown)];
        out.disc("ball", p, 2.2, atOpacity(accent, 0.22 * fall(p.x() / w)));
    }
}

} // namespace kelvra
