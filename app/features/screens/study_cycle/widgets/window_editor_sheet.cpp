/*
 * Edits a week of study time in m_state, a working copy that reaches the controller only through
 * save. A user's action changes m_state first, then the chips whose number or text depends on it
 * are remade, and refresh brings the other widgets in line. Both modes' bodies are built once and
 * only shown or hidden, so switching modes rebuilds nothing. The time pickers, the fetch and the
 * saves are coroutines that can outlast the sheet, so they check that it is still alive after a
 * wait before touching it.
 */
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_pickers.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_switch_row.h"
#include "features/screens/study_cycle/controllers/cycle_declared_time.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/utils/cycle_week_labels.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_time_sheet_frame.h"
#include "features/screens/study_cycle/widgets/window_editor_chip.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kWindowGlyphSave = cyclehome::glyph::Check;
constexpr char32_t kWindowGlyphAdd = cyclehome::glyph::Plus;
// Shared by the day labels of both bodies, so the chips start at the same x in either mode.
constexpr int kWindowDayBox = 40;
// The same 34 as a window chip's height, so the day box lines up with the first line of chips.
constexpr int kWindowDayBoxHeight = 34;
constexpr int kWindowFlexibleRow = 36; // a choice chip's height
constexpr int kWindowStartDefault = 1140; // 19:00

// Shown when a save fails and the controller has no error text to give.
const QString kWindowSaveFallback = QStringLiteral("Não deu para salvar.");

// A window's edge as its chip reads it: «07:30», and «24:00» for the day's end (the shared
// minute text clamps the hour to 23, which would show 23:00–24:00 as «23:00 – 23:00»).
QString windowEdgeText(int minute)
{
    if (minute >= 1440)
        return QStringLiteral("24:00");
    return hhmm(minute);
}

QLabel *windowEditorLabel(const QString &text, qreal px, const QColor &color, ui::FontWeight weight = ui::FontWeight::Regular)
{
    return planning::label(text, px, color, weight);
}

// The windows are sent, then flexible mode is left when the state held after that save
// is flexible. Runs to its end against the controller even when the sheet has closed.
QCoro::Task<bool> windowSaveFixed(QPointer<StudyCycleController> controller, QList<StudyWindow> windows, bool syncTimerGoal)
{
    // The pointer turns null when the controller is destroyed, so it is tested on entry and again
    // after the wait. The parameters are taken by value because the coroutine's frame must own
    // them once the caller has gone.
    if (!controller)
        co_return false;
    const bool saved = co_await controller->saveWindows(syncTimerGoal, std::move(windows));
    if (!saved || !controller)
        co_return false;
    // Read after the wait, so it is the state as it stands once the windows are saved. If that is
    // not flexible, or there is no state, the work is done without a second request.
    const StudyCycleStatePtr state = controller->state();
    if (!state || !state->flexibleSchedule)
        co_return true;
    StudyCycleService::PreferenceChanges changes;
    changes.flexibleSchedule = false;
    co_return co_await controller->savePreferences(std::move(changes));
}

// No fixed windows, then the seven days' minutes, then flexible mode: each step only
// after the one before it succeeded.
QCoro::Task<bool> windowSaveFlexible(QPointer<StudyCycleController> controller, QList<StudyAvailabilityDay> days, bool syncTimerGoal)
{
    if (!controller)
        co_return false;
    // The empty list clears the fixed windows. The controller is tested to the right of the wait
    // because it may have gone during it; tested on the left, the check would say nothing about
    // the next call.
    if (!co_await controller->saveWindows(syncTimerGoal, {}) || !controller)
        co_return false;
    if (!co_await controller->saveAvailability(std::move(days), syncTimerGoal) || !controller)
        co_return false;
    // Last, so the mode changes only once the days it relies on are stored. Steps already done are
    // not undone when a later one fails; saving again runs all three from the start.
    StudyCycleService::PreferenceChanges changes;
    changes.flexibleSchedule = true;
    co_return co_await controller->savePreferences(std::move(changes));
}
} // namespace

