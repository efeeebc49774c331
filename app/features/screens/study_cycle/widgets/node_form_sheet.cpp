/*
 * Builds the form for a subject or topic, validates what was typed and hands it to the cycle
 * controller, then closes with an answer for whoever awaits show(). The constructor copies the
 * input into working values, fields() creates the controls that the kind and mode call for, and
 * refresh() paints the working values onto them. Controls that don't apply stay null, and later
 * code tests those pointers instead of the mode. Handlers change a working value and call
 * refresh(), while names, notes and links live in their text fields until save() reads them.
 * During a save one flag locks the form, and after each wait the code checks that its objects
 * still exist before using them.
 */
#include "features/screens/study_cycle/widgets/node_form_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_section.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/topic_size_priority_picker.h"
#include "features/screens/study_cycle/widgets/weight_selector.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
// Code points for the icon font, kept as char32_t so a single value can be turned into text
// whatever its plane.
constexpr char32_t kNodeGlyphSubject = 58665;
constexpr char32_t kNodeGlyphTopic = 58563;
constexpr char32_t kNodeGlyphSave = 57452;
constexpr int kNodeSubjectNameMax = 60;
constexpr int kNodeTopicNameMax = 80;
// Chips stop at 6 while stored values may reach 20. A subject opened with 8 sessions shows "8" in
// the heading with no chip selected, and saves 8 again unless a chip is pressed.
constexpr int kNodeSessionChoices = 6;
constexpr int kNodeSessionsMax = 20;
constexpr int kNodeSessionsDefault = 2;
constexpr int kNodeTile = 36;
// Lengths offered as chips, not a limit on stored ones: a subject that arrives with 40 minutes
// keeps 40, with no chip selected, until the student picks another.
constexpr int kNodeBlockChoices[] = {25, 30, 45, 50, 60, 90};
const QString kNodeLinkPrefix = QStringLiteral("https://");

QLabel *nodeSectionTitle(const QString &text)
{
    return planning::label(text, planning::text::Section, ui::color::TextPrimary.color(), ui::FontWeight::Bold);
}

QLabel *nodeHint(const QString &text)
{
    return planning::label(text, planning::text::Hint, planning::MutedText.color());
}

// Rounded square with the kind's icon, used in the bottom sheet's header; the dialog gets its icon
// through its options instead.
QLabel *nodeKindTile(char32_t glyph, const QColor &accent)
{
    // The length 1 is required: a lone char32_t has no terminating zero, so fromUcs4 would
    // otherwise read past it.
    auto *tile = new QLabel(QString::fromUcs4(&glyph, 1));
    tile->setFixedSize(kNodeTile, kNodeTile);
    tile->setAlignment(Qt::AlignCenter);
    tile->setFont(ui::iconFont(18));
    // HexArgb keeps the alpha of the faint tint; the default name() format drops it and the tile
    // would come out opaque.
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;").arg(planning::withShare(accent, planning::tint::Faint).name(QColor::HexArgb)));
    planning::setLabelColor(tile, accent);
    return tile;
}
} // namespace

QString studyNodeKindText(StudyNodeKind kind)
{
    return kind == StudyNodeKind::subject ? QStringLiteral("StudyNodeKind.subject") : QStringLiteral("StudyNodeKind.topic");
}

// The clamp runs after the default, so out-of-range stored values are pulled in as well: none
// gives 2, 0 gives 1, 35 gives 20.
int NodeFormSheet::sessionsFor(std::optional<int> initial)
{
    return std::clamp(initial.value_or(kNodeSessionsDefault), 1, kNodeSessionsMax);
}

