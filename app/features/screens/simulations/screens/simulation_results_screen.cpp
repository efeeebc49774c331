/*
 * Loads the result of one simulation room and swaps a single body widget to match the controller's
 * state. runLoad drives the controller, whose changed signal brings the app bar, celebration
 * reason and body up to date, while firstResult starts the staged reveal once the page is visible.
 * The reveal, high-score celebration and streak sheet are ordered through a start time, a signal
 * and a celebration hold. A pending result either moves the student to the waiting page or
 * schedules another load. Coroutines can outlive the screen, so they keep a QPointer and test it
 * after waiting.
 */
#include "features/screens/simulations/screens/simulation_results_screen.h"

#include "core/motion/app_motion.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/streak_sheet.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/screens/simulation_result_layouts.h"
#include "core/widgets/config_spinner.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "features/screens/simulations/widgets/results/result_share_sheet.h"
#include "features/screens/simulations/widgets/shared/sim_celebration_controller.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "features/screens/simulations/widgets/shared/simulation_celebration.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/async/clock_delay.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kResultsErrorIcon = 48;
constexpr int kResultsErrorWidth = 420;

bool roomClosed(const QString &status)
{
    return status == QLatin1String("finished") || status == QLatin1String("expired") || status == QLatin1String("abandoned");
}
} // namespace

// The two codes matched here also pick their own icon in buildError, so keep both places in step;
// other codes fall through to the shared simulation messages.
QString SimulationResultsScreen::errorMessage(const QString &code)
{
    if (code == QLatin1String("simulation_not_submitted"))
        return QStringLiteral("Seus resultados ainda estão sendo processados.");
    if (code == QLatin1String("load_timeout"))
        return QStringLiteral("O carregamento demorou mais que o esperado. Tente novamente.");
    return toSimulationErrorMessage(code);
}

