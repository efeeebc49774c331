#pragma once
// What the student's guardian page reads and does, over GuardianStatusService: the status
// held (none until fetched), the student's age bracket, a refresh, and the invitation's
// send, resend and cancellation (each ends with a forced refresh whose notification
// rebuilds the page; send and resend fail with GuardianLinkException). changed() fires
// on every change of the status or of the age bracket.

#include "core/user/guardian/teen_guardian_status.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace kelvra {

class TeenGuardianController : public QObject {
    Q_OBJECT
public:
    explicit TeenGuardianController(QObject *parent = nullptr);

    [[nodiscard]] const std::optional<TeenGuardianStatus> &status() const;
    // The "Kelvra AI" row is shown from 14 on.
    [[nodiscard]] bool showsAiRow() const;

    QCoro::Task<> refresh(bool force);
    QCoro::Task<> invite(QString email);
    QCoro::Task<> resendInvite();
    QCoro::Task<> cancelInvite();

    // The guardian panel's web address and the support address, for the texts.
    [[nodiscard]] static QString guardianPanelAddress();
    [[nodiscard]] static QString supportAddress();

Q_SIGNALS:
    void changed();
};

} // namespace kelvra
