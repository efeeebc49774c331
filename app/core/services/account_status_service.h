#pragma once
// The signed-in student's moderation status from "me_account_status": whether a
// suspension is active now. This form reads the suspension case; warnings, appeals and
// the return notice come with the moderation screens. One request at a time.

#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <optional>

namespace kelvra {

struct AccountSuspension {
    QString code;
    QDateTime endsAt; // invalid: permanent
    QString publicMessage;
    [[nodiscard]] bool isActiveAt(const QDateTime &t) const { return !endsAt.isValid() || t < endsAt; }
};

class AccountStatusService : public QObject {
    Q_OBJECT
public:
    static AccountStatusService &instance();
    // Unforced: an already loaded status is kept. Failures keep the last status.
    QCoro::Task<> refresh(bool force = false);
    // An active suspension at the service's clock.
    [[nodiscard]] bool isSuspended() const;
    [[nodiscard]] const std::optional<AccountSuspension> &suspension() const { return m_case; }
    void clear();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetch();

    bool m_loaded = false;
    std::optional<AccountSuspension> m_case;
    qint64 m_serverSkewMs = 0; // server clock minus ours, from the reply's "now"
    SingleFlight<void> m_fetch;
};

} // namespace kelvra
