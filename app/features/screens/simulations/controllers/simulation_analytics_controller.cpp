/*
 * Loads two independent sets of data for a view, each ending as loaded or error. A load raises the
 * request counter of its kind before it waits and compares it afterwards, so analytics and rivals
 * never cancel each other. A new window or source starts a forced analytics load and leaves the
 * rivals alone.
 */
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"

#include "features/screens/simulations/services/simulation_analytics_service.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

SimulationAnalyticsController::SimulationAnalyticsController(QObject *parent) : QObject(parent) {}

QCoro::Task<> SimulationAnalyticsController::loadAnalytics(bool force)
{
    // Only a finished load stops here: a call made while one is running starts another, which
    // supersedes it.
    if (!force && m_analyticsState == AnalyticsLoadState::loaded)
        co_return;
    const quint64 request = ++m_analyticsRequest;
    m_analyticsState = AnalyticsLoadState::loading;
    m_analyticsError.reset();
    Q_EMIT changed();
    QPointer<SimulationAnalyticsController> self(this);
    std::optional<SimAnalytics> result = co_await SimulationAnalyticsService::instance().getAnalytics(force, m_source, m_window);
    // If load 1 is waiting when a new window starts load 2, the counter is 2; reply 1 then finds 1
    // != 2 and leaves state and data to load 2.
    if (!self || request != m_analyticsRequest)
        co_return;
    if (result) {
        m_analytics = std::move(result);
        m_analyticsState = AnalyticsLoadState::loaded;
    } else {
        m_analyticsError = QStringLiteral("Não foi possível carregar sua análise.");
        m_analyticsState = AnalyticsLoadState::error;
    }
    Q_EMIT changed();
}

QCoro::Task<> SimulationAnalyticsController::loadRivals(bool force)
{
    if (!force && m_rivalsState == AnalyticsLoadState::loaded)
        co_return;
    const quint64 request = ++m_rivalsRequest;
    m_rivalsState = AnalyticsLoadState::loading;
    m_rivalsError.reset();
    Q_EMIT changed();
    QPointer<SimulationAnalyticsController> self(this);
    std::optional<QList<SimRival>> result = co_await SimulationAnalyticsService::instance().getRivals(force);
    if (!self || request != m_rivalsRequest)
        co_return;
    if (result) {
        m_rivals = std::move(*result);
        m_rivalsState = AnalyticsLoadState::loaded;
    } else {
        m_rivalsError = QStringLiteral("Não foi possível carregar seus adversários.");
        m_rivalsState = AnalyticsLoadState::error;
    }
    Q_EMIT changed();
}

QCoro::Task<> SimulationAnalyticsController::refreshAll()
{
    // A QCoro::Task runs when called, up to its first wait, so both requests are under way before
    // the first co_await. Awaiting each call in place would run them one after the other.
    QCoro::Task<> analytics = loadAnalytics(true);
    QCoro::Task<> rivals = loadRivals(true);
    co_await std::move(analytics);
    co_await std::move(rivals);
}

void SimulationAnalyticsController::setWindow(AnalyticsWindow window)
{
    if (window == m_window)
        return;
    // Stored before the load starts, because loadAnalytics() reads it for the request.
    m_window = window;
    fireAndForget(loadAnalytics(true), "SimulationAnalyticsController");
}

void SimulationAnalyticsController::setSource(AnalyticsSource source)
{
    if (source == m_source)
        return;
    m_source = source;
    fireAndForget(loadAnalytics(true), "SimulationAnalyticsController");
}

} // namespace kelvra

#include "moc_simulation_analytics_controller.cpp"
