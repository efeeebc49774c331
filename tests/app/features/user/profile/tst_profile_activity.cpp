// The activity section on the fixed study-day clock (Wednesday 2026-03-11, so this Monday
// is 2026-03-09): the heat map's calendar arithmetic, colours, hit-testing with its gaps,
// tooltip texts and the repaint rule, the whole grid under a zone with a daylight-saving
// change, and the XP chart's average, labels, gold bar, spline and trackball.

#include "features/user/profile/widgets/activity/heatmap_calendar.h"
#include "features/user/profile/widgets/activity/heatmap_day_grid.h"
#include "features/user/profile/widgets/activity/heatmap_grid_painter.h"
#include "features/user/profile/widgets/activity/heatmap_labels.h"
#include "features/user/profile/widgets/activity/profile_activity_heatmap.h"
#include "features/user/profile/widgets/activity/profile_xp_chart.h"
#include "platform/async/clock.h"
#include "platform/ui/cartesian_geometry.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "profile_test_support.h"
#include "profile_view_support.h"
#include "support/multi_test.h"

#include <QScrollBar>
#include <QTest>
#include <ctime>

using namespace kelvra;
using namespace kelvra::test;

namespace {
// Weeks run Monday to Sunday, so in a grid whose last column starts at kActMonday, today is row 2.
// Both dates only hold while profileNow() falls on this day; firstMondayAndPeriod checks that
// through c.today.
const QDate kActToday(2026, 3, 11);
const QDate kActMonday(2026, 3, 9);

// Counts backwards from today: 0 is today, 2 is this Monday, and 3 is already Sunday 8 March in
// the week before.
XpDayPoint actPoint(int daysBack, qint64 xp)
{
    return {kActToday.addDays(-daysBack), xp};
}

// The machine's zone for one scope (the clock's instant stays).
class ZoneScope {
public:
    // Both members read the old state before the body overwrites TZ. The C library keeps the zone
    // it has parsed, so tzset() must follow the change for local-time calls to see it.
    explicit ZoneScope(const char *zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        // An unset TZ and an empty one both read back as empty bytes but do not mean the same to
        // the C library, so the flag decides between restoring the value and removing the
        // variable.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};
} // namespace

// Lets a point list travel through a QVariant, which is how QTest stores the columns that QFETCH
// reads back. The macro has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<kelvra::XpDayPoint>)

class TestProfileHeatmap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init and cleanup around each test function and each data row, so no row inherits
    // a clock from the one before.
    void init() { m_clock = std::make_unique<ScopedFixedClock>(profileNow()); }
    // Resetting here ends the old clock before the next init constructs its own; assigning over a
    // live one would build the new clock first and destroy the old one after it.
    void cleanup() { m_clock.reset(); }

    void firstMondayAndPeriod_data()
    {
        QTest::addColumn<QList<XpDayPoint>>("points");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QString>("label");
        // The floor is 51 weeks before this Monday: 9 March 2026 minus 357 days is 17 March 2025,
        // which makes 52 columns with the current week.
        QTest::newRow("empty: 51 weeks back") << QList<XpDayPoint>{} << QDate(2025, 3, 17) << "Último ano";
        QTest::newRow("starts this week") << QList<XpDayPoint>{actPoint(1, 40)} << kActMonday << "Desde 9 mar";
        // The label's wording depends on the days from the first Monday to today: 12 January is 58
        // days back and still names the day, 5 January is 65 back and names month and year. The
        // two rows also list their points in opposite orders, so the earliest date must be
        // searched for, not taken from either end.
        QTest::newRow("58 days: day and month") << QList<XpDayPoint>{{QDate(2026, 1, 14), 5}, actPoint(0, 9)} << QDate(2026, 1, 12)
                                                << "Desde 12 jan";
        QTest::newRow("65 days: month and year") << QList<XpDayPoint>{actPoint(0, 9), {QDate(2026, 1, 7), 5}} << QDate(2026, 1, 5)
                                                 << "Desde jan 2026";
        QTest::newRow("older than the floor") << QList<XpDayPoint>{{QDate(2024, 1, 1), 5}} << QDate(2025, 3, 17) << "Último ano";
    }
    void firstMondayAndPeriod()
    {
        QFETCH(QList<XpDayPoint>, points);
        QFETCH(QDate, first);
        QFETCH(QString, label);
        const HeatmapCalendar c = HeatmapCalendar::of(points);
        QCOMPARE(c.today, kActToday);
        QCOMPARE(c.firstMonday(), first);
        QCOMPARE(c.periodLabel(), label);
    }

