#pragma once
// The two layouts of one focus dashboard. The desktop view is one scrolling page of cards
// in bento rows (side by side from each row's breakpoint of content width, stacked below),
// the KPI grid, the heat map and the sessions table with its footer. The mobile view has
// the filter bar fixed above two pages: "Painel", the cards in one lazily built column,
// and "Sessões", the session list grouped by day, loading further pages near its end.
//
// The views read the controller at every rebuild and act only through the screen's
// actions; the analysis card alone follows the controller in place, so the analytics
// arriving after the dashboard do not rebuild the page.

#include "core/db/timer_session_entry.h"
#include "features/screens/timer/models/focus_dashboard.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QScrollArea;

namespace kelvra {

class HistoryController;
class FocusFilterBar;

namespace ui {
class ListScrollHandle;
class TabSelection;
class VirtualList;
} // namespace ui

struct FocusHistoryActions {
    std::function<void(const TimerSessionEntry &)> openSession;
    std::function<void(const TimerSessionEntry &)> deleteSession;
    std::function<void()> editGoal;
    std::function<void()> openRanking;
};

// «por semana · 05/12/25 a 04/03».
[[nodiscard]] QString focusChartSubtitle(const FocusDashboard &dashboard);
// «40 dias com foco nos últimos 12 meses · 3 seguidos agora».
[[nodiscard]] QString focusConsistencySubtitle(const FocusDashboard &dashboard, bool compact);
// «Sessões (42)» or «Sessões».
[[nodiscard]] QString focusSessionsTitle(std::optional<qint64> total);

// Children side by side in one row of a fixed height from the breakpoint of its own width
// on, each a share of the width by its flex; stacked, each at the full height, below it.
class FocusBentoRow : public QWidget {
    Q_OBJECT
public:
    struct Item {
        int flex;
        QWidget *child;
    };
    FocusBentoRow(int height, int gap, int breakpoint, QList<Item> items, QWidget *parent = nullptr);
    [[nodiscard]] bool sideBySide() const { return width() >= m_breakpoint; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_height;
    int m_gap;
    int m_breakpoint;
    QList<Item> m_items;
};

class FocusDashboardDesktopView : public QWidget {
    Q_OBJECT
public:
    FocusDashboardDesktopView(HistoryController *controller, const FocusDashboard &dashboard, FocusHistoryActions actions,
                              QWidget *parent = nullptr);
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] FocusFilterBar *filterBar() const { return m_filterBar; }

private:
    QScrollArea *m_scroll = nullptr;
    FocusFilterBar *m_filterBar = nullptr;
};

class FocusDashboardMobileView : public QWidget {
    Q_OBJECT
public:
    FocusDashboardMobileView(HistoryController *controller, const FocusDashboard &dashboard, ui::TabSelection *tabs,
                             ui::ListScrollHandle *sessionsScroll, FocusHistoryActions actions, QWidget *parent = nullptr);
    ~FocusDashboardMobileView() override;
    [[nodiscard]] FocusFilterBar *filterBar() const { return m_filterBar; }
    [[nodiscard]] ui::VirtualList *panel() const { return m_panel; }
    [[nodiscard]] ui::VirtualList *sessionsList() const { return m_sessions; }
    [[nodiscard]] QWidget *sessionsEmpty() const { return m_sessionsEmpty; }

private:
    struct Sources;
    FocusFilterBar *m_filterBar = nullptr;
    ui::VirtualList *m_panel = nullptr;
    ui::VirtualList *m_sessions = nullptr;
    QWidget *m_sessionsEmpty = nullptr;
    QPointer<QWidget> m_pages;
    std::unique_ptr<Sources> m_sources;
};

} // namespace kelvra
