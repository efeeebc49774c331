#pragma once
// Painting helpers shared by the generative painters (covers, frames, rings, charts):
// angles in radians growing clockwise from +x (the painters' convention) turned into Qt's
// counter-clockwise degrees, a clockwise sweep gradient, a Gaussian blur of a stroke drawn
// on an offscreen image, a polyline cut at a length measured along it, hand-made dashes,
// the easing curves the painters name (exact formulas, not bezier approximations), and one
// small deterministic generator for every seeded layout.

#include <QColor>
#include <QConicalGradient>
#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPainter;

namespace kelvra::ui::canvas {

// Qt's drawArc/arcTo measure counter-clockwise in degrees; our angles run clockwise in radians.
[[nodiscard]] double qtDegrees(double clockwiseRadians);
// drawArc's unit: 1/16 of a degree, rounded.
[[nodiscard]] int qtSixteenths(double clockwiseRadians);

// A sweep gradient whose stops run clockwise from startAngle to endAngle (radians,
// clockwise from +x). Qt's conical gradient runs counter-clockwise over a full turn, so the
// stops are mirrored and mapped onto the swept part of the turn; outside the sweep the end
// colours hold (clamp).
[[nodiscard]] QConicalGradient sweepGradient(QPointF centre, double startAngle, double endAngle,
                                             const std::vector<std::pair<double, QColor>> &stops);

// "Normal blur sigma N": draw paints an alpha mask (black where the stroke is) in logical
// coordinates; the result is the colour where the blurred mask is, an image of size plus
// 3·sigma on every side at the given scale, to be drawn at (−reach, −reach) scaled by 1/scale.
struct BlurredLayer {
    QImage image;
    double reach = 0;
    double scale = 1;
};
[[nodiscard]] BlurredLayer blurredStroke(QSizeF size, double sigma, const QColor &colour, double scale,
                                         const std::function<void(QPainter &)> &draw);
void drawBlurred(QPainter &painter, const BlurredLayer &layer);

// The first `length` of a polyline measured along it (a point list; a length at or past the
// whole returns the whole, zero or less returns the first point alone).
[[nodiscard]] QPolygonF polylinePrefix(const QPolygonF &points, double length);
[[nodiscard]] double polylineLength(const QPolygonF &points);

// Dashes along the segment a → b: `dash` long every `period`, the last one cut at b.
[[nodiscard]] std::vector<std::pair<QPointF, QPointF>> dashes(QPointF a, QPointF b, double dash, double period);

// The easing curves, exact.
[[nodiscard]] double easeOutCubic(double t);
[[nodiscard]] double easeInOutCubic(double t);
[[nodiscard]] double easeOutQuart(double t);
[[nodiscard]] double easeOutBack(double t);

// The reveal window of an element with start delay d at progress t: (t − d)/(1 − d) in 0..1.
[[nodiscard]] double revealWindow(double t, double delay);

// A colour mixed p toward another (linear in the channels), and a colour at an opacity.
[[nodiscard]] QColor mix(const QColor &from, const QColor &to, double p);
[[nodiscard]] QColor atOpacity(QColor c, double opacity);

// The seeded generator of every scattered layout (SplitMix64): the same seed gives the same
// draws on every platform and build. Changing it moves every layout drawn from it.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : m_state(seed) {}
    // Uniform in [0, 1), 53 bits.
    [[nodiscard]] double nextDouble();
    // Uniform integer in [0, n) for n ≥ 1.
    [[nodiscard]] int nextInt(int n);

private:
    std::uint64_t next();
    std::uint64_t m_state;
};

} // namespace kelvra::ui::canvas
