// The virtual list: which rows are alive while it scrolls (and that widgets are reused
// by kind), estimated heights replaced by measured ones without moving what is on
// screen, appended pages, rows that change, moves to an item with an alignment on the
// animation clock, the scroll handle's notifications and attachment, and what a drag
// does to the keyboard focus and to a pull-to-refresh.

#include "list_test_source.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/virtual_list.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "ui_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

using namespace kelvra::ui;
using kelvra::ui::test::FixedRow;
using kelvra::ui::test::ManualClock;
using kelvra::ui::test::TestListSource;
using kelvra::ui::test::TextRow;
using kelvra::ui::test::mixedHeights;

namespace {

constexpr QMargins kMargins(12, 16, 12, 20);
constexpr int kSpacing = 8;
constexpr int kHeaderHeight = 50;
constexpr int kFooterHeight = 30;

FixedRow *extraBox(int height)
{
    auto *box = new FixedRow;
    box->fixedHeight = height;
    return box;
}

// 30 rows of 150 px, each with a text field 40 px high at 100 px.
struct FieldRows : VirtualListSource {
    [[nodiscard]] int rowCount() const override { return 30; }
    [[nodiscard]] int estimatedRowHeight(int, int) const override { return 150; }
    QWidget *createRow(int, QWidget *parent) override
    {
        auto *row = new FixedRow(parent);
        row->fixedHeight = 150;
        auto *field = new QLineEdit(row);
        field->setGeometry(0, 100, 200, 40);
        return row;
    }
    void bindRow(QWidget *widget, int row) override { static_cast<FixedRow *>(widget)->row = row; }
};

// A shown window holding a list over the source, with margins, spacing, header and footer.
struct ListWindow {
    explicit ListWindow(TestListSource *source, QSize size = {420, 640})
        : window(test::shownWindow(size)), list(new VirtualList(window.get()))
    {
        list->setGeometry(QRect(QPoint(0, 0), size));
        list->setContentMargins(kMargins);
        list->setRowSpacing(kSpacing);
        list->setHeader(extraBox(kHeaderHeight));
        list->setFooter(extraBox(kFooterHeight));
        list->setScrollHandle(&handle);
        list->show();
        list->setSource(source);
    }
    ListScrollHandle handle;
    std::unique_ptr<QWidget> window;
    VirtualList *list;
};

void wheel(VirtualList *list, int angle)
{
    const QPointF at(list->viewport()->width() / 2.0, list->viewport()->height() / 2.0);
    QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &event);
}

// Every row in view is alive and placed at its position; nothing far outside is; every
// live widget shows its own row and of its own kind.
void checkLiveRows(const VirtualList &list, const TestListSource &source)
{
    const double top = list.offset();
    const double bottom = top + list.viewportExtent();
    for (int row = 0; row < source.rowCount(); ++row) {
        const double rowTop = list.rowTop(row);
        const double rowBottom = rowTop + list.rowHeight(row);
        QWidget *w = list.rowWidget(row);
        const bool inView = rowBottom > top && rowTop < bottom;
        const bool nearView = rowBottom > top - VirtualList::kOverscan && rowTop < bottom + VirtualList::kOverscan;
        if (inView)
            QVERIFY2(w, qPrintable(QStringLiteral("row %1 in view is not alive").arg(row)));
        if (!nearView)
            QVERIFY2(!w, qPrintable(QStringLiteral("row %1 far from view is alive").arg(row)));
        if (!w)
            continue;
        QCOMPARE(source.bound.value(w, -1), row);
        QVERIFY(w->isVisible());
        QCOMPARE(w->y(), int(std::lround(rowTop - top)));
        QCOMPARE(w->height(), list.rowHeight(row));
        QCOMPARE(w->x(), kMargins.left());
        if (dynamic_cast<FixedRow *>(w))
            QCOMPARE(list.rowHeight(row), source.heights[std::size_t(row)]);
        else
            QCOMPARE(list.rowHeight(row), w->heightForWidth(w->width()));
    }
    QCOMPARE(int(source.bound.size()), list.liveRowCount());
    QVERIFY(!source.kindMismatch);
}

} // namespace

