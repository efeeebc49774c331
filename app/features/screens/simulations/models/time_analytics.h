#pragma once
// Time spent on right and wrong answers over the analytics window, with the wrong
// answers that took longest.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct SlowWrongQuestion {
    QString source = QStringLiteral("olympiad");
    qint64 seconds = 0;
    // Strict: a number or null.
    std::optional<qint64> difficulty;
    // The text forms of the listed tags.
    QStringList tags;

    [[nodiscard]] static SlowWrongQuestion fromJson(const Json &json);
};

struct TimeAnalytics {
    qint64 avgSecondsCorrect = 0;
    qint64 avgSecondsWrong = 0;
    qint64 trackedQuestions = 0;
    // Strict: a number or null.
    std::optional<double> ratioWrongOverCorrect;
    QList<SlowWrongQuestion> slowestWrong;

    [[nodiscard]] static TimeAnalytics fromJson(const Json &json);
};

} // namespace kelvra
