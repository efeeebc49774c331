/*
 * Runs one sitting of an exam: loads it, shows the questions, hands them in and moves on to the
 * results or the waiting page. The load ends in a route change, an error view or
 * createController(), which builds the widgets around one controller. From then on the
 * controller's changed signal drives onUpdate(), which starts the reactions meant to happen once,
 * guarded by flags, and then redraw(), which brings the widgets in line with the controller's
 * phase. Dialogs, loading and hand-in are coroutines that hold the screen by QPointer, since the
 * page may be deleted while they wait. go() and the destructor end everything through close().
 */
#include "features/screens/simulations/screens/simulation_exam_screen.h"

#include "core/services/app_tour_service.h"
#include "core/services/pdf/controllers/questions_pdf_controller.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/desktop_dialog.h"
#include "core/services/figure_bytes.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "core/widgets/fullscreen_overlay.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "features/screens/simulations/adapters/simulation_question_adapter.h"
#include "features/screens/simulations/controllers/exam_live_progress_feed.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/screens/exam_loader.h"
#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/exam/exam_answered_bar.h"
#include "features/screens/simulations/widgets/exam/exam_bottom_bar.h"
#include "features/screens/simulations/widgets/exam/exam_clock_label.h"
#include "features/screens/simulations/widgets/exam/exam_collapsible_panel.h"
#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"
#include "features/screens/simulations/widgets/exam/exam_error_view.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress_strip.h"
#include "features/screens/simulations/widgets/exam/exam_question_list.h"
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"
#include "features/screens/simulations/widgets/exam/exam_submit_dialog.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"
#include "features/screens/simulations/widgets/exam/exam_submitting_overlay.h"
#include "features/screens/simulations/widgets/exam/exam_sync_indicator.h"
#include "platform/async/async.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/ui/guided_tour.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/tokens.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kScreenInfoGlyph = 0xE0F9;
constexpr char32_t kScreenLeaveGlyph = 0xE048;    // arrow-left
constexpr char32_t kScreenPrintGlyph = 0xE0CC;    // file-text
constexpr char32_t kScreenSettingsGlyph = 0xE154; // settings
constexpr char32_t kScreenPrevGlyph = 0xE06E;
constexpr char32_t kScreenNextGlyph = 0xE06F;
// Passed as maxHeightFraction: the info sheet may cover at most nine tenths of the height.
constexpr qreal kScreenSheetHeight = 0.9;
constexpr qreal kScreenBarIcon = 20;
constexpr auto kScreenTimeUpToast = std::chrono::seconds(4);
constexpr auto kScreenClosedToast = std::chrono::seconds(5);

// The two phases in which the answers have been handed in. Submitting and timeUp are not among
// them, so the app bar stays and no navigation is scheduled until the hand-in has gone through.
bool isHandedInScreen(SimulationExamPhase phase)
{
    return phase == SimulationExamPhase::waitingRoom || phase == SimulationExamPhase::completed;
}
} // namespace

// The clock is taken from m_parts, because the parameter has already been moved from at that
// point. Members are initialised in the order of their declaration, so m_parts has to stay
// declared before m_timers in the class.
SimulationExamScreen::SimulationExamScreen(QString roomId, SimulationExamScreenParts parts, QWidget *parent)
    : QWidget(parent), m_roomId(std::move(roomId)), m_parts(std::move(parts)),
      m_timers(m_parts.timers ? *m_parts.timers : TimerSource::system()), m_display(std::make_unique<QuestionsDisplayNotifier>()),
      m_liveProgress(new ExamLiveProgress(this))
{
    setObjectName(QStringLiteral("SimulationExamScreen"));
    // A controller without a clock of its own gets the screen's, so that a test's manual clock
    // drives both the exam and the navigation timers.
    if (!m_parts.controller.timers)
        m_parts.controller.timers = &m_timers;
    if (!m_parts.prefetch)
        m_parts.prefetch = [](const QStringList &urls) { FigureBytes::instance().prefetch(urls); };
    m_display->load();
    // A display change can need a new app bar as well as new colours; redraw() covers both, since
    // it begins with applyLayout(), which compares the bar's key. Before the exam view exists
    // redraw() returns early and just the repaint is left.
    connect(m_display.get(), &QuestionsDisplayNotifier::changed, this, [this] {
        redraw();
        update();
    });
    // Back is the screen's own while the exam shows; loading and the error view let it pass.
    m_popScope = new PopScope(this);
    m_popScope->setCanPop([this] { return !m_controller || !m_examView; });
    // With didPop false the pop was held back and the student is asked first; with true the page
    // is already leaving and there is nothing left to ask.
    connect(m_popScope, &PopScope::popInvoked, this, [this](bool didPop) {
        if (!didPop)
            handleBack();
    });
    showLoading();
    // Once the page is on the router: what the load leads to may navigate or toast.
    QTimer::singleShot(0, this, [this] { loadExam(); });
}

SimulationExamScreen::~SimulationExamScreen()
{
    // Does nothing when go() has already closed the screen. The explicit delete below is needed
    // because QWidget's destructor, which would delete the children, runs only after the members
    // are destroyed, and the controller and the display settings are members.
    close();
    // The views read the controller, the models and the display settings: they go first.
    delete m_examView;
}

// ---- loading --------------------------------------------------------------------------

void SimulationExamScreen::loadExam()
{
    // Also the error view's retry: doLoadExam() forgets the last error code and brings the loading
    // view back before it asks again.
    fireAndForget(doLoadExam(), "exam load");
}