QCoro::Task<std::optional<bool>> WindowEditorSheet::show(QWidget *context, StudyCycleController *controller)
{
    if (!context || !controller)
        co_return std::nullopt;
    // The builder runs when the presenter asks for it, so it holds a QPointer and answers null if
    // the controller has gone by then.
    QPointer<StudyCycleController> held(controller);
    auto build = [held](bool asDialog) -> QWidget * { return held ? new WindowEditorSheet(held, asDialog) : nullptr; };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Horários de estudo");
    presentation.dialogMaxWidth = kMaxWidth;
    // The dialog's limit is a height worked out now from the window, while the sheet's limit below
    // is passed as the share itself.
    presentation.dialogMaxHeight = int(context->window()->height() * kMaxHeightShare);
    presentation.sheetMaxWidth = kMaxWidth;
    presentation.sheetMaxHeight = kMaxHeightShare;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // Tested by type because toBool would turn an empty QVariant into false, and leaving without
    // an answer must stay distinct from answering false.
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}

// The order matters: m_state is filled first, then every widget that refresh writes to is created,
// then the preset and window chips, and only then is refresh called.
WindowEditorSheet::WindowEditorSheet(StudyCycleController *controller, bool asDialog, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_asDialog(asDialog)
{
    setObjectName(QStringLiteral("WindowEditorSheet"));
    // Without a controller, open receives two null pointers.
    const StudyCycleStatePtr state = controller ? controller->state() : StudyCycleStatePtr();
    const StudyWindowsPtr windows = controller ? controller->windows() : StudyWindowsPtr();
    m_state = WindowEditorState::open(state.get(), windows.get());
    // When the daily time is already at hand, the first paint includes it and the fetch at the end
    // is skipped.
    const std::optional<int> held = cycleDeclaredDailyMinutes(cycleHeldDailyTime());
    m_state.declare(held);

    const QColor accent = planning::DefaultAccent.color();
    auto *header = new QWidget;
    auto *hc = new QVBoxLayout(header);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->setSpacing(ui::space::GapSmall);
    hc->addWidget(windowEditorLabel(QStringLiteral("Quando você estuda?"), planning::text::Title, ui::color::TextPrimary.color(), ui::FontWeight::Bold));
    m_line = windowEditorLabel(QString(), planning::text::Hint, planning::SecondaryText.color());
    hc->addWidget(m_line);
    auto *modes = new QHBoxLayout;
    modes->setContentsMargins(0, ui::space::GapTight, 0, 0);
    modes->setSpacing(ui::space::GapSmall);
    m_fixedChip = new PlanningChip(QStringLiteral("Tenho horário certo"));
    m_flexibleChip = new PlanningChip(QStringLiteral("Não tenho horário fixo"));
    for (PlanningChip *chip : {m_fixedChip, m_flexibleChip}) {
        // With the size hint ignored and equal stretch, the two modes take half the row each,
        // whichever label is longer.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        modes->addWidget(chip, 1);
    }
    m_fixedChip->onPressed = [this] { setFlexibleMode(false); };
    m_flexibleChip->onPressed = [this] { setFlexibleMode(true); };
    hc->addLayout(modes);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    m_note = windowEditorLabel(QString(), planning::text::Hint, accent);
    column->addWidget(m_note);
    // These two calls also create the boxes and chips that rebuildPresets, rebuildDay and refresh
    // look up later.
    m_fixedBody = buildFixedBody();
    m_flexibleBody = buildFlexibleBody();
    column->addWidget(m_fixedBody);
    column->addWidget(m_flexibleBody);

    auto *footer = new QWidget;
    auto *fc = new QVBoxLayout(footer);
    fc->setContentsMargins(0, 0, 0, 0);
    fc->setSpacing(ui::space::GapSmall);
    m_timerSwitch = new PlanningSwitchRow(QStringLiteral("Usar como meta semanal do cronômetro"), QString());
    m_timerSwitch->setAccent(accent);
    m_timerSwitch->onToggled = [this](bool on) {
        m_state.syncTimerGoal = on;
        refresh();
    };
    fc->addWidget(m_timerSwitch);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(ui::space::Gap);
    m_total = windowEditorLabel(QString(), planning::text::Body, planning::MutedText.color(), ui::FontWeight::SemiBold);
    bottom->addWidget(m_total, 1);
    m_save = new PlanningMainButton(QStringLiteral("Salvar"), kWindowGlyphSave);
    m_save->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // save is a coroutine and onPressed a plain callback, so the task is started and left to run
    // by itself.
    m_save->onPressed = [this] { fireAndForget(save(), "study windows save"); };
    bottom->addWidget(m_save);
    fc->addLayout(bottom);

    // A dialog gets all corners and an accent outline; the bottom sheet gets the grab bar and an
    // invalid colour in place of the outline.
    auto *frame = new CycleTimeSheetFrame(header, body, footer,
                                          {.grabBar = !m_asDialog, .padding = 20, .margin = 0, .border = false, .allCorners = m_asDialog},
                                          m_asDialog ? planning::withShare(accent, planning::tint::Border * 2) : QColor());
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    // Needs the empty boxes made by the build functions. refresh never creates window or preset
    // chips, so they have to be made here.
    rebuildPresets();
    for (int d = 0; d < WindowEditorState::kDays; ++d)
        rebuildDay(d);
    refresh();
    // Comes last because a QCoro task runs at once up to its first real wait, and this one goes on
    // to rebuild chips and call refresh.
    if (!held)
        fireAndForget(readDeclaredTime(), "declared study time");
}

QCoro::Task<> WindowEditorSheet::readDeclaredTime()
{
    PlanningLiveness live(this);
    const std::optional<QString> dailyTime = co_await cycleFetchDailyTime();
    // The sheet may have been closed during the fetch; from here on every line uses its members.
    if (!live.alive())
        co_return;
    const std::optional<int> minutes = cycleDeclaredDailyMinutes(dailyTime);
    // No usable time leaves the sheet as it was opened.
    if (!minutes)
        co_return;
    m_state.declare(minutes);
    // The same steps the constructor takes after its own declare: presets and all seven days are
    // remade from the new state.
    rebuildPresets();
    for (int d = 0; d < WindowEditorState::kDays; ++d)
        rebuildDay(d);
    refresh();
}

QWidget *WindowEditorSheet::buildFixedBody()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapSmall);
    column->addWidget(windowEditorLabel(QStringLiteral("COMEÇAR POR UM MODELO"), planning::text::Hint, planning::MutedText.color(), ui::FontWeight::Bold));
    // Left empty here; rebuildPresets fills it, and does so again when the declared time arrives
    // late.
    m_presetBox = new QWidget;
    auto *flow = new ui::FlowLayout(ui::space::GapSmall, m_presetBox);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_presetBox);
    column->addSpacing(ui::space::GapSmall);
    for (int d = 0; d < WindowEditorState::kDays; ++d) {
        auto *row = new QWidget;
        auto *rc = new QHBoxLayout(row);
        rc->setContentsMargins(0, 0, 0, 0);
        rc->setSpacing(ui::space::Gap);
        auto *dayBox = new QLabel(cycleWeekdayShort(d));
        dayBox->setFixedSize(kWindowDayBox, kWindowDayBoxHeight);
        dayBox->setAlignment(Qt::AlignCenter);
        dayBox->setFont(ui::font(ui::TextStyle{planning::text::Hint, ui::FontWeight::Bold}));
        // The box shows only the short name, so the long one is given to the tooltip and to
        // assistive technology.
        ui::Tooltip::attach(dayBox, cycleWeekdayLong(d));
        dayBox->setAccessibleName(cycleWeekdayLong(d));
        rc->addWidget(dayBox, 0, Qt::AlignTop);
        auto *chips = new QWidget;
        auto *chipFlow = new ui::FlowLayout(ui::space::GapSmall, chips);
        chipFlow->setContentsMargins(0, 0, 0, 0);
        rc->addWidget(chips, 1);
        // Kept under the weekday's index, 0 to 6, the same index m_state uses for its days.
        m_dayRows.at(std::size_t(d)) = row;
        m_dayBoxes.at(std::size_t(d)) = dayBox;
        m_dayChipBoxes.at(std::size_t(d)) = chips;
        column->addWidget(row);
    }
    return box;
}

