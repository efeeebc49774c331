// The hub screen on the real controller against the local backend in process, read by
// accessible names: the body's and the app bar's forms at their widths, the resume rule on
// a manual clock, each forced reload, paging on set offsets (one request per rest, none
// past the total, a failed page keeping the spinner), SimHomeActions::open as a table of
// items and progress replies through the router, an open whose view is gone, and
// deletion (cancel, error codes, success by a swipe).

#include "core/app/app_paths.h"
#include "core/utils/responsive.h"
#include "core/motion/app_motion.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/screens/simulations_desktop_screen.h"
#include "features/screens/simulations/screens/simulations_mobile_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/home/sim_history_row_mobile.h"
#include "features/screens/simulations/widgets/home/sim_history_states.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_link_button.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_parts.h"
#include "features/screens/simulations/widgets/home/sim_ongoing_tile.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/route_table.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/swipe_dismiss_row.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/simulation_history_fixture.h"
#include "support/snapshot.h"
#include "support/test_paths.h"
#include "support/toast_log.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// Statistics source that openHub gives the controller. `force` goes straight to the service, so a
// forced reload shows up as one more get_individual_simulation_stats in the request log. An answer
// without a value becomes a null pointer; otherwise the value is moved into a shared const object.
QCoro::Task<std::shared_ptr<const IndividualStats>> hubTestStats(bool force)
{
    std::optional<IndividualStats> stats = co_await SimulationHistoryService::instance().getIndividualStats(force);
    if (!stats)
        co_return std::shared_ptr<const IndividualStats>{};
    co_return std::make_shared<const IndividualStats>(std::move(*stats));
}

// Every simulation route as a label naming its path parameter, and the hub at "/".
std::vector<Route> hubTestRoutes(std::function<QWidget *()> hub)
{
    // Only the pointer to the prefix is captured, so it has to be a string literal, which outlives
    // the routes. Text and accessible name are the same: the prefix "prova " with the id "sala-1"
    // gives "prova sala-1", the name the tests look for.
    const auto label = [](const char *prefix) {
        return [prefix](const RouteState &s) -> QWidget * {
            auto *l = new QLabel(QString::fromLatin1(prefix) + s.pathParameter(QStringLiteral("roomId")));
            l->setAccessibleName(l->text());
            return l;
        };
    };
    // The finished simulation's page is a child of the history route, so "/simulations/history/x"
    // resolves through two matches, and the id is read from the last one.
    return {Route{.path = QStringLiteral("/"), .builder = [hub](const RouteState &) { return hub(); }},
            Route{.path = QStringLiteral("/simulations/room/:roomId"), .builder = label("sala ")},
            Route{.path = QStringLiteral("/simulations/exam/:roomId"), .builder = label("prova ")},
            Route{.path = QStringLiteral("/simulations/results/:roomId"), .builder = label("resultado ")},
            Route{.path = QStringLiteral("/simulations/waiting-results/:roomId"), .builder = label("espera ")},
            Route{.path = QStringLiteral("/simulations/history"), .builder = label("painel"),
                  .routes = {Route{.path = QStringLiteral(":roomId"), .builder = label("histórico ")}}},
            Route{.path = QStringLiteral("/simulations/config"), .builder = label("config")}};
}

