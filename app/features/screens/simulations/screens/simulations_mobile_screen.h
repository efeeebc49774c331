#pragma once
// The hub's body on a phone-width column: the hero, the pending invites, what is running
// ("Rolando agora" and one tile each), the mode shortcuts, the weekly challenge and the
// finished simulations ("Histórico"), which page themselves in when a
// scroll comes to rest near the end. Pull down at the top to reload everything. The
// view keeps no data: it is rebuilt from the controller at every notification, keeping
// the tiles and rows whose items are unchanged (keyed by id), so a swipe or an open in
// progress survives an unrelated reload. Wide windows get it centred, at most 880 wide.

#include "features/screens/simulations/screens/simulations_hub_body.h"
#include "features/screens/simulations/widgets/home/sim_hub_blocks.h"

#include <QHash>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class SimHistoryRowMobile;
class SimOngoingTile;

class SimulationsMobileScreen : public SimulationsHubBody {
    Q_OBJECT
public:
    static constexpr int kPagingSlack = 240;
    static constexpr int kSkeletonRows = 4;
    static constexpr int kRowHeight = 64;
    static constexpr int kWideColumn = 880;

    explicit SimulationsMobileScreen(SimulationsHomeController *controller, QWidget *parent = nullptr);
    ~SimulationsMobileScreen() override;

    // The column's width cap, or none for the whole width.
    void setColumnCap(std::optional<int> cap);
    [[nodiscard]] std::optional<int> columnCap() const { return m_cap; }

    [[nodiscard]] QWidget *column() const { return m_column; }
    [[nodiscard]] QList<SimOngoingTile *> tiles() const;
    [[nodiscard]] QList<SimHistoryRowMobile *> rows() const;
    // A scroll movement ended: the next page when the offset is within 240 of the end.
    void scrollCameToRest();

protected:
    void build() override;
    // The scroll area sizes its widget from hints the box has no layout to pass on.
    void fitBox() override;

private:
    void rebuildOngoing();
    void rebuildTop();
    void rebuildHistory();

    QVBoxLayout *m_hero;
    QVBoxLayout *m_invites;
    QVBoxLayout *m_ongoing;
    QVBoxLayout *m_modes;
    QVBoxLayout *m_weekly;
    QVBoxLayout *m_historyHeader;
    QVBoxLayout *m_history;
    QWidget *m_rowsPanel = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QHash<QString, QPointer<SimOngoingTile>> m_tiles;
    QHash<QString, QString> m_tileSignatures;
    SimHubWeeklySlot m_weeklySlot;
    QHash<QString, QPointer<SimHistoryRowMobile>> m_rows;
    std::optional<int> m_cap;
};

} // namespace kelvra
