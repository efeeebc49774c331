#pragma once
// The account's moderation status, read by the router and the session guard. This form
// holds no status: no account is suspended until the service lands.

#include <QCoroTask>
#include <QObject>

namespace kelvra {

class AccountStatusService : public QObject {
    Q_OBJECT
public:
    static AccountStatusService &instance();
    QCoro::Task<> refresh(bool force = false);
    // An active suspension at the service's clock.
    [[nodiscard]] bool isSuspended() const { return false; }

Q_SIGNALS:
    void changed();
};

} // namespace kelvra