// Wraps the form for the window's size, waits for the presenter's result and translates it. A null
// context or controller gives the same answer as a dismissal, with nothing shown.
QCoro::Task<std::optional<bool>> NodeFormSheet::show(QWidget *context, StudyCycleController *controller, NodeFormInput input)
{
    if (!context || !controller)
        co_return std::nullopt;
    QPointer<StudyCycleController> held(controller);
    // Called by the presenter, which says whether a dialog is wanted. The controller is held
    // weakly, so if it has been destroyed by then there is no form to build and null is returned.
    auto build = [held, input](bool asDialog) -> QWidget * {
        if (!held)
            return nullptr;
        auto *sheet = new NodeFormSheet(held, input, asDialog);
        if (!asDialog)
            return sheet;
        DesktopDialogOptions options;
        options.icon = input.kind == StudyNodeKind::subject ? kNodeGlyphSubject : kNodeGlyphTopic;
        options.accent = input.accent;
        // In dialog form the title, icon and both buttons belong to the DesktopDialog, so the
        // sheet supplies them here and lays out just its fields.
        options.title = sheet->title();
        options.body = sheet;
        options.actions = {sheet->cancelButton(), sheet->saveButton()};
        options.maxWidth = kDialogMaxWidth;
        options.bodyPadding = QMargins(24, 20, 24, 24);
        return new DesktopDialog(options);
    };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Matéria ou conteúdo");
    presentation.framedDialog = true;
    // 480 + 24 = 504: the frame's margin of 12 on either side is added so that the card itself can
    // still reach 480.
    presentation.sheetMaxWidth = kSheetMaxWidth + 24;
    presentation.sheetMaxHeight = 0.92;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // The type is checked before the value because an empty QVariant also converts to false, which
    // would make a dismissal look like "Cancelar".
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}

// Working values are read from m_input, not from the parameter, which has already been moved from.
// This relies on m_input being declared before them in the class, since members are initialised in
// declaration order.
NodeFormSheet::NodeFormSheet(StudyCycleController *controller, NodeFormInput input, bool asDialog, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_input(std::move(input)), m_asDialog(asDialog), m_weight(m_input.initialWeight),
      m_difficulty(m_input.initialDifficulty), m_size(m_input.initialSize), m_priority(m_input.initialPriority),
      m_sessions(sessionsFor(m_input.initialSessions)), m_blockMinutes(m_input.initialBlockMinutes),
      m_secondPhaseOn(m_input.initialSecondPhase)
{
    setObjectName(QStringLiteral("NodeFormSheet"));
    // Both buttons are created without a parent: the footer adopts them in a bottom sheet, and
    // show() passes them to the dialog otherwise. They must exist before refresh(), which uses
    // them unconditionally.
    m_save = new PlanningMainButton(QStringLiteral("Salvar"), kNodeGlyphSave);
    m_save->setAccent(m_input.accent);
    m_save->onPressed = [this] { fireAndForget(save(), "node form save"); };
    m_cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
    m_cancel->setOutlined(true);
    // Closes with false, which show() returns as the answer for "Cancelar".
    m_cancel->onPressed = [this] { closePlanningSheet(this, false); };
    QWidget *body = fields();
    if (m_asDialog) {
        m_save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(body);
    } else {
        auto *header = new QWidget;
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::Gap);
        row->addWidget(nodeKindTile(isSubject() ? kNodeGlyphSubject : kNodeGlyphTopic, m_input.accent));
        row->addWidget(planning::label(title(), planning::text::Title, ui::color::TextPrimary.color(), ui::FontWeight::Bold), 1);
        auto *footer = new QWidget;
        auto *buttons = new QHBoxLayout(footer);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(ui::space::Gap);
        // Stretch factors 1 and 2 give "Salvar" the larger share of the footer.
        buttons->addWidget(m_cancel, 1);
        buttons->addWidget(m_save, 2);
        auto *frame = new PlanningSheetFrame(header, body, footer, {.grabBar = false, .padding = 20, .margin = 12, .border = true});
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(frame);
    }
    // Must follow fields() and the creation of the buttons: the controls get their first
    // selection, subtitles and enabled state here.
    refresh();
    // An existing node opens without taking the focus.
    if (!m_input.nodeId) {
        // The name takes the focus once the form is on screen.
        QPointer<PlanningTextField> name(m_name);
        // A zero delay runs on the next pass of the event loop. With this as context the call is
        // dropped if the form is destroyed first, and the QPointer covers the field going away on
        // its own.
        QTimer::singleShot(0, this, [name] {
            if (name)
                name->focusEditor();
        });
    }
}

