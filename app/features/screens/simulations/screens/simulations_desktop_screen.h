#pragma once
// The hub's body from 980 px: under the wide hero, the invites and the mode shortcuts,
// a main column (running simulations, the table of finished ones with "Mostrar mais")
// beside a 380-wide side column (320 below a 1200-wide body, so the table keeps room) (weekly challenge, evolution chart), all centred at most
// 1240 wide in one scroll that can always be pulled down to reload everything. Rebuilt
// from the controller at every notification; the blocks enter once (hero, modes, then
// the columns), and the finished rows and the evolution bars are kept across rebuilds.

#include "features/screens/simulations/screens/simulations_hub_body.h"
#include "features/screens/simulations/widgets/home/sim_hub_blocks.h"

#include <QHash>

namespace kelvra {

class SimEvolutionPanel;
class SimHistoryRowDesktop;
class SimLinkButton;

class SimulationsDesktopScreen : public SimulationsHubBody {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 1240;
    static constexpr int kSideWidth = 380;
    // Below this body width the side column is narrower.
    static constexpr int kFullSideFrom = 1200;
    static constexpr int kNarrowSideWidth = 320;
    static constexpr int kRowHeight = 56;
    static constexpr int kSkeletonRows = 4;

    explicit SimulationsDesktopScreen(SimulationsHomeController *controller, QWidget *parent = nullptr);
    ~SimulationsDesktopScreen() override;

    [[nodiscard]] QList<SimHistoryRowDesktop *> rows() const;
    // The "Mostrar mais (n)" link while one is offered.
    [[nodiscard]] SimLinkButton *moreLink() const { return m_more; }
    [[nodiscard]] bool showsMoreSpinner() const { return m_moreSpinner; }
    [[nodiscard]] SimEvolutionPanel *evolutionPanel() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void build() override;
    void fitBox() override;

private:
    void rebuildHero();
    void rebuildInvites();
    void rebuildModes();
    void rebuildOngoing();
    void rebuildHistory();
    void rebuildSide();

    QVBoxLayout *m_hero;
    QVBoxLayout *m_invites;
    QVBoxLayout *m_modes;
    QVBoxLayout *m_ongoing;
    QVBoxLayout *m_history;
    QVBoxLayout *m_side;
    class QHBoxLayout *m_columns = nullptr;
    QWidget *m_sideColumn = nullptr;
    QHash<QString, QPointer<SimHistoryRowDesktop>> m_rows;
    QPointer<SimEvolutionPanel> m_evolution;
    SimLinkButton *m_more = nullptr;
    bool m_moreSpinner = false;
    QString m_ongoingSignature;
    SimHubWeeklySlot m_weeklySlot;
};

} // namespace kelvra