// Of the five outcomes only an exam goes past the switch. The two route changes leave m_loading
// set, so the screen never passes through an error or an exam on its way out.
QCoro::Task<> SimulationExamScreen::doLoadExam()
{
    if (!isOpen())
        co_return;
    m_loading = true;
    m_errorCode.reset();
    showLoading();
    const QPointer<SimulationExamScreen> self(this);
    ExamLoadOutcome outcome = co_await ExamLoader::load(m_roomId, self.data(), m_parts.prefetch);
    // The page may have been deleted or closed during the wait. self is tested first, because
    // isOpen() and the members below may be touched only while the object is alive.
    if (!self || !isOpen())
        co_return;
    switch (outcome.kind) {
    case ExamLoadOutcome::Kind::gone: co_return;
    case ExamLoadOutcome::Kind::results:
        // The loading view stays until the route changes.
        go(QStringLiteral("/simulations/results/") + m_roomId);
        co_return;
    case ExamLoadOutcome::Kind::waiting: go(QStringLiteral("/simulations/waiting-results/") + m_roomId); co_return;
    // The code is stored before showError(), which reads it; an outcome without a code gives the
    // error view an empty string.
    case ExamLoadOutcome::Kind::error:
        m_loading = false;
        m_errorCode = outcome.errorCode;
        showError();
        co_return;
    case ExamLoadOutcome::Kind::exam: break;
    }
    createController(std::move(outcome.setup));
    // An exam from the cache is shown at once, and the server is asked in the background; its
    // answers are merged into the running controller instead of holding up the start.
    if (outcome.fromCache)
        fireAndForget(refreshFromServer(), "exam refresh");
}

void SimulationExamScreen::createController(SimulationExamSetup setup)
{
    // Taken from setup while it is still whole: the widgets' question models, stored by question
    // id, and the start time. Two lines further down setup is moved into the controller and must
    // not be read again.
    for (const SimulationQuestion &q : std::as_const(setup.questions))
        m_models.insert(q.id, SimulationQuestionAdapter::toQuestionModel(q));
    m_startedAt = setup.startedAt;
    // The order from here matters: the controller exists before the views that read it, and the
    // views exist before the onUpdate() at the end, whose redraw() addresses them.
    m_controller = std::make_unique<SimulationExamController>(std::move(setup), m_parts.controller);
    connect(m_controller.get(), &SimulationExamController::changed, this, &SimulationExamScreen::onUpdate);
    m_loading = false;
    buildExamView();
    startPreStartTicker();
    // Solo exams, and rooms that do not show progress, get no feed. The strip is built for them
    // too, but stays hidden as long as m_liveProgress has no members.
    if (!m_controller->isSolo() && m_controller->showProgress())
        startLiveProgress();
    // A controller made after the time ran out starts in timeUp without telling anyone:
    // its reaction runs now, so the exam is handed in at once.
    onUpdate();
}

QCoro::Task<> SimulationExamScreen::refreshFromServer()
{
    const QPointer<SimulationExamScreen> self(this);
    const ExamRefreshOutcome outcome = co_await ExamLoader::refresh(m_roomId, self.data());
    // The controller is checked as well as the screen, since the merge needs one. Outcomes other
    // than waiting and merge change nothing, and the student goes on with the cached exam.
    if (!self || !isOpen() || !m_controller)
        co_return;
    if (outcome.kind == ExamRefreshOutcome::Kind::waiting)
        go(QStringLiteral("/simulations/waiting-results/") + m_roomId);
    else if (outcome.kind == ExamRefreshOutcome::Kind::merge)
        m_controller->mergeServer(outcome.answers);
}

void SimulationExamScreen::go(const QString &location)
{
    // Without a router the call does nothing and the screen stays open. If the router keeps this
    // page on its stack, the screen stays open too, which is what lets navigateAfterSubmit() be
    // tried again.
    Router *router = Router::of(this);
    if (!router)
        return;
    router->go(location);
    // Off the stack now: the page is deleted later, and nothing may run before that.
    if (!Router::of(this))
        close();
}

// ---- timers before and during the exam ------------------------------------------------

int SimulationExamScreen::secondsUntilStart() const
{
    // Reads 0 before there is a controller, the same as for an exam that has begun, so callers
    // need no separate check.
    return m_controller ? ExamScreenRules::secondsUntilStart(m_startedAt, SimulationClock::now()) : 0;
}

void SimulationExamScreen::startPreStartTicker()
{
    // An exam that has already begun needs no ticker, and m_preStart stays empty.
    if (secondsUntilStart() == 0)
        return;
    // The handle in m_preStart keeps the ticker going; resetting it, here or in close(), stops it.
    m_preStart = m_timers.repeating(kPreStartTick, [this] { preStartTick(); });
}

void SimulationExamScreen::preStartTick()
{
    if (!isOpen()) {
        m_preStart.reset();
        return;
    }
    // Once less than a second is left the ticker stops itself and the controller takes its clock
    // anew. The redraw() that follows removes the overlay: with 1 second left it still shows 1,
    // with 0 it is hidden and deleted.
    if (secondsUntilStart() < 1) {
        m_preStart.reset();
        if (m_controller)
            m_controller->resyncClock();
    }
    redraw();
}

void SimulationExamScreen::startLiveProgress()
{
    // The others' answers come over the room's channel, until the screen closes (also
    // after the hand-in).
    m_liveFeed = std::make_unique<ExamLiveProgressFeed>(m_roomId, m_liveProgress, m_timers);
}

QHash<QString, double> SimulationExamScreen::probeVisibility() const
{
    // Empty without a list to measure, and also with one question at a time, by the same rule that
    // applyLayout() uses when it gives the controller its probe.
    if (!m_controller || !m_body || m_layout.questions == ExamQuestionsLayout::page)
        return {};
    return m_body->probe();
}

// ---- the controller's phases -----------------------------------------------------------

void SimulationExamScreen::onUpdate()
{
    // Runs for every changed signal and once from createController(). The order is time up, then
    // handed in, then the tour, then the drawing, so redraw() shows the state that the reactions
    // before it have left.
    if (!isOpen() || !m_controller)
        return;
    const SimulationExamPhase phase = m_controller->phase();
    if (phase == SimulationExamPhase::timeUp && !m_timeUpHandled) {
        // Set before the call: submitting can make the controller signal again while
        // handleTimeUp() is still running, and that nested onUpdate() must not hand in a second
        // time.
        m_timeUpHandled = true;
        handleTimeUp();
    }
    if (!m_controller)
        return;
    // The phase is read again and not taken from the variable above, because handleTimeUp() runs
    // the hand-in up to its first suspension and may already have moved the controller on.
    if (isHandedInScreen(m_controller->phase())) {
        warnIfClosed();
        schedulePostSubmitNavigation();
    }
    const SimulationExamPhase now = m_controller->phase();
    // The test for total() > 0 keeps an exam without questions, where 0 of 0 are answered, from
    // counting as complete. With 10 questions the check happens at the update that finds
    // answered() at 10, and m_tourChecked stops it from coming back if an answer is cleared and
    // given again.
    if (!m_tourChecked && !isHandedInScreen(now) && now != SimulationExamPhase::submitting && m_controller->total() > 0
        && m_controller->answered() == m_controller->total()) {
        m_tourChecked = true;
        checkSubmitTour();
    }
    redraw();
}