QWidget *WindowEditorSheet::buildFlexibleBody()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    for (int d = 0; d < WindowEditorState::kDays; ++d) {
        auto *row = new QWidget;
        auto *rc = new QHBoxLayout(row);
        rc->setContentsMargins(0, 0, 0, 0);
        rc->setSpacing(ui::space::Gap);
        auto *day = windowEditorLabel(cycleWeekdayShort(d), planning::text::Body, ui::color::TextPrimary.color(), ui::FontWeight::Bold);
        day->setWordWrap(false);
        day->setFixedSize(kWindowDayBox, kWindowFlexibleRow);
        day->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        ui::Tooltip::attach(day, cycleWeekdayLong(d));
        rc->addWidget(day, 0, Qt::AlignTop);
        auto *chips = new QWidget;
        auto *flow = new ui::FlowLayout(ui::space::GapTight, chips);
        flow->setContentsMargins(0, 0, 0, 0);
        // The choices are the same for every day and don't change, so these chips are made once
        // and refresh only repaints them.
        for (int amount : WindowEditorState::flexibleChoices()) {
            auto *chip = new PlanningChip(amount == 0 ? QStringLiteral("Folga") : formatCycleMinutes(amount));
            chip->setAccessibleName(cycleWeekdayLong(d) + QStringLiteral(", ") + chip->label());
            // Day and amount are captured by value, as both are loop variables. The handler
            // doesn't touch the chip; refresh reads the new amount back and moves the selection.
            chip->onPressed = [this, d, amount] {
                m_state.setFlexible(d, amount);
                refresh();
            };
            // Appended in the order of flexibleChoices, so a chip's index is also its choice's
            // index; flexibleChip and refresh both count on that.
            m_flexibleChips.at(std::size_t(d)).append(chip);
            flow->addWidget(chip);
        }
        rc->addWidget(chips, 1);
        column->addWidget(row);
    }
    return box;
}

