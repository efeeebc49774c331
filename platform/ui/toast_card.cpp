/*
 * Draws one toast card and turns presence, slot position and swipe offset, three separate
 * animations, into a single widget geometry and opacity. Their steps end in reposition(), the one
 * place that moves the widget. The widget is larger than the card by the shadow's margins, so
 * positions are converted between the two. Gestures and the action button emit requests; the card
 * starts to go when leave() is called, and left() reports the end of that animation.
 */
#include "platform/ui/toast_card.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/shadow_painter.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra::ui {

// The action at the card's right end: [icon] gap label, in the toast's accent.
class ToastActionButton : public QWidget {
public:
    ToastActionButton(const ToastAction &action, const QColor &accent, const ToastStyle &style, QWidget *parent)
        : QWidget(parent), m_label(action.label, style.actionLabel), m_icon(action.icon), m_accent(accent), m_style(style)
    {
        m_label.setMaxLines(1);
        // Laid out once without a width limit, so that sizeHint() and painting can use the label's
        // natural size. It has to come before the resize below.
        m_label.layout(QWIDGETSIZE_MAX);
        setCursor(Qt::PointingHandCursor);
        setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(action.label);
        resize(sizeHint());
    }

    std::function<void()> onClicked;

    QSize sizeHint() const override
    {
        const QMargins &pad = m_style.actionPadding;
        // The gap counts just when there is an icon; a label alone starts right at the padding.
        const qreal icon = m_icon ? m_style.actionIconSize + m_style.actionIconGap : 0;
        const qreal content = std::max<qreal>(m_label.height(), m_icon ? m_style.actionIconSize : 0);
        return {int(std::ceil(pad.left() + icon + m_label.naturalWidth() + pad.right())),
                int(std::ceil(pad.top() + content + pad.bottom()))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_pressed) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), m_style.actionRadius, m_style.actionRadius);
            p.fillPath(shape, Rgba{m_accent.rgba()}.withAlpha(m_style.actionPressedOpacity).color());
        }
        const QMargins &pad = m_style.actionPadding;
        qreal x = pad.left();
        const qreal centerY = height() / 2.0;
        if (m_icon) {
            const qreal s = m_style.actionIconSize;
            IconGlyph{m_icon, s, m_accent}.paint(p, QRectF(x, centerY - s / 2, s, s));
            x += s + m_style.actionIconGap;
        }
        m_label.paint(p, QPointF(x, centerY - m_label.height() / 2), m_accent);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        // The event stays accepted, so the card underneath does not see the press and cannot also
        // treat it as a tap.
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A click needs both press and release on the button; sliding off before letting go
        // cancels it.
        const bool click = m_pressed && rect().contains(event->position().toPoint());
        m_pressed = false;
        update();
        if (click && onClicked)
            onClicked();
    }

private:
    TextBlock m_label;
    char32_t m_icon;
    QColor m_accent;
    ToastStyle m_style;
    bool m_pressed = false;
};

namespace {
// The space the shadow needs on each side of the card, which the widget's geometry adds around the
// card's own rectangle.
QMarginsF marginsOf(const ToastStyle &style)
{
    return shadowMargins(style.shadow);
}
} // namespace

// The accent is read from m_toast, not from the moved-from parameter; this relies on m_toast being
// declared before m_accent.
ToastCard::ToastCard(quint64 id, Toast toast, const ToastStyle &style, QWidget *parent)
    : QWidget(parent), m_id(id), m_toast(std::move(toast)), m_style(style), m_accent(toastAccent(m_toast.kind))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    m_title = TextBlock(m_toast.title, m_style.title);
    m_message = TextBlock(m_toast.message, m_style.message);
    if (m_toast.action) {
        m_action = new ToastActionButton(*m_toast.action, m_accent, m_style, this);
        m_action->onClicked = [this] { Q_EMIT actionTriggered(); };
    }
    setAccessibleRole(this, QAccessible::AlertMessage);
    // Without a title the message becomes the name; with one, the message is given as the
    // description instead.
    setAccessibleName(m_toast.title.isEmpty() ? m_toast.message : m_toast.title);
    if (!m_toast.title.isEmpty())
        setAccessibleDescription(m_toast.message);
}

ToastCard::~ToastCard() = default;

