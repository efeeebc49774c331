// The «Painel do Ciclo» screen over the local backend, read by its accessible names: the
// layout boundary at 1,100 px, the app bar's two forms and the group actions, both empty
// variants, the offline badge, and pull-to-refresh that never brings back the skeleton.

#include "../cycle_service_session.h"
#include "core/db/hive_db.h"
#include "core/utils/study_day.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_skeleton.h"
#include "core/widgets/dashboard/dash_stale_badge.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_desktop_view.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_mobile_view.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_empty_state.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_range_bar.h"
#include "platform/ui/animation.h"
#include "platform/ui/pull_to_refresh.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"

#include <QTest>
#include <memory>

using namespace kelvra;

namespace {
// Builds the payload of a seeded snapshot: twelve weeks requested but a single current week
// listed, no target, and `invested` written both to the totals and to that week so the two agree.
// `withGroup` adds the one group "g1", the id the group test opens and toggles.
StudyCycleDashboard cdsStudied(bool withGroup, qint64 invested)
{
    StudyCycleDashboard d;
    d.weeksRequested = 12;
    // Must be the current study day: the service asks the backend again for a snapshot of another
    // day, however recent it is.
    d.today = StudyDay::today();
    d.summary.totals.investedSeconds = invested;
    d.summary.totals.targetSeconds = 0;
    DashWeek w;
    w.weekStart = StudyDay::weekStart();
    w.isCurrent = true;
    w.investedSeconds = invested;
    d.weeks = {w};
    if (withGroup) {
        DashGroup g;
        g.groupId = QStringLiteral("g1");
        g.label = QStringLiteral("ENEM");
        g.colorHex = QStringLiteral("#4CAF50");
        d.groups = {g};
    }
    return d;
}

// Looks through the descendants of `root` only, never `root` itself, and wants the exact
// accessible name. `isVisibleTo(root)` ignores whether `root` is on screen, so a widget counts
// unless it or a parent below `root` is hidden.
bool cdsHasNamed(const QWidget *root, const QString &name)
{
    for (const QWidget *w : root->findChildren<QWidget *>())
        if (w->accessibleName() == name && w->isVisibleTo(root))
            return true;
    return false;
}
} // namespace

// Each test gets a backend of its own and holds at most one screen at a time. The usual path is
// `seed()`, then `open()`, then `settle()`, before anything is read from the body or the app bar.
class TestDashboardScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_world.start()); }
    void cleanup()
    {
        // The screen goes first, while the service and the backend it loads from are still up. The
        // service is a singleton, so without the reset its stored snapshots would reach the next
        // test.
        m_screen.reset();
        (void)test::runTask(StudyCycleDashboardService::instance().reset());
        m_world.stop();
    }
    void layoutFollowsTheWidth_data();
    void layoutFollowsTheWidth();
    void groupActionsOnlyWithAGroup();
    void emptyVariants_data();
    void emptyVariants();
    void theOfflineBadge();
    void pullToRefreshKeepsTheDashboard();

private:
    // Opens on the 12-week range, the same one `seed()` writes under. The new screen is built
    // before the old one is destroyed by the assignment, and the returned reference lasts until
    // the next `open()` or `cleanup()`.
    StudyCycleDashboardScreen &open(QSize size, std::optional<QString> group = std::nullopt)
    {
        m_screen = std::make_unique<StudyCycleDashboardScreen>(DashboardRange::w12, std::move(group));
        m_screen->resize(size);
        m_screen->show();
        return *m_screen;
    }
    // Writes straight into the box, past the service. The key holds the signed-in user, so
    // `m_world` must be running, and `group` must equal the one given to `open()` or the screen
    // will not find the snapshot.
    static void seed(const StudyCycleDashboard &d, std::optional<QString> group = std::nullopt, int ageMinutes = 0)
    {
        const QString key = StudyCycleDashboardService::cacheKey(SupabaseBackend::currentUserId(), DashboardRange::w12, group);
        HiveDB::instance().cycleDashboard().putRecord(
            key, StudyCycleDashboardSnapshot{1, Clock::now().toLocalTime().addSecs(-60 * ageMinutes), d});
    }
    // Ends running animations, waits up to ten seconds for the controller to stop loading, then
    // delivers the pending events so the widgets can follow. A failed QVERIFY returns from this
    // helper alone, not from the calling test.
    void settle() const
    {
        ui::AnimationDriver::instance().finishAll();
        QVERIFY(test::waitUntil([this] { return m_screen && !m_screen->controller()->loading(); }, 10000));
        QCoreApplication::processEvents();
    }
    test::CycleServiceSession m_world;
    // Declared after `m_world`, so it is also destroyed before it.
    std::unique_ptr<StudyCycleDashboardScreen> m_screen;
};

