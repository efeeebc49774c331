#pragma once
// The "fibonacci" cover: the squares of sides 1, 1, 2 … 21 and the spiral of quarter circles
// through them, step after step. The steps are computed once per process.

#include "core/widgets/profile_cover/profile_cover_painter.h"

#include <QPointF>
#include <QRectF>
#include <vector>

namespace kelvra {

KELVRA_COVER_PAINTER(FibonacciCoverPainter);

namespace fibonacci_cover {
// One square of the tiling in its own unit coordinates (y down) and the arc it carries.
struct Step {
    QRectF square;
    QPointF centre;
    double radius = 0;
    double start = 0; // radians, clockwise from +x
    double sweep = 0;
};
[[nodiscard]] const std::vector<Step> &steps();
} // namespace fibonacci_cover

} // namespace kelvra
