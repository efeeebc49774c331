// The debug panel's sample focus exports: the week, month and year series follow the local
// date they are built on (days ahead included, months ahead at zero), the period totals
// are the sums of those series, and the shares and maps every period carries.

#include "features/pages/debug/mock_export_data.h"
#include "support/multi_test.h"

#include <QTest>
#include <numeric>

using namespace kelvra;

namespace {
// Checks the sample figures built for each export period against fixed numbers. The cases pass
// their own date and time to the builders, so the results do not depend on the day the tests run.
// One table checks the series and then requires the month and year exports to carry the same maps
// and totals; another holds the date at 16 December 2026 and compares the other figures period by
// period. The rest covers the length of the year's daily map and the period that yields no data.
// The helpers here reduce maps and pair lists to sums and keys for single comparisons.
int total(const QMap<QDate, int> &series)
{
    return std::accumulate(series.cbegin(), series.cend(), 0);
}

int total(const QList<QPair<QString, int>> &pairs)
{
    int sum = 0;
    for (const auto &p : pairs)
        sum += p.second;
    return sum;
}

// Keeps the order of the list, so comparing the keys also checks the order of the entries.
QStringList keysOf(const QList<QPair<QString, int>> &pairs)
{
    QStringList keys;
    for (const auto &p : pairs)
        keys << p.first;
    return keys;
}
} // namespace

// Qt Test runs the private slots as tests and fills the table of each from the slot of the same
// name ending in _data, so the two names must change together.
class TestMockExportData : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seriesFollowTheDate_data();
    void seriesFollowTheDate();
    void periodsCarryTheirFigures_data();
    void periodsCarryTheirFigures();
    void theYearsDailyMapIs365Days_data();
    void theYearsDailyMapIs365Days();
    void customHasNoPreview();
};

void TestMockExportData::seriesFollowTheDate_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("monday");
    QTest::addColumn<int>("monthDays");
    // The day of the week matters: day 1 is 120 on Sunday 1 March 2026 but 240 where it is a
    // weekday, and day 31 is 197 on Saturday 31 January 2026 but 317 on a weekday.
    QTest::addColumn<QList<int>>("firstSecondLast"); // month minutes on days 1, 2 and the last
    // March and January 2026 have nine weekend days each and total 6645; December has eight and
    // totals 6765, 120 more.
    QTest::addColumn<int>("monthTotal");
    QTest::addColumn<int>("yearTotal");
    // 1 March 2026 is a Sunday: its week started six days earlier, in February.
    QTest::newRow("first of a month, a Sunday") << QDate(2026, 3, 1) << QDate(2026, 2, 23) << 31
                                                << QList<int>{120, 182, 317} << 6645 << 1200 + 1450 + 1680;
    QTest::newRow("mid December") << QDate(2026, 12, 16) << QDate(2026, 12, 14) << 31 << QList<int>{240, 182, 317}
                                  << 6765 << 23430;
    // The week reaches back into January while the month has 29 days; the year stops after
    // February, 1200 + 1450 = 2650.
    QTest::newRow("leap February") << QDate(2028, 2, 2) << QDate(2028, 1, 31) << 29 << QList<int>{240, 182, 257}
                                   << 6236 << 2650;
    // The week starts in the previous year, yet the month and year series must still start on 1
    // January 2026.
    QTest::newRow("second of January") << QDate(2026, 1, 2) << QDate(2025, 12, 29) << 31
                                       << QList<int>{240, 182, 197} << 6645 << 1200;
}

