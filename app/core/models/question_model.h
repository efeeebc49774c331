#pragma once
// One olympiad question as the bank lists it: the record, its alternatives and figures,
// and the student's own last result on it. Built by the two parsers (list rows and
// cache entries through fromJson, feed rows through fromFeedJson) or field by field.

#include "core/models/alternative_model.h"
#include "core/models/question_asset_model.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct QuestionModel {
    QString id;
    QString olympiadId;
    std::optional<QString> subjectId;
    qint64 year = 0;
    std::optional<QString> examName;
    std::optional<QString> modality;
    std::optional<QString> level;
    std::optional<QString> customTerm;
    QString questionType = QStringLiteral("objective");
    std::optional<QString> statement;
    int difficulty = 5;
    std::optional<qint64> questionNumber;
    QDateTime createdAt;
    QList<AlternativeModel> alternatives;
    QList<QuestionAssetModel> questionAssets;
    QStringList tags;
    std::optional<QString> olympiadName;
    std::optional<QString> olympiadShortName;
    std::optional<QString> subjectName;
    bool isReview = false;
    std::optional<qint64> priorityRank;
    std::optional<bool> myLastIsCorrect;
    std::optional<QDateTime> myLastAnsweredAt;
    qint64 myAttemptCount = 0;
    bool markdownContent = false;

    // Both throw QuestionParseError for a row without a text id or with a key of the
    // wrong type. The feed form also carries the Markdown flag and the student's marks;
    // when a row leaves them out they keep their defaults.
    [[nodiscard]] static QuestionModel fromJson(const Json &json);
    [[nodiscard]] static QuestionModel fromFeedJson(const Json &json);
    // The cache form, read back by fromJson.
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] bool isObjective() const { return questionType == QLatin1String("objective"); }
    [[nodiscard]] bool isDiscursive() const { return questionType == QLatin1String("discursive"); }
    // level as an integer; 0 when absent or not a number.
    [[nodiscard]] int levelNumber() const;

    [[nodiscard]] static int parseDifficultyValue(const Json &value);
    [[nodiscard]] static QString normalizeQuestionType(const Json &value);
    [[nodiscard]] static QList<AlternativeModel> parseAlternatives(const Json &value);

    friend bool operator==(const QuestionModel &, const QuestionModel &) = default;
};

} // namespace kelvra
