/*
 * Lists the fixed weekly, biweekly or monthly commitments of one subject and lets the user add,
 * update or remove them. Four chip sections write m_weekday, m_minutes, m_frequency and m_intent,
 * and refresh() paints the chips, the row buttons and the main button from those members and
 * m_busy. add() and remove() share m_busy, so one request runs at a time, and both leave the sheet
 * open. Neither edits the rows: the controller's changed signal triggers rebuildList(), which
 * reads the commitments from the controller's state, followed by refresh().
 */
#include "features/screens/study_cycle/widgets/commitment_sheet.h"

#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/utils/cycle_week_labels.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_chip_section.h"
#include "features/screens/study_cycle/widgets/cycle_time_sheet_frame.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kCommitmentDurations[] = {30, 45, 60, 90, 120, 180};
constexpr CommitmentFrequency kCommitmentFrequencies[] = {CommitmentFrequency::weekly, CommitmentFrequency::biweekly,
                                                          CommitmentFrequency::monthly};
// BlockIntent::resumo is not offered here, so a commitment with that intent could be listed as a
// row but has no chip.
constexpr BlockIntent kCommitmentIntents[] = {BlockIntent::questoes, BlockIntent::simulado, BlockIntent::teoria, BlockIntent::revisao,
                                              BlockIntent::correcao};
constexpr int kCommitmentIcon = 18;
constexpr int kCommitmentBaseWidth = 390;

// These titles are also the keys of m_sections: section() stores the chips under them, and
// refresh() and the chip getters look them up. They must stay different from each other, or one
// section would replace another.
const QString kCommitmentDay = QStringLiteral("Dia");
const QString kCommitmentDuration = QStringLiteral("Duração");
const QString kCommitmentFrequency = QStringLiteral("Frequência");
const QString kCommitmentIntent = QStringLiteral("O que fazer");
} // namespace

QCoro::Task<> CommitmentSheet::show(QWidget *context, QColor groupColor, StudyCycleController *controller, StudyCycleSubject subject)
{
    if (!context || !controller)
        co_return;
    // The builder may run after the controller is gone; the guarded pointer then makes it return
    // null. The subject is captured by copy for the same reason.
    QPointer<StudyCycleController> held(controller);
    auto build = [held, subject, groupColor](bool asDialog) -> QWidget * {
        return held ? new CommitmentSheet(held, subject, groupColor, asDialog) : nullptr;
    };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Compromisso fixo");
    presentation.dialogMaxWidth = kDialogMaxWidth;
    (void)co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
}

// The frequency is added only when it isn't weekly: a weekly 60 minute entry reads "day · 60 min ·
// intent", a monthly one gets " · " and the lower-case frequency label after that. The intent is
// held as text in the commitment and has to be parsed before it can be labelled.
QString CommitmentSheet::rowText(const StudyCommitment &c)
{
    QString text = cycleWeekdayLong(c.weekday) + QStringLiteral(" · %1 min · ").arg(c.minutes)
        + commitmentIntentLabel(blockIntentParse(c.intent));
    if (c.frequency != CommitmentFrequency::weekly)
        text += QStringLiteral(" · ") + commitmentFrequencyLabel(c.frequency).toLower();
    return text;
}

// Weekly gives "Física toda <day>, 90 min.", the other frequencies "Física na <day>, 90 min,
// <frequency>." arg() is applied to the literal alone, before the parts are joined, so a "%1"
// inside a subject name is left as it is.
QString CommitmentSheet::successText(const QString &subjectName, int weekday, int minutes, CommitmentFrequency frequency)
{
    const QString day = cycleWeekdayLongLower(weekday);
    if (frequency == CommitmentFrequency::weekly)
        return subjectName + QStringLiteral(" toda ") + day + QStringLiteral(", %1 min.").arg(minutes);
    return subjectName + QStringLiteral(" na ") + day + QStringLiteral(", %1 min, ").arg(minutes)
        + commitmentFrequencyLabel(frequency).toLower() + QLatin1Char('.');
}

int CommitmentSheet::todayWeekday()
{
    // The remainder turns 7 into 0 and leaves 1 to 6 as they are, which gives the 0 to 6 range of
    // the day chips.
    return StudyDay::today().dayOfWeek() % 7;
}

