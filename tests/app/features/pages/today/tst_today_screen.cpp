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
#include "support/manual_timers.h"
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
    // The returned list names each offending text followed by its reasons in brackets, and one
    // text can carry up to three. An empty list is the pass condition, so callers join the list
    // into the failure message.
    QStringList out;
    for (ui::TextBlockView *t : window->findChildren<ui::TextBlockView *>()) {
        if (!t->isVisibleTo(window) || t->text().isEmpty())
            continue;
        // The views sit in nested panels and a scroll area, so their own coordinates say nothing
        // about the window's sides. Mapping the top-left corner gives a box in window coordinates.
        const QRect box(t->mapTo(window, QPoint(0, 0)), t->size());
        QStringList why;
        // A view that carries the kTodayMayElide property as true may be shortened by design. It
        // still has to pass the height and side checks below.
        if (t->elided() && !t->property(kTodayMayElide).toBool())
            why << QStringLiteral("elided");
        // One pixel of slack absorbs rounding: a text that needs 40 passes at 39 and is reported
        // at 38.
        if (t->height() + 1 < t->heightForWidth(t->width()))
            why << QStringLiteral("cut %1 < %2").arg(t->height()).arg(t->heightForWidth(t->width()));
        // QRect::right() is left + width - 1, so the last column that fits in a 420 window is 419.
        // A text at left 400 passes when 20 wide and is reported when 21 wide. The bottom edge is
        // not checked, since the page scrolls.
        if (box.left() < 0 || box.right() >= window->width())
            why << QStringLiteral("outside %1..%2").arg(box.left()).arg(box.right());
        if (!why.isEmpty())
            out << t->text() + QStringLiteral(" [") + why.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    return out;
}

// The window is held by value and the screen is its child, so destroying a TodayPage also destroys
// the screen and whatever hangs below it. A timer source passed in has to outlive the page, which
// is why the tests declare it first.
struct TodayPage {
    QWidget window;
    TodayScreen *screen;
    explicit TodayPage(QSize size, TimerSource *timers = nullptr)
    {
        window.resize(size);
        screen = new TodayScreen(true, &window, timers);
        // No layout ties the screen to the window. A test that resizes the window has to set the
        // screen's geometry again.
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    // The count is the total of finished loads since the page was built, not the number of new
    // ones, and the dashboard and the plan side must both reach it. After one reload the argument
    // is therefore 2.
    bool loaded(int loads = 1) { return waitForToday(screen->dashboard(), screen->today(), loads, loads); }
    // The drawing after the last notification.
    void settle()
    {
        // Handling the first batch of events can post new ones, such as a layout request from a
        // resized child, and the second turn delivers those.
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
        // 13:00 UTC is 10:00 in Brasília, so both calendars agree on the 13th and the default day
        // is far from midnight. The midnight tests move this clock themselves after init has run.
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 3, 13), QTime(13, 0), Qt::UTC));
        m_motion = std::make_unique<ScopedAppReducedMotion>();
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(m_session.control(QStringLiteral("league_seed"), Json::object()) < 300);
    }
    void cleanup()
    {
        // Teardown runs from the inside out: running animations end first, then the backend
        // session, and the fixed clock goes last so the steps before it still see the test's time.
        ui::AnimationDriver::instance().finishAll();
        m_session.stop();
        // The in-memory page copy is static and outlives every screen. Left in place, it would
        // hand the next test a page that was never loaded there.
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
    void twoColumnsInsideTheShell_data();
    void twoColumnsInsideTheShell();
    void theDayTurnsAtMidnight();
    void anAnswerAfterMidnightBringsTheNewQuestion();
    void theAnsweredQuestionShowsItsSolution();
    void signOutLeavesNothingForTheNextStudent();

private:
    // Held by pointer so that init and cleanup can begin and end them around each test function.
    // The test object itself lives through all of them.
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<ScopedAppReducedMotion> m_motion;
    LocalSession m_session;
    // Filled in by seedTodayStudent. Its uid is what dailyKey and ledgerRows use to ask the
    // backend about this student.
    TodayStudent m_student;
};

