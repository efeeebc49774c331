// The focus history's controller against the local backend on a fixed clock: the first
// load and paging (a session saved while paging is listed once), a choice made during
// init, answers of superseded sequences dropped (with per-path latency), a failing
// dashboard with and without a copy, the device fallback and its cap, the awaited delete
// in each case with the dashboard's reload 900 ms later, edits, and a second account.

#include "features/screens/timer/history/controllers/history_controller.h"
#include "core/services/timer_cache_service.h"
#include "core/db/timer_upload_queue.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/widgets/focus_week_hero.h"
#include "history_fixture.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"
#include "support/event_wait.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QSet>
#include <QTest>

using namespace kelvra;
using kelvra::test::runTask;

namespace {
// Sorting and repeats are lost in a set, so comparing its size with the list's size shows whether
// a session is listed twice, and comparing two sets shows whether the same sessions are listed.
QSet<QString> historyIds(const HistoryController &c)
{
    QSet<QString> ids;
    for (const TimerSessionEntry &e : c.sessions())
        ids.insert(e.id);
    return ids;
}

// Only the dashboard invalidation has an effect, and it is started without being awaited. The
// other two follow-ups are empty lambdas rather than unset members, so a call to them does
// nothing.
TimerSyncFollowUps historyQuietFollowUps()
{
    TimerSyncFollowUps f;
    f.invalidateAggregates = [] { fireAndForget(FocusDashboardService::instance().invalidate(), "test invalidate"); };
    f.studyCycleChanged = [] {};
    f.sessionSaved = [](TimerSessionEntry) {};
    return f;
}
} // namespace

// Qt Test calls init() and cleanup() around each test function and around each row of
// deleteCases_data(). One object serves the whole run, so m_timers keeps its state from one test
// to the next, while m_world is started and stopped each time.
class TestHistoryController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void firstLoadThenPagesWithoutRepeats();
    void aChoiceDuringInitStaysInForce();
    void supersededAnswersAreDropped();
    void failingDashboard();
    void deviceFallbackAndItsCap();
    void anEmptyServerAnswerIsNoFailure();
    void deleteCases_data();
    void deleteCases();
    void editsReplaceInPlace();
    void aSecondAccountSeesNoneOfTheFirsts();
    void aWriteMovesTheWeekWithoutAReload();

private:
    // The controller and its sync service get the same manual timers, so one advance() moves the
    // delays of both. The controller holds only a pointer to m_timers; each test keeps its
    // controller in a local, which ends before the fixture does.
    std::unique_ptr<HistoryController> makeController()
    {
        HistoryControllerDeps deps;
        deps.timers = &m_timers;
        deps.sync = std::make_shared<TimerSyncService>(m_timers, historyQuietFollowUps());
        return std::make_unique<HistoryController>(deps);
    }

    test::HistoryWorld m_world;
    test::ManualTimers m_timers;
};

// The expected counts in the tests rest on this data: 30 sessions in the default 30 days, 7 in the
// week, 1 today, and one more that only a longer period can reach. A failed start ends init()
// early, and Qt Test then skips the test function.
void TestHistoryController::init()
{
    QVERIFY2(m_world.start(), qPrintable(m_world.session.error()));
    m_world.addDays(m_world.uid, 30);
    m_world.addServerSession(m_world.uid, test::kHistoryNow.addDays(-60), 2400); // outside 30 days
}

void TestHistoryController::cleanup()
{
    m_world.stop();
}

