#pragma once
// The ENEM tab's active-filter bar: years, areas, the language and the answer states as
// removable chips in that order, led by the clear chip. Difficulty bands and content tags
// get no chip; with only those set the clear chip stands alone.

#include "features/screens/questions/models/enem_filter_state.h"
#include "features/screens/questions/widgets/filter/active_filters_row.h"

namespace kelvra {

class EnemActiveFiltersBar : public ActiveFiltersRow {
    Q_OBJECT
public:
    EnemActiveFiltersBar(std::function<void()> clearAll, RemoveFilterValue onRemove, QWidget *parent = nullptr);

    void setFilter(const EnemFilterState &filter);

    [[nodiscard]] static QList<ActiveFilterChipData> chipsFor(const EnemFilterState &filter);
    [[nodiscard]] static QString disciplineLabel(EnemDiscipline discipline);
};

} // namespace kelvra
