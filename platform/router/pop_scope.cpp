/*
 * Answers whether a page may be popped through one stored callable, fixed or computed; with none
 * set the answer is yes.
 */
#include "platform/router/pop_scope.h"

#include <QWidget>

namespace kelvra {

PopScope::PopScope(QWidget *widget) : QObject(widget) {}

void PopScope::setCanPop(bool canPop)
{
    m_canPop = [canPop] { return canPop; };
}

void PopScope::setCanPop(std::function<bool()> canPop)
{
    m_canPop = std::move(canPop);
}

bool PopScope::canPop() const
{
    return !m_canPop || m_canPop();
}

} // namespace kelvra

#include "moc_pop_scope.cpp"