CommitmentSheet::CommitmentSheet(StudyCycleController *controller, StudyCycleSubject subject, QColor groupColor, bool asDialog,
                                 QWidget *parent)
    : QWidget(parent), m_controller(controller), m_subject(std::move(subject)), m_color(std::move(groupColor)),
      m_weekday(todayWeekday())
{
    setObjectName(QStringLiteral("CommitmentSheet"));
    // Must come before the button and the rows are built, since both take their colours from
    // m_color.
    if (!m_color.isValid())
        m_color = planning::DefaultAccent.color();

    auto *header = new QWidget;
    auto *hc = new QVBoxLayout(header);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->setSpacing(ui::space::GapTight);
    hc->addWidget(planning::label(QStringLiteral("Compromisso fixo · ") + m_subject.name, planning::text::Title,
                                  ui::color::TextPrimary.color(), ui::FontWeight::Bold));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    column->addWidget(planning::label(QStringLiteral("Um bloco garantido sempre no mesmo dia, tipo Redação toda segunda ou simulado no "
                                                     "sábado. Ele aparece primeiro no Hoje desse dia."),
                                      planning::text::Hint, planning::SecondaryText.color()));
    // Left empty here; rebuildList() fills it and hides it while there are no rows.
    m_list = new QWidget;
    m_listColumn = new QVBoxLayout(m_list);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    m_listColumn->setSpacing(ui::space::GapSmall);
    column->addWidget(m_list);

    QList<std::pair<QString, int>> days;
    for (int d = 0; d < 7; ++d)
        days.append({cycleWeekdayShort(d), d});
    column->addWidget(section(kCommitmentDay, days, [this](int d) { m_weekday = d; }));
    QList<std::pair<QString, int>> durations;
    for (int m : kCommitmentDurations)
        durations.append({commitmentDurationLabel(m), m});
    column->addWidget(section(kCommitmentDuration, durations, [this](int m) { m_minutes = m; }));
    QList<std::pair<QString, int>> frequencies;
    // Chip sections carry plain ints, so the enum is cast here and cast back in the callback; the
    // same goes for the intents below.
    for (CommitmentFrequency f : kCommitmentFrequencies)
        frequencies.append({commitmentFrequencyLabel(f), int(f)});
    column->addWidget(section(kCommitmentFrequency, frequencies, [this](int f) { m_frequency = CommitmentFrequency(f); }));
    QList<std::pair<QString, int>> intents;
    for (BlockIntent i : kCommitmentIntents)
        intents.append({commitmentIntentLabel(i), int(i)});
    column->addWidget(section(kCommitmentIntent, intents, [this](int i) { m_intent = BlockIntent(i); }));

    auto *footer = new QWidget;
    auto *fc = new QVBoxLayout(footer);
    fc->setContentsMargins(0, 0, 0, 0);
    m_main = new PlanningMainButton(QStringLiteral("Adicionar compromisso"), cyclehome::glyph::Plus);
    m_main->setAccent(m_color);
    m_main->onPressed = [this] { fireAndForget(add(), "commitment save"); };
    fc->addWidget(m_main);

    auto *frame = new CycleTimeSheetFrame(header, body, footer, {.grabBar = true, .padding = 20, .allCorners = asDialog});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // With this as the receiver, Qt drops the connection when the sheet is destroyed.
    // rebuildList() goes first because refresh() then applies m_busy to the new rows: a row built
    // in the middle of a request must start with its button disabled.
    if (controller)
        connect(controller, &StudyCycleController::changed, this, [this] {
            rebuildList();
            refresh();
        });
    // Needs the outer layout installed above, because rebuildList() ends by invalidating layout();
    // refresh() in turn needs m_main and the four sections.
    rebuildList();
    refresh();
}

// Wraps the setter so that a press first stores the value and then repaints the sheet, which
// unselects the previous chip. The chips are kept under the title for later lookups, and the box
// is returned for the caller to place.
QWidget *CommitmentSheet::section(const QString &title, const QList<std::pair<QString, int>> &choices, std::function<void(int)> pick)
{
    CycleChipSection row = cycleChipSection(title, title, choices, [this, pick](int value) {
        pick(value);
        refresh();
    });
    m_sections.insert(title, row.chips);
    return row.box;
}

