#include "core/widgets/celebration_entrance.h"

namespace kelvra {

namespace {
// A linear fade that is complete at `share` of the entrance and then stays.
QEasingCurve fadeDoneAt(qreal share)
{
    if (share >= 1)
        return QEasingCurve(QEasingCurve::Linear);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(share / 3, 1.0 / 3), QPointF(2 * share / 3, 2.0 / 3), QPointF(share, 1));
    curve.addCubicBezierSegment(QPointF(share + (1 - share) / 3, 1), QPointF(share + 2 * (1 - share) / 3, 1), QPointF(1, 1));
    return curve;
}
} // namespace

ui::EntranceSpec celebrationEntrance(std::chrono::milliseconds delay, std::chrono::milliseconds fade,
                                     std::chrono::milliseconds motion, QEasingCurve curve, qreal slide, qreal scale)
{
    // One entrance runs as long as the longer of its fade and its motion.
    ui::EntranceSpec spec;
    spec.delay = delay;
    spec.duration = std::max(fade, motion);
    spec.curve = curve;
    spec.fadeCurve = fadeDoneAt(qreal(fade.count()) / qreal(spec.duration.count()));
    spec.fadeFrom = 0;
    spec.slideFromFraction = QPointF(0, slide);
    spec.scaleFrom = scale;
    return spec;
}

} // namespace kelvra
