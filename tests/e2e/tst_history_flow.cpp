// The simulation history in the whole application over a fresh data file, the way the
// seeded demo account reads it: from the hub's "Dashboard" to "Seu desempenho" and its
// three tabs (the career, the spreadsheet saved through the save dialog and read back, a
// filter of the content tab, a practice on the weaknesses, a duel offered to a rival that
// opens the configuration with that rival); from a finished room of the hub to
// "Estatísticas" with its two tabs (the whole "Sala", the analysis of "Meu desempenho" and
// a question of the map opened for its detail); a solo run on one page with its room
// blocks. A new account sees the three empty views.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/motion/app_motion.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/segmented_tab_bar.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/screens/simulations_desktop_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_panels.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/history_tab_bar.h"
#include "features/screens/simulations/widgets/history/my_sim/history_my_sim_tab.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_pace.h"
#include "features/screens/simulations/widgets/history/room/history_room_tab.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_podium.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_question_rundown.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_standings.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_grid.h"
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"
#include "features/screens/simulations/widgets/home/sim_history_row_desktop.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "local_backend/services/seed_files.h"
#include "platform/router/router.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/motion.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/test_paths.h"
#include "support/toast_log.h"
#include "support/xlsx_read_back.h"

#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

void historyClick(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

bool tabReady(const HistoryStateTab *tab)
{
    return tab && (tab->shows() == HistoryStateTab::Shows::mobile || tab->shows() == HistoryStateTab::Shows::desktop);
}

QStringList stripLabels(const SimulationHistoryScreen *s)
{
    QStringList out;
    if (s->tabBar() && s->tabBar()->strip())
        for (const TabBarItem &item : s->tabBar()->strip()->items())
            out << item.label;
    return out;
}

// A tab of the strip pressed as a student presses it.
void pressTab(SimulationHistoryScreen *s, int index)
{
    TabStrip *strip = s->tabBar()->strip();
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(index).center());
}

} // namespace

class TestHistoryFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
        AppMotion::setReduced(true);
        // As the application's start sets it: the location names the top pushed page.
        Router::setLocationFollowsPushes(true);
    }
    void cleanupTestCase()
    {
        Router::setLocationFollowsPushes(false);
        AppMotion::setReduced(false);
    }
    void init()
    {
        kelvra::test::failOnPaintWarnings();
        QVERIFY(m_dataDir.isValid());
        m_session.useDataFile(m_dataDir.filePath(QStringLiteral("backend.sqlite")));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        SimulationStatsCache::instance().clearMemory();
        m_app = std::make_unique<MyApp>();
        m_app->resize(1440, 900);
        m_app->show();
        QVERIFY(kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000));
    }
    void cleanup()
    {
        m_app.reset();
        SimulationStatsCache::instance().clearMemory();
        m_session.stop();
    }
    void demoAccountReadsItsHistory();
    void newAccountSeesTheEmptyViews();

