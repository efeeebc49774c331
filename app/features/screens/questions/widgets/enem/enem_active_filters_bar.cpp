/*
 * Turns an ENEM filter into the chips of the shared active-filter row. setFilter() derives the
 * full list again through chipsFor(), so nothing is kept here between calls; drawing and removal
 * are left to the base row.
 */
#include "features/screens/questions/widgets/enem/enem_active_filters_bar.h"

#include "features/screens/questions/models/enem_filter_enums.h"

namespace kelvra {

EnemActiveFiltersBar::EnemActiveFiltersBar(std::function<void()> clearAll, RemoveFilterValue onRemove, QWidget *parent)
    : ActiveFiltersRow(std::move(clearAll), std::move(onRemove), parent)
{
    // Starts with no chips and no clear chip until the first setFilter().
    setChips({}, false);
}

QString EnemActiveFiltersBar::disciplineLabel(EnemDiscipline discipline)
{
    switch (discipline) {
    case EnemDiscipline::cienciasHumanas: return QStringLiteral("C. Humanas");
    case EnemDiscipline::cienciasNatureza: return QStringLiteral("C. Natureza");
    case EnemDiscipline::linguagens: return QStringLiteral("Linguagens");
    case EnemDiscipline::matematica: return QStringLiteral("Matemática");
    }
    return {};
}

QList<ActiveFilterChipData> EnemActiveFiltersBar::chipsFor(const EnemFilterState &filter)
{
    QList<ActiveFilterChipData> out;
    // Each entry pairs its label with a kind key and the typed value, so the choice can be
    // identified without reading the label.
    for (const qint64 year : filter.selectedYears)
        out.append({QString::number(year), QStringLiteral("year"), QVariant::fromValue(year)});
    for (const EnemDiscipline d : filter.selectedDisciplines)
        out.append({disciplineLabel(d), QStringLiteral("discipline"), QVariant::fromValue(d)});
    // The language is a single optional value, so it adds one chip at most.
    if (filter.language)
        out.append({EnemLanguageExt::label(*filter.language), QStringLiteral("language"), QVariant::fromValue(*filter.language)});
    for (const EnemQuestionStatus s : filter.selectedStatuses)
        out.append({EnemQuestionStatusExt::label(s), QStringLiteral("status"), QVariant::fromValue(s)});
    return out;
}

void EnemActiveFiltersBar::setFilter(const EnemFilterState &filter)
{
    // The flag comes from the filter and not from the chip list, since some criteria have no chip.
    setChips(chipsFor(filter), !filter.isEmpty());
}

} // namespace kelvra

#include "moc_enem_active_filters_bar.cpp"
