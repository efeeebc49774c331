/*
 * Edits one goal of either kind, olympiad or number, in a single form. The constructor copies an
 * existing goal into the fields and builds both sides once; after that the chips write to the
 * fields and call refresh(), which derives the selection, visibility and enabled state of the
 * widgets from them. The preset chips are the exception, since rebuildPresets() recreates them
 * when their labels change. Saving turns the fields into JSON through goalMap() and leaves the
 * busy state and the closing to the ShowcaseEditor base.
 */
#include "features/user/profile/widgets/editors/goal_editor.h"

#include "core/utils/study_day.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/editors/olympiad_pick_list.h"
#include "features/user/profile/widgets/editors/showcase_editor_calls.h"
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <array>

namespace kelvra {

namespace {
constexpr char32_t kGoalEditorGlyph = 0xE180;
constexpr char32_t kGoalKindOlympiadGlyph = 0xE36F;
constexpr char32_t kGoalKindNumberGlyph = 0xE068;
constexpr int kGoalEyebrowGap = ui::space::Px10;
constexpr int kGoalFieldGap = ui::space::GapSmall;
constexpr int kGoalSectionGap = 18;
constexpr int kGoalNoteGap = ui::space::Px12;
constexpr int kGoalOlympiadYearsAhead = 3;
constexpr int kGoalMetricYearsAhead = 1;
// Indexed by the numeric value of GoalTarget, not by the order of the chips. The entries must
// follow the enum's declaration, and a new target needs a new entry, as operator[] checks no
// bounds.
constexpr std::array<QRgb, 6> kGoalTargetColours{0xFF8B45A3, 0xFF8B45A3, 0xFF7FB8A4, 0xFFCD7F32, 0xFFC0C0C0, 0xFFECC855};

void goalEyebrow(QVBoxLayout *column, const QString &text, int below)
{
    column->addWidget(new BoardText(text, ProfileType::eyebrow(ui::color::TextBody)));
    column->addSpacing(below);
}

// Returns a box without a parent and hands its layout back through the pointer. The caller fills
// the layout and must add the box to another one, which then gives it a parent.
QWidget *goalColumn(QVBoxLayout **column)
{
    auto *box = new QWidget;
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(0);
    return box;
}
} // namespace

// A metric needs at least two values here, because the metric chips take at(1) as the new default.
QList<qint64> GoalEditor::presets(GoalMetric metric)
{
    switch (metric) {
    case GoalMetric::focusHours:
        return {50, 100, 200, 500};
    case GoalMetric::xp:
        return {5000, 20000, 50000, 100000};
    case GoalMetric::questions:
        return {300, 1000, 2500, 5000};
    case GoalMetric::streak:
        return {7, 30, 100, 365};
    case GoalMetric::level:
        return {10, 20, 35, 50};
    }
    return {};
}

bool GoalEditor::yearly(GoalMetric metric)
{
    return metric == GoalMetric::focusHours || metric == GoalMetric::xp || metric == GoalMetric::questions;
}

// Both ends are included, so a study-day year of 2030 gives 2030, 2031, 2032 and 2033.
QList<int> GoalEditor::olympiadYears()
{
    const int now = StudyDay::today().year();
    QList<int> out;
    for (int y = now; y <= now + kGoalOlympiadYearsAhead; ++y)
        out << y;
    return out;
}

QList<int> GoalEditor::metricYears()
{
    const int now = StudyDay::today().year();
    QList<int> out;
    for (int y = now; y <= now + kGoalMetricYearsAhead; ++y)
        out << y;
    return out;
}

GoalEditor::GoalEditor(std::optional<ProfileGoal> existing, QWidget *parent)
    : ShowcaseEditor(editorDeleteGoal, parent), m_existing(std::move(existing)), m_year(StudyDay::today().year())
{
    setObjectName(QStringLiteral("GoalEditor"));
    // Only the fields of the stored kind are filled. The other side keeps its defaults, bronze or
    // 100 focus hours, and shows them if the user switches the kind.
    if (m_existing) {
        m_olympiadKind = m_existing->kind == ProfileGoal::Kind::olympiad;
        // Has to be set before the sides are built, because they add a year outside the offered
        // range to their chips.
        m_year = m_existing->year;
        if (m_olympiadKind) {
            m_olympiad = m_existing->olympiad;
            m_target = m_existing->target;
        } else {
            m_metric = m_existing->metric;
            m_value = m_existing->targetValue;
        }
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *kinds = new QHBoxLayout;
    kinds->setSpacing(kGoalFieldGap);
    // The order matters: refresh() takes m_kindChips[0] as the olympiad chip and [1] as the number
    // chip.
    for (const bool olympiad : {true, false}) {
        auto *chip = new EditorChoiceChip(olympiad ? QStringLiteral("Olimpíada") : QStringLiteral("Meta de número"), ui::color::Accent,
                                          olympiad ? kGoalKindOlympiadGlyph : kGoalKindNumberGlyph);
        chip->onPressed = [this, olympiad] {
            m_olympiadKind = olympiad;
            refresh();
        };
        m_kindChips << chip;
        kinds->addWidget(chip);
    }
    kinds->addStretch(1);
    column->addLayout(kinds);
    column->addSpacing(kGoalSectionGap);
    // Both sides are built whatever the kind, and refresh() only hides one. Choices made on a side
    // therefore survive a switch to the other and back.
    buildOlympiadSide(column);
    buildMetricSide(column);
    column->addSpacing(kGoalNoteGap);
    column->addWidget(new BoardText(QStringLiteral("O progresso é contado sozinho, com o que você faz no app."), ProfileType::caption(), 0));
    // The footer comes before the first refresh(), which uses m_save without a check and m_delete
    // only when there is one.
    makeFooter("goal save", "goal delete");
    refresh();
}

void GoalEditor::buildOlympiadSide(QVBoxLayout *column)
{
    QVBoxLayout *side = nullptr;
    m_olympiadSide = goalColumn(&side);
    m_olympiadSide->setObjectName(QStringLiteral("GoalOlympiadSide"));
    goalEyebrow(side, QStringLiteral("O QUE VOCÊ QUER"), kGoalEyebrowGap);
    QList<QWidget *> chips;
    for (const GoalTarget t : {GoalTarget::ouro, GoalTarget::prata, GoalTarget::bronze, GoalTarget::mencao, GoalTarget::classificar,
                               GoalTarget::participar}) {
        auto *chip = new EditorChoiceChip(goalTargetLabel(t), QColor::fromRgba(kGoalTargetColours[std::size_t(t)]), std::nullopt);
        chip->onPressed = [this, t] {
            m_target = t;
            refresh();
        };
        m_targetChips << chip;
        chips << chip;
    }
    side->addWidget(editorChipWrap(chips));
    side->addSpacing(kGoalSectionGap);
    goalEyebrow(side, QStringLiteral("EM QUE ANO"), kGoalFieldGap);
    // An existing olympiad goal keeps its own year on offer: a goal for 2028 opened in 2030 shows
    // 2028, 2030, 2031, 2032, 2033.
    QList<int> years = olympiadYears();
    if (!years.contains(m_year) && m_olympiadKind)
        years.prepend(m_year);
    m_olympiadYearChips = new EditorYearChips(years, m_year, [this](int y) {
        m_year = y;
        refresh();
    });
    side->addWidget(m_olympiadYearChips);
    side->addSpacing(kGoalSectionGap);
    goalEyebrow(side, QStringLiteral("OLIMPÍADA"), kGoalFieldGap);
    // The list writes the tapped olympiad straight into m_olympiad by reference and then calls
    // refresh(), which passes the new selection back to the list.
    m_pick = OlympiadPickList::single(m_olympiad, [this] { refresh(); });
    side->addWidget(m_pick);
    column->addWidget(m_olympiadSide);
}

void GoalEditor::buildMetricSide(QVBoxLayout *column)
{
    QVBoxLayout *side = nullptr;
    m_metricSide = goalColumn(&side);
    m_metricSide->setObjectName(QStringLiteral("GoalMetricSide"));
    goalEyebrow(side, QStringLiteral("O QUE MEDIR"), kGoalEyebrowGap);
    QList<QWidget *> chips;
    for (const GoalMetric m : {GoalMetric::focusHours, GoalMetric::xp, GoalMetric::questions, GoalMetric::streak, GoalMetric::level}) {
        auto *chip = new EditorChoiceChip(goalMetricLabel(m), ui::color::Gold, goalMetricIcon(m).codePoint);
        chip->onPressed = [this, m] {
            m_metric = m;
            // The old value rarely makes sense for another metric, so 100 focus hours becomes
            // 20000 when switching to XP. The chips are rebuilt before refresh() so that it finds
            // the new default among them.
            m_value = presets(m).at(1);
            rebuildPresets();
            refresh();
        };
        m_metricChips << chip;
        chips << chip;
    }
    side->addWidget(editorChipWrap(chips));
    side->addSpacing(kGoalSectionGap);
    goalEyebrow(side, QStringLiteral("QUANTO"), kGoalEyebrowGap);
    m_presetBox = new QWidget;
    auto *presetColumn = new QVBoxLayout(m_presetBox);
    presetColumn->setContentsMargins(0, 0, 0, 0);
    side->addWidget(m_presetBox);
    QVBoxLayout *yearColumn = nullptr;
    m_metricYearBlock = goalColumn(&yearColumn);
    yearColumn->addSpacing(kGoalSectionGap);
    goalEyebrow(yearColumn, QStringLiteral("EM QUE ANO"), kGoalFieldGap);
    QList<int> years = metricYears();
    // The stored year is added only if it belongs to a yearly number goal; streak and level goals
    // hide these chips.
    if (!years.contains(m_year) && !m_olympiadKind && yearly(m_metric))
        years.prepend(m_year);
    m_metricYearChips = new EditorYearChips(years, m_year, [this](int y) {
        m_year = y;
        // The year goes into the preset labels, so a new year needs new chips and not just a new
        // selection.
        rebuildPresets();
        refresh();
    });
    yearColumn->addWidget(m_metricYearChips);
    side->addWidget(m_metricYearBlock);
    column->addWidget(m_metricSide);
    rebuildPresets();
}

// Replaces the preset chips for the current metric and year. The old ones are deleted at once, so
// this must not be called from a preset chip's own handler; those handlers only set the value and
// refresh.
void GoalEditor::rebuildPresets()
{
    QLayout *box = m_presetBox->layout();
    // takeAt() gives up the layout item but leaves its widget alive, so both are deleted.
    while (QLayoutItem *item = box->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Drops the pointers to the chips of the old row before refresh() can reach them.
    m_presetChips.clear();
    QList<QWidget *> chips;
    for (const qint64 preset : presets(m_metric)) {
        auto *chip = new EditorChoiceChip(goalMetricPhrase(m_metric, preset, m_year), ui::color::Gold, std::nullopt);
        // refresh() matches presets by this number, so the wording of the label plays no part in
        // the selection.
        chip->setProperty("preset", preset);
        chip->onPressed = [this, preset] {
            m_value = preset;
            refresh();
        };
        m_presetChips << chip;
        chips << chip;
    }
    box->addWidget(editorChipWrap(chips));
}

EditorYearChips *GoalEditor::metricYearChips() const
{
    return !m_olympiadKind && yearly(m_metric) ? m_metricYearChips : nullptr;
}

bool GoalEditor::canSave() const
{
    // A number goal can be saved at any time when not busy, because metric and value start with
    // defaults; only the olympiad has to be chosen.
    return !m_busy && (!m_olympiadKind || m_olympiad.has_value());
}

// Safe to repeat: it reads the fields and changes only widgets, on the hidden side as well as the
// visible one.
void GoalEditor::refresh()
{
    m_kindChips[0]->setSelected(m_olympiadKind);
    m_kindChips[1]->setSelected(!m_olympiadKind);
    m_olympiadSide->setVisible(m_olympiadKind);
    m_metricSide->setVisible(!m_olympiadKind);
    // Targets and metrics are matched by label, so two of them must not share the same text.
    for (EditorChoiceChip *chip : m_targetChips)
        chip->setSelected(chip->label() == goalTargetLabel(m_target));
    for (EditorChoiceChip *chip : m_metricChips)
        chip->setSelected(chip->label() == goalMetricLabel(m_metric));
    // A stored value that is no preset, say 150 hours, selects no chip but stays in m_value and is
    // saved unless the user picks another.
    for (EditorChoiceChip *chip : m_presetChips)
        chip->setSelected(chip->property("preset").toLongLong() == m_value);
    m_metricYearBlock->setVisible(yearly(m_metric));
    m_olympiadYearChips->setSelected(m_year);
    m_metricYearChips->setSelected(m_year);
    QSet<QString> selected;
    if (m_olympiad)
        selected << m_olympiad->id;
    // Setting the selection resets the list's rows, so this is skipped when a tap on some other
    // chip left the olympiad as it was.
    if (selected != m_pick->selected())
        m_pick->setSelected(selected);
    m_save->setEnabled(!m_olympiadKind || m_olympiad.has_value());
    m_save->setBusy(m_busy);
    if (m_delete)
        m_delete->setEnabled(!m_busy);
}

Json GoalEditor::goalMap() const
{
    Json goal = Json::object();
    // Only an existing goal carries an id; a new one is sent without the key.
    if (m_existing)
        goal["id"] = m_existing->id;
    goal["kind"] = m_olympiadKind ? "olympiad" : "metric";
    goal["year"] = m_year;
    // Just the fields of the chosen kind are sent, so leftovers from the hidden side never reach
    // the service.
    if (m_olympiadKind) {
        // save() cannot get here without an olympiad, thanks to canSave(), but goalMap() is public
        // and may be called before one is chosen.
        goal["olympiad_id"] = m_olympiad ? m_olympiad->id : QString();
        goal["target_result"] = goalTargetKey(m_target);
    } else {
        goal["metric"] = goalMetricKey(m_metric);
        goal["target_value"] = m_value;
    }
    return goal;
}

std::optional<QString> GoalEditor::existingId() const
{
    return editorEntryId(m_existing);
}

QWidget *GoalEditor::build(bool desktop, std::optional<ProfileGoal> existing)
{
    const QString title = existing ? QStringLiteral("Editar objetivo") : QStringLiteral("Novo objetivo");
    return inShell(desktop, new GoalEditor(std::move(existing)), title, kGoalEditorGlyph);
}

QCoro::Task<> GoalEditor::save()
{
    // canSave() also looks at m_busy, so a save requested while the editor is busy ends here.
    if (!canSave())
        co_return;
    // The editor can be destroyed while the write is pending. The QPointer lives in the coroutine
    // frame and shows that before any member is touched again.
    QPointer<GoalEditor> self(this);
    beginWrite();
    Json goal = goalMap();
    const std::optional<QString> error = co_await editorSaveGoal(std::move(goal));
    if (!self)
        co_return;
    finish(error);
}

QCoro::Task<std::optional<bool>> showGoalEditor(QWidget *context, std::optional<ProfileGoal> existing)
{
    return openShowcaseEditor<GoalEditor>(context, std::move(existing));
}

} // namespace kelvra

#include "moc_goal_editor.cpp"
