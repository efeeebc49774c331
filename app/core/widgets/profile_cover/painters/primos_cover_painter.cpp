/*
 * Draws a growing prefix of a square spiral and marks the cells whose number is prime. Two tables,
 * cell positions and prime flags, share the index k; each is built once and then only read.
 * Progress sets n, the count of cells reached, where both the path and the primes stop. n must not
 * exceed kCells, the length of both tables.
 */
#include "core/widgets/profile_cover/painters/primos_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace primos_cover {
namespace {
constexpr int kSieveTop = 1090;

std::vector<QPoint> espiral()
{
    std::vector<QPoint> cells;
    cells.reserve(kCells);
    QPoint at(0, 0);
    QPoint dir(1, 0);
    cells.push_back(at);
    int leg = 1;
    while (int(cells.size()) < kCells) {
        // Two legs share each length before it grows: 1, 1, 2, 2, 3, 3. The size test sits in each
        // loop so that the walk stops at exactly kCells, even inside a leg.
        for (int twice = 0; twice < 2 && int(cells.size()) < kCells; ++twice) {
            for (int s = 0; s < leg && int(cells.size()) < kCells; ++s) {
                at += dir;
                cells.push_back(at);
            }
            // A quarter turn: (1, 0) becomes (0, 1), which is down on screen.
            dir = QPoint(-dir.y(), dir.x());
        }
        ++leg;
    }
    return cells;
}

std::vector<bool> crivo()
{
    std::vector<bool> composite(kSieveTop + 1, false);
    // Multiples below i * i already fell to a smaller factor, and i ends at 33, since 34 * 34 is
    // 1156.
    for (int i = 2; i * i <= kSieveTop; ++i)
        if (!composite[size_t(i)])
            for (int j = i * i; j <= kSieveTop; j += i)
                composite[size_t(j)] = true;
    std::vector<bool> flags(kCells, false);
    // The sieve leaves 0 and 1 unmarked, so the number 1 has to be ruled out by its own test.
    for (int k = 0; k < kCells; ++k)
        flags[size_t(k)] = k + 1 >= 2 && !composite[size_t(k + 1)];
    return flags;
}
} // namespace

const std::vector<QPoint> &cells()
{
    static const std::vector<QPoint> built = espiral();
    return built;
}

const std::vector<bool> &primeFlags()
{
    static const std::vector<bool> built = crivo();
    return built;
}
} // namespace primos_cover

void PrimosCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace primos_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const QPointF origin(0.66 * w, 0.4 * h);
    const double s = h / 7;
    const int n = int(std::floor(kCells * t));
    const auto &spiral = cells();
    const auto &prime = primeFlags();
    const auto at = [&](int k) { return origin + s * QPointF(spiral[size_t(k)]); };
    if (n > 1) {
        std::vector<QPointF> path;
        path.reserve(size_t(n));
        for (int k = 0; k < n; ++k)
            path.push_back(at(k));
        out.polyline("path", std::move(path), atOpacity(white, 0.1), {0.6, false, true, true});
    }
    for (int k = 0; k < n; ++k) {
        if (!prime[size_t(k)])
            continue;
        const QPointF p = at(k);
        if (p.x() < -6 || p.x() > w + 6 || p.y() < -6 || p.y() > h + 6)
            continue;
        const double v = fall(p.x() / w);
        if (v <= 0.2)
            continue;
        // Age runs over the last tenth of the table: a cell 54 places behind n gives about 0.5,
        // and halos stop from 104 places behind.
        const double age = std::clamp((n - k) / 108.9, 0.0, 1.0);
        const double fresh = 1 - age;
        if (fresh > 0.05)
            out.disc("halo", p, 0.34 * s, atOpacity(accent, 0.1 * fresh * v));
        out.disc("prime", p, 2.2, atOpacity(mix(accent, white, 0.25 + 0.4 * fresh), (0.18 + 0.04 * fresh) * v));
    }
}

} // namespace kelvra