void SimulationExamScreen::handleTimeUp()
{
    // Unlike doSubmitRequest(), no confirmation is asked: the message tells the student what is
    // happening and the hand-in starts at once.
    AppMessage::error(this, QStringLiteral("Tempo esgotado! Enviando suas respostas..."), {.duration = kScreenTimeUpToast});
    fireAndForget(doHandleTimeUp(), "exam time up");
}

QCoro::Task<> SimulationExamScreen::doHandleTimeUp()
{
    const QPointer<SimulationExamScreen> self(this);
    const QPointer<SimulationExamController> controller = m_controller.get();
    std::optional<SubmitResultData> result = co_await controller->submit();
    if (!self || !isOpen())
        co_return;
    if (result) {
        // The phase change may already have scheduled the navigation through onUpdate(), in which
        // case the call below returns early. Storing the result still counts:
        // navigateAfterSubmit() asks it whether the results are ready.
        m_submitResult = std::move(result);
        warnIfClosed();
        schedulePostSubmitNavigation();
        co_return;
    }
    // Handing in failed: the student is told, and may hand in again from the exam.
    showSubmitFailure();
}

void SimulationExamScreen::warnIfClosed()
{
    // Called from onUpdate() and from both hand-in paths, in whichever order they come;
    // m_closedWarned keeps it to a single message.
    if (m_closedWarned || !isOpen() || !m_controller || !m_controller->closedByServer())
        return;
    m_closedWarned = true;
    AppMessage::info(this, QStringLiteral("A prova foi encerrada. Valem as respostas que já estavam salvas."),
                     {.title = QStringLiteral("Prova entregue"), .duration = kScreenClosedToast});
}

// ---- handing in -----------------------------------------------------------------------

void SimulationExamScreen::handleSubmitRequest()
{
    fireAndForget(doSubmitRequest(), "exam hand-in");
}

QCoro::Task<> SimulationExamScreen::doSubmitRequest()
{
    if (!isOpen() || !m_controller)
        co_return;
    AppMessage::dismissAll();
    const QPointer<SimulationExamScreen> self(this);
    // The counts are those of the moment the dialog opens. It may stay up for long, so the screen
    // and the controller are checked again before anything is handed in.
    const bool yes = co_await ExamSubmitDialog::ask(this, m_controller->answered(), m_controller->total(), m_controller->pending());
    if (!yes || !self || !isOpen() || !m_controller)
        co_return;
    const QPointer<SimulationExamController> controller = m_controller.get();
    std::optional<SubmitResultData> result = co_await controller->submit();
    if (!self || !isOpen())
        co_return;
    // No result means that nothing is scheduled: the exam stays open and the student may try
    // again.
    if (!result) {
        showSubmitFailure();
        co_return;
    }
    m_submitResult = std::move(result);
    warnIfClosed();
    schedulePostSubmitNavigation();
}

void SimulationExamScreen::showSubmitFailure()
{
    // Speaks up only in the error phase, so a hand-in that brought no result for another reason
    // passes without a message. A known code is turned into its text; without one the general
    // sentence is used.
    if (!m_controller || m_controller->phase() != SimulationExamPhase::error)
        return;
    const auto &code = m_controller->errorCode();
    AppMessage::error(this, code ? toSimulationErrorMessage(*code) : QStringLiteral("Erro ao enviar respostas."),
                      {.title = QStringLiteral("Falha ao enviar")});
}

void SimulationExamScreen::schedulePostSubmitNavigation()
{
    // May be called several times for one hand-in, by onUpdate() and by the coroutine that
    // submitted. The first call that finds the exam handed in sets m_navScheduled, and the later
    // ones do nothing.
    if (!isOpen() || m_navScheduled || !m_controller || !isHandedInScreen(m_controller->phase()))
        return;
    m_navScheduled = true;
    // Kept in a member that close() leaves alone, so the hold goes on past the route change, for
    // as long as this page exists.
    m_celebrationHold = CelebrationHold::instance().hold();
    // The next page is built (and starts loading) now, behind "Respostas enviadas!": when the
    // pause ends the results open with their result at hand.
    if (Router *router = Router::of(this)) {
        // Either source is enough: the answer to the hand-in may say that the results are ready,
        // or the controller may have reached completed by itself. The same test is made again when
        // the pause ends, as the state can change in between.
        const bool ready = (m_submitResult && m_submitResult->resultsReady())
                        || (m_controller && m_controller->phase() == SimulationExamPhase::completed);
        // The + 1 matches the count that navigateAfterSubmit() will use. With m_navAttempts at 0
        // the page is prepared for attempt 1; the first real attempt raises the count to 1 before
        // it asks for its target, so the same state gives the same location.
        router->prebuild(ExamScreenRules::navigationTarget(m_roomId, ready, router->location(), m_navAttempts + 1));
    }
    m_navOnce = m_timers.singleShot(kNavigateAfter, [this] { navigateAfterSubmit(); });
    // Repeats for as long as the page stays on the router. Once go() has taken it off, close()
    // resets both timers and the attempts end.
    m_navRepeat = m_timers.repeating(kNavigateRetry, [this] {
        if (!isOpen()) {
            m_navRepeat.reset();
            return;
        }
        navigateAfterSubmit();
    });
}

void SimulationExamScreen::navigateAfterSubmit()
{
    // Reached from both timers, from the button of the submitted overlay and from back after the
    // hand-in. Each of these counts as an attempt, and navigationTarget() is given the count.
    if (!isOpen())
        return;
    const bool ready = (m_submitResult && m_submitResult->resultsReady())
                    || (m_controller && m_controller->phase() == SimulationExamPhase::completed);
    ++m_navAttempts;
    Router *router = Router::of(this);
    // Without a router the location is passed as empty, and go() then does nothing.
    const QString target = ExamScreenRules::navigationTarget(m_roomId, ready, router ? router->location() : QString(), m_navAttempts);
    go(target);
}

// ---- the first-time hand-in tour ------------------------------------------------------

ui::GuidedTour *SimulationExamScreen::tour() const
{
    return m_tour;
}

