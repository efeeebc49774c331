/*
 * Runs the study cycle home: it owns the cycle and block controllers and shows a spinner, a
 * failure view, or the phone or desktop layout, depending on their state and the body's width.
 * Each change signal passes through a single rebuild that reuses the widget in place when its kind
 * still fits and hands it new data and a fresh table of actions. The same signals drive the entry
 * prompts, which stay idle until the screen is first shown and are queued to the event loop.
 * Sheets and flows are coroutines that may outlive the screen, so guarded pointers are checked
 * again after a wait.
 */
#include "features/screens/study_cycle/screens/study_cycle_screen.h"

#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/fullscreen_overlay.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/dashboard/open_cycle_dashboard.h"
#include "features/screens/study_cycle/screens/cycle_home_layouts.h"
#include "features/screens/study_cycle/screens/cycle_screen_app_bar.h"
#include "features/screens/study_cycle/utils/block_flows.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "features/screens/study_cycle/utils/cycle_screen_watch.h"
#include "features/screens/study_cycle/widgets/block_edit_sheet.h"
#include "features/screens/study_cycle/widgets/cycle_archive_flow.h"
#include "features/screens/study_cycle/widgets/cycle_how_it_works.h"
#include "features/screens/study_cycle/widgets/cycle_preferences_sheet.h"
#include "features/screens/study_cycle/widgets/mastery_checkin_sheet.h"
#include "features/screens/study_cycle/widgets/round_sheets.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kScreenCycleGlyph = 0xE54A;
constexpr char32_t kScreenWindowsGlyph = 0xE087;   // clock
constexpr char32_t kScreenNewGlyph = 0xE13D;       // plus
constexpr char32_t kScreenLibraryGlyph = 0xE100;   // library
constexpr char32_t kScreenHowGlyph = 0xE082;       // circle-help
constexpr char32_t kScreenPrefsGlyph = 0xE245;     // settings-2
constexpr char32_t kScreenArchiveGlyph = 0xE041;   // archive
constexpr char32_t kCycleMenuRefreshGlyph = 0xE145;   // refresh-cw
constexpr int kScreenMenuIcon = 16;
constexpr char kScreenMenuStyle[] =
    "QMenu{background:#242424;border:1px solid #3D3D3D;border-radius:10px;padding:6px;color:white;}"
    "QMenu::item{padding:0 16px 0 10px;min-height:48px;border-radius:6px;}"
    "QMenu::icon{padding-left:10px;}"
    "QMenu::item:selected{background:#2E2E2E;}";

// A finished task for the guard branches of the action lambdas. Those lambdas are plain functions
// that return a task, so they need one to return even when there is nothing to do.
QCoro::Task<> screenNothing()
{
    co_return;
}

char32_t menuGlyph(StudyCycleScreen::MenuItem item)
{
    switch (item) {
    case StudyCycleScreen::MenuItem::windows: return kScreenWindowsGlyph;
    case StudyCycleScreen::MenuItem::newCycle: return kScreenNewGlyph;
    case StudyCycleScreen::MenuItem::library: return kScreenLibraryGlyph;
    case StudyCycleScreen::MenuItem::howItWorks: return kScreenHowGlyph;
    case StudyCycleScreen::MenuItem::preferences: return kScreenPrefsGlyph;
    case StudyCycleScreen::MenuItem::archived: return kScreenArchiveGlyph;
    case StudyCycleScreen::MenuItem::refresh: return kCycleMenuRefreshGlyph;
    }
    // Reached only for a value outside the enum. With no default case, the compiler can warn when
    // a new item has no glyph.
    return kScreenCycleGlyph;
}

// Drops the sheet's result, so that the caller gets a plain task to start. The pointers are taken
// by value because the coroutine may still be running after the caller has returned.
QCoro::Task<> runPreferences(QPointer<StudyCycleScreen> screen, QPointer<StudyCycleController> controller)
{
    if (screen && controller)
        (void)co_await CyclePreferencesSheet::show(screen, controller);
}

} // namespace

