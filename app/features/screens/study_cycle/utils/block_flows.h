#pragma once
// The interaction flows of a round's block that every cycle screen shares: "Já fiz" and
// its undo, postponing (asking why from the second time), an extra block, a check-in
// answered from the home card, and today's available minutes. Each runs one guarded
// operation of the screen's block controller, opens a sheet where a choice is needed and
// reports the outcome as one toast. After every wait a flow whose screen is no longer
// shown ends at once and shows nothing; failures are toasts, never raised.

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_cycle_today.h"

#include <QCoroTask>
#include <QString>
#include <array>

class QWidget;

namespace kelvra {

class StudyBlockController;

// Today's available minutes as both prompts offer them.
inline constexpr std::array<int, 7> kTodayMinutesChoices{30, 45, 60, 90, 120, 180, 240};

QCoro::Task<> completeBlockFlow(QWidget *context, StudyBlockController *controller, StudyBlock block);
QCoro::Task<> undoBlockFlow(QWidget *context, StudyBlockController *controller, StudyBlock block);
QCoro::Task<> skipBlockFlow(QWidget *context, StudyBlockController *controller, StudyBlock block);
QCoro::Task<> needMoreTimeFlow(QWidget *context, StudyBlockController *controller, StudyBlock block);
// answer: "yes", "partial" or "no".
QCoro::Task<> answerCheckinFlow(QWidget *context, StudyBlockController *controller, StudyPendingCheckin checkin, QString answer);
QCoro::Task<> pickTodayMinutesFlow(QWidget *context, StudyBlockController *controller);

// The info toast after a postponement.
[[nodiscard]] QString skipMessage(bool leftRound, std::optional<int> skipsLeft);

} // namespace kelvra
