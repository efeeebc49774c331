/*
 * Takes each state the page hands over and decides between building the sections again and merely
 * stepping the ones that stand. A subclass fills the guarded pointers in rebuild(), and the
 * accessors read them, so an accessor yields null before the first build.
 */
#include "features/screens/account_suspended/account_suspended_layout.h"

#include "features/screens/account_suspended/widgets/suspension_cards.h"
#include "features/screens/account_suspended/widgets/suspension_parts.h"

namespace kelvra {

AccountSuspendedLayout::AccountSuspendedLayout(SuspensionActions actions, QWidget *parent)
    : QWidget(parent), m_actions(std::move(actions))
{
}

void AccountSuspendedLayout::showState(const SuspensionPageState &state)
{
    // Both copies start empty, so the first state builds; a tick that changes just the time left
    // skips this branch.
    if (!m_shownCase || *m_shownCase != state.suspension || !m_shownAppeal || *m_shownAppeal != state.appeal) {
        m_shownCase = state.suspension;
        m_shownAppeal = state.appeal;
        rebuild(state);
        ++m_builds;
    }
    if (m_countdown) {
        const bool counting = state.remaining && *state.remaining >= std::chrono::milliseconds(0);
        if (counting)
            m_countdown->setRemaining(state.suspension, *state.remaining);
        // Acts just when the flag has to flip: hidden while counting, or shown while not.
        if (m_countdown->isHidden() == counting)
            m_countdown->setVisible(counting);
    }
    if (m_footer)
        m_footer->setSigningOut(state.signingOut);
}

SuspensionHeadline *AccountSuspendedLayout::headline() const
{
    return m_headline.data();
}

SuspensionAppealCard *AccountSuspendedLayout::appealCard() const
{
    return m_appealCard.data();
}

SuspensionFooterLinks *AccountSuspendedLayout::footer() const
{
    return m_footer.data();
}

SuspensionCountdown *AccountSuspendedLayout::countdown() const
{
    // isHidden() reads the countdown's own flag, so the answer holds even while the page itself is
    // not on screen.
    return m_countdown && !m_countdown->isHidden() ? m_countdown.data() : nullptr;
}

QList<MaintenanceButton *> AccountSuspendedLayout::appealButtons() const
{
    QList<MaintenanceButton *> out;
    if (m_appealCard && m_appealCard->appealButton())
        out << m_appealCard->appealButton();
    if (m_barButton && m_barButton->isVisibleTo(this))
        out << m_barButton.data();
    return out;
}

} // namespace kelvra

#include "moc_account_suspended_layout.cpp"
