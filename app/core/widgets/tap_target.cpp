/*
 * Turns a plain widget into a clickable control. Mouse and key events change the hovered and
 * pressed flags, a change of either fires its hook once, and clicks and keys both end in tap(),
 * which checks tappable() again before it runs the stored action. applyCursor() has to run when
 * the action or the enabled state changes, since tappable() depends on both.
 */
#include "core/widgets/tap_target.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace kelvra {

TapTarget::TapTarget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_Hover);
    applyCursor();
}

void TapTarget::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    applyCursor();
}

void TapTarget::applyCursor()
{
    const bool active = tappable();
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
}

void TapTarget::enterEvent(QEnterEvent *)
{
    if (!m_hovered) {
        m_hovered = true;
        hoverChanged();
    }
}

void TapTarget::leaveEvent(QEvent *)
{
    if (m_hovered) {
        m_hovered = false;
        hoverChanged();
    }
    // Leaving drops the press too, so a later release finds nothing to activate.
    setPressed(false);
}

void TapTarget::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    pressChanged();
}

void TapTarget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && tappable())
        setPressed(true);
    else
        QWidget::mousePressEvent(event);
}

void TapTarget::mouseReleaseEvent(QMouseEvent *event)
{
    // Read before clearing, because setPressed(false) wipes the flag that tells whether a press
    // began here.
    const bool wasPressed = m_pressed;
    setPressed(false);
    if (wasPressed && rect().contains(event->position().toPoint()))
        tap();
}

void TapTarget::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (tappable() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TapTarget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        applyCursor();
    QWidget::changeEvent(event);
}

void TapTarget::tap()
{
    if (!tappable())
        return;
    // The action may delete this control (a destination rebuilds the rail): keep a copy.
    const auto action = m_onTap;
    action();
}

} // namespace kelvra

#include "moc_tap_target.cpp"