/*
    ┌────────────────────────────────────────────────────────────┐
    █ pad ( icon ) gap  title                        [action] m   │
    █     ( disc )      gapText                               │
    █ pad               message…                               │
    └────────────────────────────────────────────────────────────┘
    █ accent bar, clipped to the card's left corners; the shadow lies outside.
*/
void ToastCard::relayout()
{
    // Computes the card's height and the text position for the current width. The text blocks keep
    // the layout made here, and paintEvent() draws them from it, so a change of width has to pass
    // through this method.
    const ToastStyle &s = m_style;
    const qreal actionWidth = m_action ? m_action->sizeHint().width() + s.actionRightMargin : 0;
    const qreal disc = m_toast.icon ? s.iconDisc + s.iconGap : 0;
    const qreal textLeft = s.padding + disc;
    const qreal textWidth = std::max<qreal>(0, m_width - textLeft - s.padding - actionWidth);
    const bool hasTitle = !m_toast.title.isEmpty();
    const qreal titleHeight = hasTitle ? m_title.layout(textWidth) : 0;
    const qreal messageHeight = m_message.layout(textWidth);
    const qreal textHeight = titleHeight + (hasTitle ? s.textGap : 0) + messageHeight;
    const qreal contentHeight = std::max<qreal>(m_toast.icon ? s.iconDisc : 0, textHeight);
    m_cardHeight = std::ceil(contentHeight + 2 * s.padding);
    // Text shorter than the icon disc is centred against it: 30 of text beside a disc of 38 starts
    // 4 below the padding.
    m_textOrigin = QPointF(textLeft, s.padding + (contentHeight - textHeight) / 2);
    m_messageTop = hasTitle ? titleHeight + s.textGap : 0;
    if (m_action) {
        const QMarginsF m = marginsOf(s);
        const QSize hint = m_action->sizeHint();
        // Child coordinates start at the widget's corner, not the card's, hence the added shadow
        // margins.
        m_action->setGeometry(int(std::round(m.left() + m_width - s.actionRightMargin - hint.width())),
                              int(std::round(m.top() + (m_cardHeight - hint.height()) / 2)), hint.width(), hint.height());
    }
}

// Takes the card's rest position without its shadow. A new width is laid out at once, so
// cardHeight() is already right when this returns and the caller can stack the next card below it.
void ToastCard::place(qreal x, qreal y, qreal width, Animated animated)
{
    m_x = x;
    // qFuzzyCompare() is relative and does not work against zero, so both sides are shifted by 1.
    if (!qFuzzyCompare(width + 1, m_width + 1)) {
        m_width = width;
        relayout();
    }
    // The first placement jumps to its slot, as there is no earlier position to slide from.
    if (!m_placed || animated == Animated::No) {
        m_placed = true;
        m_slotY.jumpTo(y);
        reposition();
    } else if (!qFuzzyCompare(y + 1, m_slotY.target() + 1)) {
        // Compared with the animation's target, not its current value, so a repeated call with the
        // same slot does not restart a slide under way.
        m_slotY.animateTo([this] { reposition(); }, y, m_style.slide, {.easing = m_style.enterCurve, .animated = animated});
    } else {
        // The slot is unchanged, but x or the width may not be.
        reposition();
    }
}

void ToastCard::reposition()
{
    const QMarginsF m = marginsOf(m_style);
    const qreal restY = m_slotY.value();
    // Out of view the card sits wholly above the window's top edge, shadow included.
    const qreal hidden = restY + m_cardHeight + m.bottom();
    // With a rest position of 12, a height of 60 and a bottom margin of 22, hidden is 94. Presence
    // 0 puts the card's top at -82, so its shadow ends exactly at 0; presence 0.5 puts the top at
    // -35.
    const qreal top = restY - (1 - m_presence.value()) * hidden;
    const qreal left = m_x + m_swipe.value();
    setGeometry(int(std::round(left - m.left())), int(std::round(top - m.top())),
                int(std::ceil(m_width + m.left() + m.right())), int(std::ceil(m_cardHeight + m.top() + m.bottom())));
    // Moving a widget does not by itself repaint it, yet the opacity follows the same animations.
    update();
}

QRectF ToastCard::cardRect() const
{
    // Undoes the margin offset of reposition(), so it follows the card through slides and swipes.
    const QMarginsF m = marginsOf(m_style);
    return {QPointF(geometry().topLeft()) + QPointF(m.left(), m.top()), QSizeF(m_width, m_cardHeight)};
}

qreal ToastCard::opacity() const
{
    // A card 300 wide and swiped by 75 is drawn at 0.75 of its presence. The width check avoids a
    // division by zero before the first layout.
    const qreal swipe = m_width > 0 ? std::min<qreal>(1, std::abs(m_swipe.value()) / m_width) : 0;
    return qBound(0.0, m_presence.value(), 1.0) * (1 - swipe);
}

void ToastCard::enter(Animated animated)
{
    // Starts from the current presence, not from 0. The end of this animation emits entered(),
    // which the presenter uses to start the display time.
    m_presence.start([this] { reposition(); }, m_presence.value(), 1, m_style.slide,
                     {.easing = m_style.enterCurve, .animated = animated, .onFinished = [this] { Q_EMIT entered(); }});
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
}

