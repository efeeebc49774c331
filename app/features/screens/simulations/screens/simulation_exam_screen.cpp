#include "features/screens/simulations/screens/simulation_exam_screen.h"

#include "core/services/app_tour_service.h"
#include "core/services/figure_bytes.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "core/widgets/fullscreen_overlay.h"
#include "features/screens/questions/services/questions_display_notifier.h"
#include "features/screens/questions/widgets/shared/questions_theme_scope.h"
#include "features/screens/simulations/adapters/simulation_question_adapter.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/screens/exam_loader.h"
#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/exam/exam_answered_bar.h"
#include "features/screens/simulations/widgets/exam/exam_clock_label.h"
#include "features/screens/simulations/widgets/exam/exam_error_view.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress_strip.h"
#include "features/screens/simulations/widgets/exam/exam_question_column.h"
#include "features/screens/simulations/widgets/exam/exam_submit_dialog.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"
#include "features/screens/simulations/widgets/exam/exam_submitting_overlay.h"
#include "features/screens/simulations/widgets/exam/exam_sync_indicator.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/guided_tour.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kScreenInfoGlyph = 0xE0F9;
constexpr auto kScreenTimeUpToast = std::chrono::seconds(4);
constexpr auto kScreenClosedToast = std::chrono::seconds(5);

bool isHandedInScreen(SimulationExamPhase phase)
{
    return phase == SimulationExamPhase::waitingRoom || phase == SimulationExamPhase::completed;
}
} // namespace

SimulationExamScreen::SimulationExamScreen(QString roomId, SimulationExamScreenParts parts, QWidget *parent)
    : QWidget(parent), m_roomId(std::move(roomId)), m_parts(std::move(parts)),
      m_timers(m_parts.timers ? *m_parts.timers : TimerSource::system()), m_display(std::make_unique<QuestionsDisplayNotifier>()),
      m_liveProgress(new ExamLiveProgress(this))
{
    setObjectName(QStringLiteral("SimulationExamScreen"));
    if (!m_parts.controller.timers)
        m_parts.controller.timers = &m_timers;
    if (!m_parts.prefetch)
        m_parts.prefetch = [](const QStringList &urls) { FigureBytes::instance().prefetch(urls); };
    m_display->load();
    connect(m_display.get(), &QuestionsDisplayNotifier::changed, this, qOverload<>(&QWidget::update));
    showLoading();
    // Once the page is on the router: what the load leads to may navigate or toast.
    QTimer::singleShot(0, this, [this] { loadExam(); });
}

SimulationExamScreen::~SimulationExamScreen()
{
    close();
    // The views read the controller, the models and the display settings: they go first.
    delete m_examView;
}

// ---- loading --------------------------------------------------------------------------

void SimulationExamScreen::loadExam()
{
    fireAndForget(doLoadExam(), "exam load");
}

QCoro::Task<> SimulationExamScreen::doLoadExam()
{
    if (!isOpen())
        co_return;
    m_loading = true;
    m_errorCode.reset();
    showLoading();
    const QPointer<SimulationExamScreen> self(this);
    ExamLoadOutcome outcome = co_await ExamLoader::load(m_roomId, self.data(), m_parts.prefetch);
    if (!self || !isOpen())
        co_return;
    switch (outcome.kind) {
    case ExamLoadOutcome::Kind::gone: co_return;
    case ExamLoadOutcome::Kind::results:
        // The loading view stays until the route changes.
        go(QStringLiteral("/simulations/results/") + m_roomId);
        co_return;
    case ExamLoadOutcome::Kind::waiting: go(QStringLiteral("/simulations/waiting-results/") + m_roomId); co_return;
    case ExamLoadOutcome::Kind::error:
        m_loading = false;
        m_errorCode = outcome.errorCode;
        showError();
        co_return;
    case ExamLoadOutcome::Kind::exam: break;
    }
    createController(std::move(outcome.setup));
    if (outcome.fromCache)
        fireAndForget(refreshFromServer(), "exam refresh");
}

