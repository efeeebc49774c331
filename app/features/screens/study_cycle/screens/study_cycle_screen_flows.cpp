// The cycle home's flows: creating a cycle (the start sheet's four ways), the library,
// what follows a creation (study windows unless the group is a Lista, the round, the
// group or the ready toast), the exam date after a library install, the study windows
// with the block-fit message, the distribution, a passed deadline and the Lista items.

#include "features/screens/study_cycle/screens/study_cycle_screen.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/planning/planning_pickers.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "features/screens/study_cycle/widgets/cycle_distribution_sheet.h"
#include "features/screens/study_cycle/widgets/cycle_start_sheet.h"
#include "features/screens/study_cycle/widgets/deadline_passed_sheet.h"
#include "features/screens/study_cycle/widgets/group_form_sheet.h"
#include "features/screens/study_cycle/widgets/library/import_group_sheet.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "platform/router/router.h"

namespace kelvra {

namespace {

constexpr char32_t kFlowCalendarGlyph = 0xE063; // calendar
// Both offsets count days from today: the date picker opens on today plus 30 and accepts nothing
// later than today plus 1095.
constexpr int kTargetDateOpensIn = 30;
constexpr int kTargetDateLast = 1095;

// Takes the guarded pointer by value, so the coroutine keeps its own copy across the wait. A null
// controller and a failed refresh both end normally, which lets callers go on to their toast or
// route in either case.
QCoro::Task<> refreshQuietly(QPointer<StudyBlockController> blocks)
{
    if (!blocks)
        co_return;
    try {
        co_await blocks->refresh();
    } catch (...) {
        // The last round stays on screen.
    }
}

} // namespace

// Runs in a fixed order, the cycle first and the round second, and the second step happens only if
// the first one succeeded. After the first wait only a destroyed screen stops it, since a hidden
// one still gets its round refreshed.
QCoro::Task<> StudyCycleScreen::refreshAll()
{
    QPointer<StudyCycleScreen> self(this);
    // Local guarded copies, so that nothing after the wait has to be read through a screen that
    // may be gone.
    QPointer<StudyCycleController> cycle(m_cycle);
    QPointer<StudyBlockController> blocks(m_blocks);
    if (!cycle)
        co_return;
    try {
        co_await cycle->refresh();
    } catch (...) {
        co_return; // the state did not come: the blocks are left as they are
    }
    if (!self)
        co_return;
    co_await refreshQuietly(blocks);
}

QCoro::Task<> StudyCycleScreen::createGroup()
{
    QPointer<StudyCycleScreen> self(this);
    const std::optional<CycleStartChoice> choice = co_await CycleStartSheet::show(this);
    if (!self || !self->shown() || !choice)
        co_return;
    // Blank and import share one ending, afterCreate with the group opened. The library has its
    // own path because it also asks for the exam date, and the AI choice only pushes a route, with
    // nothing to follow here.
    switch (*choice) {
    case CycleStartChoice::library: co_await self->openLibrary(); break;
    case CycleStartChoice::blank: {
        const std::optional<QString> id = co_await GroupFormSheet::show(self, self->m_cycle);
        // Only the screen's existence is tested here. afterCreate itself returns on a hidden
        // screen or an empty id, so a cancelled form ends there without a message.
        if (self)
            co_await self->afterCreate(id, true);
        break;
    }
    case CycleStartChoice::ai: pushCycleRoute(self, QStringLiteral("/ai-chat")); break;
    case CycleStartChoice::import: {
        const std::optional<QString> id = co_await ImportGroupSheet::show(self, self->m_cycle);
        if (self)
            co_await self->afterCreate(id, true);
        break;
    }
    }
}

QCoro::Task<> StudyCycleScreen::openLibrary()
{
    QPointer<StudyCycleScreen> self(this);
    const std::optional<QString> id = co_await StudyCycleLibrary::show(this, m_cycle);
    if (!self || !self->shown() || !id)
        co_return;
    // The date comes before afterCreate so that the round fetched there follows the saved date.
    // Declining it, or having no need for it, just returns, and the flow continues.
    co_await self->promptTargetDateIfNeeded(*id);
    if (self && self->shown())
        co_await self->afterCreate(id, false);
}

// The common ending of a creation. An empty groupId means that nothing was created, and then no
// sheet, refresh or message follows.
QCoro::Task<> StudyCycleScreen::afterCreate(std::optional<QString> groupId, bool openGroupAfter)
{
    QPointer<StudyCycleScreen> self(this);
    if (!shown() || !groupId || !m_cycle)
        co_return;
    const StudyCycleStatePtr state = m_cycle->state();
    // A group not found in the state counts as one that needs hours, so the windows sheet is still
    // offered when there is no availability.
    const std::optional<StudyCycleGroup> group = state ? state->groupById(*groupId) : std::nullopt;
    // A Lista group needs no study hours.
    if (!m_cycle->hasAvailability() && !(group && group->isList()))
        co_await openWindows(true);
    if (!self || !self->shown())
        co_return;
    // Needed even after the windows step, because openWindows refreshes the round only when the
    // sheet was saved, and that step may have been skipped.
    co_await refreshQuietly(self->m_blocks);
    if (!self || !self->shown())
        co_return;
    if (openGroupAfter)
        pushCycleRoute(self, QStringLiteral("/ciclo-de-estudos/") + *groupId);
    else
        AppMessage::success(self, QStringLiteral("Seu ciclo está pronto. Bora pro 1º bloco!"));
}

QCoro::Task<> StudyCycleScreen::promptTargetDateIfNeeded(QString groupId)
{
    QPointer<StudyCycleScreen> self(this);
    const StudyCycleStatePtr state = m_cycle ? m_cycle->state() : nullptr;
    const std::optional<StudyCycleGroup> group = state ? state->groupById(groupId) : std::nullopt;
    // Ends when the group is unknown, is a Lista or already has an effective date. A missing
    // controller also lands here, as it leaves the state null and the group empty.
    if (!group || group->isList() || group->effectiveTargetDate)
        co_return;
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Com a data, o ciclo conta os dias, muda de fase sozinho perto da prova e avisa se o ritmo não "
                                      "está dando conta. Totalmente opcional.");
    options.iconColor = QColor(0xFF8B45A3);
    options.secondaryAction = DialogAction{QStringLiteral("Agora não"), 0, DialogAction::returning(false)};
    // Named before the co_await: GCC 12 destroys a temporary of the awaited call twice.
    DialogAction setDate{QStringLiteral("Definir data"), 0, DialogAction::returning(true)};
    QCoro::Task<std::optional<bool>> asked =
        CustomDialog::show<bool>(this, kFlowCalendarGlyph, std::move(setDate), QStringLiteral("Quando é sua prova?"), std::move(options));
    const std::optional<bool> wants = co_await std::move(asked);
    // Comparing with true covers both refusals: an empty optional from a closed dialog and false
    // from its second button.
    if (!self || !self->shown() || wants != true)
        co_return;
    const QDate today = StudyDay::today();
    PlanningDateRequest request{today, today.addDays(kTargetDateLast), today.addDays(kTargetDateOpensIn)};
    const std::optional<QDate> picked = co_await PickerService::current().pickDate(self, request);
    if (!self || !self->shown() || !picked || !self->m_cycle)
        co_return;
    StudyCycleService::GroupChanges changes;
    changes.targetDate = *picked;
    (void)co_await self->m_cycle->updateGroup(groupId, changes);
}

