#pragma once
// The "Sala" tab of one finished simulation: how the whole room did. It owns no data: it
// listens to the history screen's controller, asks it for the room once its first frame
// is drawn (the controller skips a room already loading or loaded, so both tabs share one
// load) and shows the loading page, the error page with a forced retry, or the room's
// blocks: header, podium, rundown, head-to-head, answer key and standings. From a window
// of 1024 the blocks stand in a 7 : 4 row with the standings on the right; narrower, one
// list. Both scroll with a bounce and refresh when pulled at the top (forced, held until
// the load ends). The tab is built once per state and kept while the other tab shows, so
// switching tabs neither reloads nor replays the entrances.

#include "features/screens/simulations/widgets/history/history_room_stats_tab.h"

#include <QList>
#include <QPointer>

namespace kelvra {

// The ordered room blocks of one finished simulation: the header always; the podium
// for a room of more than one; the rundown with question figures; the head-to-head for a
// room with the student's answers and question figures; the answer key when there is one.
[[nodiscard]] QList<QWidget *> roomBlocks(const RoomStats &stats, bool isRoom);
// The blocks of a simulation without other participants (header, rundown, answer key).
[[nodiscard]] QList<QWidget *> soloRoomBlocks(const RoomStats &stats);

class HistoryRoomTab : public HistoryRoomStatsTab {
    Q_OBJECT
public:
    HistoryRoomTab(SimulationHistoryController *controller, QString roomId, QWidget *parent = nullptr);
    ~HistoryRoomTab() override;

    // The loaded layout's blocks in order (left column, then the standings), unwrapped.
    [[nodiscard]] const QList<QPointer<QWidget>> &blocks() const { return m_blocks; }
    // The right column of the desktop row; none on a phone or without a leaderboard.
    [[nodiscard]] QWidget *sideColumn() const { return m_side; }
    [[nodiscard]] QWidget *mainColumn() const { return m_main; }

protected:
    [[nodiscard]] Shows loadedForm(const RoomStats &stats) const override;
    [[nodiscard]] QWidget *buildLoaded(bool desktop) override;
    void clearLoaded() override;

private:
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_side;
    QList<QPointer<QWidget>> m_blocks;
};

} // namespace kelvra
