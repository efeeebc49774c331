/*
 * Turns pointer and key events into at most one action per press, and keeps the view in step with
 * the hover state. The stored action decides whether the area is enabled, and the visible hover is
 * the raw pointer state combined with that. Any change of this combined value, by the pointer or
 * by setOnTap(), rebuilds the view first and then emits the signal.
 */
#include "features/screens/simulations/widgets/home/sim_tappable.h"

#include "platform/ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kelvra {

// The first view is built while no action is stored yet, so the builder gets false.
SimTappable::SimTappable(Builder builder, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_builder(std::move(builder)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    rebuild();
    setOnTap(std::move(onTap));
}

// Without a builder rebuild() does nothing, so this content stays in place.
SimTappable::SimTappable(QWidget *content, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_content(content)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    if (content)
        m_layout->addWidget(content);
    setOnTap(std::move(onTap));
}

void SimTappable::setOnTap(std::function<void()> onTap)
{
    // Both old values must be read before the action changes, since they depend on it. Removing
    // the action under the pointer turns isHovered() from true to false, which triggers the
    // rebuild below.
    const bool wasEnabled = isTapEnabled();
    const bool wasHovered = isHovered();
    m_onTap = std::move(onTap);
    const bool enabled = isTapEnabled();
    if (enabled) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        ui::setAccessibleRole(this, QAccessible::Button);
    } else {
        unsetCursor();
        setFocusPolicy(Qt::NoFocus);
        // A press begun before disabling must not become a tap if an action returns before the
        // release.
        m_pressed = false;
    }
    if (enabled != wasEnabled)
        update();
    if (isHovered() != wasHovered) {
        rebuild();
        Q_EMIT hoveredChanged(isHovered());
    }
}

void SimTappable::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void SimTappable::leaveEvent(QEvent *event)
{
    setHovered(false);
    m_pressed = false;
    QWidget::leaveEvent(event);
}

void SimTappable::setHovered(bool hovered)
{
    // The raw pointer state is kept while disabled, so enabling under the pointer shows hover.
    const bool before = isHovered();
    m_hovered = hovered;
    if (isHovered() == before)
        return;
    rebuild();
    Q_EMIT hoveredChanged(isHovered());
}

void SimTappable::rebuild()
{
    if (!m_builder)
        return;
    QWidget *next = m_builder(isHovered());
    if (m_content) {
        // Not deleted at once: the pointer event that caused the rebuild may still reach it.
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    if (next) {
        m_layout->addWidget(next);
        // Fills only an empty name, so one set by the caller survives later rebuilds.
        if (accessibleName().isEmpty())
            setAccessibleName(next->accessibleName());
    }
}

void SimTappable::mousePressEvent(QMouseEvent *event)
{
    if (!isTapEnabled() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    event->accept();
}

void SimTappable::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = m_pressed;
    // Cleared before any return, so one press can't lead to two taps.
    m_pressed = false;
    if (!isTapEnabled() || event->button() != Qt::LeftButton || !wasPressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Releasing outside cancels the tap. Nothing touches the widget after tap(), because the
    // action may delete it.
    if (rect().contains(event->position().toPoint()))
        tap();
}

void SimTappable::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (isTapEnabled() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SimTappable::tap()
{
    // A copy: the action may replace or remove this tappable while it runs.
    if (const auto action = m_onTap)
        action();
}

} // namespace kelvra

#include "moc_sim_tappable.cpp"
