/*
 * Reveals a timeline from left to right behind one moving edge at t * w. The axis and the era
 * bands are cut at that edge, while ticks and events appear whole once it reaches them. Event
 * positions come from a fixed seed, so they stay put as the edge advances.
 */
#include "core/widgets/profile_cover/painters/tempo_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>

namespace kelvra {

namespace tempo_cover {
constexpr std::uint64_t kSeed = 31;
constexpr std::array<std::pair<double, double>, 3> kEras{{{0.04, 0.31}, {0.31, 0.62}, {0.62, 0.97}}};
constexpr double kTickStep = 14;
constexpr int kEvents = 9;
} // namespace tempo_cover

void TempoCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace tempo_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const double edge = t * w;
    const double c = 0.66 * h;
    for (int i = 0; i < int(kEras.size()); ++i) {
        const auto [from, to] = kEras[size_t(i)];
        const double right = std::min(to * w, edge);
        if (right <= from * w)
            continue;
        out.fillRect("era", QRectF(QPointF(from * w + 2, c + 6), QPointF(right - 2, c + 11)),
                     atOpacity(i == 1 ? white : accent, 0.08 * fall((from + to) / 2)));
    }
    int n = 0;
    for (double x = kTickStep; x < edge; x += kTickStep, ++n) {
        // Each fifth tick is long: n = 4 is x = 70, then 140.
        const bool major = n % 5 == 4;
        const double half = major ? 7 : 3.5;
        out.line(major ? "majorTick" : "minorTick", {x, c - half}, {x, c + half}, atOpacity(white, (major ? 0.12 : 0.06) * fall(x / w)),
                 {1.0});
    }
    out.line("axis", {0, c}, {edge, c}, atOpacity(white, 0.12), {1.3, true});
    SeededRandom random(kSeed);
    for (int j = 0; j < kEvents; ++j) {
        // All three numbers are taken before the skip below, so an event uses the same part of the
        // sequence wherever the edge is.
        const double u1 = random.nextDouble();
        const double u2 = random.nextDouble();
        const double u3 = random.nextDouble();
        // The jitter covers at most 0.7 of a ninth for u1 up to 1, which keeps events in order and
        // apart: the first ends by about 0.138, the second starts at about 0.168.
        const double xf = 0.07 + 0.88 * (j + 0.7 * u1) / kEvents;
        const double x = xf * w;
        if (x > edge)
            continue;
        const double v = fall(xf);
        const double len = (0.18 + 0.28 * u2) * h;
        // One event in three hangs below the axis, shortened: with h = 200 and u2 = 0.5, len is
        // 64, so y is 68 above or 167.2 below.
        const double y = j % 3 == 2 ? c + 0.55 * len : c - len;
        out.line("stem", {x, c}, {x, y}, atOpacity(white, 0.09 * v), {1.0});
        out.disc("event", {x, y}, 2.6, atOpacity(accent, 0.22 * v));
        out.disc("axisDot", {x, c}, 2, atOpacity(white, 0.14 * v));
        out.line("caption", {x + 7, y}, {x + 7 + 16 + 22 * u3, y}, atOpacity(white, 0.11 * v), {1.6, true});
    }
}

} // namespace kelvra