private:
    // Signed up and past onboarding, in the home shell.
    bool enter(const QString &email)
    {
        if (m_session.signUp(email).isEmpty())
            return false;
        if (!kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 15000))
            return false;
        if (!m_session.setProfileColumns(Json{{"onboarding_completed", true}}))
            return false;
        if (!kelvra::test::runTask(authGuardProvider().refresh()).finished())
            return false;
        return kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 15000)
               && LocalSession::waitForTheGuard();
    }
    // The hub, its finished list in.
    SimulationsScreen *openHub()
    {
        appRouter().go(QStringLiteral("/simulations"));
        SimulationsScreen *hub = nullptr;
        (void)kelvra::test::waitUntil(
            [&] {
                hub = kelvra::test::visibleOf<SimulationsScreen>(m_app.get());
                return hub && hub->desktopBody() && !hub->desktopBody()->rows().isEmpty();
            },
            30000);
        return hub;
    }
    SimulationHistoryScreen *historyShown(const QString &location)
    {
        SimulationHistoryScreen *s = nullptr;
        (void)kelvra::test::waitUntil([&] {
            s = kelvra::test::visibleOf<SimulationHistoryScreen>(m_app.get());
            return appRouter().location() == location && s && s->currentPage() && s->currentPage()->isVisible();
        });
        return s;
    }
    // The hub's "Dashboard" pressed (the desktop bar's action, the compact bar's icon).
    SimulationHistoryScreen *openDashboard(SimulationsScreen *hub)
    {
        QWidget *icon = nullptr;
        for (QWidget *w : hub->appBar()->desktopActionButtons())
            if (w->accessibleName() == QLatin1String("Dashboard") && w->isVisible())
                icon = w;
        for (QWidget *w : hub->appBar()->findChildren<QWidget *>())
            if (!icon && w->toolTip() == QLatin1String("Dashboard de desempenho") && w->isVisible())
                icon = w;
        if (!icon)
            return nullptr;
        historyClick(icon);
        return historyShown(QStringLiteral("/simulations/history"));
    }
    // Back from a pushed page to the one under it.
    bool back(const QString &to)
    {
        appRouter().pop();
        return kelvra::test::waitUntil([&] { return appRouter().location() == to; });
    }
    // Opens the hub row of a finished simulation with others (room) or alone.
    SimulationHistoryScreen *openFinished(SimulationsScreen *hub, bool room)
    {
        for (SimHistoryRowDesktop *row : hub->desktopBody()->rows()) {
            const SimulationListItem &item = row->item();
            if (!item.isHistoryNavigable() || (item.roomMembersCount.value_or(1) > 1) != room)
                continue;
            for (QScrollArea *area : hub->findChildren<QScrollArea *>())
                if (area->isAncestorOf(row))
                    area->ensureWidgetVisible(row);
            QCoreApplication::processEvents();
            historyClick(row->surface());
            return historyShown(*item.historyRoute());
        }
        return nullptr;
    }

    ui::ScopedReducedMotion m_motion;
    QTemporaryDir m_dataDir;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
};

