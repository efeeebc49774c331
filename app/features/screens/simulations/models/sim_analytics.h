#pragma once
// The reply of get_my_simulation_analytics: the user's simulation answers within one
// window and source, summed up and broken down. fromJson throws SimulationParseError for
// a mistyped text or strict number; everything else reads leniently.

#include "features/screens/simulations/models/analytics_breakdowns.h"
#include "features/screens/simulations/models/analytics_summary.h"
#include "features/screens/simulations/models/time_analytics.h"
#include "platform/json/json.h"

#include <QList>
#include <optional>

namespace kelvra {

struct SimAnalytics {
    AnalyticsPeriod period;
    AnalyticsSummary summary;
    QList<TagPerformance> byTag;
    QList<TagHighlight> weaknesses;
    QList<TagHighlight> strengths;
    QList<DifficultyPerformance> byDifficulty;
    QList<AxisPerformance> byAxis;
    QList<YearPerformance> byYear;
    // None when the reply's "time" is not an object.
    std::optional<TimeAnalytics> time;

    [[nodiscard]] static SimAnalytics fromJson(const Json &json);

    // The by-axis entries of the "discipline" axis, in reply order.
    [[nodiscard]] QList<AxisPerformance> disciplines() const;
    // The tags most answered first; among equals, the weaker first.
    [[nodiscard]] QList<TagPerformance> rankedTags() const;
};

} // namespace kelvra
