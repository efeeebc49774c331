#pragma once
// What the olympiad filter editor offers and how its olympiad toggle prunes, apart from
// the views: the subjects, levels and years valid for a set of chosen olympiads (all of
// them when none is chosen), and the toggle that keeps only the subjects, levels and years
// still valid afterwards. Values pruned there do not come back when the olympiad is
// deselected again.

#include "features/screens/questions/models/olympiad_option.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/subject_option.h"

#include <QList>
#include <QSet>

namespace kelvra {

struct FilterDialogRules {
    // Every subject option's id with no olympiad chosen; else the subjects of the chosen
    // options (an id no option has adds nothing).
    [[nodiscard]] static QSet<QString> validSubjectIds(const OrderedSet<QString> &olympiadIds, const QList<OlympiadOption> &olympiads,
                                                       const QList<SubjectOption> &subjects);
    // In level order, whatever the order of the data; integers outside 0..4 are dropped.
    [[nodiscard]] static QList<OlympiadLevel> validLevels(const OrderedSet<QString> &olympiadIds, const QList<OlympiadOption> &olympiads);
    // Joined without repeats, newest first.
    [[nodiscard]] static QList<qint64> validYears(const OrderedSet<QString> &olympiadIds, const QList<OlympiadOption> &olympiads);

    [[nodiscard]] static QuestionFilterState withOlympiadToggled(const QuestionFilterState &filter, const QString &olympiadId,
                                                                 const QList<OlympiadOption> &olympiads,
                                                                 const QList<SubjectOption> &subjects);

    // The accent of a level chip and of a status row.
    [[nodiscard]] static QColor levelAccent(OlympiadLevel level);
    [[nodiscard]] static QString levelBadge(OlympiadLevel level);
    [[nodiscard]] static QColor statusAccent(QuestionStatus status);
};

} // namespace kelvra
