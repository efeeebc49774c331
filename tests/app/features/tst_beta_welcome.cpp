// The beta welcome against the local backend: its form on each side of 700 px, sending
// with the spinner and the disabled states, a failed send and the error line, skipping
// (a failed skip still closes), Escape as a skip, the modal that only sending or skipping closes, and the
// step change with and without motion. Also pictures of both steps.

#include "core/db/app_storage.h"
#include "core/services/acquisition_service.h"
#include "features/pages/home/widgets/beta_flow.h"
#include "features/pages/home/widgets/beta_flow_footer.h"
#include "features/pages/home/widgets/beta_source_step.h"
#include "features/pages/home/widgets/beta_welcome_flow.h"
#include "core/widgets/choice_surface.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/entrance_effect.h"
#include "platform/ui/sheet_route.h"
#include "shell_test_support.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;
using kelvra::test::startTask;

namespace {
// Latency and failures are set for this path alone, so the other requests of the flow and the read
// in ownSource() are answered as usual.
const QString kSubmitPath = QStringLiteral("/rest/v1/rpc/submit_acquisition_source");

// Reads back what the server holds, not what the app believes. The three outcomes stay apart: a
// string is an answer, JSON null is a recorded skip, and "no row" means that nothing was stored or
// the read itself failed.
Json ownSource()
{
    auto query = SupabaseBackend::client().from(QStringLiteral("user_acquisition"));
    query.select(QStringLiteral("source"));
    auto r = runTask(query.execute());
    return r.finished() && !r.failed() && !r.value().data.empty() ? r.value().data[0]["source"] : Json("no row");
}
} // namespace

// A test gets a fresh backend session and a newly signed-up account from init(), then starts the
// flow with open() and keeps its running task in shown. That task finishes with true once the flow
// has been sent or skipped, so the tests wait on it before reading the server. Both loops that
// open the flow twice sign up another account in between.
class TestBetaWelcome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init()
    {
        test::failOnPaintWarnings();
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(!m_session.signUp(LocalSession::email("ana")).isEmpty());
    }
    void cleanup()
    {
        // The flow's widgets go before the service and the backend they talk to. The motion
        // override goes last, when nothing is left on screen.
        m_window.reset();
        AcquisitionService::instance().clear();
        m_session.stop();
        m_motion.reset();
    }

    void theFormFollowsTheWindowWidth_data();
    void theFormFollowsTheWindowWidth();
    void sendingShowsProgressAndRecordsTheAnswer();
    void aFailedSendKeepsTheChoiceAndTheLineClearsOnANewChoice();
    void skipping_data();
    void skipping();
    void escapeSkips_data();
    void escapeSkips();
    void onlySendingOrSkippingCloses();
    void theStepChangeAnimatesUnlessMotionIsReduced();
    void aRecordedAnswerIsNeverAskedAgain();
    void snapshots_data();
    void snapshots();

private:
    // Opens the flow on a window of size; null when it did not open.
    BetaFlow *open(QSize size, test::TaskResult<bool> &shown);
    // The footer has a single primary button for both steps. On the greeting it moves on to the
    // question. On the question it sends the answer, so call this only on the first step.
    static void advance(BetaFlow *flow) { test::clickWidget(flow->footer()->primary()); }

    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    LocalSession m_session;
    std::unique_ptr<QWidget> m_window;
};

// Leaves the task running in shown, which the caller must keep for as long as the flow is open.
// Assigning m_window destroys the window of an earlier call, so pointers from that round are dead.
BetaFlow *TestBetaWelcome::open(QSize size, test::TaskResult<bool> &shown)
{
    m_window = test::windowOf(size);
    test::showAndWait(m_window.get());
    shown = startTask(BetaWelcomeFlow::maybeShow(m_window.get()));
    // Also stops when the task ends without opening anything, so an account that is not asked
    // gives null at once rather than after the full timeout.
    if (!kelvra::test::waitUntil([&] { return m_window->findChild<BetaFlow *>() != nullptr || shown.finished(); }))
        return nullptr;
    return m_window->findChild<BetaFlow *>();
}

void TestBetaWelcome::theFormFollowsTheWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("sheet");
    // The two widths lie directly on either side of the limit: 700 is already a dialog, 699 still
    // a sheet.
    QTest::newRow("700 px: a dialog, two answers per row") << 700 << false;
    QTest::newRow("699 px: a sheet, one answer per row") << 699 << true;
}