void TestHistoryFlow::demoAccountReadsItsHistory()
{
    const QString demo = readString(readArray(backend::seed::json(QStringLiteral("google_accounts.json")), "accounts").front(), "email");
    QVERIFY(enter(demo));
    SimulationsScreen *hub = openHub();
    QVERIFY2(hub, "the hub's finished list did not come");

    // "Dashboard" opens "Seu desempenho" with its three tabs, on "Visão geral".
    SimulationHistoryScreen *s = openDashboard(hub);
    QVERIFY(s);
    QCOMPARE(s->appBar()->accessibleName(), QStringLiteral("Seu desempenho"));
    QCOMPARE(stripLabels(s), (QStringList{"Visão geral", "Conteúdo", "Rivais"}));
    QVERIFY(s->tabBar()->isSegmented());

    // The career: the hero over the demo's simulations, and the spreadsheet.
    auto *overview = qobject_cast<DashOverviewTab *>(s->currentPage());
    QVERIFY(overview);
    QVERIFY(kelvra::test::waitUntil([&] { return tabReady(overview); }, 15000));
    auto *hero = qobject_cast<StatsResultHero *>(overview->blocks().value(0));
    QVERIFY(hero);
    QVERIFY2(hero->headline().endsWith(QLatin1String("simulados na bagagem")), qPrintable(hero->headline()));
    QVERIFY(!overview->findChildren<dash::RecentTile *>().isEmpty());
    auto *habit = overview->findChild<dash::HabitPanel *>();
    QVERIFY(habit);
    kelvra::test::ToastLog toasts(m_app.get());
    QTemporaryDir sheets;
    system::RecordingSaveFileDialog dialog;
    dialog.answer = sheets.filePath(QStringLiteral("meus-simulados.xlsx"));
    {
        system::ScopedSeam<system::SaveFileDialog> seam(dialog);
        overview->scroll()->ensureWidgetVisible(habit->exportButton());
        QCoreApplication::processEvents();
        historyClick(habit->exportButton());
        QVERIFY(habit->exporting());
        QVERIFY(kelvra::test::waitUntil([&] { return !habit->exporting(); }, 15000));
    }
    QCOMPARE(dialog.asked.size(), 1);
    QCOMPARE(toasts.shown, QStringList{QStringLiteral("ok: ") + dash::HabitPanel::kSaved});
    const kelvra::test::XlsxReadBack book = kelvra::test::readXlsx(*dialog.answer);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.cell(QStringLiteral("A1")).value().text, u"Data");
    // The demo's finished simulations hold dozens of answered questions.
    QVERIFY(book.cell(QStringLiteral("B30")).has_value());

    // "Conteúdo": a window chip reloads the body under the bar that stays.
    pressTab(s, 1);
    auto *content = qobject_cast<DashContentTab *>(s->currentPage());
    QVERIFY(content);
    QVERIFY(kelvra::test::waitUntil([&] { return tabReady(content); }, 15000));
    dash::FilterChip *year = nullptr;
    for (dash::FilterChip *c : content->filterBar()->windowChips())
        if (c->label() == QLatin1String("1 ano"))
            year = c;
    QVERIFY(year);
    historyClick(year);
    QVERIFY(year->selected());
    QCOMPARE(content->shows(), HistoryStateTab::Shows::loading);
    QVERIFY(content->filterBar()->isVisible());
    // The demo's wrong olympiad answers fall on geometry first: a weakness to practise.
    QVERIFY(kelvra::test::waitUntil([&] { return tabReady(content) && content->practiceButton(); }, 15000));
    QVERIFY(!content->findChildren<dash::DisciplinePanel *>().isEmpty());

    // A practice on the weaknesses: the toast, then the new room. The demo's exam still
    // running is handed in first (one exam at a time: the server refuses a second, as the
    // toast would say).
    KELVRA_AWAIT(ongoing, SimulationService::instance().getUserSimulations(QStringLiteral("ongoing"), 20));
    for (const SimulationListItem &item : ongoing.value().data) {
        if (!item.roomId || item.isWaitingRoom())
            continue;
        KELVRA_AWAIT(handedIn, SimulationService::instance().finishSimulation({}, *item.roomId, false));
        QVERIFY2(handedIn.value().isSuccess(), qPrintable(item.status));
    }
    toasts.shown.clear();
    content->scroll()->ensureWidgetVisible(content->practiceButton());
    QCoreApplication::processEvents();
    historyClick(content->practiceButton());
    QVERIFY(kelvra::test::waitUntil([&] { return !toasts.shown.isEmpty(); }, 15000));
    QVERIFY2(toasts.shown.first().startsWith(QLatin1String("ok: Treino montado em: ")), qPrintable(toasts.shown.first()));
    QVERIFY2(kelvra::test::waitUntil([] { return appRouter().location().startsWith(QLatin1String("/simulations/room/")); }, 15000), qPrintable(appRouter().location()));
    QVERIFY(back(QStringLiteral("/simulations/history")));

    // "Rivais": a duel with a rival opens the configuration with that rival.
    pressTab(s, 2);
    auto *rivals = qobject_cast<DashRivalsTab *>(s->currentPage());
    QVERIFY(rivals);
    QVERIFY(kelvra::test::waitUntil([&] { return tabReady(rivals); }, 15000));
    QVERIFY(!rivals->cards().isEmpty());
    dash::RivalCard *card = rivals->cards().first();
    QVERIFY(card);
    rivals->scroll()->ensureWidgetVisible(card->duelButton());
    QCoreApplication::processEvents();
    historyClick(card->duelButton());
    SimulationConfigScreen *config = nullptr;
    QVERIFY(kelvra::test::waitUntil([&] {
        config = kelvra::test::visibleOf<SimulationConfigScreen>(m_app.get());
        return appRouter().location().startsWith(QLatin1String("/simulations/config")) && config && config->controller();
    }));
    QVERIFY(config->controller()->rival().has_value());
    QVERIFY(QStringList({"seed-simulados-1", "seed-simulados-2", "seed-simulados-3"}).contains(*config->controller()->rival()));
    QVERIFY(back(QStringLiteral("/simulations/history")));
    QVERIFY(back(QStringLiteral("/simulations")));

    // A finished room: "Estatísticas" with both tabs; "Meu desempenho" reads the whole
    // analysis and a question of the map opens its detail.
    hub = kelvra::test::visibleOf<SimulationsScreen>(m_app.get());
    QVERIFY(hub);
    s = openFinished(hub, true);
    QVERIFY2(s, "no finished room with others on the hub");
    QCOMPARE(s->appBar()->accessibleName(), QStringLiteral("Estatísticas"));
    auto *mine = qobject_cast<HistoryMySimTab *>(s->currentPage());
    QVERIFY(mine);
    QVERIFY(kelvra::test::waitUntil([&] { return tabReady(mine); }, 15000));
    QVERIFY(s->showsTabs());
    QCOMPARE(stripLabels(s), (QStringList{"Meu desempenho", "Sala"}));
    QVERIFY(!mine->isSolo());
    QVERIFY(mine->blocks().size() >= 5);
    QVERIFY(mine->findChild<RoomHeaderCard *>() == nullptr);
    auto *map = mine->findChild<MySimQuestionMap *>();
    QVERIFY(map);
    StatsQuestionCellView *cell = map->grid()->cells().value(0);
    QVERIFY(cell);
    mine->scroll()->ensureWidgetVisible(cell);
    QCoreApplication::processEvents();
    historyClick(cell);
    QVERIFY(kelvra::test::waitUntil([&] { return m_app->findChild<QWidget *>(QStringLiteral("QuestionDetailDialog")); }));
    DesktopDialog::close(m_app->findChild<QWidget *>(QStringLiteral("QuestionDetailDialog")));
    QVERIFY(kelvra::test::waitUntil([&] {
        const QWidget *d = m_app->findChild<QWidget *>(QStringLiteral("QuestionDetailDialog"));
        return !d || !d->isVisible();
    }));

    // "Sala": header, podium, standings, rundown, head-to-head and answer key.
    pressTab(s, 1);
    auto *sala = qobject_cast<HistoryRoomTab *>(s->currentPage());
    QVERIFY(sala);
    QVERIFY(kelvra::test::waitUntil([&] { return tabReady(sala); }, 15000));
    QVERIFY(sala->findChild<RoomHeaderCard *>());
    QVERIFY(sala->findChild<RoomPodium *>());
    QVERIFY(sala->findChild<RoomStandings *>());
    QVERIFY(sala->findChild<RoomQuestionRundown *>());
    QVERIFY(sala->findChild<RoomHeadToHead *>());
    QVERIFY(sala->findChild<RoomAnswerKey *>());
    QVERIFY(back(QStringLiteral("/simulations")));

    // A solo run: one page without tabs, its room blocks after the map.
    hub = kelvra::test::visibleOf<SimulationsScreen>(m_app.get());
    QVERIFY(hub);
    s = openFinished(hub, false);
    QVERIFY2(s, "no finished solo run on the hub");
    QVERIFY(kelvra::test::waitUntil([&] { return s->isSolo() && !s->showsTabs(); }, 15000));
    QVERIFY(kelvra::test::waitUntil([&] {
        auto *solo = qobject_cast<HistoryMySimTab *>(s->currentPage());
        return tabReady(solo) && solo->isSolo();
    }, 15000));
    auto *solo = qobject_cast<HistoryMySimTab *>(s->currentPage());
    QVERIFY(solo->findChild<RoomHeaderCard *>());
    QVERIFY(solo->findChild<RoomAnswerKey *>());
    QVERIFY(!solo->findChild<RoomPodium *>());
    QVERIFY(!solo->findChild<RoomStandings *>());
}

