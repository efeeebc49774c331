#pragma once
// What a tap on a rail chip does to a filter, kept apart from the views: toggling a value
// in a set, the levels the selected olympiads offer, and the olympiad toggle that drops
// the levels and years no chosen olympiad has.

#include "features/screens/questions/models/olympiad_option.h"
#include "features/screens/questions/models/question_filter_state.h"

#include <QColor>
#include <QList>

namespace kelvra {

struct FilterRailRules {
    static constexpr int kShownYears = 12;

    // A copy without value when it holds it, else with value at the end.
    template<typename T>
    [[nodiscard]] static OrderedSet<T> toggled(OrderedSet<T> set, const T &value)
    {
        if (!set.remove(value))
            set.insert(value);
        return set;
    }

    // Every level with no olympiad selected; else those at least one selected option
    // offers (an id no option knows offers none), in level order.
    [[nodiscard]] static QList<OlympiadLevel> validLevels(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads);

    // The olympiad toggled, then the levels and years kept to those of the options
    // selected afterwards (all loaded options when none is).
    [[nodiscard]] static QuestionFilterState withOlympiad(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads,
                                                          const QString &olympiadId);

    // The accent of a difficulty chip on both rails: green, gold, violet.
    [[nodiscard]] static QColor difficultyAccent(OlympiadDifficulty band);
};

} // namespace kelvra
