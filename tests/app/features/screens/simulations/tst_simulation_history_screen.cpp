// The history screen on both routes, built by the application's route table over the
// local backend in process: titles and tab sets read by accessible names, the switch's
// form on each side of a window of 1024, no tab change by swiping, the solo page once a
// one-member room's statistics arrive (and both tabs for a shared or failed room), and
// "Atualizar" sending its mode's forced calls (request log).

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "shell/app_routes.h"
#include "core/router/safe_back_guard.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/history_tab_bar.h"
#include "platform/router/route_table.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tab_switch_view.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;

namespace {

// The page a location builds, in a window of the given size.
struct HistoryOpened {
    // Owns the page, which openHistory parents to it, so the screen pointer below dies with this
    // struct. Tests keep the whole value alive while they use the screen.
    std::unique_ptr<QWidget> window;
    // Borrowed from the window. Null when the location does not resolve, its route has no builder,
    // or the built page is not a history screen, so a test checks it before the first use.
    SimulationHistoryScreen *screen = nullptr;
};

// Goes through the application's own route table instead of constructing the screen, so the mode
// and the room id come from the location, as they do in the running application. The window comes
// back shown and its first queued events are already handled.
HistoryOpened openHistory(const QString &location, QSize size)
{
    // Built on the first call and reused by the later ones. Resolving works on a const table, so
    // no call can change what the next one finds.
    static const RouteTable table(appRoutes());
    const Resolution res = table.resolve(location, {});
    HistoryOpened o;
    if (!res.ok() || !res.matches.back().route->builder)
        return o;
    o.window = std::make_unique<QWidget>();
    o.window->resize(size);
    // The last match is the innermost route of the location. Its existence and its builder were
    // checked above, with ok() tested first so that back() is not reached after a failed
    // resolution.
    QWidget *page = res.matches.back().route->builder(res.matches.back().state);
    // Parenting hands ownership to the window. It happens before the window is shown, because a
    // child added to a window already visible would need a show() of its own.
    page->setParent(o.window.get());
    // The window has no layout, so the page gets its size here and a later resize of the window
    // does not resize the page by itself.
    page->setGeometry(QRect(QPoint(0, 0), size));
    QWidget *inner = page;
    // A route may wrap its screen in a back guard. Unwrapping it lets the cast below find the
    // screen with or without the guard.
    if (auto *guard = qobject_cast<SafeBackGuard *>(page))
        inner = guard->child();
    o.screen = qobject_cast<SimulationHistoryScreen *>(inner);
    o.window->show();
    // Handles what is queued now, such as the first show and layout. It does not wait for replies
    // of the backend, which is why the tests use waitUntil for loaded states.
    QCoreApplication::processEvents();
    return o;
}

// Reads the labels in strip order, so a comparison checks the order too. Without a tab bar or a
// strip the list is empty, and a comparison fails instead of crashing.
QStringList historyTabLabels(const SimulationHistoryScreen *s)
{
    QStringList out;
    if (s->tabBar() && s->tabBar()->strip())
        for (const TabBarItem &item : s->tabBar()->strip()->items())
            out << item.label;
    return out;
}

// Finds the first descendant with exactly this accessible name. isVisible() also needs every
// ancestor to be shown, so this works after the window is shown and passes over hidden namesakes.
// Returns null when none fits.
QWidget *namedVisible(QWidget *root, const QString &name)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->accessibleName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

// Each data row gets a fresh session with two accounts, a run played by one of them alone and a
// run played by both. The tests open a location, wait on the controllers' load states and then
// compare exact call counts, so no row may inherit a cache or a log from another.
class TestSimulationHistoryScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        AppPaths::setDataFolder(test::buildDataPath());
        // This is a static setting that outlives the test object, so cleanupTestCase puts it back
        // to false.
        AppMotion::setReduced(true);
    }
    void cleanupTestCase() { AppMotion::setReduced(false); }

    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The cache is a process-wide singleton. Statistics kept from an earlier row could answer
        // in place of the backend and upset the exact call counts.
        SimulationStatsCache::instance().clearMemory();
        test::addSimulationHistoryControl(m_session.backend());
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_bia.isEmpty() && !m_ana.isEmpty());
        // One attempt in the list makes the room of a single member, two attempts make the shared
        // one. Both calls return the room id used in the location, and an empty id means the run
        // could not be set up.
        m_solo = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrrwr")}), 3);
        m_shared = test::playRun(m_session, Json::array({test::runAttempt(m_ana, "rrw--"), test::runAttempt(m_bia, "rrrrr")}), 2);
        QVERIFY(!m_solo.isEmpty() && !m_shared.isEmpty());
        // Created last, when the sign-ups and the played runs are over, because the tests count
        // calls from the opening of the screen.
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        // The log was built over the session's backend, so it goes before the session stops. This
        // also runs after a failed init, when the pointer may still be null, and resetting a null
        // pointer does nothing.
        m_log.reset();
        m_session.stop();
    }

    // Dashboard: its title and three tabs, on the first; the switch's form by the window.
    void dashboard_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("segmented");
        // 1023 and 1024 stand on the two sides of the limit: 1024 itself already has the segmented
        // form. 390 covers a narrow window far from it.
        QTest::newRow("1023 tab bar") << 1023 << false;
        QTest::newRow("1024 segments") << 1024 << true;
        QTest::newRow("390 tab bar") << 390 << false;
    }
    void dashboard()
    {
        QFETCH(int, width);
        QFETCH(bool, segmented);
        HistoryOpened o = openHistory(QStringLiteral("/simulations/history"), QSize(width, 800));
        SimulationHistoryScreen *s = o.screen;
        QVERIFY(s);
        QVERIFY(s->isDashboard());
        QVERIFY(s->analytics());
        QCOMPARE(s->appBar()->accessibleName(), QStringLiteral("Seu desempenho"));
        QCOMPARE(historyTabLabels(s), (QStringList{"Visão geral", "Conteúdo", "Rivais"}));
        QCOMPARE(s->tabBar()->isSegmented(), segmented);
        QCOMPARE(s->tabs()->index(), 0);
        // The visible tab asks for its data after its first frame; the others wait.
        QVERIFY(test::waitUntil([&] { return s->controller()->individualState() == HistoryLoadState::loaded; }));
        QCOMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 1);
        // Checked while the first tab still shows, so a zero means that opening the dashboard does
        // not make the analytics call ahead of need.
        QCOMPARE(m_log->count(QStringLiteral("get_my_simulation_analytics")), 0);
        QVERIFY(qobject_cast<DashOverviewTab *>(s->currentPage()));
        // A tap on "Rivais" selects it, and it loads.
        TabStrip *strip = s->tabBar()->strip();
        // Index 2 is "Rivais" in the label list above. The selection is compared right after the
        // click, without handling events, so it has to change within the click itself.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(2).center());
        QCOMPARE(s->tabs()->index(), 2);
        QVERIFY(test::waitUntil([&] { return s->analytics()->rivalsState() == AnalyticsLoadState::loaded; }));
        QCOMPARE(m_log->count(QStringLiteral("get_my_simulation_rivals")), 1);
        test::saveSnapshot(o.window.get(), QStringLiteral("history-dashboard-%1").arg(width));
        // Resizing across 1024 changes the form in place.
        o.window->resize(segmented ? 1000 : 1100, 800);
        QCoreApplication::processEvents();
        // The 1024 row shrinks to 1000 and the other two grow to 1100, so each one ends on the
        // opposite side of the limit from where it began.
        QCOMPARE(s->tabBar()->isSegmented(), !segmented);
        // The change of form must keep the selection: "Rivais" was chosen before the resize and is
        // still chosen after it.
        QCOMPARE(s->tabs()->index(), 2);
    }

    // A drag or a horizontal wheel over the pages never changes the tab.
    void noSwipe()
    {
        HistoryOpened o = openHistory(QStringLiteral("/simulations/history"), QSize(390, 800));
        SimulationHistoryScreen *s = o.screen;
        QWidget *pages = s->tabView();
        const QPoint from(300, 400), to(20, 400);
        QTest::mousePress(pages, Qt::LeftButton, {}, from);
        // Moves in steps of 40 from 300 down to 20, both ends included, which makes a leftward
        // drag of 280 across most of a page 390 wide.
        for (int x = from.x(); x >= to.x(); x -= 40)
            QTest::mouseMove(pages, QPoint(x, 400));
        QTest::mouseRelease(pages, Qt::LeftButton, {}, to);
        // Both deltas are purely horizontal: -240 in x and 0 in y, so vertical scrolling cannot
        // explain any effect.
        QWheelEvent wheel(QPointF(200, 400), pages->mapToGlobal(QPointF(200, 400)), QPoint(-240, 0), QPoint(-240, 0), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pages, &wheel);
        // sendEvent delivers the wheel at once. Handling the queue as well lets a postponed tab
        // change happen before the checks, where it would be noticed.
        QCoreApplication::processEvents();
        QCOMPARE(s->tabs()->index(), 0);
        // The selection and the page on view are compared separately, since the view could slide
        // while the index stayed at 0.
        QCOMPARE(s->tabView()->currentPage(), s->tabView()->page(0));
    }

    // "Atualizar" on the dashboard: individual statistics, analytics and rivals, forced,
    // whichever tab shows.
    void dashboardRefresh()
    {
        HistoryOpened o = openHistory(QStringLiteral("/simulations/history"), QSize(1440, 900));
        SimulationHistoryScreen *s = o.screen;
        // The opening load must be over before the log is cleared. Otherwise its own call could be
        // counted as one made by the button.
        QVERIFY(test::waitUntil([&] { return s->controller()->individualState() == HistoryLoadState::loaded; }));
        m_log->clear();
        QList<QWidget *> actions = s->appBar()->desktopActionButtons();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->accessibleName(), QStringLiteral("Atualizar"));
        QTest::mouseClick(actions.first(), Qt::LeftButton, {}, actions.first()->rect().center());
        // The first tab is still selected and the other two were never opened, so the analytics
        // and rivals calls can come from nothing but the refresh.
        QVERIFY(test::waitUntil([&] {
            return m_log->count(QStringLiteral("get_individual_simulation_stats")) == 1 &&
                   m_log->count(QStringLiteral("get_my_simulation_analytics")) == 1 &&
                   m_log->count(QStringLiteral("get_my_simulation_rivals")) == 1;
        }));
        // A logged request does not mean that its reply was taken in, so the state is awaited
        // before the next refresh starts.
        QVERIFY(test::waitUntil([&] { return s->analytics()->rivalsState() == AnalyticsLoadState::loaded; }));
        // Forced: asked again although the cache holds all three.
        m_log->clear();
        s->refresh();
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("get_my_simulation_rivals")) == 1; }));
        QVERIFY(test::waitUntil([&] { return m_log->count(QStringLiteral("get_individual_simulation_stats")) == 1; }));
    }

    // One simulation: both tabs while the statistics load; a room of one member turns
    // into the solo page; a shared room and a failed one keep both tabs.
    void oneSimulation_data()
    {
        // The rows name the room by a word because Qt Test runs this function before init(), when
        // the room ids of the row do not exist yet. The test body turns the word into an id.
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("solo");
        QTest::addColumn<bool>("failed");
        QTest::newRow("solo") << "solo" << true << false;
        QTest::newRow("shared") << "shared" << false << false;
        QTest::newRow("unknown room") << "unknown" << false << true;
    }
    void oneSimulation()
    {
        QFETCH(QString, which);
        QFETCH(bool, solo);
        QFETCH(bool, failed);
        // The last choice is an id of the right form that init did not create, so the request is
        // made and fails at the backend.
        const QString room = which == QLatin1String("solo") ? m_solo
                             : which == QLatin1String("shared") ? m_shared
                                                                : QStringLiteral("00000000-0000-4000-8000-000000000000");
        HistoryOpened o = openHistory(QStringLiteral("/simulations/history/") + room, QSize(390, 844));
        SimulationHistoryScreen *s = o.screen;
        QVERIFY(s);
        QCOMPARE(s->roomId().value_or(""), room);
        // The analytics controller belongs to the dashboard mode. For a single room the pointer is
        // null and must not be followed.
        QVERIFY(!s->analytics());
        QCOMPARE(s->appBar()->accessibleName(), QStringLiteral("Estatísticas"));
        QCOMPARE(historyTabLabels(s), (QStringList{"Meu desempenho", "Sala"}));
        // The number of members is not known before the reply, so even the room of one member
        // begins with both tabs.
        QVERIFY(!s->isSolo());
        // Either final state ends the wait, so the row with the unknown room does not run into the
        // time limit. Which state it was is checked further down.
        QVERIFY(test::waitUntil([&] {
            const HistoryLoadState st = s->controller()->roomState();
            return st == HistoryLoadState::loaded || st == HistoryLoadState::error;
        }));
        QCoreApplication::processEvents();
        QCOMPARE(s->isSolo(), solo);
        QCOMPARE(s->showsTabs(), !solo);
        // The solo page has no tab bar at all, not a hidden one, so a bar pointer taken before the
        // statistics arrive must not be used afterwards.
        QCOMPARE(s->tabBar() != nullptr, !solo);
        QCOMPARE(s->currentPage()->objectName(), solo ? QStringLiteral("solo") : QStringLiteral("tab0"));
        if (failed) {
            QCOMPARE(s->controller()->roomState(), HistoryLoadState::error);
            QVERIFY(s->currentPage()->findChild<HistoryErrorView *>());
            // The room tab, first shown after the failure, asks again and shows its own error page.
            s->tabs()->setIndex(1);
            // The state is already error from the first request, so waiting on it alone would end
            // at once. The count of 2 proves that the room tab sent a request of its own.
            QVERIFY(test::waitUntil([&] {
                return m_log->count(QStringLiteral("get_room_simulation_stats")) == 2 &&
                       s->controller()->roomState() == HistoryLoadState::error;
            }));
            QCoreApplication::processEvents();
            QVERIFY(s->currentPage()->findChild<HistoryErrorView *>());
        } else {
            // The solo page's own load is skipped: the room is loaded already.
            QCOMPARE(m_log->count(QStringLiteral("get_room_simulation_stats")), 1);
        }
        test::saveSnapshot(o.window.get(), QStringLiteral("history-room-%1").arg(which));
        // Up to here the count is 1, or 2 for the failed room. Clearing it lets all three rows
        // expect the same single call from the button.
        m_log->clear();
        // The window is narrow here, so the button is looked up by name among the visible widgets
        // instead of through desktopActionButtons, as at 1440.
        QWidget *button = namedVisible(s->appBar(), QStringLiteral("Atualizar"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QVERIFY(test::waitUntil([&] {
            return m_log->count(QStringLiteral("get_room_simulation_stats")) == 1 &&
                   m_log->count(QStringLiteral("get_simulation_insights")) == 1;
        }));
        // Read after both room calls were seen: refreshing one room must leave the dashboard's
        // statistics alone.
        QCOMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 0);
    }

private:
    // Declared before the log, so that by the reverse order of destruction the log goes first even
    // without cleanup().
    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    QString m_ana;
    QString m_bia;
    QString m_solo;
    QString m_shared;
};

KELVRA_TEST_CLASS(TestSimulationHistoryScreen)
#include "tst_simulation_history_screen.moc"
