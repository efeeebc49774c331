// The entry dialogs of the home shell: each scenario gives the steps their answers and
// compares the log of steps that ran with the expected one, for the first arrival and
// for tab changes after it; overlapping starts run once, and an error ends a run; a
// dialog already open over the window holds the next step until it closes. The wait
// before a run is moved on the app's clock.

#include "features/pages/home/entry_dialog_chain.h"
#include "platform/async/clock.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/motion.h"
#include "shell_test_support.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <stdexcept>

using namespace kelvra;

namespace {
// Steps that write their name into a log and answer from a table; "throw" raises.
struct ScriptedSteps {
    QStringList log;
    QHash<QString, QString> answers; // step → "yes", "no" (default) or "throw"
    qint64 firstStepAfterMs = -1; // on the app's clock
    qint64 startedAtMs = 0;

    QCoro::Task<bool> answer(QString step)
    {
        if (firstStepAfterMs < 0)
            firstStepAfterMs = Clock::nowMs() - startedAtMs;
        log << step;
        const QString a = answers.value(step, QStringLiteral("no"));
        if (a == QLatin1String("throw"))
            throw std::runtime_error("step failed");
        co_return a == QLatin1String("yes");
    }

    EntryDialogSteps steps()
    {
        const auto step = [this](const char *name) {
            return [this, name](QWidget *) { return answer(QString::fromLatin1(name)); };
        };
        EntryDialogSteps s;
        s.maintenanceNotice = step("maintenance");
        s.accountWarning = step("warning");
        s.accountReturned = step("returned");
        s.betaWelcome = step("beta");
        s.adminDialogs = step("admin");
        s.aiShouldCelebrate = [this] { return answer(QStringLiteral("celebrate?")); };
        s.aiUnlockDialog = [this](QWidget *) -> QCoro::Task<> {
            log << QStringLiteral("celebration");
            co_return;
        };
        s.desktopUpdate = step("update");
        s.screenClear = EntryDialogSteps::waitForClearScreen;
        return s;
    }
};
} // namespace

class TestEntryDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init()
    {
        test::failOnPaintWarnings();
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
        test::holdStudent();
        m_steps = std::make_unique<ScriptedSteps>();
    }
    void cleanup()
    {
        m_window.reset();
        EntryDialogSteps::setOverrideForTests(std::nullopt);
        test::resetShellWorld();
        m_motion.reset();
        m_clock.reset();
    }

    void firstArrivalRunsTheChain_data();
    void firstArrivalRunsTheChain();
    void laterRunsFollowTheTabAndTheHandledMark_data();
    void laterRunsFollowTheTabAndTheHandledMark();
    void overlappingStartsRunOnce();
    void anOpenDialogHoldsTheNextStep();

private:
    MainNavigationScreen *openShell(int tab)
    {
        EntryDialogSteps::setOverrideForTests(m_steps->steps());
        m_window = test::windowOf({390, 844});
        m_steps->startedAtMs = Clock::nowMs();
        auto *shell = new MainNavigationScreen(tab, m_window.get());
        shell->resize(390, 844);
        test::showAndWait(m_window.get());
        return shell;
    }
    // Waits for the run in progress to end, moving the app's clock past its wait (a step
    // that ran before it would log a first step before 900 ms).
    static bool runEnds(MainNavigationScreen *shell)
    {
        EntryDialogChain *chain = shell->entryDialogs();
        if (!chain->running())
            return true;
        QSignalSpy ended(chain, &EntryDialogChain::finished);
        Clock::advance(EntryDialogChain::kDelay);
        return ended.wait(5000);
    }

    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ScriptedSteps> m_steps;
};

void TestEntryDialogs::firstArrivalRunsTheChain_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("answers"); // "step=answer" pairs
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("laterHandled");
    const QStringList notices{"maintenance", "warning", "returned"};
    QTest::newRow("today, nothing to show") << 0 << "" << notices + QStringList{"beta", "admin", "celebrate?", "update"} << true;
    QTest::newRow("maintenance notice ends it") << 0 << "maintenance=yes" << QStringList{"maintenance"} << false;
    QTest::newRow("account warning ends it") << 0 << "warning=yes" << QStringList{"maintenance", "warning"} << false;
    QTest::newRow("returned notice ends it") << 0 << "returned=yes" << notices << false;
    QTest::newRow("beta welcome") << 0 << "beta=yes" << notices + QStringList{"beta"} << true;
    QTest::newRow("admin dialogs") << 0 << "admin=yes" << notices + QStringList{"beta", "admin"} << true;
    QTest::newRow("AI unlock celebrated instead of the update")
        << 0 << "celebrate?=yes" << notices + QStringList{"beta", "admin", "celebrate?", "celebration"} << true;
    QTest::newRow("update shown") << 0 << "update=yes" << notices + QStringList{"beta", "admin", "celebrate?", "update"} << true;
    QTest::newRow("practice tab: notices only") << 1 << "" << notices << false;
    QTest::newRow("profile tab: notices only") << 3 << "" << notices << false;
    QTest::newRow("an error ends the run") << 0 << "warning=throw" << QStringList{"maintenance", "warning"} << false;
    QTest::newRow("an error in the later half") << 0 << "admin=throw" << notices + QStringList{"beta", "admin"} << false;
}

