/*
 * Builds a tiling of eight squares, each with a quarter circle, and paints as much of it as the
 * progress allows. buildSteps works in unit coordinates and needs no cover size, so steps() can
 * keep one result for all painters. draw maps those units to the cover and reveals the steps
 * strictly in order, each arc starting where the previous one ended.
 */
#include "core/widgets/profile_cover/painters/fibonacci_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace fibonacci_cover {
namespace {
constexpr std::array<int, 8> kSides{1, 1, 2, 3, 5, 8, 13, 21};
constexpr int kStepCount = int(kSides.size());

// Grows a bounding box by placing each square against one of its sides, while from carries the end
// of one arc to the start of the next. The order of sides matters, because each new square must
// have from as a corner.
std::vector<Step> buildSteps()
{
    std::vector<Step> steps;
    QRectF box(0, 0, 1, 1);
    QPointF from(0, 1);
    for (int i = 0; i < kStepCount; ++i) {
        const double side = kSides[size_t(i)];
        QRectF square(0, 0, 1, 1);
        if (i > 0) {
            // The sides repeat as right, below, left, above. The box goes from 1x1 to 2x1, 2x3,
            // 5x3 and 5x8, so its touching edge equals the next side length each time.
            switch ((i - 1) % 4) {
            case 0: square = QRectF(box.right(), box.top(), side, side); break;   // right
            case 1: square = QRectF(box.left(), box.bottom(), side, side); break; // below
            case 2: square = QRectF(box.left() - side, box.top(), side, side); break; // left
            default: square = QRectF(box.left(), box.top() - side, side, side); break; // above
            }
            box = box.united(square);
        }
        const std::array<QPointF, 4> corners{square.topLeft(), square.topRight(), square.bottomRight(), square.bottomLeft()};
        int startCorner = 0;
        for (int c = 0; c < 4; ++c)
            if (std::abs(corners[size_t(c)].x() - from.x()) < 1e-9 && std::abs(corners[size_t(c)].y() - from.y()) < 1e-9)
                startCorner = c;
        // Corners are listed clockwise on screen, so adding 2 gives the opposite one. The first
        // square runs from (0, 1) to (1, 0).
        const QPointF to = corners[size_t((startCorner + 2) % 4)];
        Step step;
        step.square = square;
        step.radius = side;
        // Both remaining corners could be the centre of a quarter circle; the one with a positive
        // sweep is kept, so all arcs turn the same way. For the first square, centre (1, 1) gives
        // -pi/2 - pi, which wraps to +pi/2, while (0, 0) gives -pi/2 and is rejected.
        for (int c : {(startCorner + 1) % 4, (startCorner + 3) % 4}) {
            const QPointF centre = corners[size_t(c)];
            const double a0 = std::atan2(from.y() - centre.y(), from.x() - centre.x());
            const double a1 = std::atan2(to.y() - centre.y(), to.x() - centre.x());
            double sweep = a1 - a0;
            while (sweep > std::numbers::pi)
                sweep -= 2 * std::numbers::pi;
            while (sweep <= -std::numbers::pi)
                sweep += 2 * std::numbers::pi;
            if (sweep > 0) {
                step.centre = centre;
                step.start = a0;
                step.sweep = sweep;
            }
        }
        steps.push_back(step);
        from = to;
    }
    return steps;
}
} // namespace

const std::vector<Step> &steps()
{
    // A function-local static is built on the first call, and C++ guarantees that concurrent first
    // calls build it once.
    static const std::vector<Step> built = buildSteps();
    return built;
}
} // namespace fibonacci_cover

void FibonacciCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    const double t = easeInOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor arcColour = mix(spec().accent, white, 0.3);
    // The finished tiling is 21 units high, from y = -5 to 16, and its right edge is at x = 10.
    // The mapping therefore fills the full height and puts that edge at 0.97 of the width.
    const double c = h / 21;
    const auto map = [&](QPointF p) { return QPointF(p.x() * c + 0.97 * w - 10 * c, (p.y() + 5) * c); };
    const auto &steps = fibonacci_cover::steps();
    for (int i = 0; i < int(steps.size()); ++i) {
        // Each of the eight steps takes an eighth of t. At t = 0.5 steps 0 to 3 are complete and
        // step 4 gets 0, which ends the loop.
        const double e = std::clamp(8 * t - i, 0.0, 1.0);
        if (e <= 0)
            break;
        const fibonacci_cover::Step &s = steps[size_t(i)];
        const QRectF square(map(s.square.topLeft()), map(s.square.bottomRight()));
        const double f = fall(square.center().x() / w);
        out.strokeRect("square", square, atOpacity(white, 0.12 * e * f), {1});
        out.arc("arc", map(s.centre), s.radius * c, s.start, e * s.sweep, atOpacity(arcColour, 0.22 * f), {2, true});
    }
}

} // namespace kelvra
