#pragma once
// The "Meu desempenho" tab of one finished simulation: the student's own attempt. It
// owns no data: it listens to the history screen's controller, asks it for the room once
// its first frame is drawn (a room already loading or loaded is not asked again, so the
// two tabs share one load) and shows the loading page, the error page with a forced
// retry, "Sem resultado" for a student without a result, or the attempt's blocks built
// from one MySimView. Below a window of 1024 the blocks stand in one list; from it the
// hero and metrics top a 6 : 5 row of two columns. A solo simulation appends the room's
// solo blocks. Insights that did not come hide only the blocks that need them. The body
// is built once per state and kept while the other tab shows.

#include "features/screens/simulations/widgets/history/history_room_stats_tab.h"

#include <QList>
#include <QPointer>

namespace kelvra {

class HistoryMySimTab : public HistoryRoomStatsTab {
    Q_OBJECT
public:
    static constexpr int kLeftShare = 6;
    static constexpr int kRightShare = 5;
    static inline const QString kNoResultTitle = QStringLiteral("Sem resultado");
    static inline const QString kNoResultMessage = QStringLiteral("Você não participou deste simulado.");

    HistoryMySimTab(SimulationHistoryController *controller, QString roomId, bool isSolo, QWidget *parent = nullptr);
    ~HistoryMySimTab() override;

    [[nodiscard]] bool isSolo() const { return m_isSolo; }
    // The loaded layout's blocks in order (desktop: hero, metrics, left column, right
    // column), unwrapped.
    [[nodiscard]] const QList<QPointer<QWidget>> &blocks() const { return m_blocks; }
    // The desktop row's columns; none on a phone.
    [[nodiscard]] QWidget *leftColumn() const { return m_left; }
    [[nodiscard]] QWidget *rightColumn() const { return m_right; }

protected:
    [[nodiscard]] Shows loadedForm(const RoomStats &stats) const override;
    [[nodiscard]] QWidget *buildEmpty() override;
    [[nodiscard]] QWidget *buildLoaded(bool desktop) override;
    void clearLoaded() override;

private:
    bool m_isSolo;
    QPointer<QWidget> m_left;
    QPointer<QWidget> m_right;
    QList<QPointer<QWidget>> m_blocks;
};

} // namespace kelvra