void ToastCard::leave(ToastDismissReason reason, Animated animated)
{
    // The first call wins: later ones neither restart the exit nor change the reason reported by
    // left().
    if (m_leaving)
        return;
    m_leaving = true;
    m_leaveReason = reason;
    // Ends a gesture in progress, so that further mouse moves do not fight the exit animation.
    m_pressed = m_dragging = false;
    // A leaving card no longer takes clicks: they reach what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (auto *layer = qobject_cast<OverlayLayer *>(parentWidget()))
        layer->refresh();
    const auto done = [this] { Q_EMIT left(m_leaveReason); };
    if (reason == ToastDismissReason::Swipe && m_swipe.value() != 0) {
        // Continues in the direction of the swipe. With width 300, x 12 and a right margin of 16
        // the distance is 328; to the left, that leaves the shadow's right edge exactly at 0.
        // Presence stays as it is, so the card leaves sideways without rising.
        const qreal away = std::copysign(m_width + m_x + marginsOf(m_style).right(), m_swipe.value());
        m_swipe.start([this] { reposition(); }, m_swipe.value(), away, m_style.swipeOut,
                      {.easing = m_style.enterCurve, .animated = animated, .onFinished = done});
        return;
    }
    // A card that has only partly entered has less way to go back: at presence 0.5 a slide of 300
    // ms takes 150 ms.
    const auto length = std::chrono::milliseconds(qRound64(double(m_style.slide.count()) * m_presence.value()));
    m_presence.start([this] { reposition(); }, m_presence.value(), 0, length,
                     {.easing = m_style.exitCurve, .animated = animated, .onFinished = done});
}

void ToastCard::paintEvent(QPaintEvent *)
{
    const ToastStyle &s = m_style;
    const QMarginsF m = marginsOf(s);
    const QRectF card(m.left(), m.top(), m_width, m_cardHeight);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity());
    paintShadow(p, card, s.radius, s.shadow);

    QPainterPath shape;
    shape.addRoundedRect(card, s.radius, s.radius);
    p.fillPath(shape, blend(s.surface, m_accent, s.surfaceTint));
    p.save();
    // The bar is a plain rectangle; the clip gives it the card's rounded corners. The restore
    // below lifts the clip before the border is drawn.
    p.setClipPath(shape);
    p.fillRect(QRectF(card.left(), card.top(), s.accentBar, card.height()), m_accent);
    p.restore();
    // A stroke is centred on its path, so the path moves in by half the line width to keep the
    // border inside the card.
    const qreal half = space::Hairline / 2.0;
    p.setPen(QPen(Rgba{m_accent.rgba()}.withAlpha(s.borderOpacity).color(), space::Hairline));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(half, half, -half, -half), s.radius - half, s.radius - half);

    const QPointF text = card.topLeft() + m_textOrigin;
    if (m_toast.icon) {
        const qreal contentHeight = m_cardHeight - 2 * s.padding;
        const QRectF disc(card.left() + s.padding, card.top() + s.padding + (contentHeight - s.iconDisc) / 2, s.iconDisc, s.iconDisc);
        p.setPen(Qt::NoPen);
        p.setBrush(Rgba{m_accent.rgba()}.withAlpha(s.iconDiscOpacity).color());
        p.drawEllipse(disc);
        IconGlyph{m_toast.icon, s.iconSize, m_accent}.paint(p, disc);
    }
    const bool hasTitle = !m_toast.title.isEmpty();
    if (hasTitle)
        m_title.paint(p, text, s.titleColor);
    m_message.paint(p, text + QPointF(0, m_messageTop), hasTitle ? s.messageUnderTitle : s.messageColor);
}

void ToastCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_leaving)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_moved = false;
    // Global coordinates, because the card moves with the pointer and local ones would shift under
    // it.
    m_pressPos = event->globalPosition();
    // Grabbing a card that is still springing back continues from where it is: caught at 40 and
    // moved by 10, it sits at 50.
    m_swipeAtPress = m_swipe.value();
    m_swipe.stop();
}

void ToastCard::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const QPointF moved = event->globalPosition() - m_pressPos;
    const qreal dx = moved.x();
    if (moved.manhattanLength() >= QApplication::startDragDistance())
        m_moved = true; // no longer a tap
    // A drag starts when the movement is at least as much sideways as vertical. A mostly vertical
    // one starts none, but still rules out a tap.
    if (!m_dragging && std::abs(dx) >= QApplication::startDragDistance() && std::abs(dx) >= std::abs(moved.y()))
        m_dragging = true;
    if (m_dragging) {
        m_swipe.jumpTo(m_swipeAtPress + dx);
        reposition();
    }
}

void ToastCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (!m_dragging) {
        if (m_style.dismissOnTap && !m_moved && rect().contains(event->position().toPoint()))
            Q_EMIT dismissRequested(ToastDismissReason::Tap);
        return;
    }
    m_dragging = false;
    // At the default fraction of 0.35 a card 300 wide goes from 105 on, in either direction. The
    // offset is left as it is, so that leave() can carry on from there.
    if (std::abs(m_swipe.value()) >= m_width * m_style.swipeDismissFraction) {
        Q_EMIT dismissRequested(ToastDismissReason::Swipe);
        return;
    }
    // Too short a swipe: the card slides back to its slot.
    m_swipe.animateTo([this] { reposition(); }, 0, duration::Hover);
}

} // namespace kelvra::ui

#include "moc_toast_card.cpp"