class TestVirtualList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadFonts(); }
    void recyclingKeepsOnlyRowsInViewAlive_data();
    void recyclingKeepsOnlyRowsInViewAlive();
    void measuredHeightsDoNotMoveTheVisibleRows_data();
    void measuredHeightsDoNotMoveTheVisibleRows();
    void appendedRowsKeepTheOffset();
    void changedRowsAreMeasuredAgain();
    void rowsAppendedFromInsideABind();
    void animateToItemLandsWhereAsked_data();
    void animateToItemLandsWhereAsked();
    void resizeKeepsTheRowsStillInView_data();
    void resizeKeepsTheRowsStillInView();
    void handleNotifiesAndRemembersItsOffset();
    void dragDropsTheFocusAndScrolls_data();
    void dragDropsTheFocusAndScrolls();
    void releasedDragsGlideOn_data();
    void releasedDragsGlideOn();
    void pullToRefreshWorksAtTheTop();
    void scrolledPixelsMatchAFreshPicture_data();
    void scrolledPixelsMatchAFreshPicture();
    void tabBringsTheFocusedFieldIntoView_data();
    void tabBringsTheFocusedFieldIntoView();
    void focusHandedOnFromAHiddenWidgetMovesNothing();
    void parkedRowsStayShownOutOfView();
};

// A source whose released rows of one kind are empty parks them: they stay shown, far above
// the content, whatever the list scrolls since, and come back into place when reused; the
// other kind is hidden as before. What the window shows is the same as without parking.
void TestVirtualList::parkedRowsStayShownOutOfView()
{
    TestListSource source(mixedHeights(400), 0.6);
    source.parkedKind = 0;
    ListWindow w(&source);
    VirtualList *list = w.list;
    TestListSource plainSource(mixedHeights(400), 0.6);
    ListWindow plain(&plainSource);
    int mostParked = 0;
    const auto check = [&] {
        checkLiveRows(*list, source);
        int parked = 0;
        for (QWidget *child : list->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (child == list->header() || child == list->footer() || source.bound.contains(child))
                continue;
            // (A row made and let go within one layout pass was never shown at all.)
            if (dynamic_cast<FixedRow *>(child) && !child->isHidden()) {
                QVERIFY2(child->geometry().bottom() < -list->contentHeight(), qPrintable(QString::number(child->y())));
                ++parked;
            } else {
                QVERIFY(child->isHidden());
            }
        }
        mostParked = std::max(mostParked, parked);
    };
    for (double y = 0; y < list->maxExtent() && !QTest::currentTestFailed(); y += 211) {
        list->jumpTo(y);
        plain.list->jumpTo(y);
        check();
    }
    for (double y = list->maxExtent(); y > 0 && !QTest::currentTestFailed(); y -= 173) {
        list->jumpTo(y);
        plain.list->jumpTo(y);
        check();
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(mostParked > 0);
    QVERIFY2(source.created < 80, qPrintable(QString::number(source.created)));
    QCoreApplication::processEvents();
    QCOMPARE(w.window->grab().toImage(), plain.window->grab().toImage());
}

void TestVirtualList::recyclingKeepsOnlyRowsInViewAlive_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("jumps down and back up") << QStringLiteral("jumps");
    QTest::newRow("wheel notches") << QStringLiteral("wheel");
    QTest::newRow("one animated move over the whole list") << QStringLiteral("animated");
}

