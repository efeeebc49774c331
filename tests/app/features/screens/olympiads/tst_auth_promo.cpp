// The visitors' sign-in promotion on a fixed clock with manual timers: the two-hour rule's
// edges (exactly two hours, a future stamp, an unreadable value), the overlay's timeline
// (the pill at 800 ms, the automatic opening at 10 s, leaving before either), a tap that
// ignores the rule and one while open, a signed-in user, the sheet below 700 px and the
// dialog from 700, and the star's eight points.

#include "app/features/shell_test_support.h"
#include "core/db/app_storage.h"
#include "features/screens/olympiads/controllers/auth_promo_controller.h"
#include "features/screens/olympiads/services/auth_promo_service.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"
#include "features/screens/olympiads/widgets/auth_promo_pill.h"
#include "features/screens/olympiads/widgets/auth_promo_views.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "support/coro_test.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
// Taken from the service's own constant, so the boundary rows below move with it. It is in
// milliseconds, like the stamps it is added to and subtracted from.
constexpr qint64 kTwoHours = AuthPromoService::kIntervalMs;

// Given in UTC so the epoch value is the same in whatever zone the tests run.
QDateTime promoNow()
{
    return QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);
}

SettingsStore &promoSettings()
{
    return AppStorage::settings();
}

// False means either that the rule refused or that the task did not finish, so a failing "allowed"
// case can come from both.
bool promoCanShow()
{
    auto r = runTask(AuthPromoService::instance().canShow());
    return r.finished() && r.value();
}
} // namespace

// Controllers are driven directly where only signals and stamps matter, and through a real overlay
// where the pill, the routes or the destructor do. Time stands still unless a test moves it:
// m_clock feeds the two-hour rule, while m_timers releases the pill and the automatic opening.
// Each test starts with fresh storage, so a stamp it meets is one it wrote or one an opening left.
class TestAuthPromo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadShellAssets(); }
    void init();
    void cleanup();

    void twoHourRule_data();
    void twoHourRule();
    void unreadableStampAllowsAndEveryOpeningStamps();
    void visitorTimeline();
    void leavingEarlyShowsNothing_data();
    void leavingEarlyShowsNothing();
    void tapIgnoresTheRuleButNotTheOpenFlag();
    void signedInGetsNothing();
    void sheetBelow700DialogFrom700_data();
    void sheetBelow700DialogFrom700();
    void starPoints();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<ManualTimers> m_timers;
};

// The new directory means no stored stamp, the "never shown" case. The timers are installed before
// a test builds a controller, because controllers are given no timers of their own here and rely
// on the default.
void TestAuthPromo::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    AppStorage::configure(m_dir->path());
    m_clock = std::make_unique<ScopedFixedClock>(promoNow());
    m_timers = std::make_unique<ManualTimers>(true);
    AuthPromoController::setDefaultTimersForTests(m_timers.get());
}

// The order matters: the default pointer is cleared before the timers it points to are destroyed,
// and the storage shuts down before its directory is deleted.
void TestAuthPromo::cleanup()
{
    ui::AnimationDriver::instance().finishAll();
    AuthPromoController::setDefaultTimersForTests(nullptr);
    m_timers.reset();
    m_clock.reset();
    AppStorage::shutdown();
    m_dir.reset();
}

void TestAuthPromo::twoHourRule_data()
{
    // With stored false no stamp is written and ago is ignored. A negative ago puts the stamp
    // ahead of the clock.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<qint64>("ago");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("never shown") << false << qint64(0) << true;
    // The limit is inclusive: an elapsed time equal to the interval allows, one millisecond less
    // does not.
    QTest::newRow("exactly two hours ago") << true << kTwoHours << true;
    QTest::newRow("one millisecond short") << true << kTwoHours - 1 << false;
    QTest::newRow("just now") << true << qint64(0) << false;
    QTest::newRow("a day ago") << true << qint64(24) * 3600 * 1000 << true;
    // The stamp is now - (-3,600,000), an hour ahead, so the elapsed time is negative and below
    // the interval.
    QTest::newRow("an hour in the future") << true << qint64(-3600) * 1000 << false;
    QTest::newRow("two hours after a future stamp is still short") << true << qint64(-1) << false;
}

// Each row is checked twice, through the stored setting and the asynchronous canShow, then through
// allowedAt alone, where nullopt plays the missing key. Both must agree.
void TestAuthPromo::twoHourRule()
{
    QFETCH(bool, stored);
    QFETCH(qint64, ago);
    QFETCH(bool, allowed);
    const qint64 now = Clock::nowMs();
    if (stored)
        promoSettings().setInt(QString::fromLatin1(AuthPromoService::kKey), now - ago);
    QCOMPARE(promoCanShow(), allowed);
    QCOMPARE(AuthPromoService::allowedAt(stored ? std::optional(now - ago) : std::nullopt, now), allowed);
}