// A button that nothing adopted, as when a dialog-style form is built without a dialog around it,
// has no parent to delete it, so the form does. Adopted buttons are left to their parent.
NodeFormSheet::~NodeFormSheet()
{
    if (m_save && !m_save->parent())
        delete m_save;
    if (m_cancel && !m_cancel->parent())
        delete m_cancel;
}

QString NodeFormSheet::title() const
{
    if (isSubject())
        return m_input.nodeId ? QStringLiteral("Editar matéria") : QStringLiteral("Nova matéria");
    return m_input.nodeId ? QStringLiteral("Editar conteúdo") : QStringLiteral("Novo conteúdo");
}

// Block length of the whole account, used for the "Igual aos outros" subtitle and never saved.
// Falls back to 50 while there is no controller or no loaded state.
int NodeFormSheet::accountBlockMinutes() const
{
    const StudyCycleStatePtr state = m_controller ? m_controller->state() : StudyCycleStatePtr();
    return state ? state->blockMinutes : 50;
}

// Creates the controls for this kind and mode, top to bottom, and returns them in a box for the
// caller to place. Whatever is skipped leaves its pointer null or its chip list empty, which
// refresh() and save() depend on.
QWidget *NodeFormSheet::fields()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);

    m_name = new PlanningTextField({.hint = isSubject() ? QStringLiteral("Ex: Matemática, Física, Redação")
                                                        : QStringLiteral("Ex: Geometria plana, Cinemática"),
                                    .maxChars = isSubject() ? kNodeSubjectNameMax : kNodeTopicNameMax});
    m_name->setText(m_input.initialName.value_or(QString()));
    // Submitting from the name field takes the same path as "Salvar"; save() itself ignores a
    // second trigger while one is running.
    m_name->onSubmit = [this] { fireAndForget(save(), "node form save"); };
    column->addWidget(m_name);

    if (isSubject() && isRodizio()) {
        auto *sessions = new QWidget;
        auto *sc = new QVBoxLayout(sessions);
        sc->setContentsMargins(0, 0, 0, 0);
        sc->setSpacing(ui::space::GapSmall);
        auto *head = new QHBoxLayout;
        head->addWidget(nodeSectionTitle(QStringLiteral("Sessões por rodada")), 1);
        auto *count = planning::label(QString(), planning::text::Section, m_input.accent, ui::FontWeight::Bold);
        count->setWordWrap(false);
        m_sessionsTitle = count;
        head->addWidget(count);
        sc->addLayout(head);
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::GapSmall);
        // Chips are appended in order, so the one for n sits at index n - 1; refresh() and
        // sessionChip() count on that.
        for (int n = 1; n <= kNodeSessionChoices; ++n) {
            auto *chip = new PlanningChip(QString::number(n));
            // Ignored width with equal stretch makes the six chips equally wide, whatever their
            // digits need.
            chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            chip->onPressed = [this, n] {
                m_sessions = n;
                refresh();
            };
            m_sessionChips.append(chip);
            row->addWidget(chip, 1);
        }
        sc->addLayout(row);
        sc->addWidget(nodeHint(QStringLiteral("Quantos blocos desta matéria entram a cada volta do ciclo. Fechou a volta, começa outra.")));
        column->addWidget(sessions);
    }

    if (isSubject() && m_input.mode == StudyGroupMode::planejado) {
        auto *inner = new QWidget;
        auto *ic = new QVBoxLayout(inner);
        ic->setContentsMargins(0, 0, 0, 0);
        ic->setSpacing(ui::space::GapLarge);
        m_weightSelector = new WeightSelector({QStringLiteral("Peso"), QStringLiteral("Quanto do tempo do ciclo vai para esta matéria."), m_input.accent});
        m_weightSelector->onChanged = [this](int v) {
            m_weight = v;
            refresh();
        };
        m_difficultySelector = new WeightSelector({QStringLiteral("Dificuldade"),
                                                   QStringLiteral("Quão difícil ela é pra você. Matéria difícil recebe mais tempo."),
                                                   planning::Orange.color()});
        m_difficultySelector->onChanged = [this](int v) {
            m_difficulty = v;
            refresh();
        };
        ic->addWidget(m_weightSelector);
        ic->addWidget(m_difficultySelector);
        // Starts folded when both values are the default 6, and open otherwise: 6 and 6 is folded,
        // 6 and 8 is open, so an adjusted subject shows its settings at once.
        m_weightSection = new PlanningSection(QStringLiteral("Ajustar peso e dificuldade"), inner,
                                              !(m_input.initialWeight == 6 && m_input.initialDifficulty == 6));
        column->addWidget(m_weightSection);
    }

    if (isSubject() && !isList()) {
        auto *inner = new QWidget;
        auto *ic = new QVBoxLayout(inner);
        ic->setContentsMargins(0, 0, 0, 0);
        ic->setSpacing(ui::space::GapSmall);
        auto *chips = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        // This chip deliberately carries no "minutes" property. Its absence is how blockChip() and
        // refresh() tell "Padrão" from the chips with a length.
        auto *standard = new PlanningChip(QStringLiteral("Padrão"));
        standard->onPressed = [this] {
            m_blockMinutes.reset();
            refresh();
        };
        m_blockChips.append(standard);
        flow->addWidget(standard);
        for (int minutes : kNodeBlockChoices) {
            auto *chip = new PlanningChip(QStringLiteral("%1 min").arg(minutes));
            chip->setProperty("minutes", minutes);
            chip->onPressed = [this, minutes] {
                m_blockMinutes = minutes;
                refresh();
            };
            m_blockChips.append(chip);
            flow->addWidget(chip);
        }
        ic->addWidget(chips);
        ic->addWidget(nodeHint(QStringLiteral("Útil quando uma matéria pede outro ritmo, como Redação em 90 min. O tempo da semana continua o mesmo.")));
        // Opens unfolded when the subject already has its own length.
        m_blockSection = new PlanningSection(QStringLiteral("Duração do bloco"), inner, m_input.initialBlockMinutes.has_value());
        column->addWidget(m_blockSection);
    }

    if (isSubject() && m_input.mode == StudyGroupMode::planejado) {
        m_secondPhase = new PlanningSwitchRow(QStringLiteral("Matéria da 2ª fase"),
                                              QStringLiteral("Ganha pouco tempo até você passar da 1ª fase. Depois, peso inteiro."));
        m_secondPhase->setAccent(m_input.accent);
        m_secondPhase->onToggled = [this](bool on) {
            m_secondPhaseOn = on;
            refresh();
        };
        column->addWidget(m_secondPhase);
    }

    if (!isSubject() && !isList()) {
        // The second argument turns the priority choice off for Rodízio, where a topic has just a
        // size.
        m_picker = new TopicSizePriorityPicker({m_input.accent, !isRodizio()});
        m_picker->onSize = [this](TopicSize s) {
            m_size = s;
            refresh();
        };
        m_picker->onPriority = [this](TopicPriority p) {
            m_priority = p;
            refresh();
        };
        column->addWidget(m_picker);
    }

    if (!isSubject()) {
        auto *inner = new QWidget;
        auto *ic = new QVBoxLayout(inner);
        ic->setContentsMargins(0, 0, 0, 0);
        ic->setSpacing(ui::space::GapSmall);
        m_note = new PlanningTextField({.hint = QStringLiteral("Ex: Cap. 4 do livro, exercícios 1 a 20"), .maxChars = kNoteMax, .minLines = 1, .maxLines = 3});
        m_note->setText(m_input.initialNote.value_or(QString()));
        m_link = new PlanningTextField({.hint = QStringLiteral("https://www.youtube.com/watch?v=..."), .maxChars = kLinkMax, .capitalise = false, .url = true});
        m_link->setText(m_input.initialLink.value_or(QString()));
        ic->addWidget(m_note);
        ic->addWidget(m_link);
        // An absent text and an empty one count the same here: the section starts open if either
        // the note or the link has content.
        const bool open = !m_input.initialNote.value_or(QString()).isEmpty() || !m_input.initialLink.value_or(QString()).isEmpty();
        m_noteSection = new PlanningSection(QStringLiteral("Anotação e material"), inner, open);
        m_noteSection->setSubtitle(QStringLiteral("Página do livro, videoaula, o que você quiser lembrar"));
        column->addWidget(m_noteSection);
    }
    return box;
}

