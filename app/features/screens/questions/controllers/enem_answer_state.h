#pragma once
// The answer state of one ENEM question: the chosen letter, whether the answer is
// confirmed or being submitted, the server's verdict, the seconds it took and the attempt id
// that a retry of the same choice sends again.

#include "features/screens/questions/models/enem_answer_result.h"

#include "features/screens/questions/controllers/answer_attempt.h"

#include <QString>
#include <optional>

namespace kelvra {

struct EnemAnswerState {
    std::optional<QString> selectedLetter;
    bool isConfirmed = false;
    bool isLoading = false;
    std::optional<EnemAnswerResult> result;
    int timeSpentSeconds = 0;
    // The id of the last submission, kept for a retry of the same choice.
    AnswerAttempt attempt;

    // A given field replaces the old one; no field can be set back to absent here.
    struct Changes {
        std::optional<QString> selectedLetter = std::nullopt;
        std::optional<bool> isConfirmed = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<EnemAnswerResult> result = std::nullopt;
        std::optional<int> timeSpentSeconds = std::nullopt;
    };
    [[nodiscard]] EnemAnswerState copyWith(const Changes &c) const
    {
        EnemAnswerState s = *this;
        if (c.selectedLetter)
            s.selectedLetter = c.selectedLetter;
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

    friend bool operator==(const EnemAnswerState &, const EnemAnswerState &) = default;
};

} // namespace kelvra