void TestMockExportData::seriesFollowTheDate()
{
    QFETCH(QDate, today);
    QFETCH(QDate, monday);
    QFETCH(int, monthDays);
    QFETCH(QList<int>, firstSecondLast);
    QFETCH(int, monthTotal);
    QFETCH(int, yearTotal);
    const MockExportSeries series = mockExportSeries(QDateTime(today, QTime(7, 30)));

    QCOMPARE(series.week.size(), 7);
    QCOMPARE(series.week.firstKey(), monday);
    QCOMPARE(series.week.lastKey(), monday.addDays(6));
    // The same total in every row: the days still ahead are filled in, so it does not grow as the
    // week passes.
    QCOMPARE(total(series.week), 1410);

    const QDate first(today.year(), today.month(), 1);
    QCOMPARE(series.month.size(), monthDays);
    QCOMPARE(series.month.firstKey(), first);
    QCOMPARE(series.month.lastKey(), first.addDays(monthDays - 1));
    // A missing day would read as 0 here and fail. The extra parentheses keep the commas inside
    // the braces from splitting the macro's arguments.
    QCOMPARE((QList<int>{series.month.value(first), series.month.value(first.addDays(1)), series.month.last()}),
             firstSecondLast);
    QCOMPARE(total(series.month), monthTotal);

    QCOMPARE(series.year.size(), 12);
    QCOMPARE(series.year.firstKey(), QDate(today.year(), 1, 1));
    // Checks both directions: months up to the current one have minutes, later ones are zero. The
    // current month counts in full even on its first day, so 1 March already includes all 1680.
    for (auto it = series.year.cbegin(); it != series.year.cend(); ++it)
        QCOMPARE(it.value() > 0, it.key().month() <= today.month());
    QCOMPARE(total(series.year), yearTotal);

    const auto month = buildMockExportData(ExportPeriod::thisMonth, QDateTime(today, QTime(7, 30)));
    const auto year = buildMockExportData(ExportPeriod::thisYear, QDateTime(today, QTime(7, 30)));
    // A failed check returns from the test, so the optionals are not dereferenced when empty.
    QVERIFY(month && year);
    QCOMPARE(month->stats.totalMinutes, monthTotal);
    QCOMPARE(month->dailyMinutes, series.month);
    QCOMPARE(month->stats.uniqueDays, monthDays);
    QCOMPARE(year->stats.totalMinutes, yearTotal);
    QCOMPARE(year->monthlyMinutes, series.year);
}

void TestMockExportData::periodsCarryTheirFigures_data()
{
    // Held as an int so that the enum needs no metatype declaration to be a table column; the test
    // casts it back.
    QTest::addColumn<int>("period");
    QTest::addColumn<QList<int>>("activities"); // estudo, treino, pausa[, descanso]
    QTest::addColumn<QList<int>>("tags");
    // Four figures in one column; their order must match the list built from the stats in the
    // test.
    QTest::addColumn<QList<int>>("sessionsAverageLongestDays");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("username");
    QTest::addColumn<int>("busyHours");
    // Built on 16 December 2026: the month's total is 6765 minutes, the year's 23430.
    QTest::newRow("today") << int(ExportPeriod::today) << QList<int>{225, 55, 32} << QList<int>{95, 70, 50, 32, 25}
                           << QList<int>{7, 44, 90, 1} << "Larimel" << "larimel" << 7;
    QTest::newRow("week") << int(ExportPeriod::thisWeek) << QList<int>{980, 280, 100, 50}
                          << QList<int>{380, 290, 220, 160, 110} << QList<int>{31, 45, 90, 7} << "Larimel Dev"
                          << "@larimel" << 0;
    // Cutting loses minutes: 70 percent of 6765 is 4735.5 and becomes 4735. The four shares add up
    // to 6764, one less than the total, so their sum is not compared with it.
    QTest::newRow("month, shares cut to whole minutes")
        << int(ExportPeriod::thisMonth) << QList<int>{4735, 1150, 541, 338} << QList<int>{1550, 1200, 920, 680, 420}
        << QList<int>{128, 45, 120, 31} << "Larimel Dev" << "@larimel" << 0;
    // Here the shares add up to 23428, two less than the year's 23430.
    QTest::newRow("year, shares cut to whole minutes")
        << int(ExportPeriod::thisYear) << QList<int>{15932, 4217, 2108, 1171} << QList<int>{6200, 4800, 3600, 2700, 1800}
        << QList<int>{580, 48, 120, 210} << "Larimel Dev" << "@larimel" << 0;
}

