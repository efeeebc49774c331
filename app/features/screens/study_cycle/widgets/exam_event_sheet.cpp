/*
 * Builds the sheet's widgets once, then keeps them in step with three picked values: length,
 * frequency and weekday. A chip tap writes its value into a member and calls refresh(), which
 * repaints from those members and from the event found in the controller's state. save() and
 * remove() are coroutines that share m_saving, so one request runs at a time and the controls stay
 * disabled meanwhile. Both check that the sheet is still alive after waiting for the controller,
 * close it on success and keep it open with an error otherwise.
 */
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"

#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/utils/cycle_week_labels.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_chip_section.h"
#include "features/screens/study_cycle/widgets/cycle_time_sheet_frame.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
// In minutes. The order is free because durationChoices() sorts, but a value written twice here
// would give two chips.
constexpr int kExamDurations[] = {60, 90, 120, 150, 180, 240, 300, 330};
// The remove button is scaled for this fixed width, not for the width the sheet really gets.
constexpr int kExamBaseWidth = 390;
constexpr char32_t kExamGlyphSave = 57452;

// These texts are also the keys of m_sections: refresh() finds a row's chips by them, and a key
// that differs finds an empty list and paints nothing.
const QString kExamDuration = QStringLiteral("Duração");
const QString kExamFrequency = QStringLiteral("Frequência");
const QString kExamDay = QStringLiteral("Dia");
} // namespace

// Splits the minutes into hours and rest: 330 gives 5 and 30, so "5h30"; 120 leaves no rest, so
// "2h"; 0 takes the first branch and reads "0min".
QString examDurationLabel(int minutes)
{
    const int h = minutes / 60;
    const int m = minutes % 60;
    if (h == 0)
        return QStringLiteral("%1min").arg(m);
    if (m == 0)
        return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1h%2").arg(h).arg(m);
}

// A stored length outside the fixed ones still gets a chip to select: 100 is appended and sorted
// in between 90 and 120, while 180 adds nothing.
QList<int> ExamEventSheet::durationChoices(int current)
{
    QList<int> out(std::begin(kExamDurations), std::end(kExamDurations));
    if (!out.contains(current))
        out << current;
    std::sort(out.begin(), out.end());
    return out;
}

// The labels are the chips' own, lowered because they stand mid-sentence. The values come as
// arguments so that save() can name what it sent.
QString ExamEventSheet::successText(int minutes, int weekday, CommitmentFrequency frequency)
{
    return QStringLiteral("Simulado de ") + examDurationLabel(minutes) + QStringLiteral(" no ") + cycleWeekdayShort(weekday).toLower()
        + QStringLiteral(", ") + commitmentFrequencyLabel(frequency).toLower() + QLatin1Char('.');
}

// The group is taken by value because the coroutine can outlive the caller's object.
QCoro::Task<> ExamEventSheet::show(QWidget *context, StudyCycleController *controller, StudyCycleGroup group)
{
    if (!context || !controller)
        co_return;
    // The builder may run after the controller is gone; the guarded pointer then makes it return
    // null instead of a sheet.
    QPointer<StudyCycleController> held(controller);
    auto build = [held, group](bool asDialog) -> QWidget * { return held ? new ExamEventSheet(held, group, asDialog) : nullptr; };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Simulado");
    presentation.dialogMaxWidth = kDialogMaxWidth;
    (void)co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
}

