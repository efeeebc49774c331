/*
 * Puts an app bar above either a tab strip with its pages or one solo page, and swaps between the
 * two as the room's statistics come in. build() makes the whole body from showsTabs() and keeps
 * that answer in m_builtWithTabs; the history controller's changed signal runs onUpdate(), which
 * rebuilds only when the answer has flipped. One TabSelection outlives the rebuilds and is shared
 * by the strip and the pages, so it must exist before the first build().
 */
#include "features/screens/simulations/screens/simulation_history_screen.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"
#include "features/screens/simulations/widgets/history/history_tab_bar.h"
#include "features/screens/simulations/widgets/history/my_sim/history_my_sim_tab.h"
#include "features/screens/simulations/widgets/history/room/history_room_tab.h"
#include "platform/async/async.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

// The position in this list is the page index makePage() branches on, and the list's size fixes
// the length of the TabSelection, so the order here and the branches there must change together.
QList<TabBarItem> SimulationHistoryScreen::tabsFor(bool dashboard)
{
    if (dashboard)
        return {{0xE068, QStringLiteral("Visão geral")}, {0xE3C6, QStringLiteral("Conteúdo")}, {0xE2B4, QStringLiteral("Rivais")}};
    return {{0xE19F, QStringLiteral("Meu desempenho")}, {0xE1A4, QStringLiteral("Sala")}};
}

QString SimulationHistoryScreen::titleFor(bool dashboard)
{
    return dashboard ? QStringLiteral("Seu desempenho") : QStringLiteral("Estatísticas");
}

SimulationHistoryScreen::SimulationHistoryScreen(std::optional<QString> roomId, QWidget *parent)
    : QWidget(parent), m_roomId(std::move(roomId)), m_ctrl(new SimulationHistoryController(this))
{
    if (!m_roomId)
        m_analytics = new SimulationAnalyticsController(this);
    m_tabs = new ui::TabSelection(int(tabsFor(isDashboard()).size()), 0, kTabMove, this);
    connect(m_ctrl, &SimulationHistoryController::changed, this, &SimulationHistoryScreen::onUpdate);
    // build() casts layout() to QVBoxLayout without a check, so this column has to be installed
    // before it runs.
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    setAccessibleName(titleFor(isDashboard()));
    build();
}

// Qt deletes children in the order they were added, and the controllers were added first; without
// the explicit deletes they would be gone while the pages still stood.
SimulationHistoryScreen::~SimulationHistoryScreen()
{
    // The tabs go before the controllers they read.
    delete m_tabView.data();
    delete m_soloPage.data();
}

bool SimulationHistoryScreen::isSolo() const
{
    if (isDashboard() || !m_ctrl || !m_ctrl->roomStats() || m_ctrl->roomState() != HistoryLoadState::loaded)
        return false;
    // An empty leaderboard counts as solo just like one entry; two entries are the least that keep
    // the room tab.
    return m_ctrl->roomStats()->leaderboard.size() <= 1;
}

QWidget *SimulationHistoryScreen::currentPage() const
{
    if (m_soloPage)
        return m_soloPage;
    return m_tabView ? m_tabView->currentPage() : nullptr;
}

void SimulationHistoryScreen::onUpdate()
{
    // A room usually opens with tabs because nothing has loaded yet. If one participant then
    // arrives, showsTabs() turns false against a stored true and the body is rebuilt as the solo
    // page; with two, both are true and nothing is rebuilt. The dashboard's answer is constantly
    // true, so it is built once.
    if (m_builtWithTabs != showsTabs())
        build();
}

QWidget *SimulationHistoryScreen::makeAppBar(bool withTabs)
{
    CustomAppBarOptions o;
    o.title = titleFor(isDashboard());
    o.showBack = true;
    o.showAiButton = true;
    o.featureIcon = kFeatureGlyph;
    o.desktopActions = {DesktopAppBarAction{kRefreshGlyph, QStringLiteral("Atualizar"), [this] { refresh(); }}};
    auto *refreshButton = new AppBarIconButton(kRefreshGlyph, QStringLiteral("Atualizar"));
    refreshButton->setCursor(Qt::PointingHandCursor);
    refreshButton->onPressed = [this] { refresh(); };
    o.actions = {refreshButton};
    if (withTabs) {
        // Strip and tab view are given the same selection object, which is what keeps the marked
        // tab and the visible page in step.
        m_tabBar = new HistoryTabBar(m_tabs, tabsFor(isDashboard()));
        o.bottom = m_tabBar;
    }
    m_appBar = new CustomAppBar(std::move(o));
    return m_appBar;
}

QWidget *SimulationHistoryScreen::makePage(int index, bool solo)
{
    if (isDashboard()) {
        QWidget *tab = nullptr;
        if (index == 0)
            tab = new DashOverviewTab(m_ctrl);
        else if (index == 1)
            tab = new DashContentTab(m_analytics);
        else
            tab = new DashRivalsTab(m_analytics);
        tab->setObjectName(QStringLiteral("tab%1").arg(index));
        return tab;
    }
    // From here on a room id is present, since isDashboard() is exactly its absence, so
    // dereferencing m_roomId is valid.
    if (index == 1 && !solo) {
        auto *tab = new HistoryRoomTab(m_ctrl, *m_roomId);
        tab->setObjectName(QStringLiteral("tab1"));
        return tab;
    }
    auto *tab = new HistoryMySimTab(m_ctrl, *m_roomId, solo);
    tab->setObjectName(solo ? QStringLiteral("solo") : QStringLiteral("tab0"));
    return tab;
}

void SimulationHistoryScreen::build()
{
    const bool withTabs = showsTabs();
    m_builtWithTabs = withTabs;
    auto *col = static_cast<QVBoxLayout *>(layout());
    // A rebuild runs inside the controller's changed signal, so the old widgets are only scheduled
    // for deletion and stay valid until control is back in the event loop.
    if (m_appBar)
        m_appBar->deleteLater();
    if (m_tabView)
        m_tabView->deleteLater();
    if (m_soloPage)
        m_soloPage->deleteLater();
    // makeAppBar() sets this only when there are tabs; without the reset, tabBar() could still
    // return the old strip in the solo layout.
    m_tabBar = nullptr;
    // Index 0 keeps the bar on top, as the outgoing widgets may still be in the column at this
    // moment.
    col->insertWidget(0, makeAppBar(withTabs));
    if (withTabs) {
        m_tabView = new ui::TabSwitchView;
        m_tabView->setSelection(m_tabs);
        QList<QWidget *> pages;
        for (int i = 0; i < m_tabs->length(); ++i)
            pages.append(makePage(i, false));
        m_tabView->setPages(pages);
        col->addWidget(m_tabView, 1);
    } else {
        m_soloPage = makePage(0, true);
        col->addWidget(m_soloPage, 1);
    }
}

void SimulationHistoryScreen::refresh()
{
    if (isDashboard()) {
        if (m_ctrl)
            fireAndForget(m_ctrl->retryIndividual(), "history refresh");
        if (m_analytics)
            fireAndForget(m_analytics->refreshAll(), "history refresh");
        return;
    }
    // If the retry takes the state away from loaded, isSolo() becomes false and a solo screen goes
    // back to tabs until the statistics are loaded again.
    if (m_ctrl)
        fireAndForget(m_ctrl->retryRoom(*m_roomId), "history refresh");
}

void SimulationHistoryScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_simulation_history_screen.cpp"
