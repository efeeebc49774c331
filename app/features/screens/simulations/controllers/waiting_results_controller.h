#pragma once
// The watch behind the waiting-for-results screen: a student has handed in and the room's
// results are not out yet. Three sources run side by side until one of them shows the
// results ready, and then resultsReady() is emitted once:
//   - the room's live channel (a room row whose status is finished, expired or
//     abandoned); two status reports in a row other than "subscribed" drop the channel
//     and a new subscription follows 1 s later;
//   - the progress poll every 30 s (a reply whose waiting flag is off), backed by a
//     direct read of the room when the poll gets no answer or reports everybody done;
//   - the room's clock, ticking once a second on the server-corrected clock, which asks
//     for the progress once when the room's time is up.
// When a progress reply shows every member done, or the time up, while the server still
// holds the results, a 45 s grace timer (armed at most once) moves on anyway.
//
// A progress fetch in flight blocks the next one for 15 s at most (one start time shared
// by every fetch); the check button's fetch ignores that guard. After dispose() (the
// screen closing) and after resultsReady() every late reply, channel event, delayed
// subscription and resume does nothing. changed() follows every change of what the
// screen draws.

#include "features/screens/simulations/models/pending_member.h"
#include "features/screens/simulations/models/room_progress.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

// What the watch reads: the simulation service by default; tests hold the replies.
class WaitingResultsSource {
public:
    using Channel = std::shared_ptr<void>;
    virtual ~WaitingResultsSource() = default;
    // onStatus: true for "subscribed", false for every other report.
    virtual Channel subscribe(const QString &roomId, std::function<void(const SimulationRoom &)> onRoom,
                              std::function<void(bool)> onStatus) = 0;
    virtual void unsubscribe(Channel channel) = 0;
    // None on failure or time-out.
    virtual QCoro::Task<std::optional<RoomProgress>> progress(QString roomId) = 0;
    virtual QCoro::Task<std::optional<SimulationRoom>> room(QString roomId) = 0;

    [[nodiscard]] static std::shared_ptr<WaitingResultsSource> service();
};

struct WaitingResultsParts {
    TimerSource *timers = nullptr;                 // null: the system's timers
    std::shared_ptr<WaitingResultsSource> source;  // null: the simulation service
};

class WaitingResultsController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kPollEvery{30};
    static constexpr std::chrono::seconds kAllDoneGrace{45};
    static constexpr std::chrono::seconds kReconnectAfter{1};
    static constexpr std::chrono::seconds kRoomTick{1};
    static constexpr std::chrono::seconds kInFlightFor{15};

    explicit WaitingResultsController(QString roomId, WaitingResultsParts parts = {}, QObject *parent = nullptr);
    ~WaitingResultsController() override;

    // Subscribes, arms the poll, asks for the progress once and reads the room's clock.
    void start();
    // The screen closes: the channel goes, every timer stops, nothing happens any more.
    void dispose();

    // "Verificar agora": a fetch past the in-flight guard, then the room read.
    QCoro::Task<> runImmediateCheck();
    // The application came back to the foreground.
    void resumed();

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] bool navigated() const { return m_navigated; }
    [[nodiscard]] bool checking() const { return m_checking; }
    [[nodiscard]] qint64 finished() const { return m_finished; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] const QList<PendingMember> &pendingMembers() const { return m_pending; }
    [[nodiscard]] bool solo() const { return m_solo; }
    [[nodiscard]] qint64 remainingSeconds() const { return m_remaining; }
    [[nodiscard]] bool overdue() const { return m_overdue; }
    [[nodiscard]] const std::optional<QDateTime> &deadline() const { return m_deadline; }
    // Whether a channel is held (between a drop and the next subscription there is none).
    [[nodiscard]] bool subscribed() const { return m_channel != nullptr; }
    [[nodiscard]] bool allDoneArmed() const { return m_allDoneArmed; }
    // The in-flight guard: a fetch began at most 15 s ago (an older start is forgotten).
    [[nodiscard]] bool polling();

Q_SIGNALS:
    void changed();
    // Once: the screen moves to the results.
    void resultsReady();

private:
    void startRealtimeWatch();
    void reconnectRealtime();
    void dropChannel();
    void onStatus(bool subscribed);
    QCoro::Task<> fetchProgress(bool force);
    QCoro::Task<> fallbackCheckRoom();
    void startAllDoneTimer();
    QCoro::Task<> fetchRoomTimer();
    void roomTick();
    void navigateToResults();
    [[nodiscard]] bool live() const { return !m_disposed && !m_navigated; }

    QString m_roomId;
    TimerSource &m_timers;
    std::shared_ptr<WaitingResultsSource> m_source;

    WaitingResultsSource::Channel m_channel;
    std::unique_ptr<ScheduledCall> m_pollTimer;
    std::unique_ptr<ScheduledCall> m_roomTimer;
    std::unique_ptr<ScheduledCall> m_allDoneTimer;
    // Each reconnect schedules its own subscription; they go with the controller.
    std::vector<std::unique_ptr<ScheduledCall>> m_reconnects;
    bool m_allDoneArmed = false;
    bool m_navigated = false;
    bool m_disposed = false;
    bool m_checking = false;
    std::optional<qint64> m_fetchStartMs;
    qint64 m_finished = 0;
    qint64 m_total = 1;
    QList<PendingMember> m_pending;
    bool m_solo = false;
    qint64 m_remaining = 0;
    std::optional<QDateTime> m_startedAt;
    qint64 m_duration = 0;
    std::optional<QDateTime> m_deadline;
    bool m_deadlineCheckDone = false;
    bool m_overdue = false;
    int m_failures = 0;
};

} // namespace kelvra
