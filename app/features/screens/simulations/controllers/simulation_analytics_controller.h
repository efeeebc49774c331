#pragma once
// The state behind the performance dashboard of the simulation history: the chosen
// window and source, and the load of the analytics and of the rivals, each with its own
// state, result and error text. Emits changed() after every change.
//
// Each load takes a request number; a reply that comes back after a later load of the
// same kind started is dropped, so choosing windows quickly shows the data of the last
// one chosen whatever order the replies arrive in. A failed load keeps the previous
// result.

#include "features/screens/simulations/models/analytics_load_state.h"
#include "features/screens/simulations/models/analytics_source.h"
#include "features/screens/simulations/models/analytics_window.h"
#include "features/screens/simulations/models/sim_analytics.h"
#include "features/screens/simulations/models/sim_rival.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

namespace kelvra {

class SimulationAnalyticsController : public QObject {
    Q_OBJECT
public:
    explicit SimulationAnalyticsController(QObject *parent = nullptr);

    [[nodiscard]] AnalyticsWindow window() const { return m_window; }
    [[nodiscard]] AnalyticsSource source() const { return m_source; }
    [[nodiscard]] AnalyticsLoadState analyticsState() const { return m_analyticsState; }
    [[nodiscard]] const std::optional<SimAnalytics> &analytics() const { return m_analytics; }
    [[nodiscard]] const std::optional<QString> &analyticsError() const { return m_analyticsError; }
    [[nodiscard]] AnalyticsLoadState rivalsState() const { return m_rivalsState; }
    [[nodiscard]] const QList<SimRival> &rivals() const { return m_rivals; }
    [[nodiscard]] const std::optional<QString> &rivalsError() const { return m_rivalsError; }

    // Without force, a load already done is not repeated.
    QCoro::Task<> loadAnalytics(bool force = false);
    QCoro::Task<> loadRivals(bool force = false);
    // Both loads forced at once; returns when both have finished.
    QCoro::Task<> refreshAll();
    // A different choice is kept and loaded forced (not awaited); the current one again
    // does nothing.
    void setWindow(AnalyticsWindow window);
    void setSource(AnalyticsSource source);

Q_SIGNALS:
    void changed();

private:
    AnalyticsWindow m_window = AnalyticsWindow::quarter;
    AnalyticsSource m_source = AnalyticsSource::all;
    AnalyticsLoadState m_analyticsState = AnalyticsLoadState::idle;
    std::optional<SimAnalytics> m_analytics;
    std::optional<QString> m_analyticsError;
    AnalyticsLoadState m_rivalsState = AnalyticsLoadState::idle;
    QList<SimRival> m_rivals;
    std::optional<QString> m_rivalsError;
    quint64 m_analyticsRequest = 0;
    quint64 m_rivalsRequest = 0;
};

} // namespace kelvra