void TestVirtualList::recyclingKeepsOnlyRowsInViewAlive()
{
    QFETCH(QString, way);
    ManualClock clock;
    TestListSource source(mixedHeights(1000), 0.6);
    ListWindow w(&source);
    VirtualList *list = w.list;
    checkLiveRows(*list, source);
    int steps = 0;
    const auto stepped = [&] {
        ++steps;
        checkLiveRows(*list, source);
        // A viewport of 640 holds at most 640 / 24 rows; with the overscan a few more.
        QVERIFY(list->liveRowCount() <= (640 + 2 * VirtualList::kOverscan) / (24 + kSpacing) + 2);
    };
    if (way == u"jumps") {
        for (double y = 0; y < list->maxExtent() && !QTest::currentTestFailed(); y += 137) {
            list->jumpTo(y);
            stepped();
        }
        for (double y = list->maxExtent(); y > 0 && !QTest::currentTestFailed(); y -= 311) {
            list->jumpTo(y);
            stepped();
        }
    } else if (way == u"wheel") {
        for (int i = 0; i < 2000 && list->offset() < list->maxExtent() && !QTest::currentTestFailed(); ++i) {
            wheel(list, -120);
            stepped();
        }
        QCOMPARE(list->offset(), list->maxExtent());
    } else {
        w.handle.animateToItem(999, 1, 8000, QEasingCurve(QEasingCurve::InOutQuad));
        for (int i = 0; i < 600 && list->isAnimating() && !QTest::currentTestFailed(); ++i) {
            clock.advance(16);
            stepped();
        }
        QVERIFY(!list->isAnimating());
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(steps > 50);
    // Widgets are reused: what was made is a screenful or two, not a widget per row.
    QVERIFY2(source.created < 80, qPrintable(QString::number(source.created)));
    QVERIFY(source.binds > 300);
    kelvra::test::saveSnapshot(w.window.get(), QStringLiteral("virtual_list_") + way);
}

void TestVirtualList::measuredHeightsDoNotMoveTheVisibleRows_data()
{
    QTest::addColumn<double>("estimateFactor");
    QTest::addColumn<int>("step");
    QTest::newRow("estimates too low, scrolling up") << 0.4 << -37;
    QTest::newRow("estimates too high, scrolling up") << 2.5 << -37;
    QTest::newRow("estimates too low, scrolling down") << 0.4 << 53;
    QTest::newRow("estimates too high, scrolling down") << 2.5 << 53;
    QTest::newRow("exact estimates") << 1.0 << -41;
}

void TestVirtualList::measuredHeightsDoNotMoveTheVisibleRows()
{
    QFETCH(double, estimateFactor);
    QFETCH(int, step);
    TestListSource source(mixedHeights(1000), estimateFactor);
    ListWindow w(&source);
    VirtualList *list = w.list;
    list->jumpTo(list->rowTop(500));
    const auto positions = [list] {
        QHash<int, int> ys;
        for (int row = 0; row < 1000; ++row)
            if (QWidget *widget = list->rowWidget(row))
                ys.insert(row, widget->y());
        return ys;
    };
    for (int i = 0; i < 60; ++i) {
        const QHash<int, int> before = positions();
        list->jumpTo(list->offset() + step);
        const QHash<int, int> after = positions();
        int shared = 0;
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!after.contains(it.key()))
                continue;
            ++shared;
            // A whole-pixel placement of a fractional offset may round either way.
            const int moved = after.value(it.key()) - it.value();
            QVERIFY2(std::abs(moved + step) <= 1,
                     qPrintable(QStringLiteral("step %1: row %2 moved %3").arg(i).arg(it.key()).arg(moved)));
        }
        QVERIFY(shared > 0);
        checkLiveRows(*list, source);
        if (QTest::currentTestFailed())
            return;
    }
    // What was measured is exact: the rows in view stand at their real distance apart.
    for (int row = 0; row + 1 < 1000; ++row) {
        QWidget *a = list->rowWidget(row);
        QWidget *b = list->rowWidget(row + 1);
        if (a && b)
            QCOMPARE(b->y() - a->y(), a->height() + kSpacing);
    }
}

void TestVirtualList::appendedRowsKeepTheOffset()
{
    TestListSource source(mixedHeights(30), 0.5);
    ListWindow w(&source);
    VirtualList *list = w.list;
    QSignalSpy scrolled(&w.handle, &ListScrollHandle::scrolled);
    w.handle.jumpTo(w.handle.maxExtent());
    const double offset = list->offset();
    QCOMPARE(offset, w.handle.maxExtent());
    QWidget *last = list->rowWidget(29);
    QVERIFY(last);
    const int lastY = last->y();
    const int footerY = list->footer()->y();
    const double extent = w.handle.maxExtent();
    scrolled.clear();

    const std::vector<int> more = mixedHeights(40);
    source.heights.insert(source.heights.end(), more.begin() + 30, more.end());
    list->rowsAppended(30);
    QCOMPARE(list->offset(), offset);
    QCOMPARE(list->rowWidget(29), last);
    QCOMPARE(last->y(), lastY);
    QVERIFY(w.handle.maxExtent() > extent);
    QVERIFY(scrolled.count() >= 1); // the extent changed, the offset did not
    // The footer now follows the new rows; the first of them is alive where it shows.
    QVERIFY(list->footer()->y() > footerY);
    QVERIFY(list->rowWidget(30));
    QCOMPARE(list->rowWidget(30)->y(), lastY + last->height() + kSpacing);
    checkLiveRows(*list, source);

    // At the top, an append changes nothing on screen.
    list->jumpTo(0);
    QWidget *first = list->rowWidget(0);
    const int firstY = first->y();
    source.heights.push_back(100);
    list->rowsAppended(40);
    QCOMPARE(list->offset(), 0.0);
    QCOMPARE(first->y(), firstY);
    QCOMPARE(firstY, kMargins.top() + kHeaderHeight);
}

