#pragma once
// The hub blocks both layouts place the same way, bound to the hub's controller: the
// cards of the first three pending invites ("Ver sala" pushes the join route of the
// invite's code, the dismiss button drops the invite through the controller) and the
// weekly challenge section (none without challenges), kept across the hub's rebuilds
// while what it shows is unchanged: another block's answer arriving must not replace the
// card under the student's pointer.

#include "features/screens/simulations/models/weekly_challenges.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

class Responsive;
class SimulationsHomeController;

inline constexpr int kSimHubMaxInvites = 3;

// "/simulations/join/" and the code as one encoded path segment.
[[nodiscard]] QString simInviteJoinLocation(const QString &code);
[[nodiscard]] QList<QWidget *> simHubInviteCards(const Responsive &r, SimulationsHomeController *controller, QWidget *context);
[[nodiscard]] QWidget *simHubWeeklySection(const Responsive &r, SimulationsHomeController *controller, QWidget *context);

class SimHubWeeklySlot {
public:
    // The section to place now: the one already shown when the challenges and the track
    // being started are as they were, else a new one (none without challenges).
    [[nodiscard]] QWidget *section(const Responsive &r, SimulationsHomeController *controller, QWidget *context);
    // The section shown now, which a layout being cleared keeps; null when none.
    [[nodiscard]] QWidget *current() const { return m_section; }
    // Sizes changed: the next section is made afresh.
    void forget();

private:
    QPointer<QWidget> m_section;
    std::optional<WeeklyChallenges> m_weekly;
    std::optional<QString> m_startingTrack;
};

} // namespace kelvra
