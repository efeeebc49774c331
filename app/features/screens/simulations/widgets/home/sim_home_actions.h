#pragma once
// What the hub's blocks do when tapped: open a simulation where it stands, delete a
// finished one, start a new one, the weekly challenge or one built by the AI tutor, and
// open the dashboard. The operations hold nothing; each takes the view that asked, and
// after every wait ends without navigating or a toast when that view is gone.
// A simulation still going on is opened with go (it replaces the hub); everything else
// is pushed on top of it.

#include "features/screens/simulations/models/simulation_list_item.h"
#include "features/screens/simulations/models/weekly_challenges.h"

#include <QCoroTask>

class QWidget;

namespace kelvra {

class SimulationsHomeController;

class SimHomeActions {
public:
    static constexpr char32_t kTrashGlyph = 57742;
    static constexpr char kNewSimulationLocation[] = "/simulations/config?solo=true&type=olympiad";
    static constexpr char kDashboardLocation[] = "/simulations/history";

    SimHomeActions() = delete;

    // A running room first asks for its progress: handed in goes to the waiting or the
    // results screen, else to the exam. Finished items push their history. Completes once
    // the way is decided, not when a pushed screen closes.
    static QCoro::Task<> open(QWidget *context, SimulationListItem item);
    // `delete`: asks to confirm, then deletes; true exactly when the simulation is gone.
    // The caller removes the row.
    static QCoro::Task<bool> deleteItem(QWidget *context, SimulationListItem item);
    static void newSimulation(QWidget *context);
    static QCoro::Task<> dashboard(QWidget *context);
    static QCoro::Task<> startWeekly(QWidget *context, SimulationsHomeController *controller, WeeklyChallenge challenge);
    static QCoro::Task<> createWithAi(QWidget *context);
};

} // namespace kelvra