// The controller is built from m_roomId, not from the parameter, which has been moved from by
// then; this relies on m_roomId being declared before m_controller in the class.
SimulationResultsScreen::SimulationResultsScreen(QString roomId, bool fromWaitingScreen, QWidget *parent)
    : QWidget(parent), m_roomId(std::move(roomId)), m_fromWaiting(fromWaitingScreen),
      m_controller(new SimulationResultsController(m_roomId, this)), m_reveal(new SimRevealController(kRevealCadence, this)),
      m_celebrationController(std::make_unique<SimCelebrationController>())
{
    setObjectName(QStringLiteral("SimulationResultsScreen"));
    setAccessibleName(QStringLiteral("Resultado"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_bodyHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_bodyHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_celebration = new SimulationCelebration(m_bodyHost, std::nullopt, m_celebrationController.get());
    col->addWidget(m_celebration, 1);
    rebuildAppBar();
    connect(m_controller, &SimulationResultsController::changed, this, &SimulationResultsScreen::onChanged);
    connect(m_controller, &SimulationResultsController::firstResult, this, &SimulationResultsScreen::onFirstResult);
    rebuildBody();
    // Started last: a QCoro task runs at once up to its first suspension, so the bar, celebration,
    // body and signal connections must already stand when the controller reports a change.
    fireAndForget(runLoad(), "results load");
}

// m_celebrationController is freed as a member right after this body, but child widgets go later,
// in the QWidget destructor. Deleting the celebration by hand keeps it from outliving the
// controller whose raw pointer it was given.
SimulationResultsScreen::~SimulationResultsScreen()
{
    m_reveal->dispose();
    // The body's views go before the controllers they read.
    delete std::exchange(m_celebration, nullptr);
}

void SimulationResultsScreen::retry()
{
    fireAndForget(runLoad(), "results retry");
}

QCoro::Task<> SimulationResultsScreen::runLoad()
{
    QPointer<SimulationResultsScreen> self(this);
    SimulationResultsController *controller = m_controller;
    const SimulationResultsController::LoadOutcome outcome = co_await controller->load();
    if (!self)
        co_return;
    Q_EMIT self->loadSettled();
    // No result to reveal: nothing of this page holds the celebrations.
    if (!outcome.gotResult)
        self->m_celebrationHold.release();
    if (!outcome.gotResult || !outcome.streak)
        co_return;
    // The side effects ran with this load (the reveal began with its result): the streak
    // sheet follows once.
    const StreakResult streak = *outcome.streak;
    if (streak.status == StreakUpdateStatus::updated || streak.status == StreakUpdateStatus::reset)
        co_await self->showStreakLater(streak);
}

void SimulationResultsScreen::onFirstResult()
{
    // The hold is taken at construction but dropped by a load that got no result; when a retry
    // then succeeds, it is taken again here so that other celebrations wait for this reveal too.
    if (!m_celebrationHold.active())
        m_celebrationHold = CelebrationHold::instance().hold();
    // A page built ahead stays unrevealed; showEvent calls this method again, and the hold remains
    // in force meanwhile.
    if (!isVisible()) {
        m_revealWhenShown = true;
        return;
    }
    // Set before the signal, because showStreakLater may be waiting on revealStarted and subtracts
    // this time once it resumes.
    m_revealStartedMs = Clock::nowMs();
    Q_EMIT revealStarted();
    fireAndForget(revealAndCelebrate(), "results reveal");
}

void SimulationResultsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is cleared as it is read, so hiding and showing the page later does not start the
    // reveal again. The widget already counts as visible inside showEvent, so onFirstResult passes
    // its visibility test.
    if (std::exchange(m_revealWhenShown, false))
        onFirstResult();
}

QCoro::Task<> SimulationResultsScreen::revealAndCelebrate()
{
    QPointer<SimulationResultsScreen> self(this);
    QPointer<SimRevealController> reveal = m_reveal;
    if (AppMotion::isReduced()) {
        reveal->revealAll();
        m_celebrationHold.release();
        m_celebrationController->play();
        co_return;
    }
    co_await reveal->start();
    if (!self)
        co_return;
    self->m_celebrationHold.release();
    if (reveal && !reveal->disposed())
        self->m_celebrationController->play();
}

QCoro::Task<> SimulationResultsScreen::showStreakLater(StreakResult streak)
{
    QPointer<SimulationResultsScreen> self(this);
    // A page built ahead waits to be shown: its reveal starts then.
    if (m_revealWhenShown)
        (void)co_await waitForSignal(this, &SimulationResultsScreen::revealStarted);
    if (!self)
        co_return;
    // Counted from the reveal's start: the streak's own request took part of it.
    const auto since = std::chrono::milliseconds(Clock::nowMs() - m_revealStartedMs);
    // With full motion and 1,200 ms gone since the reveal began, 3,550 - 1,200 leaves 2,350 ms to
    // wait. After 4,000 ms the difference is -450, which the lower bound turns into 0, so the
    // sheet follows at once.
    const auto wait = std::max(AppMotion::duration(kStreakSheetDelay) - since, std::chrono::milliseconds(0));
    if (wait.count() > 0)
        co_await delayFor(wait);
    // A page that is hidden when the time comes drops the sheet; it is not kept for the next show.
    if (!self || !self->isVisible())
        co_return;
    co_await StreakSheet::show(self, streak);
}

QCoro::Task<> SimulationResultsScreen::reloadLater()
{
    QPointer<SimulationResultsScreen> self(this);
    co_await delayFor(kPendingReload);
    if (!self || self->m_controller->loading())
        co_return;
    co_await self->runLoad();
}

// The order of the tests decides: while loading() is true an old error or result is not shown, and
// an error hides a result. With neither, the loading view stands in. Width matters only for a
// result that is not pending: 979 px gives phone, 980 px gives desktop.
SimulationResultsScreen::Body SimulationResultsScreen::wantedBody() const
{
    if (m_controller->loading())
        return Body::loading;
    if (m_controller->error())
        return Body::error;
    const auto &result = m_controller->result();
    if (!result)
        return Body::loading;
    if (result->waitingResults)
        return Body::pending;
    return width() >= kDesktopFrom ? Body::desktop : Body::phone;
}

void SimulationResultsScreen::onChanged()
{
    const auto &result = m_controller->result();
    m_celebration->setReason(m_controller->celebrationReason());
    const QString title = result ? result->roomTitle : QStringLiteral("Resultado");
    if (title != m_appBarTitle)
        rebuildAppBar();
    rebuildBody();
}

void SimulationResultsScreen::rebuildAppBar()
{
    const auto &result = m_controller->result();
    m_appBarTitle = result ? result->roomTitle : QStringLiteral("Resultado");
    CustomAppBarOptions o;
    o.title = m_appBarTitle;
    o.showBack = true;
    QPointer<SimulationResultsScreen> self(this);
    const auto toHub = [self] {
        if (self)
            goFrom(self, QStringLiteral("/simulations"));
    };
    o.onBack = toHub;
    o.onDesktopBack = toHub;
    o.showAiButton = true;
    o.bottomBorder = true;
    o.featureIcon = result_glyph::Feature;
    auto *bar = new CustomAppBar(std::move(o));
    auto *col = static_cast<QVBoxLayout *>(layout());
    if (m_appBar) {
        // replaceWidget hands back the old layout item, which the caller must delete; the old bar
        // itself is a separate object and goes through deleteLater, after any of its handlers
        // still running.
        delete col->replaceWidget(m_appBar, bar);
        m_appBar->deleteLater();
    } else {
        col->insertWidget(0, bar);
    }
    m_appBar = bar;
}

void SimulationResultsScreen::rebuildBody()
{
    const Body wanted = wantedBody();
    const quint64 revision = m_controller->resultRevision();
    // A body is kept when its kind and result revision match; the loading view shows no result, so
    // its revision is ignored. An error is rebuilt on each change, as its code may differ. A kept
    // pending body does not queue handlePending again, so the next poll needs a new revision or a
    // different body in between.
    const bool same = m_body && wanted == m_bodyKind &&
                      (wanted == Body::loading || ((wanted == Body::phone || wanted == Body::desktop || wanted == Body::pending) &&
                                                   revision == m_bodyRevision));
    if (same)
        return;
    // A reload after the reveal keeps the blocks shown; the reveal runs once.
    m_bodyKind = wanted;
    m_bodyRevision = revision;
    QWidget *next = nullptr;
    switch (wanted) {
    case Body::loading:
    case Body::pending: next = buildLoading(); break;
    case Body::error: next = buildError(*m_controller->error()); break;
    case Body::phone: next = buildResult(false); break;
    case Body::desktop: next = buildResult(true); break;
    }
    if (m_body) {
        // Hidden at once because deletion waits for the event loop, and a visible old body would
        // share the layout with the new one until then.
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = next;
    m_bodyHost->layout()->addWidget(next);
    if (wanted == Body::pending) {
        // Decided right after the loading frame.
        QMetaObject::invokeMethod(this, &SimulationResultsScreen::handlePending, Qt::QueuedConnection);
    }
}

void SimulationResultsScreen::handlePending()
{
    const auto &result = m_controller->result();
    if (m_bodyKind != Body::pending || !result || !result->waitingResults)
        return;
    // Reload in place if the room is closed, if this screen has redirected before, or if the
    // waiting page opened it; without the last two tests the pages could send the student back and
    // forth.
    if (roomClosed(result->roomStatus) || m_redirected || m_fromWaiting) {
        fireAndForget(reloadLater(), "results pending reload");
        return;
    }
    m_redirected = true;
    goFrom(this, QStringLiteral("/simulations/waiting-results/") + m_roomId);
}

QWidget *SimulationResultsScreen::buildLoading()
{
    m_message = QStringLiteral("Carregando resultados...");
    auto *view = new QWidget;
    auto *col = new QVBoxLayout(view);
    col->addStretch(1);
    col->addWidget(new ConfigSpinner(32, ui::color::Accent), 0, Qt::AlignHCenter);
    col->addSpacing(ui::space::Px16);
    auto *text = new ui::TextBlockView(m_message, ui::TextStyle{14, ui::FontWeight::Medium}, ui::color::TextBody, 1);
    text->setAlignment(Qt::AlignHCenter);
    col->addWidget(text);
    col->addStretch(1);
    view->setAccessibleName(m_message);
    return view;
}

QWidget *SimulationResultsScreen::buildError(const QString &code)
{
    m_message = errorMessage(code);
    char32_t glyph = result_glyph::Failure;
    QColor colour = ui::color::TextMuted;
    if (code == QLatin1String("simulation_not_submitted")) {
        glyph = result_glyph::Pending;
        colour = ui::color::Warning;
    } else if (code == QLatin1String("load_timeout")) {
        glyph = result_glyph::Timeout;
        colour = ui::color::Warning;
    }
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("resultsError"));
    auto *outer = new QVBoxLayout(view);
    outer->addStretch(1);
    auto *box = new QWidget;
    box->setMaximumWidth(kResultsErrorWidth);
    auto *col = new QVBoxLayout(box);
    col->setSpacing(ui::space::Px16);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{glyph, kResultsErrorIcon, colour});
    icon->setFixedSize(kResultsErrorIcon, kResultsErrorIcon);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new ui::TextBlockView(m_message, ui::TextStyle{15, ui::FontWeight::Medium}, ui::color::TextPrimary, 0);
    text->setAlignment(Qt::AlignHCenter);
    col->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Px12);
    auto *back = new CustomDialogButton(QStringLiteral("Voltar"), 0, false, false);
    QPointer<SimulationResultsScreen> self(this);
    back->onPressed = [self] {
        if (self)
            goFrom(self, QStringLiteral("/simulations"));
    };
    auto *again = new CustomDialogButton(QStringLiteral("Tentar novamente"), 0, true, false);
    again->onPressed = [self] {
        if (self)
            self->retry();
    };
    buttons->addStretch(1);
    buttons->addWidget(back);
    buttons->addWidget(again);
    buttons->addStretch(1);
    col->addLayout(buttons);
    auto *line = new QHBoxLayout;
    // The stretches of 1, 10 and 1 give a narrow line mostly to the box, and its maximum width
    // takes over on a wide one: of 1,200 px the box would get 1,000, but it stops at 420 and the
    // sides share the remaining 780.
    line->addStretch(1);
    line->addWidget(box, 10);
    line->addStretch(1);
    outer->addLayout(line);
    outer->addStretch(1);
    view->setAccessibleName(m_message);
    return view;
}

