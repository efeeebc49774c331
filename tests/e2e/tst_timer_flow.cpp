// A new student starts a 25-minute Pomodoro on the timer page, Kelvra quits and starts
// again to find the run going on; it quits once more and comes back past the phase's end:
// the phase is completed with its 25 minutes and the session waits on the page. Saved
// while the backend does not answer, it is kept for later; the next retry puts it on the
// server once, with its XP.

#include "e2e_support.h"
#include "core/router/app_router.h"
#include "core/services/app_tour_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_message.h"
#include "features/screens/timer/screens/timer_screen.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "platform/ui/text_block_view.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/screens/timer/widgets/running_timer_pill_host.h"
#include "features/screens/timer/widgets/timer_running_pill.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "core/db/timer_upload_queue.h"
#include "platform/async/clock.h"
#include "platform/system/keep_awake.h"
#include "platform/ui/pressable.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/toast_log.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {
// Presses a button by its accessible name through its onPressed callback, with no mouse event, so
// the place and exposure of the window do not matter. It returns right after the press because the
// page may rebuild its buttons in answer. A failed search ends this helper, not the test slot that
// called it.
void tapTimerPage(QWidget *page, const QString &name)
{
    for (auto *b : page->findChildren<ui::Pressable *>()) {
        if (b->accessibleName() == name && !b->isHidden() && b->isEnabled()) {
            b->onPressed();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + name));
}

// Takes the default hooks and replaces those that would reach the desktop with empty ones.
// windowActive is fixed to true, so the result does not depend on which window has the focus while
// the test runs.
TimerControllerHooks quietTimerHooks()
{
    TimerControllerHooks h = TimerControllerHooks::defaults();
    h.showOngoing = [](const OngoingTimerNotice &) {};
    h.scheduleCompletion = [](const TimerCompletionNotice &, const QDateTime &) {};
    h.showCompletion = [](const TimerCompletionNotice &) {};
    h.cancelOngoing = [] {};
    h.cancelScheduled = [] {};
    h.windowActive = [] { return true; };
    return h;
}
} // namespace

class TestTimerFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { kelvra::test::useBuildData(); }
    void pomodoroSurvivesTwoRestartsAndReachesTheServer();
    void pillOnTheHomeShellLeadsBackToTheRun();

private:
    // Shared by both slots; each starts it, signs up an account of its own and stops it at the
    // end.
    LocalSession m_session;
};

// Each block below is one life of the program: its closing brace destroys the window and the page,
// and restartApp() follows with no page alive. What the next block finds can therefore come only
// from what was kept, not from the old controller.
void TestTimerFlow::pomodoroSurvivesTwoRestartsAndReachesTheServer()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    const QString uid = m_session.signUp(LocalSession::email("foco"));
    QVERIFY(!uid.isEmpty());
    // Pins the clock to the present, so the seconds that the restarts really take do not count and
    // the clock text can be compared exactly.
    ScopedFixedClock clock(Clock::now());
    // The page holds a plain pointer to these timers, so they are declared outside the blocks and
    // outlive each window.
    test::ManualTimers timers(true);
    system::RecordingKeepAwake awake;
    system::ScopedSeam<system::KeepAwake> awakeSeam(awake);

    // The page is a child of the window, and the window is handed to the caller: dropping the
    // first half of the pair deletes both, and the page pointer ends with it.
    auto open = [&]() {
        auto window = std::make_unique<QWidget>();
        window->setAttribute(Qt::WA_DontShowOnScreen);
        window->resize(390, 844);
        TimerScreenDeps deps;
        deps.timers = &timers;
        deps.hooks = quietTimerHooks();
        deps.tour = false;
        auto *page = new TimerScreen({}, std::move(deps), window.get());
        page->setGeometry(window->rect());
        window->show();
        return std::pair{std::move(window), page};
    };

    {
        auto [window, page] = open();
        tapTimerPage(page, QStringLiteral("Pomodoro"));
        tapTimerPage(page, QStringLiteral("Iniciar"));
        // 10 * 60'000 ms are ten minutes, which leaves 25:00 - 10:00 = 15:00 on the clock.
        timers.advance(10 * 60'000);
        QCOMPARE(page->clockText(), QStringLiteral("15:00"));
    } // Kelvra quits with the run going on

    QVERIFY2(m_session.restartApp(), qPrintable(m_session.error()));
    {
        auto [window, page] = open();
        // Nobody presses "Iniciar" here: the page has to take up the run by itself while it opens,
        // with the same 15 minutes left.
        QCOMPARE(page->controller().state(), TimerState::running);
        QCOMPARE(page->controller().mode(), TimerMode::pomodoro);
        QCOMPARE(page->clockText(), QStringLiteral("15:00"));
        QVERIFY(awake.enabled());
    }

    // With 15 minutes left, 20 more put the next opening five minutes after the phase's end.
    Clock::advance(std::chrono::minutes(20)); // closed past the phase's end
    QVERIFY2(m_session.restartApp(), qPrintable(m_session.error()));
    const QString path = QStringLiteral("/rest/v1/timer_sessions");
    // Set before the page opens, so that no upload slips through. The count of 1000 is far above
    // what one save can use, so repeated attempts fail as well.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", path}, {"count", 1000}, {"status", 503}}, "POST"), 204);
    QString id;
    {
        auto [window, page] = open();
        test::ToastLog toasts(window.get());
        // The capture holds 25 * 60 = 1500 seconds, the length of the phase; the five minutes
        // after its end are not counted.
        QCOMPARE(page->controller().state(), TimerState::idle);
        QVERIFY(page->capture());
        QCOMPARE(page->capture()->durationSeconds, 1500);
        // Copied now because the save empties the capture, and the id is needed to find the same
        // session in the queue and on the server.
        id = page->capture()->id;
        SaveSessionDialog *dialog = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((dialog = window->findChild<SaveSessionDialog *>()) != nullptr, 5000);
        QCOMPARE(dialog->findChild<ui::TextBlockView *>(QStringLiteral("length"))->text(), QStringLiteral("25 min"));
        QCOMPARE(dialog->chosenActivity(), QStringLiteral("estudo"));
        dialog->save();
        // The failed upload still finishes the save: the page lets go of the capture because the
        // session now lies in the queue.
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSaving() && !page->capture(), 15000);
        QCOMPARE(TimerUploadQueue::read().ids, QStringList{id});
        AppMessage::dismissAll();
    }

    // The failures must be lifted before the retry, which would otherwise meet the same 503 and
    // leave the queue filled.
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures")).status, 204);
    KELVRA_AWAIT(retried, TimerSyncService().retryPendingUploads());
    QVERIFY(TimerUploadQueue::read().ids.isEmpty());
    auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    query.select(QStringLiteral("id,duration_seconds,activity_type,mode"));
    const Json rows = runTask(query.execute()).value().data;
    // One row with the id from the capture shows that the failed attempts and the retry did not
    // add the session twice.
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(readString(rows.at(0), "id"), id);
    QCOMPARE(readInt(rows.at(0), "duration_seconds"), 1500);
    QCOMPARE(readString(rows.at(0), "mode"), QStringLiteral("pomodoro"));
    const Json ledger =
        test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}}).json;
    // The ledger may hold XP from other sources, so only the focus rows are added up. A session of
    // 25 minutes gives 25; one counted twice would give 50.
    qint64 focusXp = 0;
    for (const Json &r : ledger.at("rows"))
        if (readString(r, "source") == QLatin1String("focus_session"))
            focusXp += readInt(r, "amount");
    QCOMPARE(focusXp, 25);
    m_session.stop();
}

