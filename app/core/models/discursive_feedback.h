#pragma once
// What the grader says about a written answer beside its score: the strong points, the
// points to improve and a general comment.

#include "platform/json/json.h"

#include <QStringList>

namespace kelvra {

struct DiscursiveFeedback {
    QStringList strongPoints;    // "good"
    QStringList pointsToImprove; // "bad"
    QString generalComment;      // "general"

    // A list that is not a list reads as empty and its entries as text; a "general" of
    // another kind than text raises QuestionParseError.
    [[nodiscard]] static DiscursiveFeedback fromJson(const Json &json);
    [[nodiscard]] bool isEmpty() const
    {
        return strongPoints.isEmpty() && pointsToImprove.isEmpty() && generalComment.isEmpty();
    }
};

} // namespace kelvra