void TestVirtualList::changedRowsAreMeasuredAgain()
{
    TestListSource source(mixedHeights(200), 1.0);
    ListWindow w(&source);
    VirtualList *list = w.list;
    list->jumpTo(list->rowTop(43));
    // Row 45 is a text row (every seventh from 3) in view; lengthen its text.
    auto *text = dynamic_cast<TextRow *>(list->rowWidget(45));
    QVERIFY(text);
    const int below = list->rowWidget(46)->y();
    const int topRowY = list->rowWidget(43)->y();
    const int before = text->height();
    source.words = 120;
    list->rowChanged(45);
    QVERIFY(text->height() > before);
    QCOMPARE(list->rowWidget(46)->y(), below + text->height() - before);
    QCOMPARE(list->rowWidget(43)->y(), topRowY);
    checkLiveRows(*list, source);

    // A row that changes its own size (its label's text set directly) is measured again
    // once its layout asks for it, with no call from the owner.
    const int grown = text->height();
    text->label->setText(source.textOf(45) + source.textOf(45));
    QTRY_VERIFY(text->height() > grown);
    if (QWidget *next = list->rowWidget(46))
        QCOMPARE(next->y(), text->y() + text->height() + kSpacing);
    QCOMPARE(list->rowWidget(43)->y(), topRowY);
    checkLiveRows(*list, source);

    // A fixed row above the top edge that grows keeps the visible rows where they are.
    auto *above = dynamic_cast<FixedRow *>(list->rowWidget(42));
    QVERIFY(above);
    QVERIFY(above->y() + above->height() <= 0);
    source.heights[42] += 90;
    list->rowChanged(42);
    QCOMPARE(list->rowWidget(43)->y(), topRowY);
    QCOMPARE(above->height(), source.heights[42]);
    checkLiveRows(*list, source);
}

// The source loads its next page when the last row is bound, and tells the list at once.
void TestVirtualList::rowsAppendedFromInsideABind()
{
    struct PagingSource : TestListSource {
        using TestListSource::TestListSource;
        VirtualList *list = nullptr;
        void bindRow(QWidget *widget, int row) override
        {
            TestListSource::bindRow(widget, row);
            if (row == rowCount() - 1 && rowCount() < 100) {
                const int first = rowCount();
                const std::vector<int> more = mixedHeights(first + 10);
                heights.insert(heights.end(), more.begin() + first, more.end());
                list->rowsAppended(first);
            }
        }
    };
    PagingSource source(mixedHeights(20), 0.5);
    ListWindow w(&source);
    source.list = w.list;
    for (int i = 0; i < 40 && source.rowCount() < 100; ++i) {
        w.list->jumpTo(w.list->maxExtent());
        checkLiveRows(*w.list, source);
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(source.rowCount(), 100);
    w.list->jumpTo(w.list->maxExtent());
    QVERIFY(w.list->rowWidget(99));
    checkLiveRows(*w.list, source);
}

void TestVirtualList::animateToItemLandsWhereAsked_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("row");
    QTest::addColumn<double>("alignment");
    QTest::addColumn<QString>("expected"); // "aligned", "end" or "start"
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("byTop"); // animateToItemTop: the row's top a share of the viewport down

    QTest::newRow("far down, top at the top edge") << 0 << 400 << 0.0 << QStringLiteral("aligned") << 500 << false;
    QTest::newRow("far down, a tenth down") << 0 << 400 << 0.1 << QStringLiteral("aligned") << 500 << false;
    QTest::newRow("far down, bottom at the bottom edge") << 0 << 400 << 1.0 << QStringLiteral("aligned") << 500 << false;
    QTest::newRow("back up, a tenth down") << 600 << 20 << 0.1 << QStringLiteral("aligned") << 500 << false;
    QTest::newRow("a text row, a twentieth down") << 100 << 143 << 0.05 << QStringLiteral("aligned") << 500 << false;
    QTest::newRow("the last row cannot reach the top: the end") << 0 << 999 << 0.0 << QStringLiteral("end") << 500 << false;
    QTest::newRow("a move within one frame lands as well") << 0 << 400 << 0.1 << QStringLiteral("aligned") << 10 << false;
    QTest::newRow("the first row cannot reach the bottom: the start") << 300 << 0 << 1.0 << QStringLiteral("start") << 500 << false;
    // Estimated at half its height until it is laid out: the line holds all the same.
    QTest::newRow("by its top, far down, a twentieth down") << 0 << 400 << 0.05 << QStringLiteral("aligned") << 500 << true;
    QTest::newRow("by its top, a text row") << 100 << 143 << 0.05 << QStringLiteral("aligned") << 500 << true;
    QTest::newRow("by its top, back up") << 600 << 20 << 0.3 << QStringLiteral("aligned") << 350 << true;
    QTest::newRow("by its top, the last row: the end") << 0 << 999 << 0.05 << QStringLiteral("end") << 500 << true;
}

