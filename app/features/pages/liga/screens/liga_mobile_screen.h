#pragma once
// The league tab below 980 wide: one always-scrollable column with pull-to-refresh (title
// and period switch, own standing card, scope chips, context bar, notice, league header,
// board, weekly history) and a floating bar that leads back to the student's own row,
// shown once the page is scrolled past 160 with that row out of view.

#include "features/pages/liga/liga_actions.h"
#include "platform/ui/animation.h"

#include <QPointer>
#include <optional>
#include <vector>
#include <QWidget>

class QScrollArea;

namespace kelvra {

namespace ui {
class PullToRefresh;
}
class LigaBoardSection;
class LigaScopeBar;
class LigaSlot;
class TodayPressable;

class LigaMobileScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarAfter = 160;
    static constexpr int kVisibleTop = 90;
    static constexpr int kVisibleBottom = 96;

    LigaMobileScreen(LigaSnapshot snapshot, LigaActions actions, QWidget *parent = nullptr);
    void setSnapshot(LigaSnapshot snapshot);
    // What pull-to-refresh waits for (the page's refresh flow); without it onRefresh runs.
    void setRefreshTask(std::function<QCoro::Task<>()> task) { m_refreshTask = std::move(task); }

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] bool floatingBarShown() const { return m_barShown; }
    [[nodiscard]] TodayPressable *floatingBar() const { return m_bar; }
    [[nodiscard]] LigaBoardSection *board() const { return m_board; }
    [[nodiscard]] LigaScopeBar *scopeBar() const { return m_scopeBar; }
    [[nodiscard]] ui::PullToRefresh *pullToRefresh() const { return m_pull; }
    // Whether the own row lies fully between 90 from the window's top and 96 from its bottom.
    [[nodiscard]] bool ownRowVisible() const;
    // Re-evaluates the floating bar now (scroll events and layout changes call it).
    void evaluateBar();
    // The floating bar's tap: the own row scrolled to 0.4 of the view, else the end.
    void scrollToOwnRow();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeBar();

    LigaSnapshot m_snapshot;
    // What the period switch and the history panel were last built from: a scope change
    // leaves both as they are.
    std::optional<LigaPeriod> m_drawnPeriod;
    std::optional<std::vector<LeagueWeekResult>> m_drawnHistory;
    LigaActions m_actions;
    QScrollArea *m_scroll;
    QWidget *m_column;
    QWidget *m_title;
    LigaSlot *m_period, *m_me, *m_context, *m_notice, *m_header, *m_history;
    LigaScopeBar *m_scopeBar;
    LigaBoardSection *m_board;
    QWidget *m_spacer;
    TodayPressable *m_bar = nullptr;
    ui::PullToRefresh *m_pull = nullptr;
    bool m_barShown = false;
    ui::ValueAnimation m_scrollAnim{0};
    std::function<QCoro::Task<>()> m_refreshTask;
};

} // namespace kelvra
