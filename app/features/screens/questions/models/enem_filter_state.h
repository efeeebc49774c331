#pragma once
// The ENEM bank's filter: years, areas, the foreign language, answer status, difficulty
// bands and content tags; an empty set (or no language) restricts nothing.

#include "features/screens/questions/models/enem_filter_enums.h"
#include "core/models/ordered_set.h"
#include "features/screens/questions/models/question_filter_enums.h"

#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct EnemFilterState {
    OrderedSet<qint64> selectedYears;
    OrderedSet<EnemDiscipline> selectedDisciplines;
    std::optional<EnemLanguage> language;
    OrderedSet<EnemQuestionStatus> selectedStatuses;
    OrderedSet<OlympiadDifficulty> selectedDifficulties;
    OrderedSet<QString> selectedTags;

    // The shared empty filter; clearing means replacing a filter with it.
    [[nodiscard]] static const EnemFilterState &empty();

    [[nodiscard]] bool isEmpty() const { return activeCount() == 0; }
    // How many of the six groups are set, 0 to 6 (the filter badge).
    [[nodiscard]] int activeCount() const;
    // Every value of the chosen bands, without repeats, ascending.
    [[nodiscard]] QList<int> difficultyDbValues() const;
    // Six parts joined with "|", each sorted: the same choices give the same key in
    // whatever order they were made. The empty filter's key is "|||||".
    [[nodiscard]] QString cacheKey() const;

    struct Changes {
        std::optional<OrderedSet<qint64>> selectedYears = std::nullopt;
        std::optional<OrderedSet<EnemDiscipline>> selectedDisciplines = std::nullopt;
        std::optional<EnemLanguage> language = std::nullopt;
        bool clearLanguage = false; // wins over a language given beside it
        std::optional<OrderedSet<EnemQuestionStatus>> selectedStatuses = std::nullopt;
        std::optional<OrderedSet<OlympiadDifficulty>> selectedDifficulties = std::nullopt;
        std::optional<OrderedSet<QString>> selectedTags = std::nullopt;
    };
    [[nodiscard]] EnemFilterState copyWith(const Changes &changes) const;

    friend bool operator==(const EnemFilterState &, const EnemFilterState &) = default;
};

} // namespace kelvra
