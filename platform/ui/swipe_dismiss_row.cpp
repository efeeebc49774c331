/*
 * Slides a content widget left with the pointer and, on release, either brings it back or asks for
 * an answer and folds the row away. The content receives the mouse events, so eventFilter() reads
 * them there; it and dragBy() set m_offset, and release() starts the settle() coroutine. place()
 * turns m_offset and m_size into the content's geometry and so has to run after either changes.
 * m_awaiting and m_dismissed shut out further drags while an answer is pending and once the row is
 * folding.
 */
#include "platform/ui/swipe_dismiss_row.h"

#include "platform/async/async.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace kelvra::ui {

SwipeDismissRow::SwipeDismissRow(QWidget *content, Confirm confirm, PaintBackground background, QWidget *parent)
    : QWidget(parent), m_content(content), m_confirm(std::move(confirm)), m_background(std::move(background))
{
    content->setParent(this);
    content->installEventFilter(this);
    setSizePolicy(content->sizePolicy());
}

void SwipeDismissRow::setSwipeEnabled(bool enabled)
{
    m_enabled = enabled;
    // While an answer is pending the offset is left alone; settle() moves the row when the answer
    // comes.
    if (!enabled && !m_awaiting)
        m_offset.jumpTo(0);
    place();
}

QSize SwipeDismissRow::sizeHint() const
{
    QWidget *c = content();
    const QSize hint = c ? c->sizeHint() : QSize();
    // The fold works through the size hints: content 48 high at a factor of 0.5 asks for 24, so
    // the layout around the row closes the gap step by step.
    return {hint.width(), int(std::lround(hint.height() * m_size.value()))};
}

QSize SwipeDismissRow::minimumSizeHint() const
{
    QWidget *c = content();
    const QSize hint = c ? c->minimumSizeHint() : QSize();
    return {hint.width(), int(std::lround(hint.height() * m_size.value()))};
}

bool SwipeDismissRow::hasHeightForWidth() const
{
    QWidget *c = content();
    return c && c->hasHeightForWidth();
}

int SwipeDismissRow::heightForWidth(int width) const
{
    QWidget *c = content();
    return c ? int(std::lround(c->heightForWidth(width) * m_size.value())) : 0;
}

void SwipeDismissRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void SwipeDismissRow::place()
{
    QWidget *c = content();
    if (!c)
        return;
    // The content keeps its full height while the row folds, clipped by the row.
    const int full = c->hasHeightForWidth() ? c->heightForWidth(width()) : c->sizeHint().height();
    c->setGeometry(int(std::lround(-offset())), 0, width(), m_size.value() < 1 ? full : height());
}

void SwipeDismissRow::paintEvent(QPaintEvent *)
{
    if (offset() <= 0 || !m_background)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    m_background(p, QRectF(rect()), std::clamp(offset() / std::max(1, width()), 0.0, 1.0));
}

void SwipeDismissRow::dragBy(qreal dx)
{
    if (!m_enabled || m_awaiting || m_dismissed)
        return;
    // Only leftwards: the row never moves past its resting place to the right.
    m_offset.jumpTo(std::clamp(offset() - dx, 0.0, qreal(width())));
    place();
    update();
}

void SwipeDismissRow::release()
{
    if (!m_enabled || m_awaiting || m_dismissed)
        return;
    fireAndForget(settle(), "swipe settle");
}

QCoro::Task<> SwipeDismissRow::settle()
{
    const auto repaint = [this] {
        place();
        update();
    };
    // In a row 300 wide the threshold is 120: let go at 119 it slides back without asking, at 120
    // it goes on to the confirmation.
    if (offset() < width() * kThreshold) {
        m_offset.animateTo(repaint, 0, kSlide);
        co_return;
    }
    // Set before the coroutine can suspend, so that a drag or a second release() during the wait
    // returns early instead of asking twice.
    m_awaiting = true;
    m_offset.animateTo(repaint, width(), kSlide);
    // The row may be deleted while the answer is pending. The guard is tested after the wait,
    // before a member is touched again.
    const QPointer<SwipeDismissRow> self(this);
    // The copy lives in the coroutine's frame, so the callable and its captures outlast the row if
    // the row is deleted during the wait.
    const Confirm confirm = m_confirm;
    const bool yes = confirm ? co_await confirm() : true;
    if (!self)
        co_return;
    m_awaiting = false;
    if (!yes) {
        m_offset.animateTo(repaint, 0, kSlide);
        co_return;
    }
    m_dismissed = true;
    // Each step announces a new size hint to the parent layout. dismissed() comes after the last
    // step; the row does not remove itself, which is left to whoever listens.
    m_size.animateTo(
        [this] {
            updateGeometry();
            place();
        },
        0, kResize,
        {.onFinished = [this] { Q_EMIT dismissed(); }});
}

bool SwipeDismissRow::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_content.is(watched))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            // Global coordinates, because the content moves with the drag and positions local to
            // it would shift along.
            m_pressX = e->globalPosition().x();
            // The drag continues from the present offset, so a row caught while sliding back does
            // not jump.
            m_dragStart = offset();
        }
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressed || !m_enabled || m_awaiting || m_dismissed)
            return false;
        auto *e = static_cast<QMouseEvent *>(event);
        const qreal dx = e->globalPosition().x() - m_pressX;
        if (!m_dragging && std::abs(dx) < kSlop)
            return false;
        m_dragging = true;
        // Pressed at x = 200 with the row at rest, a pointer at 150 gives dx = -50 and an offset
        // of 50; a pointer at 230 gives -30, clamped to 0.
        m_offset.jumpTo(std::clamp(m_dragStart - dx, 0.0, qreal(width())));
        place();
        update();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const bool dragged = m_dragging;
        m_pressed = false;
        m_dragging = false;
        if (!dragged)
            return false;
        release();
        return true; // a swipe is no tap
    }
    default:
        return false;
    }
}

} // namespace kelvra::ui

#include "moc_swipe_dismiss_row.cpp"
