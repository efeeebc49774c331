/*
 * Turns the result of a credit or a check-in into toast text and runs the steps that may follow
 * it. The message functions depend on nothing but their arguments. The two coroutines watch the
 * screen that started them and open a sheet: the check-in one holds the controller's latch
 * meanwhile and words the answer through checkinReactionMessage. The timer and tool openers all
 * end in pushCycleRoute, which starts the navigation and returns at once.
 */
#include "features/screens/study_cycle/utils/cycle_actions.h"

#include "core/user/streak/streak_service.h"
#include "core/utils/counted_word.h"
#include "core/widgets/streak_sheet.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/utils/block_tool_route.h"
#include "features/screens/study_cycle/utils/cycle_screen_watch.h"
#include "features/screens/study_cycle/widgets/mastery_checkin_sheet.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>

namespace kelvra {

namespace {

constexpr int kTimerTargetMin = 5;
constexpr int kTimerTargetMax = 120;

// Returns the first match only, so the order of the tests is the priority: a credit that both
// closes the round and masters the topic mentions just the round.
std::optional<QString> creditHighlight(const StudyCreditResult &c)
{
    if (c.roundClosed)
        return QStringLiteral("Rodada fechada 🏆");
    if (c.mastered)
        return QStringLiteral("Conteúdo dominado 🏅");
    if (c.passCompleted)
        return QStringLiteral("Conteúdo concluído nesta passada ✅");
    // A count below 1 gets the wording without a number, so the text never announces zero days.
    if (c.streakUpdated)
        return c.newStreak < 1 ? QStringLiteral("Ofensiva mantida 🔥")
                               : QStringLiteral("Ofensiva de ") + QString::number(c.newStreak) + QLatin1Char(' ')
                                     + countedWord(c.newStreak, QStringLiteral("dia"), QStringLiteral("dias")) + QStringLiteral(" 🔥");
    return std::nullopt;
}

} // namespace

QString creditMessage(const std::optional<StudyCreditResult> &credit, int fallbackMinutes)
{
    QStringList parts;
    parts << QString::number(credit ? credit->minutes : fallbackMinutes) + QStringLiteral(" min registrados.");
    if (credit) {
        if (const std::optional<QString> highlight = creditHighlight(*credit))
            parts << *highlight + QLatin1Char('.');
    }
    // All the XP the action earned: the credit's own and the streak's, which the streak
    // sheet that follows shows as well (a "Já fiz" earns no XP of its own, but the day's
    // streak pays its XP whichever study counted the day).
    const int xp = credit ? credit->xp + credit->streakXp : 0;
    // The two branches leave a gap on purpose: a credit that is not manual and earned 0 XP adds
    // neither part, since the stopwatch hint would not apply to it.
    if (xp >= 1)
        parts << QStringLiteral("+") + QString::number(xp) + QStringLiteral(" XP");
    else if (!credit || credit->isManual)
        parts << QStringLiteral("XP só conta com o cronômetro.");
    return parts.join(QLatin1Char(' '));
}

std::optional<QString> checkinReactionMessage(const StudyCheckinResult &result)
{
    // Tested before the flags, so a repeated answer stays silent even if its result carries
    // additions.
    if (result.alreadyAnswered)
        return std::nullopt;
    QStringList items;
    if (result.extraBlocksAdded == 1)
        items << QStringLiteral("+1 bloco extra");
    else if (result.extraBlocksAdded > 1)
        items << QStringLiteral("+") + QString::number(result.extraBlocksAdded) + QStringLiteral(" blocos extra");
    if (result.reviewAdded)
        items << QStringLiteral("revisão curta agendada");
    if (result.masteryDeferred)
        items << QStringLiteral("anotado. Ele vira dominado depois da próxima passada");
    if (result.reviewDemoted)
        items << QStringLiteral("ele volta para a fila para reforçar");
    if (items.isEmpty())
        return std::nullopt;
    return items.join(QStringLiteral(" · "));
}

QCoro::Task<std::optional<QString>> maybeShowCheckin(QWidget *context, QString blockId, StudyBlockController *controllerObject)
{
    const CycleScreenWatch watch(context);
    // Held weakly because the controller can be destroyed while the sheet is awaited.
    QPointer<StudyBlockController> controller(controllerObject);
    if (!controller || !watch.shown())
        co_return std::nullopt;
    const std::optional<StudyBlock> block = controller->blockById(blockId);
    if (!block || !block->checkinPending)
        co_return std::nullopt;
    // Taken after the checks that can leave early, so those exits have no latch to release.
    if (!controller->acquireCheckin())
        co_return std::nullopt;
    std::optional<StudyCheckinResult> answer;
    try {
        answer = co_await MasteryCheckinSheet::show(watch.screen(), *block, controller);
    } catch (...) {
        // Released before the exception travels on; otherwise a failed sheet would leave the latch
        // held and block later check-ins.
        if (controller)
            controller->releaseCheckin();
        throw;
    }
    if (controller)
        controller->releaseCheckin();
    if (!answer)
        co_return std::nullopt;
    co_return checkinReactionMessage(*answer);
}

QCoro::Task<> maybeCelebrateStreak(QWidget *context)
{
    const CycleScreenWatch watch(context);
    // Taken before the visibility test, so an update found while the screen is hidden is consumed
    // as well and does not play later.
    const std::optional<StreakResult> pending = StreakService::instance().takePendingCelebration();
    if (pending && watch.shown())
        co_await StreakSheet::show(watch.screen(), *pending);
}

QVariantMap timerRouteExtra(const StudyTopicRef &topic, std::optional<int> suggestedMinutes)
{
    // The topic's JSON is written out as text and parsed again by Qt, because the extra carries a
    // QVariantMap.
    const QByteArray bytes = QByteArray::fromStdString(topic.toJson().dump());
    QVariantMap extra{{QStringLiteral("studyTopic"), QJsonDocument::fromJson(bytes).object().toVariantMap()}, {QStringLiteral("activityKey"), QStringLiteral("estudo")}};
    // A suggestion of 3 becomes 5 and one of 200 becomes 120; without a suggestion the key is
    // absent, not zero.
    if (suggestedMinutes)
        extra.insert(QStringLiteral("targetMinutes"), std::clamp(*suggestedMinutes, kTimerTargetMin, kTimerTargetMax));
    return extra;
}

void pushCycleRoute(QWidget *context, const QString &location, const QVariant &extra)
{
    Router *router = context ? Router::of(context) : nullptr;
    if (!router)
        return;
    // The task is a parameter of the lambda, not a capture: parameters are moved into the
    // coroutine's frame, while captures would die with the temporary closure at the end of this
    // statement. The route's result is dropped.
    fireAndForget([](QCoro::Task<QVariant> t) -> QCoro::Task<> { (void)co_await std::move(t); }(router->push(location, extra)),
                  "cycle route");
}

void openTimerForTopic(QWidget *context, const StudyTopicRef &topic, std::optional<int> suggestedMinutes)
{
    pushCycleRoute(context, QStringLiteral("/timer"), timerRouteExtra(topic, suggestedMinutes));
}

void openTimerForBlock(QWidget *context, const StudyBlock &block)
{
    // The remaining minutes pass through the clamp in timerRouteExtra, so a block with 2 minutes
    // left opens with a target of 5.
    openTimerForTopic(context, StudyTopicRef::fromBlock(block), block.remainingMinutes());
}

void openBlockTool(QWidget *context, const StudyBlock &block)
{
    if (const std::optional<QString> route = blockToolRoute(block))
        pushCycleRoute(context, *route);
}

} // namespace kelvra
