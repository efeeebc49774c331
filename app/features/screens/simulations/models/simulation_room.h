#pragma once
// One simulation room as the simulation_rooms table holds it. A solo simulation is a
// room with one place. The settings map has the form of SimulationRoomConfig's
// toRpcJson and is read only through the getters below.

#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/models/simulation_hash.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace kelvra {

struct SimulationRoom {
    QString id;
    QString hostId;
    QString code;
    QString title = QStringLiteral("Simulado");
    // "waiting", "started", "finished", "abandoned" or "expired".
    QString status = QStringLiteral("waiting");
    qint64 maxMembers = 10;
    qint64 currentMembersCount = 0;
    std::optional<QDateTime> expiresAt;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> finishedAt;
    QDateTime createdAt;
    Json simulationConfig = Json::object();

    // Throws SimulationParseError for a missing id, host or code, or a mistyped key.
    // Times are converted to local time; a missing creation time is now.
    [[nodiscard]] static SimulationRoom fromJson(const Json &json);

    [[nodiscard]] QString simulationType() const;
    [[nodiscard]] bool isEnem() const { return simulationType() == QLatin1String("enem"); }
    [[nodiscard]] QString olympiadId() const;
    [[nodiscard]] qint64 questionCount() const;
    [[nodiscard]] qint64 durationSecs() const;
    // "random" or "progressive".
    [[nodiscard]] QString order() const;
    [[nodiscard]] SimulationMode mode() const;
    [[nodiscard]] bool shuffleAlternatives() const;
    [[nodiscard]] bool showProgress() const;
    [[nodiscard]] bool officialTime() const;
    [[nodiscard]] std::optional<qint64> yearConfig() const;
    [[nodiscard]] qint64 stageConfig() const;
    [[nodiscard]] qint64 levelConfig() const;
    [[nodiscard]] std::optional<QString> color() const;
    [[nodiscard]] std::optional<QString> icon() const;
    [[nodiscard]] std::optional<QString> message() const;

    [[nodiscard]] bool isSolo() const { return maxMembers == 1; }
    [[nodiscard]] bool isWaiting() const { return status == QLatin1String("waiting"); }
    // Whole seconds until the exam begins on the server's clock, rounded up and capped
    // at 120; 0 unless the room has started with a known start time still ahead. The one
    // rule for every start countdown.
    [[nodiscard]] int secondsUntilStart() const;
    [[nodiscard]] bool isStarting() const;
    [[nodiscard]] bool isStarted() const;
    [[nodiscard]] bool isFinished() const;
    // How far the room has gone: waiting, then started, then over (finished, abandoned or
    // expired). A room never goes back, so a read that shows an earlier stage than one
    // already seen was answered before that change.
    [[nodiscard]] int stage() const;
    [[nodiscard]] QString durationLabel() const;

    // The creation and finish times and the host take no part; the settings compare key
    // by key.
    friend bool operator==(const SimulationRoom &a, const SimulationRoom &b);
};

[[nodiscard]] inline size_t qHash(const SimulationRoom &r, size_t seed = 0)
{
    return qHashMulti(seed, r.id, r.code, r.status, sim_hash::optional(r.startedAt), sim_hash::optional(r.expiresAt),
                      r.title, r.maxMembers, r.currentMembersCount);
}

} // namespace kelvra
