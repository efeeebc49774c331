// The dashboards' short formats and their day key. CTest also runs this class under a
// zone whose daylight saving once began at midnight (America/Sao_Paulo, 2018).

#include "core/utils/dash_formats.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QMap>
#include <QTest>

using namespace kelvra;

// Pins the rounding, the change of unit and the Portuguese texts of the dashboard formatters, and
// the date under which a moment is counted. Qt Test calls a slot ending in _data first to fill a
// table, then runs the slot of the same name once per row, where QFETCH reads the columns by the
// names given to addColumn. Checks that depend on the current year fix the clock inside their own
// slot, so no slot relies on another or on the day of the run.
class TestDashFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hoursShort_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-5) << "0";
        QTest::newRow("zero") << qint64(0) << "0";
        // A positive time keeps its unit even when it rounds to nothing, 29 / 60 = 0.48 giving
        // "0m", while zero and negative totals give a bare "0".
        QTest::newRow("29 s rounds down") << qint64(29) << "0m";
        QTest::newRow("30 s is half a minute, up") << qint64(30) << "1m";
        QTest::newRow("25 minutes") << qint64(1500) << "25m";
        // The raw seconds choose the unit, before rounding: 3599 is below 3600, so 59.98 minutes
        // shows as "60m" and not as "1,0h".
        QTest::newRow("just under an hour") << qint64(3599) << "60m";
        QTest::newRow("one hour") << qint64(3600) << "1,0h";
        // 3780 / 3600 = 1.05, which rounds up to 1,1; one second less is 1.0497 and rounds down to
        // 1,0.
        QTest::newRow("1.05 h is an exact half") << qint64(3780) << "1,1h";
        QTest::newRow("1.0499 h") << qint64(3779) << "1,0h";
        // 2.25 is exact in binary, so this row tells rounding half up (2,3) from rounding half to
        // even (2,2).
        QTest::newRow("2.25 h") << qint64(8100) << "2,3h";
        QTest::newRow("1.5 h") << qint64(5400) << "1,5h";
        // The decimal place is also dropped by raw seconds: 35999 is still under 36000 and reads
        // "10,0h", one second later the text is "10h".
        QTest::newRow("just under ten hours") << qint64(35999) << "10,0h";
        QTest::newRow("ten hours") << qint64(36000) << "10h";
        QTest::newRow("10.5 h rounds up") << qint64(37800) << "11h";
        QTest::newRow("a long total") << qint64(360000) << "100h";
    }
    void hoursShort()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(fmtHoursShort(seconds), text);
    }

    void percent_data()
    {
        QTest::addColumn<std::optional<double>>("fraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << std::optional<double>() << "—";
        // The optional holds a value here, so a test for presence alone would let the NaN through
        // to the rounding.
        QTest::newRow("not a number") << std::optional<double>(std::nan("")) << "—";
        QTest::newRow("zero") << std::optional<double>(0.0) << "0%";
        QTest::newRow("one and a half") << std::optional<double>(1.5) << "150%";
        QTest::newRow("0.004") << std::optional<double>(0.004) << "0%";
        QTest::newRow("0.005 half away from zero") << std::optional<double>(0.005) << "1%";
        // 0.125 is 12.5 percent exactly; half to even would give 12.
        QTest::newRow("0.125") << std::optional<double>(0.125) << "13%";
        QTest::newRow("negative half") << std::optional<double>(-0.005) << "-1%";
    }
    void percent()
    {
        QFETCH(std::optional<double>, fraction);
        QFETCH(QString, text);
        QCOMPARE(fmtPercent(fraction), text);
    }

    void dates_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("dayMonth");
        QTest::addColumn<QString>("dayMonthYear");
        QTest::addColumn<QString>("monthShort");
        QTest::addColumn<QString>("longDate");
        // The clock reads 2026.
        QTest::newRow("this year") << QDate(2026, 3, 5) << "05/03" << "05/03" << "mar" << "5 de março";
        QTest::newRow("last year") << QDate(2025, 3, 5) << "05/03" << "05/03/25" << "mar" << "5 de março";
        // The two-digit year keeps its leading zero, "09" for 2009 and "00" for 2000.
        QTest::newRow("2009") << QDate(2009, 12, 31) << "31/12" << "31/12/09" << "dez" << "31 de dezembro";
        QTest::newRow("2000") << QDate(2000, 1, 1) << "01/01" << "01/01/00" << "jan" << "1 de janeiro";
        QTest::newRow("1999") << QDate(1999, 2, 10) << "10/02" << "10/02/99" << "fev" << "10 de fevereiro";
    }
    void dates()
    {
        QFETCH(QDate, day);
        QFETCH(QString, dayMonth);
        QFETCH(QString, dayMonthYear);
        QFETCH(QString, monthShort);
        QFETCH(QString, longDate);
        // The year is left out when it equals the clock's, so the clock must be fixed before the
        // calls below. Noon in mid-June falls in 2026 in any zone.
        ScopedFixedClock clock(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC));
        QCOMPARE(fmtDayMonth(day), dayMonth);
        QCOMPARE(fmtDayMonthYear(day), dayMonthYear);
        QCOMPARE(fmtMonthShort(day), monthShort);
        QCOMPARE(fmtLongDate(day), longDate);
    }

    void monthNamesCoverTheYear()
    {
        const QStringList shortNames{"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};
        const QStringList longNames{"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                    "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
        for (int m = 1; m <= 12; ++m) {
            QCOMPARE(fmtMonthShort(QDate(2026, m, 1)), shortNames[m - 1]);
            QCOMPARE(fmtMonthLong(QDate(2026, m, 1)), longNames[m - 1]);
        }
        // Month numbers outside 1 to 12 are clamped to the nearest end, 0 to January and 13 to
        // December.
        QCOMPARE(monthShortName(0), QStringLiteral("jan"));
        QCOMPARE(monthShortName(13), QStringLiteral("dez"));
    }

    void yearBoundaryFollowsTheStudyDay()
    {
        // New Year's Eve 23:30 in Brasília is already 2027 in UTC; the study day's year
        // decides, whatever the machine's zone.
        const QDateTime instant(QDate(2027, 1, 1), QTime(2, 30), Qt::UTC);
        ScopedFixedClock clock(instant);
        QCOMPARE(fmtDayMonthYear(QDate(2026, 7, 1)), QStringLiteral("01/07"));
        QCOMPARE(fmtDayMonthYear(QDate(2027, 7, 1)), QStringLiteral("01/07/27"));
        // Eight characters are the dd/MM/yy form: the year just before the study day's year is
        // written out as well.
        QCOMPARE(fmtDayMonthYear(QDate(2025, 7, 1)).size(), 8);
    }

    void dayKeys()
    {
        const QDate day(2026, 3, 9);
        const QDateTime lastMoment(day, QTime(23, 59, 59, 999));
        const QDateTime midnight(day, QTime(0, 0));
        QCOMPARE(dashDayKey(lastMoment), dashDayKey(midnight));
        QCOMPARE(dashDayKey(midnight), day);
        // Counting by key is how a mixed key would show: two moments of one day must share a
        // single entry with the count 2.
        QMap<QDate, int> perDay;
        perDay[dashDayKey(lastMoment)] += 1;
        perDay[dashDayKey(midnight)] += 1;
        QCOMPARE(perDay.size(), 1);
        QCOMPARE(perDay.value(day), 2);
        // A UTC date-time keeps its UTC date, whatever the machine's zone.
        const QDateTime lateUtc(day, QTime(23, 30), Qt::UTC);
        // Converting to the machine's zone first would move 23:30 UTC to the 10th in zones east of
        // Greenwich, and the 00:30 below to the 8th in zones west of it.
        QCOMPARE(dashDayKey(lateUtc), day);
        const QDateTime earlyUtc(day, QTime(0, 30), Qt::UTC);
        QCOMPARE(dashDayKey(earlyUtc), day);
    }

    void dayKeysSurviveDaylightSaving()
    {
        // Brazil's 2018 daylight saving began at midnight: 4 November had no 00:00 there.
        // Stepping a day at a time lands on every day, and each day keys as itself.
        QDate day(2018, 11, 1);
        for (int i = 0; i < 8; ++i, day = day.addDays(1)) {
            const QDateTime localMidnight(day, QTime(0, 0));
            QCOMPARE(dashDayKey(localMidnight), day);
            QCOMPARE(dashDayKey(QDateTime(day, QTime(12, 0))), day);
        }
        // The same walk in 24-hour steps drifts off midnight in such a zone; the key does not.
        QDateTime stepped(QDate(2018, 11, 1), QTime(0, 0));
        // Where midnight is skipped, 3 November 00:00 plus 24 hours is 4 November 01:00, and later
        // steps stay at 01:00, so a key that relied on the time being midnight would fail from
        // there on.
        for (int i = 0; i < 8; ++i, stepped = stepped.addSecs(24 * 3600))
            QCOMPARE(dashDayKey(stepped), QDate(2018, 11, 1).addDays(i));
    }
};

KELVRA_TEST_CLASS(TestDashFormats)
#include "tst_dash_formats.moc"
