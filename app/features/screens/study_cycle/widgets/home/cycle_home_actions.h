#pragma once
// The one table through which every card of the cycle home acts: 21 callbacks and the
// busy flag, made anew by the screen on each rebuild (so `busy` is always current) and
// handed to every card. Cards never reach a service or open a sheet themselves; they call
// a member here. Asynchronous members complete when their work is done, so a card may
// await them; the cards of the home fire them and let them run.
//
// `noop()` is the table of a screen that offers no actions (the group detail starts from
// it); `copyWith` replaces exactly the block actions and the busy flag.

#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "features/screens/study_cycle/models/study_cycle_today.h"

#include <QCoroTask>
#include <QString>
#include <functional>

namespace kelvra {

struct CycleHomeActions {
    using Action = std::function<QCoro::Task<>()>;
    // Coroutines take their arguments by value: a card may be gone before the work ends.
    using BlockAction = std::function<QCoro::Task<>(StudyBlock)>;
    // An empty Action means the block has no tool to open.
    using ToolActionFor = std::function<Action(const StudyBlock &)>;
    using CanUndo = std::function<bool(const QString &blockId)>;
    using CheckinAnswer = std::function<QCoro::Task<>(StudyPendingCheckin, QString answer)>;
    using ListItemAction = std::function<QCoro::Task<>(CycleListNext)>;
    using GroupAction = std::function<QCoro::Task<>(StudyCycleGroup)>;

    BlockAction onStudy;
    BlockAction onComplete;
    BlockAction onSkip;
    BlockAction onEdit;
    BlockAction onNeedMoreTime;
    BlockAction onUndo;
    ToolActionFor toolActionFor;
    CanUndo canUndo;
    Action onTodayMinutes;
    CheckinAnswer onAnswerCheckin;
    Action onDismissCheckins;
    ListItemAction onStudyListItem;
    ListItemAction onListItemDone;
    GroupAction onOpenGroup;
    GroupAction onResolveDeadline;
    Action onCreateGroup;
    Action onOpenWindows;
    Action onOpenDashboard;
    Action onOpenDistribution;
    Action onHowItWorks;
    Action onRefresh;
    bool busy = false;

    // Callbacks that do nothing and complete at once; canUndo false, no tool, not busy.
    [[nodiscard]] static CycleHomeActions noop();
    // This table with the block actions and the busy flag replaced, every other member kept.
    [[nodiscard]] CycleHomeActions copyWith(bool busy, BlockAction onStudy, BlockAction onComplete, BlockAction onSkip,
                                            BlockAction onEdit, BlockAction onNeedMoreTime, ToolActionFor toolActionFor) const;
};

// Starts an asynchronous member without awaiting it (an empty one does nothing). The
// callback and its argument are copied first, so the card that asked may be destroyed by
// what the work does (a rebuild of the home) without cutting the work short.
void runCycleAction(const CycleHomeActions::Action &action);
void runCycleAction(const CycleHomeActions::BlockAction &action, const StudyBlock &block);

} // namespace kelvra
