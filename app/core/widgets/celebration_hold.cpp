/*
 * Counts the active holds in one shared object: hold() raises the count, a token's release()
 * lowers it through drop(), and released() is emitted when the count falls back to zero.
 */
#include "core/widgets/celebration_hold.h"

#include <utility>

namespace kelvra {

CelebrationHold &CelebrationHold::instance()
{
    static CelebrationHold hold;
    return hold;
}

CelebrationHold::Token CelebrationHold::hold()
{
    ++m_holds;
    Token token;
    token.m_active = true;
    return token;
}

void CelebrationHold::drop()
{
    if (m_holds > 0 && --m_holds == 0)
        Q_EMIT released();
}

CelebrationHold::Token &CelebrationHold::Token::operator=(Token &&other) noexcept
{
    if (this != &other) {
        release();
        m_active = std::exchange(other.m_active, false);
    }
    return *this;
}

void CelebrationHold::Token::release()
{
    // The flag is cleared as it is read, so a second release() does nothing and one token never
    // lowers the count twice.
    if (std::exchange(m_active, false))
        CelebrationHold::instance().drop();
}

} // namespace kelvra

#include "moc_celebration_hold.cpp"