void TestDashboardScreen::layoutFollowsTheWidth_data()
{
    // Two separate boundaries: the app bar changes form somewhere between 390 and 1,050 px, the
    // body exactly from 1,099 to 1,100 px. The 1,050 and 1,099 rows cover the range where only the
    // first has been crossed.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("bento");
    QTest::addColumn<bool>("featureBar");
    QTest::newRow("phone") << 390 << false << false;
    QTest::newRow("1,050: feature bar over the narrow layout") << 1050 << false << true;
    QTest::newRow("1,099") << 1099 << false << true;
    QTest::newRow("1,100") << 1100 << true << true;
}

void TestDashboardScreen::layoutFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, bento);
    QFETCH(bool, featureBar);
    seed(cdsStudied(true, 5400));
    StudyCycleDashboardScreen &s = open({width, 800});
    settle();
    // The desktop view may be the body itself or sit inside it, and `findChild` does not look at
    // the object it is called on, hence the cast.
    QCOMPARE(s.body()->findChild<DashboardDesktopView *>() != nullptr || qobject_cast<DashboardDesktopView *>(s.body()), bento);
    auto *guard = qobject_cast<MobileWidthGuard *>(s.body());
    QCOMPARE(guard != nullptr, !bento);
    if (guard)
        QCOMPARE(guard->child()->width(), std::min(width, MobileWidthGuard::kMaxWidth));
    QCOMPARE(s.appBar()->isFeatureBar(), featureBar);
    // The compact range bar on the feature bar, the full one in the narrow body.
    QCOMPARE(s.appBar()->findChild<DashRangeBar *>() != nullptr, featureBar);
    // Follows the body layout, not the app bar, so at 1,050 px both hold a range bar, at 390 px
    // only the body and at 1,100 px only the app bar.
    QCOMPARE(s.body()->findChild<DashRangeBar *>() != nullptr, !bento);
    QVERIFY(cdsHasNamed(&s, QStringLiteral("Pulso da semana")));
    QVERIFY(cdsHasNamed(&s, QStringLiteral("Por grupo")));
    // Changing the range from a chip.
    DashRangeBar *bar = featureBar ? s.appBar()->findChild<DashRangeBar *>() : s.body()->findChild<DashRangeBar *>();
    // The first chip is four weeks. The range is compared right after the click, without waiting
    // for the load of the new key, which has no snapshot here.
    bar->chips().at(0)->click();
    QCOMPARE(s.controller()->range(), DashboardRange::w4);
}

void TestDashboardScreen::groupActionsOnlyWithAGroup()
{
    // Both keys are seeded because the toggle below moves the screen from the "g1" snapshot to the
    // one of all groups and back.
    seed(cdsStudied(true, 600), QStringLiteral("g1"));
    seed(cdsStudied(true, 600));
    StudyCycleDashboardScreen &s = open({390, 844}, QStringLiteral("g1"));
    settle();
    QVERIFY(cdsHasNamed(s.appBar(), QStringLiteral("Ver todos os grupos")));
    // The chosen group's chip toggles back to all groups.
    s.toggleGroup(QStringLiteral("g1"));
    QVERIFY(!s.controller()->groupId());
    // The group id changes at once, but the app bar is read again only after the new load has
    // ended.
    settle();
    QVERIFY(!cdsHasNamed(s.appBar(), QStringLiteral("Ver todos os grupos")));
    s.toggleGroup(QStringLiteral("g1"));
    QCOMPARE(s.controller()->groupId(), std::optional<QString>(QStringLiteral("g1")));
}

