/*
 * Applies edits to the held room values and saves what differs. edit() and record() run a caller's
 * function on the same values, and save() turns them into one patch, sends it and reports the
 * outcome. m_saving is raised before the request and lowered after the reply, so a second save()
 * in between returns nothing.
 */
#include "features/screens/simulations/controllers/room_edit_controller.h"

#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/services/simulation_service.h"

#include <QPointer>

namespace kelvra {

RoomEditController::RoomEditController(SimulationRoom room, qint64 listedMembers, QObject *parent)
    : QObject(parent), m_values(std::move(room), listedMembers)
{
}

void RoomEditController::edit(const std::function<void(RoomEditValues &)> &change)
{
    change(m_values);
    Q_EMIT changed();
}

void RoomEditController::record(const std::function<void(RoomEditValues &)> &change)
{
    change(m_values);
}

QCoro::Task<std::optional<RoomEditSaveOutcome>> RoomEditController::save()
{
    if (m_saving)
        co_return std::nullopt;
    Json patch = m_values.patch();
    if (patch.empty())
        co_return RoomEditSaveOutcome{};
    const QString roomId = m_values.room().id;
    QPointer<RoomEditController> self(this);
    m_saving = true;
    Q_EMIT changed();
    const SimulationResult<void> result = co_await SimulationService::instance().updateRoomConfig(roomId, std::move(patch));
    // The QPointer turns null if the controller was destroyed during the wait, so no member is
    // touched after that.
    if (!self)
        co_return std::nullopt;
    m_saving = false;
    Q_EMIT changed();
    if (result.isSuccess())
        co_return RoomEditSaveOutcome{RoomEditSaveOutcome::Kind::saved, {}};
    const QString message = toSimulationErrorMessage(*result.error);
    co_return RoomEditSaveOutcome{RoomEditSaveOutcome::Kind::failed, message};
}

} // namespace kelvra

#include "moc_room_edit_controller.cpp"