void SimulationExamScreen::createController(SimulationExamSetup setup)
{
    for (const SimulationQuestion &q : std::as_const(setup.questions))
        m_models.insert(q.id, SimulationQuestionAdapter::toQuestionModel(q));
    m_startedAt = setup.startedAt;
    m_controller = std::make_unique<SimulationExamController>(std::move(setup), m_parts.controller);
    connect(m_controller.get(), &SimulationExamController::changed, this, &SimulationExamScreen::onUpdate);
    m_loading = false;
    buildExamView();
    startPreStartTicker();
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
    if (!self || !isOpen() || !m_controller)
        co_return;
    if (outcome.kind == ExamRefreshOutcome::Kind::waiting)
        go(QStringLiteral("/simulations/waiting-results/") + m_roomId);
    else if (outcome.kind == ExamRefreshOutcome::Kind::merge)
        m_controller->mergeServer(outcome.answers);
}

void SimulationExamScreen::go(const QString &location)
{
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
    return m_controller ? ExamScreenRules::secondsUntilStart(m_startedAt, SimulationClock::now()) : 0;
}

void SimulationExamScreen::startPreStartTicker()
{
    if (secondsUntilStart() == 0)
        return;
    m_preStart = m_timers.repeating(kPreStartTick, [this] { preStartTick(); });
}

void SimulationExamScreen::preStartTick()
{
    if (!isOpen()) {
        m_preStart.reset();
        return;
    }
    if (secondsUntilStart() < 1) {
        m_preStart.reset();
        if (m_controller)
            m_controller->resyncClock();
    }
    redraw();
}

void SimulationExamScreen::startLiveProgress()
{
    fireAndForget(pollLiveProgress(), "exam live progress");
    m_liveTimer = m_timers.repeating(kLivePoll, [this] {
        if (!isOpen()) {
            m_liveTimer.reset();
            return;
        }
        fireAndForget(pollLiveProgress(), "exam live progress");
    });
}

QCoro::Task<> SimulationExamScreen::pollLiveProgress()
{
    const QPointer<SimulationExamScreen> self(this);
    const QString roomId = m_roomId;
    std::optional<QList<LiveMemberProgress>> members = co_await SimulationService::instance().getRoomLiveProgress(roomId);
    if (!self || !isOpen() || !members)
        co_return;
    m_liveProgress->set(std::move(*members));
}

QHash<QString, double> SimulationExamScreen::probeVisibility() const
{
    if (!m_controller || !m_body)
        return {};
    return m_body->probe();
}

// ---- the controller's phases -----------------------------------------------------------

void SimulationExamScreen::onUpdate()
{
    if (!isOpen() || !m_controller)
        return;
    const SimulationExamPhase phase = m_controller->phase();
    if (phase == SimulationExamPhase::timeUp && !m_timeUpHandled) {
        m_timeUpHandled = true;
        handleTimeUp();
    }
    if (!m_controller)
        return;
    if (isHandedInScreen(m_controller->phase())) {
        warnIfClosed();
        schedulePostSubmitNavigation();
    }
    const SimulationExamPhase now = m_controller->phase();
    if (!m_tourChecked && !isHandedInScreen(now) && now != SimulationExamPhase::submitting && m_controller->total() > 0
        && m_controller->answered() == m_controller->total()) {
        m_tourChecked = true;
        checkSubmitTour();
    }
    redraw();
}

void SimulationExamScreen::handleTimeUp()
{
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
    const bool yes = co_await ExamSubmitDialog::ask(this, m_controller->answered(), m_controller->total(), m_controller->pending());
    if (!yes || !self || !isOpen() || !m_controller)
        co_return;
    const QPointer<SimulationExamController> controller = m_controller.get();
    std::optional<SubmitResultData> result = co_await controller->submit();
    if (!self || !isOpen())
        co_return;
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
    if (!m_controller || m_controller->phase() != SimulationExamPhase::error)
        return;
    const auto &code = m_controller->errorCode();
    AppMessage::error(this, code ? toSimulationErrorMessage(*code) : QStringLiteral("Erro ao enviar respostas."),
                      {.title = QStringLiteral("Falha ao enviar")});
}

