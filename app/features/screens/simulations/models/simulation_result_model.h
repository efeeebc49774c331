#pragma once
// The result page of a simulation: score, time, standing in the room, medal and
// experience points, and the per-question outcomes that the ENEM area breakdown is
// tallied from.

#include "features/screens/simulations/models/discipline_score.h"
#include "features/screens/simulations/models/simulation_standing.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kelvra {

struct SimulationAnswerResult {
    qint64 questionNumber = 0;
    bool isCorrect = false;
    std::optional<QString> discipline;

    [[nodiscard]] static SimulationAnswerResult fromJson(const Json &json);
};

// Area slug and tally, in the order the areas first appear.
using DisciplineScores = std::vector<std::pair<QString, DisciplineScore>>;

struct SimulationResultModel {
    std::optional<qint64> correct;
    qint64 total = 0;
    std::optional<qint64> scorePct;
    QString roomTitle = QStringLiteral("Simulado");
    QString simulationType = QStringLiteral("olympiad");
    std::optional<qint64> timeSpent;
    QList<SimulationAnswerResult> answers;
    // Other members are still answering; the final figures are not out yet.
    bool waitingResults = false;
    QString roomStatus = QStringLiteral("finished");
    qint64 membersTotal = 1;
    std::optional<SimulationStanding> standing;
    std::optional<qint64> xpEarned;
    QString mode = QStringLiteral("classic");
    std::optional<QString> medal;
    std::optional<qint64> expectedPct;
    std::optional<qint64> placement;
    qint64 placementXp = 0;
    bool timedOut = false;

    // Throws SimulationParseError for a mistyped key. A standing that is not an object
    // is left out rather than failing the page.
    [[nodiscard]] static SimulationResultModel fromJson(const Json &json);

    [[nodiscard]] bool isEnem() const { return simulationType == QLatin1String("enem"); }
    [[nodiscard]] int wrong() const;
    // Empty unless this is a final ENEM result.
    [[nodiscard]] DisciplineScores enemDisciplineScores() const;
};

} // namespace kelvra