void TestVirtualList::animateToItemLandsWhereAsked()
{
    QFETCH(int, from);
    QFETCH(int, row);
    QFETCH(double, alignment);
    QFETCH(QString, expected);
    QFETCH(int, duration);
    QFETCH(bool, byTop);
    ManualClock clock;
    TestListSource source(mixedHeights(1000), 0.5); // estimates far off: the target moves on the way
    ListWindow w(&source);
    VirtualList *list = w.list;
    list->jumpTo(list->rowTop(from));
    const double start = list->offset();
    const double guess = list->rowTop(row);
    if (byTop)
        list->animateToItemTop(row, alignment, duration, QEasingCurve(QEasingCurve::OutCubic));
    else
        w.handle.animateToItem(row, alignment, duration, QEasingCurve(QEasingCurve::OutCubic));
    QCOMPARE(list->offset(), start); // nothing moves before the clock does
    clock.advance(100);
    const double early = list->offset();
    QVERIFY(early != start);
    QCOMPARE(list->isAnimating(), duration > 100);
    QVERIFY((early - start) * (guess - start) > 0); // on its way towards the row
    for (int i = 0; i < 40 && list->isAnimating(); ++i)
        clock.advance(16);
    QVERIFY(!list->isAnimating());

    QWidget *target = list->rowWidget(row);
    QVERIFY(target);
    const int viewH = int(list->viewportExtent());
    if (expected == u"aligned" && byTop)
        QVERIFY2(std::abs(target->y() - alignment * viewH) <= 1, qPrintable(QString::number(target->y())));
    else if (expected == u"aligned")
        QCOMPARE(target->y(), int(std::lround(alignment * (viewH - target->height()))));
    else if (expected == u"end")
        QCOMPARE(target->y() + target->height() + kFooterHeight + kMargins.bottom(), viewH);
    else
        QCOMPARE(target->y(), kMargins.top() + kHeaderHeight);
    checkLiveRows(*list, source);
    // A wheel turn at rest does not bring the move back.
    wheel(list, -120);
    clock.advance(100);
    QVERIFY(!list->isAnimating());
}

// A new width measures every row again; the rows in view before and after keep their
// widgets (nothing of theirs is bound again), the row at the top edge stays there, and the
// rows come to stand as measured at the new width.
void TestVirtualList::resizeKeepsTheRowsStillInView_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("estimateFactor");
    QTest::newRow("narrower, estimates too low") << 300 << 0.4;
    QTest::newRow("wider, estimates too low") << 560 << 0.4;
    QTest::newRow("narrower, estimates too high") << 300 << 2.5;
    QTest::newRow("wider, exact estimates") << 560 << 1.0;
}

void TestVirtualList::resizeKeepsTheRowsStillInView()
{
    QFETCH(int, width);
    QFETCH(double, estimateFactor);
    // Mostly text rows, whose height follows the width.
    TestListSource source(mixedHeights(300), estimateFactor, true, 60);
    ListWindow w(&source, {420, 640});
    VirtualList *list = w.list;
    list->jumpTo(list->rowTop(143) + 10); // a text row cut by the top edge
    QHash<int, QWidget *> before;
    for (int row = 0; row < source.rowCount(); ++row)
        if (QWidget *widget = list->rowWidget(row))
            before.insert(row, widget);
    const int binds = source.binds;
    const double shift = list->offset() - list->rowTop(143);

    list->resize(width, 640);
    QCoreApplication::processEvents();

    int fresh = 0;
    for (int row = 0; row < source.rowCount(); ++row) {
        QWidget *widget = list->rowWidget(row);
        if (!widget)
            continue;
        if (before.contains(row))
            QCOMPARE(widget, before.value(row));
        else
            ++fresh;
    }
    QCOMPARE(source.binds - binds, fresh);
    QVERIFY(std::abs(list->offset() - list->rowTop(143) - shift) <= 1);
    checkLiveRows(*list, source);
}

