/*
 * Turns pointer, enabled and selected state into two eased values, each of which asks for a
 * repaint as it moves. Hover has two inputs, the pointer and the enabled flag, so whatever changes
 * either one goes through refreshHover(), while setSelected() drives the other value directly.
 */
#include "features/screens/simulations/widgets/config/config_tappable.h"

#include "platform/ui/accessibility.h"

#include <QEnterEvent>

namespace kelvra {

ConfigTappable::ConfigTappable(std::chrono::milliseconds lookDuration, QWidget *parent)
    : ui::Pressable(parent), m_duration(lookDuration)
{
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    ui::setAccessibleRole(this, QAccessible::Button);
    onPressed = [this] {
        // A copy: the action may make the host replace onTap while it runs.
        if (const auto tap = onTap; m_enabled && tap)
            tap();
    };
}

void ConfigTappable::setTapEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setCursor(enabled ? Qt::PointingHandCursor : m_disabledCursor);
    // This must follow the assignment, because refreshHover() reads m_enabled: disabling under a
    // resting pointer fades the tint out, and enabling fades it back in without a new enter event.
    refreshHover();
    update();
}

void ConfigTappable::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    ui::setAccessibleSelected(this, selected);
    m_select.animateTo([this] { update(); }, selected ? 1 : 0, m_duration);
}

void ConfigTappable::setDisabledCursor(Qt::CursorShape shape)
{
    m_disabledCursor = shape;
    if (!m_enabled)
        setCursor(shape);
}

void ConfigTappable::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    refreshHover();
    ui::Pressable::enterEvent(event);
}

void ConfigTappable::leaveEvent(QEvent *event)
{
    m_hovered = false;
    refreshHover();
    ui::Pressable::leaveEvent(event);
}

void ConfigTappable::refreshHover()
{
    const double target = (m_hovered && m_enabled) ? 1 : 0;
    // Comparing with the target, not the current value, lets a fade already heading there run on
    // instead of starting again.
    if (m_hover.target() != target)
        m_hover.animateTo([this] { update(); }, target, m_duration);
}

} // namespace kelvra

#include "moc_config_tappable.cpp"
