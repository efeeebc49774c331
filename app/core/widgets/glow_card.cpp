/*
 * Two animated values, one for hover and one for press, feed a single graphics effect that draws
 * the card's shadow and scale. The pointer handlers start the animations, and applyEffect(), given
 * to them as the callback, rebuilds the whole effect state from both values, so hover and press
 * can overlap. Layout follows the child: its preferred height at the padded width sets the card's
 * height, and resizeEvent() places the child by the same sum.
 */
#include "core/widgets/glow_card.h"

#include "core/widgets/preferred_height.h"
#include "core/motion/app_motion.h"
#include "platform/ui/card_lift_effect.h"
#include "platform/ui/icon_glyph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr qreal kGlowCardCorner = 20;
constexpr qreal kPressDepth = 0.02;
constexpr auto kPressDuration = 120ms;
constexpr auto kGlowCardHoverDuration = 160ms;
constexpr qreal kRestAlpha = 0.25, kHoverAlpha = 0.40;
constexpr qreal kRestDy = 4, kHoverDy = 8;
constexpr qreal kRestBlur = 10, kHoverBlur = 20;
constexpr qreal kGlowCardIconSize = 90;
constexpr qreal kIconAlpha = 0.08;
constexpr qreal kIconRotation = -0.2; // radians
constexpr qreal kIconOverhang = 10;   // beyond the right and bottom edges
// QPainter::rotate() takes degrees: -0.2 radians is about -11.5 degrees, a slight anticlockwise
// turn.
constexpr qreal kRadiansToDegrees = 180.0 / M_PI;
} // namespace

GlowCard::GlowCard(QWidget *child, QLinearGradient gradient, char32_t icon, std::function<void()> onTap,
                   QMargins padding, QWidget *parent)
    : QWidget(parent), m_child(child), m_gradient(std::move(gradient)), m_icon(icon), m_onTap(std::move(onTap)),
      m_padding(padding)
{
    setCursor(Qt::PointingHandCursor);
    m_gradient.setCoordinateMode(QGradient::ObjectMode);
    if (m_child)
        m_child->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_effect = new ui::CardLiftEffect(this);
    setGraphicsEffect(m_effect);
    // Sets the resting look before any event: both values are 0, so alpha 0.25, drop 4, blur 10
    // and scale 1.
    applyEffect();
}

int GlowCard::heightForWidth(int width) const
{
    // A card narrower than its padding gives the child width 0, not a negative one.
    const int inner = std::max(0, width - m_padding.left() - m_padding.right());
    int child = 0;
    if (m_child)
        child = preferredHeight(m_child, inner);
    return m_padding.top() + child + m_padding.bottom();
}

QSize GlowCard::sizeHint() const
{
    const int w = (m_child ? m_child->sizeHint().width() : 0) + m_padding.left() + m_padding.right();
    return {w, heightForWidth(w)};
}

QSize GlowCard::minimumSizeHint() const
{
    // Width 0 lets a layout narrow the card freely, while the height still follows the current
    // width.
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void GlowCard::resizeEvent(QResizeEvent *)
{
    if (!m_child)
        return;
    const int inner = std::max(0, width() - m_padding.left() - m_padding.right());
    const int h = preferredHeight(m_child, inner);
    // At the top start, only as tall as it needs.
    m_child->setGeometry(m_padding.left(), m_padding.top(), inner, h);
}

QRectF GlowCard::iconBox() const
{
    // On a 300 × 120 card the box starts at (220, 40) and ends at (310, 130), 10 past both edges.
    return {width() + kIconOverhang - kGlowCardIconSize, height() + kIconOverhang - kGlowCardIconSize, kGlowCardIconSize, kGlowCardIconSize};
}

void GlowCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kGlowCardCorner, kGlowCardCorner);
    p.fillPath(shape, m_gradient);
    // The clip is set before the transform, so it stays on the upright card outline while the icon
    // turns under it.
    p.setClipPath(shape);
    const QRectF box = iconBox();
    // Moving to the box's centre, turning and moving back makes the icon turn about its own
    // centre, not the card's corner.
    p.translate(box.center());
    p.rotate(kIconRotation * kRadiansToDegrees);
    p.translate(-box.center());
    ui::IconGlyph{m_icon, kGlowCardIconSize, ui::color::TextPrimary.withAlpha(kIconAlpha)}.paint(p, box);
}

void GlowCard::applyEffect()
{
    // Halfway through a hover, t = 0.5 gives alpha 0.325, drop 6 and blur 15; a full press gives
    // scale 0.98.
    const qreal t = m_hover.value();
    const QColor first = m_gradient.stops().isEmpty() ? QColor(ui::color::Accent) : m_gradient.stops().first().second;
    const ui::ShadowSpec shadow{ui::Rgba{first.rgba()}.withAlpha(ui::lerp(kRestAlpha, kHoverAlpha, t)), 0,
                                ui::lerp(kRestDy, kHoverDy, t), ui::lerp(kRestBlur, kHoverBlur, t)};
    m_effect->setState(shadow, kGlowCardCorner, {}, 1 - m_press.value());
}

void GlowCard::setPressed(bool pressed)
{
    // Set before the reduced-motion check because mouseReleaseEvent() needs the flag to accept a
    // tap; reduced motion drops only the shrinking.
    m_pressed = pressed;
    if (AppMotion::isReduced())
        return;
    m_press.animateTo([this] { applyEffect(); }, pressed ? kPressDepth : 0, kPressDuration,
                      {.easing = QEasingCurve::Linear});
}

void GlowCard::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    m_hover.animateTo([this] { applyEffect(); }, 1, kGlowCardHoverDuration, {.easing = QEasingCurve::OutCubic});
    QWidget::enterEvent(event);
}

void GlowCard::leaveEvent(QEvent *event)
{
    m_hovered = false;
    m_hover.animateTo([this] { applyEffect(); }, 0, kGlowCardHoverDuration, {.easing = QEasingCurve::OutCubic});
    if (m_pressed)
        setPressed(false); // the tap is cancelled
    QWidget::leaveEvent(event);
}

void GlowCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setPressed(true);
}

void GlowCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Must be read before setPressed(false) clears the flag. A release outside the card, or after
    // leaveEvent() cleared the flag, is no tap.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    setPressed(false);
    // Runs last, once the pressed state is reset; nothing after it touches the card.
    if (tap && m_onTap)
        m_onTap();
}

} // namespace kelvra

#include "moc_glow_card.cpp"