void TestVirtualList::handleNotifiesAndRemembersItsOffset()
{
    ManualClock clock;
    TestListSource source(mixedHeights(300), 1.0, false);
    ListScrollHandle handle;
    QSignalSpy scrolled(&handle, &ListScrollHandle::scrolled);
    QSignalSpy attached(&handle, &ListScrollHandle::attachedChanged);
    QList<double> offsets;
    connect(&handle, &ListScrollHandle::scrolled, &handle, [&] { offsets.append(handle.offset()); });
    auto window = test::shownWindow({420, 640});
    {
        auto *list = new VirtualList(window.get());
        list->setGeometry(0, 0, 420, 640);
        list->show();
        list->setSource(&source);
        list->setScrollHandle(&handle);
        QVERIFY(handle.attached());
        QCOMPARE(attached.count(), 1);
        QCOMPARE(handle.maxExtent(), list->contentHeight() - list->viewportExtent());
        offsets.clear();

        handle.jumpTo(250);
        QCOMPARE(offsets, QList<double>{250});
        handle.jumpTo(250); // no change, no notification
        QCOMPARE(offsets.size(), 1);
        handle.jumpTo(1e9); // clamped to the end
        QCOMPARE(handle.offset(), handle.maxExtent());
        QCOMPARE(offsets.last(), handle.maxExtent());

        // An animated move tells every frame, and ends where asked.
        offsets.clear();
        handle.animateTo(1000, 200, QEasingCurve(QEasingCurve::Linear));
        for (int i = 0; i < 20 && list->isAnimating(); ++i)
            clock.advance(16);
        QVERIFY(offsets.size() >= 10);
        QCOMPARE(offsets.last(), 1000.0);
        QVERIFY(std::is_sorted(offsets.rbegin(), offsets.rend())); // moving up all the way

        // A second list takes the handle over from the first.
        auto *other = new VirtualList(window.get());
        other->setSource(&source);
        other->setScrollHandle(&handle);
        QCOMPARE(list->scrollHandle(), nullptr);
        QCOMPARE(handle.list(), other);
        other->setScrollHandle(nullptr);
        QVERIFY(!handle.attached());
        list->setScrollHandle(&handle);
        delete other;
        delete list;
    }
    QVERIFY(!handle.attached());
    QCOMPARE(handle.offset(), 1000.0); // remembered from the list that went
    handle.animateToItem(3, 0, 100, QEasingCurve()); // nothing to move
    handle.jumpTo(420);
    auto *next = new VirtualList(window.get());
    next->setGeometry(0, 0, 420, 640);
    next->show();
    next->setSource(&source);
    next->setScrollHandle(&handle);
    QCOMPARE(next->offset(), 420.0); // starts where the handle stood
    delete next;
}

void TestVirtualList::dragDropsTheFocusAndScrolls_data()
{
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("focusKept");
    QTest::newRow("a drag upwards") << -200 << false;
    QTest::newRow("a short drag past the threshold") << -(QApplication::startDragDistance() + 2) << false;
    QTest::newRow("a click") << 0 << true;
    QTest::newRow("a drag downwards at the top") << 120 << false;
}

void TestVirtualList::dragDropsTheFocusAndScrolls()
{
    QFETCH(int, dy);
    QFETCH(bool, focusKept);
    auto window = test::shownWindow({420, 700});
    auto *search = new QLineEdit(window.get());
    search->setGeometry(0, 0, 420, 40);
    search->show();
    TestListSource source(mixedHeights(100), 1.0, false);
    auto *list = new VirtualList(window.get());
    list->setGeometry(0, 60, 420, 640);
    list->show();
    list->setSource(&source);
    window->activateWindow();
    search->setFocus();
    QTRY_VERIFY(search->hasFocus());
    QSignalSpy started(list, &VirtualList::userScrollStarted);
    const QPoint from(200, 400);
    test::drag(window.get(), from, from + QPoint(0, dy));
    QCOMPARE(search->hasFocus(), focusKept);
    QCOMPARE(started.count(), focusKept ? 0 : 1); // once per drag, however many moves
    QCOMPARE(list->offset(), double(std::max(0, -dy)));
}