void SimulationExamScreen::schedulePostSubmitNavigation()
{
    if (!isOpen() || m_navScheduled || !m_controller || !isHandedInScreen(m_controller->phase()))
        return;
    m_navScheduled = true;
    m_navOnce = m_timers.singleShot(kNavigateAfter, [this] { navigateAfterSubmit(); });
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
    if (!isOpen())
        return;
    const bool ready = (m_submitResult && m_submitResult->resultsReady())
                    || (m_controller && m_controller->phase() == SimulationExamPhase::completed);
    ++m_navAttempts;
    Router *router = Router::of(this);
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

ExamQuestionColumn *SimulationExamScreen::body() const
{
    return m_body;
}

void SimulationExamScreen::checkSubmitTour()
{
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
        const auto find = [self]() -> QWidget * { return self ? self->m_info.data() : nullptr; };
        QList<ui::GuidedTourStep> steps{
            {find, QStringLiteral("Enviar respostas"),
             QStringLiteral("Você respondeu todas as questões! Toque aqui para ver o resumo e finalizar o simulado.")}};
        self->m_tour = ui::GuidedTour::start(self, steps, [](int) {
            return ui::GuidedTourButtons{.previous = false, .next = false, .done = true};
        });
        if (!self->m_tour)
            return;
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
    if (m_closed)
        return;
    m_closed = true;
    if (m_controller) {
        m_controller->setVisibilityProbe({});
        disconnect(m_controller.get(), &SimulationExamController::changed, this, &SimulationExamScreen::onUpdate);
        m_controller->dispose();
    }
    m_navOnce.reset();
    m_navRepeat.reset();
    m_preStart.reset();
    m_liveTimer.reset();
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
        m_errorView->deleteLater();
        m_errorView = nullptr;
    }
    if (!m_loadingView)
        m_loadingView = FullscreenOverlay::loading(this);
    m_loadingView->show();
    m_loadingView->raise();
}

void SimulationExamScreen::showError()
{
    dropLoadingView();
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
    dropLoadingView();
    m_examView = new QuestionsThemeScope(m_display.get(), this);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    SimulationExamController *c = m_controller.get();
    m_info = new AppBarIconButton(kScreenInfoGlyph, QStringLiteral("Detalhes da prova"));
    m_info->setAccessibleName(QStringLiteral("Detalhes da prova"));
    // Until the info sheet lands, the button asks for the hand-in itself; also from
    // phase error, so a failed hand-in can be tried again.
    m_info->onPressed = [this] {
        if (m_controller && (m_controller->isActive() || m_controller->phase() == SimulationExamPhase::error))
            handleSubmitRequest();
    };
    m_sync = new ExamSyncIndicator(c, width() < kWideLayout);
    CustomAppBarOptions bar;
    bar.title = c->title();
    bar.showAiButton = false;
    const QColor barColour = ui::color::PageBackground.color();
    bar.background = [barColour](const QWidget *) { return barColour; };
    bar.actions = {new ExamClockLabel(c, barColour), m_sync, m_info};
    bar.onBack = [this] { go(QStringLiteral("/simulations")); };
    m_appBar = new CustomAppBar(std::move(bar));
    layout->addWidget(m_appBar);
    m_answered = new ExamAnsweredBar(c);
    layout->addWidget(m_answered);
    m_strip = new ExamLiveProgressStrip(m_liveProgress, c->total());
    layout->addWidget(m_strip);
    m_body = new ExamQuestionColumn(c, &m_models);
    // Hidden during the hand-in, it keeps its place: the app bar stays at the top.
    QSizePolicy bodyPolicy = m_body->sizePolicy();
    bodyPolicy.setRetainSizeWhenHidden(true);
    m_body->setSizePolicy(bodyPolicy);
    layout->addWidget(m_body, 1);
    m_examView->setChild(column);
    m_examView->setGeometry(rect());
    m_examView->show();

    const QPointer<ExamQuestionColumn> body = m_body;
    c->setVisibilityProbe([body] { return body ? body->probe() : QHash<QString, double>(); });
    redraw();
}

void SimulationExamScreen::redraw()
{
    if (!isOpen() || !m_controller || !m_examView)
        return;
    const SimulationExamPhase phase = m_controller->phase();
    const bool handedIn = isHandedInScreen(phase);
    const bool submitting = phase == SimulationExamPhase::submitting;
    m_appBar->setVisible(!handedIn);
    m_answered->setVisible(!handedIn);
    m_answered->refresh();
    m_strip->setVisible(!handedIn && !m_liveProgress->members().isEmpty() && m_strip->height() > 0);
    m_body->setVisible(!handedIn && !submitting);
    m_body->refresh();

    // Overlays, lowest first: countdown, submitting, submitted.
    const int seconds = secondsUntilStart();
    if (seconds > 0) {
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
        m_submitted->setResultsReady(ready);
    }
    placeOverlays();
    update();
}

void SimulationExamScreen::placeOverlays()
{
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
    if (m_sync)
        m_sync->setCompact(width() < kWideLayout);
    placeOverlays();
}

void SimulationExamScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_examView ? m_display->scaffoldBackground() : ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulation_exam_screen.cpp"