void TestHistoryController::firstLoadThenPagesWithoutRepeats()
{
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    QVERIFY(c->dashboard());
    QVERIFY(!c->loading());
    QVERIFY(!c->error());
    QCOMPARE(c->dashboard()->range.days, 30);
    // The first page holds 25 of the 30 sessions, which leaves 5 for the next page.
    QCOMPARE(c->sessions().size(), size_t(25));
    QCOMPARE(c->totalSessions(), std::optional<qint64>(30));
    QVERIFY(c->hasMoreSessions());
    QVERIFY(!c->sessionsFromDevice());
    QTRY_VERIFY(!c->analyticsPending());
    QVERIFY(c->analytics());
    // A session saved meanwhile shifts the server's list by one.
    m_world.addServerSession(m_world.uid, test::kHistoryNow.addSecs(-600), 300, QStringLiteral("estudo"));
    // The server now has 31 sessions in the period, but the new one sits above the loaded page.
    // Counted from position 25, the next page would begin with the session already listed last;
    // with that repeat dropped, 25 + 5 gives 30.
    QVERIFY(runTask(c->loadMoreSessions()).finished());
    QCOMPARE(historyIds(*c).size(), qsizetype(c->sessions().size()));
    QCOMPARE(c->sessions().size(), size_t(30));
    QVERIFY(!c->hasMoreSessions());
    QVERIFY(!c->loadingMore());
    // Newest first must hold across the seam between the two pages as well; equal start times are
    // allowed.
    for (size_t i = 1; i < c->sessions().size(); ++i)
        QVERIFY(c->sessions()[i - 1].startedAt >= c->sessions()[i].startedAt);
}

void TestHistoryController::aChoiceDuringInitStaysInForce()
{
    HistoryControllerDeps deps;
    deps.timers = &m_timers;
    // This wait on the manual timers keeps init() suspended until the test advances them by 50 ms,
    // so both choices below are made while it is still running.
    deps.loadActivities = [this]() -> QCoro::Task<> { co_await delayFor(m_timers, std::chrono::milliseconds(50)); };
    HistoryController c(deps);
    // The task is started but not waited for. Running it to the end here would block, because
    // nothing else advances the timers.
    auto started = test::startTask(c.init());
    c.setPeriod(HistoryPeriod::week7);
    c.setActivity(QStringLiteral("estudo"));
    m_timers.advance(50);
    QTRY_VERIFY(started.finished());
    QTRY_VERIFY(!c.loading());
    // The rest of init() must load with the chosen period and activity, not put back the 30 days
    // it would otherwise start with.
    QCOMPARE(c.period(), HistoryPeriod::week7);
    QVERIFY(c.dashboard());
    QCOMPARE(c.dashboard()->range.days, 7);
    for (const TimerSessionEntry &e : c.sessions())
        QCOMPARE(e.activityType, QStringLiteral("estudo"));
    QCOMPARE(c.requestNumber(), 3); // the two choices, then init's own sequence last
    // Choosing what is already chosen starts nothing.
    c.setPeriod(HistoryPeriod::week7);
    c.setActivity(QStringLiteral("estudo"));
    QCOMPARE(c.requestNumber(), 3);
}

void TestHistoryController::supersededAnswersAreDropped()
{
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    QVERIFY(c->hasMoreSessions());
    // A further page in flight when the period changes is not appended.
    QVERIFY(m_world.delay(test::kSessionsPath, 150));
    // The delay has to be set before this request starts, so that the answer is still on its way
    // when the period changes.
    auto more = test::startTask(c->loadMoreSessions());
    QVERIFY(c->loadingMore());
    c->setPeriod(HistoryPeriod::today);
    QTRY_VERIFY(more.finished());
    // The flag must be cleared even though the page was dropped, or the list would seem to be
    // loading forever.
    QVERIFY(!c->loadingMore());
    QTRY_VERIFY(!c->loading());
    QCOMPARE(c->dashboard()->range.days, 1);
    // Today has one session; had the late page of the 30-day query been appended, up to 5 more
    // would be listed.
    QCOMPARE(c->sessions().size(), size_t(1));
    // Two quick changes: only the last one's answers land.
    QVERIFY(m_world.delay(test::kDashboardPath, 150));
    c->setPeriod(HistoryPeriod::all);
    // The first choice is superseded before its answer can arrive. Its total would be 31, since it
    // reaches the session 60 days back, so the 7 checked below can only come from the week's
    // query.
    c->setPeriod(HistoryPeriod::week7);
    QVERIFY(c->loading());
    QTRY_VERIFY_WITH_TIMEOUT(!c->loading(), 5000);
    QCOMPARE(c->dashboard()->range.days, 7);
    QCOMPARE(c->period(), HistoryPeriod::week7);
    QCOMPARE(c->totalSessions(), std::optional<qint64>(7));
    // Paging works for the new query.
    QVERIFY(!c->hasMoreSessions());
}

