#pragma once
// One meeting of the user and a rival in a finished room, from the rival's
// "head_to_head" list.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct HeadToHeadMatch {
    QString roomId;
    QString title = QStringLiteral("Simulado");
    std::optional<QDateTime> completedAt;
    qint64 myScore = 0;
    qint64 theirScore = 0;
    // "win", "loss" or "tie".
    QString outcome = QStringLiteral("tie");

    // Throws SimulationParseError for a mistyped text.
    [[nodiscard]] static HeadToHeadMatch fromJson(const Json &json);
    [[nodiscard]] bool isWin() const { return outcome == QLatin1String("win"); }
    [[nodiscard]] bool isLoss() const { return outcome == QLatin1String("loss"); }
};

} // namespace kelvra
