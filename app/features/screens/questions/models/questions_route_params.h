#pragma once
// The query form of a link into the question bank: the question to focus, the search,
// the olympiad filter, and whether the bank was opened to pick questions for an AI
// tutor message (and how many). Parsing never fails: what cannot be read stays default.

#include "features/screens/questions/models/question_filter_state.h"

#include <QString>
#include <QUrl>
#include <optional>

namespace kelvra {

struct QuestionsRouteParams {
    std::optional<QString> focusedQuestionId;
    std::optional<QString> search;
    QuestionFilterState filter;
    bool attach = false;
    int limit = 1; // 1..3

    // No focus, no search, the empty filter, no attach, limit 1.
    [[nodiscard]] static const QuestionsRouteParams &defaults();

    // From the query of a location; the path is not looked at.
    [[nodiscard]] static QuestionsRouteParams fromUri(const QUrl &location);
    // "/questions", then "?" and the set keys in their fixed order when there are any.
    [[nodiscard]] QString toQueryString() const;
    [[nodiscard]] QString toString() const { return toQueryString(); }

    struct Changes {
        std::optional<QString> focusedQuestionId = std::nullopt;
        std::optional<QString> search = std::nullopt;
        std::optional<QuestionFilterState> filter = std::nullopt;
        bool clearFocused = false; // wins over a new id given beside it
        bool clearSearch = false;  // wins over a new search given beside it
    };
    // attach and limit are always carried over.
    [[nodiscard]] QuestionsRouteParams copyWith(const Changes &changes) const;

    [[nodiscard]] bool hasSearch() const { return search && !search->isEmpty(); }
    [[nodiscard]] bool hasFilter() const { return !filter.isEmpty(); }
    // attach and limit do not count.
    [[nodiscard]] bool isEmpty() const { return !focusedQuestionId && !hasSearch() && !hasFilter(); }

    friend bool operator==(const QuestionsRouteParams &, const QuestionsRouteParams &) = default;
};

} // namespace kelvra
