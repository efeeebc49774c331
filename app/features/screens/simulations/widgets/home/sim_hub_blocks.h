#pragma once
// The hub blocks both layouts place the same way, bound to the hub's controller: the
// cards of the first three pending invites ("Ver sala" pushes the join route of the
// invite's code, the dismiss button drops the invite through the controller) and the
// weekly challenge section (none without challenges).

#include <QList>
#include <QString>

class QWidget;

namespace kelvra {

class Responsive;
class SimulationsHomeController;

inline constexpr int kSimHubMaxInvites = 3;

// "/simulations/join/" and the code as one encoded path segment.
[[nodiscard]] QString simInviteJoinLocation(const QString &code);
[[nodiscard]] QList<QWidget *> simHubInviteCards(const Responsive &r, SimulationsHomeController *controller, QWidget *context);
[[nodiscard]] QWidget *simHubWeeklySection(const Responsive &r, SimulationsHomeController *controller, QWidget *context);

} // namespace kelvra
