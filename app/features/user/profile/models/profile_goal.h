#pragma once
// One goal on a profile: an olympiad goal (a target result in an olympiad of a year) or a
// metric goal (a number of focus hours, XP, questions, streak days or a level). The
// getters are the goal card's title, progress sentence, fill and colour.

#include "features/user/profile/models/olympiad_ref.h"
#include "features/user/profile/models/olympic_marks.h"
#include "platform/json/json.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct NextExam {
    QDateTime date;

    // Days from the study day's today to the exam's local calendar day; negative once passed.
    [[nodiscard]] qint64 daysLeft() const;
    // «É hoje» (also once passed), «É amanhã», «Faltam N dias».
    [[nodiscard]] QString countdown() const;
};

struct ProfileGoal {
    enum class Kind { olympiad, metric };

    QString id;
    int year = 0;
    Kind kind = Kind::metric;
    // Olympiad goals.
    OlympiadRef olympiad;
    GoalTarget target = GoalTarget::participar;
    std::optional<NextExam> nextExam;
    std::optional<MedalResult> result;
    // Metric goals.
    GoalMetric metric = GoalMetric::xp;
    qint64 targetValue = 0;
    qint64 progress = 0;

    // None when a required member is missing or names nothing. Raises ProfileParseError.
    [[nodiscard]] static std::optional<ProfileGoal> fromJson(const Json &object);

    [[nodiscard]] bool reached() const;
    [[nodiscard]] double fraction() const;
    [[nodiscard]] QString headline() const;
    [[nodiscard]] QString progressLine() const;
    // Unreached and of a year before the study day's; never for streak and level goals.
    [[nodiscard]] bool expired() const;
    [[nodiscard]] QColor color() const;
};

} // namespace kelvra
