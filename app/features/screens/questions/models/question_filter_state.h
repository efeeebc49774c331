#pragma once
// The olympiad bank's filter: eight independent choices, each an insertion-ordered set;
// an empty set restricts nothing.

#include "core/models/ordered_set.h"
#include "features/screens/questions/models/question_filter_enums.h"

#include <QString>
#include <optional>

namespace kelvra {

struct QuestionFilterState {
    OrderedSet<QString> selectedOlympiadIds;
    OrderedSet<QString> selectedSubjectIds;
    OrderedSet<OlympiadLevel> selectedLevels;
    OrderedSet<OlympiadDifficulty> selectedDifficulties;
    OrderedSet<qint64> selectedYears;
    OrderedSet<QuestionType> selectedQuestionTypes;
    OrderedSet<OlympiadStage> selectedStages;
    OrderedSet<QuestionStatus> selectedStatuses;

    // The shared empty filter; clearing means replacing a filter with it.
    [[nodiscard]] static const QuestionFilterState &empty();

    [[nodiscard]] bool isEmpty() const;
    // How many of the eight sets are not empty.
    [[nodiscard]] int activeCount() const;
    // Eight parts joined with "|", each the members' key texts sorted and joined with ",":
    // the same choices give the same key in whatever order they were made.
    [[nodiscard]] QString cacheKey() const;

    // Each given set replaces the old one; a set is cleared only by passing an empty one.
    struct Changes {
        std::optional<OrderedSet<QString>> selectedOlympiadIds = std::nullopt;
        std::optional<OrderedSet<QString>> selectedSubjectIds = std::nullopt;
        std::optional<OrderedSet<OlympiadLevel>> selectedLevels = std::nullopt;
        std::optional<OrderedSet<OlympiadDifficulty>> selectedDifficulties = std::nullopt;
        std::optional<OrderedSet<qint64>> selectedYears = std::nullopt;
        std::optional<OrderedSet<QuestionType>> selectedQuestionTypes = std::nullopt;
        std::optional<OrderedSet<OlympiadStage>> selectedStages = std::nullopt;
        std::optional<OrderedSet<QuestionStatus>> selectedStatuses = std::nullopt;
    };
    [[nodiscard]] QuestionFilterState copyWith(const Changes &changes) const;

    friend bool operator==(const QuestionFilterState &, const QuestionFilterState &) = default;
};

} // namespace kelvra
