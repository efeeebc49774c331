/*
 * Derives the ring's measures from a side and a segment count, and maps points back to segments.
 * The measures are filled in order by of(), as radius needs the padding, and the padding needs the
 * stroke.
 */
#include "features/screens/study_cycle/widgets/home/cycle_wheel_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kStrokeShare = 0.085;
constexpr double kStrokeMin = 10;
constexpr double kStrokeMax = 24;
constexpr double kPadShare = 0.95;
constexpr double kPadExtra = 4;
constexpr double kInnerClearance = 10;
constexpr double kGapSlotCap = 0.45;
constexpr double kBandInside = 1.2;
constexpr double kBandOutside = 1.4;
} // namespace

WheelGeometry WheelGeometry::of(double size, int count)
{
    WheelGeometry g;
    g.size = size;
    g.count = std::max(0, count);
    // A size of 200 gives stroke 17, padding 20.15 and radius 79.85.
    g.stroke = std::clamp(size * kStrokeShare, kStrokeMin, kStrokeMax);
    g.outerPad = g.stroke * kPadShare + kPadExtra;
    g.radius = size / 2 - g.outerPad;
    g.innerDiameter = (g.radius - g.stroke / 2 - kInnerClearance) * 2;
    g.gap = gapFor(g.count);
    return g;
}

double WheelGeometry::gapFor(int count)
{
    if (count <= 1)
        return 0;
    const double base = count <= 16 ? 0.07 : count <= 40 ? 0.04 : count <= 80 ? 0.022 : 0.012;
    // The cap matters for very full rings: at 300 segments it lowers the gap from 0.012 to about
    // 0.0094, so the sweep stays positive.
    return std::min(base, kTwoPi / count * kGapSlotCap);
}

double WheelGeometry::slot() const
{
    return count > 0 ? kTwoPi / count : kTwoPi;
}

double WheelGeometry::segmentStart(int index) const
{
    return index * slot() - std::numbers::pi / 2 + gap / 2;
}

std::optional<int> WheelGeometry::hitIndex(QPointF point) const
{
    if (count < 1)
        return std::nullopt;
    const double vx = point.x() - size / 2;
    const double vy = point.y() - size / 2;
    const double d = std::hypot(vx, vy);
    if (d < radius - kBandInside * stroke || d > radius + kBandOutside * stroke)
        return std::nullopt;
    // Turns zero to twelve o'clock. Nine o'clock becomes 3π/2, which with 4 segments is index 3.
    double angle = std::atan2(vy, vx) + std::numbers::pi / 2;
    if (angle < 0)
        angle += kTwoPi;
    const int index = int(std::floor(angle / kTwoPi * count));
    // Guards against rounding that would yield count itself just before twelve o'clock.
    return std::clamp(index, 0, count - 1);
}

int WheelGeometry::qtAngle(double clockwiseRadians)
{
    // Twelve o'clock, −π/2, becomes 90 × 16 = 1440.
    return int(std::lround(-clockwiseRadians * 180.0 / std::numbers::pi * 16.0));
}

} // namespace kelvra
