#pragma once
// The number blocks of a showcase: lifetime totals (ShowcaseStats), the current study
// week (ShowcaseWeek) and the personal bests (ShowcaseRecords). Missing or mistyped
// numbers are 0, missing dates none; these blocks never fail a read.

#include "platform/json/json.h"

#include <QDateTime>
#include <optional>

namespace kelvra {

struct ShowcaseStats {
    qint64 questions = 0;
    qint64 correct = 0;
    qint64 simulations = 0;
    qint64 focusSeconds = 0;

    [[nodiscard]] static ShowcaseStats fromJson(const Json &object);
};

struct ShowcaseWeek {
    qint64 xp = 0;
    qint64 activeDays = 0;
    qint64 prevXp = 0;
    qint64 focusSeconds = 0;
    qint64 bestXp = 0;

    [[nodiscard]] static ShowcaseWeek fromJson(const Json &object);
};

// A best value with the time it was set.
struct DatedBest {
    qint64 value = 0;
    std::optional<QDateTime> at;
};

struct ShowcaseRecords {
    DatedBest bestDayXp;        // the day
    DatedBest bestWeekXp;       // the week's Monday
    DatedBest bestDayQuestions; // the day
    std::optional<qint64> longestStreak;

    [[nodiscard]] static ShowcaseRecords fromJson(const Json &object);
};

// Reads inner.valueKey and inner.dateKey of object.key; absent inner objects give 0 and none.
[[nodiscard]] DatedBest datedBest(const Json &object, std::string_view key, std::string_view valueKey,
                                  std::string_view dateKey);

} // namespace kelvra