QList<StudyCommitment> CommitmentSheet::existing() const
{
    // An absent controller and a controller without state both read as no commitments, so callers
    // need no null test.
    const StudyCycleStatePtr state = m_controller ? m_controller->state() : StudyCycleStatePtr();
    return state ? state->commitmentsOf(m_subject.id) : QList<StudyCommitment>{};
}

void CommitmentSheet::rebuildList()
{
    // A row's button may be the one whose press led here: rows go once its event returned.
    for (const Row &old : std::as_const(m_rows)) {
        m_listColumn->removeWidget(old.box);
        // deleteLater() acts only once control is back in the event loop, and leaving the layout
        // doesn't hide a widget, so without this the old row would stay visible over the new ones.
        old.box->hide();
        old.box->deleteLater();
    }
    // Cleared before the new rows are made, so that refresh() and the row getters can't reach
    // widgets awaiting deletion.
    m_rows.clear();
    // A fixed base width, not the sheet's real one, so the remove buttons keep one size on narrow
    // and wide windows.
    const Responsive r = Responsive::forWidth(kCommitmentBaseWidth);
    for (const StudyCommitment &c : existing()) {
        auto *row = new QWidget;
        auto *rc = new QHBoxLayout(row);
        rc->setContentsMargins(ui::space::Px12, ui::space::Px8, ui::space::Px4, ui::space::Px8);
        rc->setSpacing(ui::space::Gap);
        row->setAttribute(Qt::WA_StyledBackground, true);
        row->setObjectName(QStringLiteral("commitmentRow"));
        // The object name selector limits the border and background to the row itself; a bare rule
        // would also reach the label and icon inside it. HexArgb keeps the alpha that withShare()
        // sets, which the default name() would leave out.
        row->setStyleSheet(QStringLiteral("#commitmentRow{background:%1;border:1px solid %2;border-radius:10px;}")
                               .arg(planning::withShare(m_color, planning::tint::Faint / 2).name(QColor::HexArgb),
                                    planning::withShare(m_color, planning::tint::Border).name(QColor::HexArgb)));
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{cyclehome::glyph::Pin, kCommitmentIcon, m_color});
        rc->addWidget(icon);
        QLabel *text = planning::label(rowText(c), planning::text::Body, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold);
        rc->addWidget(text, 1);
        // Copied because c refers to an element of a temporary list that is gone by the time the
        // button is pressed.
        const QString id = c.id;
        CycleButton *removeButton = CycleButton::icon(r, cyclehome::glyph::Trash, planning::SecondaryText.color(), QStringLiteral("Remover"),
                                                      [this, id] { fireAndForget(remove(id), "commitment removal"); });
        rc->addWidget(removeButton);
        m_listColumn->addWidget(row);
        m_rows.append(Row{row, text, removeButton});
    }
    // A layout skips hidden widgets, so an empty list leaves no extra gap between the hint and the
    // day section.
    m_list->setVisible(!m_rows.isEmpty());
    // The route sizes the card from its height for width; a new height reaches it through
    // the sheet's own layout.
    layout()->invalidate();
}

void CommitmentSheet::refresh()
{
    // A chip is recognised by its "choice" property, the int given to section(). Each chip gets
    // its state on every call, so the one that lost the selection is reset too. All are locked
    // while a request runs.
    auto paint = [this](const QString &title, int current) {
        for (PlanningChip *chip : m_sections.value(title)) {
            const bool selected = chip->property("choice").toInt() == current;
            chip->setSelected(selected);
            chip->setPaint(planningChoicePaint(m_color, selected));
            chip->setEnabled(!m_busy);
        }
    };
    paint(kCommitmentDay, m_weekday);
    paint(kCommitmentDuration, m_minutes);
    paint(kCommitmentFrequency, int(m_frequency));
    paint(kCommitmentIntent, int(m_intent));
    for (const Row &row : std::as_const(m_rows))
        row.remove->setEnabled(!m_busy);
    const QList<StudyCommitment> list = existing();
    // Looks at the weekday alone: with a commitment on day 1 and chip 1 selected the button says
    // "Atualizar", whatever the other sections hold. Just the wording depends on it; add() makes
    // the same call in both cases.
    const bool onDay = std::any_of(list.begin(), list.end(), [this](const StudyCommitment &c) { return c.weekday == m_weekday; });
    m_main->setLabel(onDay ? QStringLiteral("Atualizar ") + cycleWeekdayShort(m_weekday) : QStringLiteral("Adicionar compromisso"));
    m_main->setBusy(m_busy);
    m_main->setEnabled(!m_busy);
}

