/*
 * Runs two requests by room code, one for a preview and one to join. Both raise a flag, emit
 * changed(), await the service, check that the controller still exists, lower the flag and emit
 * again. The outcome of a preview is stored here, while that of a join goes back to its caller
 * alone.
 */
#include "features/screens/simulations/controllers/room_join_controller.h"

#include "features/screens/simulations/services/simulation_service.h"

#include <QPointer>

namespace kelvra {

namespace {
// A code the message table does not know: the general message.
const QString kJoinUnexpected = QStringLiteral("unexpected_error");
} // namespace

RoomJoinController::RoomJoinController(QObject *parent) : QObject(parent) {}

QCoro::Task<> RoomJoinController::loadPreview(QString code)
{
    QPointer<RoomJoinController> self(this);
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    SimulationResult<RoomPreviewData> result = SimulationResult<RoomPreviewData>::failure(kJoinUnexpected);
    // A throw leaves result at the failure set above, so the code below still runs and lowers
    // m_loading.
    try {
        result = co_await SimulationService::instance().getRoomPreviewByCode(std::move(code));
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    // A success without data counts as a failure too, and gets kJoinUnexpected when it brings no
    // code.
    if (result.isSuccess() && result.data)
        m_preview = std::move(result.data);
    else
        m_error = result.error.value_or(kJoinUnexpected);
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<SimulationResult<JoinRoomData>>> RoomJoinController::join(QString code)
{
    if (m_joining)
        co_return std::nullopt;
    QPointer<RoomJoinController> self(this);
    m_joining = true;
    Q_EMIT changed();
    SimulationResult<JoinRoomData> result = SimulationResult<JoinRoomData>::failure(kJoinUnexpected);
    try {
        result = co_await SimulationService::instance().joinRoom(std::move(code));
    } catch (const std::exception &) {
    }
    if (!self)
        co_return std::nullopt;
    m_joining = false;
    Q_EMIT changed();
    co_return result;
}

} // namespace kelvra

#include "moc_room_join_controller.cpp"
