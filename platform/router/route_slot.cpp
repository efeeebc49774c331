/*
 * Shows one page or modal content and plays its entrance and exit with a picture in place of the
 * live widget. Starting a transition grabs the content and parks it; each animation value is
 * stored and schedules a repaint, which draws from it. A natural end and a forced one meet in
 * endAnimation(), which reports each run once. The transition has to be set before animate(), or
 * there is nothing to play.
 */
#include "platform/router/route_slot.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra::detail {

RouteSlot::RouteSlot(quint64 id, QWidget *parent) : QWidget(parent), m_id(id)
{
    // Stays linear because PageTransition::progress() applies the curve; easing here as well would
    // apply it twice.
    m_animation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_linear = value.toReal();
        update();
    });
    connect(&m_animation, &QVariantAnimation::finished, this, &RouteSlot::endAnimation);
}

void RouteSlot::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    m_content = content;
    if (!content)
        return;
    content->setParent(this);
    layoutContent();
    content->show();
}

void RouteSlot::setModal(const ModalRoute &route)
{
    m_modal = true;
    m_barrierColor = route.barrierColor;
    // contentRect() calls the placement without a check, so an empty one is replaced here.
    m_placement = route.placement ? route.placement : ModalRoute::centered();
    setAccessibleName(route.barrierLabel);
    update();
}

QRect RouteSlot::contentRect() const
{
    if (!m_modal || !m_content)
        return rect();
    return m_placement(rect(), *m_content);
}

void RouteSlot::layoutContent()
{
    // A resize during a transition must not bring the parked content back into view.
    if (m_content && !m_animating)
        m_content->setGeometry(contentRect());
}

bool RouteSlot::animate(TransitionDirection direction)
{
    // Ends a running transition first, so its animationFinished is emitted before the new one
    // starts.
    finishAnimation();
    const int duration = m_transition ? m_transition->durationMs(direction) : 0;
    if (duration <= 0 || !m_content)
        return false;
    // An earlier exit may have left the content parked. It has to be back at its resting size
    // before the grab, and before m_animating is set, since layoutContent() does nothing after
    // that.
    layoutContent();
    m_content->show();
    m_snapshot = m_content->grab();
    // Parked outside the slot: not painted and not clickable while the snapshot moves,
    // yet never hidden, so the content sees no hide and show around its entrance.
    m_content->move(-m_content->width() - 1, -m_content->height() - 1);
    m_direction = direction;
    m_animating = true;
    m_linear = direction == TransitionDirection::Forward ? 0.0 : 1.0;
    m_animation.setDuration(duration);
    m_animation.setStartValue(m_linear);
    m_animation.setEndValue(direction == TransitionDirection::Forward ? 1.0 : 0.0);
    m_animation.start();
    update();
    return true;
}

void RouteSlot::finishAnimation()
{
    if (!m_animating)
        return;
    // Stopping before the end emits no finished signal, so the end is run by hand.
    m_animation.stop();
    endAnimation();
}

void RouteSlot::endAnimation()
{
    if (!m_animating)
        return;
    m_animating = false;
    m_linear = m_direction == TransitionDirection::Forward ? 1.0 : 0.0;
    m_snapshot = QPixmap();
    // After an exit the content stays parked, so it does not flash back into view.
    if (m_direction == TransitionDirection::Forward)
        layoutContent();
    update();
    Q_EMIT animationFinished();
}

void RouteSlot::paintEvent(QPaintEvent *)
{
    if (!m_modal && !m_animating)
        return;
    QPainter painter(this);
    const TransitionProgress progress = m_transition ? m_transition->progress(m_linear, m_direction)
                                                     : TransitionProgress{m_linear, m_linear, m_direction};
    if (m_modal) {
        QColor barrier = m_barrierColor;
        // Clamped since the curve may overshoot: a barrier alpha of 0.5 at curved 0.4 paints at
        // 0.2.
        const qreal shown = m_animating ? std::clamp(progress.curved, 0.0, 1.0) : 1.0;
        barrier.setAlphaF(float(barrier.alphaF() * shown));
        painter.fillRect(rect(), barrier);
    }
    if (m_animating && m_transition && !m_snapshot.isNull()) {
        painter.save();
        m_transition->paint(painter, m_snapshot, QRectF(contentRect()), progress);
        painter.restore();
    }
}

void RouteSlot::resizeEvent(QResizeEvent *)
{
    layoutContent();
}

void RouteSlot::mousePressEvent(QMouseEvent *event)
{
    if (!m_modal || event->button() != Qt::LeftButton) {
        // An ignored event goes on to the parent widget, so other buttons and clicks on a page are
        // not swallowed here.
        event->ignore();
        return;
    }
    m_pressOnBarrier = !contentRect().contains(event->position().toPoint());
    event->accept();
}

void RouteSlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_modal || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Press and release must both fall outside the content, so a drag that starts in it and ends
    // on the barrier is no tap.
    const bool onBarrier = m_pressOnBarrier && !contentRect().contains(event->position().toPoint());
    m_pressOnBarrier = false;
    event->accept();
    if (onBarrier)
        Q_EMIT barrierTapped();
}

} // namespace kelvra::detail

#include "moc_route_slot.cpp"