void TestHistoryFlow::newAccountSeesTheEmptyViews()
{
    QVERIFY(enter(LocalSession::email("estreante")));
    appRouter().go(QStringLiteral("/simulations"));
    SimulationsScreen *hub = nullptr;
    QVERIFY(kelvra::test::waitUntil([&] { return (hub = kelvra::test::visibleOf<SimulationsScreen>(m_app.get())) != nullptr; }, 15000));
    SimulationHistoryScreen *s = openDashboard(hub);
    QVERIFY(s);
    const char *titles[] = {"Nenhum simulado finalizado", "Nada para analisar ainda", "Você ainda não enfrentou ninguém"};
    for (int i = 0; i < 3; ++i) {
        pressTab(s, i);
        auto *tab = qobject_cast<HistoryStateTab *>(s->currentPage());
        QVERIFY(tab);
        QVERIFY2(kelvra::test::waitUntil([&] { return tab->shows() == HistoryStateTab::Shows::empty; }, 15000), titles[i]);
        auto *empty = kelvra::test::visibleOf<HistoryEmptyView>(tab);
        QVERIFY2(empty, titles[i]);
        QCOMPARE(empty->accessibleName(), QString::fromUtf8(titles[i]));
    }
}

KELVRA_TEST_CLASS(TestHistoryFlow)
#include "tst_history_flow.moc"
