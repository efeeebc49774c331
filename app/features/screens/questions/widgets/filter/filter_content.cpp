/*
 * Builds the filter editor's sections once and then keeps them in step with a working filter. A
 * tap on a chip or status row runs a callback that computes a new filter and passes it to edit(),
 * which stores it and calls refresh(); refresh() works out the chips of every group again from the
 * filter and the option lists. Nothing leaves the editor until apply() closes the surrounding
 * route with the working filter as its result.
 */
#include "features/screens/questions/widgets/filter/filter_content.h"

#include "features/screens/questions/widgets/desktop/filter_rail_rules.h"
#include "features/screens/questions/widgets/filter/filter_dialog_rules.h"
#include "features/screens/questions/widgets/filter/filter_section.h"
#include "features/screens/questions/widgets/filter/filter_section_title.h"
#include "features/screens/questions/widgets/filter/selectable_chip_flow.h"
#include "features/screens/questions/widgets/filter/status_checkbox.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kMobileSide = ui::space::Px20;
constexpr int kDesktopSide = ui::space::Px24;
constexpr int kColumnGap = ui::space::Px28;
constexpr int kFilterSectionGap = ui::space::Px20;
constexpr int kMobileBottom = ui::space::Px16;
constexpr qreal kOlympiadLoadingText = 12;
constexpr char32_t kFilterGlyph = 0xE0DC; // funnel
constexpr QRgb kFilterPurple = 0xFF8B45A3;

// Status glyphs: a dashed ring for unanswered, a check and a cross in rings for the answers.
char32_t statusGlyph(QuestionStatus status)
{
    switch (status) {
    case QuestionStatus::unanswered: return 0xE4B0; // circle-dashed
    case QuestionStatus::correct: return 0xE226;    // circle-check
    case QuestionStatus::incorrect: return 0xE084;  // circle-x
    }
    // Reached only by a value outside the three enumerators. Without a default case, compilers can
    // warn when a new status is left out of the switch.
    return 0;
}
} // namespace

// The base class is initialised before the members, so the side padding has to come from the
// desktop parameter, not from m_desktop. build() must run before refresh(), which uses the flows,
// the status rows and the year section without checking them for null.
FilterContent::FilterContent(QuestionFilterState filter, QList<OlympiadOption> olympiads, QList<SubjectOption> subjects,
                             bool desktop, QWidget *parent)
    : BankPanelContent({.title = QStringLiteral("Filtros"), .icon = kFilterGlyph, .iconColor = QColor(kFilterPurple), .sidePadding = desktop ? kDesktopSide : kMobileSide}, parent), m_filter(std::move(filter)),
      m_olympiads(std::move(olympiads)), m_subjects(std::move(subjects)), m_desktop(desktop)
{
    setAccessibleName(QStringLiteral("Filtros"));
    build();
    refresh();
}

