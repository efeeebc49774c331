#pragma once
// The state behind a room's lobby: the room and its members (profiles merged, host
// first), kept current through the room's live channel and, while the channel is down
// and the exam has not begun, by a poll every 15 s; the start countdown on the server's
// clock, ticking four times a second; the questions warmed into the room question cache
// once the host starts; the host's and the member's actions; and whether the signed-in
// user has been removed. Emits changed() after every change; after dispose() nothing is
// emitted and every late reply is dropped.
//
// A member read that fails is not a room without the user: removal is only declared
// from a read that succeeded, or from the channel's own change of the user's row, and
// never while the user's own leave runs or after it succeeded. The exam is not declared
// begun before a reply has told the server's time, so a device whose clock runs ahead
// does not open it early.

#include "features/screens/simulations/models/room_member.h"
#include "features/screens/simulations/models/simulation_room.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/timer_source.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

enum class RoomLoadState { loading, ready, error };
enum class PreloadState { idle, loading, done, error };

// The seconds left before the exam starts, with listeners of its own so that only the
// countdown's text repaints four times a second.
class RoomCountdown : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT valueChanged(value);
    }

Q_SIGNALS:
    void valueChanged(int value);

private:
    int m_value = 0;
};

// The time the controller runs on and where figures are warmed. Empty parts are the
// system's timers and the figure cache.
struct SimulationRoomParts {
    TimerSource *timers = nullptr;
    std::function<void(const QStringList &urls)> prefetch;
};

class SimulationRoomController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCountdownTick{250};
    static constexpr std::chrono::seconds kFallbackPoll{15};
    // Figures of this many first questions are asked for before the others.
    static constexpr int kFirstFigureQuestions = 3;

    SimulationRoomController(QString roomId, std::function<void()> onCountdownEnd, SimulationRoomParts parts = {},
                             QObject *parent = nullptr);
    ~SimulationRoomController() override;

    // State.
    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    // The signed-in user when the controller was made: marks the viewer's own row.
    [[nodiscard]] const QString &currentUserId() const { return m_currentUserId; }
    [[nodiscard]] RoomLoadState loadState() const { return m_loadState; }
    [[nodiscard]] const std::optional<SimulationRoom> &room() const { return m_room; }
    [[nodiscard]] const QList<RoomMember> &members() const { return m_members; }
    [[nodiscard]] const std::optional<QString> &olympiadName() const { return m_olympiadName; }
    [[nodiscard]] const std::optional<QString> &actionError() const { return m_actionError; }
    [[nodiscard]] bool starting() const { return m_starting; }
    [[nodiscard]] bool kicking() const { return m_kicking; }
    [[nodiscard]] bool regenerating() const { return m_regenerating; }
    [[nodiscard]] bool closing() const { return m_closing; }
    [[nodiscard]] bool leaving() const { return m_leaving; }
    [[nodiscard]] PreloadState preloadState() const { return m_preloadState; }
    [[nodiscard]] bool wasRemoved() const { return m_wasRemoved; }
    // The last read of the room or its members failed (no answer, a refusal): what is shown
    // is the last one read, the host keeps the host's controls, and the next read that
    // succeeds clears it.
    [[nodiscard]] bool connectionLost() const { return m_connectionLost; }
    // Null after dispose().
    [[nodiscard]] RoomCountdown *countdownSeconds() const { return m_countdown; }

    // Derived values.
    [[nodiscard]] bool isHost() const;
    [[nodiscard]] bool canStart() const;
    [[nodiscard]] int secondsUntilStart() const;
    // Whether the fallback poll is armed (the channel is down and the exam has not begun).
    [[nodiscard]] bool polling() const { return m_pollTimer != nullptr; }
    [[nodiscard]] bool realtime() const { return m_realtime; }

    // Actions. Each runs once at a time; a failure leaves its code in actionError.
    QCoro::Task<> startRoom();
    QCoro::Task<> kickMember(QString userId);
    QCoro::Task<bool> regenerateCode();
    QCoro::Task<bool> closeRoom();
    QCoro::Task<bool> leaveRoom();
    void clearActionError();
    void dispose();

Q_SIGNALS:
    void changed();

private:
    enum class ActionKind { start, kick, regenerate, close, leave };

    void notify();
    void setConnectionLost(bool lost);
    QCoro::Task<> initialLoad();
    QCoro::Task<> loadRoom();
    QCoro::Task<> loadMembers();
    QCoro::Task<> fullRefresh();
    void handleRoom(const std::optional<SimulationRoom> &room);
    void handleStatus(bool subscribed);
    void handleMember(const backend_client::RealtimeChange &change);
    QCoro::Task<> updateMembers();
    QCoro::Task<> resolveOlympiadName();
    QCoro::Task<> preloadQuestions();
    void applyPollRule();
    void ensureCountdown();
    void countdownTick();
    void stopCountdown();
    void signalCountdownEnd(bool afterFrame);
    void serverTimeLearned();
    bool &busyFlag(ActionKind kind);
    // Raises the action's busy flag and clears the last error.
    void beginAction(ActionKind kind);
    // Lowers it again, keeping the error code of a failure; whether it succeeded.
    bool endAction(ActionKind kind, const std::optional<QString> &error);

    QString m_roomId;
    std::function<void()> m_onCountdownEnd;
    TimerSource &m_timers;
    std::function<void(const QStringList &)> m_prefetch;
    QString m_currentUserId;

    RoomLoadState m_loadState = RoomLoadState::loading;
    std::optional<SimulationRoom> m_room;
    QList<RoomMember> m_members;
    std::optional<QString> m_olympiadName;
    std::optional<QString> m_actionError;
    bool m_starting = false;
    bool m_kicking = false;
    bool m_regenerating = false;
    bool m_closing = false;
    bool m_leaving = false;
    PreloadState m_preloadState = PreloadState::idle;
    bool m_connectionLost = false;
    bool m_wasRemoved = false;
    QPointer<RoomCountdown> m_countdown;

    // The raw member rows, one per row id, in the order they came.
    QList<RoomMember> m_rows;
    QHash<QString, Json> m_profiles;
    bool m_realtime = false;
    bool m_preloadStarted = false;
    bool m_userSeen = false;
    bool m_countdownEndSignalled = false;
    bool m_disposed = false;
    bool m_left = false;
    bool m_resolvingOlympiad = false;
    // Whether a reply of this room has told the server's time (the host's start, the
    // questions' read). Until then a start seen on the channel is measured on the
    // device's clock, which may be minutes off.
    bool m_serverTimeKnown = false;
    std::unique_ptr<ScheduledCall> m_countdownTimer;
    std::unique_ptr<ScheduledCall> m_pollTimer;
    SimulationService::RoomChannel m_channel;
};

} // namespace kelvra
