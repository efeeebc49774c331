#pragma once
// The olympiad tab's active-filter bar: every value of the filter as a removable chip,
// group by group in a fixed order and within a group in the order of selection, led by
// the chip that clears everything. Ids the loaded options do not know show as they are.

#include "features/screens/questions/models/olympiad_option.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "features/screens/questions/models/subject_option.h"
#include "features/screens/questions/widgets/filter/active_filters_row.h"

namespace kelvra {

class ActiveFiltersBar : public ActiveFiltersRow {
    Q_OBJECT
public:
    ActiveFiltersBar(std::function<void()> clearAll, RemoveFilterValue onRemove, QWidget *parent = nullptr);

    void setFilter(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads,
                   const QList<SubjectOption> &subjects);

    [[nodiscard]] static QList<ActiveFilterChipData> chipsFor(const QuestionFilterState &filter,
                                                              const QList<OlympiadOption> &olympiads,
                                                              const QList<SubjectOption> &subjects);
};

} // namespace kelvra
