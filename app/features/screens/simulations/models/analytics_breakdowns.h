#pragma once
// The rows of the performance dashboard's breakdowns: by question year, by axis
// (discipline and others), by difficulty and by tag, and the tags picked out as
// strengths and weaknesses. Numbers are read rounded and leniently except where noted;
// texts are type-checked (SimulationParseError).

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct YearPerformance {
    qint64 year = 0;
    qint64 total = 0;
    qint64 correct = 0;
    qint64 accuracyPct = 0;

    [[nodiscard]] static YearPerformance fromJson(const Json &json);
};

struct AxisPerformance {
    QString axis = QStringLiteral("discipline");
    QString name = QStringLiteral("—");
    qint64 total = 0;
    qint64 correct = 0;
    qint64 accuracyPct = 0;
    qint64 avgSeconds = 0;

    [[nodiscard]] static AxisPerformance fromJson(const Json &json);
};

struct DifficultyPerformance {
    qint64 difficulty = 0;
    qint64 total = 0;
    qint64 correct = 0;
    qint64 accuracyPct = 0;
    // Strict: a number or null.
    std::optional<qint64> expectedPct;
    std::optional<qint64> delta;

    [[nodiscard]] static DifficultyPerformance fromJson(const Json &json);
};

struct TagHighlight {
    QString tag = QStringLiteral("—");
    qint64 total = 0;
    qint64 correct = 0;
    qint64 accuracyPct = 0;

    [[nodiscard]] static TagHighlight fromJson(const Json &json);
};

struct TagPerformance {
    QString tag = QStringLiteral("—");
    qint64 total = 0;
    qint64 correct = 0;
    qint64 accuracyPct = 0;
    // Strict: a number, 0.0 when absent.
    double avgDifficulty = 0.0;
    qint64 deltaVsMe = 0;
    bool enoughSample = false;

    [[nodiscard]] static TagPerformance fromJson(const Json &json);
};

} // namespace kelvra
