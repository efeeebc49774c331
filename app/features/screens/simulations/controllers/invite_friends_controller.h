#pragma once
// The friends sheet's state: the friends the host may invite to the room (loaded once),
// the code of a failed load, the ids ticked (in the order they were ticked) and one send
// at a time. Friends already in the room or already invited stay ticked and cannot be
// changed. Owned by the sheet; `changed` tells every change.

#include "features/screens/simulations/models/invitable_friend.h"
#include "features/screens/simulations/models/simulation_result.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

namespace kelvra {

class InviteFriendsController : public QObject {
    Q_OBJECT
public:
    explicit InviteFriendsController(QString roomId, QObject *parent = nullptr);

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    // None while loading (or after a failed load).
    [[nodiscard]] const std::optional<QList<InvitableFriend>> &friends() const { return m_friends; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const QStringList &selection() const { return m_selection; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] bool canSend() const { return !m_selection.isEmpty() && !m_sending; }
    // In the room or invited: a tick of its own that the host cannot take away.
    [[nodiscard]] static bool fixedTick(const InvitableFriend &f) { return f.inRoom || f.invited; }
    [[nodiscard]] bool ticked(const InvitableFriend &f) const { return fixedTick(f) || m_selection.contains(f.userId); }

    QCoro::Task<> load();
    // Adds the id to the selection or takes it out; nothing for a fixed tick.
    void toggle(const QString &userId);
    // Sends the selection in tick order. None when there is nothing to send, a send is
    // running, or the controller went before the reply came.
    QCoro::Task<std::optional<SimulationResult<qint64>>> send();

Q_SIGNALS:
    void changed();

private:
    QString m_roomId;
    std::optional<QList<InvitableFriend>> m_friends;
    std::optional<QString> m_error;
    QStringList m_selection;
    bool m_sending = false;
};

} // namespace kelvra
