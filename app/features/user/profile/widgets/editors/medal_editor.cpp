/*
 * Edits one declared result: a medal level, a year and an olympiad. The chips, the year box and
 * the pick list write to m_result, m_year and m_olympiad, and refresh() brings the chips, the list
 * selection and the buttons into line. What sets it apart is save(), which may need two writes in
 * order: the new entry first, then the removal of the one it replaces. The footer, the busy state
 * and the closing come from the ShowcaseEditor base.
 */
#include "features/user/profile/widgets/editors/medal_editor.h"

#include "core/utils/study_day.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/boards/olympics_board_parts.h"
#include "features/user/profile/widgets/editors/olympiad_pick_list.h"
#include "features/user/profile/widgets/editors/showcase_editor_calls.h"
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kMedalEditorGlyph = 0xE36F;
constexpr int kMedalEyebrowGap = ui::space::Px10;
constexpr int kMedalFieldGap = ui::space::GapSmall;
constexpr int kMedalSectionGap = 18;
constexpr int kMedalNoteGap = ui::space::Px12;

void medalEyebrow(QVBoxLayout *column, const QString &text, int below)
{
    column->addWidget(new BoardText(text, ProfileType::eyebrow(ui::color::TextBody)));
    column->addSpacing(below);
}
} // namespace

// Counts down with both ends included: a study-day year of 2030 gives 2030 to 2018, thirteen
// entries.
QList<int> MedalEditor::offeredYears()
{
    const int now = StudyDay::today().year();
    QList<int> years;
    for (int y = now; y >= now - kYearsBack; --y)
        years << y;
    return years;
}

MedalEditor::MedalEditor(std::optional<OlympicMedal> existing, QWidget *parent)
    : ShowcaseEditor(editorDeleteMedal, parent), m_existing(std::move(existing)), m_year(StudyDay::today().year())
{
    setObjectName(QStringLiteral("MedalEditor"));
    // A new medal starts with no olympiad and no result, which keeps the save button disabled
    // until both are chosen.
    if (m_existing) {
        m_olympiad = m_existing->olympiad;
        m_result = m_existing->result;
        m_year = int(m_existing->year);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    medalEyebrow(column, QStringLiteral("RESULTADO"), kMedalEyebrowGap);
    QList<QWidget *> chips;
    for (const MedalResult r : {MedalResult::ouro, MedalResult::prata, MedalResult::bronze, MedalResult::mencao, MedalResult::classificado,
                                MedalResult::participacao}) {
        auto *chip = new EditorChoiceChip(medalResultLabel(r), medalColor(r), medalResultIcon(r).codePoint);
        chip->onPressed = [this, r] {
            m_result = r;
            refresh();
        };
        m_resultChips << chip;
        chips << chip;
    }
    column->addWidget(editorChipWrap(chips));
    column->addSpacing(kMedalSectionGap);
    medalEyebrow(column, QStringLiteral("ANO"), kMedalFieldGap);
    m_years = new QComboBox;
    m_years->setObjectName(QStringLiteral("MedalYear"));
    m_years->setAccessibleName(QStringLiteral("Ano"));
    QList<int> years = offeredYears();
    if (!years.contains(m_year))
        years << m_year; // an older result keeps its own year on screen
    for (const int y : years)
        m_years->addItem(QString::number(y), y);
    // The year was added above if it was not offered, so findData() finds it. The index is set
    // before the signal is connected, so this first selection does not run the handler.
    m_years->setCurrentIndex(m_years->findData(m_year));
    m_years->setStyleSheet(QStringLiteral("QComboBox{background:%1;border:1px solid %2;border-radius:10px;padding:6px 10px;color:white;"
                                          "font-family:Poppins;font-size:13px;min-width:110px;}")
                               .arg(ui::color::PageBackground.color().name(), ui::color::Outline.color().name()));
    connect(m_years, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is −1 when the box has no current item, and the year then stays as it was. No
        // refresh() is needed, since neither the buttons nor the chips depend on the year.
        if (index >= 0)
            m_year = m_years->itemData(index).toInt();
    });
    column->addWidget(m_years, 0, Qt::AlignLeft);
    column->addSpacing(kMedalSectionGap);
    medalEyebrow(column, QStringLiteral("OLIMPÍADA"), kMedalFieldGap);
    // Taps write to m_olympiad by reference; refresh() then feeds the choice back to the list.
    m_pick = OlympiadPickList::single(m_olympiad, [this] { refresh(); });
    column->addWidget(m_pick);
    column->addSpacing(kMedalNoteGap);
    column->addWidget(new BoardText(QStringLiteral("O resultado aparece no seu perfil como declarado por você."), ProfileType::caption(), 0));
    // Goes before refresh(), which uses m_save without a check.
    makeFooter("medal save", "medal delete");
    refresh();
}

std::optional<QString> MedalEditor::existingId() const
{
    return editorEntryId(m_existing);
}

QWidget *MedalEditor::build(bool desktop, std::optional<OlympicMedal> existing)
{
    const QString title = existing ? QStringLiteral("Editar resultado") : QStringLiteral("Novo resultado");
    return inShell(desktop, new MedalEditor(std::move(existing)), title, kMedalEditorGlyph);
}

void MedalEditor::refresh()
{
    // m_result is tested before it is read, so with no result yet all chips are unselected.
    for (qsizetype i = 0; i < m_resultChips.size(); ++i)
        m_resultChips[i]->setSelected(m_result && m_resultChips[i]->label() == medalResultLabel(*m_result));
    QSet<QString> selected;
    if (m_olympiad)
        selected << m_olympiad->id;
    // Setting the selection resets the rows, so an unchanged one is not set again.
    if (selected != m_pick->selected())
        m_pick->setSelected(selected);
    m_save->setEnabled(m_olympiad && m_result);
    m_save->setBusy(m_busy);
    if (m_delete)
        m_delete->setEnabled(!m_busy);
}

QCoro::Task<> MedalEditor::save()
{
    if (!canSave())
        co_return;
    QPointer<MedalEditor> self(this);
    beginWrite();
    // The choices are copied before the first wait. Both writes and the comparison below then use
    // the same values, even if the fields change meanwhile.
    const QString olympiadId = m_olympiad->id;
    const QString resultKey = medalResultKey(*m_result);
    const int year = m_year;
    // The previous entry decides whether a delete follows. Moving a medal from 2029 to 2030 saves
    // the 2030 entry and deletes the old id, while changing only silver to gold ends after the
    // save.
    const std::optional<OlympicMedal> before = m_existing;
    std::optional<QString> error = co_await editorSaveMedal(olympiadId, resultKey, year);
    if (!self)
        co_return;
    // Moved to another olympiad or year: the new entry is saved, the old one goes.
    if (!error && before && (before->olympiad.id != olympiadId || before->year != year)) {
        const QString oldId = before->id;
        // Runs only after a successful save, so a refused save leaves the old entry in place. Its
        // error replaces the empty one and is what finish() reports.
        error = co_await editorDeleteMedal(oldId);
        // Each wait needs its own check, as the editor may also go away during the second write.
        if (!self)
            co_return;
        // The old entry is gone, so the editor stops referring to it.
        if (!error)
            m_existing.reset();
    }
    finish(error);
}

QCoro::Task<std::optional<bool>> showMedalEditor(QWidget *context, std::optional<OlympicMedal> existing)
{
    return openShowcaseEditor<MedalEditor>(context, std::move(existing));
}

} // namespace kelvra

#include "moc_medal_editor.cpp"
