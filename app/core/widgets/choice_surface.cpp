/*
 * Turns a content widget into a checkable button whose look blends between selected, hovered and
 * idle. Selection and hover changes call changeLook(), which runs m_look from 0 to 1 between
 * m_from and m_to; paintEvent() takes outline and fill from that pair, applyEffect() the shadow.
 * The press scale runs on its own in m_press and reaches the screen, like the shadow, through a
 * lift effect that is attached only while one of them needs it. The ink of a mouse press is
 * painted directly, from its own spread and fade values.
 */
#include "core/widgets/choice_surface.h"

#include "core/widgets/onboarding_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/card_lift_effect.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kSelectedOutline = 1.6;
constexpr qreal kChoiceSurfaceOutline = 1;
constexpr double kChoiceSurfaceSelectedFill = 0.13;
constexpr double kHoverOutline = 0.45;
constexpr double kShadowAlpha = 0.22;
constexpr double kFocusTint = 0.12;
constexpr qreal kChoiceSurfaceShadowDy = ui::space::Px6;
constexpr qreal kChoiceSurfaceShadowBlur = 18;
constexpr double kChoiceSurfacePressedScale = 0.98;
constexpr auto kLookChange = ui::duration::Ms200;
constexpr auto kPressChange = std::chrono::milliseconds(110);
constexpr double kInkAlpha = 0.12;
constexpr auto kInkSpread = std::chrono::milliseconds(300);
constexpr auto kInkFade = std::chrono::milliseconds(200);

} // namespace

// The look starts at the end of its blend and the press at full scale, so the first paint shows
// the resting state without an animation.
ChoiceSurface::ChoiceSurface(QWidget *content, const QMargins &inset, qreal radius, const QColor &accent, QWidget *parent)
    : QAbstractButton(parent), m_accent(accent), m_radius(radius), m_look(1), m_press(1)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset);
    if (content) {
        // Mouse events over the content go to the button, so the whole surface acts as one target.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content);
    }
    m_from = m_to = targetLook();
    // A button carrying its selection, not the check box Qt would make of a checkable one.
    ui::setAccessibleRole(this, QAccessible::Button);
    ui::setAccessibleChecked(this, false);
    ui::setAccessibleSelected(this, false);
    connect(this, &QAbstractButton::pressed, this, [this] { onPressedChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { onPressedChanged(false); });
    // The platform's selection click has no desktop counterpart; the tap is the intent.
    connect(this, &QAbstractButton::clicked, this, &ChoiceSurface::tapped);
}

void ChoiceSurface::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    setChecked(selected);
    ui::setAccessibleChecked(this, selected);
    ui::setAccessibleSelected(this, selected);
    changeLook();
}

// Selection comes before hover, so a selected surface keeps its look under the pointer. Only the
// selected look has a visible shadow, which is why the other two need no lift effect at rest.
ChoiceSurface::Look ChoiceSurface::targetLook() const
{
    if (isChecked())
        return {m_accent, kSelectedOutline, ui::withAlpha(m_accent, kChoiceSurfaceSelectedFill), ui::withAlpha(m_accent, kShadowAlpha)};
    if (m_hovered)
        return {ui::withAlpha(m_accent, kHoverOutline), kChoiceSurfaceOutline, onboarding_palette::Raised, Qt::transparent};
    return {onboarding_palette::Raised, kChoiceSurfaceOutline, onboarding_palette::Idle, Qt::transparent};
}

void ChoiceSurface::changeLook()
{
    // From what is on screen now, so a change midway turns smoothly.
    const double t = m_look.value();
    // Interrupted at t = 0.5 on the way from an outline of 1 to 1.6, the new blend starts at 1.3.
    // This mixes both old ends, so it has to come before m_to is replaced.
    m_from = {ui::blend(m_from.outline, m_to.outline, t), ui::lerp(m_from.outlineWidth, m_to.outlineWidth, t),
              ui::blend(m_from.fill, m_to.fill, t), ui::blend(m_from.shadow, m_to.shadow, t)};
    m_to = targetLook();
    // One callback is enough for the whole look: applyEffect() updates the shadow and requests a
    // repaint on either of its paths.
    m_look.start([this] { applyEffect(); }, 0, 1, kLookChange);
}

