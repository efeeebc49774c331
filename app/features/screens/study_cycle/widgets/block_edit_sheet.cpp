/*
 * Builds a small form for one study block and sends the result to the controller. show() hands
 * presentPlanningSheet a builder that makes the widget, whose constructor copies the block's
 * intent and planned length into m_intent and m_minutes. Those two members hold the choice: a
 * pressed chip writes one of them and calls refresh(), which updates the chips, the note counter
 * and the button from that state. save() gathers the state into a BlockEditOptions, awaits the
 * controller, then closes the sheet or shows an error. Chips are matched to values by position, so
 * the chip lists must keep the order of intentLooks() and kDurations.
 */
#include "features/screens/study_cycle/widgets/block_edit_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/cycle_flow_glyphs.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kBlockChoiceHeight = 36;
constexpr qreal kBlockChoiceIcon = 15;
constexpr qreal kBlockChoiceText = 13;
constexpr qreal kBlockChoiceFill = 0.15;
constexpr qreal kBlockChoiceBorder = 1.5;
constexpr qreal kBlockEditCaption = 12;
constexpr qreal kBlockEditHeading = 13;
constexpr qreal kBlockEditPath = 19;

// Selection changes the weight and with it the text width, so measuring and painting must both get
// their font here.
QFont blockChoiceFont(bool selected)
{
    return ui::font(ui::TextStyle{kBlockChoiceText, selected ? ui::FontWeight::Bold : ui::FontWeight::Medium});
}

} // namespace

// ---- the choice chip ----

BlockEditChoice::BlockEditChoice(QString label, char32_t icon, QColor color, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_icon(icon), m_color(std::move(color))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(m_label);
}

void BlockEditChoice::setSelected(bool selected)
{
    // refresh() calls this for each chip on every change of the note, so an unchanged state
    // returns before it costs a repaint or an accessibility update.
    if (m_selected == selected)
        return;
    m_selected = selected;
    ui::setAccessibleChecked(this, selected);
    updateGeometry();
    update();
}

QSize BlockEditChoice::sizeHint() const
{
    // Measured in bold whatever the state: bold is normally the wider weight, so selecting a chip
    // neither crops its label nor shifts its neighbours in the flow.
    const int text = QFontMetrics(blockChoiceFont(true)).horizontalAdvance(m_label);
    const int icon = m_icon ? int(kBlockChoiceIcon) + ui::space::Px6 : 0;
    return {text + icon + 2 * ui::space::Px14, kBlockChoiceHeight};
}

void BlockEditChoice::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by 1 because a pen is centred on its path: the 1.5 wide selected border reaches 0.75
    // outwards and would be cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor ink = m_selected ? m_color : planning::SecondaryText.color();
    p.setPen(QPen(m_selected ? m_color : planning::ControlOutline.color(), m_selected ? kBlockChoiceBorder : planning::BorderIdle));
    p.setBrush(m_selected ? planning::withShare(m_color, kBlockChoiceFill) : planning::ControlFill.color());
    // Half the height as radius gives round ends: at 36 high the box is 34 and the radius 17.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const QFont font = blockChoiceFont(m_selected);
    const int textWidth = QFontMetrics(font).horizontalAdvance(m_label);
    const qreal total = textWidth + (m_icon ? kBlockChoiceIcon + ui::space::Px6 : 0);
    // Icon, gap and label are centred as one group. total uses the font of the current state, so
    // the spare width kept for bold is split between both sides.
    qreal x = (width() - total) / 2;
    // An icon of 0 means none, as on the duration chips; sizeHint() and total leave out its width
    // and gap by the same test.
    if (m_icon) {
        p.setFont(ui::iconFont(kBlockChoiceIcon));
        p.setPen(ink);
        // Goes through UCS-4 because a code point above 0xFFFF needs two QChars.
        p.drawText(QRectF(x, 0, kBlockChoiceIcon, height()), Qt::AlignCenter, QString::fromUcs4(&m_icon, 1));
        x += kBlockChoiceIcon + ui::space::Px6;
    }
    p.setFont(font);
    p.setPen(m_selected ? m_color : planning::SecondaryText.color());
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

BlockEditLabel::BlockEditLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setFont(ui::font(ui::TextStyle{kBlockEditCaption, ui::FontWeight::SemiBold}));
    planning::setLabelColor(this, planning::MutedText.color());
}

// ---- the sheet ----