void TestBetaWelcome::theFormFollowsTheWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, sheet);
    test::TaskResult<bool> shown;
    BetaFlow *flow = open({width, 800}, shown);
    QVERIFY(flow);
    QCOMPARE(flow->asSheet(), sheet);
    auto *route = ui::ModalRoute::of(flow);
    QVERIFY(route);
    // Both casts are checked, so a route of some third kind would fail as well as the wrong one of
    // the two.
    QCOMPARE(qobject_cast<ui::SheetRoute *>(route) != nullptr, sheet);
    QCOMPARE(qobject_cast<ui::DialogRoute *>(route) != nullptr, !sheet);
    QVERIFY(!route->dismissible());

    advance(flow);
    // The question step does not exist until the greeting has been left, so sourceStep() is waited
    // for before use.
    QTRY_VERIFY(flow->sourceStep());
    const QList<ChoiceSurface *> answers = flow->sourceStep()->answers();
    QStringList labels;
    for (ChoiceSurface *a : answers)
        labels << a->accessibleName();
    // The order matters beyond this test: the others pick answers by position, with 1 for YouTube,
    // 5 for Escola and 6 for Outro.
    QCOMPARE(labels, (QStringList{"Google", "YouTube", "TikTok", "Grupos de WhatsApp", "Amigo ou indicação", "Escola", "Outro"}));
    const bool pairInOneRow = answers.at(0)->geometry().top() == answers.at(1)->geometry().top();
    QCOMPARE(pairInOneRow, !sheet);
    // In the dialog two answers share a row with 10 px between them, so each gets half of what
    // remains. A step 500 px wide would give 245.
    QCOMPARE(answers.at(0)->width(), sheet ? flow->sourceStep()->width()
                                           : (flow->sourceStep()->width() - 10) / 2);
    // The footer: a row in the dialog, a column in the sheet (the button at full width).
    BetaFlowFooter *footer = flow->footer();
    QCOMPARE(footer->primary()->width() == footer->width(), sheet);
    QCOMPARE(footer->skip()->geometry().top() > footer->primary()->geometry().bottom(), sheet);
}

void TestBetaWelcome::sendingShowsProgressAndRecordsTheAnswer()
{
    test::TaskResult<bool> shown;
    BetaFlow *flow = open({1024, 768}, shown);
    QVERIFY(flow);
    BetaFlowFooter *footer = flow->footer();
    QCOMPARE(footer->primary()->accessibleName(), QStringLiteral("Avançar"));
    // The greeting offers no skip button. It appears together with the question.
    QVERIFY(footer->skip()->isHidden());
    advance(flow);
    QTRY_COMPARE(footer->primary()->accessibleName(), QStringLiteral("Enviar"));
    QVERIFY2(!footer->primary()->isEnabled(), "Enviar waits for an answer");
    QVERIFY(footer->skip()->isVisible() && footer->skip()->isEnabled());

    test::clickWidget(flow->sourceStep()->answers().at(1));
    QTRY_VERIFY(footer->primary()->isEnabled());
    QVERIFY(flow->sourceStep()->answers().at(1)->isSelected());

    // The delay keeps the request open long enough for the busy state to be seen. Without it the
    // local answer could arrive before the first check.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 400}, {"path", kSubmitPath.toStdString()}}), 204);
    // The flow is deleted when its route closes, which the raw pointer would not show. The
    // QPointer turns null at that moment.
    QPointer<BetaFlow> alive(flow);
    test::clickWidget(footer->primary());
    QTRY_VERIFY(footer->primary()->isBusy());
    QVERIFY(!footer->primary()->isEnabled());
    QVERIFY(!footer->skip()->isEnabled());
    QVERIFY(!flow->sourceStep()->answers().at(0)->isEnabled());
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    // Waited for separately, because the task may finish before the closed flow has been deleted.
    QTRY_VERIFY(!alive);
    QCOMPARE(ownSource(), Json("youtube"));
}

void TestBetaWelcome::aFailedSendKeepsTheChoiceAndTheLineClearsOnANewChoice()
{
    test::TaskResult<bool> shown;
    BetaFlow *flow = open({1024, 768}, shown);
    QVERIFY(flow);
    advance(flow);
    QTRY_VERIFY(flow->sourceStep());
    BetaSourceStep *step = flow->sourceStep();
    test::clickWidget(step->answers().at(5));
    // Exactly one failure is queued: the first send gets the 503 and the second goes through
    // without further setup.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", kSubmitPath.toStdString()}, {"count", 1}, {"status", 503}}, "POST"),
             204);
    test::clickWidget(flow->footer()->primary());
    QTRY_VERIFY(step->failedLineShown());
    QVERIFY(!shown.finished());
    // The answer survives the failure, so the student can press the button again without choosing
    // once more.
    QCOMPARE(flow->selectedSource(), std::optional(AcquisitionSource::school));
    QVERIFY(flow->footer()->primary()->isEnabled() && !flow->footer()->primary()->isBusy());
    QVERIFY(step->answers().at(0)->isEnabled());

    test::clickWidget(step->answers().at(6));
    QTRY_VERIFY(!step->failedLineShown());
    test::clickWidget(flow->footer()->primary());
    QTRY_VERIFY(shown.finished());
    // The server holds the second choice. This shows that the retry read the selection anew
    // instead of repeating the failed request for the school.
    QCOMPARE(ownSource(), Json("other"));
}

