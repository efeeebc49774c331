#pragma once
// A history tab over one finished simulation's statistics from the history screen's
// controller: it owns no data, shows the loading page until the room's statistics stand,
// the error page with a forced retry, and asks for the room once after its first frame
// (the controller skips a room already loading or loaded, so the tabs over one room share
// one load); a pull forces the load again.

#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/widgets/history/history_state_tab.h"

namespace kelvra {

class HistoryRoomStatsTab : public HistoryStateTab {
    Q_OBJECT
protected:
    // How the tab's loads are named in the log.
    struct LoadNames {
        const char *load;
        const char *retry;
    };

    HistoryRoomStatsTab(SimulationHistoryController *controller, QString roomId, Rules rules, LoadNames names, QWidget *parent);

    // What the room's loaded statistics show.
    [[nodiscard]] virtual Shows loadedForm(const RoomStats &stats) const = 0;

    [[nodiscard]] Shows wanted() const final;
    [[nodiscard]] QWidget *buildError() final;
    void firstLoad() final;
    [[nodiscard]] QCoro::Task<> forcedLoad() final;

    [[nodiscard]] SimulationHistoryController *controller() const { return m_ctrl; }
    [[nodiscard]] const QString &roomId() const { return m_roomId; }

private:
    QPointer<SimulationHistoryController> m_ctrl;
    QString m_roomId;
    LoadNames m_names;
};

} // namespace kelvra