const std::array<BlockIntentLook, 6> &BlockEditSheet::intentLooks()
{
    // The order here is the order of the chips on screen and also what refresh() and intentChip()
    // use to pair a chip with its intent, so m_intentChips must be filled by walking this array
    // from the start.
    static const std::array<BlockIntentLook, 6> looks{{
        {BlockIntent::teoria, "Teoria", 0xFF29B6F6, cycleflow::glyph::Theory},
        {BlockIntent::questoes, "Questões", 0xFF8B45A3, cycleflow::glyph::Questions},
        {BlockIntent::revisao, "Revisão", 0xFFECC855, cycleflow::glyph::Review},
        {BlockIntent::correcao, "Correção", 0xFFFFA726, cycleflow::glyph::Correction},
        {BlockIntent::resumo, "Resumo", 0xFFAB68C4, cycleflow::glyph::Summary},
        {BlockIntent::simulado, "Simulado", 0xFF4CAF50, cycleflow::glyph::MockExam},
    }};
    return looks;
}

QString BlockEditSheet::heading(const StudyBlock &block)
{
    return QStringLiteral("Bloco ") + QString::number(block.displayOrder + 1);
}

QCoro::Task<> BlockEditSheet::show(QWidget *context, StudyBlock block, StudyBlockController *controllerObject)
{
    if (!context || !controllerObject)
        co_return;
    QPointer<StudyBlockController> controller(controllerObject);
    // The builder holds its own copy of the block and a guarded pointer, so it does not depend on
    // the caller's objects when it runs; with the controller gone it yields no sheet.
    std::function<QWidget *(bool)> builder = [block, controller](bool asDialog) -> QWidget * {
        if (!controller)
            return nullptr;
        return new BlockEditSheet(block, controller, asDialog);
    };
    PlanningPresentation presentation;
    presentation.label = heading(block);
    presentation.dialogMaxWidth = kMaxWidth;
    (void)co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
}

// m_intent and m_minutes read m_block, not the moved-from parameter, which works because m_block
// is declared before them in the class. A length outside kDurations is kept: with m_minutes at 40
// no duration chip is selected, and save() still sends 40 unless one is pressed.
BlockEditSheet::BlockEditSheet(StudyBlock block, StudyBlockController *controller, bool asDialog, QWidget *parent)
    : QWidget(parent), m_block(std::move(block)), m_controller(controller), m_intent(m_block.intent),
      m_minutes(roundedMinutes(m_block.plannedSeconds))
{
    setObjectName(QStringLiteral("BlockEditSheet"));
    const QColor groupColor = parseHexColor(m_block.groupColor).color();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);

    column->addWidget(planning::label(heading(m_block), kBlockEditHeading, groupColor, ui::FontWeight::Bold));
    column->addWidget(planning::label(m_block.path(), kBlockEditPath, ui::color::TextPrimary.color(), ui::FontWeight::Bold));
    column->addSpacing(ui::space::GapSmall);

    column->addWidget(new BlockEditLabel(QStringLiteral("O que você vai fazer")));
    auto *intents = new QWidget;
    auto *intentFlow = new ui::FlowLayout(ui::space::GapSmall, intents);
    intentFlow->setContentsMargins(0, 0, 0, 0);
    for (const BlockIntentLook &look : intentLooks()) {
        auto *chip = new BlockEditChoice(QString::fromUtf8(look.label), look.icon, QColor::fromRgba(look.color));
        const BlockIntent intent = look.intent;
        // Storing the value and refreshing the whole row is what makes the chips exclusive: the
        // old one is unselected because it no longer equals m_intent.
        chip->onPressed = [this, intent] {
            m_intent = intent;
            refresh();
        };
        m_intentChips.append(chip);
        intentFlow->addWidget(chip);
    }
    column->addWidget(intents);
    column->addSpacing(ui::space::GapSmall);

    column->addWidget(new BlockEditLabel(QStringLiteral("Observação (opcional)")));
    m_note = new PlanningTextField({.hint = QStringLiteral("Ex: refazer os exercícios que errei na lista 3"), .maxChars = kNoteMax,
                                    .minLines = 2, .maxLines = 2});
    m_note->setText(m_block.note.value_or(QString()));
    // Set after setText() because refresh() writes to m_counter and m_save, which are still null
    // at this point.
    m_note->onChanged = [this](const QString &) { refresh(); };
    column->addWidget(m_note);
    m_counter = planning::label(QString(), planning::text::Hint, planning::MutedText.color());
    m_counter->setAlignment(Qt::AlignRight);
    column->addWidget(m_counter);

    column->addWidget(new BlockEditLabel(QStringLiteral("Duração")));
    auto *durations = new QWidget;
    auto *durationFlow = new ui::FlowLayout(ui::space::GapSmall, durations);
    durationFlow->setContentsMargins(0, 0, 0, 0);
    for (int minutes : kDurations) {
        auto *chip = new BlockEditChoice(QString::number(minutes) + QStringLiteral("min"), 0, planning::DefaultAccent.color());
        chip->onPressed = [this, minutes] {
            m_minutes = minutes;
            refresh();
        };
        m_durationChips.append(chip);
        durationFlow->addWidget(chip);
    }
    column->addWidget(durations);
    column->addSpacing(ui::space::GapLarge);

    m_save = new PlanningMainButton(QStringLiteral("Salvar"), cycleflow::glyph::Check);
    m_save->setAccent(planning::DefaultAccent.color());
    // Nothing awaits the task here, so save() itself has to handle a second press and the sheet
    // going away.
    m_save->onPressed = [this] { fireAndForget(save(), "block edit save"); };
    column->addWidget(m_save);

    auto *frame = new PlanningSheetFrame(nullptr, content, nullptr,
                                         {.grabBar = true, .padding = ui::space::Px20, .margin = 0, .allCorners = asDialog});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // Comes last, since it needs the note, the counter, both chip lists and the button to exist.
    refresh();
}