QWidget *SimulationExamScreen::infoButton() const
{
    return m_info;
}

FullscreenCountdownOverlay *SimulationExamScreen::countdown() const
{
    return m_countdown;
}

ExamSubmittingOverlay *SimulationExamScreen::submittingOverlay() const
{
    return m_submitting;
}

ExamSubmittedOverlay *SimulationExamScreen::submittedOverlay() const
{
    return m_submitted;
}

ExamErrorView *SimulationExamScreen::errorView() const
{
    return m_errorView;
}

CustomAppBar *SimulationExamScreen::appBar() const
{
    return m_appBar;
}

ExamQuestionList *SimulationExamScreen::body() const
{
    return m_body;
}

ExamCollapsiblePanel *SimulationExamScreen::collapsiblePanel() const
{
    return m_panel;
}

ExamSidePanel *SimulationExamScreen::sidePanel() const
{
    // The panel sits inside the collapsible one, so before the exam view is built there is none
    // and the result is null.
    return m_panel ? m_panel->panel() : nullptr;
}

ExamNarrowGridNotice *SimulationExamScreen::narrowGridNotice() const
{
    return m_notice;
}

ExamBottomBar *SimulationExamScreen::bottomBar() const
{
    return m_bottomBar;
}

ExamNavButton *SimulationExamScreen::previousButton() const
{
    // Null unless the layout is wide with a single column: buildAppBar() makes the two arrow
    // buttons for that case alone.
    return m_prevButton;
}

ExamNavButton *SimulationExamScreen::nextButton() const
{
    return m_nextButton;
}

QWidget *SimulationExamScreen::keyScope() const
{
    // The widget that holds the keyboard focus for the exam; null while loading and behind the
    // error view.
    return m_examView;
}

QStringList SimulationExamScreen::appBarActions() const
{
    QStringList names;
    if (!m_appBar)
        return names;
    // Finds the widgets that mark() in buildAppBar() has tagged, so the divider and the leave
    // button are not listed. isHidden() tells only whether a widget was hidden itself, so the
    // names come out even when the window is not on display.
    for (QWidget *w : m_appBar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->property("examAction").toBool() && !w->isHidden())
            names << w->accessibleName();
    return names;
}

void SimulationExamScreen::checkSubmitTour()
{
    // Asked before anything is scheduled: a student who has finished this tour once does not get
    // it again.
    if (!AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kSimSubmit)))
        return;
    const QPointer<SimulationExamScreen> self(this);
    // After this frame, once the app bar is laid out.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isOpen() || self->m_tour)
            return;
        // The wide layout has no info button in the bar: a step without its target would
        // show in the middle of the window, so the tour waits for a later exam.
        QWidget *target = self->m_info;
        if (self->width() >= kWideLayout || !target || !target->isVisible())
            return;
        // The target is looked up anew at each call and not captured, because buildAppBar()
        // replaces the info button when the width, the column setting or the dark mode changes. In
        // the wide layout the lookup gives null.
        const auto find = [self]() -> QWidget * { return self ? self->m_info.data() : nullptr; };
        QList<ui::GuidedTourStep> steps{
            {find, QStringLiteral("Enviar respostas"),
             QStringLiteral("Você respondeu todas as questões! Clique aqui para ver o resumo e finalizar o simulado.")}};
        // The single step offers just the done button, as there is nothing to go back or forward
        // to.
        self->m_tour = ui::GuidedTour::start(self, steps, [](int) {
            return ui::GuidedTourButtons{.previous = false, .next = false, .done = true};
        });
        if (!self->m_tour)
            return;
        // Finishing and dismissing both mark the tour as seen. Leaving the exam does not, since
        // close() cuts these connections first.
        connect(self->m_tour, &ui::GuidedTour::finished, self, &SimulationExamScreen::onSubmitTourDone);
        connect(self->m_tour, &ui::GuidedTour::dismissed, self, &SimulationExamScreen::onSubmitTourDone);
    });
}

void SimulationExamScreen::onSubmitTourDone()
{
    AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kSimSubmit));
}

// ---- closing --------------------------------------------------------------------------

void SimulationExamScreen::close()
{
    // Called by go() and again by the destructor; the second call returns here.
    if (m_closed)
        return;
    // Raised before the other steps, so that a call which comes back into close() from one of them
    // ends at once.
    m_closed = true;
    // Nothing of the others' progress reaches the strip once the screen closes, not even
    // while the controller's last flush waits.
    m_liveFeed.reset();
    if (m_controller) {
        // The order keeps the views out of it: first the probe is taken away, then the signal is
        // cut, and only then is the controller disposed of, so nothing it still signals reaches
        // onUpdate(). The object itself is kept, because the widgets go on reading it until the
        // destructor deletes them.
        m_controller->setVisibilityProbe({});
        disconnect(m_controller.get(), &SimulationExamController::changed, this, &SimulationExamScreen::onUpdate);
        m_controller->dispose();
    }
    m_navOnce.reset();
    m_navRepeat.reset();
    m_preStart.reset();
    m_strikeTimer.reset();
    m_strikeArmed = false;
    // buildExamView() installed the filter on the whole application; if the exam never opened,
    // removing it has no effect.
    qApp->removeEventFilter(this);
    if (m_tour) {
        // Leaving the exam is no answer to the tour: it stays unseen.
        disconnect(m_tour, nullptr, this, nullptr);
        m_tour->deleteLater();
    }
}

// ---- what is shown --------------------------------------------------------------------

void SimulationExamScreen::showLoading()
{
    if (m_errorView) {
        m_errorView->hide();
        // deleteLater() and not delete: the retry callback belongs to this view and leads straight
        // here, so the view can still be in the middle of its own click.
        m_errorView->deleteLater();
        m_errorView = nullptr;
    }
    // The constructor and doLoadExam() both come through here; the second call finds the view
    // already made and just shows it again.
    if (!m_loadingView)
        m_loadingView = FullscreenOverlay::loading(this);
    m_loadingView->show();
    m_loadingView->raise();
}

void SimulationExamScreen::showError()
{
    dropLoadingView();
    // No earlier error view can be left at this point, as showLoading() removes it at the start of
    // every load. Its retry runs the load from the beginning.
    m_errorView = new ExamErrorView(m_errorCode.value_or(QString()), [this] { loadExam(); }, this);
    m_errorView->setGeometry(rect());
    m_errorView->show();
}