void TestTodayScreen::pageFitsEveryWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("420") << 420 << 900 << false;
    // 1024 is the boundary itself and belongs to the two-column side, so a comparison written as
    // "greater than 1024" fails on this row.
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
    // These are object names, looked up at any depth below the window. The loop variable doubles
    // as the failure message, so a missing panel is reported by name.
    for (const char *part : {"today-header", "today-next", "today-qod", "today-plan", "today-insights", "today-league",
                             "today-events", "today-notices"})
        QVERIFY2(page.window.findChild<QWidget *>(QString::fromLatin1(part)), part);
    QVERIFY(!page.window.findChild<QWidget *>(QStringLiteral("today-offline")));
    // The whole page, scrolled through: the content as tall as it needs.
    QWidget *content = page.screen->scrollArea()->widget();
    // Growing the window to the content's full height brings every panel into view for the text
    // check and the snapshot. If the content needs 2100 at width 420, the window goes from 900 to
    // 2100; shorter content leaves the row's height as it was.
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
    // This refers into the controller's live snapshot. Its last use is the row lookup below,
    // before the tap changes that snapshot.
    const QList<AlternativeModel> &alternatives = page.screen->dashboard()->snapshot().qod->question->alternatives;
    const auto at = std::find_if(alternatives.begin(), alternatives.end(),
                                 [&](const AlternativeModel &a) { return a.id == (right ? key.right : key.wrong); });
    QVERIFY(at != alternatives.end());
    const QList<TodayPressable *> rows = page.window.findChildren<TodayPressable *>(QStringLiteral("today-qod-alternative"));
    QCOMPARE(rows.size(), alternatives.size());
    // Rows and alternatives are matched by position, so the third alternative (offset 2) is
    // rows.at(2). The size comparison above keeps that index in range.
    TodayPressable *row = rows.at(at - alternatives.begin());
    // The window is 768 high and the card may lie below the fold, where a click would not land on
    // the row.
    page.screen->scrollArea()->ensureWidgetVisible(row);
    page.settle();
    clickWidget(row);
    // The answer travels to the backend and back, so the result line appears some turns of the
    // event loop after the click.
    QVERIFY(waitUntil([&] { return page.window.findChild<ui::TextBlockView *>(QStringLiteral("today-qod-result")) != nullptr; }));
    const auto *result = page.window.findChild<ui::TextBlockView *>(QStringLiteral("today-qod-result"));
    // Comparing with the flag tests both directions: the right answer must open with "Acertou!"
    // and the wrong one must not. The celebration is checked in the same way.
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
    // With an empty factory the shell builds its own pages, which is what lets the cast of tab 0
    // to TodayScreen succeed.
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
    // Leaving the tab adds no finished load. The count stays at 1 here and reaches 2 after the
    // return below.
    QCOMPARE(today->dashboard()->loadsFinished(), 1);
    shell->setTabIndex(0);
    QCOMPARE(shell->tabPage(0), today); // kept, not built again
    QVERIFY(waitForToday(today->dashboard(), today->today(), 2, 2));
}

void TestTodayScreen::twoColumnsInsideTheShell_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("twoColumns");
    QTest::newRow("420") << 420 << 900 << false;
    QTest::newRow("1024") << 1024 << 768 << true;
    QTest::newRow("1280") << 1280 << 800 << true;
    QTest::newRow("1440") << 1440 << 900 << true;
}