void WindowEditorSheet::rebuildPresets()
{
    // The cast holds because buildFixedBody gave this box a FlowLayout.
    auto *flow = static_cast<ui::FlowLayout *>(m_presetBox->layout());
    for (WindowEditorChip *chip : std::as_const(m_presetChips)) {
        flow->removeWidget(chip);
        // Hidden at once because deleteLater leaves the chip alive until the event loop gets to
        // it.
        chip->hide();
        chip->deleteLater();
    }
    m_presetChips.clear();
    for (const WindowPreset &preset : m_state.presets()) {
        auto *chip = new WindowEditorChip(preset.icon, preset.label, false);
        // The preset is copied into the handler, so the chip does not depend on the list it was
        // read from.
        chip->onPressed = [this, preset] { applyPreset(preset); };
        m_presetChips.append(chip);
        flow->addWidget(chip);
    }
}

void WindowEditorSheet::rebuildDay(int weekday)
{
    QWidget *box = m_dayChipBoxes.at(std::size_t(weekday));
    auto *flow = static_cast<ui::FlowLayout *>(box->layout());
    // A chip may be the one whose press led here: it goes once its event has returned.
    for (WindowEditorChip *old : box->findChildren<WindowEditorChip *>(Qt::FindDirectChildrenOnly)) {
        flow->removeWidget(old);
        // Unparented at once, not just marked for deletion: windowChips and addChip search the
        // box's direct children and would otherwise still find the old chips.
        old->setParent(nullptr);
        old->hide();
        old->deleteLater();
    }
    const QColor accent = planning::DefaultAccent.color();
    const QList<StudyWindow> &windows = m_state.day(weekday);
    for (const StudyWindow &w : windows) {
        // Icon 0 means no icon. A window from 1140 to 1260 reads "19:00 – 21:00", one from 1380 to
        // 1440 "23:00 – 24:00".
        auto *chip = new WindowEditorChip(0, windowEdgeText(w.startMinute) + QStringLiteral(" – ") + windowEdgeText(w.endMinute), true, box);
        chip->setFilled(true, accent);
        // The start is the key by which editWindow and removeWindow find the window again. It is
        // copied because w refers into m_state's list, which later edits change.
        const int start = w.startMinute;
        chip->onPressed = [this, weekday, start] { fireAndForget(editWindow(weekday, start), "study window edit"); };
        chip->onRemove = [this, weekday, start] { removeWindow(weekday, start); };
        flow->addWidget(chip);
        // Qt keeps a child added to an already visible parent hidden until it is shown.
        chip->show();
    }
    // A full day gets no add chip. An empty day's chip carries the word; beside other windows it
    // is only the square icon, hence the accessible name set below.
    if (windows.size() < WindowEditorState::kMaxPerDay) {
        auto *add = new WindowEditorChip(kWindowGlyphAdd, windows.isEmpty() ? QStringLiteral("Adicionar") : QString(), false, box);
        add->setAccessibleName(QStringLiteral("Adicionar horário na ") + cycleWeekdayLongLower(weekday));
        // Window chips and the add chip are the same class, and this mark is what windowChips and
        // addChip tell them apart by.
        add->setProperty("addChip", true);
        add->onPressed = [this, weekday] { fireAndForget(addWindow(weekday), "study window add"); };
        flow->addWidget(add);
        add->show();
    }
    QLabel *dayBox = m_dayBoxes.at(std::size_t(weekday));
    const bool filled = !windows.isEmpty();
    // HexArgb keeps the colour's alpha, which the plain name() would drop.
    dayBox->setStyleSheet(QStringLiteral("background:%1;border:1px solid %2;border-radius:8px;")
                              .arg((filled ? accent : planning::ControlFill.color()).name(QColor::HexArgb),
                                   (filled ? accent : planning::ControlOutline.color()).name(QColor::HexArgb)));
    planning::setLabelColor(dayBox, filled ? ui::color::TextPrimary.color() : planning::SecondaryText.color());
    box->updateGeometry();
}