void TestVirtualList::releasedDragsGlideOn_data()
{
    QTest::addColumn<int>("dy");        // the pointer's move
    QTest::addColumn<int>("stepMs");    // between the drag's events
    QTest::addColumn<int>("holdMs");    // still before the release
    QTest::addColumn<int>("glide");     // -1: farther up the list, 1: farther down, 0: stops
    QTest::newRow("a quick throw upwards glides down the list") << -240 << 16 << 16 << 1;
    QTest::newRow("a quick throw downwards glides back up") << 240 << 16 << 16 << -1;
    QTest::newRow("a slow drag stops where it is let go") << -60 << 100 << 16 << 0;
    QTest::newRow("held still before the release: no throw") << -240 << 16 << 200 << 0;
}

// A drag released while the pointer moves throws the list on, slowing to a stop; a press
// catches it.
void TestVirtualList::releasedDragsGlideOn()
{
    QFETCH(int, dy);
    QFETCH(int, stepMs);
    QFETCH(int, holdMs);
    QFETCH(int, glide);
    kelvra::test::ManualAnimationClock clock;
    TestListSource source(mixedHeights(200), 1.0, false);
    ListWindow w(&source);
    w.list->jumpTo(2000);
    QWindow *handle = w.window->windowHandle();
    const QPoint from(200, 300);
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(handle, from + QPoint(0, dy * i / 6), stepMs);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy), holdMs);
    const double released = w.list->offset();
    QCOMPARE(released, 2000.0 - dy);
    clock.advance(100);
    const double early = w.list->offset();
    clock.advance(2000);
    const double rest = w.list->offset();
    if (glide == 0) {
        QCOMPARE(rest, released);
        return;
    }
    QVERIFY2((rest - released) * glide > 100, qPrintable(QStringLiteral("%1 → %2").arg(released).arg(rest)));
    // Slowing down: the first tenth of a second covers a good part of the way.
    QVERIFY((early - released) * glide > 0.2 * (rest - released) * glide);

    // Thrown again, a press catches it at once.
    w.list->jumpTo(2000);
    QTest::mousePress(handle, Qt::LeftButton, {}, from, 500);
    for (int i = 1; i <= 6; ++i)
        QTest::mouseMove(handle, from + QPoint(0, dy * i / 6), stepMs);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(0, dy), holdMs);
    clock.advance(100);
    QTest::mousePress(handle, Qt::LeftButton, {}, from, 16);
    const double caught = w.list->offset();
    clock.advance(1000);
    QCOMPARE(w.list->offset(), caught);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from, 16);
}

void TestVirtualList::pullToRefreshWorksAtTheTop()
{
    TestListSource source(mixedHeights(50), 1.0, false);
    ListWindow w(&source);
    int refreshed = 0;
    auto *pull = PullToRefresh::attach(w.list, [&refreshed]() -> QCoro::Task<> {
        ++refreshed;
        co_return;
    });
    QSignalSpy finished(pull, &PullToRefresh::refreshFinished);
    test::drag(w.window.get(), {200, 100}, {200, 100 + int(PullToRefresh::kThreshold * 3)});
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(refreshed, 1);
    QCOMPARE(w.list->offset(), 0.0);
    QTRY_COMPARE(pull->pullDistance(), 0.0); // the indicator settles back
    // Away from the top a drag down only scrolls.
    w.list->jumpTo(300);
    test::drag(w.window.get(), {200, 100}, {200, 200});
    QCOMPARE(w.list->offset(), 200.0);
    QCOMPARE(pull->pullDistance(), 0.0);
    QCOMPARE(refreshed, 1);
}

void TestVirtualList::scrolledPixelsMatchAFreshPicture_data()
{
    QTest::addColumn<QColor>("background");
    QTest::newRow("transparent: every frame painted again") << QColor();
    QTest::newRow("a background colour: drawn pixels moved") << QColor(0x1A, 0x1A, 0x1A);
}

