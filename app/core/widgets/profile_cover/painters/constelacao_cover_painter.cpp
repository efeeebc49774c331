/*
 * Adds a seeded star field, two link lines and a five-star figure to the sketch, in that paint
 * order, so the figure lies over the field. One eased progress value drives it all: each item
 * passes its own delay to revealWindow and is skipped while the result is zero or less. Positions
 * are fractions of the cover or offsets scaled by it, while star radii and line widths are fixed
 * numbers. Nothing is kept between calls, and the fixed seed makes each frame repeat the same
 * field.
 */
#include "core/widgets/profile_cover/painters/constelacao_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

namespace constelacao_cover {
constexpr std::uint64_t kSeed = 1919;
constexpr int kFieldStars = 34;
struct Estrela {
    double dx, dy, magnitude;
};
// Offsets from the figure's centre in units of s, with y down, so (0.05, -0.95) lies near the top.
// The links index into this array, so reordering it changes which stars they join.
constexpr std::array<Estrela, 5> kFigure{{{-0.02, 0.98, 3.1}, {0.05, -0.95, 2.6}, {0.74, -0.05, 2.7}, {-0.72, 0.12, 2.1}, {0.2, 0.34, 1.4}}};
constexpr std::array<std::pair<int, int>, 2> kLinks{{{0, 1}, {3, 2}}};
} // namespace constelacao_cover

void ConstelacaoCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace constelacao_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    SeededRandom random(kSeed);
    for (int i = 0; i < kFieldStars; ++i) {
        const double x = random.nextDouble();
        const double y = random.nextDouble();
        const double z = random.nextDouble();
        const double k = random.nextDouble();
        // All five numbers are drawn before the skip below. Skipping earlier would shift the
        // sequence, and the later stars would jump about as the progress changes.
        const double d = 0.5 * random.nextDouble();
        const double g = revealWindow(t, d);
        if (g <= 0)
            continue;
        const double r = 0.6 + 1.1 * z;
        const QColor colour = mix(white, accent, 0.7 * k);
        const QPointF c(x * w, y * h);
        out.disc("star", c, r, atOpacity(colour, (0.07 + 0.07 * k) * g * fall(x)));
        if (r > 1.45) {
            const QColor sparkle = atOpacity(colour, 0.1 * g * fall(x));
            out.line("sparkle", c - QPointF(4, 0), c + QPointF(4, 0), sparkle, {0.6, true});
            out.line("sparkle", c - QPointF(0, 4), c + QPointF(0, 4), sparkle, {0.6, true});
        }
    }
    // The smaller limit wins, so the figure fits both flat and narrow covers: 1000 by 200 gives
    // min(84, 160) = 84.
    const double s = std::min(0.42 * h, 0.16 * w);
    const QPointF centre(0.76 * w, 0.48 * h);
    const auto at = [&](int j) { return centre + QPointF(kFigure[size_t(j)].dx * s, kFigure[size_t(j)].dy * s); };
    for (int i = 0; i < int(kLinks.size()); ++i) {
        const double g = revealWindow(t, 0.45 + 0.15 * i);
        if (g <= 0)
            continue;
        const QPointF a = at(kLinks[size_t(i)].first);
        const QPointF b = at(kLinks[size_t(i)].second);
        out.line("link", a, a + (b - a) * g, atOpacity(accent, 0.2 * fall((a.x() + b.x()) / 2 / w)), {0.9, true});
    }
    std::array<int, 5> order{0, 1, 2, 3, 4};
    // Brightest first: magnitudes 3.1, 2.6, 2.7, 2.1, 1.4 give the order 0, 2, 1, 3, 4, with
    // delays 0, 0.08, 0.16, 0.24 and 0.32.
    std::stable_sort(order.begin(), order.end(), [](int a, int b) { return kFigure[size_t(a)].magnitude > kFigure[size_t(b)].magnitude; });
    for (int rank = 0; rank < int(order.size()); ++rank) {
        const double g = revealWindow(t, 0.4 * rank / 5);
        if (g <= 0)
            continue;
        const Estrela &e = kFigure[size_t(order[size_t(rank)])];
        const QPointF p = at(order[size_t(rank)]);
        const double f = fall(p.x() / w);
        out.disc("halo", p, e.magnitude * 3.2 * g, atOpacity(accent, 0.07 * g * f));
        out.disc("figureStar", p, e.magnitude * g, atOpacity(white, 0.22 * g * f));
    }
}

} // namespace kelvra
