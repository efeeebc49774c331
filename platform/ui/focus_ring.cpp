/*
 * Moves one shared frame to whichever widget receives focus by keyboard, and detaches it when
 * focus moves for most other reasons or a mouse button is pressed. The filter set on the
 * application sees these events before their widgets do, judges the focus reason and hands the
 * widget, or null, to ringAround(). target() reads its answer back from the frame, so no second
 * record has to be kept in step.
 */
#include "platform/ui/focus_ring.h"

#include "platform/ui/tokens.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFocusFrame>
#include <QPainter>

namespace kelvra::ui {

namespace {

FocusRing *g_ring = nullptr;

constexpr qreal kRingWidth = 2.0;
constexpr qreal kRingRadius = 8.0;

// Qt's frame keeps itself over its widget (moves, scrolls, stacking); the ring is drawn
// here rather than by the style, so widgets with style sheets show the same ring.
class RingFrame : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(color::AccentLight.color(), kRingWidth);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the rectangle is inset by half the stroke: 1 px for the
        // 2 px pen. Without this the outer half would be clipped at the frame's edge.
        const qreal half = kRingWidth / 2.0;
        p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRingRadius, kRingRadius);
    }
};

bool byKeyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

} // namespace

void FocusRing::install()
{
    if (g_ring || !qApp)
        return;
    g_ring = new FocusRing(qApp);
    qApp->installEventFilter(g_ring);
}

FocusRing *FocusRing::instance()
{
    return g_ring;
}

QWidget *FocusRing::target() const
{
    return m_frame && m_frame->isVisible() ? m_frame->widget() : nullptr;
}

void FocusRing::ringAround(QWidget *w)
{
    if (!w) {
        if (m_frame)
            m_frame->setWidget(nullptr);
        return;
    }
    // The frame is made on first use. If it is destroyed along with its parent, the QPointer turns
    // null and the next keyboard focus makes a new one.
    if (!m_frame)
        m_frame = new RingFrame(w);
    m_frame->setWidget(w);
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Activating a window or closing a popup hands focus back without the user moving it, so
        // for those two reasons the ring stays as it was.
        if (byKeyboard(reason))
            ringAround(w);
        else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            ringAround(nullptr);
    } else if (event->type() == QEvent::MouseButtonPress && m_frame && m_frame->widget()) {
        ringAround(nullptr);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelvra::ui

#include "moc_focus_ring.cpp"