// The rail takes its share of the window: the page inside the shell is narrower than the
// window, and the layout still follows the window.
void TestTodayScreen::twoColumnsInsideTheShell()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, twoColumns);
    QVERIFY(seedTodayStudent(m_session, m_student));
    MainNavigationScreen::setTabFactoryForTests({});
    QWidget window;
    window.resize(width, height);
    auto *shell = new MainNavigationScreen(0, &window);
    shell->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *today = qobject_cast<TodayScreen *>(shell->tabPage(0));
    QVERIFY(today);
    QVERIFY(waitForToday(today->dashboard(), today->today()));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Here the page is narrower than the window, so on the 1024 row it is below 1024 itself. A
    // layout that measured its own width would fall back to one column there and fail the next
    // comparison.
    if (twoColumns)
        QVERIFY2(today->width() < width, "the rail takes no room");
    QCOMPARE(today->isTwoColumns(), twoColumns);
    const QStringList clipped = clippedTexts(&window);
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("; "))));
    saveSnapshot(&window, QStringLiteral("today-shell-%1").arg(width));
}

// Open from 23:58 in Brasília: at midnight the day's panels are read again and the new
// day's question replaces yesterday's, with no tap and no error.
void TestTodayScreen::theDayTurnsAtMidnight()
{
    // This has to come before the seeding and the page, so that the question handed out belongs to
    // the 13th and the wait for midnight is counted from 23:58.
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(2, 58), Qt::UTC)); // 23:58 on the 13th in Brasília
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    // Built with true, these timers carry the fixed clock along when they advance, so the
    // backend's day and the page's day turn together.
    test::ManualTimers timers(true);
    TodayPage page(QSize(1024, 768), &timers);
    QVERIFY(page.loaded());
    // A copy, not a reference: the reload replaces the snapshot, and the old id is still needed
    // for the comparison afterwards.
    const TodayQuestion before = *page.screen->dashboard()->snapshot().qod;
    QCOMPARE(before.day, QStringLiteral("2026-03-13"));
    timers.advance(60'000); // 23:59: nothing moves
    QCOMPARE(page.screen->dashboard()->loadsFinished(), 1);
    timers.advance(4 * 60'000); // 00:03
    QVERIFY(page.loaded(2));
    // This refers to the snapshot as it stands after the reload. The assertions below use it
    // before time moves again, and the last check reads the snapshot afresh.
    const std::optional<TodayQuestion> &after = page.screen->dashboard()->snapshot().qod;
    QVERIFY(after && after->question);
    QCOMPARE(after->day, QStringLiteral("2026-03-14"));
    QVERIFY(after->question->id != before.question->id);
    // A different id alone would not prove much; the page must show the very question the backend
    // now expects from this student.
    QCOMPARE(after->question->id, dailyKey(m_session, m_student.uid).questionId);
    QVERIFY(!page.screen->dashboard()->qodError());
    // The next midnight is waited for again.
    timers.advance(24 * 3600'000);
    // From 00:03 on the 14th to 00:03 on the 15th exactly one midnight passes, so one more load
    // brings the total to 3.
    QVERIFY(page.loaded(3));
    QCOMPARE(page.screen->dashboard()->snapshot().qod->day, QStringLiteral("2026-03-15"));
}

// A machine that slept through midnight: the tap on yesterday's question meets the
// server's refusal, and the page answers it with today's question; its note goes with the
// next reading of the day.
void TestTodayScreen::anAnswerAfterMidnightBringsTheNewQuestion()
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(2, 58), Qt::UTC));
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    test::ManualTimers timers; // never moved: the midnight call does not come
    TodayPage page(QSize(1024, 768), &timers);
    QVERIFY(page.loaded());
    DashboardController *dash = page.screen->dashboard();
    const QString yesterday = dash->snapshot().qod->question->id;
    const QString alternative = dash->snapshot().qod->question->alternatives.first().id;
    // Only the clock moves, from 23:58 to 00:03. The page's timers stay put, so it still shows the
    // question of the 13th when the answer is sent.
    Clock::advance(std::chrono::minutes(5));
    QVERIFY(runTask(dash->answerQod(alternative)).finished());
    QVERIFY(dash->snapshot().qod && dash->snapshot().qod->question);
    QCOMPARE(dash->snapshot().qod->day, QStringLiteral("2026-03-14"));
    QVERIFY(dash->snapshot().qod->question->id != yesterday);
    QVERIFY(!dash->snapshot().qod->answer);
    QVERIFY(dash->qodError());
    // The refusal needs a note of its own; the generic "Não foi possível" wording would mean it
    // was treated as an ordinary failure.
    QVERIFY2(!dash->qodError()->contains(QLatin1String("Não foi possível")), qPrintable(*dash->qodError()));
    // The refused answer must leave no ledger entry. The accepted one below leaves exactly one, so
    // the retry is not counted twice.
    QCOMPARE(ledgerRows(m_session, m_student.uid, QStringLiteral("daily_question:")), 0);
    // The new question takes the answer.
    const DailyKey key = dailyKey(m_session, m_student.uid);
    QVERIFY(runTask(dash->answerQod(key.right)).finished());
    QVERIFY(dash->snapshot().qod->answer && dash->snapshot().qod->answer->correct);
    QVERIFY(!dash->qodError());
    QCOMPARE(ledgerRows(m_session, m_student.uid, QStringLiteral("daily_question:")), 1);
}

