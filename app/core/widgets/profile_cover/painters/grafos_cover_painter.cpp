/*
 * Scatters 24 nodes on a jittered grid, joins each to its two nearest neighbours and runs a
 * highlighted route across them. The node vector is the shared base: edges and route both refer to
 * it by index, row by row. Edges are painted first, then the route, then the nodes, so the discs
 * cover the line ends. The graph is rebuilt on each call, and the fixed seed keeps it the same for
 * a given size.
 */
#include "core/widgets/profile_cover/painters/grafos_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace kelvra {

namespace grafos_cover {
constexpr std::uint64_t kSeed = 23;
constexpr int kColumns = 8;
constexpr int kRows = 3;
// Column and row of each stop, turned into row * kColumns + column: {1, 1} is node 9. The route is
// drawn straight between stops and does not look up the edge list, so a leg need not follow an
// edge.
constexpr std::array<std::pair<int, int>, 8> kRoute{{{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 1}, {5, 1}, {6, 0}, {7, 0}}};
} // namespace grafos_cover

void GrafosCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace grafos_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    SeededRandom random(kSeed);
    std::vector<QPointF> nodes;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            const double jx = random.nextDouble();
            const double jy = random.nextDouble();
            // The jitter moves a node by at most a quarter of a column sideways and 0.225 of a row
            // up or down, so nodes stay within their own grid cells.
            nodes.emplace_back((col + 0.5) * w / kColumns + (jx - 0.5) * w / 16, (row + 0.5) * h / kRows + (jy - 0.5) * 0.45 * h / kRows);
        }
    // Squared distances sort in the same order as distances, so no root is needed.
    const auto d2 = [&](int a, int b) {
        const QPointF d = nodes[size_t(a)] - nodes[size_t(b)];
        return d.x() * d.x() + d.y() * d.y();
    };
    std::vector<std::pair<int, int>> edges;
    const int n = int(nodes.size());
    for (int i = 0; i < n; ++i) {
        std::vector<int> others;
        for (int j = 0; j < n; ++j)
            if (j != i)
                others.push_back(j);
        // The stable sort leaves the lower index first when two distances are equal.
        std::stable_sort(others.begin(), others.end(), [&](int a, int b) { return d2(i, a) < d2(i, b); });
        for (int k = 0; k < 2; ++k) {
            // Storing the smaller index first gives a pair one form from both ends: node 1
            // choosing 9 and node 9 choosing 1 both yield {1, 9}. The search then drops the
            // second, so no edge is painted twice at double strength.
            const std::pair<int, int> e{std::min(i, others[size_t(k)]), std::max(i, others[size_t(k)])};
            if (std::find(edges.begin(), edges.end(), e) == edges.end())
                edges.push_back(e);
        }
    }
    for (const auto &[a, b] : edges) {
        const QPointF pa = nodes[size_t(a)];
        const QPointF pb = nodes[size_t(b)];
        out.line("edge", pa, pb, atOpacity(white, 0.09 * t * fall((pa.x() + pb.x()) / 2 / w)), {0.9});
    }
    const auto routeNode = [&](int k) { return nodes[size_t(kRoute[size_t(k)].second * kColumns + kRoute[size_t(k)].first)]; };
    QPointF head = routeNode(0);
    const QColor routeColour = mix(accent, white, 0.25);
    for (int k = 0; k + 1 < int(kRoute.size()); ++k) {
        // Seven legs share t equally. At t = 0.5 the value is 3.5 - k, so three legs are complete,
        // the fourth is half drawn and head rests at its middle.
        const double e = std::clamp(7 * t - k, 0.0, 1.0);
        if (e <= 0)
            break;
        const QPointF a = routeNode(k);
        const QPointF b = a + (routeNode(k + 1) - a) * e;
        out.line("route", a, b, atOpacity(routeColour, 0.22 * fall((a.x() + b.x()) / 2 / w)), {1.6, true});
        head = b;
    }
    std::vector<bool> onRoute(size_t(n), false);
    for (const auto &[col, row] : kRoute)
        onRoute[size_t(row * kColumns + col)] = true;
    for (int i = 0; i < n; ++i) {
        const QPointF p = nodes[size_t(i)];
        if (onRoute[size_t(i)])
            out.disc("routeNode", p, 3, atOpacity(accent, 0.22 * t * fall(p.x() / w)));
        else
            out.disc("node", p, 2.2, atOpacity(white, 0.1 * t * fall(p.x() / w)));
    }
    // The ring follows the tip of the route and goes away once the animation is complete.
    if (t < 1)
        out.ring("head", head, 6, atOpacity(white, 0.18 * fall(head.x() / w)), {1});
}

} // namespace kelvra