QStringList CommitmentSheet::rowTexts() const
{
    QStringList out;
    for (const Row &row : m_rows)
        out << row.text->text();
    return out;
}

QWidget *CommitmentSheet::removeButton(int row) const
{
    // Out of range, including negative, gives null rather than the failed assertion of
    // QList::at().
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).remove : nullptr;
}

QList<PlanningChip *> CommitmentSheet::sectionChips(const QString &section) const
{
    return m_sections.value(section);
}

namespace {
// Returns the first match, or null when no chip has the value. toInt() yields 0 for an unset
// property, so a chip without "choice" would pass for value 0, which is a real day.
PlanningChip *commitmentChipWith(const QList<PlanningChip *> &chips, int value)
{
    for (PlanningChip *chip : chips)
        if (chip->property("choice").toInt() == value)
            return chip;
    return nullptr;
}
} // namespace

// Null for a weekday outside 0 to 6.
PlanningChip *CommitmentSheet::dayChip(int weekday) const
{
    return commitmentChipWith(m_sections.value(kCommitmentDay), weekday);
}

PlanningChip *CommitmentSheet::durationChip(int minutes) const
{
    return commitmentChipWith(m_sections.value(kCommitmentDuration), minutes);
}

PlanningChip *CommitmentSheet::frequencyChip(CommitmentFrequency frequency) const
{
    return commitmentChipWith(m_sections.value(kCommitmentFrequency), int(frequency));
}

PlanningChip *CommitmentSheet::intentChip(BlockIntent intent) const
{
    return commitmentChipWith(m_sections.value(kCommitmentIntent), int(intent));
}

// Does nothing while an add or a removal is running. After the await the sheet may no longer
// exist, so live is asked before a member is touched.
QCoro::Task<> CommitmentSheet::add()
{
    if (m_busy || !m_controller)
        co_return;
    PlanningLiveness live(this);
    QPointer<StudyCycleController> controller = m_controller;
    const QString subjectId = m_subject.id;
    const QString name = m_subject.name;
    // The choices are copied before the wait, so the success message describes what was sent and
    // not what the members hold later.
    const int weekday = m_weekday;
    const int minutes = m_minutes;
    const BlockIntent intent = m_intent;
    const CommitmentFrequency frequency = m_frequency;
    m_busy = true;
    refresh();
    const bool ok = co_await controller->setCommitment(subjectId, weekday, minutes, intent, frequency);
    if (!live.alive())
        co_return;
    m_busy = false;
    // Unlocks the controls and also recomputes the main button's label from the state the
    // controller has now.
    refresh();
    if (ok) {
        // The sheet stays open and keeps its choices, so another day can be added straight away.
        AppMessage::success(this, successText(name, weekday, minutes, frequency));
        co_return;
    }
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não deu para salvar.")));
}

// The id is taken by value because the coroutine outlives the press: the row whose button holds
// the original may be deleted by rebuildList() while the request is pending.
QCoro::Task<> CommitmentSheet::remove(QString commitmentId)
{
    if (m_busy || !m_controller)
        co_return;
    PlanningLiveness live(this);
    QPointer<StudyCycleController> controller = m_controller;
    m_busy = true;
    refresh();
    const bool ok = co_await controller->deleteCommitment(std::move(commitmentId));
    if (!live.alive())
        co_return;
    m_busy = false;
    refresh();
    // Success shows no message here; a failure uses the controller's last error, or a fixed text
    // if the controller is gone or has none.
    if (!ok) {
        const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
        AppMessage::error(this, error.value_or(QStringLiteral("Não deu para remover.")));
    }
}

// Delegates to the frame, the one item of a layout without margins. When rows come or go this
// value changes, which is why rebuildList() invalidates the layout.
int CommitmentSheet::heightForWidth(int width) const
{
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_commitment_sheet.cpp"
