/*
 * Offers the entry dialogs one after another from a single coroutine. start refuses overlapping
 * runs and launches run, which wraps steps so that a living chain clears m_running and emits
 * finished whether steps returns or throws. steps calls the functions in m_steps, which are filled
 * in when the chain is made. The shell can vanish during an await, so weak pointers are checked
 * before members are used again.
 */
#include "features/pages/home/entry_dialog_chain.h"

#include "core/app/log_categories.h"
#include "core/router/app_router.h"
#include "core/services/account_returned_notice.h"
#include "core/services/account_warning_notice.h"
#include "core/services/maintenance_notice.h"
#include "core/update/desktop_update_dialog.h"
#include "features/user/achievements/level_up_overlay.h"
#include "features/pages/home/widgets/admin_dialog_notice.h"
#include "features/pages/home/widgets/beta_welcome_flow.h"
#include "features/screens/ai/services/ai_unlock_service.h"
#include "features/screens/ai/widgets/ai_unlock_dialog.h"
#include "platform/async/async.h"

#include "platform/async/clock_delay.h"
#include "platform/ui/modal_route.h"

#include <QTimer>
#include <QDebug>
#include <QWidget>

namespace kelvra {

namespace {
std::optional<EntryDialogSteps> g_override;

// The shell's tab 0: the only tab on which the second half of a run goes on.
constexpr int kTodayTab = 0;
// Dialogs that follow one another (a level-up, then the AI unlock) are waited for in turn;
// past this many the run goes on.
constexpr int kMostAwaitedDialogs = 8;

} // namespace

// Waits for whatever lies open over the window: a modal route that is not closing, and the
// level-up sequence, whose dialogs open a frame after it starts.
QCoro::Task<> EntryDialogSteps::waitForClearScreen(QWidget *context)
{
    // Each round looks afresh, since closing one dialog may bring up another. If a level-up has
    // its route open, round one waits for the removal, round two may wait for showingChanged and
    // round three returns, using three of the eight rounds.
    const QPointer<QWidget> held(context);
    for (int i = 0; i < kMostAwaitedDialogs && held; ++i) {
        QWidget *window = held->window();
        ui::ModalRoute *open = nullptr;
        for (ui::ModalRoute *route : window->findChildren<ui::ModalRoute *>()) {
            if (!route->isClosing()) {
                open = route;
                break;
            }
        }
        if (open) {
            (void)co_await waitForSignal(open, &ui::ModalRoute::removed);
            continue;
        }
        LevelUpOverlay *levelUp = window->findChild<LevelUpOverlay *>();
        if (!levelUp || !levelUp->isShowing())
            co_return;
        (void)co_await waitForSignal(levelUp, &LevelUpOverlay::showingChanged);
    }
}

EntryDialogSteps EntryDialogSteps::defaults()
{
    if (g_override)
        return *g_override;
    EntryDialogSteps s;
    s.maintenanceNotice = [](QWidget *c) { return MaintenanceNotice::maybeShow(c); };
    s.accountWarning = [](QWidget *c) { return AccountWarningNotice::maybeShow(c); };
    s.accountReturned = [](QWidget *c) { return AccountReturnedNotice::maybeShow(c); };
    s.betaWelcome = [](QWidget *c) { return BetaWelcomeFlow::maybeShow(c); };
    s.adminDialogs = [](QWidget *c) { return AdminDialogNotice::maybeShow(c, authGuardProvider()); };
    s.aiShouldCelebrate = [] { return AiUnlockService::instance().shouldCelebrate(); };
    s.aiUnlockDialog = [](QWidget *c) { return AiUnlockDialog::show(c); };
    s.desktopUpdate = [](QWidget *c) { return DesktopUpdateDialog::maybeShow(c); };
    s.screenClear = waitForClearScreen;
    return s;
}

void EntryDialogSteps::setOverrideForTests(std::optional<EntryDialogSteps> steps)
{
    g_override = std::move(steps);
}

EntryDialogChain::EntryDialogChain(QWidget *context, std::function<int()> currentTab)
    : QObject(context), m_context(context), m_currentTab(std::move(currentTab)), m_steps(EntryDialogSteps::defaults())
{
}

void EntryDialogChain::start()
{
    if (m_running)
        return;
    // Set before run is called, because a QCoro task executes at once up to its first suspension.
    m_running = true;
    fireAndForget(run(), "entry dialogs");
}

QCoro::Task<> EntryDialogChain::run()
{
    const QPointer<EntryDialogChain> self(this);
    try {
        co_await steps();
    } catch (const std::exception &e) {
        qCWarning(lcScreens) << "⚠️ entry dialogs ended by an error:" << e.what();
    } catch (...) {
        qCWarning(lcScreens) << "⚠️ entry dialogs ended by an error";
    }
    // If the chain was destroyed during the run, there is no flag left to clear and no object to
    // emit from.
    if (!self)
        co_return;
    m_running = false;
    Q_EMIT finished();
}

QCoro::Task<> EntryDialogChain::steps()
{
    const QPointer<EntryDialogChain> self(this);
    co_await delayFor(kDelay);
    // Everything after an await re-checks that the shell (and with it this chain) lives.
    const auto gone = [&] { return !self || !m_context; };
    if (gone()) // the shell went during the wait: nothing of it may be read
        co_return;
    const auto clear = m_steps.screenClear;
    for (const EntryDialogSteps::Step *step : {&m_steps.maintenanceNotice, &m_steps.accountWarning, &m_steps.accountReturned}) {
        if (gone())
            co_return;
        if (clear)
            co_await clear(m_context);
        if (gone())
            co_return;
        // Copied into the coroutine frame because a lambda coroutine's captures live in the
        // function object, and m_steps dies with the chain even while the call is suspended. The
        // steps below are copied for the same reason.
        const EntryDialogSteps::Step call = *step;
        // True ends the run with m_laterHandled still false, so a later start can reach the second
        // half.
        if (co_await call(m_context))
            co_return;
    }
    // The tab is read once, so leaving it afterwards does not stop the remaining steps. On tab 1
    // the run ends here, and a later start on tab 0 can still go on.
    if (gone() || m_laterHandled || m_currentTab() != kTodayTab)
        co_return;
    if (clear)
        co_await clear(m_context);
    if (gone())
        co_return;
    const auto beta = m_steps.betaWelcome;
    if (co_await beta(m_context)) {
        if (self)
            m_laterHandled = true;
        co_return;
    }
    if (gone())
        co_return;
    if (clear)
        co_await clear(m_context);
    if (gone())
        co_return;
    const auto admin = m_steps.adminDialogs;
    if (co_await admin(m_context)) {
        if (self)
            m_laterHandled = true;
        co_return;
    }
    if (gone())
        co_return;
    const auto shouldCelebrate = m_steps.aiShouldCelebrate;
    // The answer is fetched before the wait for a clear screen and used after it, without asking
    // again.
    const bool celebrate = co_await shouldCelebrate();
    if (gone())
        co_return;
    if (clear)
        co_await clear(m_context);
    if (gone())
        co_return;
    if (celebrate) {
        const auto dialog = m_steps.aiUnlockDialog;
        co_await dialog(m_context);
    } else {
        const auto update = m_steps.desktopUpdate;
        (void)co_await update(m_context);
    }
    // Reached after either branch, even when the update step showed nothing, so later starts run
    // just the three notices. An exception skips this line, and the next start may try the second
    // half again.
    if (self)
        m_laterHandled = true;
}

} // namespace kelvra

#include "moc_entry_dialog_chain.cpp"
