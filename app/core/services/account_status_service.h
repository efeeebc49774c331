#pragma once
// The single holder of the signed-in student's moderation status, from "me_account_status":
// whether a suspension is in force at the server's clock, the warning and the notice that a
// suspension ended, their acknowledgements and the appeal. One status request at a time;
// failures keep the last good status. Nothing is persisted.

#include "core/services/account_status.h"
#include "platform/async/single_flight.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class AccountStatusService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMinRefreshGap{60'000};
    static constexpr std::chrono::milliseconds kSuspendedTriggerGap{5'000};
    static constexpr std::chrono::milliseconds kBoundaryMargin{2'000};
    static constexpr std::chrono::milliseconds kMaxBoundaryDelay{172'800'000}; // 48 h
    static constexpr int kAppealMinChars = 30;
    static constexpr int kAppealMaxChars = 2000;

    static AccountStatusService &instance();

    // Merged with the refresh in flight (whatever its force). Unforced: at most once per
    // 60 s from the last attempt. Never fails.
    QCoro::Task<> refresh(bool force = false);
    // The device's UTC time plus the skew.
    [[nodiscard]] QDateTime now() const;
    // The held case when it is in force at now.
    [[nodiscard]] std::optional<AccountSuspension> suspension() const;
    [[nodiscard]] bool isSuspended() const { return suspension().has_value(); }
    // Hidden while suspended.
    [[nodiscard]] std::optional<AccountWarning> warning() const;
    [[nodiscard]] std::optional<AccountReturnNotice> returnNotice() const;
    [[nodiscard]] const std::optional<AccountStatus> &status() const { return m_status; }
    [[nodiscard]] std::chrono::microseconds skew() const { return m_skew; }

    // True when the backend confirmed; the warning then leaves the held status.
    QCoro::Task<bool> acknowledgeWarning(QString warningId);
    // The notice leaves the held status at once, whatever the backend answers. Never fails.
    QCoro::Task<> acknowledgeReturn();
    // None on success (after the forced refresh it causes); otherwise why not.
    QCoro::Task<std::optional<AppealSubmitError>> submitAppeal(QString text);
    // A request was refused as from a suspended account: a forced refresh, one per 5 s.
    void onSuspendedResponse();
    // Signed out: forgets the status, its user and the last attempt; notifies only when a
    // status was held.
    void clear();

    // Timers and the monotonic clock of the throttles (null: Qt's).
    void setTimerSource(TimerSource *timers);
    void resetForTests();

Q_SIGNALS:
    void changed();

private:
    AccountStatusService() = default;
    QCoro::Task<> fetch(bool force);
    void armBoundaryTimer();
    [[nodiscard]] TimerSource &timers() const { return m_timers ? *m_timers : TimerSource::system(); }

    std::optional<AccountStatus> m_status;
    QString m_userId;
    std::chrono::microseconds m_skew{0};
    std::optional<qint64> m_lastAttemptMs; // the timer source's monotonic clock
    std::optional<qint64> m_lastTriggerMs;
    // Counts the acknowledgements applied on the device: a status read that was asked
    // before the latest one is older than what the screen shows and is not adopted.
    quint64 m_acknowledgements = 0;
    SingleFlight<void> m_flight;
    std::unique_ptr<ScheduledCall> m_boundary;
    TimerSource *m_timers = nullptr;
};

} // namespace kelvra