// A run started on "/timer" goes on while the student is back on the home shell: the pill
// shows it there and one click on it opens the page again on the same run, with no
// "recovered" message (nothing was lost).
void TestTimerFlow::pillOnTheHomeShellLeadsBackToTheRun()
{
    // Makes location() name pushed pages too, which the "/timer" check after the click relies on.
    // The setting is static and outlives this test, so the last line puts it back.
    Router::setLocationFollowsPushes(true);
    ui::ScopedReducedMotion motion;
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The beacon is one object for the whole process: a run left in it would show the pill before
    // this test starts its own.
    TimerBeacon::instance().clear();
    AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kTimerIcons));
    auto window = std::make_unique<QWidget>();
    window->resize(1024, 768);
    auto *host = new RunningTimerPillHost(new Navigator(&appRouter()), window.get());
    host->setGeometry(window->rect());
    window->show();
    // Attached before the run starts, so the check near the end sees the messages of both
    // openings.
    test::ToastLog toasts(window.get());
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/auth"), 15000);
    QVERIFY(!m_session.signUp(LocalSession::email("pilula")).isEmpty());
    // The profile columns are written before the guard is refreshed, because the refresh is what
    // makes it see the finished onboarding and move on to "/hoje".
    QVERIFY(m_session.setProfileColumns(Json{{"name", "Caio Lima"}, {"username", "pilula"}, {"onboarding_completed", true},
                                             {"birth_month", 5}, {"birth_year", 2008}}));
    QVERIFY(runTask(authGuardProvider().refresh()).finished());
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/hoje"), 10000);
    QVERIFY(LocalSession::waitForTheGuard());
    QVERIFY(host->pill()->isHidden());

    // The task is kept and not awaited: it belongs to a page that is still open, and waiting for
    // its result here would stop the test before the pop.
    QCoro::Task<QVariant> opened = appRouter().push(QStringLiteral("/timer"));
    TimerScreen *page = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((page = window->findChild<TimerScreen *>()) != nullptr && page->controller().isInitialized(), 10000);
    tapTimerPage(page, QStringLiteral("Iniciar"));
    QCOMPARE(page->controller().state(), TimerState::running);
    QVERIFY(host->pill()->isHidden()); // the page shows the run itself

    appRouter().pop();
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/hoje"), 5000);
    // The old page must be gone before the pill is clicked, or the later findChild could return it
    // in place of the new one.
    QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<TimerScreen *>(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!host->pill()->isHidden(), 5000);
    QVERIFY(host->pill()->text().startsWith(QStringLiteral("Estudo · ")));

    QTest::mouseClick(host->pill(), Qt::LeftButton, {}, host->pill()->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), QStringLiteral("/timer"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT((page = window->findChild<TimerScreen *>()) != nullptr && page->controller().isInitialized(), 10000);
    QCOMPARE(page->controller().state(), TimerState::running);
    QVERIFY(host->pill()->isHidden());
    // Lets messages still waiting in the event loop reach the log before it is read.
    QCoreApplication::processEvents();
    for (const QString &t : toasts.shown)
        QVERIFY2(!t.contains(QStringLiteral("recuperada")), qPrintable(t));
    tapTimerPage(page, QStringLiteral("Descartar sessão"));
    QTRY_VERIFY_WITH_TIMEOUT(!TimerBeacon::instance().current(), 2000);
    // The window goes first, so the page and the pill host are destroyed while the session they
    // use is still up.
    window.reset();
    m_session.stop();
    Router::setLocationFollowsPushes(false);
}

KELVRA_TEST_CLASS(TestTimerFlow)
#include "tst_timer_flow.moc"