void SimulationExamScreen::dropLoadingView()
{
    if (m_loadingView) {
        m_loadingView->hide();
        m_loadingView->deleteLater();
        m_loadingView = nullptr;
    }
}

void SimulationExamScreen::buildExamView()
{
    // Builds what stays for the whole exam. The app bar is not among it: applyLayout() makes that
    // one and replaces it when needed, while the question list and the panels are only shown,
    // hidden or rearranged.
    dropLoadingView();
    m_examView = new QuestionsThemeScope(m_display.get(), this);
    m_examView->setObjectName(QStringLiteral("exam-keys"));
    m_examView->setAccessibleName(QStringLiteral("exam-keys"));
    // Without a focus policy of its own a plain container would refuse clicks and Tab; it takes
    // the keys whenever no control inside it has them.
    m_examView->setFocusPolicy(Qt::StrongFocus);
    auto *column = new QWidget;
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    SimulationExamController *c = m_controller.get();
    // Made before the app bar and given to the column for now; buildAppBar() moves this one
    // indicator into each new bar.
    m_sync = new ExamSyncIndicator(c, width() < kWideLayout);
    m_sync->setParent(column);

    // Below the bar: the content column and, in the wide layout, the side panel.
    m_bodyRow = new QWidget;
    m_bodyRow->setObjectName(QStringLiteral("examBodyRow"));
    auto *row = new QHBoxLayout(m_bodyRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *content = new QWidget;
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(0);
    m_strip = new ExamLiveProgressStrip(m_liveProgress, c->total());
    contentColumn->addWidget(m_strip);
    m_answered = new ExamAnsweredBar(c);
    contentColumn->addWidget(m_answered);
    m_notice = new ExamNarrowGridNotice;
    // The notice, the bottom bar and the side panel start hidden. applyLayout() shows those that
    // belong to the chosen arrangement.
    m_notice->hide();
    contentColumn->addWidget(m_notice);
    m_body = new ExamQuestionList(c, &m_models);
    contentColumn->addWidget(m_body, 1);
    m_bottomBar = new ExamBottomBar(c);
    m_bottomBar->hide();
    contentColumn->addWidget(m_bottomBar);
    row->addWidget(content, 1);
    // The panel's hand-in goes through the same confirmation as the info sheet's, and a tap on a
    // question number scrolls the list to it.
    m_panel = new ExamCollapsiblePanel(c, [this] { handleSubmitRequest(); }, [this](int index) { scrollToQuestion(index); });
    m_panel->onToggle = [this] { togglePanel(); };
    m_panel->setExpanded(m_panelExpanded, false);
    m_panel->hide();
    row->addWidget(m_panel);
    // Hidden during the hand-in, it keeps its place: the app bar stays at the top.
    QSizePolicy bodyPolicy = m_bodyRow->sizePolicy();
    bodyPolicy.setRetainSizeWhenHidden(true);
    m_bodyRow->setSizePolicy(bodyPolicy);
    m_column->addWidget(m_bodyRow, 1);
    m_examView->setChild(column);
    m_examView->setGeometry(rect());
    m_examView->show();
    // On the application and not on the exam view, so that a letter or an arrow is seen before the
    // focused control inside the exam gets it. eventFilter() then narrows it down to this exam's
    // widgets.
    qApp->installEventFilter(this);
    // The first call also builds the app bar, which redraw() uses without checking for null.
    applyLayout();
    redraw();
    takeKeys();
}

void SimulationExamScreen::buildAppBar()
{
    SimulationExamController *c = m_controller.get();
    const QuestionsDisplaySettings &st = m_display->settings();
    const bool wide = m_layout.wide;
    const bool oneColumn = st.examSingleColumn;
    // The key of what the bar is built from: wide, single column, dark. A wide, single-column,
    // light bar gives "110"; switching to dark makes it "111", and applyLayout() sees the
    // difference and builds a new one.
    m_barFor = QStringLiteral("%1%2%3").arg(wide).arg(oneColumn).arg(m_display->isDark());
    // The new bar goes in at the old one's place, or at the top the first time, so it stays above
    // the body row.
    const int at = m_appBar ? m_column->indexOf(m_appBar) : 0;
    if (m_appBar) {
        // The indicator stays; everything else goes with the old bar.
        m_sync->setParent(m_column->parentWidget());
        m_sync->hide();
        m_appBar->hide();
        m_appBar->deleteLater();
    }
    // The colours are read once and copied into the bar and its buttons. They do not follow a
    // later change by themselves, which is why the dark mode is part of the key.
    const QColor icon = m_display->textPrimary();
    // The property makes a widget count in appBarActions(), and the name is what that list
    // returns. Handing the widget back lets the call stand inside the list of actions.
    const auto mark = [](QWidget *w, const QString &name) {
        w->setProperty("examAction", true);
        w->setAccessibleName(name);
        return w;
    };
    const auto iconButton = [&](char32_t glyph, const QString &tip, std::function<void()> action) {
        auto *b = new AppBarIconButton(glyph, tip);
        b->setIcon(kScreenBarIcon, icon);
        b->onPressed = std::move(action);
        mark(b, tip);
        return b;
    };
    QList<QWidget *> actions;
    m_sync->setCompact(!wide);
    // Needed each time: the indicator was hidden when it was taken out of the old bar, and a
    // widget hidden explicitly does not reappear with its new parent.
    m_sync->show();
    actions << mark(m_sync, QStringLiteral("Sincronização"));
    // The old buttons go with the old bar. Cleared here, redraw() skips them in the layouts that
    // have no arrows.
    m_prevButton = nullptr;
    m_nextButton = nullptr;
    if (wide && oneColumn) {
        m_prevButton = new ExamNavButton(kScreenPrevGlyph, QStringLiteral("Retornar"), true);
        m_prevButton->onPressed = [this] { navigatePrev(); };
        m_nextButton = new ExamNavButton(kScreenNextGlyph, QStringLiteral("Avançar"), false);
        m_nextButton->onPressed = [this] { navigateNext(); };
        m_prevButton->setColors(m_display->textSecondary());
        m_nextButton->setColors(m_display->textSecondary());
        actions << mark(m_prevButton, QStringLiteral("Retornar")) << mark(m_nextButton, QStringLiteral("Avançar"));
        auto *divider = new QWidget;
        divider->setFixedSize(ui::space::Gap, ui::space::Px24);
        divider->setAutoFillBackground(false);
        divider->setStyleSheet(QString());
        auto *line = new QWidget(divider);
        // Sits at Gap minus Hairline, so the line ends exactly at the divider's right edge and the
        // rest of the gap is empty space before it.
        line->setGeometry(ui::space::Gap - ui::space::Hairline, 0, ui::space::Hairline, ui::space::Px24);
        line->setAutoFillBackground(true);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, m_display->borderSubtle());
        line->setPalette(pal);
        actions << divider;
    }
    const QColor barColour = m_display->scaffoldBackground();
    if (!wide)
        actions << mark(new ExamClockLabel(c, barColour), QStringLiteral("Tempo restante"));
    // Printing is offered in solo exams only; in a group room the button is not made.
    if (c->isSolo())
        actions << iconButton(kScreenPrintGlyph, QStringLiteral("Imprimir a prova (PDF)"), [this] {
            if (m_controller)
                fireAndForget(QuestionsPdfController::fromSimulation(this, m_controller->questions(), m_controller->title()), "exam print");
        });
    actions << iconButton(kScreenSettingsGlyph, QStringLiteral("Configurações de exibição"), [this] {
        showQuestionsSettings(this, m_display.get(), true);
    });
    // Null means that the bar has no info button, which is one of the things checkSubmitTour()
    // tests before it starts.
    m_info = nullptr;
    if (!wide) {
        m_info = iconButton(kScreenInfoGlyph, QStringLiteral("Detalhes da prova"), [this] { showInfoSheet(); });
        actions << m_info;
    }
    auto *leave = new AppBarIconButton(kScreenLeaveGlyph, QStringLiteral("Sair da prova"));
    leave->setIcon(kScreenBarIcon, icon);
    leave->setAccessibleName(QStringLiteral("Sair da prova"));
    // The same path as the system's back, so the button asks for confirmation during the exam and
    // goes on to the results after the hand-in.
    leave->onPressed = [this] { handleBack(); };
    CustomAppBarOptions bar;
    bar.title = c->title();
    bar.showBack = false;
    bar.leading = leave;
    bar.showAiButton = false;
    bar.bottomBorder = true;
    // The styles are functions that the bar may call long after this method has returned, so they
    // hold their colours by value.
    bar.background = [barColour](const QWidget *) { return barColour; };
    const QColor title = m_display->textPrimary();
    bar.titleStyle = [title](const QWidget *) { return AppBarTitleStyle{ui::textStyle(ui::FontRole::TitleLarge), title}; };
    bar.iconColor = [icon](const QWidget *) { return icon; };
    bar.actions = actions;
    m_appBar = new CustomAppBar(std::move(bar));
    m_column->insertWidget(at, m_appBar);
}

