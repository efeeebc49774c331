// The "Hoje" tab drawn over the local backend: the page at 420, 1024, 1280 and 1440 with
// every panel and no text cut or pushed out of the window (one column below 1024, two
// from it); the question of the day answered by a click, in place, with the celebration
// only for a right answer; the tab inside the home shell and its reload on return; and
// sign-out, after which the next student sees nothing of the last.

#include "app/features/shell_test_support.h"
#include "core/services/cache_service.h"
#include "core/widgets/celebration_overlay.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/today/screens/today_screen.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/today_page_cache.h"
#include "core/widgets/today_pressable.h"
#include "features/pages/today/widgets/today_side_cards.h"
#include "platform/async/clock.h"
#include "platform/ui/text_block_view.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "today_fixture.h"

#include <QScrollArea>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Texts cut short (a line limit reached where none was meant), shorter than their
// lines need, or reaching past the window's sides.
QStringList clippedTexts(QWidget *window)
{
    QStringList out;
    for (ui::TextBlockView *t : window->findChildren<ui::TextBlockView *>()) {
        if (!t->isVisibleTo(window) || t->text().isEmpty())
            continue;
        const QRect box(t->mapTo(window, QPoint(0, 0)), t->size());
        QStringList why;
        if (t->elided() && !t->property(kTodayMayElide).toBool())
            why << QStringLiteral("elided");
        if (t->height() + 1 < t->heightForWidth(t->width()))
            why << QStringLiteral("cut %1 < %2").arg(t->height()).arg(t->heightForWidth(t->width()));
        if (box.left() < 0 || box.right() >= window->width())
            why << QStringLiteral("outside %1..%2").arg(box.left()).arg(box.right());
        if (!why.isEmpty())
            out << t->text() + QStringLiteral(" [") + why.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return out;
}

struct TodayPage {
    QWidget window;
    TodayScreen *screen;
    explicit TodayPage(QSize size)
    {
        window.resize(size);
        screen = new TodayScreen(true, &window);
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    bool loaded(int loads = 1) { return waitForToday(screen->dashboard(), screen->today(), loads, loads); }
    // The drawing after the last notification.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestTodayScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadShellAssets(); }
    void init()
    {
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 3, 13), QTime(13, 0), Qt::UTC));
        m_motion = std::make_unique<ScopedAppReducedMotion>();
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(m_session.control(QStringLiteral("league_seed"), Json::object()) < 300);
    }
    void cleanup()
    {
        ui::AnimationDriver::instance().finishAll();
        m_session.stop();
        TodayPageCache::forgetMemoryForTests();
        resetShellWorld();
        m_motion.reset();
        m_clock.reset();
    }

    void pageFitsEveryWidth_data();
    void pageFitsEveryWidth();
    void theDaysQuestionIsAnsweredInPlace_data();
    void theDaysQuestionIsAnsweredInPlace();
    void shellTabReloadsOnReturn();
    void signOutLeavesNothingForTheNextStudent();

private:
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<ScopedAppReducedMotion> m_motion;
    LocalSession m_session;
    TodayStudent m_student;
};

void TestTodayScreen::pageFitsEveryWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("420") << 420 << 900 << false;
    QTest::newRow("1024") << 1024 << 768 << true;
    QTest::newRow("1280") << 1280 << 800 << true;
    QTest::newRow("1440") << 1440 << 900 << true;
}

void TestTodayScreen::pageFitsEveryWidth()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, twoColumns);
    QVERIFY(seedTodayStudent(m_session, m_student));
    TodayPage page(QSize(width, height));
    QVERIFY(page.loaded());
    page.settle();
    QCOMPARE(page.screen->isTwoColumns(), twoColumns);
    for (const char *part : {"today-header", "today-next", "today-qod", "today-plan", "today-insights", "today-league",
                             "today-events", "today-notices"})
        QVERIFY2(page.window.findChild<QWidget *>(QString::fromLatin1(part)), part);
    QVERIFY(!page.window.findChild<QWidget *>(QStringLiteral("today-offline")));
    // The whole page, scrolled through: the content as tall as it needs.
    QWidget *content = page.screen->scrollArea()->widget();
    page.window.resize(width, std::max(height, content->heightForWidth(width)));
    page.screen->setGeometry(page.window.rect());
    page.settle();
    const QStringList clipped = clippedTexts(&page.window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    saveSnapshot(&page.window, QStringLiteral("today-%1").arg(width));
}