void TestAuthPromo::unreadableStampAllowsAndEveryOpeningStamps()
{
    const QString key = QString::fromLatin1(AuthPromoService::kKey);
    // A word under a key that is read as an integer: it must count as no stamp, not block the
    // promotion for good.
    promoSettings().setString(key, QStringLiteral("ontem"));
    QVERIFY(promoCanShow());
    // A future stamp blocks until two hours after it.
    const qint64 future = Clock::nowMs() + 3600 * 1000;
    promoSettings().setInt(key, future);
    // The clock moves 3,600,000 + 7,200,000 - 1 ms, which is 7,199,999 ms past the stamp: one
    // short, so still refused.
    m_clock->advance(std::chrono::milliseconds(3600 * 1000 + kTwoHours - 1));
    QVERIFY(!promoCanShow());
    m_clock->advance(std::chrono::milliseconds(1));
    QVERIFY(promoCanShow());

    // Without the old stamp, the value read at the end can only come from the tap. The clock is
    // fixed, so it must match exactly.
    promoSettings().remove(key);
    AuthPromoController ctrl(false);
    ctrl.tapPill();
    QCOMPARE(promoSettings().getInt(key), std::optional<qint64>(Clock::nowMs()));
}

void TestAuthPromo::visitorTimeline()
{
    AuthPromoController ctrl(false);
    QSignalSpy pill(&ctrl, &AuthPromoController::pillShown);
    QSignalSpy opened(&ctrl, &AuthPromoController::openRequested);
    // 799 and then 1 pin the pill to 800 ms. The later steps add 9,199 and 1, reaching 9,999 and
    // then 10,000 for the opening.
    m_timers->advance(799);
    QCOMPARE(pill.count(), 0);
    m_timers->advance(1);
    QCOMPARE(pill.count(), 1);
    QVERIFY(ctrl.isPillShown());
    m_timers->advance(9'199);
    QCOMPARE(opened.count(), 0);
    m_timers->advance(1);
    // The opening waits for the asynchronous rule check, so it needs the event loop; the pill's
    // signal is compared at once.
    QTRY_COMPARE(opened.count(), 1);
    QVERIFY(ctrl.isOpen());
    // No overlay is attached here, so the test itself reports the closing that clears the open
    // flag.
    ctrl.promoClosed();
    QVERIFY(!ctrl.isOpen());
    // Tried once per overlay.
    m_timers->advance(60'000);
    QCOMPARE(opened.count(), 1);
    QVERIFY(!ctrl.hasPendingTimers());

    // The next page within two hours: no automatic opening, the pill still opens it.
    AuthPromoController next(false);
    QSignalSpy nextOpened(&next, &AuthPromoController::openRequested);
    m_timers->advance(10'000);
    // Lets a rule check still under way finish, so the zero below is a refusal and not just an
    // answer that has yet to come.
    QCoreApplication::processEvents();
    QCOMPARE(nextOpened.count(), 0);
    next.tapPill();
    QCOMPARE(nextOpened.count(), 1);
}

void TestAuthPromo::leavingEarlyShowsNothing_data()
{
    // 700 falls before the pill's 800 ms; 9,000 falls after it but before the opening at 10,000.
    QTest::addColumn<int>("leaveAt");
    QTest::addColumn<bool>("pill");
    QTest::newRow("within 800 ms") << 700 << false;
    QTest::newRow("within 10 s") << 9'000 << true;
}

void TestAuthPromo::leavingEarlyShowsNothing()
{
    QFETCH(int, leaveAt);
    QFETCH(bool, pill);
    QWidget window;
    window.resize(390, 844);
    auto *overlay = new AuthPromoOverlay(new QWidget, false, &window);
    overlay->resize(window.size());
    window.show();
    QSignalSpy opened(overlay->controller(), &AuthPromoController::openRequested);
    m_timers->advance(leaveAt);
    QCOMPARE(overlay->pill()->isVisible(), pill);
    // Deleting the overlay stands for leaving the page. Its timers must be cancelled with it, or
    // they would fire into a destroyed controller; the 20,000 ms that follow pass both deadlines
    // to show that nothing opens.
    delete overlay;
    QCOMPARE(m_timers->pendingCount(), 0);
    m_timers->advance(20'000);
    QCoreApplication::processEvents();
    QVERIFY(window.findChildren<ui::ModalRoute *>().isEmpty());
}

void TestAuthPromo::tapIgnoresTheRuleButNotTheOpenFlag()
{
    promoSettings().setInt(QString::fromLatin1(AuthPromoService::kKey), Clock::nowMs()); // just shown
    AuthPromoController ctrl(false);
    QSignalSpy opened(&ctrl, &AuthPromoController::openRequested);
    ctrl.tapPill();
    QCOMPARE(opened.count(), 1);
    ctrl.tapPill(); // while open
    QCOMPARE(opened.count(), 1);
    // The timer finds it open and does not ask again.
    m_timers->advance(10'000);
    QCoreApplication::processEvents();
    QCOMPARE(opened.count(), 1);
    // Closing clears the open flag, so the next tap counts again although the stamp is still
    // fresh.
    ctrl.promoClosed();
    ctrl.tapPill();
    QCOMPARE(opened.count(), 2);
}

void TestAuthPromo::signedInGetsNothing()
{
    QWidget window;
    window.resize(1024, 768);
    auto *overlay = new AuthPromoOverlay(new QWidget, true, &window);
    overlay->resize(window.size());
    window.show();
    // No timer is even started for a signed-in user, and the pill is absent rather than hidden.
    // The controller still exists and can be asked.
    QCOMPARE(m_timers->pendingCount(), 0);
    QVERIFY(!overlay->pill());
    QVERIFY(!overlay->controller()->hasPendingTimers());
    m_timers->advance(20'000);
    QVERIFY(window.findChildren<ui::ModalRoute *>().isEmpty());
}

void TestAuthPromo::sheetBelow700DialogFrom700_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("699: the sheet") << 699 << false;
    QTest::newRow("700: the dialog") << 700 << true;
}

void TestAuthPromo::sheetBelow700DialogFrom700()
{
    QFETCH(int, width);
    QFETCH(bool, dialog);
    QWidget window;
    window.resize(width, 800);
    auto *overlay = new AuthPromoOverlay(new QWidget, false, &window);
    overlay->resize(window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    m_timers->advance(800);
    // Jumps the pill's entrance to its end, so the lift has its resting value and the click lands
    // on a pill that is no longer moving.
    ui::AnimationDriver::instance().finishAll();
    QVERIFY(overlay->pill()->isVisible());
    QCOMPARE(overlay->pillLift(), AuthPromoOverlay::kPillBottom);
    clickWidget(overlay->pill());
    QTRY_VERIFY(overlay->openRoute());
    // Route type and content are each checked for both forms, so a dialog route holding the
    // sheet's view, or both views at once, fails.
    QCOMPARE(bool(qobject_cast<ui::DialogRoute *>(overlay->openRoute())), dialog);
    QCOMPARE(bool(qobject_cast<ui::SheetRoute *>(overlay->openRoute())), !dialog);
    QCOMPARE(bool(window.findChild<AuthPromoDialog *>()), dialog);
    QCOMPARE(bool(window.findChild<AuthPromoSheet *>()), !dialog);
    QVERIFY(overlay->controller()->isOpen());
    // Texts of both forms.
    auto *primary = window.findChild<AuthPromoButton *>(QStringLiteral("auth-promo-primary"));
    auto *secondary = window.findChild<AuthPromoButton *>(QStringLiteral("auth-promo-secondary"));
    QVERIFY(primary && secondary);
    QCOMPARE(primary->label(), QStringLiteral("Criar conta grátis"));
    QCOMPARE(secondary->label(), QStringLiteral("Já tenho conta, entrar"));
    QCOMPARE(window.findChildren<AuthPromoBenefitRow *>().size(), 3);
    // The close control closes it and the overlay may open it again; the sheet has come
    // to rest first, as it has under a student's finger.
    ui::AnimationDriver::instance().finishAll();
    clickWidget(window.findChild<QWidget *>(QStringLiteral("auth-promo-close")));
    QTRY_VERIFY(!overlay->controller()->isOpen());
}

void TestAuthPromo::starPoints()
{
    // The side is 20, so the centre is (10, 10) and the long radius 10. Even elements are long
    // points and odd ones inner points, 45° apart.
    const QPainterPath star = authPromoStarPath(QRectF(0, 0, 20, 20));
    QCOMPARE(star.elementCount(), 9); // eight points and the closing line
    const auto at = [&star](int i) { return QPointF(star.elementAt(i).x, star.elementAt(i).y); };
    QCOMPARE(at(0), QPointF(10, 0));  // straight above the centre
    QCOMPARE(at(2), QPointF(20, 10)); // the next long point, at 0°
    // Measured from the centre, so only the distance counts: 0.4 × 10 = 4. QCOMPARE compares
    // doubles with a tolerance, which absorbs the rounding.
    const QPointF inner = at(1) - QPointF(10, 10);
    QCOMPARE(std::hypot(inner.x(), inner.y()), 4.0); // 0.4 × half the side
}

#include "tst_auth_promo.moc"
KELVRA_TEST_CLASS(TestAuthPromo)