// Creates the widgets and their layout for one of the two forms, chosen by m_desktop. It runs
// once, from the constructor; the chips themselves come later from refresh(), so the flows are
// still empty here.
void FilterContent::build()
{
    QWidget *body = bodyHost();
    m_olympiadFlow = new SelectableChipFlow;
    // The loading text and the olympiad chips share one section, and refresh() shows exactly one
    // of the two.
    m_loading = new FilterMutedText(QStringLiteral("Carregando..."), kOlympiadLoadingText);
    auto *olympiadChoices = new QWidget;
    auto *olympiadColumn = new QVBoxLayout(olympiadChoices);
    olympiadColumn->setContentsMargins(0, 0, 0, 0);
    olympiadColumn->addWidget(m_loading);
    olympiadColumn->addWidget(m_olympiadFlow);
    m_subjectFlow = new SelectableChipFlow;
    m_levelFlow = new SelectableChipFlow;
    m_yearFlow = new SelectableChipFlow;
    m_difficultyFlow = new SelectableChipFlow;
    m_typeFlow = new SelectableChipFlow;
    m_stageFlow = new SelectableChipFlow;
    auto *statuses = new QWidget;
    auto *statusColumn = new QVBoxLayout(statuses);
    statusColumn->setContentsMargins(0, 0, 0, ui::space::Px8);
    statusColumn->setSpacing(ui::space::Px8);
    // The rows are appended in the order of QuestionStatusExt::all, and refresh() finds each row's
    // status by its index in that list. Adding a row in another order would give it the wrong
    // label and tap action. The rows get their tap callbacks only in refresh().
    for (const QuestionStatus status : QuestionStatusExt::all) {
        auto *row = new StatusCheckbox({.icon = statusGlyph(status),
                                        .label = QuestionStatusExt::label(status),
                                        .accent = FilterDialogRules::statusAccent(status)});
        statusColumn->addWidget(row);
        m_statusRows << row;
    }

    QWidget *olympiad = FilterSection::make(QStringLiteral("Olimpíada"), olympiadChoices);
    QWidget *subject = FilterSection::make(QStringLiteral("Matéria"), m_subjectFlow);
    QWidget *level = FilterSection::make(QStringLiteral("Nível"), m_levelFlow);
    m_yearSection = FilterSection::make(QStringLiteral("Ano"), m_yearFlow);
    QWidget *difficulty = FilterSection::make(QStringLiteral("Dificuldade"), m_difficultyFlow);
    QWidget *type = FilterSection::make(QStringLiteral("Tipo de Questão"), m_typeFlow);
    QWidget *stage = FilterSection::make(QStringLiteral("Fase"), m_stageFlow);
    QWidget *status = FilterSection::make(QStringLiteral("Status"), statuses);

    if (!m_desktop) {
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(kMobileSide, kFilterSectionGap, kMobileSide, kMobileBottom);
        column->setSpacing(0);
        // This list is both the display order and, through m_columns, what columns() reports.
        const QList<QWidget *> order{olympiad, subject, level, m_yearSection, difficulty, type, stage, status};
        for (QWidget *section : order) {
            column->addWidget(section);
            // The last section gets no divider, so eight sections have seven dividers between
            // them.
            if (section == status)
                break;
            QWidget *divider = FilterSection::divider();
            column->addWidget(divider);
            // Remembered so that refresh() can hide it along with the year section; otherwise two
            // dividers would stand next to each other between the level and difficulty sections.
            if (section == m_yearSection)
                m_yearDivider = divider;
        }
        column->addStretch(1);
        m_columns = {order};
        return;
    }
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(kDesktopSide, 0, kDesktopSide, 0);
    row->setSpacing(0);
    // The same eight sections split into two columns. The year section has no divider in this
    // form, so m_yearDivider stays null.
    const QList<QList<QWidget *>> columns{{olympiad, subject, m_yearSection, status}, {level, difficulty, type, stage}};
    for (int i = 0; i < columns.size(); ++i) {
        // The rule and its gaps go before every column but the first, which puts them only between
        // columns.
        if (i > 0) {
            row->addSpacing(kColumnGap);
            row->addWidget(FilterSection::columnRule());
            row->addSpacing(kColumnGap);
        }
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, kFilterSectionGap, 0, kFilterSectionGap);
        column->setSpacing(kFilterSectionGap);
        for (QWidget *section : columns[i])
            column->addWidget(section);
        // The stretch takes up spare height at the bottom, so sections of the shorter column stay
        // at the top instead of spreading out.
        column->addStretch(1);
        // Equal stretch factors share the extra width evenly between the columns.
        row->addLayout(column, 1);
    }
    m_columns = columns;
}

// Reads the titles back from the section widgets, column by column, so the answer follows what was
// really built. The narrow form gives one inner list, the wide form two.
QList<QList<QString>> FilterContent::columns() const
{
    QList<QList<QString>> out;
    for (const QList<QWidget *> &column : m_columns) {
        QList<QString> titles;
        for (const QWidget *section : column)
            if (!section->isHidden())
                titles << FilterSection::titleOf(section);
        out << titles;
    }
    return out;
}

// The one way the working filter changes after construction. Replacing the whole value and
// refreshing every group matters because one edit can affect others: an olympiad toggle changes
// which subjects, levels and years are offered.
void FilterContent::edit(QuestionFilterState next)
{
    m_filter = std::move(next);
    refresh();
}

