/*
 * Shows how far a room's results have come and moves on to the results page once the controller
 * reports them ready. The controller's changed signal leads to redraw(), which copies its state
 * into one view value and applies that to the current layout. The layout is swapped when the width
 * crosses the desktop limit, inside a host widget that stays in place. User actions travel the
 * other way, through guarded callbacks, to the controller or the router. The constructor connects
 * the signals and builds the layout before it starts the controller.
 */
#include "features/screens/simulations/screens/simulation_waiting_results_screen.h"

#include "core/utils/responsive.h"
#include "core/widgets/custom_app_bar.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/widgets/wait/waiting_results_layout.h"
#include "platform/async/async.h"
#include "platform/router/pop_scope.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>

namespace kelvra {

// The controller is built from m_roomId, as roomId is moved from. Members are initialized in the
// order the class declares them, so m_roomId must be declared before m_controller.
SimulationWaitingResultsScreen::SimulationWaitingResultsScreen(QString roomId, WaitingResultsParts parts, QWidget *parent)
    : QWidget(parent), m_roomId(std::move(roomId)), m_controller(new WaitingResultsController(m_roomId, std::move(parts), this))
{
    setObjectName(QStringLiteral("SimulationWaitingResultsScreen"));
    setAccessibleName(QStringLiteral("Aguardando resultado"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    CustomAppBarOptions o;
    o.title = QStringLiteral("Aguardando resultado");
    o.showBack = true;
    QPointer<SimulationWaitingResultsScreen> self(this);
    const auto back = [self] {
        if (self)
            self->leaveToSimulations();
    };
    o.onBack = back;
    o.onDesktopBack = back;
    o.showAiButton = true;
    o.bottomBorder = true;
    o.featureIcon = waiting_glyph::Waiting;
    m_appBar = new CustomAppBar(std::move(o));
    col->addWidget(m_appBar);
    // Gives the layouts a fixed place under the bar, so rebuildLayout() can swap them without
    // touching the outer column.
    m_bodyHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_bodyHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_bodyHost, 1);

    // The system back never pops this page: it goes to the simulations.
    m_popScope = new PopScope(this);
    m_popScope->setCanPop(false);
    // didPop is false when the pop was held back, which is the case that has to be turned into a
    // navigation here.
    connect(m_popScope, &PopScope::popInvoked, this, [this](bool didPop) {
        if (!didPop)
            leaveToSimulations();
    });
    // Back to the foreground: a change to active after one away from it while open (the
    // first activation of a window that opens with the screen is no return).
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Every state other than active counts as away, so inactive, then hidden, then active
        // leads to a single resumed().
        if (state != Qt::ApplicationActive) {
            m_wentAway = true;
            return;
        }
        if (std::exchange(m_wentAway, false))
            m_controller->resumed();
    });
    connect(m_controller, &WaitingResultsController::changed, this, &SimulationWaitingResultsScreen::redraw);
    connect(m_controller, &WaitingResultsController::resultsReady, this, &SimulationWaitingResultsScreen::goToResults);
    rebuildLayout();
    // Last on purpose: whatever start() signals straight away finds the connections made and a
    // layout to draw into.
    m_controller->start();
}

// The controller is a child object and is deleted only later, by the base class destructor.
// Disposing it here stops it while this screen's own members still exist.
SimulationWaitingResultsScreen::~SimulationWaitingResultsScreen()
{
    m_controller->dispose();
}

void SimulationWaitingResultsScreen::leaveToSimulations()
{
    goFrom(this, QStringLiteral("/simulations"));
}

// The extra entry tells the results page that it was reached from here. Without a router nothing
// happens.
void SimulationWaitingResultsScreen::goToResults()
{
    Router *router = Router::of(this);
    if (!router)
        return;
    QVariantMap extra;
    extra.insert(QString::fromLatin1(SimulationResultsScreen::kFromWaitingKey), true);
    router->go(QStringLiteral("/simulations/results/") + m_roomId, extra);
}

// Called on every resize, but returns unless the width changed sides; a width equal to
// kDesktopFrom counts as desktop.
void SimulationWaitingResultsScreen::rebuildLayout()
{
    const Responsive r(this);
    const bool desktop = r.width() >= kDesktopFrom;
    if (m_layout && m_layout->desktop() == desktop)
        return;
    QPointer<SimulationWaitingResultsScreen> self(this);
    WaitingResultsActions actions;
    actions.check = [self] {
        if (self)
            fireAndForget(self->m_controller->runImmediateCheck(), "waiting-results check");
    };
    actions.toSimulations = [self] {
        if (self)
            self->leaveToSimulations();
    };
    actions.toHome = [self] {
        if (self)
            goFrom(self, QStringLiteral("/hoje"));
    };
    auto *next = new WaitingResultsLayout(desktop, r.space(1.0), std::move(actions));
    if (m_layout) {
        // deleteLater() waits for the event loop, so until then the old layout would share the
        // host's space with the new one if it were not hidden.
        m_layout->hide();
        m_layout->deleteLater();
    }
    m_layout = next;
    m_bodyHost->layout()->addWidget(next);
    // A new layout knows nothing yet; this fills it from the controller's present state instead of
    // leaving it empty until the next change.
    redraw();
}

// Hands over the whole state each time, so the layout needs no access to the controller and cannot
// be left with a mix of old and new values.
void SimulationWaitingResultsScreen::redraw()
{
    if (!m_layout)
        return;
    WaitingResultsView view;
    view.solo = m_controller->solo();
    view.finished = m_controller->finished();
    view.total = m_controller->total();
    view.remainingSeconds = m_controller->remainingSeconds();
    view.pending = m_controller->pendingMembers();
    view.overdue = m_controller->overdue();
    view.checking = m_controller->checking();
    m_layout->apply(view);
}

void SimulationWaitingResultsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuildLayout();
}

void SimulationWaitingResultsScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulation_waiting_results_screen.cpp"
