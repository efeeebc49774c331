/*
 * Each load is a coroutine that marks its part of the state as loading, emits changed(), awaits
 * SimulationHistoryService, stores either the value or a fixed error text and emits changed()
 * again. The individual part and the room part share no fields, so the two kinds of load can be on
 * their way together.
 */
#include "features/screens/simulations/controllers/simulation_history_controller.h"

#include "features/screens/simulations/services/simulation_history_service.h"

#include <QPointer>

namespace kelvra {

SimulationHistoryController::SimulationHistoryController(QObject *parent) : QObject(parent) {}

QCoro::Task<> SimulationHistoryController::loadIndividual(bool force)
{
    if (!force && m_individualState == HistoryLoadState::loaded)
        co_return;
    m_individualState = HistoryLoadState::loading;
    m_individualError.reset();
    Q_EMIT changed();
    // The controller can be destroyed while the request is out; the guarded pointer is null then,
    // and the coroutine ends before it touches a member.
    QPointer<SimulationHistoryController> self(this);
    std::optional<IndividualStats> stats = co_await SimulationHistoryService::instance().getIndividualStats(force);
    if (!self)
        co_return;
    if (stats) {
        m_individual = std::move(stats);
        m_individualState = HistoryLoadState::loaded;
    } else {
        m_individualError = kIndividualError;
        m_individualState = HistoryLoadState::error;
    }
    Q_EMIT changed();
}

QCoro::Task<> SimulationHistoryController::loadRoom(QString roomId, bool force)
{
    // The current room in the error state passes this test and is fetched again, and so does a
    // different room even while the first is still loading.
    if (!force && m_currentRoomId == roomId
        && (m_roomState == HistoryLoadState::loading || m_roomState == HistoryLoadState::loaded))
        co_return;
    m_roomState = HistoryLoadState::loading;
    m_roomError.reset();
    m_soloInsights.reset();
    // Set before the requests go out, because the check after them compares against it: ask for A,
    // then B, and A's replies find B here.
    m_currentRoomId = roomId;
    Q_EMIT changed();
    QPointer<SimulationHistoryController> self(this);
    SimulationHistoryService &service = SimulationHistoryService::instance();
    // Both requests leave before either is awaited.
    QCoro::Task<std::optional<RoomStats>> statsTask = service.getRoomStats(roomId, force);
    QCoro::Task<std::optional<SoloInsights>> insightsTask = service.getSoloInsights(roomId, force);
    std::optional<RoomStats> stats = co_await statsTask;
    std::optional<SoloInsights> insights = co_await insightsTask;
    if (!self || m_currentRoomId != roomId)
        co_return;
    m_soloInsights = std::move(insights);
    if (stats) {
        m_roomStats = std::move(stats);
        m_roomState = HistoryLoadState::loaded;
    } else {
        m_roomError = kRoomError;
        m_roomState = HistoryLoadState::error;
    }
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_simulation_history_controller.cpp"