void TestTodayScreen::theAnsweredQuestionShowsItsSolution()
{
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    TodayPage page(QSize(1280, 800));
    QVERIFY(page.loaded());
    page.settle();
    QVERIFY(!page.window.findChild<QWidget *>(QStringLiteral("today-qod-solution")));
    const DailyKey key = dailyKey(m_session, m_student.uid);
    // The controller is called directly, since the tap has its own test. A wrong answer is used to
    // show that the solution does not depend on being right.
    QVERIFY(runTask(page.screen->dashboard()->answerQod(key.wrong)).finished());
    const std::optional<TodayQodAnswer> &answer = page.screen->dashboard()->snapshot().qod->answer;
    QVERIFY(answer);
    QVERIFY(!answer->solution.trimmed().isEmpty());
    QVERIFY(waitUntil([&] { return page.window.findChild<QWidget *>(QStringLiteral("today-qod-solution")) != nullptr; }));
    // Read back from the page's copy as well: a return shows it without asking.
    const DashboardSnapshot copy = DashboardSnapshot::fromJson(page.screen->dashboard()->snapshot().toJson());
    QCOMPARE(copy.qod->answer->solution, answer->solution);
    page.screen->scrollArea()->ensureWidgetVisible(page.window.findChild<QWidget *>(QStringLiteral("today-qod-solution")));
    page.settle();
    saveSnapshot(&page.window, QStringLiteral("today-solution-1280"));
}

void TestTodayScreen::signOutLeavesNothingForTheNextStudent()
{
    QVERIFY(seedTodayStudent(m_session, m_student));
    {
        // The inner scope destroys the page before sign-out. What the next check finds in memory
        // is therefore the static copy, not something a living screen holds.
        TodayPage page(QSize(1024, 768));
        QVERIFY(page.loaded());
    }
    QVERIFY(TodayPageCache::memory(QString::fromLatin1(TodayPageCache::kDashboardKey)));
    QVERIFY(m_session.signOut());
    // The clean-up after sign-out is not finished when signOut returns, so reading the cache
    // before this wait could still find the old entries.
    QVERIFY(LocalSession::waitForTheGuard());
    CacheService cache;
    for (const char *key : {TodayPageCache::kDashboardKey, TodayPageCache::kPlanKey}) {
        auto stored = runTask(cache.get(QString::fromLatin1(key), [](const Json &j) { return j; }, TodayPageCache::kMaxAge));
        // Checked apart from the value: a read that never finished must not pass for an empty
        // cache.
        QVERIFY(stored.finished());
        QVERIFY2(!stored.value(), key);
    }
    TodayStudent next;
    QVERIFY(seedTodayStudent(m_session, next, "bia", false, QStringLiteral("Bia Lima")));
    // Asked again after the next student has signed in, so that signing in does not bring the old
    // copy back.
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
