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

#include "features/screens/simulations/controllers/simulation_history_controller.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QScrollArea;

namespace kelvra {

namespace ui {
class PullToRefresh;
}

// The ordered room blocks of one finished simulation: the header always; the podium
// for a room of more than one; the rundown with question figures; the head-to-head for a
// room with the student's answers and question figures; the answer key when there is one.
[[nodiscard]] QList<QWidget *> roomBlocks(const RoomStats &stats, bool isRoom);
// The blocks of a simulation without other participants (header, rundown, answer key).
[[nodiscard]] QList<QWidget *> soloRoomBlocks(const RoomStats &stats);

class HistoryRoomTab : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, error, mobile, desktop };
    static constexpr int kDesktopFrom = 1024;
    static constexpr int kContentMax = 1240;
    static inline const QString kUnknownError = QStringLiteral("Erro desconhecido.");

    HistoryRoomTab(SimulationHistoryController *controller, QString roomId, QWidget *parent = nullptr);
    ~HistoryRoomTab() override;

    [[nodiscard]] Shows shows() const { return m_shows; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    // The loaded layout's scroll area and its pull-to-refresh; none otherwise.
    [[nodiscard]] QScrollArea *scroll() const;
    [[nodiscard]] ui::PullToRefresh *pull() const;
    // The loaded layout's blocks in order (left column, then the standings), unwrapped.
    [[nodiscard]] const QList<QPointer<QWidget>> &blocks() const { return m_blocks; }
    // The right column of the desktop row; none on a phone or without a leaderboard.
    [[nodiscard]] QWidget *sideColumn() const { return m_side; }
    [[nodiscard]] QWidget *mainColumn() const { return m_main; }
    // How many times the body was built (a tab switch must not add one).
    [[nodiscard]] int builds() const { return m_builds; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onChanged();
    [[nodiscard]] Shows wanted() const;
    void rebuild(Shows shows);
    [[nodiscard]] QWidget *buildLoaded(const RoomStats &stats, bool desktop);
    [[nodiscard]] double windowWidth() const;

    QPointer<SimulationHistoryController> m_ctrl;
    QString m_roomId;
    Shows m_shows = Shows::loading;
    std::optional<Shows> m_built;
    bool m_asked = false;
    int m_builds = 0;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_scroll;
    QPointer<ui::PullToRefresh> m_pull;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_side;
    QList<QPointer<QWidget>> m_blocks;
};

} // namespace kelvra
