#pragma once
// The student's place in a room on the result page: rank, the podium and the tie-break.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct SimulationPodiumEntry {
    QString userId;
    QString name = QStringLiteral("Usuário");
    qint64 scorePct = 0;
    std::optional<qint64> timeSpent;
    bool isMe = false;

    // Throws SimulationParseError for a mistyped key.
    [[nodiscard]] static SimulationPodiumEntry fromJson(const Json &json);
};

struct SimulationStanding {
    qint64 rank = 0;
    qint64 rankedTotal = 0;
    QList<SimulationPodiumEntry> podium;
    bool scoreTie = false;
    // Positive when the student finished earlier than the member tied with.
    std::optional<qint64> tieGapSeconds;

    [[nodiscard]] static SimulationStanding fromJson(const Json &json);

    // The sentence explaining a tie decided by time at the given score; none without a tie.
    [[nodiscard]] std::optional<QString> tieLine(qint64 scorePct) const;
};

} // namespace kelvra