// ---- menus ----

QList<StudyCycleScreen::MenuItem> StudyCycleScreen::phoneMenuItems()
{
    // The order here is the order in the menu. Windows and new cycle are listed for phones because
    // the desktop bar already offers both as buttons.
    return {MenuItem::windows, MenuItem::newCycle, MenuItem::library, MenuItem::preferences, MenuItem::archived, MenuItem::howItWorks};
}

QList<StudyCycleScreen::MenuItem> StudyCycleScreen::desktopMenuItems()
{
    // Refresh is an entry of the desktop menu alone.
    return {MenuItem::library, MenuItem::howItWorks, MenuItem::preferences, MenuItem::archived, MenuItem::refresh};
}

QString StudyCycleScreen::menuLabel(MenuItem item)
{
    switch (item) {
    case MenuItem::windows: return QStringLiteral("Meus horários");
    case MenuItem::newCycle: return QStringLiteral("Novo ciclo");
    case MenuItem::library: return QStringLiteral("Biblioteca de ciclos");
    case MenuItem::howItWorks: return QStringLiteral("Como funciona");
    case MenuItem::preferences: return QStringLiteral("Preferências");
    case MenuItem::archived: return QStringLiteral("Arquivados");
    case MenuItem::refresh: return QStringLiteral("Atualizar");
    }
    return {};
}

// Builds a new menu for each opening, owned by the given parent. Each entry carries its item as
// data, so an entry can be told apart without its label.
QMenu *StudyCycleScreen::makeMenu(bool desktop, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setStyleSheet(QString::fromLatin1(kScreenMenuStyle));
    menu->setAccessibleName(desktop ? QStringLiteral("Mais opções") : QStringLiteral("Menu do ciclo"));
    const QPointer<StudyCycleScreen> self(this);
    for (const MenuItem item : desktop ? desktopMenuItems() : phoneMenuItems()) {
        QAction *a = menu->addAction(ui::IconGlyph{menuGlyph(item), kScreenMenuIcon, ui::color::TextBody.color()}.icon(), menuLabel(item));
        a->setData(int(item));
        connect(a, &QAction::triggered, this, [self, item] {
            if (self)
                self->runMenuItem(item);
        });
    }
    return menu;
}

// The tasks are started and not waited for, so the menu can close at once. The text beside each
// one names the operation.
void StudyCycleScreen::runMenuItem(MenuItem item)
{
    switch (item) {
    case MenuItem::windows: fireAndForget(openWindows(false), "cycle windows"); break;
    case MenuItem::newCycle: fireAndForget(createGroup(), "new cycle"); break;
    case MenuItem::library: fireAndForget(openLibrary(), "cycle library"); break;
    case MenuItem::howItWorks: fireAndForget(CycleHowItWorks::show(this), "how the cycle works"); break;
    case MenuItem::preferences: fireAndForget(runPreferences(this, m_cycle), "cycle preferences"); break;
    case MenuItem::archived: fireAndForget(CycleArchiveFlow::openArchived(this, m_cycle), "archived cycles"); break;
    case MenuItem::refresh: fireAndForget(refreshAll(), "cycle refresh"); break;
    }
}

// ---- construction ----