QList<WindowEditorChip *> WindowEditorSheet::windowChips(int weekday) const
{
    QList<WindowEditorChip *> out;
    // Tested before the cast, where −1 would become a huge unsigned index.
    if (weekday < 0 || weekday >= WindowEditorState::kDays)
        return out;
    for (WindowEditorChip *chip : m_dayChipBoxes.at(std::size_t(weekday))->findChildren<WindowEditorChip *>(Qt::FindDirectChildrenOnly))
        if (!chip->property("addChip").toBool())
            out << chip;
    return out;
}

WindowEditorChip *WindowEditorSheet::addChip(int weekday) const
{
    if (weekday < 0 || weekday >= WindowEditorState::kDays)
        return nullptr;
    for (WindowEditorChip *chip : m_dayChipBoxes.at(std::size_t(weekday))->findChildren<WindowEditorChip *>(Qt::FindDirectChildrenOnly))
        if (chip->property("addChip").toBool())
            return chip;
    // Reached on a full day, for which rebuildDay makes no add chip.
    return nullptr;
}

PlanningChip *WindowEditorSheet::flexibleChip(int weekday, int minutes) const
{
    if (weekday < 0 || weekday >= WindowEditorState::kDays)
        return nullptr;
    // An amount that is not among the choices gives −1, answered as null.
    const int i = int(WindowEditorState::flexibleChoices().indexOf(minutes));
    return i < 0 ? nullptr : m_flexibleChips.at(std::size_t(weekday)).at(i);
}

QString WindowEditorSheet::modeLine() const
{
    return m_line->text();
}

QString WindowEditorSheet::declaredNote() const
{
    // isHidden reports only an explicit hide, so the note is returned even before the sheet is on
    // screen; isVisible would be false until then.
    return m_note->isHidden() ? QString() : m_note->text();
}

QString WindowEditorSheet::totalText() const
{
    return m_total->text();
}

