// The cycle home's entry prompts over the real controllers and the engine over loopback:
// the refetch of a round that owes a rebuild, the owed check-in and the welcome back after
// an absence, each offered once and only when nothing else is under way.

#include "app/features/screens/study_cycle/screens/cycle_screen_world.h"
#include "core/widgets/planning/planning_presenter.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/widgets/mastery_checkin_sheet.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QGuiApplication>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

class TestCycleEntryPrompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { m_world.stop(); }

    // A round that owes a rebuild is fetched again once, not on every notification after
    // it; a clean round re-arms the refetch for the next owed rebuild.
    void dirtyRoundRefetchedOnce()
    {
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(1440);
        QVERIFY(screen);
        StudyBlockController &blocks = *screen->blockController();
        const QString roundRead = QStringLiteral("get_study_cycle_round_blocks");
        const auto owe = [&](int reads) {
            return m_world.sheets().cycle().control(QStringLiteral("study_cycle_deferred_rebuilds"),
                                                    Json{{"user_id", m_world.sheets().cycle().uid()}, {"reads", reads}})
            < 300;
        };
        const auto refreshAndSettle = [&](size_t expectedReads) {
            m_world.clearLog();
            auto refreshed = runTask(blocks.refresh());
            if (!refreshed.finished())
                return false;
            // The screen's own refetch, if any, is queued after the notification.
            if (!waitUntil([&] { return m_world.sent(roundRead).size() >= expectedReads && !blocks.loading(); }, 10000))
                return false;
            QCoreApplication::processEvents();
            return !blocks.loading();
        };

        QVERIFY(owe(1000));
        QVERIFY(refreshAndSettle(2));
        QVERIFY(blocks.roundBlocks()->blocksDirty);
        QCOMPARE(m_world.sent(roundRead).size(), size_t(2)); // ours, then the screen's one refetch
        QVERIFY(refreshAndSettle(1));
        QCOMPARE(m_world.sent(roundRead).size(), size_t(1)); // still owed: no second refetch

        QVERIFY(owe(0));
        QVERIFY(refreshAndSettle(1));
        QVERIFY(!blocks.roundBlocks()->blocksDirty);
        QVERIFY(owe(1000));
        QVERIFY(refreshAndSettle(2));
        QCOMPARE(m_world.sent(roundRead).size(), size_t(2));
    }

    // A block credited while the screen is open and left with a check-in owed gets the
    // check-in sheet once, and only after the block controller has gone idle; the screen
    // never stacks a second sheet over the completion flow's ("Já fiz" also offers it).
    // Closed without an answer, the sheet hands the latch back.
    void checkinOfferedOnceWhenIdle_data()
    {
        QTest::addColumn<bool>("throughFlow");
        QTest::newRow("the controller's credit") << false;
        QTest::newRow("the \"Já fiz\" flow") << true;
    }

    void checkinOfferedOnceWhenIdle()
    {
        QFETCH(bool, throughFlow);
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(1440);
        QVERIFY(screen);
        StudyBlockController &blocks = *screen->blockController();
        const auto openSheets = [&] {
            QList<MasteryCheckinSheet *> open;
            for (MasteryCheckinSheet *s : m_world.window()->findChildren<MasteryCheckinSheet *>())
                if (s->isVisible())
                    open << s;
            return open;
        };
        QVERIFY(m_world.sheets().cycle().delayProcedure(QStringLiteral("complete_study_block"), 300));
        std::optional<StudyBlock> owed;
        for (int turn = 0; turn < 12 && !owed; ++turn) {
            const std::optional<StudyBlock> block = firstPendingBlock(blocks);
            QVERIFY(block);
            m_world.takeToastsOffScreen();
            const qsizetype toastsBefore = m_world.toasts.size();
            std::optional<TaskResult<bool>> done;
            if (throughFlow)
                runCycleAction(screen->actions().onComplete, *block);
            else
                done.emplace(startTask(blocks.complete(block->id)));
            bool sheetWhileBusy = false;
            QVERIFY(waitUntil([&] {
                sheetWhileBusy = sheetWhileBusy || (blocks.busy() && !openSheets().isEmpty());
                // The flow has ended its write once it said how the credit went.
                return done ? done->finished() : m_world.toasts.size() > toastsBefore;
            }, 10000));
            QVERIFY(!sheetWhileBusy);
            if (done)
                QVERIFY(done->value());
            else
                QCOMPARE(m_world.toasts.last().kind, ui::ToastKind::Success);
            QTRY_VERIFY(!blocks.busy() && !blocks.loading());
            const std::optional<StudyBlock> after = blocks.blockById(block->id);
            QCOMPARE(after->status, BlockStatus::done);
            if (after->checkinPending)
                owed = after;
        }
        QVERIFY2(owed, "no block of the fixture left a check-in owed");
        QTRY_COMPARE(openSheets().size(), 1);
        // More notifications while it is open bring no second sheet.
        auto refreshed = runTask(blocks.refresh());
        QVERIFY(refreshed.finished());
        QCoreApplication::processEvents();
        QCOMPARE(openSheets().size(), 1);

        closePlanningSheet(openSheets().first());
        QVERIFY(waitUntil([&] {
            if (!openSheets().isEmpty() || !blocks.acquireCheckin())
                return false;
            blocks.releaseCheckin();
            return true;
        }, 5000));
    }

    // Only the application becoming active again refreshes the round and today's agenda,
    // forced; its other state changes fetch nothing.
    void becomingActiveRefreshesTheRound_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("reads");
        QTest::newRow("active") << int(Qt::ApplicationActive) << 1;
        QTest::newRow("inactive") << int(Qt::ApplicationInactive) << 0;
        QTest::newRow("hidden") << int(Qt::ApplicationHidden) << 0;
        QTest::newRow("suspended") << int(Qt::ApplicationSuspended) << 0;
    }

    void becomingActiveRefreshesTheRound()
    {
        QFETCH(int, state);
        QFETCH(int, reads);
        QVERIFY(m_world.start());
        StudyCycleScreen *screen = m_world.open(1440);
        QVERIFY(screen);
        StudyBlockController &blocks = *screen->blockController();
        QTRY_VERIFY(!blocks.loading());
        m_world.clearLog();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationState(state));
        QTRY_VERIFY(!blocks.loading());
        QCoreApplication::processEvents();
        QCOMPARE(int(m_world.sent(QStringLiteral("get_study_cycle_round_blocks")).size()), reads);
        QCOMPARE(int(m_world.sent(QStringLiteral("get_study_cycle_today")).size()), reads);
        QCOMPARE(int(m_world.sent(QStringLiteral("get_study_cycle_state")).size()), 0);
    }

    // Back after ten days away: the welcome back is offered once, however many times the
    // cycle notifies after it.
    void welcomeBackOnce()
    {
        QVERIFY(m_world.start());
        {
            // Some activity on the server first, so the absence has a start.
            StudyCycleScreen *first = m_world.open(1440);
            QVERIFY(first);
            const std::optional<StudyBlock> block = firstPendingBlock(*first->blockController());
            QVERIFY(block);
            auto done = runTask(first->blockController()->complete(block->id));
            QVERIFY(done.finished() && done.value());
        }
        // Twelve days later, a new run of the app.
        WelcomeBackSheet::resetForTests();
        StudyCycleService::instance().reset();
        Clock::advance(std::chrono::hours(24 * 12));
        QVERIFY(m_world.sheets().cycle().session().signIn(LocalSession::email("ciclista"))); // the held token ran out
        StudyCycleScreen *screen = m_world.open(1440);
        QVERIFY(screen);
        const QString firstChoice = WelcomeBackSheet::options().first().title;
        const auto offers = [&] {
            int n = 0;
            for (RoundSheetOption *o : m_world.window()->findChildren<RoundSheetOption *>())
                n += o->isVisible() && o->option().title == firstChoice ? 1 : 0;
            return n;
        };
        QTRY_COMPARE(offers(), 1);
        auto reloaded = runTask(screen->cycleController()->load(true));
        QVERIFY(reloaded.finished());
        QCoreApplication::processEvents();
        QCOMPARE(offers(), 1);
        QVERIFY(WelcomeBackSheet::offeredThisRun());
    }

private:
    CycleScreenWorld m_world;
};

KELVRA_TEST_CLASS(TestCycleEntryPrompts)
#include "tst_cycle_entry_prompts.moc"
