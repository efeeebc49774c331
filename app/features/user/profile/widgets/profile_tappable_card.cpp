/*
 * Paints a card whose colours follow one hover value and which reports left-button taps. Entering
 * and leaving set the animation's target, each step asks for a repaint, and painting derives fill
 * and border from the current value. The press flag is separate from hover and has no effect on
 * the look.
 */
#include "features/user/profile/widgets/profile_tappable_card.h"

#include "features/user/profile/widgets/profile_card.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kTappablePadding = ui::space::Px16;
constexpr double kTappableEdgeAlpha = 0.5;
} // namespace

ProfileTappableCard::ProfileTappableCard(QWidget *child, std::function<void()> onTap, const QColor &accent,
                                         QWidget *parent)
    : ProfileBox(child, QMargins(kTappablePadding, kTappablePadding, kTappablePadding, kTappablePadding), parent),
      m_onTap(std::move(onTap)), m_accent(accent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    ui::setAccessibleRole(this, QAccessible::Button);
}

QColor ProfileTappableCard::fillColor() const
{
    return ui::blend(ui::color::Surface, ui::color::Hairline, m_hover.value());
}

QColor ProfileTappableCard::borderColor() const
{
    // The accent's alpha is halved before blending, so the border ends at half opacity when the
    // hover value reaches 1.
    return ui::blend(ui::color::Hairline, ui::withAlpha(m_accent, kTappableEdgeAlpha), m_hover.value());
}

void ProfileTappableCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintProfileCardShape(p, rect(), ui::radius::Px16, fillColor(), borderColor());
}

void ProfileTappableCard::setHovered(bool hovered)
{
    // A repeated call with the same state must not restart the easing.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms160, {.easing = QEasingCurve::OutCubic});
}

void ProfileTappableCard::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    ProfileBox::enterEvent(event);
}

void ProfileTappableCard::leaveEvent(QEvent *event)
{
    setHovered(false);
    // Leaving disarms the press, so coming back and letting go does not count as a tap.
    m_pressed = false;
    ProfileBox::leaveEvent(event);
}

void ProfileTappableCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return ProfileBox::mousePressEvent(event);
    m_pressed = true;
}

void ProfileTappableCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return ProfileBox::mouseReleaseEvent(event);
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    // The constructor accepts an empty callback, and calling an empty std::function would throw.
    if (tap && m_onTap)
        m_onTap();
}

} // namespace kelvra

#include "moc_profile_tappable_card.cpp"
