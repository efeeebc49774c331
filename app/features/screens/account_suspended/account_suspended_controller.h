#pragma once
// The suspended-account page's observable state, owned by the page: the held case and
// appeal of AccountStatusService, the corrected clock and the time left, and whether a
// refresh or a sign-out is running. Every notification of the service is passed on, and
// a 1 s ticker notifies while the held case has an end (the countdown). Once disposed it
// notifies nobody. Failures of refresh and signOut reach the caller after the flags are
// cleared.

#include "core/services/account_status.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ScheduledCall;
class TimerSource;

class AccountSuspendedController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTick{1000};
    using SignOutAction = std::function<QCoro::Task<>()>;

    // timers null: the test default or Qt's; signOut unset: AuthService over the
    // application's client.
    explicit AccountSuspendedController(TimerSource *timers = nullptr, SignOutAction signOut = {},
                                        QObject *parent = nullptr);
    ~AccountSuspendedController() override;

    // The held case, whether or not it is still in force.
    [[nodiscard]] std::optional<AccountSuspension> suspension() const;
    // The held appeal state; the empty one without a status.
    [[nodiscard]] AppealState appeal() const;
    [[nodiscard]] QDateTime now() const;
    // Negative once the end has passed; none without a case or an end.
    [[nodiscard]] std::optional<std::chrono::milliseconds> remaining() const;
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] bool signingOut() const { return m_signingOut; }
    [[nodiscard]] bool disposed() const { return m_disposed; }

    // A forced status refresh; ignored while one runs.
    QCoro::Task<> refresh();
    // Ignored while one runs. After it the guard clears the status and the router leaves.
    QCoro::Task<> signOut();
    // The appeal through the status service (none on success).
    QCoro::Task<std::optional<AppealSubmitError>> submitAppeal(QString text);
    void dispose();

    // The timers and sign-out of controllers made without their own.
    static void setDefaultsForTests(TimerSource *timers, SignOutAction signOut);

Q_SIGNALS:
    void changed();

private:
    void notify();

    TimerSource *m_timers;
    SignOutAction m_signOut;
    std::unique_ptr<ScheduledCall> m_ticker;
    QMetaObject::Connection m_statusConnection;
    bool m_disposed = false;
    bool m_signingOut = false;
    bool m_refreshing = false;
};

} // namespace kelvra
