#pragma once
// The daily usage limit of a guardian-linked student. While a link exists the tracker
// counts the time the application spends in the foreground, reports it to the backend
// in chunks ("me_usage_ping"), adopts the backend's count of today's use, and is
// blocked once today's use (confirmed plus not yet confirmed) reaches the guardian's
// limit. A change of study day starts the day's counts at zero; the seconds still
// unreported from the day before are reported all the same, but count only for the day
// they ran in.

#include "core/user/guardian/app_lifecycle_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <chrono>
#include <optional>

namespace kelvra {

class UsageTracker : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kTick{30};
    static constexpr qint64 kFlushAtSeconds = 300;
    static constexpr qint64 kMaxChunkSeconds = 330;

    static UsageTracker &instance();

    [[nodiscard]] bool blocked() const { return m_blocked; }
    // Aligns tracking with the guardian status: starts while a link exists, stops
    // (dropping uncounted time) once it is gone, and re-reads the limit in between.
    void sync();
    // Sign-out: stops, and forgets today's count and the limit.
    void reset();
    void didChangeAppLifecycleState(AppLifecycleState state);

    [[nodiscard]] bool isTracking() const { return m_tracking; }
    [[nodiscard]] qint64 usedSeconds() const { return m_usedSeconds; }
    [[nodiscard]] qint64 pendingSeconds() const { return m_pendingSeconds; }
    // Unreported seconds of earlier study days: sent, never counted against today.
    [[nodiscard]] qint64 earlierDaysSeconds() const { return m_earlierSeconds; }
    [[nodiscard]] std::optional<qint64> limitSeconds() const { return m_limitSeconds; }
    [[nodiscard]] const QString &studyDay() const { return m_studyDay; }
    [[nodiscard]] int pingsInFlight() const { return m_pingsInFlight; }
    [[nodiscard]] int ticks() const { return m_ticks; }

    // Tests put the gate in a state directly.
    void setBlocked(bool blocked);

Q_SIGNALS:
    void blockedChanged(bool blocked);

private:
    void start();
    void stop();
    void readLimit();
    void evaluate();
    void collect();
    void tick();
    void flush();
    void send(qint64 chunk, bool earlierDay);
    QCoro::Task<> ping(qint64 chunk, QString day, quint64 generation);
    QCoro::Task<> tickLoop(quint64 generation);
    QCoro::Task<> refreshThenSync(quint64 generation);
    void onApplicationStateChanged(Qt::ApplicationState state);

    bool m_blocked = false;
    bool m_tracking = false;
    std::optional<QDateTime> m_foregroundSince;
    qint64 m_pendingSeconds = 0;
    qint64 m_earlierSeconds = 0;
    qint64 m_sendingSeconds = 0; // today's, sent and not yet answered
    qint64 m_usedSeconds = 0;
    std::optional<qint64> m_limitSeconds;
    QString m_studyDay;
    // Raised on every start and stop: a tick loop or a reply of an earlier run ends unheard.
    quint64 m_generation = 0;
    int m_pingsInFlight = 0;
    int m_ticks = 0;
    QMetaObject::Connection m_lifecycle;
};

} // namespace kelvra
