#pragma once
// The user's simulation history for the history screens and the hub: the individual
// statistics, one room's statistics and the insights of one run, each through its
// procedure with SimulationStatsCache in front. A call without force answers from the
// cache while the entry is fresh; otherwise the procedure is asked and a successful
// reply is stored whole, before it is parsed, so a reply this build cannot read is still
// kept for a build that can. Every failure (no reply, a refusal, a network error, a reply
// or a cached reply that does not parse) is logged and answers none; nothing raises.

#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/models/room_stats.h"
#include "features/screens/simulations/models/solo_insights.h"
#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class SimulationStatsCache;

class SimulationHistoryService {
public:
    static constexpr qint64 kIndividualLimit = 30;

    static SimulationHistoryService &instance();

    QCoro::Task<std::optional<IndividualStats>> getIndividualStats(bool force);
    QCoro::Task<std::optional<RoomStats>> getRoomStats(QString roomId, bool force = false);
    QCoro::Task<std::optional<SoloInsights>> getSoloInsights(QString roomId, bool force = false);

private:
    enum class Kind { individual, room, insights };

    SimulationHistoryService();
    // The reply map from the cache or from the procedure (stored on success); none after
    // a refusal or a failure, already logged.
    QCoro::Task<std::optional<Json>> fetch(Kind kind, QString roomId, bool force);

    SimulationStatsCache &m_cache;
};

} // namespace kelvra