// Writes the whole of m_state to the fixed widgets, but makes and deletes no chip, so it can be
// called from a chip's own press and as often as needed.
void WindowEditorSheet::refresh()
{
    const QColor accent = planning::DefaultAccent.color();
    const bool flexible = m_state.flexibleMode;
    m_line->setText(flexible ? QStringLiteral("Só quanto tempo você tem em cada dia. O Hoje mostra a fila na ordem, sem horário marcado.")
                             : QStringLiteral("É daqui que sai a agenda de cada dia, com horário de verdade."));
    m_fixedChip->setSelected(!flexible);
    m_flexibleChip->setSelected(flexible);
    m_fixedChip->setPaint(planningChoicePaint(accent, !flexible));
    m_flexibleChip->setPaint(planningChoicePaint(accent, flexible));
    m_fixedChip->setEnabled(!m_saving);
    m_flexibleChip->setEnabled(!m_saving);

    // The text is written only under this condition because it dereferences declaredMinutes.
    const bool showNote = m_state.declaredMinutes && !m_state.hadDeclaration;
    if (showNote)
        m_note->setText(QStringLiteral("No cadastro você disse que tem cerca de %1 por dia. Já deixamos isso como ponto de partida.")
                            .arg(formatCycleMinutes(*m_state.declaredMinutes)));
    m_note->setVisible(showNote);
    m_fixedBody->setVisible(!flexible);
    m_flexibleBody->setVisible(flexible);

    for (int d = 0; d < WindowEditorState::kDays; ++d) {
        const int amount = m_state.flexible(d);
        for (PlanningChip *chip : std::as_const(m_flexibleChips.at(std::size_t(d)))) {
            const int i = int(m_flexibleChips.at(std::size_t(d)).indexOf(chip));
            // Compares for equality, so a day whose amount is not one of the choices shows no chip
            // selected.
            const bool selected = WindowEditorState::flexibleChoices().at(i) == amount;
            chip->setSelected(selected);
            chip->setPaint(planningChoicePaint(accent, selected));
            chip->setEnabled(!m_saving);
        }
    }

    m_timerSwitch->setChecked(m_state.syncTimerGoal);
    const int total = m_state.totalMinutes();
    if (total < 1) {
        m_total->setText(QStringLiteral("Nenhum horário marcado"));
        planning::setLabelColor(m_total, planning::MutedText.color());
    } else {
        m_total->setText(formatCycleMinutes(total) + QStringLiteral(" por semana"));
        planning::setLabelColor(m_total, accent);
    }
    // m_saving is what holds the button busy, so save has to call refresh both after setting it
    // and after clearing it.
    m_save->setBusy(m_saving);
    m_save->setEnabled(!m_saving);
    // The route sizes the card from its height for width; a new height reaches it through
    // the sheet's own layout.
    layout()->invalidate();
}

void WindowEditorSheet::setFlexibleMode(bool flexible)
{
    // Choosing the mode already shown is a no-op, and during a save the mode stays as it was sent.
    if (m_saving || m_state.flexibleMode == flexible)
        return;
    // Only the flag changes; windows and daily amounts stay in m_state, so switching back shows
    // them again.
    m_state.flexibleMode = flexible;
    refresh();
}

void WindowEditorSheet::applyPreset(const WindowPreset &preset)
{
    m_state.applyPreset(preset);
    // A preset is applied to the week as a whole, so all seven days are remade.
    for (int d = 0; d < WindowEditorState::kDays; ++d)
        rebuildDay(d);
    refresh();
}

void WindowEditorSheet::removeWindow(int weekday, int start)
{
    m_state.remove(weekday, start);
    // This deletes the chip whose remove button is still handling the press, which works because
    // rebuildDay defers the deletion.
    rebuildDay(weekday);
    refresh();
}

// Asks for the start, then the end. None stands for a cancelled picker, a sheet closed meanwhile
// or an end that is not after the start, and only the last of these is told to the user.
QCoro::Task<std::optional<std::pair<int, int>>> WindowEditorSheet::pickRange(std::optional<int> initialStart, std::optional<int> initialEnd)
{
    PlanningLiveness live(this);
    PlanningTimeRequest startRequest{.initialMinute = initialStart.value_or(kWindowStartDefault), .helpText = QStringLiteral("Começa às")};
    const std::optional<int> start = co_await PickerService::current().pickTime(this, std::move(startRequest));
    if (!start || !live.alive())
        co_return std::nullopt;
    // An edit offers the window's old end; a new window has none, so its suggestion is worked out
    // from the start just picked, which is why the second request can't be made earlier.
    PlanningTimeRequest endRequest{.initialMinute = initialEnd.value_or(WindowEditorState::suggestedEnd(*start)),
                                   .helpText = QStringLiteral("Termina às")};
    const std::optional<int> end = co_await PickerService::current().pickTime(this, std::move(endRequest));
    if (!end || !live.alive())
        co_return std::nullopt;
    // Equal times are refused too, and so is a range over midnight: 23:00 to 01:00 is 1380 against
    // 60.
    if (*start < *end)
        co_return std::make_pair(*start, *end);
    AppMessage::warning(this, QStringLiteral("O fim precisa vir depois do começo. Tente de novo."));
    co_return std::nullopt;
}

