#pragma once
// The insights of one run as "get_simulation_insights" answers them: the personal
// comparison, the expected score from the questions' difficulty, the pace, the trend,
// the results by group and per question. Read strictly: a number where one is due must
// be a JSON number (truncated toward zero) or null, and any value of the wrong JSON type,
// in a kept key or in one only checked, throws SimulationParseError. A nested object that
// is missing or not an object reads as empty; lists skip elements that are not objects.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct SoloRun {
    qint64 xpEarned = 0;

    [[nodiscard]] static SoloRun fromJson(const Json &json);
};

struct SoloPersonal {
    std::optional<qint64> previousBest;
    std::optional<qint64> previousAvg;
    std::optional<qint64> deltaVsAvg;
    bool newRecord = false;
    bool firstAttempt = false;

    [[nodiscard]] static SoloPersonal fromJson(const Json &json);
};

struct SoloDifficulty {
    std::optional<qint64> expectedPct;
    std::optional<qint64> delta;
    qint64 ratedQuestions = 0;

    [[nodiscard]] static SoloDifficulty fromJson(const Json &json);
};

struct SoloPace {
    std::optional<qint64> historySecondsPerQuestion;

    [[nodiscard]] static SoloPace fromJson(const Json &json);
};

struct SoloTrendPoint {
    std::optional<QString> title;
    qint64 scorePct = 0;
    bool current = false;

    [[nodiscard]] static SoloTrendPoint fromJson(const Json &json);
};

struct SoloGroupInsight {
    QString name = QStringLiteral("—");
    qint64 correct = 0;
    qint64 total = 0;
    qint64 pct = 0;
    std::optional<qint64> historyPct;

    [[nodiscard]] static SoloGroupInsight fromJson(const Json &json);
};

struct SoloQuestionInsight {
    qint64 order = 0;
    qint64 timeSpent = 0;
    std::optional<QString> group;
    std::optional<qint64> globalPct;
    std::optional<qint64> difficulty; // 0 to 10
    std::optional<QString> globalSource;

    [[nodiscard]] static SoloQuestionInsight fromJson(const Json &json);
    // The global share comes from other students' answers, not from the difficulty.
    [[nodiscard]] bool isCommunityRated() const { return globalSource == QLatin1String("comunidade"); }
};

struct SoloInsights {
    SoloRun run;
    SoloPersonal personal;
    SoloDifficulty difficulty;
    SoloPace pace;
    QList<SoloTrendPoint> trend;
    QList<SoloGroupInsight> byGroup;
    QList<SoloQuestionInsight> questions;
    QString groupAxis = QStringLiteral("tag");
    // A question may count in several groups, so the groups' totals add up to more.
    bool tagsOverlap = false;

    [[nodiscard]] static SoloInsights fromJson(const Json &json);
    [[nodiscard]] bool groupsAreTags() const { return groupAxis == QLatin1String("tag"); }
};

} // namespace kelvra
