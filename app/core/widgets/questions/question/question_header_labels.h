#pragma once
// The words of a question's header, worked out apart from its views.

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

struct QuestionModel;

// A custom term that is not blank wins; otherwise the level read as an integer ("Nível
// Único" for 0, "Nível n"), or as stored when it is no integer.
[[nodiscard]] QString headerLevelLabel(const QString &level, const std::optional<QString> &customTerm);
// The level alone, as the simple line shows it.
[[nodiscard]] QString simpleLevelLabel(const QString &level);
// The student's last attempt: right (with the local day and month when known) or wrong.
[[nodiscard]] QString answeredLabel(bool lastCorrect, const std::optional<QDateTime> &answeredAt);
// The simple style's one line: olympiad, level, year and subject joined by " · ".
[[nodiscard]] QString simpleMetaText(const QuestionModel &question);

} // namespace kelvra
