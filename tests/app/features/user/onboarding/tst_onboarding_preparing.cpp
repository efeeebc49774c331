// The preparing-profile screen on a fixed clock moved by hand: the stages 750 ms apart,
// the save once and only at the third, the closing state and one exit, each kind of
// failed save with its page and buttons, a retry saving again, and a screen closed
// during a wait touching nothing.

#include "features/user/onboarding/onboarding_service.h"
#include "features/user/onboarding/preparing/preparing_profile_screen.h"
#include "features/user/onboarding/preparing/preparing_stage_row.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <stdexcept>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Serves both ways. The save writes calls and lastAnswers, and reads refusal and offline at the
// moment it runs, so a test can change the outcome between two attempts. If both are set, refusal
// wins.
struct SaveLog {
    int calls = 0;
    Json lastAnswers;
    QString refusal;   // an OnboardingException code to raise, or
    bool offline = false; // any other failure
};

// Being a coroutine, it hands its exceptions to whoever awaits the task instead of throwing at the
// call. The call is counted before either throw, so failed saves count too. The log is held by
// pointer and must outlive the task.
QCoro::Task<> recordSave(SaveLog *log, Json answers)
{
    ++log->calls;
    log->lastAnswers = std::move(answers);
    if (!log->refusal.isEmpty())
        throw OnboardingException(log->refusal);
    if (log->offline)
        throw std::runtime_error("connection refused");
    co_return;
}

AthleteCardData cardFor(const QString &name)
{
    AthleteCardData d;
    d.name = name;
    return d;
}

} // namespace

// Time moves here only when a test moves m_clock. Seen from the opening, stage 0 comes at 750 ms,
// 1 at 1500, 2 with the save at 2250, 3 at 3000, the closing state 4 at 3500, and the exit by
// itself 2200 ms later, at 5700. Before the first wait ends the stage is -1.
class TestOnboardingPreparing : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"))); }
    void init();
    void cleanup();
    void savesOnceAtTheThirdStageThenLeavesOnce();
    void goButtonLeavesAtOnce();
    void failures_data();
    void failures();
    void retrySavesAgain();
    void closedDuringAWaitTouchesNothing();
    void headings_data();
    void headings();
    void pictures();

private:
    // May be called again within one test: the new screen takes the place of the old one, which is
    // then destroyed.
    void open(const QString &name = QStringLiteral("Ana Lima"), QSize size = QSize(390, 844));
    // Moves the clock by span and lets the screen's waits notice.
    void advance(std::chrono::milliseconds span, int expectedStage);
    // Through the stages one wait at a time, up to stage (4: the closing state).
    void walkTo(int stage);

    // A second screen opened at the same moment: its waits end with the first one's, so
    // once it has moved on, so has anything the first one still had pending.
    std::unique_ptr<PreparingProfileScreen> openWitness();

    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<PreparingProfileScreen> m_screen;
    // Not owned: the test keeps the witness alive through the pointer openWitness() returns. Clear
    // this before calling advance() without a living witness.
    PreparingProfileScreen *m_witness = nullptr; // kept in step by advance()
    SaveLog m_witnessSaves;
    int m_witnessDone = 0;
    SaveLog m_saves;
    int m_done = 0;
    // The step number of each refusal the screen asked to have corrected, in order.
    QList<int> m_fixes;
};

void TestOnboardingPreparing::init()
{
    // A size computed from an unknown height (-1) reaches Qt only as this warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Negative sizes")));
    // Set before any screen exists, so that the screen's first wait is already measured on this
    // clock.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 12, 14), QTime(15, 0), Qt::UTC));
    m_saves = SaveLog{};
    m_done = 0;
    m_fixes.clear();
    m_witness = nullptr;
}

void TestOnboardingPreparing::cleanup()
{
    // The screen goes first, as it may still be waiting on the clock.
    m_screen.reset();
    m_clock.reset();
}

void TestOnboardingPreparing::open(const QString &name, QSize size)
{
    // The callbacks write into the members of this object, which is how a test sees saves, exits
    // and corrections without touching the screen's insides.
    m_screen = std::make_unique<PreparingProfileScreen>(
        cardFor(name), Json{{"name", name}}, [this](Json answers) { return recordSave(&m_saves, std::move(answers)); },
        [this] { ++m_done; }, [this](const OnboardingRefusal &refusal) { m_fixes << refusal.step; });
    m_screen->resize(size);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
}

std::unique_ptr<PreparingProfileScreen> TestOnboardingPreparing::openWitness()
{
    // The witness has its own log and exit counter, so that nothing it does can be mistaken for an
    // act of the screen under test.
    m_witnessSaves = SaveLog{};
    m_witnessDone = 0;
    auto witness = std::make_unique<PreparingProfileScreen>(
        cardFor(QStringLiteral("Bia")), Json::object(), [this](Json a) { return recordSave(&m_witnessSaves, std::move(a)); },
        [this] { ++m_witnessDone; }, [](const OnboardingRefusal &) {});
    witness->resize(390, 844);
    witness->show();
    m_witness = witness.get();
    return witness;
}

