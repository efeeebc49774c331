#pragma once
// Draws a score ring for a progress: the track, and from the top clockwise the blurred
// glow, the arc in a sweep gradient and a white dot at its end. Only the track at 0.

#include <QColor>
#include <QImage>
#include <QSizeF>

class QPainter;

namespace kelvra {

class SimRingPainter {
public:
    static constexpr double kGlowOpacity = 0.35;
    static constexpr double kGlowSigma = 6;
    static constexpr double kDotRadius = 0.32;   // of the stroke width
    static constexpr double kDotOpacity = 0.9;
    static constexpr double kGradientFrom = 0.65; // opacity of the gradient's first colour
    static constexpr double kGradientHold = 0.6;  // stop where the full colour is reached

    SimRingPainter(double progress, QColor color, qreal strokeWidth);

    // Whether a painter differs from the one drawn before (progress, colour or stroke).
    [[nodiscard]] bool shouldRepaint(const SimRingPainter &previous) const;
    void paint(QPainter &painter, const QSizeF &size) const;

    // The circle of the arc's centre line and the end of the arc, for a square of side.
    [[nodiscard]] qreal radiusFor(qreal side) const { return side / 2 - m_stroke; }
    [[nodiscard]] QPointF endPoint(const QSizeF &size) const;

private:
    [[nodiscard]] QImage glow(const QSizeF &size, qreal dpr) const;
    [[nodiscard]] QImage cachedGlow(const QSizeF &size, qreal dpr) const;

    double m_progress;
    QColor m_color;
    qreal m_stroke;
};

} // namespace kelvra