// Needs a loaded result: wantedBody picks phone or desktop after checking for one. The callbacks
// capture the room id or the result by value, or nothing, but not this, so they do not depend on
// the screen or on a later load. The shared m_reveal lets a layout rebuilt on resize follow the
// same reveal.
QWidget *SimulationResultsScreen::buildResult(bool desktop)
{
    m_message.clear();
    ResultBlocks blocks;
    blocks.result = *m_controller->result();
    blocks.roomId = m_roomId;
    blocks.reveal = m_reveal;
    blocks.stripLoader = [](QString roomId, bool multi) { return SimulationResultsController::loadReference(std::move(roomId), multi); };
    const QString room = m_roomId;
    blocks.openAnswerKey = [room](QWidget *context) {
        pushFrom(context, QStringLiteral("/simulations/results/") + room + QStringLiteral("/gabarito"));
    };
    blocks.nextSteps.rematch = [](QString roomId) { return SimulationResultsController::rematch(std::move(roomId)); };
    blocks.nextSteps.practice = [](QString roomId) { return SimulationResultsController::practice(std::move(roomId)); };
    blocks.nextSteps.forgetListPages = [] { SimulationResultsController::forgetListPages(); };
    const SimulationResultModel result = blocks.result;
    blocks.nextSteps.share = [result](QWidget *context) { fireAndForget(ResultShareSheet::show(context, result), "result share sheet"); };
    blocks.nextSteps.go = [](QWidget *context, const QString &location) { goFrom(context, location); };
    blocks.nextSteps.push = [](QWidget *context, const QString &location) { pushFrom(context, location); };
    if (desktop)
        return new SimulationResultDesktopScreen(blocks);
    return new SimulationResultMobileScreen(blocks);
}

void SimulationResultsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width matters to these two bodies alone. Within one arrangement rebuildBody returns
    // early; crossing the limit, say from 1,000 to 900 px, builds the other one.
    if (m_bodyKind == Body::phone || m_bodyKind == Body::desktop)
        rebuildBody();
}

void SimulationResultsScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulation_results_screen.cpp"
