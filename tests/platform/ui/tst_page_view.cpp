// Page views: attaching a switcher, animated moves with their curve and duration (kept
// under reduced motion), jumps, the page reported as filling the viewport, and drags
// that settle on a page or are switched off.

#include "platform/ui/page_switcher.h"
#include "platform/ui/page_view.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace kelvra::ui;
using kelvra::ui::test::ManualClock;
using namespace std::chrono_literals;

namespace {

std::unique_ptr<PageView> threePages(QWidget *window)
{
    auto view = std::make_unique<PageView>(window);
    view->setGeometry(0, 0, 400, 300);
    for (int i = 0; i < 3; ++i)
        view->addPage(new QWidget);
    view->show();
    return view;
}

} // namespace

class TestPageView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void attachStartsAtTheSwitchersPageAndDetachForgets();
    void animatedMoveReportsFromHalfway();
    void dragSettlesOnAPageOrIsOff_data();
    void dragSettlesOnAPageOrIsOff();
};

void TestPageView::attachStartsAtTheSwitchersPageAndDetachForgets()
{
    auto window = test::shownWindow({400, 300});
    auto view = threePages(window.get());
    PageSwitcher switcher(2);
    switcher.jumpToPage(0); // detached: nothing to move
    QCOMPARE(switcher.page(), 2.0);
    QSignalSpy attached(&switcher, &PageSwitcher::attachedChanged);
    view->setSwitcher(&switcher);
    QVERIFY(switcher.isAttached());
    QCOMPARE(view->position(), 2.0);
    QCOMPARE(view->page(2)->geometry(), QRect(0, 0, 400, 300));
    QVERIFY(!view->page(0)->isVisible());
    switcher.jumpToPage(7); // clamped to the last page
    QCOMPARE(view->position(), 2.0);
    switcher.jumpToPage(1);
    QCOMPARE(view->currentPage(), 1);
    view.reset();
    QVERIFY(!switcher.isAttached());
    QCOMPARE(attached.count(), 2);
    QCOMPARE(switcher.page(), 2.0); // its own start page again
}

void TestPageView::animatedMoveReportsFromHalfway()
{
    ManualClock clock;
    const ScopedReducedMotion reduced; // the page move keeps its timing anyway
    auto window = test::shownWindow({400, 300});
    auto view = threePages(window.get());
    PageSwitcher switcher;
    view->setSwitcher(&switcher);
    QSignalSpy pages(view.get(), &PageView::pageChanged);
    switcher.animateToPage(1, 400ms, QEasingCurve(QEasingCurve::InOutCubic));
    clock.advance(150); // in-out cubic at 0.375 of the time: 0.21 of the way
    QVERIFY(view->position() > 0.1 && view->position() < 0.4);
    QCOMPARE(pages.count(), 0);
    QCOMPARE(view->page(1)->x(), int(std::lround((1 - view->position()) * 400)));
    clock.advance(100); // past halfway of the time and of the way
    QVERIFY(view->position() > 0.5);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.first().first().toInt(), 1);
    clock.advance(200);
    QCOMPARE(view->position(), 1.0);
    QCOMPARE(pages.count(), 1);
}

void TestPageView::dragSettlesOnAPageOrIsOff_data()
{
    QTest::addColumn<int>("dx"); // leftwards drag distance over the 400-wide view
    QTest::addColumn<bool>("dragEnabled");
    QTest::addColumn<int>("settled");

    QTest::newRow("a short drag springs back") << 40 << true << 1;
    QTest::newRow("past a fifth goes on") << 120 << true << 2;
    QTest::newRow("rightwards goes back") << -120 << true << 0;
    QTest::newRow("switched off") << 200 << false << 1;
}

void TestPageView::dragSettlesOnAPageOrIsOff()
{
    QFETCH(int, dx);
    QFETCH(bool, dragEnabled);
    QFETCH(int, settled);
    ManualClock clock;
    auto window = test::shownWindow({400, 300});
    auto view = threePages(window.get());
    view->setDragEnabled(dragEnabled);
    PageSwitcher switcher(1);
    view->setSwitcher(&switcher);
    // Slow moves (the clock stands still between them), so only the distance decides.
    const QPoint from(200, 150);
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 4; ++i) {
        clock.advance(100);
        QTest::mouseMove(handle, from - QPoint(dx * i / 4, 0));
    }
    clock.advance(100);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(dx, 0));
    clock.advance(1000);
    QCOMPARE(view->position(), double(settled));
    QCOMPARE(view->currentPage(), settled);
}

KELVRA_TEST_CLASS(TestPageView)
#include "tst_page_view.moc"