void TestBetaWelcome::skipping_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("recorded as null") << false;
    QTest::newRow("offline: a failed skip still closes") << true;
}

void TestBetaWelcome::skipping()
{
    QFETCH(bool, offline);
    test::TaskResult<bool> shown;
    BetaFlow *flow = open({390, 844}, shown);
    QVERIFY(flow);
    const QString uid = SupabaseBackend::currentUserId();
    advance(flow);
    QTRY_VERIFY(flow->footer()->skip()->isVisible());
    // Stopped only now: the flow is already open and on its question, so the skip is the one step
    // that meets a dead backend.
    if (offline)
        m_session.backend().stop();
    test::clickWidget(flow->footer()->skip());
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    // Only a recorded skip counts as decided; otherwise a later entry offers the flow again.
    QCOMPARE(AppStorage::settings().getBool(AcquisitionService::decidedKey(uid)).value_or(false), !offline);
    // Offline there is no server left to ask. Online, null proves that a row was written, as a
    // missing one would read "no row".
    if (!offline)
        QCOMPARE(ownSource(), Json(nullptr));
}

void TestBetaWelcome::escapeSkips_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("secondStep");
    // On the greeting the skip button is still hidden, yet Escape has to skip there too and record
    // it in the same way.
    QTest::newRow("dialog, greeting") << QSize(1024, 768) << false;
    QTest::newRow("dialog, question") << QSize(1024, 768) << true;
    QTest::newRow("sheet, question") << QSize(390, 844) << true;
}

void TestBetaWelcome::escapeSkips()
{
    QFETCH(QSize, size);
    QFETCH(bool, secondStep);
    test::TaskResult<bool> shown;
    BetaFlow *flow = open(size, shown);
    QVERIFY(flow);
    const QString uid = SupabaseBackend::currentUserId();
    if (secondStep) {
        advance(flow);
        QTRY_VERIFY(flow->step() == 1);
    }
    // Through the window, as a key press arrives: to whatever has focus in it.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(shown.finished());
    QVERIFY(shown.value());
    QCOMPARE(AppStorage::settings().getBool(AcquisitionService::decidedKey(uid)).value_or(false), true);
    QCOMPARE(ownSource(), Json(nullptr));
}

void TestBetaWelcome::onlySendingOrSkippingCloses()
{
    for (const QSize size : {QSize(1024, 768), QSize(390, 844)}) {
        test::TaskResult<bool> shown;
        BetaFlow *flow = open(size, shown);
        QVERIFY(flow);
        QPointer<BetaFlow> alive(flow);
        QWidget *window = m_window.get();
        // The corner is outside the card in both forms: the dialog is centred and much narrower
        // than the window, and the sheet leaves at least 8 % of the height free at the top.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4)); // the barrier
        // A drag down the sheet (or the card).
        const QPoint from = flow->mapTo(window, QPoint(flow->width() / 2, 8));
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
        // Moves in steps of 20 px up to 400, as a hand would. A single jump from press to release
        // might not be taken for a drag at all.
        for (int dy = 20; dy <= 400; dy += 20)
            QTest::mouseMove(window->windowHandle(), from + QPoint(0, dy));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, from + QPoint(0, 400));
        advance(flow); // still there to take the click
        // Reaching step 1 proves that the flow survived both attempts and still takes clicks. The
        // alive check comes first so that a closed flow fails the test instead of crashing it.
        QTRY_VERIFY(alive && alive->step() == 1);
        QVERIFY(!shown.finished());
        test::clickWidget(alive->footer()->skip());
        QTRY_VERIFY(shown.finished());
        AcquisitionService::instance().clear();
        // The account just used has its skip recorded and would not be asked again, so the next
        // round needs a new one. The address depends on the size, which keeps the two sign-ups
        // apart.
        QVERIFY(!m_session.signUp(LocalSession::email(size.width() > 700 ? "bia" : "caio")).isEmpty());
    }
}

