#pragma once
// The four cards of the suspended-account page, each built from a case and, for the
// appeal, its appeal state: why ("Por quê"), what is locked and what stays ("Enquanto
// durar"), how to appeal ("Achou injusto?") and how to ask for deletion. The mail links
// open the mail program through openMail; the appeal button runs the given intent.

#include "core/services/account_status.h"
#include "features/screens/account_suspended/widgets/suspension_parts.h"

#include <functional>

namespace kelvra {

class SuspensionReasonCard : public SuspensionCard {
    Q_OBJECT
public:
    explicit SuspensionReasonCard(const AccountSuspension &suspension, QWidget *parent = nullptr);
};

class SuspensionScopeCard : public SuspensionCard {
    Q_OBJECT
public:
    explicit SuspensionScopeCard(const AccountSuspension &suspension, QWidget *parent = nullptr);
};

class SuspensionAppealCard : public SuspensionCard {
    Q_OBJECT
public:
    // showButton: the card holds its own "Fazer apelação" (when an appeal is possible).
    SuspensionAppealCard(const AccountSuspension &suspension, const AppealState &appeal, std::function<void()> onAppeal,
                         bool showButton, QWidget *parent = nullptr);
    // Null when the card has no button.
    [[nodiscard]] MaintenanceButton *appealButton() const { return m_button; }
    [[nodiscard]] SuspensionLink *mailLink() const { return m_mail; }

    // The body's paragraphs for an appeal state, in order, without the e-mail link.
    [[nodiscard]] static QStringList bodyTexts(const AppealState &appeal);

private:
    MaintenanceButton *m_button = nullptr;
    SuspensionLink *m_mail = nullptr;
};

class SuspensionDeleteCard : public SuspensionCard {
    Q_OBJECT
public:
    explicit SuspensionDeleteCard(const QString &code, QWidget *parent = nullptr);
    [[nodiscard]] SuspensionLink *mailLink() const { return m_mail; }

private:
    SuspensionLink *m_mail = nullptr;
};

} // namespace kelvra
