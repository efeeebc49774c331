/*
 * Keeps a scale and an offset for a content box that matches the view at scale 1, and turns mouse,
 * wheel and pinch input into changes of the two. Zooming goes through zoomBy and dragging through
 * panBy; both end in clampedOffset, as do resizes and the steps of a glide, so the offset stays in
 * its allowed range. pictureRect derives the drawn rectangle from that state at paint time. During
 * a drag the moves build up a smoothed velocity, which the release hands to startGlide.
 */
#include "platform/ui/pan_zoom_view.h"

#include "platform/ui/tokens.h"

#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

namespace kelvra::ui {

namespace {
// A glide slows down on an ease-out curve whose start matches the release speed.
constexpr std::chrono::milliseconds kGlideDuration{600};
constexpr qreal kGlideCurveStartSlope = 3; // OutCubic starts at three times its mean speed
constexpr qreal kMinGlideSpeed = 50;       // px/s; slower releases just stop
constexpr qreal kWheelStepDegrees = 120;   // one notch
constexpr qreal kWheelZoomPerNotch = 1.2;
constexpr qreal kVelocitySmoothing = 0.8;  // weight of the newest movement
} // namespace

PanZoomView::PanZoomView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
}

void PanZoomView::setImage(QImage image)
{
    m_image = std::move(image);
    resetView();
}

void PanZoomView::setLimits(Limits limits)
{
    m_limits = limits;
    // A factor of 1 only re-applies the limits: at scale 4 with a new maximum of 2, the picture
    // shrinks to 2 about the view's centre. minScale must not exceed maxScale, as std::clamp
    // requires.
    zoomBy(1, rect().center());
}

void PanZoomView::resetView()
{
    m_glide.stop();
    m_scale = 1;
    // Zero is also what clampedOffset gives at scale 1, where content and view are the same size.
    m_offset = {};
    update();
}

// Works on each axis alone. For a view 400 wide, scale 2 gives content of 800 and offsets from
// -400 to 0, so a wish of -500 becomes -400; scale 0.5 gives content of 200, fixed at offset 100.
QPointF PanZoomView::clampedOffset(QPointF wish, qreal scale, QSizeF view)
{
    const QSizeF content = view * scale;
    auto axis = [](qreal want, qreal contentLen, qreal viewLen) {
        if (contentLen <= viewLen)
            return (viewLen - contentLen) / 2;
        return std::clamp(want, viewLen - contentLen, qreal(0));
    };
    return {axis(wish.x(), content.width(), view.width()), axis(wish.y(), content.height(), view.height())};
}

QRectF PanZoomView::pictureRect() const
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return {};
    // Contained in the view at scale 1, then carried by the content's scale and offset.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    // The empty strip beside the fitted picture belongs to the content and scales with it. A
    // square picture in a 400 by 300 view is fitted to 300 by 300 with 50 on the left; at scale 2
    // that strip is 100.
    const QPointF inView((width() - fitted.width()) / 2, (height() - fitted.height()) / 2);
    return QRectF(m_offset + inView * m_scale, fitted * m_scale);
}

void PanZoomView::zoomBy(qreal factor, QPointF anchor)
{
    const qreal next = std::clamp(m_scale * factor, m_limits.minScale, m_limits.maxScale);
    // The factor left after the limits: from scale 3, a factor of 2 with a maximum of 4 applies
    // only 4/3. Using the raw factor below would shift the content at a limit.
    const qreal applied = next / m_scale;
    // Keeps the content point under the anchor in place: with offset 0, anchor 100 and factor 2
    // the wish is -100, and the point drawn at 100 is again at -100 + 200 = 100. The clamp may
    // still move it near an edge.
    const QPointF wish = anchor - (anchor - m_offset) * applied;
    m_scale = next;
    m_offset = clampedOffset(wish, m_scale, QSizeF(size()));
    update();
}

void PanZoomView::panBy(QPointF delta)
{
    m_offset = clampedOffset(m_offset + delta, m_scale, QSizeF(size()));
    update();
}

bool PanZoomView::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        gesture(static_cast<QGestureEvent *>(event));
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *native = static_cast<QNativeGestureEvent *>(event);
        if (native->gestureType() == Qt::ZoomNativeGesture) {
            // The value is the change since the last event, so 0.05 means a factor of 1.05.
            zoomBy(1 + native->value(), native->position());
            return true;
        }
    }
    return QWidget::event(event);
}

void PanZoomView::gesture(QGestureEvent *event)
{
    if (auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture))) {
        if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
            zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
        if (pinch->changeFlags() & QPinchGesture::CenterPointChanged)
            panBy(pinch->centerPoint() - pinch->lastCenterPoint());
        event->accept(pinch);
    }
}

void PanZoomView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The glide writes m_offset from its own start point, so left running it would overwrite the
    // drag.
    m_glide.stop();
    m_dragging = true;
    m_lastPos = event->position();
    m_lastMs = AnimationDriver::instance().now();
    m_velocity = {};
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PanZoomView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPointF delta = event->position() - m_lastPos;
    const qint64 now = AnimationDriver::instance().now();
    // At least 1 ms, so that two moves within the same millisecond don't divide by zero.
    const qreal seconds = std::max<qint64>(now - m_lastMs, 1) / 1000.0;
    // In px/s. From rest, 10 px in 10 ms (1000 px/s) gives 800, and a second such move gives 960.
    m_velocity = m_velocity * (1 - kVelocitySmoothing) + (delta / seconds) * kVelocitySmoothing;
    m_lastPos = event->position();
    m_lastMs = now;
    panBy(delta);
    event->accept();
}

void PanZoomView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    startGlide(m_velocity);
    event->accept();
}

void PanZoomView::startGlide(QPointF velocity)
{
    if (std::hypot(velocity.x(), velocity.y()) < kMinGlideSpeed)
        return;
    m_glideFrom = m_offset;
    // The distance that makes the curve's first speed equal the release speed: 1000 px/s gives
    // 1000 * 0.6 / 3 = 200 px.
    m_glideBy = velocity * (qreal(kGlideDuration.count()) / 1000 / kGlideCurveStartSlope);
    m_glide.start(
        [this] {
            m_offset = clampedOffset(m_glideFrom + m_glideBy * m_glide.value(), m_scale, QSizeF(size()));
            update();
        },
        0, 1, kGlideDuration, {.easing = QEasingCurve::OutCubic});
}

void PanZoomView::wheelEvent(QWheelEvent *event)
{
    const qreal notches = event->angleDelta().y() / kWheelStepDegrees;
    // A power makes equal turns cancel out: one notch up is 1.2 and one down is 1 / 1.2, so both
    // together restore the scale unless a limit cut in. Half a notch gives about 1.095.
    if (notches != 0)
        zoomBy(std::pow(kWheelZoomPerNotch, notches), event->position());
    event->accept();
}

void PanZoomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_offset = clampedOffset(m_offset, m_scale, QSizeF(size()));
}

void PanZoomView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(pictureRect(), m_image);
}

} // namespace kelvra::ui

#include "moc_pan_zoom_view.cpp"
