#pragma once
// One ENEM question as the bank lists it: the exam year and number, the area and foreign
// language, the Markdown statement with its figures, the alternatives A to E and the
// user's own record on it. Read leniently from a procedure row or a cached object; a key
// of the wrong type fails the row (QuestionParseError), which list readers skip.

#include "core/models/enem_alternative_model.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct EnemQuestionModel {
    qint64 id = 0;
    qint64 year = 0;
    qint64 index = 0;
    QString discipline;
    std::optional<QString> language;
    std::optional<QString> context;
    QStringList files;
    QList<EnemAlternativeModel> alternatives; // sorted by letter
    std::optional<QString> alternativesIntroduction;
    qint64 userAttemptCount = 0;
    std::optional<bool> userLastIsCorrect;
    std::optional<qint64> difficulty;
    QStringList tags;

    [[nodiscard]] static EnemQuestionModel fromRpc(const Json &json);
    // The 13 keys in field order, absent values as null; fromRpc reads it back equal.
    [[nodiscard]] Json toJson() const;

    struct Changes {
        std::optional<qint64> userAttemptCount = std::nullopt;
        std::optional<bool> userLastIsCorrect = std::nullopt;
    };
    [[nodiscard]] EnemQuestionModel copyWith(const Changes &changes) const;

    friend bool operator==(const EnemQuestionModel &, const EnemQuestionModel &) = default;
};

} // namespace kelvra