void SimulationExamScreen::applyLayout()
{
    // Cheap to call often: redraw(), a resize and the panel's toggle all come here, and the
    // widgets are rearranged only when the choice differs from the last one.
    if (!m_controller || !m_examView)
        return;
    const QuestionsDisplaySettings &st = m_display->settings();
    const ExamLayoutChoice choice =
        ExamScreenRules::chooseLayout(width(), st.mobileViewMode == QuestionsViewMode::page, st.examSingleColumn, m_panelExpanded);
    // m_layoutApplied forces the first pass, when the choice may happen to equal the default
    // m_layout although no widget has been arranged yet.
    const bool changed = !m_layoutApplied || !(choice == m_layout);
    // Stored before the bar is built, because buildAppBar() reads m_layout.wide.
    m_layout = choice;
    // Compared apart from the layout: a change to dark needs a new bar while the arrangement stays
    // the same.
    if (m_barFor != QStringLiteral("%1%2%3").arg(choice.wide).arg(st.examSingleColumn).arg(m_display->isDark()))
        buildAppBar();
    if (!changed)
        return;
    m_layoutApplied = true;
    m_body->setArrangement(choice.questions, choice.wide ? kListCap : 0);
    m_notice->setVisible(choice.narrowGridNotice);
    m_bottomBar->setVisible(choice.questions == ExamQuestionsLayout::page);
    m_panel->setVisible(choice.wide);
    // The probe measures the list and the grid; one question at a time has nothing to weigh.
    if (choice.questions == ExamQuestionsLayout::page) {
        m_controller->setVisibilityProbe({});
    } else {
        // The controller keeps this function, and the destructor deletes the list before the
        // controller goes, so the list is held by QPointer and a late call gets an empty result.
        const QPointer<ExamQuestionList> body = m_body;
        m_controller->setVisibilityProbe([body] { return body ? body->probe() : QHash<QString, double>(); });
    }
}

void SimulationExamScreen::togglePanel()
{
    // The flag lives on the screen because chooseLayout() takes it too: opening or closing the
    // panel changes the room for the questions and can change their arrangement.
    m_panelExpanded = !m_panelExpanded;
    if (m_panel)
        m_panel->setExpanded(m_panelExpanded);
    applyLayout();
    redraw();
}