// Only an explicit true from the sheet counts as a save. With silent set, the plain confirmation
// is dropped, but the block-fit message still appears, because it reports a change in block length
// that the user did not enter.
QCoro::Task<> StudyCycleScreen::openWindows(bool silent)
{
    QPointer<StudyCycleScreen> self(this);
    const std::optional<bool> saved = co_await WindowEditorSheet::show(this, m_cycle);
    if (!self || !self->shown() || saved != true)
        co_return;
    co_await refreshQuietly(self->m_blocks);
    if (!self || !self->shown() || !self->m_cycle)
        co_return;
    if (const std::optional<StudyBlockFit> fit = self->m_cycle->consumeBlockFit()) {
        // Each arg call fills the lowest marker left, so from must come before to: a fit from 50
        // to 30 reads "blocos de 50 min" and then "agora têm 30 min".
        AppMessage::info(self, QStringLiteral("Seus horários são curtos para blocos de %1 min, então os blocos agora têm %2 min.")
                                   .arg(fit->from)
                                   .arg(fit->to));
    } else if (!silent) {
        AppMessage::success(self, QStringLiteral("Horários atualizados!"));
    }
}

QCoro::Task<> StudyCycleScreen::openDistribution()
{
    // Nothing touches the screen after this wait, so no guarded pointer is needed.
    co_await CycleDistributionView::present(this, m_cycle, m_blocks);
}

QCoro::Task<> StudyCycleScreen::resolveDeadline(StudyCycleGroup group)
{
    QPointer<StudyCycleScreen> self(this);
    (void)co_await DeadlinePassedSheet::show(this, m_cycle, std::move(group));
    // The round is fetched again whatever the sheet returned, since its result is not looked at.
    if (self && self->shown())
        co_await refreshQuietly(self->m_blocks);
}

// Has no wait of its own; the closing co_return is what makes it a coroutine with the same return
// type as the other flows. No minutes are passed on to the timer.
QCoro::Task<> StudyCycleScreen::studyListItem(CycleListNext item)
{
    StudyTopicRef ref;
    ref.topicId = item.topic.id;
    ref.topicName = item.topic.name;
    ref.subjectName = item.subject.name;
    ref.groupId = item.group.id;
    ref.groupLabel = item.group.label;
    ref.colorHex = item.group.colorHex;
    openTimerForTopic(this, ref);
    co_return;
}

QCoro::Task<> StudyCycleScreen::markListItemDone(CycleListNext item)
{
    QPointer<StudyCycleScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    if (!cycle)
        co_return;
    const bool ok = co_await cycle->setTopicState(item.topic.id, QStringLiteral("done"));
    if (!self || !self->shown())
        co_return;
    if (ok) {
        AppMessage::success(self, QLatin1Char('"') + item.topic.name + QStringLiteral("\" feito."));
    } else {
        // The controller may have gone during the wait, so it is tested again before its error is
        // read, and the general text covers both a missing controller and a missing error.
        const std::optional<QString> error = cycle ? cycle->lastError() : std::nullopt;
        AppMessage::error(self, error.value_or(QStringLiteral("Não deu certo.")));
    }
}

QCoro::Task<> StudyCycleScreen::openGroup(StudyCycleGroup group)
{
    // Without a router around this widget the tap does nothing. Otherwise the task lasts until the
    // awaited push completes, and its result is dropped.
    Router *router = Router::of(this);
    if (!router)
        co_return;
    (void)co_await router->push(QStringLiteral("/ciclo-de-estudos/") + group.id);
}

} // namespace kelvra
