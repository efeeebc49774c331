#pragma once
// One row of the simulations hub: a room the student belongs to, or a personal
// simulation record. Its kind and status decide the status text, the screen a tap
// resumes, whether it has a history page and whether it may be deleted. Immutable; the
// derived values change only with SimulationClock::now (a starting room turns started).

#include "features/screens/simulations/models/simulation_mode.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

class SimulationListItem {
public:
    QString id;
    QString kind = QStringLiteral("simulation"); // "room" or "simulation"
    std::optional<QString> title;
    QString status = QStringLiteral("waiting");
    std::optional<QString> roomId;
    qint64 totalQuestions = 0;
    qint64 totalCorrect = 0;
    double finalScore = 0.0;
    qint64 durationSeconds = 3600;
    std::optional<QDateTime> startedAt; // as parsed, offset kept
    std::optional<qint64> myAnswered;
    std::optional<QDateTime> completedAt;
    std::optional<QDateTime> createdAt;
    std::optional<QString> olympiadShortName;
    QString simulationType = QStringLiteral("olympiad");
    std::optional<QString> discipline;
    std::optional<QString> roomCode;
    std::optional<qint64> roomMaxMembers;
    std::optional<qint64> roomMembersCount;
    bool isHost = false;
    SimulationMode mode = SimulationMode::classic;
    std::optional<QString> color;
    std::optional<QString> icon;
    std::optional<QString> medal;

    // A missing id or any value of the wrong JSON type throws SimulationParseError, which
    // fails the whole page.
    [[nodiscard]] static SimulationListItem fromJson(const Json &json);

    [[nodiscard]] bool isWaitingRoom() const;
    // A started room whose start still lies ahead on the server-corrected clock.
    [[nodiscard]] bool isStartingRoom() const;
    [[nodiscard]] bool isStartedRoom() const;
    [[nodiscard]] bool isWaitingResults() const;
    [[nodiscard]] bool isInProgress() const { return status == QLatin1String("in_progress"); }
    [[nodiscard]] bool isCompleted() const { return status == QLatin1String("completed"); }
    [[nodiscard]] bool isExpired() const { return status == QLatin1String("expired"); }
    [[nodiscard]] bool isAbandoned() const { return status == QLatin1String("abandoned"); }
    [[nodiscard]] bool isOngoing() const;
    [[nodiscard]] bool isEnem() const { return simulationType == QLatin1String("enem"); }
    // A room row's own id, a record's room.
    [[nodiscard]] std::optional<QString> navigableRoomId() const;
    [[nodiscard]] bool isNavigable() const { return navigableRoomId() && isOngoing(); }
    [[nodiscard]] QString targetRoute() const;
    [[nodiscard]] std::optional<QString> historyRoute() const;
    [[nodiscard]] bool isHistoryNavigable() const { return historyRoute().has_value(); }
    [[nodiscard]] bool isDeletable() const;
    [[nodiscard]] QString statusLabel() const;
    [[nodiscard]] QString displayTitle() const;
    // "7/10", or "-" without questions.
    [[nodiscard]] QString scoreLabel() const;

private:
    [[nodiscard]] bool isRoom() const { return kind == QLatin1String("room"); }
    [[nodiscard]] bool isEnded() const { return isCompleted() || isExpired() || isAbandoned(); }
};

// A room id or code as one path segment of a simulation route: percent-encoded, so that
// "/", "?", "#" or ".." inside a value from the backend cannot change which route opens
// (the router decodes the segment back). Every hub and history link goes through it.
[[nodiscard]] QString simRouteSegment(const QString &value);

} // namespace kelvra