QString BlockEditSheet::counterText() const
{
    return m_counter ? m_counter->text() : QString();
}

// Finds the position of the intent in intentLooks() and takes the chip at that position; null for
// an intent that is not listed.
BlockEditChoice *BlockEditSheet::intentChip(BlockIntent intent) const
{
    for (int i = 0; i < int(intentLooks().size()); ++i)
        if (intentLooks()[size_t(i)].intent == intent)
            return m_intentChips.value(i);
    return nullptr;
}

// Same lookup by position in kDurations: 30 is at index 2 and gives the third chip, 40 is not
// listed and gives null.
BlockEditChoice *BlockEditSheet::durationChip(int minutes) const
{
    for (int i = 0; i < int(kDurations.size()); ++i)
        if (kDurations[size_t(i)] == minutes)
            return m_durationChips.value(i);
    return nullptr;
}

void BlockEditSheet::refresh()
{
    for (int i = 0; i < m_intentChips.size(); ++i)
        m_intentChips[i]->setSelected(intentLooks()[size_t(i)].intent == m_intent);
    for (int i = 0; i < m_durationChips.size(); ++i)
        m_durationChips[i]->setSelected(kDurations[size_t(i)] == m_minutes);
    // Counts code points, not UTF-16 units, so an emoji outside the basic plane counts once: "abc"
    // plus one such emoji shows 4/140.
    m_counter->setText(QStringLiteral("%1/%2").arg(m_note->text().toUcs4().size()).arg(kNoteMax));
    m_save->setBusy(m_saving);
}

// Runs in two halves around the await. The first copies the form into locals; the second may
// resume after the sheet is destroyed, so it touches no member until live says the sheet still
// exists.
QCoro::Task<> BlockEditSheet::save()
{
    if (m_saving || !m_controller)
        co_return;
    PlanningLiveness live(this);
    QPointer<StudyBlockController> controller = m_controller;
    m_saving = true;
    refresh();
    const QString note = m_note->text().trimmed();
    BlockEditOptions options;
    // Three outcomes: text is sent as the note; an emptied field on a block that had a note sets
    // clearNote; an empty field on a block without one leaves both unset. Blanks alone count as
    // empty because of the trim.
    if (!note.isEmpty())
        options.note = note;
    options.clearNote = note.isEmpty() && m_block.note.has_value();
    options.plannedMinutes = m_minutes;
    const QString blockId = m_block.id;
    const BlockIntent intent = m_intent;
    const bool saved = co_await controller->edit(blockId, intent, options);
    if (!live.alive())
        co_return;
    // Reset on success and failure alike, so a failed save leaves the button ready for another
    // press.
    m_saving = false;
    refresh();
    if (saved) {
        closePlanningSheet(this);
        co_return;
    }
    // The controller is tested again because it may have been destroyed during the wait; without a
    // message from it the generic text is shown.
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não deu para salvar.")));
}

} // namespace kelvra

#include "moc_block_edit_sheet.cpp"
