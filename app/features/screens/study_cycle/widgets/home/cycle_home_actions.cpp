/*
 * Builds a table of callbacks that do nothing, derives changed copies of a table, and starts its
 * asynchronous callbacks without waiting for them. In a table from noop() each callback is set, so
 * its members can be called without a test for emptiness.
 */
#include "features/screens/study_cycle/widgets/home/cycle_home_actions.h"

#include "platform/async/async.h"

namespace kelvra {

namespace {

// The co_return makes this a coroutine; with nothing to wait for, its task ends as soon as the
// body runs.
QCoro::Task<> cycleNothing()
{
    co_return;
}

} // namespace

CycleHomeActions CycleHomeActions::noop()
{
    const BlockAction block = [](StudyBlock) { return cycleNothing(); };
    const Action plain = [] { return cycleNothing(); };
    const ListItemAction item = [](CycleListNext) { return cycleNothing(); };
    const GroupAction group = [](StudyCycleGroup) { return cycleNothing(); };
    CycleHomeActions a;
    a.onStudy = block;
    a.onComplete = block;
    a.onSkip = block;
    a.onEdit = block;
    a.onNeedMoreTime = block;
    a.onUndo = block;
    // Returns an empty Action rather than a cycleNothing one, because a card reads emptiness as
    // the sign that there is no tool.
    a.toolActionFor = [](const StudyBlock &) { return Action{}; };
    a.canUndo = [](const QString &) { return false; };
    a.onTodayMinutes = plain;
    a.onAnswerCheckin = [](StudyPendingCheckin, QString) { return cycleNothing(); };
    a.onDismissCheckins = plain;
    a.onStudyListItem = item;
    a.onListItemDone = item;
    a.onOpenGroup = group;
    a.onResolveDeadline = group;
    a.onCreateGroup = plain;
    a.onOpenWindows = plain;
    a.onOpenDashboard = plain;
    a.onOpenDistribution = plain;
    a.onHowItWorks = plain;
    a.onRefresh = plain;
    a.busy = false;
    return a;
}

CycleHomeActions CycleHomeActions::copyWith(bool busyNow, BlockAction study, BlockAction complete, BlockAction skip,
                                            BlockAction edit, BlockAction needMoreTime, ToolActionFor tool) const
{
    // onUndo keeps its value although it is a BlockAction too. An empty callback passed in also
    // replaces the old one; there is no fallback to this table.
    CycleHomeActions a = *this;
    a.busy = busyNow;
    a.onStudy = std::move(study);
    a.onComplete = std::move(complete);
    a.onSkip = std::move(skip);
    a.onEdit = std::move(edit);
    a.onNeedMoreTime = std::move(needMoreTime);
    a.toolActionFor = std::move(tool);
    return a;
}

void runCycleAction(const CycleHomeActions::Action &action)
{
    // Calling an empty std::function throws, so this test must come before the call.
    if (!action)
        return;
    const CycleHomeActions::Action run = action;
    fireAndForget(run(), "cycle action");
}

void runCycleAction(const CycleHomeActions::BlockAction &action, const StudyBlock &block)
{
    if (!action)
        return;
    const CycleHomeActions::BlockAction run = action;
    fireAndForget(run(StudyBlock(block)), "cycle block action");
}

} // namespace kelvra