void TestDashboardScreen::emptyVariants_data()
{
    QTest::addColumn<bool>("withGroup");
    QTest::addColumn<QString>("title");
    // The title depends on whether the dashboard lists a group, not on study time, which is zero
    // in both rows.
    QTest::newRow("no cycle") << false << QStringLiteral("Monte seu ciclo primeiro");
    QTest::newRow("a cycle, nothing studied") << true << QStringLiteral("Seu painel começa agora");
}

void TestDashboardScreen::emptyVariants()
{
    QFETCH(bool, withGroup);
    QFETCH(QString, title);
    StudyCycleDashboard d = cdsStudied(withGroup, 0);
    // Zero invested time and no weeks leave nothing to draw, so the body itself becomes the empty
    // block.
    d.weeks.clear();
    seed(d);
    StudyCycleDashboardScreen &s = open({390, 844});
    settle();
    auto *empty = qobject_cast<DashEmptyState *>(s.body());
    QVERIFY(empty);
    QCOMPARE(empty->title(), title);
    QCOMPARE(empty->hasCycle(), withGroup);
    // No range bar anywhere without a dashboard to show... here there is one (empty), and the
    // body is only the empty block.
    QVERIFY(!s.body()->findChild<DashRangeBar *>());
}

void TestDashboardScreen::theOfflineBadge()
{
    // 3 * 24 * 60 = 4,320 minutes old. The payload still carries today's study day, so it is the
    // age alone that triggers the request.
    seed(cdsStudied(true, 3600), std::nullopt, 3 * 24 * 60);
    QVERIFY(test::failNext(m_world.session(), QStringLiteral("/rest/v1/rpc/get_study_cycle_dashboard"), 503, Json{{"message", "fora"}}));
    for (const int width : {390, 1440}) {
        StudyCycleDashboardScreen &s = open({width, 900});
        // The snapshot shows at once; the quiet refresh behind it fails.
        QVERIFY(s.controller()->dashboard());
        // `stale` turns true only once the refused request has come back, so it has to be waited
        // for.
        QVERIFY(test::waitUntil([&] { return s.controller()->stale(); }, 10000));
        settle();
        QVERIFY2(s.body()->findChild<DashStaleBadge *>(), qPrintable(QString::number(width)));
        // One armed failure serves one request, and the first screen has used it. It is armed
        // again for the 1,440 px pass, and not after that, so none is left over.
        if (width == 390)
            QVERIFY(test::failNext(m_world.session(), QStringLiteral("/rest/v1/rpc/get_study_cycle_dashboard"), 503, Json{{"message", "fora"}}));
    }
}

void TestDashboardScreen::pullToRefreshKeepsTheDashboard()
{
    seed(cdsStudied(true, 1200));
    StudyCycleDashboardScreen &s = open({390, 844});
    settle();
    auto *view = s.body()->findChild<DashboardMobileView *>();
    QVERIFY(view);
    // The 150 ms keep the request open long enough for the two checks right after `refresh()` to
    // see it running.
    QVERIFY(m_world.delayProcedure(QStringLiteral("get_study_cycle_dashboard"), 150));
    // A QPointer because the widget may be deleted while the refresh runs; the wait below then
    // counts a null pointer as finished.
    QPointer<ui::PullToRefresh> pull = view->pull();
    bool skeletonSeen = false;
    // Samples `loading()` at each change, since a skeleton that came and went would escape the
    // check made at the end.
    QObject::connect(s.controller(), &StudyCycleDashboardController::changed, &s, [&] {
        skeletonSeen = skeletonSeen || s.controller()->loading();
    });
    pull->refresh();
    QVERIFY(pull->isRefreshing());
    QVERIFY(!s.controller()->loading());
    QVERIFY(test::waitUntil([&] { return !pull || !pull->isRefreshing(); }, 10000));
    QVERIFY(!skeletonSeen);
    QVERIFY(!qobject_cast<DashSkeleton *>(s.body()));
    // Forced: the engine was asked although the snapshot was fresh.
    QCOMPARE(int(m_world.served().count(QStringLiteral("get_study_cycle_dashboard"))), 1);
}

KELVRA_TEST_CLASS(TestDashboardScreen)
#include "tst_dashboard_screen.moc"