void SimulationExamScreen::redraw()
{
    if (!isOpen() || !m_controller || !m_examView)
        return;
    // Comes first, as it may replace the app bar and the arrow buttons that are used below.
    applyLayout();
    const SimulationExamPhase phase = m_controller->phase();
    const bool handedIn = isHandedInScreen(phase);
    const bool submitting = phase == SimulationExamPhase::submitting;
    m_appBar->setVisible(!handedIn);
    m_answered->refresh();
    // The strip shows only while the exam is not handed in, somebody's progress is known and the
    // strip has some height.
    m_strip->setVisible(!handedIn && !m_liveProgress->members().isEmpty() && m_strip->height() > 0);
    // During the hand-in the questions are hidden but the app bar stays; after it both are gone
    // and the submitted overlay takes over.
    m_bodyRow->setVisible(!handedIn && !submitting);
    // On the page's plain colour the list scrolls by moving what is drawn: only the strip
    // that comes into view is painted.
    if (m_body->list()->backgroundColor() != m_display->scaffoldBackground())
        m_body->list()->setBackgroundColor(m_display->scaffoldBackground());
    m_body->refresh();
    // isVisibleTo() asks whether the bar would show if the screen did, so it is refreshed even
    // before the page appears, and skipped while the body row is hidden.
    if (m_bottomBar->isVisibleTo(this))
        m_bottomBar->refresh();
    if (m_layout.wide)
        m_panel->refresh();
    if (m_prevButton)
        m_prevButton->setActive(m_controller->currentIndex() > 0);
    if (m_nextButton)
        m_nextButton->setActive(m_controller->canGoNext());

    // Overlays, lowest first: countdown, submitting, submitted.
    const int seconds = secondsUntilStart();
    if (seconds > 0) {
        // Made at the first tick that needs it and then only given the new number. Its callback is
        // empty because preStartTick() ends the countdown, through the redraw() that finds 0
        // seconds.
        if (!m_countdown)
            m_countdown = new FullscreenCountdownOverlay(seconds, false, [] {}, this);
        m_countdown->setSecondsRemaining(seconds);
        m_countdown->show();
    } else if (m_countdown) {
        m_countdown->hide();
        m_countdown->deleteLater();
        m_countdown = nullptr;
    }
    if (submitting && !m_submitting) {
        m_submitting = new ExamSubmittingOverlay(this);
        m_submitting->setGeometry(rect());
        m_submitting->show();
        // Takes the focus off the exam, so keys typed during the hand-in do not go to the
        // questions. If the hand-in fails, the overlay goes and takeKeys() below brings the focus
        // back.
        m_submitting->setFocus();
    } else if (!submitting && m_submitting) {
        m_submitting->hide();
        m_submitting->deleteLater();
        m_submitting = nullptr;
    }
    if (handedIn) {
        const bool ready = phase == SimulationExamPhase::completed;
        if (!m_submitted) {
            m_submitted = new ExamSubmittedOverlay(ready, [this] { navigateAfterSubmit(); }, [this] { go(QStringLiteral("/hoje")); },
                                                   m_timers, this);
            m_submitted->setGeometry(rect());
            m_submitted->show();
        }
        // Set on every pass: the overlay may open in waitingRoom with the results not ready, and
        // the same one is told when the phase becomes completed.
        m_submitted->setResultsReady(ready);
    }
    placeOverlays();
    if (!submitting && !handedIn)
        takeKeys();
    update();
}

// ---- the keyboard ---------------------------------------------------------------------

void SimulationExamScreen::takeKeys()
{
    // While the page is not on display this does nothing; a later redraw() tries again.
    if (!m_examView || !isVisible())
        return;
    // Only when nothing above the exam holds the keys: a dialog, a sheet or the tour. The
    // page's own frames around the screen (the route's slot, the window) hold nothing, and
    // a control of the exam reached by Tab keeps the focus: the exam's keys reach it there
    // too, and Enter or Space acts on the control (the hand-in without a mouse).
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus->window() != window() || !focus->isAncestorOf(this)))
        return;
    m_examView->setFocus(Qt::OtherFocusReason);
}

bool SimulationExamScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_examView)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // isAncestorOf() stops at the border of a window, so keys typed in a separate dialog window
    // are not taken for the exam's.
    if (!w || (w != m_examView && !m_examView->isAncestorOf(w)))
        return false;
    // True consumes the key before the control sees it. A key that is turned down goes on to the
    // control and may pass here again on its way up through the parents, so onKey() must change
    // nothing in the cases where it returns false.
    return onKey(*static_cast<QKeyEvent *>(event));
}

const SimulationQuestion *SimulationExamScreen::keyTarget() const
{
    if (!m_controller || m_controller->total() == 0)
        return nullptr;
    // Where several questions can be in view, the keys act on the controller's active question.
    // With one at a time, or when no active question is known or found, they act on the current
    // one.
    const bool byLook = m_layout.wide || m_display->settings().mobileViewMode == QuestionsViewMode::list;
    if (byLook) {
        if (const std::optional<QString> &active = m_controller->activeQuestionId())
            for (const SimulationQuestion &q : m_controller->questions())
                if (q.id == *active)
                    return &q;
    }
    return &m_controller->current();
}

void SimulationExamScreen::disarmStrike()
{
    // The timer goes together with the flag, so the end of an old window cannot cancel a strike
    // armed later.
    m_strikeTimer.reset();
    m_strikeArmed = false;
}

bool SimulationExamScreen::onKey(const QKeyEvent &event)
{
    // Outside the active phases no key is taken, and the focused control gets it as usual.
    if (!m_controller || !m_controller->isActive())
        return false;
    // A key held down counts once; otherwise holding R would switch the flag on and off. Keys with
    // Ctrl, Meta or Alt are left to the shortcuts, while Shift makes no difference.
    if (event.type() != QEvent::KeyPress || event.isAutoRepeat())
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
        return false;
    const SimulationQuestion *target = keyTarget();
    if (!target)
        return false;
    // A copy, so the id passed to the controller does not depend on its question list while the
    // controller is changing.
    const QString questionId = target->id;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Left:
        disarmStrike();
        // In the wide layout the list scrolls along with the move; in the narrow one only the
        // controller's current question changes.
        if (m_layout.wide)
            navigatePrev();
        else
            m_controller->prev();
        return true;
    case Qt::Key_Right:
        disarmStrike();
        if (m_layout.wide)
            navigateNext();
        else
            m_controller->next();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        disarmStrike();
        m_controller->clearChoice(questionId);
        return true;
    case Qt::Key_R:
        disarmStrike();
        m_controller->toggleFlag(questionId);
        return true;
    case Qt::Key_X:
        // X alone changes no answer: it arms the next letter for kStrikeWindow. X then B within
        // that time strikes alternative B or restores it, and a second X replaces the timer, so
        // the window starts afresh.
        m_strikeArmed = true;
        m_strikeTimer = m_timers.singleShot(kStrikeWindow, [this] { disarmStrike(); });
        return true;
    default: break;
    }
    if (key < Qt::Key_A || key > Qt::Key_E)
        return false;
    // The codes from Key_A to Key_E follow one another, so A gives 0, C gives 2 and E gives 4. The
    // result is compared with orderIndex and not with the position in the list, so the order in
    // which the alternatives are stored does not matter.
    const qint64 order = key - Qt::Key_A;
    QString alternative;
    for (const SimulationAlternative &a : target->alternatives)
        if (a.orderIndex == order) {
            alternative = a.id;
            break;
        }
    // With four alternatives numbered 0 to 3, E finds nothing: the key is passed on, and an armed
    // strike stays armed until its time is over.
    if (alternative.isEmpty())
        return false;
    if (m_strikeArmed) {
        // Disarmed before it acts, so X is good for one letter and the next one answers again.
        disarmStrike();
        m_controller->toggleEliminated(questionId, alternative);
    } else {
        m_controller->tapAlternative(questionId, alternative);
    }
    return true;
}

