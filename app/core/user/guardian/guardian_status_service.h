#pragma once
// A minor's guardian link and controls, read from "me_guardian_status". A status is
// served for 120 s; one fetch at a time, shared by every caller. Reads never throw: the
// last good status stays. The student's invitation actions post to the maker's API and
// throw GuardianLinkException with a sentence for the student.

#include "core/user/guardian/teen_guardian_status.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <optional>

namespace kelvra {

class GuardianStatusService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kFreshFor{120};
    static GuardianStatusService &instance();

    QCoro::Task<std::optional<TeenGuardianStatus>> refresh(bool force = false);
    [[nodiscard]] const std::optional<TeenGuardianStatus> &status() const { return m_status; }
    // The status's controls; without a status, the locked default for a student under 16.
    [[nodiscard]] std::optional<MinorControls> controls() const;
    [[nodiscard]] bool aiAllowed() const { return allowed(&MinorControls::ai); }
    [[nodiscard]] bool remindersAllowed() const { return allowed(&MinorControls::reminders); }
    [[nodiscard]] bool rankingsAllowed() const { return allowed(&MinorControls::rankings); }
    [[nodiscard]] bool profileDetailsAllowed() const { return allowed(&MinorControls::profileDetails); }
    [[nodiscard]] bool supervised() const { return m_status && m_status->link.has_value(); }
    [[nodiscard]] std::optional<QString> guardianName() const;
    void clear();

    // Each awaits a forced refresh once done; a failure throws GuardianLinkException (the
    // refresh is then not run).
    QCoro::Task<> invite(QString email);
    QCoro::Task<> resendInvite();
    // A backend refusal passes through as the backend client's error.
    QCoro::Task<> cancelInvite();

    [[nodiscard]] static QString messageFor(const QString &code);

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] bool allowed(bool MinorControls::*control) const;
    QCoro::Task<> fetch(QString uid);
    QCoro::Task<> post(QString path, QByteArray body);
    QCoro::Task<> refreshAfterChange();

    std::optional<TeenGuardianStatus> m_status;
    QString m_statusUser;
    QDateTime m_fetchedAt;
    SingleFlight<void> m_fetch; // one fetch at a time, shared by every caller
};

// The note under a switch the guardian controls.
[[nodiscard]] QString guardianLockNote();

} // namespace kelvra
