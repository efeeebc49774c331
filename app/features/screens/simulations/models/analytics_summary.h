#pragma once
// The head of an analytics reply: the period it covers, the totals over it, and the
// per-simulation trend, which is read (a mistyped text fails the reply) but not kept.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct AnalyticsPeriod {
    QString source = QStringLiteral("all");
    bool tagsOverlap = false;

    [[nodiscard]] static AnalyticsPeriod fromJson(const Json &json);
};

struct AnalyticsSummary {
    qint64 simulations = 0;
    qint64 questionsAnswered = 0;
    qint64 correct = 0;
    qint64 accuracyPct = 0;
    qint64 blank = 0;
    qint64 avgSecondsPerQuestion = 0;
    qint64 timedOutCount = 0;
    qint64 distinctTags = 0;

    [[nodiscard]] static AnalyticsSummary fromJson(const Json &json);
    // Nothing to show: no simulation, or not one question answered.
    [[nodiscard]] bool isEmpty() const { return simulations == 0 || questionsAnswered == 0; }
};

struct AnalyticsTrendPoint {
    // Type-checks one trend entry.
    static void check(const Json &json);
    [[nodiscard]] static AnalyticsTrendPoint fromJson(const Json &json)
    {
        check(json);
        return {};
    }
};

} // namespace kelvra
