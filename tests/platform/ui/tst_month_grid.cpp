// The kit's month grid with a range that starts and ends inside months: weeks laid out
// from the first weekday, the days outside the range built disabled with no marker and
// no tap, no paging beyond the range by chevron or swipe, and a tap on an enabled day
// reported with the tapped day.

#include "platform/ui/month_grid.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QTest>

using namespace kelvra::ui;

namespace {

struct GridLog {
    QList<QDate> taps;
    QList<QDate> pages;
    QList<QDate> disabledBuilt;
    QList<QDate> markers;
};

std::unique_ptr<MonthGrid> makeGrid(QWidget *parent, GridLog &log)
{
    MonthGridOptions options{.firstDay = QDate(2026, 3, 10), .lastDay = QDate(2026, 5, 20)};
    auto grid = std::make_unique<MonthGrid>(options, parent);
    grid->dayBuilder = [&log](const MonthGridDay &day, QWidget *p) {
        if (day.disabled)
            log.disabledBuilt << day.date;
        return new QWidget(p);
    };
    grid->markerBuilder = [&log](QDate day, QWidget *p) -> QWidget * {
        log.markers << day;
        return day.day() % 5 == 0 ? new QWidget(p) : nullptr;
    };
    grid->onDaySelected = [&log](QDate selected, QDate focused) {
        QCOMPARE(selected, focused);
        log.taps << selected;
    };
    grid->onPageChanged = [&log](QDate focused) { log.pages << focused; };
    grid->resize(7 * 50, grid->heightForWidth(7 * 50));
    return grid;
}

} // namespace

class TestMonthGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void weeksAndDisabledDays()
    {
        auto window = test::shownWindow({400, 500});
        GridLog log;
        auto grid = makeGrid(window.get(), log);
        grid->setFocusedDay(QDate(2026, 3, 12));
        grid->show();
        // March 2026 begins on a Sunday: the 1st sits in the last column, six weeks in all.
        QCOMPARE(grid->dayRect(QDate(2026, 3, 1)).left(), 6 * 50);
        QCOMPARE(grid->dayRect(QDate(2026, 3, 2)).left(), 0);
        QCOMPARE(grid->weekCount(), 6);
        QVERIFY(grid->dayRect(QDate(2026, 4, 1)).isEmpty()); // no days of the next month
        QCOMPARE(log.disabledBuilt.size(), 9);                // 1 to 9 March
        QVERIFY(!log.markers.contains(QDate(2026, 3, 5)));
        QVERIFY(!grid->marker(QDate(2026, 3, 5)));
        QVERIFY(grid->marker(QDate(2026, 3, 15)));

        test::click(window.get(), grid->mapTo(window.get(), grid->dayRect(QDate(2026, 3, 5)).center()));
        test::click(window.get(), grid->mapTo(window.get(), grid->dayRect(QDate(2026, 3, 11)).center()));
        QCOMPARE(log.taps, QList<QDate>{QDate(2026, 3, 11)});
    }

    void pagingStaysInRange()
    {
        auto window = test::shownWindow({400, 500});
        GridLog log;
        auto grid = makeGrid(window.get(), log);
        grid->setFocusedDay(QDate(2026, 3, 12));
        grid->show();
        const auto at = [&](QRect r) { return grid->mapTo(window.get(), r.center()); };
        test::click(window.get(), at(grid->previousRect()));
        QCOMPARE(grid->shownMonth(), QDate(2026, 3, 1));
        // A swipe to the left brings the next month, whose focus is its first day.
        const QPoint mid = at(grid->dayRect(QDate(2026, 3, 18)));
        test::drag(window.get(), mid, mid - QPoint(120, 0));
        QCOMPARE(grid->shownMonth(), QDate(2026, 4, 1));
        test::click(window.get(), at(grid->nextRect()));
        test::click(window.get(), at(grid->nextRect()));
        QCOMPARE(grid->shownMonth(), QDate(2026, 5, 1));
        QCOMPARE(log.pages, (QList<QDate>{QDate(2026, 4, 1), QDate(2026, 5, 1)}));
        QVERIFY(!grid->canPage(1));
        // The way back lands on the first day of the range, not before it.
        QVERIFY(grid->page(-2));
        QCOMPARE(grid->focusedDay(), QDate(2026, 3, 10));
    }
};

KELVRA_TEST_CLASS(TestMonthGrid)
#include "tst_month_grid.moc"
