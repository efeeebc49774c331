#pragma once
// One graded written answer: the score out of its maximum, the Markdown analysis, the
// feedback and the XP the grading gave (none on a repeat).

#include "core/models/discursive_feedback.h"

#include <optional>

namespace kelvra {

struct DiscursiveAnswerResult {
    qint64 score = 0;                       // "score", cut to an integer
    qint64 maxScore = 50;                   // "maxScore"
    std::optional<QString> analysis;        // "analysisMd"
    std::optional<DiscursiveFeedback> feedback; // only when "feedback" is an object
    std::optional<qint64> xpEarned;         // "xpEarned"

    // Every key the reply may carry is type-checked: a text where a number is due, a
    // number where a text or flag is due, raises QuestionParseError.
    [[nodiscard]] static DiscursiveAnswerResult fromJson(const Json &json);
};

} // namespace kelvra
