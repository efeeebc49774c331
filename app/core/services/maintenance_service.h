#pragma once
// The single keeper of the maintenance status: fetches the edge status document (one
// request at a time, throttled), corrects the device clock by the server's, keeps a
// five-minute copy in the cache for the next start, wakes its listeners when a window
// starts or ends, and answers the maintenance gates. An operator may leave the
// maintenance screen (tryAdminBypass); that changes only what this client shows, the
// server keeps refusing on its own.

#include "core/services/maintenance_status.h"
#include "platform/async/single_flight.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class MaintenanceService : public QObject {
    Q_OBJECT
public:
    static constexpr char kCacheKey[] = "maintenance_status_v1";
    static constexpr std::chrono::milliseconds kStaleAfter{300'000};
    static constexpr std::chrono::milliseconds kLock{3'000};
    static constexpr std::chrono::milliseconds kLockAfterFailure{10'000};
    static constexpr std::chrono::milliseconds kBypassEvery{60'000};
    static constexpr std::chrono::milliseconds kSplashWait{6'000};
    static constexpr std::chrono::milliseconds kSplashWaitWithCache{2'000};
    static constexpr std::chrono::milliseconds kMaxBoundaryDelay{3'600'000};

    static MaintenanceService &instance();

    // The device's UTC time plus the skew.
    [[nodiscard]] QDateTime now() const;
    // One attempt, merged with the one in flight (whose options then hold). Fails with the
    // fetch's error; a stopped attempt and a rejected document complete normally.
    QCoro::Task<> refresh(bool force = false, bool bustEdgeCache = false);
    // The cached copy, then a refresh waited for at most 6 s (2 s with a cached copy);
    // never fails and always notifies. A refresh that outlives the wait still lands.
    QCoro::Task<> initializeOnSplash();

    [[nodiscard]] bool isFullyDown() const;
    [[nodiscard]] bool isFeatureDown(MaintenanceFeature feature) const;
    [[nodiscard]] std::optional<MaintenanceWindow> blockingWindow(std::optional<MaintenanceFeature> feature = std::nullopt) const;
    // The next window to start whose notice start has come; the bypass does not hide it.
    [[nodiscard]] std::optional<MaintenanceWindow> upcomingWindow() const;
    [[nodiscard]] QList<MaintenanceFeature> featuresOf(const MaintenanceWindow &window) const;
    // True (and the gates open for the rest of the run) only when the backend answers
    // exactly true to "ops_am_i_maintenance_admin"; false on any other answer or error.
    QCoro::Task<bool> tryAdminBypass();

    [[nodiscard]] const std::optional<MaintenanceStatus> &status() const { return m_status; }
    [[nodiscard]] std::chrono::microseconds skew() const { return m_skew; }
    [[nodiscard]] bool adminBypass() const { return m_bypass; }
    void dispose();

    // Timers and the monotonic clock of the throttles (null: Qt's).
    void setTimerSource(TimerSource *timers);
    // Back to the state at start (tests share the one instance).
    void resetForTests();

Q_SIGNALS:
    void changed();

private:
    MaintenanceService() = default;
    QCoro::Task<> attempt(bool force, bool bustEdgeCache);
    QCoro::Task<bool> readCachedCopy();
    QCoro::Task<> writeCachedCopy();
    void armBoundaryTimer();
    [[nodiscard]] TimerSource &timers() const { return m_timers ? *m_timers : TimerSource::system(); }

    std::optional<MaintenanceStatus> m_status;
    std::chrono::microseconds m_skew{0};
    std::optional<qint64> m_lastAttemptMs; // the timer source's monotonic clock
    std::optional<qint64> m_lastBustMs;
    bool m_failed = false;
    bool m_bypass = false;
    SingleFlight<void> m_flight;
    std::unique_ptr<ScheduledCall> m_boundary;
    TimerSource *m_timers = nullptr;
};

} // namespace kelvra
