// The derived figures of the cycle dashboard, computed on each read.

#include "core/db/study_cycle_dashboard.h"

#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

namespace {
// The result is a fraction, not a percentage: 5400 against 3600 gives 0.5, and 1800 against 3600
// gives -0.5. Converting to double before dividing keeps the part below 1.
std::optional<double> relativeChange(qint64 current, qint64 previous)
{
    if (previous <= 0)
        return std::nullopt;
    return double(current - previous) / double(previous);
}
} // namespace

std::optional<double> DashSummary::investedDelta() const
{
    return relativeChange(totals.investedSeconds, prev.investedSeconds);
}

std::optional<double> DashSummary::blocksDoneDelta() const
{
    return relativeChange(totals.blocksDone, prev.blocksDone);
}

std::optional<double> DashSummary::topicsDelta() const
{
    return relativeChange(totals.topicsCompleted, prev.topicsCompleted);
}

std::optional<qint64> DashTopic::daysSinceStudied() const
{
    if (!lastStudiedAt)
        return std::nullopt;
    // Dividing whole seconds by the 86400 of a day cuts off the rest: 172799 seconds give 1, and a
    // study at 23:00 seen at 08:00 the next morning gives 0.
    return lastStudiedAt->secsTo(Clock::now()) / 86400;
}

bool StudyCycleDashboard::isEmpty() const
{
    const DashTotals &t = summary.totals;
    // DashWeek::isEmpty ignores targets, which is why the total target is tested separately below.
    const bool weeksEmpty = std::all_of(weeks.begin(), weeks.end(), [](const DashWeek &w) { return w.isEmpty(); });
    return t.investedSeconds == 0 && t.blocksPlanned == 0 && weeksEmpty && days.empty() && t.targetSeconds == 0;
}

// The pointer leads into weeks, so it is valid only while that vector is unchanged.
const DashWeek *StudyCycleDashboard::currentWeek() const
{
    for (const DashWeek &w : weeks)
        if (w.isCurrent)
            return &w;
    return weeks.empty() ? nullptr : &weeks.back();
}

const DashPace *StudyCycleDashboard::nearestDeadline() const
{
    return pace.empty() ? nullptr : &pace.front();
}

} // namespace kelvra