// Searches the descendants of `root`, not `root` itself. The visibility test matters because a
// widget that exists but is hidden, like a body or a bar action not used at this width, must not
// count as found. Null means no such widget is showing.
QWidget *namedVisible(QWidget *root, const QString &name)
{
    for (QWidget *w : root->findChildren<QWidget *>())
        if (w->accessibleName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The least an item needs to be opened. Start time and roomId stay unset, so each test adds the
// ones its case turns on; the default id is the one the expected page names end with.
SimulationListItem hubItem(const QString &kind, const QString &status, const QString &id = QStringLiteral("sala-1"))
{
    SimulationListItem item;
    item.id = id;
    item.kind = kind;
    item.status = status;
    item.totalQuestions = 10;
    return item;
}

} // namespace

// Each test gets its own backend session, account and request log from init(), then opens one of
// two trees: openHub() for the whole screen, or openPlain() for an empty page from which an item
// or a tile is opened. The checks mostly compare request counts, so a forced reply or failure has
// to be planted before the action that uses it up.
class TestSimulationsHub : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        AppPaths::setDataFolder(test::buildDataPath());
        // Reduced motion is a process-wide setting, so cleanupTestCase() puts it back for whatever
        // runs after this class.
        AppMotion::setReduced(true);
    }
    void cleanupTestCase() { AppMotion::setReduced(false); }

    // Runs before each test and each data row. The caches and the clock are singletons that
    // outlive a test, so they are emptied here; otherwise a list or a skew from the previous row
    // could change which requests the next one makes.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        SimulationListCache::instance().clearMemory();
        SimulationStatsCache::instance().clearMemory();
        // openGoesWhereTheItemStands sets a skew and does not undo it; this reset does.
        SimulationClock::reset();
        test::addSimulationHistoryControl(m_session.backend());
        // The user id is kept because buildHistory() names the account it fills by it.
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_ana.isEmpty());
        // The sign-in's preparation ends here, not among the requests a test counts or fails.
        QVERIFY(test::LocalSession::waitForTheGuard());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
        // Lets the tests read a pushed page from the router's location, as the history rows of
        // openGoesWhereTheItemStands do. The setting is static, so cleanup() turns it off again.
        Router::setLocationFollowsPushes(true);
    }
    // Qt Test runs this after a failed test as well. The navigator goes before the router whose
    // pointer it was given, and the log goes before the session whose backend it was built on.
    void cleanup()
    {
        Router::setLocationFollowsPushes(false);
        AppMessage::dismissAll();
        m_navigator.reset();
        m_router.reset();
        m_log.reset();
        m_session.stop();
    }

    // Below 980 the phone column takes the whole width; from 980 the desktop body shows
    // instead. The feature bar (with "Atualizar") starts at a window of 1024.
    void bodyAndBarFollowTheWidth_data()
    {
        // The rows stand in pairs around the two boundaries: 979 and 980 for the body, 1023 and
        // 1024 for the bar. From 980 to 1023 the desktop body shows under a bar without
        // "Atualizar".
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("desktopBody");
        QTest::addColumn<bool>("refreshAction");
        QTest::newRow("979") << 979 << false << false;
        QTest::newRow("980") << 980 << true << false;
        QTest::newRow("1023") << 1023 << true << false;
        QTest::newRow("1024") << 1024 << true << true;
    }
    void bodyAndBarFollowTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, desktopBody);
        QFETCH(bool, refreshAction);
        SimulationsScreen *hub = openHub(QSize(width, 800));
        QVERIFY(hub);
        QVERIFY(test::waitUntil([hub] { return !hub->controller()->loading(); }));
        // Both requests are awaited before the counts are taken further down. One that arrived
        // late would otherwise look as if the resize had caused it.
        QTRY_COMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 1);
        QTRY_COMPARE(m_log->count(QStringLiteral("get_my_room_invites")), 1);
        QCOMPARE(hub->usesDesktopLayout(), desktopBody);
        QCOMPARE(hub->mobileBody()->isVisible(), !desktopBody);
        // The desktop body's pointer may be null on the phone layout, so it is tested before its
        // visibility.
        QCOMPARE(hub->desktopBody() && hub->desktopBody()->isVisible(), desktopBody);
        QCOMPARE(namedVisible(hub->appBar(), QStringLiteral("Atualizar")) != nullptr, refreshAction);
        // The dashboard icon and "Atualizar" exclude each other: the icon shows at 979, 980 and
        // 1023, and is gone at 1024. It is found by its tooltip, not by an accessible name.
        QWidget *dashboardIcon = nullptr;
        for (QWidget *w : hub->appBar()->findChildren<QWidget *>())
            if (w->toolTip() == QLatin1String("Dashboard de desempenho") && w->isVisible())
                dashboardIcon = w;
        QCOMPARE(dashboardIcon != nullptr, !refreshAction);
        // A resize across the boundary keeps the controller and asks nothing.
        SimulationsHomeController *ctrl = hub->controller();
        const int lists = m_log->count(QStringLiteral("get_user_simulations"));
        const int stats = m_log->count(QStringLiteral("get_individual_simulation_stats"));
        // Each row crosses 980 once: 979 grows to 1100 and the other three shrink to 600. The
        // layout expected afterwards is therefore the opposite of the one the row began with.
        m_navigator->resize(width < 980 ? 1100 : 600, 800);
        QCoreApplication::processEvents();
        QCOMPARE(hub->controller(), ctrl);
        QCOMPARE(hub->usesDesktopLayout(), width < 980);
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), lists);
        QCOMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), stats);
    }

    // Back at the front after 20 s nothing reloads; after 40 s the lists are asked again.
    void resumeReloadsAfterThirtySeconds()
    {
        // Time in this test moves only through advance(), so the thirty-second rule is checked
        // without waiting for it.
        test::ManualTimers timers;
        SimulationsScreen *hub = openHub(QSize(390, 844), &timers);
        QVERIFY(hub);
        QVERIFY(test::waitUntil([hub] { return !hub->controller()->loading(); }));
        // One load of the hub makes two get_user_simulations calls. The counts here therefore go
        // from 2 straight to 4 when a reload happens.
        QTRY_COMPARE(m_log->count(QStringLiteral("get_user_simulations")), 2);
        timers.advance(20000);
        // The signal is emitted by hand, which reaches the connected slots without changing the
        // application's real state. This first return comes 20 s after the load, below the limit.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        // Leaves the front again, so that the next Active is a new return.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCoreApplication::processEvents();
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), 2);
        // Now 40 s since the load but only 20 s since the last return. The reload expected below
        // shows that the limit is counted from the load and that a return without a reload does
        // not restart it.
        timers.advance(20000);
        // Leaving the front past the limit must not load; only becoming active does.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
        QCoreApplication::processEvents();
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), 2);
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(m_log->count(QStringLiteral("get_user_simulations")), 4);
    }

    // "Atualizar", pull-to-refresh and "Tentar de novo" each force a load: the statistics
    // are asked again although their cache is fresh.
    void forcedReloadSources_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("Atualizar") << "refresh";
        QTest::newRow("pull to refresh") << "pull";
        QTest::newRow("Tentar de novo") << "retry";
    }
    void forcedReloadSources()
    {
        QFETCH(QString, source);
        const bool retry = source == QLatin1String("retry");
        // Planted before the hub opens, because it is the first load that has to fail. The count
        // is 2 since one load makes two list calls, and both must fail.
        if (retry)
            QVERIFY(failNext(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 2, 500));
        // "Atualizar" exists only from 1024 on, hence 1100 for that source. Pull-to-refresh and
        // the message's link are used on the phone body.
        SimulationsScreen *hub = openHub(QSize(source == QLatin1String("refresh") ? 1100 : 390, 844));
        QVERIFY(hub);
        QVERIFY(test::waitUntil([hub] { return !hub->controller()->loading(); }));
        QTRY_COMPARE(m_log->count(QStringLiteral("get_my_room_invites")), 1);
        // The first statistics request has to be counted before the baseline is read, or it could
        // be mistaken for the forced one.
        QTRY_VERIFY(hub->controller()->stats() || m_log->count(QStringLiteral("get_individual_simulation_stats")) > 0);
        const int statsBefore = m_log->count(QStringLiteral("get_individual_simulation_stats"));
        // Only the retry source starts from an error; the other two reload a hub that loaded well.
        QCOMPARE(bool(hub->controller()->error()), retry);
        if (source == QLatin1String("refresh")) {
            QWidget *button = namedVisible(hub->appBar(), QStringLiteral("Atualizar"));
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (source == QLatin1String("pull")) {
            // Calls the refresh directly, without a gesture. It must report itself as refreshing
            // at once and stop when the load ends, otherwise the wait below runs out.
            ui::PullToRefresh *pull = hub->mobileBody()->pullToRefresh();
            pull->refresh();
            QVERIFY(pull->isRefreshing());
            QVERIFY(test::waitUntil([pull] { return !pull->isRefreshing(); }));
        } else {
            // The same message widget serves the empty history and the failed one, so isError() is
            // checked before its link is taken for "Tentar de novo".
            auto *message = hub->findChild<SimHistoryMessage *>();
            QVERIFY(message && message->isError());
            QTest::mouseClick(message->link(), Qt::LeftButton);
        }
        QTRY_COMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), statsBefore + 1);
        // Two calls from the first load and two from the forced one. For the retry source the two
        // failed calls count as well, so the total is the same.
        QTRY_COMPARE(m_log->count(QStringLiteral("get_user_simulations")), 4);
        QVERIFY(test::waitUntil([hub] { return !hub->controller()->error() && !hub->controller()->loading(); }));
        if (retry)
            QCOMPARE(hub->mobileBody()->rows().size(), 0); // no simulations: the empty history
    }

    // 25 finished: one page per rest near the end, none while it loads, none past the total;
    // a failed page keeps the spinner and the next rest asks again.
    void pagingAsksOncePerRest()
    {
        // Filled before the hub opens, so the first load already finds 25: a page of 20 and a
        // remainder of 5.
        QVERIFY(buildHistory(25));
        SimulationsScreen *hub = openHub(QSize(390, 844));
        QVERIFY(hub);
        SimulationsMobileScreen *body = hub->mobileBody();
        QTRY_COMPARE(body->rows().size(), 20);
        // The spinner row stands at the end of the list as long as there are more simulations than
        // rows, here 20 of 25.
        QVERIFY(hub->findChild<SimHistorySpinnerRow *>());
        // The rest of the hub (the statistics above the history) lands first: a column that
        // shrinks afterwards pulls the view to the end, which is a rest of its own.
        QVERIFY(test::waitUntil([hub] { return !hub->controller()->loading() && hub->controller()->stats(); }));
        QCoreApplication::processEvents();
        // From here on the counts are those of paging alone, starting at zero.
        m_log->clear();
        QScrollBar *bar = body->scrollArea()->verticalScrollBar();
        // The column must be taller than the view by more than the slack. Otherwise the offset
        // computed next would be clamped to 0 and would test nothing.
        QTRY_VERIFY(bar->maximum() > SimulationsMobileScreen::kPagingSlack);
        // One step outside the paging zone. With a maximum of 1500 and a slack of 400, for
        // example, 1099 must ask for nothing, while 1100, set further down, must ask for a page.
        bar->setValue(bar->maximum() - SimulationsMobileScreen::kPagingSlack - 1); // a rest short of the end
        QCoreApplication::processEvents();
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), 0);

        // A single failure: the next page request uses it up, and the one after that reaches the
        // backend normally.
        QVERIFY(failNext(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 1, 500));
        bar->setValue(bar->maximum() - SimulationsMobileScreen::kPagingSlack);
        body->scrollCameToRest(); // a second rest while the page is on its way
        QTRY_COMPARE(m_log->count(QStringLiteral("get_user_simulations")), 1);
        // The failed page must also end the loading state, since a controller still marked as
        // loading would ignore the next rest.
        QVERIFY(test::waitUntil([hub] { return !hub->controller()->loadingMore(); }));
        QCOMPARE(body->rows().size(), 20);
        QVERIFY(hub->findChild<SimHistorySpinnerRow *>());

        // The offset has not changed since the failure. Coming to rest inside the zone is enough
        // to ask again, so the user need not scroll away and back.
        body->scrollCameToRest();
        QTRY_COMPARE(body->rows().size(), 25);
        // The failed request and the successful one. A third would mean that one rest had asked
        // twice.
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), 2);
        QTRY_VERIFY(!hub->findChild<SimHistorySpinnerRow *>());
        // At the very end with 25 of 25 loaded, a rest has nothing left to ask for.
        bar->setValue(bar->maximum());
        body->scrollCameToRest();
        QCoreApplication::processEvents();
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), 2);
        QCOMPARE(hub->controller()->finishedTotal(), 25);
    }

    void openGoesWhereTheItemStands_data()
    {
        // Each row describes an item, the reply planted for get_room_progress, and where the open
        // must end. `asked` separates the cases decided from the item alone (0) from those that
        // need the room's progress (1).
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("startsIn"); // seconds from now; 0: no start time
        QTest::addColumn<int>("skew");     // server ahead by, seconds
        QTest::addColumn<QString>("progress"); // reply body; "fail": HTTP 500; "": none asked
        QTest::addColumn<QString>("shown");    // the page's name, or "toast: …"
        QTest::addColumn<int>("asked");
        QTest::newRow("waiting room") << "room" << "waiting" << 0 << 0 << "" << "sala sala-1" << 0;
        // The room has been started but its exam begins in 20 s, so the item still leads to the
        // room page and no progress is asked.
        QTest::newRow("starting room") << "room" << "started" << 20 << 0 << "" << "sala sala-1" << 0;
        // The same 20 s as the row above, but the server is 30 s ahead: by its clock the exam
        // began 10 s ago. The open therefore asks for the progress and goes to the exam.
        QTest::newRow("running on the skewed clock, not handed in")
            << "room" << "started" << 20 << 30 << R"({"room_status":"started","i_submitted":false})" << "prova sala-1" << 1;
        QTest::newRow("handed in, results pending")
            << "room" << "started" << -5 << 0 << R"({"room_status":"started","i_submitted":true,"waiting_results":true})" << "espera sala-1"
            << 1;
        QTest::newRow("handed in, results out")
            << "room" << "started" << -5 << 0 << R"({"room_status":"finished","i_submitted":true,"waiting_results":false})"
            << "resultado sala-1" << 1;
        // A refusal arrives as HTTP 200 with success false, and the next row fails with HTTP 500.
        // Both must end in the same message and leave the user where they were.
        QTest::newRow("progress refused") << "room" << "started" << -5 << 0 << R"({"success":false})"
                                          << "toast: Não deu para abrir o simulado agora." << 1;
        QTest::newRow("progress failing") << "room" << "started" << -5 << 0 << "fail" << "toast: Não deu para abrir o simulado agora." << 1;
        QTest::newRow("waiting results") << "room" << "submitted_waiting" << 0 << 0 << "" << "espera sala-1" << 0;
        QTest::newRow("finished") << "simulation" << "completed" << 0 << 0 << "" << "histórico sala-1" << 0;
        // The item's own id stays "sala-1" and only its roomId holds these characters, so the
        // expected page name also shows that the history route is built from roomId.
        QTest::newRow("an id holding / ? #") << "simulation" << "abandoned" << 0 << 0 << "" << "histórico a/b?c#d" << 0;
    }
    void openGoesWhereTheItemStands()
    {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(int, startsIn);
        QFETCH(int, skew);
        QFETCH(QString, progress);
        QFETCH(QString, shown);
        QFETCH(int, asked);
        // Must come before the start time is computed, which reads the skewed clock.
        SimulationClock::setSkew(std::chrono::seconds(skew));
        SimulationListItem item = hubItem(kind, status);
        // The roomId is chosen by the row's name: a "/" in the tag selects the awkward id. Only
        // the last row has one, so a new row with a slash in its name would take that id too.
        if (kind == QLatin1String("simulation"))
            item.roomId = QString::fromUtf8(QTest::currentDataTag()).contains(QLatin1Char('/')) ? QStringLiteral("a/b?c#d")
                                                                                               : QStringLiteral("sala-1");
        // The skew is taken out of the clock's time so that `startsIn` counts from the device's
        // own. With a skew of 30 and a start in 20 this is device time + 30 - 30 + 20, which is 20
        // s ahead for the device and 10 s past for the server. A 0 leaves the item without a start
        // time.
        if (startsIn != 0)
            item.startedAt = SimulationClock::now().addSecs(-skew + startsIn);
        // The reply is planted before the open that will use it. Rows with an empty `progress`
        // plant nothing, and their `asked` of 0 checks that no request was made.
        if (progress == QLatin1String("fail"))
            QVERIFY(failNext(QStringLiteral("/rest/v1/rpc/get_room_progress"), 1, 500));
        else if (!progress.isEmpty())
            QVERIFY(replyNext(QStringLiteral("/rest/v1/rpc/get_room_progress"), progress));
        QWidget *view = openPlain();
        QVERIFY(view);
        // Listens before the open starts, so a toast shown while it runs is not missed.
        test::ToastLog toasts(view->window());
        // Waits for the whole open to finish, which is why the request count below is compared
        // once instead of being retried.
        KELVRA_AWAIT(opened, SimHomeActions::open(view, item));
        QCOMPARE(m_log->count(QStringLiteral("get_room_progress")), asked);
        if (shown.startsWith(QLatin1String("toast: "))) {
            // mid(7) drops "toast: ", and "erro: " is how the log marks an error toast.
            QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: ") + shown.mid(7)});
            QCOMPARE(m_router->location(), QStringLiteral("/"));
        } else if (shown.startsWith(QStringLiteral("histórico "))) {
            // Pushed: the location holds the id as one encoded segment, which the route
            // decodes back whole.
            const QString id = shown.mid(10);
            // Encoding is what keeps this id in one piece: left as it is, "a/b?c#d" would break
            // into two path segments, a query and a fragment.
            QTRY_COMPARE(m_router->location(), QStringLiteral("/simulations/history/") + simRouteSegment(id));
            // A table of its own, built from the same routes, resolves the location from scratch.
            // The last match is the ":roomId" child, where the decoded id must equal the one the
            // item had.
            const RouteTable table(hubTestRoutes([] { return new QWidget; }));
            const Resolution res = table.resolve(m_router->location(), {});
            QVERIFY(res.ok());
            QCOMPARE(res.matches.back().state.pathParameter(QStringLiteral("roomId")), id);
        } else {
            QTRY_VERIFY(namedVisible(m_navigator.get(), shown));
        }
    }

    // The view that asked is gone when the progress comes back: no page and no toast.
    void openEndsQuietlyWhenTheViewIsGone()
    {
        // With this reply a view that still exists would be taken to the exam page, so staying at
        // "/" can only come from the view being gone.
        QVERIFY(replyNext(QStringLiteral("/rest/v1/rpc/get_room_progress"), R"({"room_status":"started","i_submitted":false})"));
        QWidget *view = openPlain();
        QVERIFY(view);
        test::ToastLog toasts(view->window());
        SimulationListItem item = hubItem(QStringLiteral("room"), QStringLiteral("started"));
        // Begun a minute ago, so the open has to ask for the progress and is suspended while it
        // waits.
        item.startedAt = SimulationClock::now().addSecs(-60);
        // Only this child is deleted. The page, its window and the toast log stay alive, so an
        // unwanted push or toast would still be seen.
        auto *probe = new QWidget(view);
        // A QCoro task starts running at the call, so the open has gone as far as its first wait
        // when the next line deletes the view. No event loop runs in between, so the reply cannot
        // have been handled yet.
        QCoro::Task<> task = SimHomeActions::open(probe, item);
        delete probe;
        KELVRA_AWAIT(done, std::move(task));
        // Shows that the open really got as far as asking. Without it, an open that stopped at
        // once would pass too.
        QCOMPARE(m_log->count(QStringLiteral("get_room_progress")), 1);
        QCoreApplication::processEvents();
        QCOMPARE(m_router->location(), QStringLiteral("/"));
        QCOMPARE(toasts.shown, QStringList());
    }

    // Deleting by a swipe on the phone hub: cancel slides back and sends nothing; a refusal
    // shows its message; a confirmed one folds the row away, lowers the count and asks the
    // statistics again.
    void deleteBySwipe_data()
    {
        QTest::addColumn<QString>("answer");  // dialog button
        QTest::addColumn<QString>("reply");   // forced reply of delete_simulation; "": the backend's
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("gone");
        // The toast column is not read for this row; the test returns once the row has slid back.
        QTest::newRow("cancel") << "Cancelar" << "" << "" << false;
        QTest::newRow("in progress") << "Apagar" << R"({"success":false,"error":"simulation_in_progress"})"
                                     << "erro: Termina o simulado antes de apagar." << false;
        QTest::newRow("not found") << "Apagar" << R"({"success":false,"error":"simulation_not_found"})" << "erro: Simulado não encontrado."
                                   << false;
        // A code the app has no message for and a refusal without any code share the general
        // message, while the two codes above have their own.
        QTest::newRow("unknown code") << "Apagar" << R"({"success":false,"error":"boom"})" << "erro: Deu algum problema. Tenta de novo."
                                      << false;
        QTest::newRow("no code") << "Apagar" << R"({"success":false})" << "erro: Deu algum problema. Tenta de novo." << false;
        // No forced reply: the backend really deletes the simulation, and the lower counts depend
        // on that.
        QTest::newRow("deleted") << "Apagar" << "" << "ok: Simulado apagado." << true;
    }
    void deleteBySwipe()
    {
        QFETCH(QString, answer);
        QFETCH(QString, reply);
        QFETCH(QString, toast);
        QFETCH(bool, gone);
        QVERIFY(buildHistory(3));
        SimulationsScreen *hub = openHub(QSize(390, 844));
        QVERIFY(hub);
        SimulationsMobileScreen *body = hub->mobileBody();
        QTRY_COMPARE(body->rows().size(), 3);
        // The first statistics request is waited for here, so that the second one, expected at the
        // end, can only come from the deletion.
        QTRY_COMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 1);
        if (!reply.isEmpty())
            QVERIFY(replyNext(QStringLiteral("/rest/v1/rpc/delete_simulation"), reply));
        test::ToastLog toasts(hub->window());
        SimHistoryRowMobile *row = body->rows().first();
        // Copied now because the row leaves the list on success. After that the test looks only at
        // the id, no longer at the row or its swipe.
        const QString id = row->item().id;
        ui::SwipeDismissRow *swipe = row->swipe();
        QVERIFY(swipe);
        // A drag by the mouse past the threshold, then the release.
        QWidget *surface = swipe->content();
        // The drag starts 10 px from the right edge and goes left by half the width. On a surface
        // 390 wide that is from 380 to 185, a travel of 195.
        const QPoint start(surface->width() - 10, surface->height() / 2);
        QTest::mousePress(surface, Qt::LeftButton, {}, start);
        // Built by hand to carry what a move within a drag has: no button of its own, but the left
        // one held down.
        QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(surface->width() / 2, 0)),
                         surface->mapToGlobal(QPointF(start - QPoint(surface->width() / 2, 0))), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(surface, &move);
        // Checked before the release, since letting go short of the threshold would open no
        // dialog. A drag to the left counts as a positive offset.
        QVERIFY(swipe->offset() > swipe->width() * ui::SwipeDismissRow::kThreshold);
        QTest::mouseRelease(surface, Qt::LeftButton, {}, start - QPoint(surface->width() / 2, 0));
        QVERIFY(test::waitUntil([hub] { return hub->window()->findChild<CustomDialog *>() != nullptr; }));
        // The row stays swiped out while the question is open; the answer decides whether it folds
        // away or slides back.
        QVERIFY(swipe->isAwaitingAnswer());
        pressDialog(hub->window(), answer);
        // A cancel must leave no trace: the row back at offset 0, all three rows still there and
        // no request sent.
        if (answer == QLatin1String("Cancelar")) {
            QVERIFY(test::waitUntil([swipe] { return !swipe->isAwaitingAnswer(); }));
            QCOMPARE(swipe->offset(), 0.0);
            QCOMPARE(m_log->count(QStringLiteral("delete_simulation")), 0);
            QCOMPARE(body->rows().size(), 3);
            return;
        }
        QTRY_COMPARE(m_log->count(QStringLiteral("delete_simulation")), 1);
        QTRY_COMPARE(toasts.shown, QStringList{toast});
        // A refusal slides the row back just as a cancel does, but after one request and one
        // toast. The total must stay at 3, so the count may not be lowered before the server
        // agrees.
        if (!gone) {
            QVERIFY(test::waitUntil([swipe] { return !swipe->isAwaitingAnswer(); }));
            QCOMPARE(swipe->offset(), 0.0);
            QCOMPARE(body->rows().size(), 3);
            QCOMPARE(hub->controller()->finishedTotal(), 3);
            return;
        }
        // Retried because the row may leave the list only after the toast has appeared.
        QTRY_COMPARE(body->rows().size(), 2);
        for (SimHistoryRowMobile *left : body->rows())
            QVERIFY(left->item().id != id);
        QCOMPARE(hub->controller()->finishedTotal(), 2);
        QTRY_COMPARE(m_log->count(QStringLiteral("get_individual_simulation_stats")), 2);
        // The lowered total is read on the screen too, by its accessible name, not only from the
        // controller.
        QVERIFY(namedVisible(hub, QStringLiteral("2")));
    }

    // A tile's button tapped twice quickly opens once.
    void tileOpensOnce()
    {
        // One forced reply is enough, because a single progress request is what the test expects.
        QVERIFY(replyNext(QStringLiteral("/rest/v1/rpc/get_room_progress"), R"({"room_status":"started","i_submitted":false})"));
        QWidget *view = openPlain();
        QVERIFY(view);
        SimulationListItem item = hubItem(QStringLiteral("room"), QStringLiteral("started"));
        item.startedAt = SimulationClock::now().addSecs(-60);
        item.myAnswered = 3;
        auto *tile = new SimOngoingTile(Responsive::forWidth(390), item, true, view);
        tile->show();
        QTest::mouseClick(tile->button(), Qt::LeftButton);
        // The opening state must be set within the first click itself. No events are processed
        // between the two clicks, so this state is all that can stop the second one.
        QVERIFY(tile->isOpening());
        QTest::mouseClick(tile->button(), Qt::LeftButton);
        QTRY_VERIFY(namedVisible(m_navigator.get(), QStringLiteral("prova sala-1")));
        QCOMPARE(m_log->count(QStringLiteral("get_room_progress")), 1);
    }

    // The first Google test account finds its demo: ten finished simulations over five
    // weeks, a room whose exam runs with seven answers marked, this week's challenge under
    // way, and a friend's invitation.
    void demoAccountHoldsEveryHubState()
    {
        // Signs in as another account than the one init() made, so the lists read below belong to
        // the demo.
        const QString demo = m_session.signUp(QStringLiteral("ana.lima@kelvra.test"));
        QVERIFY(!demo.isEmpty());
        auto &service = SimulationService::instance();
        // The limit of 20 is above the ten expected, so the loop below sees each of them and not
        // just a first page.
        KELVRA_AWAIT(finished, service.getUserSimulations(QStringLiteral("finished"), 20));
        // A reply without a total becomes -1 and fails the comparison, so it cannot pass for an
        // empty list.
        QCOMPARE(finished.value().total.value_or(-1), 10);
        QSet<QString> types;
        qint64 oldest = 0;
        for (const SimulationListItem &item : finished.value().data) {
            types << item.simulationType;
            QVERIFY(item.completedAt);
            oldest = std::max(oldest, item.completedAt->daysTo(QDateTime::currentDateTimeUtc()));
        }
        QCOMPARE(types, (QSet<QString>{QStringLiteral("olympiad"), QStringLiteral("enem")}));
        // Whole days since the oldest completion. 28 is four full weeks, which leaves some room in
        // a history spread over five.
        QVERIFY(oldest >= 28);
        KELVRA_AWAIT(ongoing, service.getUserSimulations(QStringLiteral("ongoing"), 20));
        bool running = false;
        // All three conditions must hold for the same item. Missing numbers count as 0 and so
        // never match the 7 answers or the 3 members.
        for (const SimulationListItem &item : ongoing.value().data)
            running = running || (item.isStartedRoom() && item.myAnswered.value_or(0) == 7 && item.roomMembersCount.value_or(0) == 3);
        QVERIFY(running);
        QVERIFY(ongoing.value().data.size() >= 2); // the weekly attempt too
        KELVRA_AWAIT(invites, service.getMyRoomInvites());
        QCOMPARE(invites.value().size(), 1);
        // The three students took both weekly challenges; the account's own is under way.
        KELVRA_AWAIT(weekly, service.getWeeklyChallenges());
        QVERIFY(weekly.value());
        QCOMPARE(weekly.value()->challenges.size(), 2);
        for (const WeeklyChallenge &c : weekly.value()->challenges) {
            QCOMPARE(c.participants, 3);
            QCOMPARE(c.top.size(), 3);
            // The account has an attempt of its own only on the challenge that is not ENEM.
            QCOMPARE(c.my.has_value(), !c.isEnem());
            KELVRA_AWAIT(ranking, service.getWeeklyRanking(c.track));
            QVERIFY(ranking.value());
            QCOMPARE(ranking.value()->rows.size(), 3);
            // An attempt still under way does not rank: the account has no row of its own, even on
            // the track it is playing.
            QVERIFY(!ranking.value()->me);
            // Best score first, the shorter time breaking ties.
            for (int i = 1; i < ranking.value()->rows.size(); ++i) {
                // Neighbours are compared pairwise, which is enough to prove the whole order. A
                // score of 80 in 300 s may stand before 80 in 420 s, but not after it; equal times
                // are allowed either way.
                const WeeklyRankRow &a = ranking.value()->rows.at(i - 1);
                const WeeklyRankRow &b = ranking.value()->rows.at(i);
                QVERIFY(a.scorePct > b.scorePct || (a.scorePct == b.scorePct && a.timeSpent <= b.timeSpent));
            }
        }
        // Played once: a second list adds nothing.
        KELVRA_AWAIT(again, service.getUserSimulations(QStringLiteral("finished"), 20));
        QCOMPARE(again.value().total.value_or(-1), 10);
    }

    // Pictures for a person to look at (only with KELVRA_SNAPSHOT_DIR): the demo account's
    // hub at both sizes, the four tile states, rows with medals and notes and a half swipe,
    // and the empty and failed histories.
    void hubPictures()
    {
        // Skipped unless pictures were asked for, so an ordinary run makes none of them.
        if (!test::snapshotsWanted())
            QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
        QVERIFY(!m_session.signUp(QStringLiteral("ana.lima@kelvra.test")).isEmpty());
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
            SimulationsScreen *hub = openHub(size);
            QVERIFY(hub);
            // The phone body's rows are waited for at the desktop sizes too, as a sign that the
            // history has arrived.
            QTRY_VERIFY(hub->mobileBody()->rows().size() >= 10);
            QCoreApplication::processEvents();
            test::saveSnapshot(m_navigator.get(), QStringLiteral("hub_demo_%1x%2").arg(size.width()).arg(size.height()));
            if (size.width() == 390) {
                ui::SwipeDismissRow *swipe = hub->mobileBody()->rows().at(1)->swipe();
                QVERIFY(swipe);
                // Dragged without a release, so the row rests at 30 % of its width for the
                // picture. The opposite drag afterwards puts it back.
                swipe->dragBy(-swipe->width() * 0.3);
                QCoreApplication::processEvents();
                test::saveSnapshot(m_navigator.get(), QStringLiteral("hub_half_swipe_390x844"));
                swipe->dragBy(swipe->width() * 0.3);
            }
        }
        // The four states side by side, on a phone column.
        QWidget *view = openPlain();
        QVERIFY(view);
        auto *column = new QVBoxLayout(view);
        const Responsive r = Responsive::forWidth(390);
        // The other tiles are copies of this one or of each other, so a field set here reaches all
        // four, and one set on `starting` reaches `running` too. `handedIn` copies `waiting`, and
        // so has no start time or lightning mode.
        SimulationListItem waiting = hubItem(QStringLiteral("room"), QStringLiteral("waiting"));
        waiting.roomCode = QStringLiteral("K7P2QX");
        waiting.roomMembersCount = 3;
        waiting.roomMaxMembers = 10;
        waiting.isHost = true;
        waiting.title = QStringLiteral("sala da turma");
        waiting.olympiadShortName = QStringLiteral("OBMEP");
        SimulationListItem starting = waiting;
        starting.status = QStringLiteral("started");
        // 20 s ahead gives the tile that is about to start; the running one below began 300 s ago.
        starting.startedAt = SimulationClock::now().addSecs(20);
        starting.mode = SimulationMode::lightning;
        SimulationListItem running = starting;
        running.startedAt = SimulationClock::now().addSecs(-300);
        running.myAnswered = 7;
        running.totalQuestions = 20;
        SimulationListItem handedIn = waiting;
        handedIn.status = QStringLiteral("submitted_waiting");
        handedIn.simulationType = QStringLiteral("enem");
        handedIn.discipline = QStringLiteral("linguagens");
        for (const SimulationListItem &item : {handedIn, running, starting, waiting})
            column->addWidget(new SimOngoingTile(r, item, true, view));
        column->addStretch();
        QCoreApplication::processEvents();
        test::saveSnapshot(m_navigator.get(), QStringLiteral("hub_tiles_390x844"));
        // A new account: the empty history; then a failing list: the error.
        QVERIFY(!m_session.signUp(test::LocalSession::email("nova")).isEmpty());
        // Empties the lists held in memory, so the demo's simulations cannot appear in the new
        // account's picture.
        SimulationListCache::instance().clearMemory();
        SimulationsScreen *empty = openHub(QSize(390, 844));
        QVERIFY(empty);
        QTRY_VERIFY(empty->findChild<SimHistoryMessage *>());
        test::saveSnapshot(m_navigator.get(), QStringLiteral("hub_empty_390x844"));
        // Two failures, one for each list call of a load. The cache is cleared again after this,
        // so the hub has no earlier list to show in place of the error.
        QVERIFY(failNext(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 2, 500));
        SimulationListCache::instance().clearMemory();
        SimulationsScreen *failed = openHub(QSize(1024, 768));
        QVERIFY(failed);
        QTRY_VERIFY(failed->controller()->error());
        QCoreApplication::processEvents();
        test::saveSnapshot(m_navigator.get(), QStringLiteral("hub_error_1024x768"));
    }

