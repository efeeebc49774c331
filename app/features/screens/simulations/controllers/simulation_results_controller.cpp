/*
 * Loads one room's result and runs the effects that follow the first success. load() and
 * guardLoad() share the loading flag and are kept apart by a generation number: each load takes a
 * new one, and its guard may write the time-out only while that number is current. The effects
 * start after the result has been announced; the streak is awaited and the rest finish on their
 * own. The static methods use no controller state and pass their requests to the services.
 */
#include "features/screens/simulations/controllers/simulation_results_controller.h"

#include "core/services/smart_notification_service.h"
#include "core/user/streak/streak_service.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"

#include <QPointer>

namespace kelvra {

SimulationResultsController::SimulationResultsController(QString roomId, QObject *parent)
    : QObject(parent), m_roomId(std::move(roomId))
{
}

SimulationResultsController::~SimulationResultsController() = default;

QCoro::Task<> SimulationResultsController::guardLoad(quint64 generation)
{
    QPointer<SimulationResultsController> self(this);
    co_await delayFor(kLoadTimeout);
    // The guard does nothing when the controller is gone, when the generation moved on (the reply
    // came or a newer load began) or when loading has already ended.
    if (!self || self->m_guardGeneration != generation || !self->m_loading)
        co_return;
    self->m_loading = false;
    self->m_error = QStringLiteral("load_timeout");
    Q_EMIT self->changed();
}

QCoro::Task<SimulationResultsController::LoadOutcome> SimulationResultsController::load()
{
    QPointer<SimulationResultsController> self(this);
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // With loads 1 and 2 overlapping, guard 1 wakes to find 2 here and leaves, so only guard 2 can
    // time out the newer load.
    const quint64 generation = ++m_guardGeneration;
    fireAndForget(guardLoad(generation), "results load guard");
    // Done before the request, so the caches are told even when the load then fails.
    SimulationListCache::instance().onSimulationFinished();
    fireAndForget(SimulationStatsCache::instance().invalidateIndividual(), "results stats invalidation");

    // The copy lives in the coroutine's frame and stays valid if the controller is destroyed
    // during the await.
    const QString roomId = m_roomId;
    SimulationResult<SimulationResultModel> reply = co_await SimulationService::instance().getSimulationResults(roomId);
    if (!self)
        co_return LoadOutcome{};
    // A newer load has its own guard; this one's ends here.
    if (self->m_guardGeneration == generation)
        ++self->m_guardGeneration;
    // A success without data counts as a failure. An earlier result and its celebration stay in
    // place beside the error.
    if (!reply.isSuccess() || !reply.data) {
        self->m_loading = false;
        self->m_error = reply.error.value_or(QStringLiteral("unexpected_error"));
        Q_EMIT self->changed();
        co_return LoadOutcome{};
    }
    self->m_result = std::move(*reply.data);
    ++self->m_revision;
    self->m_loading = false;
    // A missing score counts as 0. A score of 80 celebrates; 79 clears the reason left by an
    // earlier load.
    if (self->m_result->scorePct.value_or(0) >= kCelebrateFrom)
        self->m_reason = CelebrationReason::highScore;
    else
        self->m_reason.reset();
    Q_EMIT self->changed();
    // A slot of changed() may destroy the controller, so the pointer is tested again before a
    // member is read. The result still counts as received.
    if (!self || self->m_sideEffectsRan)
        co_return LoadOutcome{true, std::nullopt};
    // Set before the signal and the await, so a load that ends while the streak is being asked for
    // does not run the effects again.
    self->m_sideEffectsRan = true;
    Q_EMIT self->firstResult();
    if (!self)
        co_return LoadOutcome{true, std::nullopt};
    const StreakResult streak = co_await self->runSideEffects();
    co_return LoadOutcome{true, streak};
}

// The streak comes first because the reminder and the streak check both take its new value.
// Nothing after the await uses a member, and the simulations check is static, so the rest can
// finish without the controller.
QCoro::Task<StreakResult> SimulationResultsController::runSideEffects()
{
    const StreakResult streak = co_await StreakService::instance().activateStreak();
    fireAndForget(SmartNotificationService::instance().suppressStreakReminderToday(streak.newStreak), "results reminder");
    fireAndForget(AchievementService::instance().triggerStreakCheck(streak.newStreak), "results streak check");
    fireAndForget(triggerSimulationAchievements(), "results simulations check");
    co_return streak;
}

QCoro::Task<> SimulationResultsController::triggerSimulationAchievements()
{
    const qint64 completed = co_await SimulationService::instance().getUserCompletedSimulationsCount();
    co_await AchievementService::instance().triggerSimulationsCheck(int(completed));
}

QCoro::Task<result_strip::Reference> SimulationResultsController::loadReference(QString roomId, bool multi)
{
    SimulationHistoryService &history = SimulationHistoryService::instance();
    // Both requests start before either is awaited.
    QCoro::Task<std::optional<SoloInsights>> insightsTask = history.getSoloInsights(roomId);
    std::optional<QCoro::Task<std::optional<RoomStats>>> statsTask;
    if (multi)
        statsTask.emplace(history.getRoomStats(roomId));
    // Waiting for one after the other takes about as long as the slower of the two, since both are
    // already on their way.
    const std::optional<SoloInsights> insights = co_await std::move(insightsTask);
    std::optional<RoomStats> stats;
    if (statsTask)
        stats = co_await std::move(*statsTask);
    co_return result_strip::reference(insights, stats);
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationResultsController::rematch(QString roomId)
{
    co_return co_await SimulationService::instance().rematchRoom(std::move(roomId));
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationResultsController::practice(QString roomId)
{
    co_return co_await SimulationService::instance().createPracticeFromRoom(std::move(roomId));
}

void SimulationResultsController::forgetListPages()
{
    SimulationListCache::instance().clearMemory();
}

} // namespace kelvra

#include "moc_simulation_results_controller.cpp"