StudyCycleScreen::StudyCycleScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StudyCycleScreen"));
    setAccessibleName(QStringLiteral("Ciclo de Estudos"));
    // Only the return to the front counts; the other states change nothing.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // This connection is made before the controllers exist, hence the check on m_blocks.
        if (state == Qt::ApplicationActive && m_blocks)
            fireAndForget(m_blocks->refresh(), "cycle resumed");
    });
    m_cycle = new StudyCycleController(this);
    m_blocks = new StudyBlockController(this);
    // Qt calls slots in the order they were connected, so the prompts look at a change before the
    // body is rebuilt for it.
    connect(m_blocks, &StudyBlockController::changed, this, &StudyCycleScreen::maybeShowCheckin);
    connect(m_blocks, &StudyBlockController::changed, this, &StudyCycleScreen::maybeRecalculate);
    connect(m_cycle, &StudyCycleController::changed, this, &StudyCycleScreen::maybeWelcomeBack);
    connect(m_cycle, &StudyCycleController::changed, this, &StudyCycleScreen::rebuildBody);
    connect(m_blocks, &StudyBlockController::changed, this, &StudyCycleScreen::rebuildBody);

    // The callbacks are copied into buttons and actions, so they hold a guarded pointer and do
    // nothing once the screen is gone.
    const QPointer<StudyCycleScreen> self(this);
    CycleAppBarCallbacks callbacks;
    callbacks.dashboard = [self] {
        if (self)
            fireAndForget(openCycleDashboard(self), "cycle dashboard");
    };
    callbacks.windows = [self] {
        if (self)
            fireAndForget(self->openWindows(false), "cycle windows");
    };
    callbacks.create = [self] {
        if (self)
            fireAndForget(self->createGroup(), "new cycle");
    };
    callbacks.menu = [self](QWidget *button, bool desktop) {
        if (!self || !button)
            return;
        // popup() returns while the menu is still open, so the menu lives on the heap and deletes
        // itself on closing. It opens at the button's lower left corner.
        QMenu *menu = self->makeMenu(desktop, button);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    };
    // The bar calls this function in its own constructor, so m_cycle has to be set before this
    // point. Later calls read busy() afresh, which is how the create action is switched off and
    // on.
    m_appBar = new CycleListenableAppBar(m_cycle, m_blocks, cycleAppBarOptions(callbacks), [self, callbacks] {
        return cycleDesktopActions(callbacks, self && self->m_cycle && self->m_cycle->busy());
    });

    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("cycleBody"));
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    // The filter watches the body and not the screen, because the body's width decides between the
    // layouts.
    m_body->installEventFilter(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_appBar);
    column->addWidget(m_body, 1);
}

StudyCycleScreen::~StudyCycleScreen()
{
    // The body reads the controllers: it goes first, then they stop notifying.
    delete m_body;
    m_body = nullptr;
    // The signals are cut before dispose(), so nothing sent during disposal can reach a screen
    // that is half destroyed. The controllers are then deleted as children of the screen.
    if (m_blocks) {
        disconnect(m_blocks, nullptr, this, nullptr);
        m_blocks->dispose();
    }
    if (m_cycle) {
        disconnect(m_cycle, nullptr, this, nullptr);
        m_cycle->dispose();
    }
}

StudyCycleController *StudyCycleScreen::cycleController() const
{
    return m_cycle.data();
}

StudyBlockController *StudyCycleScreen::blockController() const
{
    return m_blocks.data();
}

// Null while the spinner, the failure view or the other layout is shown, so this also serves as
// the test for which kind of content is in place.
StudyCycleMobileScreen *StudyCycleScreen::mobileLayout() const
{
    return qobject_cast<StudyCycleMobileScreen *>(m_content.data());
}

StudyCycleDesktopScreen *StudyCycleScreen::desktopLayout() const
{
    return qobject_cast<StudyCycleDesktopScreen *>(m_content.data());
}

void StudyCycleScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void StudyCycleScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing builds the body; later ones keep it as it is.
    if (m_built)
        return;
    // Has to be set before the calls below, since each of them returns at once while it is false.
    m_built = true;
    rebuildBody();
    // Values already held give the first prompts without waiting for a notification.
    maybeWelcomeBack();
    maybeShowCheckin();
    maybeRecalculate();
}

