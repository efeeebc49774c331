#pragma once
// The measures of the round wheel for a side and a segment count, apart from painting so
// that drawing and hit testing derive from one place. Angles here are radians, 0 at three
// o'clock and growing clockwise (as the screen's y axis grows downwards); Qt's arcs run the
// other way in sixteenths of a degree, which qtAngle converts to.

#include <QPointF>
#include <optional>

namespace kelvra {

struct WheelGeometry {
    double size = 0;
    int count = 0;
    double stroke = 0;        // size × 0.085 held to 10 … 24
    double outerPad = 0;      // stroke × 0.95 + 4
    double radius = 0;        // of the ring's centre line
    double innerDiameter = 0; // side of the box the centre content is laid out in
    double gap = 0;           // between segments, in radians

    [[nodiscard]] static WheelGeometry of(double size, int count);
    // 0 for at most one segment; 0.07, 0.04, 0.022 or 0.012 by count, never above 45 % of a slot.
    [[nodiscard]] static double gapFor(int count);

    [[nodiscard]] double slot() const;
    // Where segment i's drawn arc starts: i × slot − π/2 + gap/2.
    [[nodiscard]] double segmentStart(int index) const;
    [[nodiscard]] double segmentSweep() const { return slot() - gap; }
    // The segment under a point of the wheel's square: each owns its whole slot (no dead
    // zone between segments), within a band wider than the ring on both sides; none
    // without segments or off the band.
    [[nodiscard]] std::optional<int> hitIndex(QPointF point) const;

    // A clockwise angle in radians as Qt's arc angle (counter-clockwise, 1/16 degree).
    [[nodiscard]] static int qtAngle(double clockwiseRadians);
};

} // namespace kelvra
