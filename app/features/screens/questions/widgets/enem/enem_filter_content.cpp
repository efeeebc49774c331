/*
 * Edits a working copy of the ENEM filter in a column of chip, tag and checkbox sections. build()
 * creates the widgets once; refresh() then writes the state of m_filter into them. Each tap makes
 * a new filter and passes it to edit(), which stores it and refreshes, so the widgets follow the
 * filter and do not hold the choice themselves. The result leaves the panel only through apply(),
 * which closes the modal route with it.
 */
#include "features/screens/questions/widgets/enem/enem_filter_content.h"

#include "core/theme/app_theme.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/filter_rail_rules.h"
#include "features/screens/questions/widgets/enem/tag_selector.h"
#include "features/screens/questions/widgets/filter/filter_section.h"
#include "features/screens/questions/widgets/filter/filter_section_title.h"
#include "features/screens/questions/widgets/filter/selectable_chip_flow.h"
#include "features/screens/questions/widgets/filter/status_checkbox.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kEnemSide = ui::space::Px20;
constexpr int kEnemTop = ui::space::Px20;
constexpr qreal kEnemLoadingText = 12;
constexpr char32_t kEnemFilterGlyph = 0xE0DC; // funnel
// Used through QColor(QRgb), which ignores the alpha byte, whereas the chip and status colours go
// through fromRgba(), which reads it.
constexpr QRgb kEnemFilterPurple = 0xFF8B45A3;
constexpr QRgb kEnemYearGold = 0xFFECC855;
constexpr QRgb kEnemStatusGreyDark = 0xFF808080;
constexpr QRgb kEnemStatusGreyLight = 0xFF9898A8;
constexpr QRgb kEnemStatusGreen = 0xFF4CAF50;
constexpr QRgb kEnemStatusRed = 0xFFEF5350;

QString areaLabel(EnemDiscipline d)
{
    switch (d) {
    case EnemDiscipline::cienciasHumanas: return QStringLiteral("C. Humanas");
    case EnemDiscipline::cienciasNatureza: return QStringLiteral("C. Natureza");
    case EnemDiscipline::linguagens: return QStringLiteral("Linguagens");
    case EnemDiscipline::matematica: return QStringLiteral("Matemática");
    }
    return {};
}

char32_t enemStatusGlyph(EnemQuestionStatus status)
{
    switch (status) {
    case EnemQuestionStatus::unanswered: return 0xE4B0; // circle-dashed
    case EnemQuestionStatus::correct: return 0xE226;    // circle-check
    case EnemQuestionStatus::incorrect: return 0xE084;  // circle-x
    }
    return 0;
}
} // namespace

EnemFilterContent::EnemFilterContent(EnemFilterState filter, QList<qint64> years, TimerSource &timers, QWidget *parent)
    : BankPanelContent({.title = QStringLiteral("Filtros ENEM"), .icon = kEnemFilterGlyph, .iconColor = QColor(kEnemFilterPurple), .sidePadding = kEnemSide}, parent), m_filter(std::move(filter)),
      m_years(std::move(years))
{
    setAccessibleName(QStringLiteral("Filtros ENEM"));
    // The order matters: build() reads m_filter for the tag selector, and refresh() uses the
    // widgets that build() creates.
    build(timers);
    refresh();
}

bool EnemFilterContent::languageOffered(const OrderedSet<EnemDiscipline> &disciplines)
{
    // An empty set puts no limit on the areas, so the language still applies. Matemática alone
    // hides the section; Matemática with Linguagens shows it.
    return disciplines.isEmpty() || disciplines.contains(EnemDiscipline::linguagens);
}

bool EnemFilterContent::showsLanguage() const
{
    // isHidden() tells whether the section itself was hidden, so the answer holds even while the
    // panel is not on screen yet, when isVisible() would be false.
    return !m_languageSection->isHidden();
}

QColor EnemFilterContent::statusAccent(EnemQuestionStatus status, bool dark)
{
    // Only the unanswered grey depends on the theme; the green and the red serve both.
    switch (status) {
    case EnemQuestionStatus::unanswered: return QColor::fromRgba(dark ? kEnemStatusGreyDark : kEnemStatusGreyLight);
    case EnemQuestionStatus::correct: return QColor::fromRgba(kEnemStatusGreen);
    case EnemQuestionStatus::incorrect: return QColor::fromRgba(kEnemStatusRed);
    }
    return {};
}