void SimulationExamScreen::navigateNext()
{
    // Checked before moving, so at the end nothing scrolls. The index is read after next(), which
    // makes the list follow the controller and not the other way round.
    if (!m_controller || !m_controller->canGoNext())
        return;
    m_controller->next();
    scrollToQuestion(m_controller->currentIndex());
}

void SimulationExamScreen::navigatePrev()
{
    if (!m_controller || m_controller->currentIndex() <= 0)
        return;
    m_controller->prev();
    scrollToQuestion(m_controller->currentIndex());
}

void SimulationExamScreen::scrollToQuestion(int index)
{
    if (m_body)
        m_body->scrollToQuestion(index);
}

// ---- back -----------------------------------------------------------------------------

void SimulationExamScreen::handleBack()
{
    fireAndForget(doHandleBack(), "exam back");
}

QCoro::Task<> SimulationExamScreen::doHandleBack()
{
    if (!isOpen() || !m_controller)
        co_return;
    // After the hand-in there is nothing to leave: back skips the pause and goes on to the next
    // page without asking.
    if (isHandedInScreen(m_controller->phase())) {
        navigateAfterSubmit();
        co_return;
    }
    AppMessage::dismissAll();
    const QPointer<SimulationExamScreen> self(this);
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Suas respostas ficam salvas localmente.\nO simulado continua ativo, você pode retornar pelo menu.");
    options.iconColor = ui::color::Danger.color();
    options.secondaryAction = DialogAction{.label = QStringLiteral("Continuar prova"), .callback = DialogAction::returning(false)};
    DialogAction leave{.label = QStringLiteral("Sair"), .callback = DialogAction::returning(true), .destructive = true};
    // The two buttons return false and true; closing the dialog in another way can give no value,
    // which below counts as staying.
    const std::optional<bool> yes =
        co_await CustomDialog::show<bool>(this, kScreenLeaveGlyph, std::move(leave), QStringLiteral("Sair da prova?"), std::move(options));
    if (!self || !isOpen())
        co_return;
    if (yes.value_or(false)) {
        go(QStringLiteral("/simulations"));
        co_return;
    }
    // The dialog had the keyboard; without this the letters and arrows would not reach the exam
    // until the next redraw.
    takeKeys();
}

// ---- the info sheet -------------------------------------------------------------------

void SimulationExamScreen::showInfoSheet()
{
    fireAndForget(doShowInfoSheet(), "exam info sheet");
}

void SimulationExamScreen::jumpFromSheet(int index)
{
    if (!m_controller)
        return;
    m_controller->goTo(index);
    if (m_body)
        m_body->scrollToTop();
}

QCoro::Task<> SimulationExamScreen::doShowInfoSheet()
{
    // m_sheet lets only one sheet or dialog be open at a time; a second press on the info button
    // does nothing.
    if (!isOpen() || !m_controller || m_sheet)
        co_return;
    const QPointer<SimulationExamScreen> self(this);
    SimulationExamController *c = m_controller.get();
    const SimulationExamPhase phase = c->phase();
    // Also from phase error: a failed hand-in may be tried again.
    std::function<void()> submit;
    if (c->isActive() || phase == SimulationExamPhase::error)
        submit = [self] {
            if (self)
                self->handleSubmitRequest();
        };
    const auto jump = [self](int index) {
        if (self)
            self->jumpFromSheet(index);
    };
    if (DesktopDialog::applies(this)) {
        const QPointer<SimulationExamController> controller = c;
        // The dialog is created inside the builder, so m_sheet is set there. The functions hold
        // the screen by QPointer, because they belong to the dialog and not to the screen.
        std::function<QWidget *()> builder = [controller, jump, submit, self]() -> QWidget * {
            DesktopDialog *d = ExamInfoSheet::dialog(controller, jump, submit);
            if (self)
                self->m_sheet = d;
            return d;
        };
        (void)co_await DesktopDialog::show(this, std::move(builder));
    } else {
        auto *sheet = new ExamInfoSheet(c, jump, submit);
        m_sheet = sheet;
        ui::SheetOptions options;
        options.maxHeightFraction = kScreenSheetHeight;
        options.barrierLabel = QStringLiteral("Detalhes da prova");
        ui::SheetRoute *route = ui::SheetRoute::show(this, sheet, options);
        // Taken before the first suspension: the route deletes itself once it has closed.
        QCoro::Task<QVariant> result = route->result();
        (void)co_await std::move(result);
    }
    // The screen may be gone by the time the sheet closes; if it is still there, the exam gets the
    // keyboard back.
    if (self)
        self->takeKeys();
}

void SimulationExamScreen::placeOverlays()
{
    // Each raise() puts its overlay on top of the ones before, so the last one here, the submitted
    // overlay, covers the others.
    if (m_countdown)
        m_countdown->raise();
    if (m_submitting) {
        m_submitting->setGeometry(rect());
        m_submitting->raise();
    }
    if (m_submitted) {
        m_submitted->setGeometry(rect());
        m_submitted->raise();
    }
}

void SimulationExamScreen::resizeEvent(QResizeEvent *)
{
    if (m_errorView)
        m_errorView->setGeometry(rect());
    if (m_examView)
        m_examView->setGeometry(rect());
    // The width is one of the inputs of chooseLayout(), so a resize can change the arrangement and
    // the app bar. The overlays are placed afterwards, which keeps them above a bar that has just
    // been made.
    if (m_controller && m_examView)
        applyLayout();
    placeOverlays();
}

void SimulationExamScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Until the exam view exists the app's page colour is used; after that the student's display
    // settings decide, so the screen matches the question list on top of it.
    p.fillRect(rect(), m_examView ? m_display->scaffoldBackground() : ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulation_exam_screen.cpp"