void TestMockExportData::periodsCarryTheirFigures()
{
    QFETCH(int, period);
    QFETCH(QList<int>, activities);
    QFETCH(QList<int>, tags);
    QFETCH(QList<int>, sessionsAverageLongestDays);
    QFETCH(QString, name);
    QFETCH(QString, username);
    QFETCH(int, busyHours);
    const QDate today(2026, 12, 16);
    const auto data = buildMockExportData(ExportPeriod(period), QDateTime(today, QTime(21, 5)));
    QVERIFY(data);
    QCOMPARE(data->selection, ExportSelection(ExportPeriod(period)));

    const QStringList activityKeys{"estudo", "treino", "pausa", "descanso"};
    // A period with three activities must lack the last key, "descanso", and no other.
    QCOMPARE(keysOf(data->stats.byActivity), activityKeys.mid(0, activities.size()));
    QList<int> activityMinutes;
    for (const auto &p : data->stats.byActivity)
        activityMinutes << p.second;
    QCOMPARE(activityMinutes, activities);

    QCOMPARE(keysOf(data->stats.topTags), (QStringList{"Matemática", "Física", "Química", "Biologia", "Redação"}));
    QList<int> tagMinutes;
    for (const auto &p : data->stats.topTags)
        tagMinutes << p.second;
    QCOMPARE(tagMinutes, tags);

    const HistoryStats &s = data->stats;
    QCOMPARE((QList<int>{s.totalSessions, s.averageMinutes, s.longestSessionMinutes, s.uniqueDays}),
             sessionsAverageLongestDays);
    QCOMPARE(data->name, std::optional<QString>(name));
    QCOMPARE(data->username, std::optional<QString>(username));
    QVERIFY(data->sessions.isEmpty());

    // Every period carries all 24 hours and the 12 months of its year.
    QCOMPARE(data->minutesByHour.keys(), ([] { QList<int> h(24); std::iota(h.begin(), h.end(), 0); return h; }()));
    // The hours are present even when nothing is recorded in them: only the today row expects busy
    // ones, the others expect 24 zeros.
    QCOMPARE(int(std::count_if(data->minutesByHour.cbegin(), data->minutesByHour.cend(), [](int m) { return m > 0; })),
             busyHours);
    QCOMPARE(data->monthlyMinutes.size(), 12);
    QCOMPARE(data->monthlyMinutes.firstKey(), QDate(2026, 1, 1));

    if (ExportPeriod(period) == ExportPeriod::today) {
        // The day's hours, activities and single day all add up to its total.
        QCOMPARE(s.totalMinutes, 312);
        QCOMPARE(std::accumulate(data->minutesByHour.cbegin(), data->minutesByHour.cend(), 0), 312);
        QCOMPARE(total(s.byActivity), 312);
        QCOMPARE(data->dailyMinutes, (QMap<QDate, int>{{today, 312}}));
        QCOMPARE(data->minutesByHour.value(7), 90);
        // The months are listed for today's export too, but carry no minutes, unlike those of the
        // year's export.
        QCOMPARE(total(data->monthlyMinutes), 0);
    }
    if (ExportPeriod(period) == ExportPeriod::thisWeek) {
        QCOMPARE(s.totalMinutes, 1410);
        QCOMPARE(data->dailyMinutes.firstKey(), QDate(2026, 12, 14));
        QCOMPARE(data->dailyMinutes.value(QDate(2026, 12, 20)), 85); // Sunday, still ahead
    }
}

void TestMockExportData::theYearsDailyMapIs365Days_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("lastDay");
    QTest::newRow("common year") << 2026 << QDate(2026, 12, 31);
    // 365 days from 1 January end on 30 December when February has 29, so 31 December is left out.
    QTest::newRow("leap year ends on 30 December") << 2028 << QDate(2028, 12, 30);
}

void TestMockExportData::theYearsDailyMapIs365Days()
{
    QFETCH(int, year);
    QFETCH(QDate, lastDay);
    const auto data = buildMockExportData(ExportPeriod::thisYear, QDateTime(QDate(year, 3, 10), QTime(12, 0)));
    QVERIFY(data);
    QCOMPARE(data->dailyMinutes.size(), 365);
    QCOMPARE(data->dailyMinutes.firstKey(), QDate(year, 1, 1));
    QCOMPARE(data->dailyMinutes.lastKey(), lastDay);
    // The daily map holds the dates only; the year's minutes are in its monthly map.
    QCOMPARE(total(data->dailyMinutes), 0);
}

void TestMockExportData::customHasNoPreview()
{
    QVERIFY(!buildMockExportData(ExportPeriod::custom, QDateTime(QDate(2026, 12, 16), QTime(9, 0))));
}

KELVRA_TEST_CLASS(TestMockExportData)
#include "tst_mock_export_data.moc"