void FilterContent::refresh()
{
    // This reference is only for reading the selection during the rebuild. The tap callbacks read
    // m_filter when they run, so a tap builds on the filter as it is then, not as it was when the
    // chip was made.
    const QuestionFilterState &f = m_filter;
    // An empty olympiad list is presented as still loading.
    m_loading->setVisible(m_olympiads.isEmpty());
    m_olympiadFlow->setVisible(!m_olympiads.isEmpty());
    QList<SelectableChipSpec> olympiads;
    for (const OlympiadOption &o : m_olympiads) {
        const QString id = o.id;
        olympiads << SelectableChipSpec{.label = o.shortName,
                                        .selected = f.selectedOlympiadIds.contains(id),
                                        .tooltip = o.name,
                                        .onTap = [this, id] {
                                            // This toggle needs the option lists as well, because
                                            // it also drops subjects, levels and years that the
                                            // new choice no longer offers. The other groups change
                                            // only their own set.
                                            edit(FilterDialogRules::withOlympiadToggled(m_filter, id, m_olympiads, m_subjects));
                                        }};
    }
    m_olympiadFlow->setChips(std::move(olympiads));

    // The set serves only as a membership test. The loop below runs over m_subjects, so chips keep
    // the order of that list, and an id that an olympiad names but m_subjects lacks gets no chip.
    const QSet<QString> validSubjects = FilterDialogRules::validSubjectIds(f.selectedOlympiadIds, m_olympiads, m_subjects);
    QList<SelectableChipSpec> subjects;
    for (const SubjectOption &s : m_subjects) {
        if (!validSubjects.contains(s.id))
            continue;
        const QString id = s.id;
        subjects << SelectableChipSpec{.label = s.name, .selected = f.selectedSubjectIds.contains(id), .onTap = [this, id] {
                                           edit(m_filter.copyWith({.selectedSubjectIds = FilterRailRules::toggled(m_filter.selectedSubjectIds, id)}));
                                       }};
    }
    m_subjectFlow->setChips(std::move(subjects));

    QList<SelectableChipSpec> levels;
    // The level is captured by value in the callback, since the loop variable is gone by the time
    // of a tap.
    for (const OlympiadLevel level : FilterDialogRules::validLevels(f.selectedOlympiadIds, m_olympiads))
        levels << SelectableChipSpec{.label = OlympiadLevelExt::label(level),
                                     .selected = f.selectedLevels.contains(level),
                                     .accent = FilterDialogRules::levelAccent(level),
                                     .badge = FilterDialogRules::levelBadge(level),
                                     .onTap = [this, level] {
                                         edit(m_filter.copyWith({.selectedLevels = FilterRailRules::toggled(m_filter.selectedLevels, level)}));
                                     }};
    m_levelFlow->setChips(std::move(levels));

    // Kept in a variable because it decides three things: the year chips, whether the section
    // shows, and whether its divider shows.
    const QList<qint64> validYears = FilterDialogRules::validYears(f.selectedOlympiadIds, m_olympiads);
    QList<SelectableChipSpec> years;
    for (const qint64 year : validYears)
        years << SelectableChipSpec{.label = QString::number(year), .selected = f.selectedYears.contains(year), .onTap = [this, year] {
                                        edit(m_filter.copyWith({.selectedYears = FilterRailRules::toggled(m_filter.selectedYears, year)}));
                                    }};
    m_yearFlow->setChips(std::move(years));
    m_yearSection->setVisible(!validYears.isEmpty());
    // Null in the two-column form, where build() creates no dividers.
    if (m_yearDivider)
        m_yearDivider->setVisible(!validYears.isEmpty());

    QList<SelectableChipSpec> difficulties;
    // Difficulties, and the types and stages below, come from fixed lists and do not depend on the
    // chosen olympiads, so an olympiad toggle leaves their selection alone.
    for (const OlympiadDifficulty band : OlympiadDifficultyExt::all)
        difficulties << SelectableChipSpec{.label = OlympiadDifficultyExt::label(band),
                                           .selected = f.selectedDifficulties.contains(band),
                                           .onTap = [this, band] {
                                               edit(m_filter.copyWith({.selectedDifficulties = FilterRailRules::toggled(m_filter.selectedDifficulties, band)}));
                                           }};
    m_difficultyFlow->setChips(std::move(difficulties));

    QList<SelectableChipSpec> types;
    for (const QuestionType type : QuestionTypeExt::all)
        types << SelectableChipSpec{.label = QuestionTypeExt::label(type), .selected = f.selectedQuestionTypes.contains(type), .onTap = [this, type] {
                                        edit(m_filter.copyWith({.selectedQuestionTypes = FilterRailRules::toggled(m_filter.selectedQuestionTypes, type)}));
                                    }};
    m_typeFlow->setChips(std::move(types));

    QList<SelectableChipSpec> stages;
    for (const OlympiadStage stage : OlympiadStageExt::all)
        stages << SelectableChipSpec{.label = OlympiadStageExt::label(stage), .selected = f.selectedStages.contains(stage), .onTap = [this, stage] {
                                         edit(m_filter.copyWith({.selectedStages = FilterRailRules::toggled(m_filter.selectedStages, stage)}));
                                     }};
    m_stageFlow->setChips(std::move(stages));

    // The status rows are updated in place instead of being made anew, with the index tying each
    // row to the status it was created for.
    for (int i = 0; i < m_statusRows.size(); ++i) {
        const QuestionStatus status = QuestionStatusExt::all[i];
        m_statusRows[i]->setSpec({.icon = statusGlyph(status),
                                 .label = QuestionStatusExt::label(status),
                                 .accent = FilterDialogRules::statusAccent(status),
                                 .selected = f.selectedStatuses.contains(status),
                                 .onTap = [this, status] {
                                     edit(m_filter.copyWith({.selectedStatuses = FilterRailRules::toggled(m_filter.selectedStatuses, status)}));
                                 }});
    }
    // The counts and the new layout come last, once every group has its chips and its visibility
    // for the current filter.
    setCounts(f.isEmpty(), f.activeCount());
    relayout();
}

// Goes through edit(), so the chips update at once while the editor stays open. The cleared filter
// reaches the caller only if it is then applied.
void FilterContent::clearAll()
{
    edit(QuestionFilterState::empty());
}

// Hands the working filter to whoever waits on the route. Outside a modal route there is nothing
// to close, and the call does nothing.
void FilterContent::apply()
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close(QVariant::fromValue(m_filter));
}

} // namespace kelvra

#include "moc_filter_content.cpp"