private:
    // Builds the router and a window of the given size around the hub. The "/" route's builder
    // creates the screen and passes its pointer back through `hub`. The screen belongs to the
    // widget tree, so the pointer is good until the next open or cleanup(). Null means the window
    // was never exposed or the hub was never built, which callers check with QVERIFY.
    SimulationsScreen *openHub(QSize size, TimerSource *timers = nullptr)
    {
        SimulationsScreen *hub = nullptr;
        m_router = std::make_unique<Router>(RouterConfig{.routes = hubTestRoutes([&hub, timers] {
                                                             SimulationsHomeController::Options o;
                                                             o.timers = timers;
                                                             // Sends the statistics through hubTestStats, so they
                                                             // come from the backend and are counted in the
                                                             // request log.
                                                             o.stats = &hubTestStats;
                                                             hub = new SimulationsScreen(std::move(o));
                                                             return hub;
                                                         }),
                                                         .initialLocation = "/"});
        m_navigator = std::make_unique<Navigator>(m_router.get());
        m_navigator->resize(size);
        m_navigator->show();
        if (!QTest::qWaitForWindowExposed(m_navigator.get()))
            return nullptr;
        (void)test::waitUntil([&hub] { return hub && hub->isVisible(); });
        return hub;
    }
    // The same tree with an empty widget at "/", for tests that open an item without the hub. No
    // hub means no list or statistics requests beside the one under test.
    QWidget *openPlain()
    {
        QWidget *page = nullptr;
        m_router = std::make_unique<Router>(RouterConfig{.routes = hubTestRoutes([&page] {
                                                             page = new QWidget;
                                                             return page;
                                                         }),
                                                         .initialLocation = "/"});
        m_navigator = std::make_unique<Navigator>(m_router.get());
        m_navigator->resize(390, 844);
        m_navigator->show();
        if (!QTest::qWaitForWindowExposed(m_navigator.get()))
            return nullptr;
        (void)test::waitUntil([&page] { return page && page->isVisible(); });
        return page;
    }
    // Fills the account init() signed up with that many simulations of five questions each. Call
    // it before openHub(), whose first load should already find them. True when the control
    // answers 200.
    bool buildHistory(int simulations)
    {
        const auto r = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_history"),
                                         Json{{"user_id", m_ana}, {"simulations", simulations}, {"questions", 5}, {"bank_size", 5},
                                              {"shared_every", 0}});
        return r.status == 200;
    }
    // Makes the next `count` calls to `path` answer with `status`. The control itself replies 204
    // when it has accepted the order, which is what the result tells.
    bool failNext(const QString &path, int count, int status)
    {
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                 Json{{"path", path}, {"count", count}, {"status", status}})
                   .status
            == 204;
    }
    // For raw string literals; the text is read as UTF-8.
    bool replyNext(const QString &path, const char *body)
    {
        return replyNext(path, QString::fromUtf8(body));
    }
    // Uses the failures control with status 200 and a body, so one call gets a chosen answer in
    // place of the backend's. The body must be valid JSON, because the parsed value is taken
    // without a check.
    bool replyNext(const QString &path, const QString &body)
    {
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                 Json{{"path", path}, {"count", 1}, {"status", 200}, {"body", parseJson(body.toUtf8()).value()}})
                   .status
            == 204;
    }
    // Answers the open dialog by a button's accessible name. It waits for the buttons to show,
    // then calls the button's handler directly instead of clicking on it.
    void pressDialog(QWidget *window, const QString &button)
    {
        auto *dialog = window->findChild<CustomDialog *>();
        QVERIFY(dialog);
        (void)test::waitUntil([dialog] { return dialog->primaryButton()->isVisible(); });
        // Whatever is not the primary button is assumed to be the secondary one; the comparison
        // below catches a name that fits neither.
        CustomDialogButton *target = dialog->primaryButton()->accessibleName() == button ? dialog->primaryButton() : dialog->secondaryButton();
        QCOMPARE(target->accessibleName(), button);
        target->onPressed();
    }

    // Declared first and so destroyed last, after the log, the router and the navigator that work
    // with its backend.
    test::LocalSession m_session;
    QString m_ana;
    std::unique_ptr<test::RequestLog> m_log;
    // Declared before the navigator, which holds a plain pointer to it and is therefore destroyed
    // first.
    std::unique_ptr<Router> m_router;
    std::unique_ptr<Navigator> m_navigator;
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here,
// after the class.
KELVRA_TEST_CLASS(TestSimulationsHub)
#include "tst_simulations_hub.moc"
