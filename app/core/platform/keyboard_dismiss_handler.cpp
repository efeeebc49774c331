/*
 * Passes the child's size hints and height-for-width answers through, so that a layout treats the
 * wrapper like the form inside it.
 */
#include "core/platform/keyboard_dismiss_handler.h"

namespace kelvra {

KeyboardDismissHandler::KeyboardDismissHandler(QWidget *child, QWidget *parent) : SingleChildHost(parent)
{
    setChild(child);
}

QSize KeyboardDismissHandler::sizeHint() const
{
    // Without a child the invalid QSize tells the layout that there is no preference.
    return child() ? child()->sizeHint() : QSize();
}

QSize KeyboardDismissHandler::minimumSizeHint() const
{
    return child() ? child()->minimumSizeHint() : QSize();
}

bool KeyboardDismissHandler::hasHeightForWidth() const
{
    return child() && child()->hasHeightForWidth();
}

int KeyboardDismissHandler::heightForWidth(int width) const
{
    // -1 is Qt's answer for a height that does not depend on the width.
    return child() ? child()->heightForWidth(width) : -1;
}

} // namespace kelvra

#include "moc_keyboard_dismiss_handler.cpp"
