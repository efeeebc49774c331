/*
 * Turns an animation position into a painted frame. The position is clamped and run through the
 * curve of its direction, and a strategy then draws a snapshot of the content from the result.
 * Painting keeps no state between frames, but the strategies leave opacity and transform changed
 * on the painter, so the caller saves and restores it around the call. Reduced motion acts through
 * the duration alone: it becomes zero, and the curves and paint code stay the same.
 */
#include "platform/router/page_transition.h"

#include <QPainter>
#include <QPixmap>
#include <atomic>

namespace kelvra {

namespace {
// Shared by all transitions; atomic, so setting it on one thread while another reads it is no data
// race.
std::atomic<bool> g_reducedMotion{false};

// A curve may overshoot 0..1, which suits a position or a scale but is out of range for an
// opacity.
qreal clampedOpacity(qreal v)
{
    return std::clamp(v, 0.0, 1.0);
}
} // namespace

// m_reverseCurve may read m_curve here because m_curve is declared, and so initialized, before it;
// the curve parameter is already moved from by then.
PageTransition::PageTransition(std::chrono::milliseconds forward, std::chrono::milliseconds reverse,
                               QEasingCurve curve, std::optional<QEasingCurve> reverseCurve)
    : m_forward(forward), m_reverse(reverse), m_curve(std::move(curve)),
      // Without its own reverse curve a transition leaves along its entrance curve: one
      // curved value driven back down.
      m_reverseCurve(reverseCurve ? std::move(*reverseCurve) : m_curve)
{
}

int PageTransition::durationMs(TransitionDirection direction) const
{
    if (reducedMotion())
        return 0;
    const auto ms = direction == TransitionDirection::Forward ? m_forward : m_reverse;
    // A negative duration counts as zero, which RouteSlot::animate() takes as nothing to play.
    return int(std::max<std::chrono::milliseconds::rep>(0, ms.count()));
}

TransitionProgress PageTransition::progress(qreal linear, TransitionDirection direction) const
{
    const qreal t = std::clamp(linear, 0.0, 1.0);
    // On the way out linear itself falls from 1 to 0, so the curve is not inverted: with InQuad,
    // linear 0.5 gives curved 0.25 in both directions.
    const QEasingCurve &curve = direction == TransitionDirection::Forward ? m_curve : m_reverseCurve;
    return {t, curve.valueForProgress(t), direction};
}

void PageTransition::setReducedMotion(bool reduced)
{
    g_reducedMotion.store(reduced);
}

bool PageTransition::reducedMotion()
{
    return g_reducedMotion.load();
}

NoTransition::NoTransition() : PageTransition(std::chrono::milliseconds(0), std::chrono::milliseconds(0)) {}

void NoTransition::paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
                         const TransitionProgress &) const
{
    painter.drawPixmap(target, snapshot, QRectF(snapshot.rect()));
}

void FadeTransition::paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
                           const TransitionProgress &progress) const
{
    painter.setOpacity(clampedOpacity(progress.curved));
    painter.drawPixmap(target, snapshot, QRectF(snapshot.rect()));
}

SlideTransition::SlideTransition(QPointF from, bool fade, std::chrono::milliseconds forward,
                                 std::chrono::milliseconds reverse, QEasingCurve curve, std::optional<QEasingCurve> reverseCurve)
    : PageTransition(forward, reverse, std::move(curve), std::move(reverseCurve)), m_from(from), m_fade(fade)
{
}

void SlideTransition::paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
                            const TransitionProgress &progress) const
{
    // The share of the offset still to go. With from (0, 0.04), a height of 500 and curved 0.25,
    // rest is 0.75 and the content sits 15 below its place; at curved 1.1 it is 2 above it.
    const qreal rest = 1.0 - progress.curved;
    const QPointF offset(m_from.x() * target.width() * rest, m_from.y() * target.height() * rest);
    if (m_fade)
        painter.setOpacity(clampedOpacity(progress.curved));
    painter.drawPixmap(target.translated(offset), snapshot, QRectF(snapshot.rect()));
}

ScaleTransition::ScaleTransition(qreal fromScale, bool fade, std::chrono::milliseconds forward,
                                 std::chrono::milliseconds reverse, QEasingCurve curve, std::optional<QEasingCurve> reverseCurve)
    : PageTransition(forward, reverse, std::move(curve), std::move(reverseCurve)), m_fromScale(fromScale), m_fade(fade)
{
}

void ScaleTransition::paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
                            const TransitionProgress &progress) const
{
    // From 0.9, curved 0.5 gives 0.95; an overshoot to 1.1 gives 1.01, slightly larger than at
    // rest.
    const qreal scale = m_fromScale + (1.0 - m_fromScale) * progress.curved;
    // The fade follows linear, not curved, so it stays even in time while the scale eases or
    // overshoots.
    if (m_fade)
        painter.setOpacity(clampedOpacity(progress.linear));
    const QPointF centre = target.center();
    // These three calls act on a drawn point in reverse order: the centre goes to the origin, the
    // scale applies, and the centre goes back, so it stays fixed.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, snapshot, QRectF(snapshot.rect()));
}

CustomTransition::CustomTransition(PaintFn paint, std::chrono::milliseconds forward,
                                   std::chrono::milliseconds reverse, QEasingCurve curve, std::optional<QEasingCurve> reverseCurve)
    : PageTransition(forward, reverse, std::move(curve), std::move(reverseCurve)), m_paint(std::move(paint))
{
}

void CustomTransition::paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
                             const TransitionProgress &progress) const
{
    // Calling an empty std::function throws, so without a paint function nothing is drawn.
    if (m_paint)
        m_paint(painter, snapshot, target, progress);
}

} // namespace kelvra
