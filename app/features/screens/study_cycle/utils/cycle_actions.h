#pragma once
// The words and follow-ups the block flows share: the confirmation of a credit, the
// reaction to a mastery check-in, the check-in that may follow a completion (holding the
// block controller's latch while its sheet is open), the pending streak celebration, the
// focus timer opened on a topic or a block, and the practice tool of a block's intent.

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "core/models/study_topic_ref.h"
#include "features/screens/study_cycle/utils/block_tool_route.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>
#include <optional>

class QWidget;

namespace kelvra {

class StudyBlockController;

// «25 min registrados. Rodada fechada 🏆. +40 XP»; without a credit the fallback minutes
// and «XP só conta com o cronômetro.».
[[nodiscard]] QString creditMessage(const std::optional<StudyCreditResult> &credit, int fallbackMinutes);
// «+2 blocos extra · revisão curta agendada»; none when already answered or nothing to say.
[[nodiscard]] std::optional<QString> checkinReactionMessage(const StudyCheckinResult &result);

// The mastery check-in of a just-completed block: none when the block has none pending,
// the screen is gone or another check-in sheet holds the latch; else the reaction to the
// answer (none when dismissed). The latch is released on every way out.
QCoro::Task<std::optional<QString>> maybeShowCheckin(QWidget *context, QString blockId, StudyBlockController *controller);
// Takes the streak update the streak service left pending (so it is celebrated once) and
// plays it while the screen is shown.
QCoro::Task<> maybeCelebrateStreak(QWidget *context);

// The "/timer" extra: the topic, the study activity and, when given, the target minutes
// held to 5..120.
[[nodiscard]] QVariantMap timerRouteExtra(const StudyTopicRef &topic, std::optional<int> suggestedMinutes);
void openTimerForTopic(QWidget *context, const StudyTopicRef &topic, std::optional<int> suggestedMinutes = std::nullopt);
// The block's topic with its remaining minutes as the target.
void openTimerForBlock(QWidget *context, const StudyBlock &block);

// Pushes the block's practice tool (blockToolRoute) when it has one.
void openBlockTool(QWidget *context, const StudyBlock &block);

// Pushes a route from the screen without waiting for it to close.
void pushCycleRoute(QWidget *context, const QString &location, const QVariant &extra = {});

} // namespace kelvra
