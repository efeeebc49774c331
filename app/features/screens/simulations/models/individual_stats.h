#pragma once
// The user's own simulation history as "get_individual_simulation_stats" answers it:
// totals, the score chart, results by olympiad, the latest simulations, the weekly streak
// and the medals. Totals and per-simulation numbers are read leniently
// (sim_json::lenientInt); the streak and medal counts strictly (a JSON number or null).
// Lists skip elements that are not objects. A text or type-checked boolean of the wrong
// JSON type, or a simulation without its id, throws SimulationParseError.

#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct IndividualSummary {
    qint64 totalSimulations = 0;
    qint64 avgScore = 0;  // whole percent
    qint64 bestScore = 0; // whole percent
    qint64 totalQuestions = 0;
    qint64 totalCorrect = 0;
    qint64 accuracyPct = 0;
    qint64 avgTimeSeconds = 0;
    qint64 totalTimeSeconds = 0;

    [[nodiscard]] static IndividualSummary fromJson(const Json &json);
};

// One finished simulation on the score chart.
struct ScoreHistoryPoint {
    QString id;
    QString title = QStringLiteral("Simulado");
    QString olympiadName = QStringLiteral("–");
    qint64 scorePct = 0;
    qint64 totalQuestions = 0;
    qint64 totalCorrect = 0;
    std::optional<QDateTime> completedAt;

    [[nodiscard]] static ScoreHistoryPoint fromJson(const Json &json);
};

struct RecentSimulation {
    QString id;
    std::optional<QString> roomId;
    QString title = QStringLiteral("Simulado");
    QString olympiadName = QStringLiteral("–");
    qint64 scorePct = 0;
    qint64 totalQuestions = 0;
    qint64 totalCorrect = 0;
    std::optional<QDateTime> completedAt;
    bool isMultiplayer = false;

    [[nodiscard]] static RecentSimulation fromJson(const Json &json);
};

struct OlympiadStat {
    QString olympiadName = QStringLiteral("Desconhecida");
    qint64 avgScore = 0;
    qint64 count = 0;
    qint64 totalCorrect = 0;
    qint64 totalQ = 0;

    [[nodiscard]] static OlympiadStat fromJson(const Json &json);
};

struct DisciplineStat {
    qint64 totalCorrect = 0;
    qint64 totalQ = 0;

    [[nodiscard]] static DisciplineStat fromJson(const Json &json);
    // Whole percent, the fraction dropped; 0 without questions.
    [[nodiscard]] qint64 accuracyPct() const { return totalQ >= 1 ? totalCorrect * 100 / totalQ : 0; }
};

struct WeekStreak {
    qint64 current = 0;
    qint64 best = 0;
    bool thisWeek = false;
};

struct MedalCounts {
    qint64 gold = 0;
    qint64 silver = 0;
    qint64 bronze = 0;
};

struct IndividualStats {
    IndividualSummary summary;
    QList<ScoreHistoryPoint> scoreHistory;
    QList<OlympiadStat> byOlympiad;
    QList<RecentSimulation> recent;
    WeekStreak weekStreak;
    MedalCounts medals;

    [[nodiscard]] static IndividualStats fromJson(const Json &json);
};

} // namespace kelvra