QCoro::Task<> WindowEditorSheet::addWindow(int weekday)
{
    // Asked before the pickers open, so nobody picks two times for a day that has no room.
    if (m_state.canAdd(weekday) == WindowEditorState::Edit::dayFull) {
        AppMessage::warning(this, QStringLiteral("No máximo 3 janelas por dia."));
        co_return;
    }
    if (m_state.canAdd(weekday) != WindowEditorState::Edit::taken)
        co_return;
    PlanningLiveness live(this);
    const std::optional<std::pair<int, int>> range = co_await pickRange(std::nullopt, std::nullopt);
    if (!range || !live.alive())
        co_return;
    // The answer is checked again: an overlap can only be known with the range, and the day may
    // have filled up while the pickers were open.
    const WindowEditorState::Edit edit = m_state.add(weekday, range->first, range->second);
    if (edit == WindowEditorState::Edit::dayFull)
        AppMessage::warning(this, QStringLiteral("No máximo 3 janelas por dia."));
    else if (edit == WindowEditorState::Edit::overlaps)
        AppMessage::warning(this, QStringLiteral("Esse horário se sobrepõe a outro do dia."));
    // A refused window leaves m_state as the chips show it, so there is nothing to redraw.
    if (edit != WindowEditorState::Edit::taken)
        co_return;
    rebuildDay(weekday);
    refresh();
}

QCoro::Task<> WindowEditorSheet::editWindow(int weekday, int start)
{
    const QList<StudyWindow> &day = m_state.day(weekday);
    const auto it = std::find_if(day.begin(), day.end(), [start](const StudyWindow &w) { return w.startMinute == start; });
    // The window may have been removed or moved since its chip was made; then there is nothing to
    // edit.
    if (it == day.end())
        co_return;
    // Copied before the wait, because the list and the iterator belong to m_state and may change
    // while the pickers are open.
    const int end = it->endMinute;
    PlanningLiveness live(this);
    const std::optional<std::pair<int, int>> range = co_await pickRange(start, end);
    if (!range || !live.alive())
        co_return;
    // The old start still names the window to replace; the picked pair are its new edges.
    const WindowEditorState::Edit edit = m_state.edit(weekday, start, range->first, range->second);
    if (edit == WindowEditorState::Edit::overlaps)
        AppMessage::warning(this, QStringLiteral("Esse horário se sobrepõe a outro do dia."));
    if (edit != WindowEditorState::Edit::taken)
        co_return;
    rebuildDay(weekday);
    refresh();
}

QCoro::Task<> WindowEditorSheet::save()
{
    // A second press during a save is ignored, as is one after the controller has gone.
    if (m_saving || !m_controller)
        co_return;
    const bool flexible = m_state.flexibleMode;
    const QList<StudyWindow> windows = m_state.allWindows();
    // Each mode has its own test of emptiness: flexible needs some minutes in the week, fixed at
    // least one window. Both come before m_saving is set, so returning here leaves the buttons
    // usable.
    if (flexible && m_state.totalMinutes() <= 0) {
        AppMessage::warning(this, QStringLiteral("Diga quanto tempo você tem em algum dia."));
        co_return;
    }
    if (!flexible && windows.isEmpty()) {
        AppMessage::warning(this, QStringLiteral("Marque ao menos um horário de estudo."));
        co_return;
    }
    PlanningLiveness live(this);
    // The controller, the switch, the mode and the windows are read before the wait, so what is
    // sent does not depend on the sheet staying open or unchanged.
    QPointer<StudyCycleController> controller = m_controller;
    const bool sync = m_state.syncTimerGoal;
    m_saving = true;
    refresh();
    bool ok = false;
    if (flexible)
        ok = co_await windowSaveFlexible(controller, m_state.availabilityDays(), sync);
    else
        ok = co_await windowSaveFixed(controller, windows, sync);
    // The helper has finished its requests even if the sheet was closed meanwhile; only the steps
    // that touch the sheet are skipped.
    if (!live.alive())
        co_return;
    // Cleared before refresh, which reads it to enable the chips and the button again.
    m_saving = false;
    refresh();
    if (ok) {
        // This true is the value show answers with. After a failure the sheet stays open with
        // everything the user entered.
        closePlanningSheet(this, true);
        co_return;
    }
    // The controller may have gone during the wait, and then the fallback text is used.
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(kWindowSaveFallback));
}

int WindowEditorSheet::heightForWidth(int width) const
{
    // The frame is the first and only item of a layout without margins, so its height is the
    // sheet's. Anything placed before it in the constructor would be measured instead.
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_window_editor_sheet.cpp"