    void formatXp_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1.0K";
        QTest::newRow("12345") << qint64(12345) << "12.3K";
        // The unit is picked before rounding: 999999 is still below a million, so it stays in K,
        // and 999.999 to one decimal becomes 1000.0.
        QTest::newRow("999999") << qint64(999999) << "1000.0K";
        QTest::newRow("1000000") << qint64(1000000) << "1.0M";
        // 2.55 has no exact double; the nearest one lies slightly below it, so one decimal gives
        // 2.5 and not 2.6.
        QTest::newRow("2550000") << qint64(2550000) << "2.5M";
    }
    void formatXp()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(HeatmapCalendar::formatXp(n), text);
    }

    // Repeats count in the totals and the active days; the later one alone is drawn.
    void totalsAndRepeats()
    {
        // The day with 0 XP is not active, which leaves one day and the singular wording.
        const HeatmapCalendar one = HeatmapCalendar::of({actPoint(3, 40), actPoint(2, 0)});
        QCOMPARE(one.headerText(), QStringLiteral("Um dia ativo · 40 XP"));
        const HeatmapCalendar none = HeatmapCalendar::of({});
        QCOMPARE(none.headerText(), QStringLiteral("0 dias ativos · 0 XP"));
        // 700 + 500 + 900 = 2100, shown as 2.1K, and yesterday's two entries count as two active
        // days. The 2024 entry is older than the first drawn week but still enters the totals.
        const HeatmapCalendar repeats = HeatmapCalendar::of({actPoint(1, 700), actPoint(1, 500), {QDate(2024, 5, 1), 900}});
        QCOMPARE(repeats.headerText(), QStringLiteral("3 dias ativos · 2.1K XP"));
        QCOMPARE(repeats.xpByDay->value(kActToday.addDays(-1)), 500);
        // The maximum also comes from all points, so a day too old to be drawn can set the scale
        // for the colours.
        QCOMPARE(repeats.highestDay, 900);
    }

    void cellAndWeeks_data()
    {
        QTest::addColumn<QList<XpDayPoint>>("points");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("cell");
        QTest::addColumn<int>("weeks");
        const QList<XpDayPoint> year{{QDate(2024, 1, 1), 5}};
        const QList<XpDayPoint> thisWeek{actPoint(0, 5)};
        // Without a usable width the calendar falls back to the smallest cell and the full 52
        // weeks.
        QTest::newRow("no width") << year << 0.0 << 14.0 << 52;
        // 29 px go to the left of the columns and each column takes cell plus 3. At 900 a full
        // year would get 871 / 52 - 3 = 13.75, below the minimum of 14, so the cell stays 14 and
        // 871 / 17 leaves room for 51 whole columns.
        QTest::newRow("a year at 900: 14, the 51 newest weeks") << year << 900.0 << 14.0 << 51;
        QTest::newRow("a year at 1000: cells grow past 14") << year << 1000.0 << (971.0 / 52 - 3) << 52;
        // The width is one pixel short of a 14th column (266 against 267). Below 14 columns the
        // count jumps to 52, because the pane then scrolls instead of cutting weeks off.
        QTest::newRow("13 columns: all 52 in the scroller") << year << 29.0 + 13 * 17 + 16 << 14.0 << 52;
        QTest::newRow("14 columns") << year << 29.0 + 14 * 17 << 14.0 << 14;
        QTest::newRow("30 columns") << year << 29.0 + 30 * 17 + 5 << 14.0 << 30;
        // With a single week to show the cell stops at its upper limit of 20. The count is what
        // would fit, not what has data: (800 - 29) / 23 = 33.5, so 33.
        QTest::newRow("one week: 20") << thisWeek << 800.0 << 20.0 << 33;
        QTest::newRow("one week, narrow: 20 still") << thisWeek << 60.0 << 20.0 << 52;
    }
    void cellAndWeeks()
    {
        QFETCH(QList<XpDayPoint>, points);
        QFETCH(qreal, width);
        QFETCH(qreal, cell);
        QFETCH(int, weeks);
        const HeatmapCalendar c = HeatmapCalendar::of(points);
        QCOMPARE(c.cellForWidth(width), cell);
        // weeksForWidth takes the step from column to column, so the 3 px gap is added to the cell
        // first.
        QCOMPARE(HeatmapCalendar::weeksForWidth(width, c.cellForWidth(width) + 3), weeks);
    }

    void weekList()
    {
        const HeatmapCalendar year = HeatmapCalendar::of({{QDate(2024, 1, 1), 5}});
        // The argument is the number of columns wanted, counted back from the current week: 30
        // columns reach 29 weeks behind this Monday.
        const QList<QDate> thirty = year.buildWeeks(30);
        QCOMPARE(thirty.size(), 30);
        QCOMPARE(thirty.last(), kActMonday);
        QCOMPARE(thirty.first(), kActMonday.addDays(-29 * 7));
        QCOMPARE(year.buildWeeks(52).first(), year.firstMonday());
        // A later first Monday cuts the list; this week alone gives one column.
        const HeatmapCalendar recent = HeatmapCalendar::of({actPoint(16, 5)});
        // Sixteen days back is Monday 23 February, so three columns exist although 30 were asked
        // for. Asking for more never adds weeks before the first point's week.
        QCOMPARE(recent.buildWeeks(30), (QList<QDate>{QDate(2026, 2, 23), QDate(2026, 3, 2), kActMonday}));
        QCOMPARE(HeatmapCalendar::of({actPoint(0, 5)}).buildWeeks(52), QList<QDate>{kActMonday});
    }

    void colourSteps_data()
    {
        QTest::addColumn<qint64>("xp");
        QTest::addColumn<qint64>("highest");
        QTest::addColumn<QRgb>("argb");
        // The accent carries no alpha byte; each row puts its own on top. The shifted numbers are
        // unsigned because 140 << 24 does not fit a signed 32-bit int.
        const QRgb accent = 0x8B45A3;
        // Only exactly 0 XP takes the opaque empty colour. Any other amount is a shade of the
        // accent, chosen by its share of the highest day.
        QTest::newRow("no XP") << qint64(0) << qint64(100) << QRgb(0xFF2A2A35);
        // When no day is above zero the highest is 0, and the share has no meaningful divisor. A
        // negative day must then land on the faintest step, not on the empty colour or a strong
        // one.
        QTest::newRow("only negative days") << qint64(-5) << qint64(0) << QRgb((77u << 24) | accent);
        QTest::newRow("under a fifth") << qint64(19) << qint64(100) << QRgb((77u << 24) | accent);
        // Each threshold belongs to the step above it: 20 of 100 is 0.2 and already gets alpha
        // 140, while 19 keeps 77. The same holds at 0.45 and 0.7.
        QTest::newRow("a fifth") << qint64(20) << qint64(100) << QRgb((140u << 24) | accent);
        QTest::newRow("under 0.45") << qint64(44) << qint64(100) << QRgb((140u << 24) | accent);
        QTest::newRow("0.45") << qint64(45) << qint64(100) << QRgb((191u << 24) | accent);
        QTest::newRow("0.7") << qint64(70) << qint64(100) << QRgb(0xFF000000u | accent);
        QTest::newRow("the highest day") << qint64(100) << qint64(100) << QRgb(0xFF000000u | accent);
    }
    void colourSteps()
    {
        QFETCH(qint64, xp);
        QFETCH(qint64, highest);
        QFETCH(QRgb, argb);
        HeatmapGridPainter painter;
        painter.highestDay = highest;
        QCOMPARE(painter.color(xp).rgba(), argb);
    }

    // The gap right of and below a square belongs to it; nothing outside the weeks.
    void hitTesting_data()
    {
        // Positions are relative to the top-left square, not to the widget, and the step is 14 + 3
        // = 17. The result is (column, row) with Monday as row 0.
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QPoint>("cell");
        QTest::newRow("top-left") << QPointF(0, 0) << QPoint(0, 0);
        QTest::newRow("in the gap to the right") << QPointF(16.9, 5) << QPoint(0, 0);
        QTest::newRow("next column") << QPointF(17, 5) << QPoint(1, 0);
        QTest::newRow("in the gap below") << QPointF(3, 16.99) << QPoint(0, 0);
        QTest::newRow("Sunday row") << QPointF(3, 7 * 17 - 0.5) << QPoint(0, 6);
        QTest::newRow("below Sunday") << QPointF(3, 7 * 17) << QPoint(-1, -1);
        QTest::newRow("right of the last week") << QPointF(3 * 17, 3) << QPoint(-1, -1);
        // A plain cast to int would turn -0.5 / 17 into column 0, so negative positions have to be
        // refused or floored.
        QTest::newRow("left of the grid") << QPointF(-0.5, 3) << QPoint(-1, -1);
    }
    void hitTesting()
    {
        QFETCH(QPointF, at);
        QFETCH(QPoint, cell);
        HeatmapDayGrid grid;
        grid.setInputs(HeatmapGridPainter{{kActMonday.addDays(-14), kActMonday.addDays(-7), kActMonday}, kActToday, {}, 0, 14, 3}, 8.5);
        // The grid reports a miss as an empty optional; (-1, -1) stands for that in the table, as
        // no real cell has negative indices.
        QCOMPARE(grid.cellAt(at).value_or(QPoint(-1, -1)), cell);
    }

    void tooltipTexts_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QString>("text");
        QTest::newRow("today with XP") << QPoint(1, 2) << "qua, 11 de mar de 2026\n120 XP";
        // No entry for a past day reads as no activity, whereas a day after today gets no second
        // line at all, since nothing can be said about it yet.
        QTest::newRow("a day without points") << QPoint(1, 0) << "seg, 9 de mar de 2026\nSem atividade";
        QTest::newRow("a future day: the date alone") << QPoint(1, 3) << "qui, 12 de mar de 2026";
        QTest::newRow("last week, the later repeat") << QPoint(0, 6) << "dom, 8 de mar de 2026\n30 XP";
    }
    void tooltipTexts()
    {
        QFETCH(QPoint, cell);
        QFETCH(QString, text);
        // Three days back is Sunday 8 March, row 6 of the first column. It is given twice, and the
        // tooltip must show 30, the later value, not 10 or the sum of 40.
        const HeatmapCalendar c = HeatmapCalendar::of({actPoint(0, 120), actPoint(3, 10), actPoint(3, 30)});
        HeatmapDayGrid grid;
        grid.setInputs(HeatmapGridPainter{{kActMonday.addDays(-7), kActMonday}, c.today, c.xpByDay, c.highestDay, 14, 3}, 8.5);
        QCOMPARE(grid.message(cell), text);
    }

    void repaintRule()
    {
        // The map is held by shared pointer, so the rule has two levels: a different object alone
        // must not cause a repaint, only different content may.
        const auto map = std::make_shared<HeatmapXpMap>(HeatmapXpMap{{kActToday, 10}, {kActMonday, 5}});
        const HeatmapGridPainter base{{kActMonday}, kActToday, map, 10, 14, 3};
        HeatmapGridPainter same = base;
        QVERIFY(!same.shouldRepaint(base));
        same.xpByDay = std::make_shared<HeatmapXpMap>(*map); // equal content, other object
        QVERIFY(!same.shouldRepaint(base));
        HeatmapGridPainter changed = base;
        changed.xpByDay = std::make_shared<HeatmapXpMap>(HeatmapXpMap{{kActToday, 10}, {kActMonday, 6}});
        QVERIFY(changed.shouldRepaint(base));
        HeatmapGridPainter moved = base;
        // Same size and same values, but one entry sits on another date. A comparison that looked
        // only at the XP amounts would miss it.
        moved.xpByDay = std::make_shared<HeatmapXpMap>(HeatmapXpMap{{kActToday, 10}, {kActMonday.addDays(1), 5}});
        QVERIFY(moved.shouldRepaint(base));
        HeatmapGridPainter bigger = base;
        bigger.cell = 15;
        QVERIFY(bigger.shouldRepaint(base));
        HeatmapGridPainter later = base;
        later.today = kActToday.addDays(1);
        QVERIFY(later.shouldRepaint(base));
        // One more week in front shifts all squares a column to the right even though no XP
        // changed, so the week list belongs to the comparison.
        HeatmapGridPainter wider = base;
        wider.weeks.prepend(kActMonday.addDays(-7));
        QVERIFY(wider.shouldRepaint(base));
    }

    // Hovering from cell to cell moves the tooltip and never repaints the squares; an equal
    // series keeps the picture; leaving hides the tooltip.
    void hoverKeepsTheGrid()
    {
        AppMotionScope reduced(true);
        QWidget window;
        window.resize(1200, 400);
        auto *heatmap = new ProfileActivityHeatmap({actPoint(0, 50), actPoint(8, 20)}, &window);
        // The height is asked for at the same width that is set, because cell size and therefore
        // height depend on it.
        heatmap->setGeometry(0, 0, 1200, heatmap->heightForWidth(1200));
        showAndSettle(&window);
        HeatmapDayGrid *grid = heatmap->grid();
        // How often a window is painted while it appears varies between platforms, so the count is
        // taken as a baseline and later compared, not fixed to a number.
        const int renders = grid->gridRenders();
        QVERIFY(renders >= 1);
        const qreal s = grid->step();
        const QPointF origin = grid->cellArea().topLeft();
        // Half a step into column 0 and two and a half steps down is inside Wednesday's square,
        // row 2. cellArea() supplies the offset, since mouse positions are relative to the whole
        // widget.
        QTest::mouseMove(grid, (origin + QPointF(0.5 * s, 2.5 * s)).toPoint());
        QCOMPARE(grid->selected(), std::optional<QPoint>(QPoint(0, 2)));
        QVERIFY(grid->tooltip()->isShown());
        QCOMPARE(grid->tooltip()->showDuration(), std::chrono::milliseconds(2200));
        QVERIFY(grid->tooltip()->hidesLater());
        // The tooltip hangs on the square's corner, not on the pointer, so moves within one square
        // leave it in place.
        QCOMPARE(grid->tooltip()->anchor().topLeft(), (origin + QPointF(0, 2 * s)).toPoint());
        QTest::mouseMove(grid, (origin + QPointF(1.5 * s, 2.5 * s)).toPoint());
        QCOMPARE(grid->selected(), std::optional<QPoint>(QPoint(1, 2)));
        QCOMPARE(grid->tooltip()->text(), grid->message(QPoint(1, 2)));
        // Paint requests are queued; they must be delivered before the count is read, or an
        // unwanted repaint would go unnoticed.
        QCoreApplication::processEvents();
        QCOMPARE(grid->gridRenders(), renders);
        HeatmapGridPainter again = grid->painter();
        // A copied map is equal in content but a new object, as after a rebuild with the same
        // data. The forced repaint below does send a paint event, yet the counter stays, so the
        // squares come from the kept picture.
        again.xpByDay = std::make_shared<HeatmapXpMap>(*again.xpByDay);
        grid->setInputs(again, 8.5);
        grid->repaint();
        QCOMPARE(grid->gridRenders(), renders);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(grid, &leave);
        QCOMPARE(grid->selected(), std::nullopt);
        QVERIFY(!grid->tooltip()->isShown());
    }

    // A grid that loses weeks under its selection drops the selection.
    void shrunkenWeeksClearTheSelection()
    {
        QWidget window;
        auto *grid = new HeatmapDayGrid(&window);
        const QList<QDate> weeks{kActMonday.addDays(-14), kActMonday.addDays(-7), kActMonday};
        grid->setInputs(HeatmapGridPainter{weeks, kActToday, {}, 0, 14, 3}, 8.5);
        showAndSettle(&window);
        // x = 35 lies in the third column (35 / 17 = 2). After mid(1) drops the oldest week only
        // columns 0 and 1 remain, and a selection kept at column 2 would index past the list.
        grid->point(QPointF(2 * 17 + 1, 1), true);
        QCOMPARE(grid->selected(), std::optional<QPoint>(QPoint(2, 0)));
        grid->setInputs(HeatmapGridPainter{weeks.mid(1), kActToday, {}, 0, 14, 3}, 8.5);
        QCOMPARE(grid->selected(), std::nullopt);
    }

    // A pane that holds fewer than 14 columns scrolls over all 52 weeks and starts at the
    // newest.
    void narrowPaneScrollsToTheNewest()
    {
        QWidget window;
        window.resize(300, 400);
        // The 2024 point pushes the first Monday to the 52-week floor. It is not among the drawn
        // weeks but still counts in the header: 5 + 30 = 35 XP on two days.
        auto *heatmap = new ProfileActivityHeatmap({{QDate(2024, 6, 1), 5}, actPoint(0, 30)}, &window);
        heatmap->setGeometry(0, 0, 280, heatmap->heightForWidth(280));
        showAndSettle(&window);
        QCOMPARE(heatmap->grid()->painter().weeks.size(), 52);
        QCOMPARE(heatmap->headerText(), QStringLiteral("2 dias ativos · 35 XP"));
        QCOMPARE(heatmap->periodText(), QStringLiteral("Último ano"));
        QScrollBar *bar = heatmap->scroller()->horizontalScrollBar();
        // The scroll range is known only after layout, hence the waiting check. Requiring a
        // maximum above 0 matters: before layout 0 == 0 would pass without any scrolling.
        QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
        const QStringList months = heatmap->monthRow()->labels();
        QCOMPARE(months.size(), 52);
        // 1 March 2026 is a Sunday: the week of Monday 23 February carries «mar».
        QCOMPARE(months.mid(months.size() - 3), (QStringList{QStringLiteral("mar"), QString(), QString()}));
    }

    // Every cell of the grid is its Monday plus its row in calendar days, and every point
    // is found, also across a daylight-saving change of the machine's zone.
    void wholeGridAcrossDaylightSaving()
    {
        // The zone is declared before the clock, so the clock is destroyed first, while the zone
        // is still in force.
        ZoneScope zone("Europe/Berlin");
        ScopedFixedClock clock(QDateTime(QDate(2026, 4, 1), QTime(15, 0), Qt::UTC)); // after 29 March
        QList<XpDayPoint> points;
        // The XP encodes the distance from today: 1 April has 1 XP, 29 March has 4, and 1
        // February, the oldest, has 60. A cell that is one day off therefore shows a wrong number,
        // not just a wrong date.
        for (int d = 0; d < 60; ++d)
            points.append({QDate(2026, 4, 1).addDays(-d), qint64(d + 1)});
        const HeatmapCalendar c = HeatmapCalendar::of(points);
        HeatmapDayGrid grid;
        grid.setInputs(HeatmapGridPainter{c.buildWeeks(52), c.today, c.xpByDay, c.highestDay, 14, 3}, 8.5);
        const QList<QDate> weeks = grid.painter().weeks;
        for (int i = 0; i < weeks.size(); ++i) {
            QCOMPARE(weeks[i].dayOfWeek(), int(Qt::Monday));
            for (int j = 0; j < 7; ++j) {
                const QDate day = grid.dateOf(QPoint(i, j));
                // In Berlin 29 March 2026 has only 23 hours. Going back 24 hours from midnight on
                // 30 March lands at 23:00 on the 28th and skips the 29th, so dates must be stepped
                // as calendar days.
                QCOMPARE(day, weeks[0].addDays(7 * i + j));
                // The first column starts on Monday 26 January, before the oldest point, and the
                // last one runs past today; those cells have no XP line to compare.
                if (day <= c.today && day > c.today.addDays(-60))
                    QVERIFY2(grid.message(QPoint(i, j)).endsWith(QLatin1Char('\n') + QString::number(day.daysTo(c.today) + 1)
                                                                 + QStringLiteral(" XP")),
                             qPrintable(grid.message(QPoint(i, j))));
            }
        }
        QCOMPARE(grid.message(QPoint(weeks.indexOf(QDate(2026, 3, 23)), 6)), QStringLiteral("dom, 29 de mar de 2026\n4 XP"));
        QCOMPARE(grid.message(QPoint(weeks.indexOf(QDate(2026, 3, 30)), 0)), QStringLiteral("seg, 30 de mar de 2026\n3 XP"));
    }