bool StudyCycleScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize && m_built) {
        // A resize rebuilds only when it crosses the threshold and a layout is on show. The
        // spinner and the failure view look the same at both widths, so they are left alone. The
        // event itself is passed on in either case.
        const bool desktop = m_body->width() >= kDesktopBodyFrom;
        if ((desktopLayout() || mobileLayout()) && desktop != m_contentDesktop)
            rebuildBody();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- body ----

void StudyCycleScreen::setContent(QWidget *content)
{
    if (m_content == content)
        return;
    // The old content may be the very widget whose button started this change, such as the retry
    // button, so it is deleted only after control is back in the event loop. Hiding it at once
    // keeps it from sharing the body with its successor until then.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_body->layout()->addWidget(content);
    content->show();
}

// The one place that chooses the content. Without a state it shows the spinner while loading and
// the failure view otherwise; with a state it shows a layout, even if a load is running. It can be
// called at any time, since it returns until the screen has been shown and while a needed part is
// gone.
void StudyCycleScreen::rebuildBody()
{
    if (!m_built || !m_body || !m_cycle || !m_blocks)
        return;
    const StudyCycleStatePtr state = m_cycle->state();
    if (!state) {
        if (m_cycle->loading()) {
            // A spinner already in place is kept, so repeated signals during a load do not restart
            // it.
            if (!m_content || !m_content->findChild<FullscreenLoadingContent *>()) {
                auto *holder = new QWidget;
                auto *center = new QVBoxLayout(holder);
                center->addStretch(1);
                auto *spinner = new FullscreenLoadingContent(QString());
                spinner->setObjectName(QStringLiteral("cycleSpinner"));
                center->addWidget(spinner, 0, Qt::AlignCenter);
                center->addStretch(1);
                setContent(holder);
            }
        } else if (!qobject_cast<CycleLoadFailed *>(m_content.data())) {
            const QPointer<StudyCycleController> cycle(m_cycle);
            setContent(new CycleLoadFailed([cycle] {
                if (cycle)
                    fireAndForget(cycle->refresh(), "cycle retry");
            }));
        }
        return;
    }
    // The view model is built from references into these three objects. The members share their
    // ownership, so they stay alive after a controller replaces its own. The state is known to
    // exist here, while the round and today are passed as pointers and can be null.
    m_shownState = state;
    m_shownRound = m_blocks->roundBlocks();
    m_shownToday = m_blocks->today();
    const CycleHomeData data(*m_shownState, m_shownRound.get(), m_shownToday.get());
    const CycleHomeActions table = actions();
    const bool desktop = m_body->width() >= kDesktopBodyFrom;
    if (desktop) {
        StudyCycleDesktopScreen *layout = desktopLayout();
        // A layout of the right kind is kept and just given the new data, so widgets with state of
        // their own, such as scroll positions, survive a refresh.
        if (!layout) {
            layout = new StudyCycleDesktopScreen;
            setContent(layout);
        }
        // Remembered for eventFilter(), which compares it with the kind the new width asks for.
        m_contentDesktop = true;
        layout->setData(data, table);
    } else {
        StudyCycleMobileScreen *layout = mobileLayout();
        if (!layout) {
            layout = new StudyCycleMobileScreen;
            setContent(layout);
        }
        m_contentDesktop = false;
        layout->setData(data, table);
    }
}

// ---- entry prompts ----

void StudyCycleScreen::maybeShowCheckin()
{
    // While the block controller is busy nothing is asked; its next change signal brings another
    // try.
    if (!m_built || !m_blocks || m_blocks->busy())
        return;
    const std::optional<StudyBlock> pending = m_blocks->pendingCheckin();
    // acquireCheckin() comes last, so the prompt is claimed only when there is a block to ask
    // about. Once claimed, it must be given back with releaseCheckin(), which
    // showCheckinAfterFrame() does on its paths.
    if (!pending || !m_blocks->acquireCheckin())
        return;
    const StudyBlock block = *pending;
    // Queued so that the sheet opens after the current signal has been dealt with. Qt drops the
    // call if the screen is destroyed first, so capturing this raw is enough. The block is copied
    // because the controller may change its own in the meantime.
    QMetaObject::invokeMethod(this, [this, block] { fireAndForget(showCheckinAfterFrame(block), "entry check-in"); },
                              Qt::QueuedConnection);
}

QCoro::Task<> StudyCycleScreen::showCheckinAfterFrame(StudyBlock block)
{
    QPointer<StudyCycleScreen> self(this);
    QPointer<StudyBlockController> blocks(m_blocks);
    // The screen may have been left between the queueing and this call. The claim is then given
    // back without asking, so that the check-in can be offered again.
    if (!self || !self->shown() || !blocks) {
        if (blocks)
            blocks->releaseCheckin();
        co_return;
    }
    std::optional<StudyCheckinResult> result;
    try {
        result = co_await MasteryCheckinSheet::show(self, block, blocks);
    } catch (...) {
        // The claim is given back before the error is passed on; otherwise a failed sheet would
        // block later check-ins.
        if (blocks)
            blocks->releaseCheckin();
        throw;
    }
    // The controller is checked apart from the screen, because the claim has to be released even
    // when the screen is no longer shown. The reaction below needs both a visible screen and a
    // result.
    if (blocks)
        blocks->releaseCheckin();
    if (!self || !self->shown() || !result)
        co_return;
    if (const std::optional<QString> reaction = checkinReactionMessage(*result))
        AppMessage::info(self, *reaction);
}

// Asks for one refresh per dirty spell. The first signal with a dirty round sets the flag; signals
// that arrive while the round is still dirty find it set and stop. A clean or missing round clears
// it, so the next dirty round asks again.
void StudyCycleScreen::maybeRecalculate()
{
    if (!m_built || !m_blocks)
        return;
    const StudyCycleRoundBlocksPtr &round = m_blocks->roundBlocks();
    if (!round || !round->blocksDirty) {
        m_recalcRequested = false;
        return;
    }
    // If the controller is busy or loading the flag stays unset, so a later signal can still make
    // the request.
    if (m_recalcRequested || m_blocks->busy() || m_blocks->loading())
        return;
    // Set before the call is queued, so a second signal in the same turn cannot queue another
    // refresh.
    m_recalcRequested = true;
    QPointer<StudyCycleScreen> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->shown() && self->m_blocks)
                fireAndForget(self->m_blocks->refresh(), "dirty round");
        },
        Qt::QueuedConnection);
}

