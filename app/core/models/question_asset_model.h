#pragma once
// One figure of an olympiad question, shown below the statement in orderIndex order.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct QuestionAssetModel {
    QString id;
    QString questionId;
    QString assetUrl;
    qint64 orderIndex = 0;

    // Throws QuestionParseError unless the three texts are there.
    [[nodiscard]] static QuestionAssetModel fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    friend bool operator==(const QuestionAssetModel &, const QuestionAssetModel &) = default;
};

} // namespace kelvra
