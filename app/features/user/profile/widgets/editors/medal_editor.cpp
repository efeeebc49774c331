#include "features/user/profile/widgets/editors/medal_editor.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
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

QList<int> MedalEditor::offeredYears()
{
    const int now = StudyDay::today().year();
    QList<int> years;
    for (int y = now; y >= now - kYearsBack; --y)
        years << y;
    return years;
}

MedalEditor::MedalEditor(std::optional<OlympicMedal> existing, QWidget *parent)
    : QWidget(parent), m_existing(std::move(existing)), m_year(StudyDay::today().year())
{
    setObjectName(QStringLiteral("MedalEditor"));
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
    m_years->setCurrentIndex(m_years->findData(m_year));
    m_years->setStyleSheet(QStringLiteral("QComboBox{background:%1;border:1px solid %2;border-radius:10px;padding:6px 10px;color:white;"
                                          "font-family:Poppins;font-size:13px;min-width:110px;}")
                               .arg(ui::color::PageBackground.color().name(), ui::color::Outline.color().name()));
    connect(m_years, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            m_year = m_years->itemData(index).toInt();
    });
    column->addWidget(m_years, 0, Qt::AlignLeft);
    column->addSpacing(kMedalSectionGap);
    medalEyebrow(column, QStringLiteral("OLIMPÍADA"), kMedalFieldGap);
    QSet<QString> selected;
    if (m_olympiad)
        selected << m_olympiad->id;
    m_pick = new OlympiadPickList(selected, [this](const OlympiadRef &o) {
        m_olympiad = o;
        refresh();
    }, std::nullopt);
    column->addWidget(m_pick);
    column->addSpacing(kMedalNoteGap);
    column->addWidget(new BoardText(QStringLiteral("O resultado aparece no seu perfil como declarado por você."), ProfileType::caption(), 0));
    m_save = editorPrimary(QStringLiteral("Salvar"));
    m_save->onPressedAction = [this] { fireAndForget(save(), "medal save"); };
    if (m_existing)
        m_delete = editorDanger([this] { fireAndForget(remove(), "medal delete"); });
    refresh();
}

MedalEditor::~MedalEditor()
{
    // Footer views that never reached a shell belong to the editor.
    if (m_save && !m_save->parent())
        delete m_save;
    if (m_delete && !m_delete->parent())
        delete m_delete;
}

QWidget *MedalEditor::build(bool desktop, std::optional<OlympicMedal> existing)
{
    const bool editing = existing.has_value();
    auto *editor = new MedalEditor(std::move(existing));
    EditorShellSpec spec;
    spec.title = editing ? QStringLiteral("Editar resultado") : QStringLiteral("Novo resultado");
    spec.icon = kMedalEditorGlyph;
    spec.body = editor;
    spec.actions = {editor->saveButton()};
    spec.leading = editor->deleteButton();
    return EditorShell::build(desktop, std::move(spec));
}

void MedalEditor::refresh()
{
    for (qsizetype i = 0; i < m_resultChips.size(); ++i)
        m_resultChips[i]->setSelected(m_result && m_resultChips[i]->label() == medalResultLabel(*m_result));
    QSet<QString> selected;
    if (m_olympiad)
        selected << m_olympiad->id;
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
    m_busy = true;
    refresh();
    const QString olympiadId = m_olympiad->id;
    const QString resultKey = medalResultKey(*m_result);
    const int year = m_year;
    const std::optional<OlympicMedal> before = m_existing;
    std::optional<QString> error = co_await editorSaveMedal(olympiadId, resultKey, year);
    if (!self)
        co_return;
    // Moved to another olympiad or year: the new entry is saved, the old one goes.
    if (!error && before && (before->olympiad.id != olympiadId || before->year != year)) {
        const QString oldId = before->id;
        error = co_await editorDeleteMedal(oldId);
        if (!self)
            co_return;
        if (!error)
            m_existing.reset();
    }
    finish(error);
}

QCoro::Task<> MedalEditor::remove()
{
    if (!m_existing || m_busy)
        co_return;
    QPointer<MedalEditor> self(this);
    m_busy = true;
    refresh();
    const QString id = m_existing->id;
    const std::optional<QString> error = co_await editorDeleteMedal(id);
    if (!self)
        co_return;
    finish(error);
}

void MedalEditor::finish(const std::optional<QString> &error)
{
    m_busy = false;
    refresh();
    if (!error) {
        EditorShell::close(this, true);
        return;
    }
    AppMessage::error(this, showcaseEditorErrorText(*error));
}

QCoro::Task<std::optional<bool>> showMedalEditor(QWidget *context, std::optional<OlympicMedal> existing)
{
    std::function<QWidget *(bool)> builder = [existing](bool desktop) { return MedalEditor::build(desktop, existing); };
    QCoro::Task<QVariant> opened = EditorShell::open(context, std::move(builder));
    const QVariant result = co_await std::move(opened);
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toBool();
}

} // namespace kelvra

#include "moc_medal_editor.cpp"