// Finds the chip by its "minutes" property: none matches "Padrão", 45 matches "45 min", and a
// length that isn't offered, such as 40, gives null.
PlanningChip *NodeFormSheet::blockChip(std::optional<int> minutes) const
{
    for (PlanningChip *chip : m_blockChips) {
        const QVariant m = chip->property("minutes");
        if ((!minutes && !m.isValid()) || (minutes && m.isValid() && m.toInt() == *minutes))
            return chip;
    }
    return nullptr;
}

// Gives an empty string when the form has no sessions heading, since qobject_cast passes null
// through.
QString NodeFormSheet::sessionsTitle() const
{
    auto *label = qobject_cast<QLabel *>(m_sessionsTitle);
    return label ? label->text() : QString();
}

// Pushes the working values and the saving flag into the controls, and is called after each
// change. It doesn't touch the text of the fields, so typing survives a refresh and a failed save.
void NodeFormSheet::refresh()
{
    const QColor accent = m_input.accent;
    const bool enabled = !m_saving;
    m_name->setEnabled(enabled);
    for (int i = 0; i < m_sessionChips.size(); ++i) {
        const bool selected = m_sessions == i + 1;
        m_sessionChips[i]->setPaint(planningChoicePaint(accent, selected, planning::tint::Chip));
        m_sessionChips[i]->setSelected(selected);
        m_sessionChips[i]->setEnabled(enabled);
    }
    if (auto *label = qobject_cast<QLabel *>(m_sessionsTitle))
        label->setText(QString::number(m_sessions));
    // The section and its two selectors are created together in fields(), so this one test covers
    // all three pointers. The note and link below follow the same pattern.
    if (m_weightSection) {
        m_weightSection->setSubtitle(QStringLiteral("Agora: peso %1, dificuldade %2").arg(m_weight).arg(m_difficulty));
        m_weightSelector->setValue(m_weight);
        m_difficultySelector->setValue(m_difficulty);
        m_weightSelector->setEnabled(enabled);
        m_difficultySelector->setEnabled(enabled);
    }
    if (m_blockSection) {
        m_blockSection->setSubtitle(m_blockMinutes ? QStringLiteral("Só esta matéria: %1 min").arg(*m_blockMinutes)
                                                   : QStringLiteral("Igual aos outros: %1 min").arg(accountBlockMinutes()));
        for (PlanningChip *chip : std::as_const(m_blockChips)) {
            const QVariant m = chip->property("minutes");
            // With 45 chosen, just the 45 chip is selected; with no value, the chip lacking the
            // property is.
            const bool selected = m.isValid() ? (m_blockMinutes && *m_blockMinutes == m.toInt()) : !m_blockMinutes;
            chip->setPaint(planningChoicePaint(accent, selected, planning::tint::Chip));
            chip->setSelected(selected);
            chip->setEnabled(enabled);
        }
    }
    if (m_secondPhase) {
        m_secondPhase->setChecked(m_secondPhaseOn);
        m_secondPhase->setEnabled(enabled);
    }
    if (m_picker) {
        m_picker->setSize(m_size);
        m_picker->setPriority(m_priority);
        m_picker->setEnabled(enabled);
    }
    if (m_note) {
        m_note->setEnabled(enabled);
        m_link->setEnabled(enabled);
    }
    m_cancel->setEnabled(enabled);
    // The save button shows progress instead of being disabled like the rest.
    m_save->setBusy(m_saving);
}