void TestEntryDialogs::firstArrivalRunsTheChain()
{
    QFETCH(int, tab);
    QFETCH(QString, answers);
    QFETCH(QStringList, log);
    QFETCH(bool, laterHandled);
    for (const QString &pair : answers.split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_steps->answers.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    MainNavigationScreen *shell = openShell(tab);
    QVERIFY(shell->entryDialogs()->running());
    QVERIFY(runEnds(shell));
    QCOMPARE(m_steps->log, log);
    QVERIFY2(m_steps->firstStepAfterMs >= 900, qPrintable(QString::number(m_steps->firstStepAfterMs)));
    QCOMPARE(shell->entryDialogs()->laterDialogsHandled(), laterHandled);
    QVERIFY(!shell->entryDialogs()->running());
}

void TestEntryDialogs::laterRunsFollowTheTabAndTheHandledMark_data()
{
    QTest::addColumn<int>("firstTab");
    QTest::addColumn<QList<int>>("then");      // tab changes, each after the previous run ended
    QTest::addColumn<QStringList>("log");
    const QStringList notices{"maintenance", "warning", "returned"};
    const QStringList later{"beta", "admin", "celebrate?", "update"};
    QTest::newRow("practice, then today runs the later dialogs")
        << 1 << QList<int>{0} << notices + notices + later;
    QTest::newRow("today handled them: later changes offer the notices only")
        << 0 << QList<int>{2, 0} << notices + later + notices + notices;
}

void TestEntryDialogs::laterRunsFollowTheTabAndTheHandledMark()
{
    QFETCH(int, firstTab);
    QFETCH(QList<int>, then);
    QFETCH(QStringList, log);
    MainNavigationScreen *shell = openShell(firstTab);
    QVERIFY(runEnds(shell));
    for (const int tab : then) {
        shell->setTabIndex(tab);
        QVERIFY(shell->entryDialogs()->running());
        QVERIFY(runEnds(shell));
    }
    QCOMPARE(m_steps->log, log);
}

void TestEntryDialogs::overlappingStartsRunOnce()
{
    MainNavigationScreen *shell = openShell(1);
    // Fast tab changes during the 900 ms wait join the run in progress.
    shell->setTabIndex(2);
    shell->setTabIndex(0);
    shell->setTabIndex(1);
    QSignalSpy ended(shell->entryDialogs(), &EntryDialogChain::finished);
    QVERIFY(runEnds(shell));
    QCOMPARE(m_steps->log, (QStringList{"maintenance", "warning", "returned"}));
    QCOMPARE(ended.count(), 1);
}

void TestEntryDialogs::anOpenDialogHoldsTheNextStep()
{
    // The server dialog answers "shown"; a dialog that another part of the app opened
    // (a level-up's) is on screen when the run reaches it.
    m_steps->answers.insert(QStringLiteral("admin"), QStringLiteral("yes"));
    MainNavigationScreen *shell = openShell(0);
    auto *other = new QWidget;
    other->setFixedSize(200, 120);
    QPointer<ui::DialogRoute> open = ui::DialogRoute::show(shell, other, {}, ui::Animated::No);
    QVERIFY(open);
    QSignalSpy ended(shell->entryDialogs(), &EntryDialogChain::finished);
    Clock::advance(EntryDialogChain::kDelay);
    for (int turn = 0; turn < 5; ++turn) // without the hold, the steps would all run in these turns
        QCoreApplication::processEvents();
    QVERIFY(m_steps->log.isEmpty()); // held before the first notice
    QVERIFY(shell->entryDialogs()->running());
    open->close({}, ui::Animated::No);
    QVERIFY(ended.wait(5000));
    QCOMPARE(m_steps->log, (QStringList{"maintenance", "warning", "returned", "beta", "admin"}));
}

#include "tst_entry_dialogs.moc"
KELVRA_TEST_CLASS(TestEntryDialogs)
