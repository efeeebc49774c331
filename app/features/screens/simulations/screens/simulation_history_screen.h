#pragma once
// The simulation history: the performance dashboard ("Seu desempenho": "Visão geral",
// "Conteúdo", "Rivais") without a room id, one finished simulation ("Estatísticas":
// "Meu desempenho", "Sala") with one. The screen loads nothing itself: it owns the
// history controller (and, for the dashboard, the analytics controller), hands them to
// the tabs, which load their own data, and offers "Atualizar". A simulation whose
// statistics show at most one participant is solo: "Meu desempenho" alone, without a
// tab strip; while the statistics load or after they fail both tabs stay. The tab
// pages are kept alive and change only through the strip, never by swiping.

#include "core/widgets/custom_app_bar.h"
#include "core/widgets/segmented_tab_bar.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/widgets/history/history_tab_bar.h"
#include "platform/ui/tab_switch_view.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class CustomAppBar;

class SimulationHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTabMove{180};
    static constexpr char32_t kFeatureGlyph = 0xE068;
    static constexpr char32_t kRefreshGlyph = 0xE144;

    explicit SimulationHistoryScreen(std::optional<QString> roomId, QWidget *parent = nullptr);
    ~SimulationHistoryScreen() override;

    [[nodiscard]] static QList<TabBarItem> tabsFor(bool dashboard);
    [[nodiscard]] static QString titleFor(bool dashboard);

    [[nodiscard]] const std::optional<QString> &roomId() const { return m_roomId; }
    [[nodiscard]] bool isDashboard() const { return !m_roomId; }
    // Decided anew from the controller's state at every call.
    [[nodiscard]] bool isSolo() const;
    [[nodiscard]] bool showsTabs() const { return isDashboard() || !isSolo(); }

    [[nodiscard]] SimulationHistoryController *controller() const { return m_ctrl; }
    [[nodiscard]] SimulationAnalyticsController *analytics() const { return m_analytics; }
    [[nodiscard]] ui::TabSelection *tabs() const { return m_tabs; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_appBar; }
    [[nodiscard]] HistoryTabBar *tabBar() const { return m_tabBar; }
    // The tab view while tabs show, else none.
    [[nodiscard]] ui::TabSwitchView *tabView() const { return m_tabView; }
    // The page on screen: the current tab, or the solo page.
    [[nodiscard]] QWidget *currentPage() const;

    // "Atualizar": the mode's data forced, not awaited.
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void onUpdate();
    void build();
    [[nodiscard]] QWidget *makeAppBar(bool withTabs);
    [[nodiscard]] QWidget *makePage(int index, bool solo);

    std::optional<QString> m_roomId;
    QPointer<SimulationHistoryController> m_ctrl;
    QPointer<SimulationAnalyticsController> m_analytics;
    QPointer<ui::TabSelection> m_tabs;
    QPointer<CustomAppBar> m_appBar;
    QPointer<HistoryTabBar> m_tabBar;
    QPointer<ui::TabSwitchView> m_tabView;
    QPointer<QWidget> m_soloPage;
    std::optional<bool> m_builtWithTabs;
};

} // namespace kelvra