void TestTodayScreen::theDaysQuestionIsAnsweredInPlace_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << true;
    QTest::newRow("wrong") << false;
}

void TestTodayScreen::theDaysQuestionIsAnsweredInPlace()
{
    QFETCH(bool, right);
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    TodayPage page(QSize(1024, 768));
    QVERIFY(page.loaded());
    page.settle();
    const DailyKey key = dailyKey(m_session, m_student.uid);
    const QList<AlternativeModel> &alternatives = page.screen->dashboard()->snapshot().qod->question->alternatives;
    const auto at = std::find_if(alternatives.begin(), alternatives.end(),
                                 [&](const AlternativeModel &a) { return a.id == (right ? key.right : key.wrong); });
    QVERIFY(at != alternatives.end());
    const QList<TodayPressable *> rows = page.window.findChildren<TodayPressable *>(QStringLiteral("today-qod-alternative"));
    QCOMPARE(rows.size(), alternatives.size());
    TodayPressable *row = rows.at(at - alternatives.begin());
    page.screen->scrollArea()->ensureWidgetVisible(row);
    page.settle();
    clickWidget(row);
    QVERIFY(waitUntil([&] { return page.window.findChild<ui::TextBlockView *>(QStringLiteral("today-qod-result")) != nullptr; }));
    const auto *result = page.window.findChild<ui::TextBlockView *>(QStringLiteral("today-qod-result"));
    QCOMPARE(result->text().startsWith(QLatin1String("Acertou!")), right);
    QCOMPARE(page.screen->celebration()->fired(), right);
    QVERIFY(!page.screen->dashboard()->qodCelebrationPending()); // lowered by the overlay
    // The answered card takes no more taps.
    for (TodayPressable *r : page.window.findChildren<TodayPressable *>(QStringLiteral("today-qod-alternative")))
        QVERIFY(!r->isTappable());
}

void TestTodayScreen::shellTabReloadsOnReturn()
{
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    MainNavigationScreen::setTabFactoryForTests({});
    QWidget window;
    window.resize(1280, 800);
    auto *shell = new MainNavigationScreen(0, &window);
    shell->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *today = qobject_cast<TodayScreen *>(shell->tabPage(0));
    QVERIFY(today);
    QVERIFY(today->isCurrentTab());
    QVERIFY(waitForToday(today->dashboard(), today->today()));
    shell->setTabIndex(1);
    QVERIFY(!today->isCurrentTab());
    QCOMPARE(today->dashboard()->loadsFinished(), 1);
    shell->setTabIndex(0);
    QCOMPARE(shell->tabPage(0), today); // kept, not built again
    QVERIFY(waitForToday(today->dashboard(), today->today(), 2, 2));
}

void TestTodayScreen::signOutLeavesNothingForTheNextStudent()
{
    QVERIFY(seedTodayStudent(m_session, m_student));
    {
        TodayPage page(QSize(1024, 768));
        QVERIFY(page.loaded());
    }
    QVERIFY(TodayPageCache::memory(QString::fromLatin1(TodayPageCache::kDashboardKey)));
    QVERIFY(m_session.signOut());
    QVERIFY(LocalSession::waitForTheGuard());
    CacheService cache;
    for (const char *key : {TodayPageCache::kDashboardKey, TodayPageCache::kPlanKey}) {
        auto stored = runTask(cache.get(QString::fromLatin1(key), [](const Json &j) { return j; }, TodayPageCache::kMaxAge));
        QVERIFY(stored.finished());
        QVERIFY2(!stored.value(), key);
    }
    TodayStudent next;
    QVERIFY(seedTodayStudent(m_session, next, "bia", false, QStringLiteral("Bia Lima")));
    QVERIFY(!TodayPageCache::memory(QString::fromLatin1(TodayPageCache::kDashboardKey)));
    TodayPage page(QSize(1024, 768));
    // The first frame already: no copy of the last student's page.
    const DashboardSnapshot &first = page.screen->dashboard()->snapshot();
    QVERIFY(!first.fromCache);
    QVERIFY(first.header.name != QLatin1String("Ana"));
    QVERIFY(!page.screen->today()->snapshot().fromCache);
    QVERIFY(page.loaded());
    QCOMPARE(page.screen->dashboard()->snapshot().header.name, QStringLiteral("Bia"));
    QVERIFY(!page.screen->today()->snapshot().hasCycle);
}

#include "tst_today_screen.moc"
KELVRA_TEST_CLASS(TestTodayScreen)
