/*
 * Turns mouse, long-press and keyboard input on one alternative into two owner callbacks, tap and
 * strike, and words its state for screen readers. The state is set once in the constructor and has
 * no setter, so a new selection or verdict needs a new item. A press starts the timer and the
 * pressed look, and the release or the timeout, whichever comes first, decides between tap and
 * strike.
 */
#include "core/widgets/questions/question/alternative_item.h"

#include "platform/ui/accessibility.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kelvra {

AlternativeItem::AlternativeItem(State state, Actions actions, QWidget *parent)
    : QuestionsThemedView(parent), m_state(std::move(state)), m_actions(std::move(actions))
{
    ui::setAccessibleRole(this, QAccessible::RadioButton);
    setAccessibleName(m_state.letter + QStringLiteral(") ") + m_state.text);
    setAccessibleDescription(describe(m_state));
    ui::setAccessibleSelected(this, m_state.selected);
    // Without a tap action the item keeps the default cursor and takes no focus, so the keyboard
    // cannot reach it.
    if (tappable()) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    m_longPress.setSingleShot(true);
    m_longPress.setInterval(kLongPressMs);
    connect(&m_longPress, &QTimer::timeout, this, [this] {
        // Tells the release that follows not to select as well: holding for 500 ms strikes and
        // nothing else.
        m_longPressed = true;
        setPressed(false);
        run(m_actions.onStrike);
    });
}

// The words keep a fixed order: a selected, wrong and struck alternative gives "selecionada,
// errada, riscada", and an untouched one an empty string.
QString AlternativeItem::describe(const State &state)
{
    QStringList words;
    if (state.selected)
        words << QStringLiteral("selecionada");
    if (state.feedback == AlternativeFeedback::correct)
        words << QStringLiteral("correta");
    if (state.feedback == AlternativeFeedback::wrong)
        words << QStringLiteral("errada");
    if (state.struck)
        words << QStringLiteral("riscada");
    return words.join(QStringLiteral(", "));
}

void AlternativeItem::run(const std::function<void()> &action)
{
    // After this event: the owner answers by rebuilding the alternatives, which deletes
    // this item, and that must not happen inside the item's own event handler.
    if (action)
        QTimer::singleShot(0, this, action);
}

void AlternativeItem::setPressed(bool pressed)
{
    // Subclasses animate or repaint in pressedChanged(), so it runs on real changes only.
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    pressedChanged();
}

void AlternativeItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        run(m_actions.onStrike);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QuestionsThemedView::mousePressEvent(event);
        return;
    }
    m_longPressed = false;
    // Tap and strike are checked apart: an item that can only be struck starts the timer but never
    // looks pressed.
    if (tappable())
        setPressed(true);
    if (strikable())
        m_longPress.start();
    event->accept();
}

void AlternativeItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QuestionsThemedView::mouseReleaseEvent(event);
        return;
    }
    m_longPress.stop();
    const bool wasPressed = m_pressed;
    setPressed(false);
    // Sliding off the item before letting go cancels the tap.
    if (!m_longPressed && wasPressed && rect().contains(event->position().toPoint()))
        run(m_actions.onTap);
    m_longPressed = false;
    event->accept();
}

void AlternativeItem::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // With no tap action the key goes on to the base class instead of being swallowed here.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && m_actions.onTap) {
        run(m_actions.onTap);
        return;
    }
    QuestionsThemedView::keyPressEvent(event);
}

void AlternativeItem::contextMenuEvent(QContextMenuEvent *event)
{
    // A secondary click was taken on its press; this is the menu key.
    if (event->reason() != QContextMenuEvent::Mouse)
        run(m_actions.onStrike);
    event->accept();
}

} // namespace kelvra

#include "moc_alternative_item.cpp"
