#pragma once
// The performance dashboard's two replies, the analytics of one window and source and
// the rivals, fetched through the statistics cache. Neither operation throws: every
// failure (a refusal, a time-out, a reply that does not read) is logged and answers
// nothing. A successful reply is stored before it is read, so a stored reply is read by
// the same rules on every later hit.

#include "features/screens/simulations/models/analytics_source.h"
#include "features/screens/simulations/models/analytics_window.h"
#include "features/screens/simulations/models/sim_analytics.h"
#include "features/screens/simulations/models/sim_rival.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace kelvra {

class SimulationAnalyticsService {
public:
    static constexpr qint64 kRivalsLimit = 10;

    static SimulationAnalyticsService &instance();

    // Unless forced, a fresh cached reply is read first.
    QCoro::Task<std::optional<SimAnalytics>> getAnalytics(bool force, AnalyticsSource source, AnalyticsWindow window);
    QCoro::Task<std::optional<QList<SimRival>>> getRivals(bool force);

private:
    SimulationAnalyticsService() = default;
};

} // namespace kelvra
