#pragma once
// What the suspended-account page's two layouts share: the state they show, the intents
// the page hands them, and the rule that the sections are built again only when the case
// or the appeal changed (the 1 s ticks only step the countdown and the sign-out flag).
// The countdown shows while the time left is known and not negative.

#include "core/services/account_status.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

namespace kelvra {

class MaintenanceButton;
class SuspensionAppealCard;
class SuspensionCountdown;
class SuspensionFooterLinks;
class SuspensionHeadline;

struct SuspensionPageState {
    AccountSuspension suspension;
    AppealState appeal;
    std::optional<std::chrono::milliseconds> remaining;
    bool signingOut = false;
};

struct SuspensionActions {
    std::function<void()> openAppeal;
    std::function<void()> signOut;
    std::function<QCoro::Task<>()> refresh; // the phone layout's pull-to-refresh
};

class AccountSuspendedLayout : public QWidget {
    Q_OBJECT
public:
    explicit AccountSuspendedLayout(SuspensionActions actions, QWidget *parent = nullptr);

    void showState(const SuspensionPageState &state);

    [[nodiscard]] SuspensionHeadline *headline() const;
    // Null while hidden.
    [[nodiscard]] SuspensionCountdown *countdown() const;
    [[nodiscard]] SuspensionAppealCard *appealCard() const;
    [[nodiscard]] SuspensionFooterLinks *footer() const;
    // Every "Fazer apelação" button shown (the card's or the phone's bottom bar).
    [[nodiscard]] QList<MaintenanceButton *> appealButtons() const;
    // How many times the sections were built.
    [[nodiscard]] int builds() const { return m_builds; }

protected:
    // Builds the sections for state into fresh views and keeps the pointers above.
    virtual void rebuild(const SuspensionPageState &state) = 0;

    SuspensionActions m_actions;
    QPointer<SuspensionHeadline> m_headline;
    QPointer<SuspensionCountdown> m_countdown;
    QPointer<SuspensionAppealCard> m_appealCard;
    QPointer<SuspensionFooterLinks> m_footer;
    QPointer<MaintenanceButton> m_barButton;

private:
    std::optional<AccountSuspension> m_shownCase;
    std::optional<AppealState> m_shownAppeal;
    int m_builds = 0;
};

} // namespace kelvra
