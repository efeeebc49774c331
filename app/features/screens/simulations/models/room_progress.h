#pragma once
// Where a room stands once members hand in: how many have finished, whether the
// results wait for others, and who is still answering.

#include "features/screens/simulations/models/pending_member.h"
#include "platform/json/json.h"

#include <QList>
#include <QString>

namespace kelvra {

struct RoomProgress {
    QString roomStatus;
    qint64 membersTotal = 0;
    qint64 membersFinished = 0;
    bool waitingResults = false;
    bool iSubmitted = false;
    QList<PendingMember> pendingMembers;

    // Throws SimulationParseError for a mistyped key or pending entry.
    [[nodiscard]] static RoomProgress fromJson(const Json &json);
};

} // namespace kelvra