// Moving the clock does not run the screen; its waits resume in the event loop, which QTRY_COMPARE
// keeps turning. Stopping at every stage lets the next wait begin from the moved clock before it
// is moved again.
void TestOnboardingPreparing::advance(std::chrono::milliseconds span, int expectedStage)
{
    m_clock->advance(span);
    QTRY_COMPARE(m_screen->stage(), expectedStage);
    if (m_witness)
        QTRY_COMPARE(m_witness->stage(), expectedStage);
}

void TestOnboardingPreparing::walkTo(int stage)
{
    // Starts from the stage already reached. From -1, walkTo(1) moves 750 ms twice; from 1,
    // walkTo(4) moves 750, 750 and then 500, the shorter wait before the closing state. If the
    // stage is already there, nothing moves.
    for (int s = m_screen->stage() + 1; s <= stage; ++s)
        advance(s == PreparingProfileScreen::kStages ? 500ms : 750ms, s);
}

void TestOnboardingPreparing::savesOnceAtTheThirdStageThenLeavesOnce()
{
    open();
    QCOMPARE(m_screen->stage(), -1);
    QVERIFY(!m_screen->goButton()->isEnabled());
    advance(750ms, 0);
    QCOMPARE(m_screen->stageRow(0)->state(), PreparingStageRow::State::Active);
    advance(750ms, 1);
    QCOMPARE(m_screen->stageRow(0)->state(), PreparingStageRow::State::Done);
    QCOMPARE(m_saves.calls, 0);
    advance(750ms, 2);
    QCOMPARE(m_saves.calls, 1);
    // The answers given to the screen must reach the save unchanged.
    QCOMPARE(m_saves.lastAnswers, (Json{{"name", "Ana Lima"}}));
    advance(750ms, 3);
    QVERIFY(!m_screen->isDone());
    advance(500ms, 4);
    QVERIFY(m_screen->isDone());
    QCOMPARE(m_screen->heading(), QStringLiteral("Cartão pronto, Ana!"));
    QVERIFY(m_screen->goButton()->isEnabled());
    // Reaching the closing state is not yet leaving: the exit has its own wait of 2200 ms, or the
    // button.
    QCOMPARE(m_done, 0);
    m_clock->advance(2200ms);
    QTRY_COMPARE(m_done, 1);
    QCOMPARE(m_saves.calls, 1);
    m_screen->goButton()->click(); // leaving happens once
    QCOMPARE(m_done, 1);
}

void TestOnboardingPreparing::goButtonLeavesAtOnce()
{
    open();
    const auto witness = openWitness();
    m_screen->goButton()->click(); // inert before the end
    QCOMPARE(m_done, 0);
    walkTo(4);
    m_screen->goButton()->click();
    QCOMPARE(m_done, 1);
    // The pending exit finds it already done.
    m_clock->advance(2200ms);
    // Without the witness the last check could pass merely by looking too early. Its own exit
    // falls at the same moment, so once it has left, the first screen's wait has ended too, and
    // m_done still at 1 means something.
    QTRY_COMPARE(m_witnessDone, 1);
    QCOMPARE(m_done, 1);
}

// An empty refusal stands for a lost connection, which failures() turns into the offline flag. The
// fix column is the step index the callback should receive, so 0 is the first page and not "none".
void TestOnboardingPreparing::failures_data()
{
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<int>("fix"); // -1: none
    QTest::newRow("taken @ names the first page")
        << "username_taken" << "Falta ajustar uma coisa" << "Voltar e corrigir" << true << 0;
    QTest::newRow("rate limited") << "rate_limited" << "Calma aí" << "Tentar de novo" << false << -1;
    QTest::newRow("session gone") << "not_authenticated" << "Sua sessão expirou" << "Tentar de novo" << false << -1;
    QTest::newRow("no connection") << "" << "Sem conexão" << "Tentar de novo" << false << -1;
}