ExamEventSheet::ExamEventSheet(StudyCycleController *controller, StudyCycleGroup group, bool asDialog, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_group(std::move(group)), m_color(parseHexColor(m_group.colorHex).color())
{
    setObjectName(QStringLiteral("ExamEventSheet"));
    // event() reads m_controller and m_group, so it can run only after the initializer list. That
    // list takes the colour from m_group, since the parameter has already been moved from.
    const std::optional<StudyCommitment> current = event();
    // Clamped so that one of the seven day chips matches: a stored 9 selects day 6.
    m_weekday = current ? std::clamp(current->weekday, 0, 6) : kDefaultWeekday;
    m_minutes = current ? current->minutes : m_group.examMinutes.value_or(kDefaultMinutes);
    m_frequency = current ? current->frequency : (hasDate() ? CommitmentFrequency::automatic : CommitmentFrequency::biweekly);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    auto *intro = new QVBoxLayout;
    intro->setSpacing(ui::space::GapTight);
    intro->addWidget(planning::label(QStringLiteral("Simulado · ") + m_group.label, planning::text::Title, ui::color::TextPrimary.color(),
                                     ui::FontWeight::Bold));
    intro->addWidget(planning::label(QStringLiteral("A prova inteira, cronometrada, como no dia. O tempo vai para o grupo e sai da semana "
                                                    "antes do resto ser dividido."),
                                     planning::text::Hint, planning::SecondaryText.color()));
    column->addLayout(intro);

    QList<std::pair<QString, int>> durations;
    for (int m : durationChoices(m_minutes))
        durations.append({examDurationLabel(m), m});
    column->addWidget(chipRow(kExamDuration, QStringLiteral("Quanto tempo dura a sua prova?"), durations, [this](int m) { m_minutes = m; }));

    QList<std::pair<QString, int>> frequencies;
    // The automatic pace follows the distance to the exam, so it is offered only while a date lies
    // ahead.
    if (hasDate())
        frequencies.append({commitmentFrequencyLabel(CommitmentFrequency::automatic), int(CommitmentFrequency::automatic)});
    for (CommitmentFrequency f : {CommitmentFrequency::weekly, CommitmentFrequency::biweekly, CommitmentFrequency::monthly})
        frequencies.append({commitmentFrequencyLabel(f), int(f)});
    // Chip values are plain ints, so the enum travels as an int and is cast back on a pick; the
    // row holds only values made from the enum.
    QWidget *frequencyRow = chipRow(kExamFrequency, QStringLiteral("Com que frequência"), frequencies,
                                    [this](int f) { m_frequency = CommitmentFrequency(f); });
    m_hint = planning::label(QStringLiteral("Um por mês longe da prova, a cada 2 semanas quando ela se aproxima e toda semana nas últimas "
                                            "6 semanas."),
                             planning::text::Hint, planning::MutedText.color());
    // The hint sits inside the frequency row's box, so hiding it also gives back its space.
    frequencyRow->layout()->addWidget(m_hint);
    column->addWidget(frequencyRow);

    QList<std::pair<QString, int>> days;
    for (int d = 0; d < 7; ++d)
        days.append({cycleWeekdayShort(d), d});
    column->addWidget(chipRow(kExamDay, QStringLiteral("Dia"), days, [this](int d) { m_weekday = d; }));

    m_save = new PlanningMainButton(QStringLiteral("Marcar simulado"), kExamGlyphSave);
    m_save->setAccent(m_color);
    m_save->onPressed = [this] { fireAndForget(save(), "exam event save"); };
    column->addWidget(m_save);
    m_remove = CycleButton::text(Responsive::forWidth(kExamBaseWidth), QStringLiteral("Tirar o simulado"), planning::SecondaryText.color(),
                                 [this] { fireAndForget(remove(), "exam event removal"); });
    column->addWidget(m_remove, 0, Qt::AlignHCenter);

    auto *frame = new CycleTimeSheetFrame(nullptr, body, nullptr, {.grabBar = true, .padding = 20, .allCorners = asDialog});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // A reload updates the save label and the remove button but never rereads the three picked
    // values, so an unsaved choice survives it. With this as the context, the connection ends with
    // the sheet.
    if (controller)
        connect(controller, &StudyCycleController::changed, this, [this] { refresh(); });
    // Must come after every widget and the outer layout exist, because refresh() uses them without
    // null checks.
    refresh();
}

// Looked up afresh on each call, so the answer follows the controller's state; empty when the
// controller or its state is gone.
std::optional<StudyCommitment> ExamEventSheet::event() const
{
    const StudyCycleStatePtr state = m_controller ? m_controller->state() : StudyCycleStatePtr();
    return state ? state->examEventOf(m_group.id) : std::nullopt;
}

// Judged on the group copy taken at opening, so the answer doesn't change while the sheet is open.
bool ExamEventSheet::hasDate() const
{
    return m_group.effectiveTargetDate.has_value() && !m_group.deadlinePassed;
}

QWidget *ExamEventSheet::chipRow(const QString &section, const QString &title, const QList<std::pair<QString, int>> &choices,
                                 std::function<void(int)> pick)
{
    // The pick runs before refresh(), which reads the member it has just written; in the other
    // order the old chip would stay selected.
    CycleChipSection row = cycleChipSection(section, title, choices, [this, pick](int value) {
        pick(value);
        refresh();
    });
    m_sections.insert(section, row.chips);
    return row.box;
}

QList<PlanningChip *> ExamEventSheet::sectionChips(const QString &section) const
{
    return m_sections.value(section);
}

bool ExamEventSheet::hintShown() const
{
    // isHidden() reports the flag refresh() set, even before the sheet itself is on screen, when
    // isVisible() would still be false.
    return !m_hint->isHidden();
}

QWidget *ExamEventSheet::removeButton() const
{
    return m_remove->isHidden() ? nullptr : m_remove;
}

void ExamEventSheet::refresh()
{
    // Chips show no check mark; the selected one takes the group's colour (16 % inside).
    auto paint = [this](const QString &section, int current) {
        for (PlanningChip *chip : m_sections.value(section)) {
            const bool selected = chip->property("choice").toInt() == current;
            chip->setSelected(selected);
            chip->setPaint(planningChoicePaint(m_color, selected, planning::tint::Selected));
            // Disabled during a request, so the picks on screen stay the ones that were sent.
            chip->setEnabled(!m_saving);
        }
    };
    paint(kExamDuration, m_minutes);
    paint(kExamFrequency, int(m_frequency));
    paint(kExamDay, m_weekday);
    m_hint->setVisible(m_frequency == CommitmentFrequency::automatic);
    const bool hasEvent = event().has_value();
    m_save->setLabel(hasEvent ? QStringLiteral("Salvar") : QStringLiteral("Marcar simulado"));
    m_save->setBusy(m_saving);
    m_save->setEnabled(!m_saving);
    m_remove->setVisible(hasEvent);
    m_remove->setEnabled(!m_saving);
    // The route sizes the card from its height for width; a new height reaches it through
    // the sheet's own layout.
    layout()->invalidate();
}

QCoro::Task<> ExamEventSheet::save()
{
    if (m_saving || !m_controller)
        co_return;
    // Everything needed after the wait is copied into locals first, because the sheet may be
    // destroyed meanwhile and its members with it.
    PlanningLiveness live(this);
    QPointer<StudyCycleController> controller = m_controller;
    // Taken now because the success toast appears once the sheet is closing; it turns null if the
    // window goes first.
    QPointer<QWidget> host = window();
    const QString groupId = m_group.id;
    const int weekday = m_weekday;
    const int minutes = m_minutes;
    const CommitmentFrequency frequency = m_frequency;
    // Set before the wait, so a second press, or a removal, returns at its first check.
    m_saving = true;
    refresh();
    const bool ok = co_await controller->setExamEvent(groupId, weekday, minutes, frequency);
    // No member may be touched between the wait and this check.
    if (!live.alive())
        co_return;
    // Cleared on both outcomes: after a failure the refresh enables the controls again for another
    // try.
    m_saving = false;
    refresh();
    if (ok) {
        closePlanningSheet(this, true);
        AppMessage::success(host, successText(minutes, weekday, frequency));
        co_return;
    }
    // The controller can vanish during the wait even when the sheet survives, hence the second
    // null check. The error is shown on the sheet, which keeps its picks.
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não deu para salvar.")));
}

QCoro::Task<> ExamEventSheet::remove()
{
    // Without an event there is no id to delete, so the call ends quietly.
    const std::optional<StudyCommitment> current = event();
    if (m_saving || !m_controller || !current)
        co_return;
    PlanningLiveness live(this);
    QPointer<StudyCycleController> controller = m_controller;
    // Copied so that the id stays valid while the controller changes its state.
    const QString id = current->id;
    m_saving = true;
    refresh();
    const bool ok = co_await controller->deleteCommitment(id);
    if (!live.alive())
        co_return;
    m_saving = false;
    refresh();
    if (ok) {
        closePlanningSheet(this, true);
        co_return;
    }
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não deu para remover.")));
}

int ExamEventSheet::heightForWidth(int width) const
{
    // Item 0 is the frame, the only item in a layout without margins, so its height is the whole
    // sheet's.
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_exam_event_sheet.cpp"
