/*
 * Builds the analytics record section by section and offers two views on its lists. Single objects
 * go through objectOf and lists through records, while the time section is optional and the trend
 * points are read but dropped. The views return new lists, so the stored ones keep the reply's
 * order.
 */
#include "features/screens/simulations/models/sim_analytics.h"

#include "features/screens/simulations/models/analytics_json.h"
#include "core/models/sim_json.h"

#include <algorithm>

namespace kelvra {

SimAnalytics SimAnalytics::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the analytics reply");
    SimAnalytics a;
    a.period = AnalyticsPeriod::fromJson(analytics_json::objectOf(json, "period"));
    a.summary = AnalyticsSummary::fromJson(analytics_json::objectOf(json, "summary"));
    a.byTag = analytics_json::records<TagPerformance>(json, "by_tag");
    a.weaknesses = analytics_json::records<TagHighlight>(json, "weaknesses");
    a.strengths = analytics_json::records<TagHighlight>(json, "strengths");
    a.byDifficulty = analytics_json::records<DifficultyPerformance>(json, "by_difficulty");
    a.byAxis = analytics_json::records<AxisPerformance>(json, "by_axis");
    a.byYear = analytics_json::records<YearPerformance>(json, "by_year");
    // Looked up by hand, because a missing or non-object "time" has to leave the field empty
    // instead of giving a record full of defaults.
    if (const auto time = json.find("time"); time != json.end() && time->is_object())
        a.time = TimeAnalytics::fromJson(*time);
    (void)analytics_json::records<AnalyticsTrendPoint>(json, "trend");
    return a;
}

QList<AxisPerformance> SimAnalytics::disciplines() const
{
    QList<AxisPerformance> out;
    for (const AxisPerformance &a : byAxis) {
        if (a.axis == QLatin1String("discipline"))
            out.append(a);
    }
    return out;
}

QList<TagPerformance> SimAnalytics::rankedTags() const
{
    QList<TagPerformance> out = byTag;
    // Totals and accuracies of 10 at 80, 10 at 40 and 12 at 90 come out as 12 at 90, 10 at 40, 10
    // at 80. Tags equal in both figures keep their reply order, as the sort is stable.
    std::stable_sort(out.begin(), out.end(), [](const TagPerformance &a, const TagPerformance &b) {
        if (a.total != b.total)
            return a.total > b.total;
        return a.accuracyPct < b.accuracyPct;
    });
    return out;
}

} // namespace kelvra
