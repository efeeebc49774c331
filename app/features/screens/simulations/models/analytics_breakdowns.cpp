/*
 * Builds each breakdown row from one JSON object, starting from a default record and overwriting
 * its fields. Unreadable lenient numbers become 0, while a wrongly typed text or strict number
 * throws. analytics_json::records() does not catch that, so one such row fails the whole list.
 */
#include "features/screens/simulations/models/analytics_breakdowns.h"

#include "features/screens/simulations/models/analytics_json.h"
#include "core/models/sim_json.h"

namespace kelvra {

using analytics_json::roundedInt;

YearPerformance YearPerformance::fromJson(const Json &json)
{
    YearPerformance y;
    y.year = roundedInt(json, "year");
    y.total = roundedInt(json, "total");
    y.correct = roundedInt(json, "correct");
    // Taken from the reply, not computed from correct and total; 66.5 is stored as 67.
    y.accuracyPct = roundedInt(json, "accuracy_pct");
    return y;
}

AxisPerformance AxisPerformance::fromJson(const Json &json)
{
    AxisPerformance a;
    a.axis = sim_json::text(json, "axis", a.axis);
    a.name = sim_json::text(json, "name", a.name);
    a.total = roundedInt(json, "total");
    a.correct = roundedInt(json, "correct");
    a.accuracyPct = roundedInt(json, "accuracy_pct");
    a.avgSeconds = roundedInt(json, "avg_seconds");
    return a;
}

DifficultyPerformance DifficultyPerformance::fromJson(const Json &json)
{
    DifficultyPerformance d;
    d.difficulty = roundedInt(json, "difficulty");
    d.total = roundedInt(json, "total");
    d.correct = roundedInt(json, "correct");
    d.accuracyPct = roundedInt(json, "accuracy_pct");
    // Read strictly so that a missing value stays empty instead of turning into a real-looking 0,
    // as roundedInt() would make it.
    d.expectedPct = analytics_json::strictInt(json, "expected_pct");
    d.delta = analytics_json::strictInt(json, "delta");
    // Called for its type check alone; the record keeps no band.
    sim_json::checkText(json, "band");
    return d;
}

TagHighlight TagHighlight::fromJson(const Json &json)
{
    TagHighlight t;
    t.tag = sim_json::text(json, "tag", t.tag);
    t.total = roundedInt(json, "total");
    t.correct = roundedInt(json, "correct");
    t.accuracyPct = roundedInt(json, "accuracy_pct");
    return t;
}

TagPerformance TagPerformance::fromJson(const Json &json)
{
    TagPerformance t;
    t.tag = sim_json::text(json, "tag", t.tag);
    t.total = roundedInt(json, "total");
    t.correct = roundedInt(json, "correct");
    t.accuracyPct = roundedInt(json, "accuracy_pct");
    // Absent or null gives 0.0, but a text such as "3" throws.
    t.avgDifficulty = analytics_json::strictReal(json, "avg_difficulty").value_or(0.0);
    t.deltaVsMe = roundedInt(json, "delta_vs_me");
    t.enoughSample = sim_json::exactlyTrue(json, "enough_sample");
    // Checked and not stored, like the band above.
    sim_json::checkText(json, "source");
    return t;
}

} // namespace kelvra