void TestBetaWelcome::theStepChangeAnimatesUnlessMotionIsReduced()
{
    for (const bool reduced : {false, true}) {
        // Overrides the reduced motion set by init() for the length of one round. It stands before
        // open(), so the flow is built under the setting being tested.
        test::ScopedAppReducedMotion motion(reduced);
        test::ManualAnimationClock clock;
        test::TaskResult<bool> shown;
        BetaFlow *flow = open({1024, 768}, shown);
        QVERIFY(flow);
        // Ends the animations of the opening dialog, so that whatever runs after advance() belongs
        // to the step change.
        ui::AnimationDriver::instance().finishAll();
        advance(flow);
        QTRY_VERIFY(flow->sourceStep());
        ui::EntranceEffect *incoming = ui::EntranceEffect::of(flow->sourceStep());
        // Under reduced motion the step may have no effect attached at all, so a null one counts
        // as not moving.
        const bool moving = incoming && incoming->running();
        QCOMPARE(moving, !reduced);
        QCOMPARE(flow->footer()->dots()->step(), 1);
        if (!reduced) {
            clock.advance(130);
            // Part of the way at 130 ms: the step is half transparent to some degree and still to
            // the right of its place. By 270 ms in total it must have arrived.
            QVERIFY(incoming->opacity() > 0 && incoming->opacity() < 1);
            QVERIFY(incoming->offset().x() > 0);
            clock.advance(140);
            QVERIFY(!incoming->running());
        }
        test::clickWidget(flow->footer()->skip());
        QTRY_VERIFY(shown.finished());
        // The clock moves by hand and stands still here, so animations left over from closing are
        // ended explicitly before the next round.
        ui::AnimationDriver::instance().finishAll();
        AcquisitionService::instance().clear();
        QVERIFY(!m_session.signUp(LocalSession::email(reduced ? "duda" : "edu")).isEmpty());
    }
}

void TestBetaWelcome::aRecordedAnswerIsNeverAskedAgain()
{
    // Submitted straight through the service with no flow involved: the decision belongs to the
    // account, not to the dialog.
    auto first = runTask(AcquisitionService::instance().submit(AcquisitionSource::google));
    QVERIFY(first.value());
    m_window = test::windowOf({1024, 768});
    auto shown = runTask(BetaWelcomeFlow::maybeShow(m_window.get()));
    QVERIFY(shown.finished());
    // False means that nothing was shown. The search below confirms that no flow was built and
    // left behind either.
    QVERIFY(!shown.value());
    QVERIFY(!m_window->findChild<BetaFlow *>());
}

void TestBetaWelcome::snapshots_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("step");
    for (const QSize s : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        QTest::addRow("%dx%d welcome", s.width(), s.height()) << s << 0;
        QTest::addRow("%dx%d source", s.width(), s.height()) << s << 1;
    }
}

// Both steps fit the window: the dialog at most 560 px wide and 88 % high, the sheet at
// most 92 % high, at the bottom.
void TestBetaWelcome::snapshots()
{
    QFETCH(QSize, size);
    QFETCH(int, step);
    test::TaskResult<bool> shown;
    BetaFlow *flow = open(size, shown);
    QVERIFY(flow);
    if (step == 1) {
        advance(flow);
        QTRY_VERIFY(flow->sourceStep());
        test::clickWidget(flow->sourceStep()->answers().at(2));
    }
    // Runs the events already queued, so the layout after the step change or the click is done
    // before the card is measured.
    QTest::qWait(0);
    // cardRect() is in the flow's own coordinates. Adding the flow's position makes it comparable
    // with the window size.
    const QRect card = flow->cardRect().translated(flow->pos());
    if (flow->asSheet()) {
        QCOMPARE(card.bottom(), size.height() - 1);
        QCOMPARE(card.width(), size.width());
        // For 844 px the limit is 776.48, cut to 776. The dialog limit below works the same way:
        // 768 px gives 675.
        QVERIFY(card.height() <= int(size.height() * 0.92));
    } else {
        // The cap of 560 px decides at both dialog sizes, since 1024 - 64 = 960 and 1440 - 64 =
        // 1376 are wider.
        QCOMPARE(card.width(), std::min(BetaFlow::kDialogMaxWidth, size.width() - 64));
        QVERIFY(card.height() <= int(size.height() * 0.88));
        // QRect::center() rounds down. A 560 px card in a 1024 px window spans 232 to 791, so its
        // centre is 511 and not 512.
        QVERIFY(std::abs(card.center().x() - size.width() / 2) <= 1);
    }
    test::saveSnapshot(m_window.get(), QStringLiteral("beta_%1x%2_step%3").arg(size.width()).arg(size.height()).arg(step));
    test::clickWidget(flow->footer()->primary()); // leaves the welcome (no-op on the source step with an answer: sends)
    // The click above only moved the greeting on to the question, so the flow is still open and is
    // skipped here. In the other rows the same click sent the chosen answer, and the task finishes
    // without further help.
    if (step == 0) {
        QTRY_VERIFY(flow->sourceStep());
        test::clickWidget(flow->footer()->skip());
    }
    QTRY_VERIFY(shown.finished());
}

KELVRA_TEST_CLASS(TestBetaWelcome)
#include "tst_beta_welcome.moc"
