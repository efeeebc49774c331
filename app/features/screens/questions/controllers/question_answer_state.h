#pragma once
// The answer state of one olympiad question: the chosen alternative, whether the answer
// is confirmed or being submitted, the server's verdict, the seconds it took and the attempt id
// that a retry of the same choice sends again.

#include "core/models/answer_result.h"

#include "features/screens/questions/controllers/answer_attempt.h"

#include <QString>
#include <optional>

namespace kelvra {

struct QuestionAnswerState {
    std::optional<QString> selectedAlternativeId;
    bool isConfirmed = false;
    bool isLoading = false;
    std::optional<AnswerResult> result;
    int timeSpentSeconds = 0;
    // The id of the last submission, kept for a retry of the same choice.
    AnswerAttempt attempt;

    // A given field replaces the old one; no field can be set back to absent here.
    struct Changes {
        std::optional<QString> selectedAlternativeId = std::nullopt;
        std::optional<bool> isConfirmed = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<AnswerResult> result = std::nullopt;
        std::optional<int> timeSpentSeconds = std::nullopt;
    };
    [[nodiscard]] QuestionAnswerState copyWith(const Changes &c) const
    {
        QuestionAnswerState s = *this;
        if (c.selectedAlternativeId)
            s.selectedAlternativeId = c.selectedAlternativeId;
        if (c.isConfirmed)
            s.isConfirmed = *c.isConfirmed;
        if (c.isLoading)
            s.isLoading = *c.isLoading;
        if (c.result)
            s.result = c.result;
        if (c.timeSpentSeconds)
            s.timeSpentSeconds = *c.timeSpentSeconds;
        return s;
    }

    friend bool operator==(const QuestionAnswerState &, const QuestionAnswerState &) = default;
};

} // namespace kelvra