void TestOnboardingPreparing::failures()
{
    QFETCH(QString, refusal);
    QFETCH(QString, title);
    QFETCH(QString, primary);
    QFETCH(bool, secondary);
    QFETCH(int, fix);
    m_saves.refusal = refusal;
    m_saves.offline = refusal.isEmpty();
    open();
    // The last wait is moved by hand because advance() would look for stage 2 to hold, while this
    // run has to end on the error page.
    walkTo(1);
    m_clock->advance(750ms);
    QTRY_VERIFY(m_screen->showsError());
    QCOMPARE(m_screen->errorTitle(), title);
    QVERIFY(!m_screen->errorMessage().isEmpty());
    if (refusal.isEmpty())
        QCOMPARE(m_screen->errorMessage(), QStringLiteral("Não deu para salvar seu perfil. Confira a internet e tente de novo."));
    else
        QCOMPARE(m_screen->errorMessage(), OnboardingException(refusal).message());
    QCOMPARE(m_screen->errorPrimary()->text(), primary);
    QCOMPARE(m_screen->errorSecondary()->isVisible(), secondary);
    // One button, two jobs. With a step to correct it reports that step and leaves the error page
    // up for the caller to replace; otherwise it starts the run over from -1.
    m_screen->errorPrimary()->click();
    if (fix >= 0) {
        QCOMPARE(m_fixes, QList<int>{fix});
        QVERIFY(m_screen->showsError());
    } else {
        QVERIFY(m_fixes.isEmpty());
        QVERIFY(!m_screen->showsError()); // a retry
        QCOMPARE(m_screen->stage(), -1);
    }
    // Still one: a retry goes through its stages again before it saves, and the clock has not
    // moved since the click.
    QCOMPARE(m_saves.calls, 1);
}

void TestOnboardingPreparing::retrySavesAgain()
{
    m_saves.offline = true;
    open();
    walkTo(1);
    m_clock->advance(750ms);
    QTRY_VERIFY(m_screen->showsError());
    // Changed before the retry, since recordSave() reads the flag only when the third stage calls
    // it.
    m_saves.offline = false;
    m_screen->errorPrimary()->click();
    QCOMPARE(m_screen->stageRow(0)->state(), PreparingStageRow::State::Todo);
    advance(750ms, 0);
    advance(750ms, 1);
    QCOMPARE(m_saves.calls, 1); // nothing of the failed attempt runs on
    advance(750ms, 2);
    QCOMPARE(m_saves.calls, 2);
    advance(750ms, 3);
    advance(500ms, 4);
    QVERIFY(m_screen->isDone());
}

void TestOnboardingPreparing::closedDuringAWaitTouchesNothing()
{
    open();
    const auto witness = openWitness();
    advance(750ms, 0);
    advance(750ms, 1);
    // Closed during the wait for the third stage, the one that would have saved. From here the
    // clock is moved directly, because advance() reads m_screen, which is now null.
    m_screen.reset(); // the router replaced it
    m_witness = nullptr;
    m_clock->advance(750ms);
    // The witness saves at the moment the closed screen would have. That, and its exit below, is
    // what gives the zeros at the end their weight.
    QTRY_COMPARE(m_witnessSaves.calls, 1);
    m_clock->advance(750ms);
    QTRY_COMPARE(witness->stage(), 3);
    m_clock->advance(500ms);
    QTRY_VERIFY(witness->isDone());
    m_clock->advance(2200ms);
    QTRY_COMPARE(m_witnessDone, 1);
    QCOMPARE(m_saves.calls, 0);
    QCOMPARE(m_done, 0);
}

void TestOnboardingPreparing::headings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    // The first word is taken whatever the spaces around it, and its case is kept. A name of
    // spaces alone drops the comma along with the name.
    QTest::newRow("first name") << "  ana   lima " << "Quase lá, ana!";
    QTest::newRow("no name") << "   " << "Quase lá!";
}

void TestOnboardingPreparing::headings()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    open(name);
    QCOMPARE(m_screen->heading(), before);
}

void TestOnboardingPreparing::pictures()
{
    // Each size gives four pictures: running, done and two errors. The widths fall on both sides
    // of the 820 limit, with 390 narrow and 1024 and 1440 wide.
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        m_saves = SaveLog{};
        open(QStringLiteral("Ana Lima"), size);
        QCOMPARE(m_screen->isWide(), size.width() >= 820);
        walkTo(1);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        kelvra::test::saveSnapshot(m_screen.get(), QStringLiteral("preparing-%1-running").arg(size.width()));
        // Goes on from stage 1 with the same screen, so three waits are left.
        walkTo(4);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        kelvra::test::saveSnapshot(m_screen.get(), QStringLiteral("preparing-%1-done").arg(size.width()));
        for (const QString &refusal : {QStringLiteral("username_taken"), QStringLiteral("rate_limited")}) {
            // A fresh log first, then the refusal, and open() replaces the finished screen, so
            // walkTo() counts from -1 again.
            m_saves = SaveLog{};
            m_saves.refusal = refusal;
            open(QStringLiteral("Ana Lima"), size);
            walkTo(1);
            m_clock->advance(750ms);
            QTRY_VERIFY(m_screen->showsError());
            QCoreApplication::processEvents();
            kelvra::test::saveSnapshot(m_screen.get(), QStringLiteral("preparing-%1-error-%2").arg(size.width()).arg(refusal));
        }
    }
}

KELVRA_TEST_CLASS(TestOnboardingPreparing)

#include "tst_onboarding_preparing.moc"
