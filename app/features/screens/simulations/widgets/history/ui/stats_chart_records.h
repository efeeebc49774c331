#pragma once
// The plain records the history charts draw, prepared by their callers.

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct QuestionPoint {
    int number = 0;
    double value = 0;                // seconds, or a percent
    std::optional<QColor> color{};     // absent: the answer's colour
    bool correct = false;
    bool blank = false;
    std::optional<double> shadow{};    // a background bar behind this one
    QStringList lines{};               // the tooltip's detail lines
};

struct TrendPoint {
    double value = 0;                // a score percent
    QString label{};
    bool highlighted = false;
    QStringList lines{};
};

struct DifficultyBucket {
    int difficulty = 0;
    int total = 0;
    int correct = 0;
    int pct = 0;
    std::optional<int> expected{};
};

struct QuestionCell {
    int number = 0;
    bool correct = false;
    bool blank = false;
    QString tooltip{};
    bool gold = false;
};

} // namespace kelvra