void TestHistoryController::failingDashboard()
{
    {
        auto c = makeController();
        // Nothing has been loaded yet, so there is no copy to fall back on and the failure must
        // show as an error.
        QVERIFY(m_world.failNext(test::kDashboardPath, 2));
        QVERIFY(runTask(c->init()).finished());
        QVERIFY(!c->dashboard());
        QCOMPARE(c->error(), std::optional<QString>(HistoryController::kLoadError));
        QCOMPARE(c->sessions().size(), size_t(25)); // the sessions still came
        // Drops whatever is left of the primed failures, so the refresh below reaches a working
        // dashboard.
        QCOMPARE(test::callControl(m_world.session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures")).status, 204);
        QVERIFY(runTask(c->refresh()).finished());
        QVERIFY(c->dashboard());
        QVERIFY(!c->error());
        QVERIFY(!c->stale());
    }
    // With a copy: it stays, marked stale; another period without a copy keeps it too.
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    // A copy by value: a reference would follow the controller's own dashboard and be compared
    // with itself.
    const FocusDashboard held = *c->dashboard();
    // Enough failures are primed to cover both the refresh and the load for the other period
    // further down.
    QVERIFY(m_world.failNext(test::kDashboardPath, 5));
    QVERIFY(runTask(c->refresh()).finished());
    QVERIFY(c->stale());
    QCOMPARE(*c->dashboard(), held);
    QVERIFY(!c->error());
    c->setPeriod(HistoryPeriod::quarter90);
    QCOMPARE(*c->dashboard(), held); // shown while the new one loads
    QTRY_VERIFY(!c->loading());
    QVERIFY(c->stale());
    QCOMPARE(*c->dashboard(), held);
}

void TestHistoryController::deviceFallbackAndItsCap()
{
    TimerCacheService cache;
    // One session an hour for 203 hours is about eight and a half days, so all of them fall within
    // the default 30 days.
    for (int i = 0; i < 203; ++i) {
        TimerSessionEntry e;
        e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        e.startedAt = test::kHistoryNow.addSecs(-3600LL * (i + 1)).toLocalTime();
        e.savedAt = e.startedAt.addSecs(600);
        e.durationSeconds = 600;
        // Even numbers become "treino": 0 to 202 gives 102 of them, and 101 are left for "estudo".
        e.activityType = i % 2 ? QStringLiteral("estudo") : QStringLiteral("treino");
        QVERIFY(runTask(cache.addSession(e)).finished());
    }
    // Only reads of the sessions fail; the dashboard's path is left working.
    QVERIFY(m_world.failNext(test::kSessionsPath, 10, "GET"));
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    QVERIFY(c->sessionsFromDevice());
    QCOMPARE(c->sessions().size(), size_t(HistoryController::kDeviceCap));
    // The total counts every matching session on the device, while the list stops at the cap.
    QCOMPARE(c->totalSessions(), std::optional<qint64>(203));
    QVERIFY(!c->hasMoreSessions());
    QVERIFY(c->sessions().front().startedAt > c->sessions().back().startedAt);
    // With nothing more to load, asking for a further page must leave the capped list as it is.
    QVERIFY(runTask(c->loadMoreSessions()).finished());
    QCOMPARE(c->sessions().size(), size_t(HistoryController::kDeviceCap));
    // The activity filter applies to the device's sessions too.
    c->setActivity(QStringLiteral("treino"));
    QTRY_VERIFY(!c->loading());
    QCOMPARE(c->totalSessions(), std::optional<qint64>(102));
    for (const TimerSessionEntry &e : c->sessions())
        QCOMPARE(e.activityType, QStringLiteral("treino"));
}

// The device holds a session that matches the filter, yet the server's empty answer stands: the
// fallback is for a failed request, not for an empty result.
void TestHistoryController::anEmptyServerAnswerIsNoFailure()
{
    TimerCacheService cache;
    TimerSessionEntry e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.startedAt = test::kHistoryNow.addSecs(-7200).toLocalTime();
    e.savedAt = e.startedAt.addSecs(600);
    e.durationSeconds = 600;
    e.activityType = QStringLiteral("descanso");
    QVERIFY(runTask(cache.addSession(e)).finished());
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    c->setActivity(QStringLiteral("descanso")); // no such rows on the server
    QTRY_VERIFY(!c->loading());
    QVERIFY(c->sessions().empty());
    QCOMPARE(c->totalSessions(), std::optional<qint64>(0));
    QVERIFY(!c->sessionsFromDevice());
}

void TestHistoryController::deleteCases_data()
{
    QTest::addColumn<bool>("deviceOnly");
    QTest::addColumn<bool>("serverFails");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("on the server") << false << false << true;
    QTest::newRow("server unreachable: kept") << false << true << false;
    // The server fails here too, but the delete succeeds because the session exists only on this
    // device.
    QTest::newRow("only on this device, offline") << true << true << true;
}

void TestHistoryController::deleteCases()
{
    QFETCH(bool, deviceOnly);
    QFETCH(bool, serverFails);
    QFETCH(bool, deleted);
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    // Taken by value, because the delete changes the list it comes from.
    TimerSessionEntry target = c->sessions().front();
    if (deviceOnly) {
        // A session that never reached the server: queued here, listed from the device.
        TimerCacheService cache;
        // The new id sets this session apart from the listed one it was copied from. It is added
        // after init(), so it is not in the controller's list, and the counts below are checked
        // only for the session on the server.
        target.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        target.savedAt = target.startedAt.addSecs(target.durationSeconds);
        QVERIFY(runTask(cache.addSession(target)).finished());
        TimerUploadQueue::enqueue(target.id, m_world.uid);
    }
    const auto before = c->sessions().size();
    const auto total = c->totalSessions();
    // Only DELETE requests fail, so reads of the same path go on working.
    if (serverFails)
        QVERIFY(m_world.failNext(test::kSessionsPath, 3, "DELETE"));
    // Counted just before the delete, so that only requests made after it show up in the
    // comparisons below.
    const int dashboards = m_world.requests(test::kDashboardPath);
    auto r = runTask(c->deleteSession(target));
    QVERIFY(r.finished());
    QCOMPARE(r.value(), deleted);
    if (!deleted) {
        QCOMPARE(c->sessions().size(), before);
        QCOMPARE(c->totalSessions(), total);
        // A delete the server did not carry out must leave the session listed, otherwise it would
        // vanish here and come back with the next load.
        QVERIFY(historyIds(*c).contains(target.id));
        return;
    }
    QVERIFY(!historyIds(*c).contains(target.id));
    QVERIFY(!TimerUploadQueue::contains(target.id));
    if (!deviceOnly) {
        QCOMPARE(c->sessions().size(), before - 1);
        QCOMPARE(c->totalSessions(), std::optional<qint64>(*total - 1));
        // The dashboard follows 900 ms later.
        m_timers.advance(899);
        QCOMPARE(m_world.requests(test::kDashboardPath), dashboards);
        // The manual timers make the limit exact: no request at 899 ms, one at 900 ms.
        m_timers.advance(1);
        QTRY_COMPARE(m_world.requests(test::kDashboardPath), dashboards + 1);
        // Breaks are counted apart from the other sessions, so the two are added: 30 seeded less
        // the deleted one.
        QTRY_COMPARE(c->dashboard()->kpi.sessions + c->dashboard()->kpi.breakSessions, 29);
    }
}

void TestHistoryController::editsReplaceInPlace()
{
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    c->setActivity(QStringLiteral("estudo"));
    QTRY_VERIFY(!c->loading());
    // The new activity no longer matches the "estudo" filter, which is what makes staying in place
    // worth checking. The copy keeps its id, by which the list finds it.
    TimerSessionEntry edited = c->sessions().at(1).copyWith(QStringLiteral("treino"), {QStringLiteral("física")});
    const auto total = c->totalSessions();
    const int dashboards = m_world.requests(test::kDashboardPath);
    c->replaceInList(edited);
    QCOMPARE(c->sessions().at(1).activityType, QStringLiteral("treino")); // stays until the next sequence
    QCOMPARE(c->sessions().at(1).tags, QStringList{QStringLiteral("física")});
    QCOMPARE(c->totalSessions(), total);
    // The timers are not advanced here: unlike after a delete, the reload does not wait 900 ms.
    QTRY_COMPARE(m_world.requests(test::kDashboardPath), dashboards + 1);
    // A session no longer listed changes nothing in the list.
    TimerSessionEntry stranger = edited;
    stranger.id = QStringLiteral("not-listed");
    const auto ids = historyIds(*c);
    // An id that is not listed must not be inserted either.
    c->replaceInList(stranger);
    QCOMPARE(historyIds(*c), ids);
}

void TestHistoryController::aSecondAccountSeesNoneOfTheFirsts()
{
    const QString other = m_world.session.signUp(test::LocalSession::email("bia"));
    QVERIFY(!other.isEmpty());
    // The dashboard service is a single shared instance, so it is reset before the second account
    // loads anything.
    FocusDashboardService::instance().reset();
    auto c = makeController();
    // Chosen before init(), and the widest period, so any session of the first account would show.
    c->setPeriod(HistoryPeriod::all);
    QVERIFY(runTask(c->init()).finished());
    QVERIFY(c->sessions().empty());
    QCOMPARE(c->totalSessions(), std::optional<qint64>(0));
    QVERIFY(c->dashboard());
    QCOMPARE(c->dashboard()->records.totalSeconds, 0);
    // Asking the table for the first student's rows by hand still gives none.
    TimerSupabaseService remote;
    auto page = runTask(remote.fetchSessionsPage({}));
    QVERIFY(page.value().entries.empty());
    auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    // m_world.uid is still the first account, while the client is now signed in as the second.
    query.select().eq(QStringLiteral("user_id"), m_world.uid);
    auto rows = runTask(query.execute());
    QVERIFY(rows.finished());
    // The query itself succeeds: rows of another account are filtered out, not answered with an
    // error.
    QVERIFY(!rows.failed());
    QVERIFY(rows.value().data.empty());
}

namespace {
// The answer is discarded, so a failed call shows only later, when the test compares goalMinutes.
// params lives in the coroutine's frame and stays valid across the await.
QCoro::Task<> setWeeklyGoal(int minutes)
{
    const Json params{{"p_minutes", minutes}};
    (void)co_await SupabaseBackend::client().rpc(QStringLiteral("set_weekly_timer_goal"), params);
}
} // namespace

// A session saved while the panel is open (the save notes the activity): the week's minutes
// and the goal's percent follow without a reload, in the one rule the timer page uses
// (minutes to the nearest, the percent rounded down).
void TestHistoryController::aWriteMovesTheWeekWithoutAReload()
{
    QVERIFY(runTask(setWeeklyGoal(600)).finished());
    auto c = makeController();
    QVERIFY(runTask(c->init()).finished());
    QVERIFY(c->dashboard());
    QCOMPARE(c->dashboard()->week.goalMinutes, 600);
    const int before = c->dashboard()->week.focusSeconds;
    const int requests = c->requestNumber();
    // 620 seconds is 10 minutes 20, deliberately not whole minutes, so that rounding comes into
    // play in the checks below.
    m_world.addServerSession(m_world.uid, test::kHistoryNow.addSecs(-1200), 10 * 60 + 20, QStringLiteral("estudo"));
    // The session was put straight on the server, so this note is what tells the controller that
    // something changed.
    OwnNumbers::noteActivity();
    // The dashboard is checked before it is read, and loading must be over too, so the request
    // count below is final.
    QVERIFY(test::waitUntil([&] { return c->dashboard() && c->dashboard()->week.focusSeconds == before + 620 && !c->loading(); },
                            15000));
    QCOMPARE(c->requestNumber(), requests + 1);
    const FocusWeek &week = c->dashboard()->week;
    const qint64 minutes = studyMinutes(week.focusSeconds);
    QCOMPARE(formatStudyDuration(week.focusSeconds), formatStudyDuration(minutes * 60));
    // The goal of 600 minutes is 36000 seconds, and integer division rounds down: 620 seconds
    // alone would be 62000 / 36000, so 1%. Widening to qint64 first keeps the multiplication from
    // overflowing an int.
    QCOMPARE(focusWeekProgressText(week, 0), QString::number(qint64(week.focusSeconds) * 100 / (600 * 60)) + QStringLiteral("% da meta"));
    // A move of something else (no activity) reads nothing again.
    OwnNumbers::noteXpToday(QStringLiteral("someone"), StudyDay::today(), 5, 0);
    QCOMPARE(c->requestNumber(), requests + 1);
}

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after the
// definition; without it the meta-object code would be missing at link time.
KELVRA_TEST_CLASS(TestHistoryController)

#include "tst_history_controller.moc"