void EnemFilterContent::build(TimerSource &timers)
{
    auto *column = new QVBoxLayout(bodyHost());
    column->setContentsMargins(kEnemSide, kEnemTop, kEnemSide, ui::space::Px8);
    column->setSpacing(0);
    m_yearFlow = new SelectableChipFlow;
    m_yearsLoading = new FilterMutedText(QStringLiteral("Carregando..."), kEnemLoadingText);
    auto *yearChoices = new QWidget;
    auto *yearColumn = new QVBoxLayout(yearChoices);
    yearColumn->setContentsMargins(0, 0, 0, 0);
    yearColumn->addWidget(m_yearsLoading);
    yearColumn->addWidget(m_yearFlow);
    m_areaFlow = new SelectableChipFlow;
    m_languageFlow = new SelectableChipFlow;
    m_difficultyFlow = new SelectableChipFlow;
    // The selector reports a whole new tag set. edit() then leads through refresh() back to
    // setSelection() on this same selector, so that call runs inside this callback.
    m_tags = new TagSelector(m_filter.selectedDisciplines, m_filter.selectedTags,
                             [this](OrderedSet<QString> tags) { edit(m_filter.copyWith({.selectedTags = std::move(tags)})); }, timers);
    auto *statuses = new QWidget;
    auto *statusColumn = new QVBoxLayout(statuses);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(ui::space::Px8);
    // Rows are stored in the order of EnemQuestionStatusExt::all, and refresh() pairs them with
    // that list by index; both loops must keep to the same list.
    for (const EnemQuestionStatus status : EnemQuestionStatusExt::all) {
        // Only the icon and label are set here; refresh() adds the accent, the selected state and
        // the tap action.
        auto *row = new StatusCheckbox({.icon = enemStatusGlyph(status), .label = EnemQuestionStatusExt::label(status)});
        statusColumn->addWidget(row);
        m_statusRows << row;
    }
    column->addWidget(FilterSection::make(QStringLiteral("Ano"), yearChoices));
    column->addWidget(FilterSection::divider());
    column->addWidget(FilterSection::make(QStringLiteral("Área de Conhecimento"), m_areaFlow));
    column->addWidget(FilterSection::divider());
    m_languageSection = FilterSection::make(QStringLiteral("Língua Estrangeira"), m_languageFlow);
    column->addWidget(m_languageSection);
    // Kept in a field, unlike the other dividers, because it must hide with the language section;
    // otherwise two dividers would stand next to each other.
    m_languageDivider = FilterSection::divider();
    column->addWidget(m_languageDivider);
    column->addWidget(FilterSection::make(QStringLiteral("Dificuldade"), m_difficultyFlow));
    column->addWidget(FilterSection::divider());
    column->addWidget(FilterSection::make(QStringLiteral("Conteúdo"), m_tags));
    column->addWidget(FilterSection::divider());
    column->addWidget(FilterSection::make(QStringLiteral("Status"), statuses));
    column->addSpacing(ui::space::Px8);
    // Takes the spare height, so the sections stay together at the top.
    column->addStretch(1);
}

// The one way to change the filter after construction. The parameter is taken by value, so the new
// filter, often built from m_filter, is complete before m_filter is overwritten.
void EnemFilterContent::edit(EnemFilterState next)
{
    m_filter = std::move(next);
    refresh();
}

