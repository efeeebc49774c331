/*
 * Draws a switch with a label and reports requests to flip it. A click or key press leaves the
 * state alone: it passes the opposite value to onChange, and the owner answers with setOn. That
 * call starts an animation between 0 and 1, from which painting takes the knob position, the track
 * colour and the label's colour and weight.
 */
#include "features/user/avatar/widgets/avatar_accessory_toggle.h"

#include "features/user/avatar/widgets/avatar_editor_look.h"
#include "platform/ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr ui::TextStyle kToggleLabel{14, ui::FontWeight::Regular};
constexpr ui::TextStyle kToggleLabelOn{14, ui::FontWeight::SemiBold};
} // namespace

AvatarAccessoryToggle::AvatarAccessoryToggle(const QString &label, QWidget *parent)
    : QWidget(parent), m_label(label, kToggleLabel), m_labelOn(label, kToggleLabelOn)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Both weights are laid out once at a practically unlimited width, so neither wraps and
    // painting only has to pick one.
    m_label.layout(QWIDGETSIZE_MAX);
    m_labelOn.layout(QWIDGETSIZE_MAX);
}

// The state flips at once while the knob catches up, so isOn is already right during the
// animation. onChange is not called from here, so an owner may call setOn inside its handler
// without a loop.
void AvatarAccessoryToggle::setOn(bool on, ui::Animated animated)
{
    if (on == m_on)
        return;
    m_on = on;
    m_knob.animateTo([this] { update(); }, on ? 1 : 0, avatar_editor::look::kKnob, {.animated = animated});
    ui::setAccessibleChecked(this, on);
}

QSize AvatarAccessoryToggle::sizeHint() const
{
    // Measured with the semibold label in both states, so toggling does not change the hint.
    return {avatar_editor::look::kSwitchWidth + ui::space::Gap + int(m_labelOn.naturalWidth()),
            avatar_editor::look::kToggleRowHeight};
}

// [ ◯━━ ] 12 label        the knob (16) slides from left to right over 150 ms
void AvatarAccessoryToggle::paintEvent(QPaintEvent *)
{
    namespace look = avatar_editor::look;
    const double t = m_knob.value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track(0, (height() - look::kSwitchHeight) / 2.0, look::kSwitchWidth, look::kSwitchHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::blend(ui::color::Outline, ui::color::Accent, t));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal inset = (look::kSwitchHeight - look::kKnobSize) / 2.0;
    // The inset is (20 - 16) / 2 = 2, so the knob's left edge travels from 2 to 36 - 2 - 16 = 18.
    const qreal x = ui::lerp(track.left() + inset, track.right() - inset - look::kKnobSize, t);
    p.setBrush(ui::color::TextPrimary.color());
    p.drawEllipse(QRectF(x, track.top() + inset, look::kKnobSize, look::kKnobSize));
    const ui::TextBlock &label = t > 0.5 ? m_labelOn : m_label;
    label.paint(p, QPointF(track.right() + ui::space::Gap, (height() - label.height()) / 2),
                ui::blend(ui::color::TextBody, ui::color::AccentLight, t));
}

void AvatarAccessoryToggle::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the row does nothing, so a press can be cancelled by dragging off it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onChange)
        onChange(!m_on);
}

void AvatarAccessoryToggle::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return) && onChange) {
        onChange(!m_on);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_avatar_accessory_toggle.cpp"