void StudyCycleScreen::maybeWelcomeBack()
{
    if (!m_built || m_welcomeAsked || !m_cycle || !m_cycle->state())
        return;
    // Asked at most once in the life of the screen, and only when there is a state. Setting the
    // flag before the call is queued keeps two signals in a row from opening two sheets.
    m_welcomeAsked = true;
    QMetaObject::invokeMethod(this, [this] { fireAndForget(welcomeBackAfterFrame(), "welcome back"); }, Qt::QueuedConnection);
}

QCoro::Task<> StudyCycleScreen::welcomeBackAfterFrame()
{
    QPointer<StudyCycleScreen> self(this);
    if (!self || !self->shown() || !self->m_cycle)
        co_return;
    co_await WelcomeBackSheet::maybeShow(self, self->m_cycle);
    // The screen can be closed while the sheet is open, so everything is checked again after the
    // wait.
    if (!self || !self->shown() || !self->m_blocks)
        co_return;
    // The blocks are refreshed whatever the sheet's outcome. A failed refresh ends here and the
    // content stays as it is.
    try {
        co_await self->m_blocks->refresh();
    } catch (...) {
    }
}

// ---- the actions table ----

CycleHomeActions StudyCycleScreen::actions()
{
    // The actions are copied into widgets and can be called late, so each checks its guarded
    // pointers at the moment of the call and not when the table is made.
    const QPointer<StudyCycleScreen> self(this);
    const QPointer<StudyBlockController> blocks(m_blocks);
    using Block = CycleHomeActions::BlockAction;
    // Turns a flow that takes a widget, the controller and a block into an action with the guard
    // built in. Complete, skip, more time and undo share this shape; editing takes its arguments
    // in another order and so has a lambda of its own.
    const auto blockFlow = [self, blocks](QCoro::Task<> (*flow)(QWidget *, StudyBlockController *, StudyBlock)) -> Block {
        return [self, blocks, flow](StudyBlock b) -> QCoro::Task<> {
            if (!self || !blocks)
                return screenNothing();
            return flow(self, blocks, std::move(b));
        };
    };
    CycleHomeActions a;
    // Opening the timer is an ordinary call with nothing to wait for, so the action returns a
    // finished task.
    a.onStudy = [self](StudyBlock b) -> QCoro::Task<> {
        if (self)
            openTimerForBlock(self, b);
        return screenNothing();
    };
    a.onComplete = blockFlow(&completeBlockFlow);
    a.onSkip = blockFlow(&skipBlockFlow);
    a.onEdit = [self, blocks](StudyBlock b) -> QCoro::Task<> {
        if (!self || !blocks)
            return screenNothing();
        return BlockEditSheet::show(self, std::move(b), blocks);
    };
    a.onNeedMoreTime = blockFlow(&needMoreTimeFlow);
    a.onUndo = blockFlow(&undoBlockFlow);
    // A block without a tool route gets an empty action, so the caller can test the result to
    // decide whether to offer the tool. Otherwise the block is copied into the action, since the
    // reference ends with this call.
    a.toolActionFor = [self](const StudyBlock &b) -> CycleHomeActions::Action {
        if (!blockToolRoute(b))
            return {};
        return [self, b]() -> QCoro::Task<> {
            if (self)
                openBlockTool(self, b);
            return screenNothing();
        };
    };
    a.canUndo = [blocks](const QString &id) { return blocks && blocks->canUndo(id); };
    a.onTodayMinutes = [self, blocks]() -> QCoro::Task<> {
        if (!self || !blocks)
            return screenNothing();
        return pickTodayMinutesFlow(self, blocks);
    };
    a.onAnswerCheckin = [self, blocks](StudyPendingCheckin c, QString answer) -> QCoro::Task<> {
        if (!self || !blocks)
            return screenNothing();
        return answerCheckinFlow(self, blocks, std::move(c), std::move(answer));
    };
    a.onDismissCheckins = [blocks]() -> QCoro::Task<> {
        if (!blocks)
            return screenNothing();
        // Turns a task with a bool into one without a result. The inner task is a parameter and
        // not a capture, because parameters live in the coroutine's frame while captures would go
        // with the temporary lambda at the end of this statement.
        return [](QCoro::Task<bool> t) -> QCoro::Task<> { (void)co_await std::move(t); }(blocks->dismissAllCheckins());
    };
    a.onStudyListItem = [self](CycleListNext item) -> QCoro::Task<> { return self ? self->studyListItem(std::move(item)) : screenNothing(); };
    a.onListItemDone = [self](CycleListNext item) -> QCoro::Task<> { return self ? self->markListItemDone(std::move(item)) : screenNothing(); };
    a.onOpenGroup = [self](StudyCycleGroup g) -> QCoro::Task<> { return self ? self->openGroup(std::move(g)) : screenNothing(); };
    a.onResolveDeadline = [self](StudyCycleGroup g) -> QCoro::Task<> { return self ? self->resolveDeadline(std::move(g)) : screenNothing(); };
    a.onCreateGroup = [self]() -> QCoro::Task<> { return self ? self->createGroup() : screenNothing(); };
    a.onOpenWindows = [self]() -> QCoro::Task<> { return self ? self->openWindows(false) : screenNothing(); };
    a.onOpenDashboard = [self]() -> QCoro::Task<> { return self ? openCycleDashboard(self) : screenNothing(); };
    a.onOpenDistribution = [self]() -> QCoro::Task<> { return self ? self->openDistribution() : screenNothing(); };
    a.onHowItWorks = [self]() -> QCoro::Task<> { return self ? CycleHowItWorks::show(self) : screenNothing(); };
    a.onRefresh = [self]() -> QCoro::Task<> { return self ? self->refreshAll() : screenNothing(); };
    // A snapshot and not a live value. It stays current because rebuildBody() makes a new table on
    // each change signal of either controller.
    a.busy = (m_blocks && m_blocks->busy()) || (m_cycle && m_cycle->busy());
    return a;
}

} // namespace kelvra

#include "moc_study_cycle_screen.cpp"
