#pragma once
// The head of the desktop lobby's left column: a live dot and "Sala de Espera" (with the
// "HOST" badge for the host), the room's title, large, and a fill bar with "3 / 8". The
// bar and its count follow the room row's member count, not the list of members, so
// the two can differ for a moment while a join is on its way.
//
//   • Sala de Espera  [♛ HOST]
//   Título da sala
//   ▓▓▓▓▓▓▓░░░░░░░░░░░░░░░░░░░░░░░  3 / 8

#include "features/screens/simulations/models/simulation_room.h"

#include <QWidget>

class QLabel;

namespace kelvra {

class WaitDesktopRoomBanner : public QWidget {
    Q_OBJECT
public:
    WaitDesktopRoomBanner(const SimulationRoom &room, bool isHost, QWidget *parent = nullptr);

    [[nodiscard]] double fill() const { return m_fill; }
    [[nodiscard]] bool full() const { return m_full; }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool showsHostBadge() const { return m_hostBadge != nullptr; }

private:
    double m_fill = 0;
    bool m_full = false;
    QLabel *m_count = nullptr;
    QWidget *m_hostBadge = nullptr;
};

} // namespace kelvra
