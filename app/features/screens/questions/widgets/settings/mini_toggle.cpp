/*
 * Paints a two-state switch that asks for a change rather than making it. A tap passes the negated
 * value to the change action, and the knob moves only when the owner answers with setValue. That
 * call updates the accessible state and animates m_position, from which the paint code derives the
 * knob's place and all the blended colours.
 */
#include "features/screens/questions/widgets/settings/mini_toggle.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr QRgb kTogglePurple = 0xFF8B45A3;
constexpr QRgb kToggleOffDark = 0xFF2E2E2E;
constexpr QRgb kToggleOffLight = 0xFFE5E5E0;
constexpr auto kToggleSlide = std::chrono::milliseconds(180);
constexpr int kToggleWidth = 36;
constexpr int kToggleHeight = 20;
constexpr qreal kToggleKnob = 14;
constexpr qreal kToggleGap = 3; // from the track's edge to the knob: 2 inside the 1.5 outline
constexpr qreal kToggleLine = 1.5;
constexpr qreal kToggleTrackOn = 0.18;
constexpr qreal kToggleOutlineOn = 0.60;
} // namespace

MiniToggle::MiniToggle(bool value, std::function<void(bool)> onChange, QWidget *parent)
    : ui::Pressable(parent), m_value(value), m_onChange(std::move(onChange)), m_position(value ? 1 : 0)
{
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    ui::setAccessibleChecked(this, value);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(kToggleWidth, kToggleHeight);
    // m_onChange is read at tap time, so an action replaced through setOnChange applies from the
    // next tap, and an empty one makes the tap do nothing.
    onPressed = [this] {
        if (m_onChange)
            m_onChange(!m_value);
    };
}

void MiniToggle::setValue(bool value)
{
    // An unchanged value starts no animation; a changed one does not call m_onChange, so an owner
    // can push state back without causing a loop.
    if (value == m_value)
        return;
    m_value = value;
    ui::setAccessibleChecked(this, value);
    m_position.animateTo([this] { update(); }, value ? 1 : 0, kToggleSlide, {.easing = QEasingCurve(QEasingCurve::InOutCubic)});
}

void MiniToggle::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const double t = m_position.value();
    const QColor purple(kTogglePurple);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(kToggleLine / 2, kToggleLine / 2, -kToggleLine / 2, -kToggleLine / 2);
    const QColor off = QColor::fromRgba(n.isDark() ? kToggleOffDark : kToggleOffLight);
    p.setPen(QPen(ui::blend(n.borderDefault(), ui::withAlpha(purple, kToggleOutlineOn), t), kToggleLine));
    p.setBrush(ui::blend(off, ui::withAlpha(purple, kToggleTrackOn), t));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal left = kToggleGap;
    // Left edge of the knob at the on end: 36 - 3 - 14 = 19. It travels from 3 to 19, so halfway
    // it stands at 11.
    const qreal right = width() - kToggleGap - kToggleKnob;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::blend(n.textTertiary(), purple, t));
    p.drawEllipse(QRectF(ui::lerp(left, right, t), (height() - kToggleKnob) / 2, kToggleKnob, kToggleKnob));
}

} // namespace kelvra

#include "moc_mini_toggle.cpp"
