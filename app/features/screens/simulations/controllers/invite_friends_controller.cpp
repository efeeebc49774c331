/*
 * Loads the friends a host can invite, keeps the ticked ids and sends them as one invitation. load
 * fills m_friends, which toggle needs before it accepts an id, and send passes on m_selection as
 * it stands. Both requests check after their wait that the controller still exists.
 */
#include "features/screens/simulations/controllers/invite_friends_controller.h"

#include "features/screens/simulations/services/simulation_service.h"

#include <QPointer>

namespace kelvra {

namespace {
const QString kInviteUnexpected = QStringLiteral("unexpected_error");
} // namespace

InviteFriendsController::InviteFriendsController(QString roomId, QObject *parent) : QObject(parent), m_roomId(std::move(roomId)) {}

QCoro::Task<> InviteFriendsController::load()
{
    QPointer<InviteFriendsController> self(this);
    // Starting from a failure means that an exception caught below leaves this code as the error.
    SimulationResult<QList<InvitableFriend>> result = SimulationResult<QList<InvitableFriend>>::failure(kInviteUnexpected);
    try {
        result = co_await SimulationService::instance().getInvitableFriends(m_roomId);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    m_friends = std::move(result.data);
    m_error = std::move(result.error);
    Q_EMIT changed();
}

void InviteFriendsController::toggle(const QString &userId)
{
    if (!m_friends)
        return;
    for (const InvitableFriend &f : std::as_const(*m_friends)) {
        if (f.userId != userId)
            continue;
        if (fixedTick(f))
            return;
        // removeOne tells whether the id was there, which makes this a toggle. Ticking a, b, c,
        // then a twice more, leaves b, c, a.
        if (!m_selection.removeOne(userId))
            m_selection.append(userId);
        Q_EMIT changed();
        return;
    }
}

QCoro::Task<std::optional<SimulationResult<qint64>>> InviteFriendsController::send()
{
    if (!canSend())
        co_return std::nullopt;
    QPointer<InviteFriendsController> self(this);
    // Set before the wait, so canSend() turns a second call away until the reply is in.
    m_sending = true;
    Q_EMIT changed();
    SimulationResult<qint64> result = SimulationResult<qint64>::failure(kInviteUnexpected);
    try {
        result = co_await SimulationService::instance().inviteToRoom(m_roomId, m_selection);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return std::nullopt;
    m_sending = false;
    Q_EMIT changed();
    co_return result;
}

} // namespace kelvra

#include "moc_invite_friends_controller.cpp"
