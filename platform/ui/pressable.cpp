/*
 * Turns mouse, key and hover events into two flags and a callback. The flags change only through
 * setPressed and setHovered, which call the virtual hooks on a real change and not on a repeat.
 */
#include "platform/ui/pressable.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kelvra::ui {

void Pressable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Leaving out the base handler keeps the event accepted, so the matching release comes to this
    // widget even from outside it.
    setPressed(true);
}

void Pressable::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // Read before setPressed(false) clears m_pressed. The callback runs last, when the widget
    // already shows its released state.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    setPressed(false);
    if (click && onPressed)
        onPressed();
}

void Pressable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        if (onPressed)
            onPressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Pressable::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void Pressable::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void Pressable::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    hoveredChanged();
}

void Pressable::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    pressedChanged();
}

} // namespace kelvra::ui

#include "moc_pressable.cpp"
