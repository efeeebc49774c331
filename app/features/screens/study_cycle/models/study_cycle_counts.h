/*
 * Plain value records that share one pattern: fromJson builds the record, writeFields hands its
 * members to a writer, and toJson gives the JSON tree. The defaulted comparisons cover every
 * member, so a field added here takes part in equality at once, but reaches JSON only when
 * fromJson and writeFields are extended too.
 */
#pragma once
// The small nested records of the cycle state: the current round, the week's totals and
// block counts, and a group's syllabus coverage until its date.

#include "core/models/cycle_json_fwd.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct StudyCycleRound {
    QString id;
    int number = 1;
    // Empty when the round has no start date to show.
    std::optional<QDateTime> startedAt;
    double scale = 1.0;

    [[nodiscard]] static StudyCycleRound fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    // Compares scale exactly, with no tolerance for rounding.
    friend bool operator==(const StudyCycleRound &, const StudyCycleRound &) = default;
};

// An aggregate that fromJson fills by position, so reordering these members means reordering that
// list.
struct StudyCycleTotals {
    int targetSecondsWeek = 0;
    int investedSecondsWeek = 0;
    int topicsBehind = 0;
    int topicsDone = 0;

    [[nodiscard]] static StudyCycleTotals fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCycleTotals &, const StudyCycleTotals &) = default;
};

// Filled by position as well; keep the member order and the reader's list equal.
struct StudyCycleBlockSummary {
    int total = 0;
    int pending = 0;
    int done = 0;
    int skipped = 0;
    int plannedSeconds = 0;
    int doneSeconds = 0;
    int timerDone = 0; // blocks done with the timer

    [[nodiscard]] static StudyCycleBlockSummary fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCycleBlockSummary &, const StudyCycleBlockSummary &) = default;
};

struct StudyCycleCoverage {
    int totalSeconds = 0;
    int coveredSeconds = 0;
    // Empty means the ratio is not known, which differs from 0.
    std::optional<double> planRatio;
    std::optional<double> realRatio;
    double realBlocksWeek = 0.0;

    [[nodiscard]] static StudyCycleCoverage fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    void writeFields(cycle_json::FieldWriter &out) const;
    friend bool operator==(const StudyCycleCoverage &, const StudyCycleCoverage &) = default;
};

} // namespace kelvra