private:
    std::unique_ptr<ScopedFixedClock> m_clock;
};

// Chart slots run from oldest to newest, so in a window of n days the day d days back is slot n -
// 1 - d, and today is the last slot.
class TestProfileXpChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_clock = std::make_unique<ScopedFixedClock>(profileNow()); }
    void cleanup() { m_clock.reset(); }

    void movingAverage()
    {
        QList<XpDayPoint> s;
        for (int i = 0; i < 9; ++i)
            s.append({kActToday.addDays(i - 8), qint64(10 * (i + 1))});
        // The series becomes 10, 15, 30, 40 up to 90, so the second mean is an exact half and pins
        // the rounding direction.
        s[1].xp = 15; // 10 and 15: 12.5 rounds up
        QList<qint64> means;
        for (const XpDayPoint &p : ProfileXpChart::movingAverage(s))
            means << p.xp;
        // Each mean covers the day and up to six before it. The start divides by the days there
        // are, as in (10 + 15 + 30) / 3 = 18; from the eighth day the oldest drops out: 345 / 7 =
        // 49.
        QCOMPARE(means, (QList<qint64>{10, 13, 18, 24, 29, 34, 39, 49, 60}));
        QCOMPARE(ProfileXpChart::movingAverage(s).last().day, kActToday);
    }

    void labelsPerWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("30 days: every 8") << 30 << 600 << QList<int>{0, 8, 16, 24};
        QTest::newRow("15 days: every 4") << 15 << 600 << QList<int>{0, 4, 8, 12};
        // An empty list here marks the row that is checked loosely below; it does not say that no
        // label shows.
        QTest::newRow("30 days, too narrow: overlapping ones hidden") << 30 << 90 << QList<int>{};
    }
    void labelsPerWindow()
    {
        QFETCH(int, window);
        QFETCH(int, width);
        QFETCH(QList<int>, shown);
        // Ten points or more give the 30-day window; fewer, recent ones the 15-day one.
        QList<XpDayPoint> mine;
        // Twelve points or five, on either side of the limit of ten that decides the window.
        for (int d = 0; d < (window == 30 ? 12 : 5); ++d)
            mine.append(actPoint(d, 10 + d));
        const XpComparisonData data = XpComparisonData::solo(mine);
        QCOMPARE(data.windowDays(), std::optional<int>(window));
        ui::CartesianChart chart;
        chart.resize(width, 170);
        chart.setSpec(ProfileXpChart::soloSpec(data, QColor(0xFF8B45A3)), false);
        QList<int> visible;
        const QList<bool> flags = chart.visibleLabels();
        for (int i = 0; i < flags.size(); ++i)
            if (flags[i])
                visible << i;
        if (shown.isEmpty()) {
            // Which labels fit at 90 px depends on the font's metrics, so the check only asks that
            // some of the four are dropped and that those left are still multiples of 8.
            QVERIFY(visible.size() < 4 && visible.value(0) == 0);
            for (int k = 1; k < visible.size(); ++k)
                QVERIFY(visible[k] % 8 == 0);
        } else {
            QCOMPARE(visible, shown);
        }
        QCOMPARE(chart.dateLabel(0), kActToday.addDays(-(window - 1)).toString(QStringLiteral("d/MM")));
    }

    // The earliest of two best days is the one gold bar; a window without XP has none.
    void goldBar()
    {
        QList<XpDayPoint> mine{actPoint(9, 80), actPoint(4, 80), actPoint(2, 30)};
        // The seven small entries (10, 13, up to 28 days back) bring the series to ten points and
        // so to the 30-day window, which the slot numbers below rely on.
        for (int d = 10; d < 30; d += 3)
            mine.append(actPoint(d, 5));
        const ui::CartesianChartSpec spec = ProfileXpChart::soloSpec(XpComparisonData::solo(mine), QColor(0xFF8B45A3));
        const QList<QColor> colors = spec.bars->colors;
        QCOMPARE(colors.count(QColor(0xFFECC855)), 1);
        // Both 80 XP days tie; the one nine days back is earlier and sits in slot 20. The one four
        // days back, slot 25, must keep the ordinary bar colour.
        QCOMPARE(colors.indexOf(QColor(0xFFECC855)), 29 - 9);
        QCOMPARE(colors.at(29 - 2), ui::withAlpha(QColor(0xFF8B45A3), 0.75));
        // The only XP lies 40 days back, outside the window. A spec is built only if the data says
        // a chart is shown at all.
        const auto empty = XpComparisonData::solo({actPoint(40, 90)});
        if (empty.showChart())
            QCOMPARE(ProfileXpChart::soloSpec(empty, Qt::red).bars->colors.count(QColor(0xFFECC855)), 0);
        // The average line takes no part in the trackball, the bars do.
        QVERIFY(spec.bars->inTrackball);
        QVERIFY(!spec.lines.front().inTrackball);
        QCOMPARE(spec.lines.front().tension, 0.6);
    }

    void splineThroughItsPoints()
    {
        const QVector<QPointF> pts{{0, 100}, {10, 40}, {20, 70}, {30, 10}};
        const QList<ui::chart::BezierSegment> segments = ui::chart::cardinalSegments(pts, 0.6);
        QCOMPARE(segments.size(), 3);
        for (int i = 0; i < segments.size(); ++i) {
            // However strong the tension, the curve must meet each data point exactly, so
            // neighbouring segments share their end points.
            QCOMPARE(ui::chart::bezierAt(segments[i], 0), pts[i]);
            QCOMPARE(ui::chart::bezierAt(segments[i], 1), pts[i + 1]);
        }
        // The slope at a point is tension times its neighbours' slope, on both sides.
        const double slope = 0.6 * (70.0 - 100.0) / 20.0;
        // At the second point the slope is 0.6 * (70 - 100) / 20 = -0.9. Control points sit a
        // third of the 10-wide interval away, which gives y = 43 before the point and 37 after it;
        // equal slopes on both sides avoid a kink.
        QCOMPARE(segments[0].c2.y(), 40 - slope * 10.0 / 3.0);
        QCOMPARE(segments[1].c1.y(), 40 + slope * 10.0 / 3.0);
        // Tension 0: flat at every point.
        for (const auto &s : ui::chart::cardinalSegments(pts, 0))
            QCOMPARE(s.c1.y(), s.from.y());
    }

    void trackballText()
    {
        QList<XpDayPoint> mine{actPoint(0, 120), actPoint(3, 40)};
        // Thirteen extra days lift the series over ten points, so slot 29 is today and slot 26 is
        // 8 March.
        for (int d = 5; d < 30; d += 2)
            mine.append(actPoint(d, 15));
        ui::CartesianChart solo;
        solo.resize(400, 170);
        solo.setSpec(ProfileXpChart::soloSpec(XpComparisonData::solo(mine), QColor(0xFF8B45A3)), false);
        QCOMPARE(solo.trackballText(29), QStringLiteral("11/03 · 120 XP"));
        QCOMPARE(solo.trackballText(26), QStringLiteral("8/03 · 40 XP"));
        // A tap activates the day under it; a second tap on it dismisses.
        const QPoint at(int(ui::chart::slotCentre(26, 30, solo.plotArea())), 100);
        QTest::mouseClick(&solo, Qt::LeftButton, {}, at);
        // The active index is a slot number, and -1 means that none is active.
        QCOMPARE(solo.activeIndex(), 26);
        QTest::mouseClick(&solo, Qt::LeftButton, {}, at);
        QCOMPARE(solo.activeIndex(), -1);

        XpComparisonData versus;
        versus.mine = mine;
        versus.theirs = {actPoint(0, 75)};
        ui::CartesianChart grouped;
        grouped.resize(400, 170);
        grouped.setSpec(ProfileXpChart::versusSpec(versus, QStringLiteral("ana"), QColor(0xFF8B45A3)), false);
        QCOMPARE(grouped.trackballText(29), QStringLiteral("11/03\nVocê: 120 XP\n@ana: 75 XP"));
        // Versus draws two lines, and the second one has its area filled.
        QCOMPARE(grouped.spec().lines.size(), 2);
        QVERIFY(grouped.spec().lines.at(1).area);
    }

    // The legend row shows only with some XP in the window; versus names both sides.
    void headerAndLegend()
    {
        // There are points, but those with XP lie 40 days back and the recent ones hold 0, so
        // having points is not enough to show the legend.
        const ProfileXpChart quiet(XpComparisonData::solo({actPoint(0, 0), actPoint(20, 0), actPoint(40, 30)}), QString(), true,
                                   QColor(0xFF8B45A3));
        QVERIFY(quiet.legendLabels().isEmpty());
        const ProfileXpChart busy(XpComparisonData::solo({actPoint(0, 40), actPoint(20, 10)}), QString(), false, QColor(0xFF8B45A3));
        QCOMPARE(busy.legendLabels(), (QStringList{"XP do dia", "seu ritmo de 7 dias"}));
        // The boolean argument selects the plot height: false gives the narrow one here, true the
        // wide one below.
        QCOMPARE(busy.chart()->height(), ProfileXpChart::kNarrowPlot);
        XpComparisonData versus;
        versus.mine = {actPoint(0, 40), actPoint(20, 10)};
        versus.theirs = {actPoint(1, 40)};
        const ProfileXpChart both(versus, QStringLiteral("um.nome.bem.comprido.demais"), true, QColor(0xFF8B45A3));
        // The label list keeps the long name whole; a shortened name must not reach it.
        QCOMPARE(both.legendLabels(), (QStringList{"Você", "@um.nome.bem.comprido.demais"}));
        QCOMPARE(both.chart()->height(), ProfileXpChart::kWidePlot);
    }

private:
    std::unique_ptr<ScopedFixedClock> m_clock;
};

// Both classes use Q_OBJECT inside a .cpp file, so moc's output has to be included here, after the
// complete class definitions, or their meta-object code is missing at link time.
KELVRA_TEST_CLASS(TestProfileHeatmap)
KELVRA_TEST_CLASS(TestProfileXpChart)
#include "tst_profile_activity.moc"
