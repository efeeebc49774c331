/*
 * Shows a text bubble beside a widget by filtering that widget's events. Entering the target
 * starts a delay timer; its timeout, like a direct call, ends in place(), which builds a new
 * bubble in the window's overlay layer and fades it in. hide() fades it out, and the bubble is
 * deleted when the fade ends. Until then m_bubble still points to it, though it no longer counts
 * as shown.
 */
#include "platform/ui/tooltip.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/text_block.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <cmath>

namespace kelvra::ui {

class TooltipBubble : public QWidget {
public:
    TooltipBubble(const QString &text, const TooltipStyle &style, QWidget *parent)
        : QWidget(parent), m_style(style), m_text(text, style.text)
    {
        // A bubble that took mouse events could take the pointer from the target, and the
        // resulting Leave would hide it again.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleRole(this, QAccessible::ToolTip);
        setAccessibleName(text);
        const QMargins &pad = m_style.padding;
        // The text must be laid out before it is measured. With the default style it gets 320 - 10
        // - 10 = 300 pixels; the size is rounded up so that no fraction is cut off.
        m_text.layout(m_style.maxWidth - pad.left() - pad.right());
        resize(int(std::ceil(m_text.naturalWidth() + pad.left() + pad.right())),
               int(std::ceil(m_text.height() + pad.top() + pad.bottom())));
    }

    void fadeTo(qreal to, Animated animated, std::function<void()> done = {})
    {
        m_opacity.animateTo([this] { update(); }, to, to > m_opacity.value() ? m_style.fadeIn : m_style.fadeOut,
                            {.easing = QEasingCurve::OutCubic, .animated = animated, .onFinished = std::move(done)});
    }
    // Goes by where the fade is heading, so a bubble still fading in counts as shown.
    [[nodiscard]] bool fadingOut() const { return m_opacity.target() < 1; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(qBound(0.0, m_opacity.value(), 1.0));
        // A pen is centred on its path, so insetting by half its width keeps the whole border
        // inside the widget.
        const qreal half = space::Hairline / 2.0;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        p.setPen(QPen(m_style.border.color(), space::Hairline));
        p.setBrush(m_style.background.color());
        p.drawRoundedRect(box, m_style.radius, m_style.radius);
        m_text.paint(p, QPointF(m_style.padding.left(), m_style.padding.top()), m_style.textColor);
    }

private:
    TooltipStyle m_style;
    TextBlock m_text;
    ValueAnimation m_opacity{0};
};

Tooltip::Tooltip(QWidget *target, const QString &text, TooltipPlacement placement, std::chrono::milliseconds delay)
    : QObject(target), m_target(target), m_text(text), m_placement(placement)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(delay);
    connect(&m_delay, &QTimer::timeout, this, [this] { showNow(Animated::Yes); });
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, [this] { hide(Animated::Yes); });
    target->installEventFilter(this);
    target->setToolTip(text);
}

Tooltip::~Tooltip()
{
    // The bubble is a child of the overlay layer, not of this object, so it would outlive the
    // tooltip.
    delete m_bubble;
}

Tooltip *Tooltip::of(QWidget *target)
{
    // Direct children only, so that a tooltip belonging to a nested widget is not taken for the
    // target's own.
    return target ? target->findChild<Tooltip *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

Tooltip *Tooltip::attach(QWidget *target, const QString &text, TooltipPlacement placement, std::chrono::milliseconds delay)
{
    if (!target)
        return nullptr;
    delete of(target);
    return new Tooltip(target, text, placement, delay);
}

void Tooltip::setText(const QString &text)
{
    m_text = text;
    if (m_target)
        m_target->setToolTip(text);
    // A bubble's text is fixed when it is built, so a shown one is replaced, without a fade.
    if (isShown())
        showNow(Animated::No);
}

bool Tooltip::isShown() const
{
    return m_bubble && !m_bubble->fadingOut();
}

QWidget *Tooltip::bubble() const
{
    return m_bubble;
}

void Tooltip::showNow(Animated animated)
{
    if (m_target)
        place(m_target->rect(), animated);
}

void Tooltip::showAt(const QRect &anchor, Animated animated)
{
    place(anchor, animated);
    // Started after place(), which stops this timer.
    if (m_bubble && m_showFor.count() > 0)
        m_expiry.start(m_showFor);
}

void Tooltip::place(const QRect &anchor, Animated animated)
{
    // A pending hover or an earlier expiry must not act on the new bubble.
    m_delay.stop();
    m_expiry.stop();
    if (!m_target || m_text.isEmpty() || !m_target->isVisible())
        return;
    m_anchor = anchor;
    OverlayLayer *layer = OverlayLayer::of(m_target);
    delete m_bubble;
    auto *bubble = new TooltipBubble(m_text, m_style, layer);
    m_bubble = bubble;

    // Below the anchor (or above), centred on it, inside the window's margins; the other
    // side when the preferred one has no room.
    const QRect target(m_target->mapTo(m_target->window(), anchor.topLeft()), anchor.size());
    const QRect area = layer->rect().marginsRemoved(QMargins(m_style.windowMargin, m_style.windowMargin,
                                                             m_style.windowMargin, m_style.windowMargin));
    const QSize size = bubble->size();
    // QRect::bottom() is the last row inside, hence the + 1. A target at y 100, 30 high, with gap
    // 6 gives below = 136; a bubble 28 high would end at 164. In a layer 160 high with margin 8
    // the limit is 152, so it goes above, at 100 - 6 - 28 = 66.
    const int below = target.bottom() + 1 + m_style.gap;
    const int above = target.top() - m_style.gap - size.height();
    const bool fitsBelow = below + size.height() <= area.bottom() + 1;
    const bool fitsAbove = above >= area.top();
    // When neither side has room, the preferred one is kept.
    int y;
    if (m_placement == TooltipPlacement::Below)
        y = (fitsBelow || !fitsAbove) ? below : above;
    else
        y = (fitsAbove || !fitsBelow) ? above : below;
    int x = target.center().x() - size.width() / 2;
    // The left limit is applied last, so a bubble wider than the area starts at the left margin.
    x = std::max(area.left(), std::min(x, area.right() + 1 - size.width()));
    bubble->move(x, y);
    layer->add(bubble, OverlayLayer::Level::Tooltip);
    bubble->fadeTo(1, animated);
}

void Tooltip::hide(Animated animated)
{
    // Done before the bubble is checked, so that hiding also cancels a show that is still waiting.
    m_delay.stop();
    m_expiry.stop();
    if (!m_bubble || m_bubble->fadingOut())
        return;
    // The callback holds its own pointer because m_bubble may have moved on to a newer bubble by
    // then; it is null if place() deleted this one mid-fade.
    const QPointer<TooltipBubble> bubble = m_bubble;
    bubble->fadeTo(0, animated, [bubble] {
        if (bubble) {
            bubble->hide();
            bubble->deleteLater();
        }
    });
}

bool Tooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::ToolTip:
        return true; // ours replaces Qt's
    // A bubble that is fading out does not count as shown, so coming back starts the delay again.
    case QEvent::Enter:
        if (!isShown() && !m_onDemand)
            m_delay.start();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
        if (!m_onDemand)
            hide(Animated::Yes);
        break;
    case QEvent::Hide:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate:
        hide(Animated::Yes);
        break;
    default:
        break;
    }
    // Events are only observed here, so the target still handles them itself.
    return false;
}

} // namespace kelvra::ui

#include "moc_tooltip.cpp"
