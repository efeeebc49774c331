#pragma once
// The numbers the result blocks print, worked out apart from the views: the result time
// format, the score bands, medal names and pictures, the right/wrong/blank split with
// its bar weights, and the three facts. Roundings halve away from zero.

#include "features/screens/simulations/models/simulation_result_model.h"

#include <QColor>
#include <QString>
#include <array>
#include <optional>

namespace kelvra::result_figures {

// "59s", "2min 5s", "1min"; from an hour on the study duration format ("1h", "1h05").
[[nodiscard]] QString fmtTime(qint64 seconds);
// Red below 40, orange to 69, green from 70.
[[nodiscard]] QColor scoreBand(qint64 percent);
// "Ouro", "Prata", "Bronze"; empty for another key.
[[nodiscard]] QString medalName(const QString &medal);
// Gold, silver, bronze; grey for another key.
[[nodiscard]] QColor medalColour(const QString &medal);
// The packed picture, relative to the assets folder; bronze for another key.
[[nodiscard]] QString medalAsset(const QString &medal);
// The seconds per question, rounded; 0 for a result without questions.
[[nodiscard]] qint64 perQuestion(qint64 seconds, qint64 total);

struct AnswerSplit {
    qint64 right = 0;
    qint64 wrong = 0;
    qint64 blank = 0;
    // Bar weights of right, wrong and blank: round(count × 1000 / total) within
    // 1..1000, 0 for a count of 0.
    [[nodiscard]] std::array<int, 3> weights(qint64 total) const;
};
[[nodiscard]] AnswerSplit answerSplit(const SimulationResultModel &result);
// "5 certas", "1 certa", "3 erradas", "1 errada", "2 em branco".
[[nodiscard]] std::array<QString, 3> splitLegend(const AnswerSplit &split);

struct Fact {
    QString value;
    QString label;
    QColor colour;
    QString tooltip;
    char32_t icon = 0;
};
// Time per question, accuracy of the marked answers, points against the expectation.
[[nodiscard]] std::array<Fact, 3> facts(const SimulationResultModel &result);

} // namespace kelvra::result_figures
