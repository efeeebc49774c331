/*
 * Builds the two easing curves from their control points, each once, and hands out copies.
 */
#include "core/motion/sim_motion.h"

#include <QPointF>

namespace kelvra::sim_motion {

namespace {
QEasingCurve simBezier(QPointF c1, QPointF c2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The spline starts implicitly at (0, 0); ending the segment at (1, 1) makes the animation
    // finish exactly on its target value.
    curve.addCubicBezierSegment(c1, c2, QPointF(1, 1));
    return curve;
}
} // namespace

QEasingCurve easeOutCubic()
{
    static const QEasingCurve curve = simBezier(QPointF(0.215, 0.61), QPointF(0.355, 1.0));
    return curve;
}

QEasingCurve easeOutQuart()
{
    static const QEasingCurve curve = simBezier(QPointF(0.165, 0.84), QPointF(0.44, 1.0));
    return curve;
}

} // namespace kelvra::sim_motion