// Validates, locks the form, sends the node to the controller and closes on success. A refused or
// failed save leaves the form open with its text intact.
QCoro::Task<> NodeFormSheet::save()
{
    if (m_saving || !m_controller)
        co_return;
    // Trimmed first, so a name made of spaces is refused as empty.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        AppMessage::warning(this, isSubject() ? QStringLiteral("Dê um nome à matéria.") : QStringLiteral("Dê um nome ao conteúdo."));
        co_return;
    }
    const QString link = m_link ? m_link->text().trimmed() : QString();
    if (!isSubject() && !link.isEmpty() && !link.startsWith(kNodeLinkPrefix, Qt::CaseSensitive)) {
        AppMessage::warning(this, QStringLiteral("O link precisa começar com https://."));
        co_return;
    }
    // The form can be destroyed while a call below is pending. The liveness guard detects that,
    // and the local controller pointer stays readable when the members no longer are.
    PlanningLiveness live(this);
    QPointer<StudyCycleController> controller = m_controller;
    m_saving = true;
    refresh();
    const QString note = m_note ? m_note->text().trimmed() : QString();
    std::optional<QString> id;
    if (isSubject()) {
        const bool rodizio = isRodizio();
        CycleSubjectOptions options;
        // No id means a new subject; with one, the existing subject is saved.
        options.id = m_input.nodeId;
        if (rodizio)
            options.sessionsPerRound = m_sessions;
        options.blockMinutes = m_blockMinutes;
        // An unset length alone can't say whether one was removed. Going from 45 to "Padrão" sets
        // this flag; a subject that never had its own length leaves it false.
        options.clearBlockMinutes = !m_blockMinutes && m_input.initialBlockMinutes.has_value();
        // Compared before the first wait, because m_input may be gone afterwards. Modes without
        // the switch never differ here.
        const bool secondPhase = m_secondPhaseOn;
        const bool phaseChanged = secondPhase != m_input.initialSecondPhase;
        std::optional<int> weight;
        std::optional<int> difficulty;
        // Rodízio leaves both unset. A Lista subject has no selectors, so its initial values are
        // passed on unchanged.
        if (!rodizio) {
            weight = m_weight;
            difficulty = m_difficulty;
        }
        const QString groupId = m_input.parentId;
        id = co_await controller->saveSubject(groupId, name, weight, difficulty, options);
        // Runs second because a new subject has no id until the first call returns it, and is
        // skipped if the switch wasn't changed. The controller is tested again since it may have
        // gone during the wait.
        if (id && phaseChanged && controller)
            (void)co_await controller->setSubjectSecondPhase(*id, secondPhase);
    } else {
        const bool list = isList();
        CycleTopicOptions options;
        if (!note.isEmpty())
            options.note = note;
        if (!link.isEmpty())
            options.linkUrl = link;
        // Same idea as the block length: erasing "Cap. 4" leaves the note unset and raises this
        // flag, while a topic that never had a note raises nothing.
        options.clearNote = note.isEmpty() && m_input.initialNote.has_value();
        options.clearLink = link.isEmpty() && m_input.initialLink.has_value();
        std::optional<TopicPriority> priority;
        std::optional<TopicSize> size;
        // A Lista topic sends neither. A Rodízio topic still sends its priority, which stays at
        // the initial value as the form offers no choice for it.
        if (!list) {
            priority = m_priority;
            size = m_size;
        }
        const std::optional<QString> topicId = m_input.nodeId;
        const QString subjectId = m_input.parentId;
        id = co_await controller->saveTopic(topicId, name, priority, size, subjectId, options);
    }
    // Must come before any member is touched: if the form was destroyed during the wait, there is
    // nothing left to update or close.
    if (!live.alive())
        co_return;
    if (!id) {
        // Cleared before refresh() so the controls become usable again and the student can retry.
        // On success the flag stays set, which blocks another save while the form closes.
        m_saving = false;
        refresh();
        const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
        AppMessage::error(this, error.value_or(QStringLiteral("Não foi possível salvar.")));
        co_return;
    }
    // This true travels through the presenter and becomes the result of show().
    closePlanningSheet(this, true);
}

// In a bottom sheet the frame is the layout's single item and the margins are zero, so its height
// for a width is the form's own. Dialog form, or a call before a layout exists, uses the QWidget
// default.
int NodeFormSheet::heightForWidth(int width) const
{
    if (m_asDialog || !layout())
        return QWidget::heightForWidth(width);
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_node_form_sheet.cpp"
