#pragma once
// The lobby's ways to bring people into a room: sharing the invitation text, showing the
// join link as a QR code, and inviting friends directly. Sharing goes to the system's
// share sheet when there is one; without one, or when sharing fails, the text goes to
// the clipboard and a toast says so.

#include "features/screens/simulations/models/simulation_room.h"

#include <QCoroTask>

class QWidget;

namespace kelvra {

class LobbyInviteActions {
public:
    static constexpr char kCopied[] = "Convite copiado. É só colar no grupo.";

    static QCoro::Task<> share(QWidget *context, SimulationRoom room);
    static QCoro::Task<> showQr(QWidget *context, SimulationRoom room);
    static QCoro::Task<> inviteFriends(QWidget *context, QString roomId);
};

} // namespace kelvra
