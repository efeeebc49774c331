/*
 * Paints a checkable button whose look glides between idle, hovered and selected, and reports
 * clicks without changing its own selection. Selection and hover changes both go through
 * changeLook(), which takes the look now on screen as the start and targetLook() as the end.
 * paintEvent() blends the two by m_look and scales the drawing by m_press. The owner answers
 * tapped() by calling setSelected().
 */
#include "features/user/onboarding/widgets/choice_surface.h"

#include "features/user/onboarding/widgets/onboarding_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kSelectedOutline = 1.6;
constexpr qreal kChoiceSurfaceOutline = 1;
constexpr double kChoiceSurfaceSelectedFill = 0.13;
// An opacity of the accent, not a width like the two outline constants above.
constexpr double kHoverOutline = 0.45;
constexpr double kShadowAlpha = 0.22;
constexpr double kFocusTint = 0.12;
constexpr qreal kChoiceSurfaceShadowDy = ui::space::Px6;
constexpr qreal kChoiceSurfaceShadowBlur = 18;
constexpr double kChoiceSurfacePressedScale = 0.98;
constexpr auto kLookChange = ui::duration::Ms200;
constexpr auto kPressChange = std::chrono::milliseconds(110);

} // namespace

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
        // The content covers the button, so without this it could take the clicks meant for it.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(content);
    }
    // Both ends start equal and m_look starts at 1, so the first paint shows the idle look without
    // a fade.
    m_from = m_to = targetLook();
    // A button carrying its selection, not the check box Qt would make of a checkable one.
    ui::setAccessibleRole(this, QAccessible::Button);
    ui::setAccessibleChecked(this, false);
    ui::setAccessibleSelected(this, false);
    // A press by the space key arrives through these signals as well as one by the mouse.
    connect(this, &QAbstractButton::pressed, this, [this] { onPressedChanged(true); });
    connect(this, &QAbstractButton::released, this, [this] { onPressedChanged(false); });
    // The platform's selection click has no desktop counterpart; the tap is the intent.
    connect(this, &QAbstractButton::clicked, this, &ChoiceSurface::tapped);
}

// Owners should change the selection here and not through setChecked(), which would leave the
// accessible state and the look behind.
void ChoiceSurface::setSelected(bool selected)
{
    if (selected == isChecked())
        return;
    // Has to come before changeLook(), as targetLook() reads the checked state.
    setChecked(selected);
    ui::setAccessibleChecked(this, selected);
    ui::setAccessibleSelected(this, selected);
    changeLook();
}

ChoiceSurface::Look ChoiceSurface::targetLook() const
{
    // Tested before hover, so a selected surface keeps its look under the pointer. This is also
    // the one look with a visible shadow.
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
    // Must be worked out while m_to is still the old target. Halfway from an outline of 1 to one
    // of 1.6, the new change sets out from 1.3 and not from either end.
    m_from = {ui::blend(m_from.outline, m_to.outline, t), ui::lerp(m_from.outlineWidth, m_to.outlineWidth, t),
              ui::blend(m_from.fill, m_to.fill, t), ui::blend(m_from.shadow, m_to.shadow, t)};
    m_to = targetLook();
    m_look.start([this] { update(); }, 0, 1, kLookChange);
}

void ChoiceSurface::onPressedChanged(bool pressed)
{
    ui::AnimationOptions linear;
    linear.easing = QEasingCurve::Linear;
    m_press.animateTo([this] { update(); }, pressed ? kChoiceSurfacePressedScale : 1.0, kPressChange, linear);
}

void ChoiceSurface::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // Set before changeLook(), which picks the target from it.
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
    // Focus is no part of Look: paintEvent() asks hasFocus() itself, so a repaint is enough and
    // the tint comes and goes at once.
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
    const QColor shadow = ui::blend(m_from.shadow, m_to.shadow, t);

    // Scaling around the centre keeps the frame in place: at 0.98 a surface 200 wide is drawn 196
    // wide, 2 in from each side. This affects the painted frame alone; the child widgets paint
    // themselves at full size.
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(m_press.value(), m_press.value());
    p.translate(-centre);
    // A pen is centred on its path, so the frame moves in by half the outline; otherwise the outer
    // half would be cut off at the widget's edge. A width of 1.6 moves it in by 0.8.
    const QRectF frame = QRectF(rect()).adjusted(outlineWidth / 2, outlineWidth / 2, -outlineWidth / 2, -outlineWidth / 2);
    if (shadow.alpha() > 0)
        ui::paintShadow(p, frame, m_radius, ui::ShadowSpec{ui::Rgba{shadow.rgba()}, 0, kChoiceSurfaceShadowDy, kChoiceSurfaceShadowBlur});
    // The tint lies on the idle surface, so the shadow never shows through it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(onboarding_palette::Idle));
    p.drawRoundedRect(frame, m_radius, m_radius);
    p.setPen(QPen(outline, outlineWidth));
    // In the selected look this is a thin wash of the accent, which needs the opaque pass beneath
    // it.
    p.setBrush(fill);
    p.drawRoundedRect(frame, m_radius, m_radius);
    // Painted last as a wash over the frame, so it adds to whichever look is showing.
    if (hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_accent, kFocusTint));
        p.drawRoundedRect(frame, m_radius, m_radius);
    }
}

} // namespace kelvra

#include "moc_choice_surface.cpp"
