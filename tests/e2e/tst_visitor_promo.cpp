// A visitor in the whole application over the local backend: the olympiad list is open
// without an account, the sign-in pill slides in, the promotion opens by itself after ten
// seconds and its button leads to the start; within two hours the next page opens no
// promotion by itself (the pill still does), after two hours it does again.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/router/app_router.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/controllers/auth_promo_controller.h"
#include "features/screens/olympiads/screens/olympiads_screen.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"
#include "features/screens/olympiads/widgets/auth_promo_pill.h"
#include "features/screens/olympiads/widgets/auth_promo_views.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::LocalSession;

class TestVisitorPromo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void init();
    void cleanup();
    void promotionOncePerTwoHours();

private:
    // Opens the olympiad list as a visitor; its overlay once the list is shown.
    AuthPromoOverlay *openList();

    ui::ScopedReducedMotion m_motion;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ManualTimers> m_timers;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
};

void TestVisitorPromo::init()
{
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(QStringLiteral("2026-05-04T15:00:00Z"), Qt::ISODate));
    m_timers = std::make_unique<test::ManualTimers>(true);
    AuthPromoController::setDefaultTimersForTests(m_timers.get());
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    m_app = std::make_unique<MyApp>();
    m_app->resize(1280, 800);
    m_app->show();
    QVERIFY(kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000));
}

void TestVisitorPromo::cleanup()
{
    m_app.reset();
    AuthPromoController::setDefaultTimersForTests(nullptr);
    m_session.stop();
    m_timers.reset();
    m_clock.reset();
}

AuthPromoOverlay *TestVisitorPromo::openList()
{
    appRouter().go(QStringLiteral("/olimpiadas"));
    AuthPromoOverlay *overlay = nullptr;
    (void)kelvra::test::waitUntil([&] {
        auto *screen = m_app->findChild<OlympiadsScreen *>();
        overlay = screen && screen->isVisible() ? screen->findChild<AuthPromoOverlay *>() : nullptr;
        return overlay != nullptr;
    }, 10000);
    return overlay;
}

void TestVisitorPromo::promotionOncePerTwoHours()
{
    AuthPromoOverlay *overlay = openList();
    QVERIFY(overlay);
    QCOMPARE(appRouter().location(), QStringLiteral("/olimpiadas"));
    QVERIFY(overlay->pill());
    QVERIFY(!overlay->pill()->isVisible() || overlay->pillLift() < 0);
    m_timers->advance(800);
    QTRY_VERIFY(overlay->pill()->isVisible() && overlay->pillLift() > 0);
    QVERIFY(!overlay->openRoute());

    m_timers->advance(9'200);
    QTRY_VERIFY(overlay->openRoute());
    QTRY_VERIFY(m_app->findChild<AuthPromoDialog *>() && m_app->findChild<AuthPromoDialog *>()->isVisible());
    QWidget *primary = kelvra::test::visibleNamed(m_app.get(), QString::fromUtf8(AuthPromoTexts::kPrimary));
    QVERIFY(primary);
    QTest::mouseClick(primary, Qt::LeftButton, {}, primary->rect().center());
    // The start, which for a visitor is the sign-in page.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    QTRY_VERIFY(!m_app->findChild<AuthPromoDialog *>());

    // An hour later: the pill, but no promotion by itself; a tap on the pill opens it.
    m_clock->advance(1h);
    overlay = openList();
    QVERIFY(overlay);
    m_timers->advance(10'000);
    QCoreApplication::processEvents();
    QVERIFY(!overlay->openRoute());
    QTRY_VERIFY(overlay->pill()->isVisible());
    QTest::mouseClick(overlay->pill(), Qt::LeftButton, {}, overlay->pill()->rect().center());
    QTRY_VERIFY(overlay->openRoute());
    QWidget *secondary = nullptr;
    QTRY_VERIFY((secondary = kelvra::test::visibleNamed(m_app.get(), QString::fromUtf8(AuthPromoTexts::kSecondary))));
    QTest::mouseClick(secondary, Qt::LeftButton, {}, secondary->rect().center());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    // Two hours after that opening: by itself again.
    m_clock->advance(2h);
    overlay = openList();
    QVERIFY(overlay);
    m_timers->advance(10'000);
    QTRY_VERIFY(overlay->openRoute());
}

KELVRA_TEST_CLASS(TestVisitorPromo)
#include "tst_visitor_promo.moc"