// What the window shows after many small scrolls (the window's own pixels, as the screen has
// them) is what a fresh paint of the same state gives: moved pixels land where rows are.
void TestVirtualList::scrolledPixelsMatchAFreshPicture()
{
    QFETCH(QColor, background);
    TestListSource source(mixedHeights(200), 0.5);
    ListWindow w(&source);
    w.list->setBackgroundColor(background);
    QCoreApplication::processEvents();
    QScreen *screen = w.window->screen();
    const auto shown = [&] { return screen->grabWindow(w.window->winId()).toImage().convertToFormat(QImage::Format_RGB32); };
    const auto fresh = [&] { return w.window->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const int steps[] = {37, 37, 5, 120, -53, 600, 1, -300, 37, 37};
    for (int i = 0; i < 30; ++i) {
        w.list->jumpTo(w.list->offset() + steps[i % 10] + 0.4);
        QCoreApplication::sendPostedEvents();
        if (i % 5 == 4) {
            QCoreApplication::processEvents();
            QCOMPARE(shown(), fresh());
        }
    }
    if (background.isValid()) {
        // The spacing between two live rows shows the colour.
        QWidget *a = w.list->rowWidget(w.list->liveRowCount() > 0 ? source.bound.begin().value() : 0);
        QVERIFY(a);
        const QPoint gap = a->mapTo(w.window.get(), QPoint(10, a->height() + kSpacing / 2));
        if (gap.y() >= 0 && gap.y() < w.window->height())
            QCOMPARE(shown().pixelColor(gap), background);
    }
}

void TestVirtualList::tabBringsTheFocusedFieldIntoView_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("target");
    // Row 3's field (550 … 590) is in view at both offsets; row 4's (700 … 740) ends past the
    // bottom edge at offset 0, row 2's (400 … 440) starts above the top edge at offset 420.
    QTest::newRow("Tab to a field cut by the bottom edge") << true << 0.0 << 4;
    QTest::newRow("Shift+Tab to a field cut by the top edge") << false << 420.0 << 2;
}

void TestVirtualList::tabBringsTheFocusedFieldIntoView()
{
    QFETCH(bool, forward);
    QFETCH(double, offset);
    QFETCH(int, target);
    FieldRows source;
    auto window = test::shownWindow({420, 640});
    auto *list = new VirtualList(window.get());
    list->setGeometry(0, 0, 420, 640);
    list->show();
    list->setSource(&source);
    window->activateWindow();
    list->jumpTo(offset);
    auto *start = list->rowWidget(3)->findChild<QLineEdit *>();
    QVERIFY(start);
    const double before = list->offset();
    start->setFocus();
    QTRY_VERIFY(start->hasFocus());
    QCOMPARE(list->offset(), before); // focus alone moves nothing
    QTest::keyClick(start, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QWidget *field = list->rowWidget(target)->findChild<QLineEdit *>();
    QTRY_VERIFY(field->hasFocus());
    const QRect box(field->mapTo(list->viewport(), QPoint(0, 0)), field->size());
    QVERIFY2(box.top() >= 0 && box.bottom() < list->viewport()->height(),
             qPrintable(QStringLiteral("field at %1 … %2").arg(box.top()).arg(box.bottom())));
}

// A row that rebuilds the part that had the keyboard focus (a card replaced after a tap
// on its button) hides it; Qt then hands the focus on to the next field in the chain,
// wherever that lies. That is no move of the student's: the list stays where it was.
void TestVirtualList::focusHandedOnFromAHiddenWidgetMovesNothing()
{
    FieldRows source;
    auto window = test::shownWindow({420, 640});
    auto *list = new VirtualList(window.get());
    list->setGeometry(0, 0, 420, 640);
    list->show();
    list->setSource(&source);
    window->activateWindow();
    list->jumpTo(900);
    QCoreApplication::processEvents();
    const double before = list->offset();
    // Row 7's field (1150 … 1190) is in view; row 5's (850 … 890) lives in the overscan
    // above the top edge, and comes next in the focus chain.
    QVERIFY(list->rowWidget(5) && list->rowWidget(7));
    auto *above = list->rowWidget(5)->findChild<QLineEdit *>();
    auto *focused = list->rowWidget(7)->findChild<QLineEdit *>();
    QVERIFY(above && focused);
    QWidget::setTabOrder(focused, above);
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    focused->hide();
    QTRY_VERIFY(above->hasFocus());
    QCOMPARE(list->offset(), before);
}

KELVRA_TEST_CLASS(TestVirtualList)
#include "tst_virtual_list.moc"