void EnemFilterContent::refresh()
{
    const EnemFilterState &f = m_filter;
    // The loading text and the year chips exclude each other: an empty year list shows the text,
    // any year shows the chips.
    m_yearsLoading->setVisible(m_years.isEmpty());
    m_yearFlow->setVisible(!m_years.isEmpty());
    QList<SelectableChipSpec> years;
    for (const qint64 year : m_years)
        years << SelectableChipSpec{.label = QString::number(year), .selected = f.selectedYears.contains(year),
                                    .accent = QColor::fromRgba(kEnemYearGold), .eased = false, .onTap = [this, year] {
                                        // Works from m_filter at the time of the tap and not from
                                        // f, a local reference that is gone by then; the year is
                                        // captured by value for the same reason.
                                        edit(m_filter.copyWith({.selectedYears = FilterRailRules::toggled(m_filter.selectedYears, year)}));
                                    }};
    m_yearFlow->setChips(std::move(years));

    QList<SelectableChipSpec> areas;
    for (const EnemDiscipline d : EnemDisciplineExt::all)
        areas << SelectableChipSpec{.label = areaLabel(d), .selected = f.selectedDisciplines.contains(d),
                                    .accent = AppTheme::enemDisciplineColor(EnemDisciplineExt::wireValue(d)), .eased = false,
                                    .onTap = [this, d] {
                                        edit(m_filter.copyWith({.selectedDisciplines = FilterRailRules::toggled(m_filter.selectedDisciplines, d)}));
                                    }};
    m_areaFlow->setChips(std::move(areas));

    // The section and its divider follow the areas on each refresh, so a tap on an area chip shows
    // or hides them at once. The language value itself is left alone.
    const bool language = languageOffered(f.selectedDisciplines);
    m_languageSection->setVisible(language);
    m_languageDivider->setVisible(language);
    const QColor languageAccent = AppTheme::enemDisciplineColor(EnemDisciplineExt::wireValue(EnemDiscipline::linguagens));
    QList<SelectableChipSpec> languages;
    // The language is optional, and an empty optional equals no value, so without a choice no chip
    // is selected.
    for (const EnemLanguage l : EnemLanguageExt::all)
        languages << SelectableChipSpec{.label = EnemLanguageExt::label(l), .selected = f.language == l, .accent = languageAccent,
                                        .eased = false, .onTap = [this, l] {
                                            // One language at most: tapping the chosen one removes
                                            // it, tapping another replaces it. Removal needs its
                                            // own flag because a copyWith() that leaves the
                                            // language out, as the other edits do, keeps it.
                                            edit(m_filter.language == l ? m_filter.copyWith({.clearLanguage = true})
                                                                        : m_filter.copyWith({.language = l}));
                                        }};
    m_languageFlow->setChips(std::move(languages));

    QList<SelectableChipSpec> difficulties;
    for (const OlympiadDifficulty band : OlympiadDifficultyExt::all)
        difficulties << SelectableChipSpec{.label = OlympiadDifficultyExt::label(band), .selected = f.selectedDifficulties.contains(band),
                                           .accent = FilterRailRules::difficultyAccent(band), .eased = false, .onTap = [this, band] {
                                               edit(m_filter.copyWith({.selectedDifficulties = FilterRailRules::toggled(m_filter.selectedDifficulties, band)}));
                                           }};
    m_difficultyFlow->setChips(std::move(difficulties));

    // The areas go along with the tags, so the selector learns of area changes made by the chips
    // above it.
    m_tags->setSelection(f.selectedDisciplines, f.selectedTags);

    // Read on each refresh because the status accents are handed over as finished colours.
    const bool dark = notifier().isDark();
    for (int i = 0; i < m_statusRows.size(); ++i) {
        const EnemQuestionStatus status = EnemQuestionStatusExt::all[i];
        m_statusRows[i]->setSpec({.icon = enemStatusGlyph(status), .label = EnemQuestionStatusExt::label(status),
                                 .accent = statusAccent(status, dark), .selected = f.selectedStatuses.contains(status),
                                 .onTap = [this, status] {
                                     edit(m_filter.copyWith({.selectedStatuses = FilterRailRules::toggled(m_filter.selectedStatuses, status)}));
                                 }});
    }
    // The header figures come from the whole filter, so a hidden language still counts.
    setCounts(f.isEmpty(), f.activeCount());
    // Comes last, once the chips are replaced and the language section is shown or hidden, since
    // both can change the height of the column.
    relayout();
}

void EnemFilterContent::themeChanged()
{
    BankPanelContent::themeChanged();
    // The base update does not know the accents stored in the status rows, so they are computed
    // again for the new theme.
    refresh();
}

void EnemFilterContent::clearAll()
{
    // Empties the working copy only; the panel stays open, and the caller sees the empty filter
    // once it is applied.
    edit(EnemFilterState::empty());
}

void EnemFilterContent::apply()
{
    // The filter travels as a QVariant, and showEnemFilterSheet() checks for exactly this type.
    // Outside a modal route there is nothing to close and the call does nothing.
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(QVariant::fromValue(m_filter));
}

} // namespace kelvra

#include "moc_enem_filter_content.cpp"
