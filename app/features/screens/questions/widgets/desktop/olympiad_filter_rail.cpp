/*
 * Turns a filter, its olympiad options and the available years into five chip groups, and turns
 * each chip tap into a whole new filter. setState() stores its input and rebuilds the specs of
 * every group. A tap derives the next filter from the stored one and passes it to hand(), which
 * changes nothing here. The chips therefore move only when the owner calls setState() again.
 */
#include "features/screens/questions/widgets/desktop/olympiad_filter_rail.h"

#include "core/theme/app_theme.h"
#include "features/screens/questions/widgets/desktop/filter_rail_rules.h"
#include "features/screens/questions/widgets/desktop/filter_rail_section.h"
#include "features/screens/questions/widgets/desktop/rail_body.h"

#include <QVBoxLayout>

namespace kelvra {

// The sections are made without a parent; RailBody puts them under its content widget, which then
// owns them.
OlympiadFilterRail::OlympiadFilterRail(QuestionsDisplayNotifier *display, Intents intents, QWidget *parent)
    : QWidget(parent), m_intents(std::move(intents)), m_status(new FilterRailSection(QStringLiteral("Status"), display)),
      m_olympiad(new FilterRailSection(QStringLiteral("Olimpíada"), display)), m_level(new FilterRailSection(QStringLiteral("Nível"), display)),
      m_difficulty(new FilterRailSection(QStringLiteral("Dificuldade"), display)), m_year(new FilterRailSection(QStringLiteral("Ano"), display))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_body = new RailBody(display, {m_status, m_olympiad, m_level, m_difficulty, m_year}, [this] {
        if (m_intents.clearFilter)
            m_intents.clearFilter();
    }, [this] {
        if (m_intents.openFullFilter)
            m_intents.openFullFilter();
    }, this);
    layout->addWidget(m_body);
    // Fills the status and difficulty groups, which need no loaded data. It must follow the
    // creation of m_body, which setState() uses at its end.
    setState({}, {}, {});
}

QList<FilterRailSection *> OlympiadFilterRail::sections() const
{
    return {m_status, m_olympiad, m_level, m_difficulty, m_year};
}

// Leaves m_filter alone, so the owner may refuse or adjust the change. With no updateFilter a tap
// does nothing.
void OlympiadFilterRail::hand(const QuestionFilterState &next) const
{
    if (m_intents.updateFilter)
        m_intents.updateFilter(next);
}

void OlympiadFilterRail::setState(const QuestionFilterState &filter, const QList<OlympiadOption> &olympiads,
                                  const QList<qint64> &availableYears)
{
    // The chip callbacks read these members when tapped, not the arguments of this call, which may
    // be gone by then.
    m_filter = filter;
    m_olympiads = olympiads;

    QList<FilterRailChipSpec> statuses;
    for (const QuestionStatus s : QuestionStatusExt::all)
        statuses.append({QuestionStatusExt::label(s), filter.selectedStatuses.contains(s), std::nullopt, [this, s] {
                             hand(m_filter.copyWith({.selectedStatuses = FilterRailRules::toggled(m_filter.selectedStatuses, s)}));
                         }});
    m_status->setChips(statuses);

    QList<FilterRailChipSpec> options;
    for (const OlympiadOption &o : olympiads)
        options.append({o.shortName, filter.selectedOlympiadIds.contains(o.id), AppTheme::olympiadAccent(o.shortName),
                        [this, id = o.id] { hand(FilterRailRules::withOlympiad(m_filter, m_olympiads, id)); }});
    m_olympiad->setChips(options);

    QList<FilterRailChipSpec> levels;
    // The levels on offer follow the selected olympiads, so an olympiad tap can change which chips
    // this group has.
    for (const OlympiadLevel l : FilterRailRules::validLevels(filter, olympiads))
        levels.append({OlympiadLevelExt::label(l), filter.selectedLevels.contains(l), std::nullopt, [this, l] {
                           hand(m_filter.copyWith({.selectedLevels = FilterRailRules::toggled(m_filter.selectedLevels, l)}));
                       }});
    m_level->setChips(levels);

    QList<FilterRailChipSpec> bands;
    for (const OlympiadDifficulty d : OlympiadDifficultyExt::all)
        bands.append({OlympiadDifficultyExt::label(d), filter.selectedDifficulties.contains(d), FilterRailRules::difficultyAccent(d), [this, d] {
                          hand(m_filter.copyWith({.selectedDifficulties = FilterRailRules::toggled(m_filter.selectedDifficulties, d)}));
                      }});
    m_difficulty->setChips(bands);

    QList<FilterRailChipSpec> years;
    // Takes the first 12 in the order given, fewer if there are fewer. A selected year beyond them
    // stays in the filter but has no chip here.
    for (const qint64 y : availableYears.mid(0, FilterRailRules::kShownYears))
        years.append({QString::number(y), filter.selectedYears.contains(y), std::nullopt, [this, y] {
                          hand(m_filter.copyWith({.selectedYears = FilterRailRules::toggled(m_filter.selectedYears, y)}));
                      }});
    // With 15 years this passes 3 and the group ends in "+3"; with 5 it passes -7, which
    // setChips() treats as none.
    m_year->setChips(years, int(availableYears.size()) - FilterRailRules::kShownYears, m_intents.openFullFilter);

    m_body->setFilterActive(!filter.isEmpty());
}

} // namespace kelvra

#include "moc_olympiad_filter_rail.cpp"