void ChoiceSurface::applyEffect()
{
    const QColor shadow = ui::blend(m_from.shadow, m_to.shadow, m_look.value());
    const double scale = m_press.value();
    // Both conditions matter: an unselected surface has no shadow, yet while it is pressed its
    // scale is below 1 and the effect has to stay.
    if (shadow.alpha() == 0 && scale >= 1) {
        // At rest and flat the surface paints directly, without the effect's extra pass.
        if (m_effect) {
            setGraphicsEffect(nullptr); // deletes it
            // Cleared along with the effect, as the next call tests this pointer to decide whether
            // to create a new one.
            m_effect = nullptr;
        }
        update();
        return;
    }
    if (!m_effect) {
        m_effect = new ui::CardLiftEffect(this);
        setGraphicsEffect(m_effect);
    }
    m_effect->setState(ui::ShadowSpec{ui::Rgba{shadow.rgba()}, 0, kChoiceSurfaceShadowDy, kChoiceSurfaceShadowBlur}, m_radius,
                       {}, scale);
    update();
}

void ChoiceSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_inkOrigin = event->position();
        // Back to full strength at once, cutting short a fade still running from an earlier press.
        // All this precedes the base handler, which emits pressed().
        m_inkFade.jumpTo(1);
        m_inkSpread.start([this] { update(); }, 0, 1, kInkSpread, {.easing = QEasingCurve::OutCubic});
    }
    QAbstractButton::mousePressEvent(event);
}

// Driven by the button's own signals, so a key press scales the surface too, though without
// starting ink. Qt also emits released() when a held pointer is dragged off the button, so scale
// and ink let go there as well. The fade is skipped when no ink is visible.
void ChoiceSurface::onPressedChanged(bool pressed)
{
    ui::AnimationOptions linear;
    linear.easing = QEasingCurve::Linear;
    m_press.animateTo([this] { applyEffect(); }, pressed ? kChoiceSurfacePressedScale : 1.0, kPressChange, linear);
    // Released, the ink finishes spreading while it fades.
    if (!pressed && m_inkFade.value() > 0)
        m_inkFade.animateTo([this] { update(); }, 0, kInkFade, {.easing = QEasingCurve::Linear});
}

void ChoiceSurface::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // Set before changeLook(), which reads it through targetLook(). On a selected surface the
    // target does not change with it.
    m_hovered = true;
    changeLook();
}

void ChoiceSurface::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
    changeLook();
}

void ChoiceSurface::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    // The focus tint is not part of the blended look: paintEvent() asks hasFocus() itself, so the
    // tint appears and goes without a transition.
    update();
}

void ChoiceSurface::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void ChoiceSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_look.value();
    const QColor outline = ui::blend(m_from.outline, m_to.outline, t);
    const qreal outlineWidth = ui::lerp(m_from.outlineWidth, m_to.outlineWidth, t);
    const QColor fill = ui::blend(m_from.fill, m_to.fill, t);

    // The shadow and the press scale are the lift effect's, around everything drawn here.
    const QRectF frame = QRectF(rect()).adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
    // The frame lies half the current outline width inside the widget, 0.8 at the full 1.6, so the
    // stroke's outer edge stays put while it thickens.
    QPainterPath shape;
    shape.addRoundedRect(frame, m_radius, m_radius);
    // The tint lies on the idle surface, so the shadow never shows through it.
    p.fillPath(shape, QColor(onboarding_palette::Idle));
    p.fillPath(shape, fill);
    if (m_inkFade.value() > 0 && m_inkSpread.value() > 0) {
        const QRectF r(rect());
        // The distance to the farthest corner is the full radius, so the ink covers the surface
        // wherever it starts. For a press at (10, 10) on a surface of 100 by 50 that is the bottom
        // right corner, about 98.5 away.
        const qreal reach = std::max({std::hypot(m_inkOrigin.x() - r.left(), m_inkOrigin.y() - r.top()),
                                      std::hypot(m_inkOrigin.x() - r.right(), m_inkOrigin.y() - r.top()),
                                      std::hypot(m_inkOrigin.x() - r.left(), m_inkOrigin.y() - r.bottom()),
                                      std::hypot(m_inkOrigin.x() - r.right(), m_inkOrigin.y() - r.bottom())});
        const qreal radius = reach * m_inkSpread.value();
        QPainterPath ink;
        ink.addEllipse(m_inkOrigin, radius, radius);
        // The intersection keeps the growing circle inside the rounded corners. Half faded, the
        // ink's opacity is 0.06.
        p.fillPath(shape.intersected(ink), ui::withAlpha(m_accent, kInkAlpha * m_inkFade.value()));
    }
    if (hasFocus())
        p.fillPath(shape, ui::withAlpha(m_accent, kFocusTint));
    // The outline comes last, since the fill, ink and tint reach to the middle of the stroke and
    // would otherwise cover its inner half.
    p.setPen(QPen(outline, outlineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

} // namespace kelvra

#include "moc_choice_surface.cpp"
