/*
 * Builds four sections of filter chips and turns a tap on a chip into a complete new filter for
 * the owner. setState keeps the given filter and rebuilds the chip specs from it; a chip's action
 * toggles one value in that kept filter and sends the result through hand. The rail does not
 * record the tap itself: m_filter changes only when the owner calls setState again.
 */
#include "features/screens/questions/widgets/desktop/enem_filter_rail.h"

#include "core/theme/app_theme.h"
#include "features/screens/questions/widgets/desktop/filter_rail_rules.h"
#include "features/screens/questions/widgets/desktop/filter_rail_section.h"
#include "features/screens/questions/widgets/desktop/rail_body.h"
#include "features/screens/questions/widgets/enem/enem_active_filters_bar.h"

#include <QVBoxLayout>

namespace kelvra {

EnemFilterRail::EnemFilterRail(QuestionsDisplayNotifier *display, Intents intents, QWidget *parent)
    : QWidget(parent), m_intents(std::move(intents)), m_status(new FilterRailSection(QStringLiteral("Status"), display)),
      m_area(new FilterRailSection(QStringLiteral("Área"), display)), m_difficulty(new FilterRailSection(QStringLiteral("Dificuldade"), display)),
      m_year(new FilterRailSection(QStringLiteral("Ano"), display))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new RailBody(display, {m_status, m_area, m_difficulty, m_year}, [this] {
        if (m_intents.clearFilter)
            m_intents.clearFilter();
    }, [this] {
        if (m_intents.openFullFilter)
            m_intents.openFullFilter();
    }, this);
    layout->addWidget(m_body);
    // Runs last because it needs the sections and m_body; it fills the fixed chips from a default
    // filter and leaves the year section without chips.
    setState({}, {});
}

QList<FilterRailSection *> EnemFilterRail::sections() const
{
    return {m_status, m_area, m_difficulty, m_year};
}

void EnemFilterRail::hand(const EnemFilterState &next) const
{
    if (m_intents.updateFilter)
        m_intents.updateFilter(next);
}

void EnemFilterRail::setState(const EnemFilterState &filter, const QList<qint64> &availableYears)
{
    // The chip actions read this member when tapped rather than the filter argument, which may be
    // gone by then.
    m_filter = filter;

    QList<FilterRailChipSpec> statuses;
    for (const EnemQuestionStatus s : EnemQuestionStatusExt::all)
        statuses.append({EnemQuestionStatusExt::label(s), filter.selectedStatuses.contains(s), std::nullopt, [this, s] {
                             // copyWith is given only the status set, so the other choices,
                             // including those this rail has no chips for, go along unchanged.
                             hand(m_filter.copyWith({.selectedStatuses = FilterRailRules::toggled(m_filter.selectedStatuses, s)}));
                         }});
    m_status->setChips(statuses);

    QList<FilterRailChipSpec> areas;
    for (const EnemDiscipline d : EnemDisciplineExt::all)
        areas.append({EnemActiveFiltersBar::disciplineLabel(d), filter.selectedDisciplines.contains(d),
                      AppTheme::enemDisciplineColor(EnemDisciplineExt::wireValue(d)), [this, d] {
                          hand(m_filter.copyWith({.selectedDisciplines = FilterRailRules::toggled(m_filter.selectedDisciplines, d)}));
                      }});
    m_area->setChips(areas);

    QList<FilterRailChipSpec> bands;
    for (const OlympiadDifficulty d : OlympiadDifficultyExt::all)
        bands.append({OlympiadDifficultyExt::label(d), filter.selectedDifficulties.contains(d), FilterRailRules::difficultyAccent(d), [this, d] {
                          hand(m_filter.copyWith({.selectedDifficulties = FilterRailRules::toggled(m_filter.selectedDifficulties, d)}));
                      }});
    m_difficulty->setChips(bands);

    QList<FilterRailChipSpec> years;
    // The list comes newest first, so cutting from the front keeps the latest years. A selected
    // year past the cut has no chip here but stays in the filter, as the toggle starts from the
    // whole selected set.
    for (const qint64 y : availableYears.mid(0, FilterRailRules::kShownYears))
        years.append({QString::number(y), filter.selectedYears.contains(y), std::nullopt, [this, y] {
                          hand(m_filter.copyWith({.selectedYears = FilterRailRules::toggled(m_filter.selectedYears, y)}));
                      }});
    // The second argument is how many years were cut off; it is zero or negative when all of them
    // fit.
    m_year->setChips(years, int(availableYears.size()) - FilterRailRules::kShownYears, m_intents.openFullFilter);

    m_body->setFilterActive(!filter.isEmpty());
}

} // namespace kelvra

#include "moc_enem_filter_rail.cpp"
