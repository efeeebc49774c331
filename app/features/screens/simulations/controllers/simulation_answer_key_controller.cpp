/*
 * Loads the answer key of one room and keeps either the key or an error code. load() goes through
 * m_loader, which falls back to the simulation service when the constructor gets an empty one.
 * After a failure m_inFlight is down and m_key still empty, so load() can run again.
 */
#include "features/screens/simulations/controllers/simulation_answer_key_controller.h"

#include "features/screens/simulations/services/simulation_service.h"

#include <QPointer>

namespace kelvra {

SimulationAnswerKeyController::SimulationAnswerKeyController(QString roomId, Loader loader, QObject *parent)
    : QObject(parent), m_roomId(std::move(roomId)), m_loader(std::move(loader))
{
    if (!m_loader)
        m_loader = [](QString room) { return SimulationService::instance().getSimulationAnswerKey(std::move(room)); };
}

QCoro::Task<> SimulationAnswerKeyController::load()
{
    if (m_inFlight || m_key)
        co_return;
    m_inFlight = true;
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    QPointer<SimulationAnswerKeyController> self(this);
    // Copies in the coroutine frame keep the id and the loader's captures alive even if the
    // controller is destroyed during the wait.
    const QString roomId = m_roomId;
    const Loader loader = m_loader;
    SimulationResult<SimulationAnswerKeyModel> result = co_await loader(roomId);
    if (!self)
        co_return;
    m_inFlight = false;
    m_loading = false;
    if (result.error || !result.data) {
        m_error = result.error.value_or(QStringLiteral("unexpected_error"));
    } else {
        m_key = std::move(*result.data);
    }
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_simulation_answer_key_controller.cpp"
