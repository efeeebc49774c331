// The level curve, the Brasília study day (the same on every machine whatever its zone:
// CTest runs this class again under several TZ values) and the study-time texts.

#include "core/utils/level_utils.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>
#include <QTimeZone>

using namespace kelvra;

// Checks three pieces of study arithmetic: experience points to levels, instants to days at a
// fixed three hours behind UTC, and seconds to a duration text. Most slots run over a table filled
// by their _data partner, with expected values placed on either side of a threshold. Those that
// ask for "now" fix the clock first, and the one about shown stamps also changes the machine's
// zone, both for the length of a scope. Together they demand that neither the real date nor the
// device's zone can change a result.
class TestLevelsAndStudyDay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void levelCurve_data()
    {
        QTest::addColumn<qint64>("xp");
        QTest::addColumn<int>("level");
        QTest::addColumn<qint64>("inLevel");
        QTest::addColumn<double>("progress");
        // A negative total stays in level 1 and its raw value is passed on, but the progress is
        // held at 0, so a bar never gets a negative fraction.
        QTest::newRow("negative") << qint64(-40) << 1 << qint64(-40) << 0.0;
        QTest::newRow("zero") << qint64(0) << 1 << qint64(0) << 0.0;
        QTest::newRow("24") << qint64(24) << 1 << qint64(24) << 24.0 / 25;
        QTest::newRow("25 starts level 2") << qint64(25) << 2 << qint64(0) << 0.0;
        // Level 2 runs from 25 to 99, 75 points wide: 99 - 25 = 74 of them are done.
        QTest::newRow("99") << qint64(99) << 2 << qint64(74) << 74.0 / 75;
        QTest::newRow("100") << qint64(100) << 3 << qint64(0) << 0.0;
        // Level L starts at 25 * (L - 1) * (L - 1), so level 9 starts at 1600 and level 10 at
        // 2025, 425 points later.
        QTest::newRow("2024") << qint64(2024) << 9 << qint64(2024 - 1600) << 424.0 / 425;
        QTest::newRow("2025") << qint64(2025) << 10 << qint64(0) << 0.0;
        // Exactly the start of level 1000, 24,950,025 points; a square root that came out slightly
        // low would give 999.
        QTest::newRow("large total") << qint64(25) * 999 * 999 << 1000 << qint64(0) << 0.0;
    }
    void levelCurve()
    {
        QFETCH(qint64, xp);
        QFETCH(int, level);
        QFETCH(qint64, inLevel);
        QFETCH(double, progress);
        QCOMPARE(LevelUtils::levelFromXp(xp), level);
        QCOMPARE(LevelUtils::xpInCurrentLevel(xp), inLevel);
        // Fractions such as 424/425 have no exact binary form, so a small absolute tolerance is
        // used, which also works for an expected 0.
        QVERIFY(qAbs(LevelUtils::progressInLevel(xp) - progress) < 1e-12);
        // The span is the distance between two starts: 25 * L * L - 25 * (L - 1) * (L - 1) = 50 *
        // L - 25, so 25 for level 1 and 425 for level 9.
        QCOMPARE(LevelUtils::xpSpanForLevel(level), 50 * qint64(level) - 25);
    }

    void checkLevelUp_data()
    {
        QTest::addColumn<qint64>("oldXp");
        QTest::addColumn<qint64>("newXp");
        QTest::addColumn<int>("from");  // 0: no level-up
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("multi");
        QTest::newRow("20 → 30") << qint64(20) << qint64(30) << 1 << 2 << false;
        QTest::newRow("30 → 20 (loss)") << qint64(30) << qint64(20) << 0 << 0 << false;
        QTest::newRow("30 → 90 (same level)") << qint64(30) << qint64(90) << 0 << 0 << false;
        // Crossing 25 and 100 at once gives a single result from 1 to 3, not one per level.
        QTest::newRow("0 → 100 (two levels)") << qint64(0) << qint64(100) << 1 << 3 << true;
        QTest::newRow("unchanged") << qint64(100) << qint64(100) << 0 << 0 << false;
        QTest::newRow("negative to 25") << qint64(-5) << qint64(25) << 1 << 2 << false;
    }
    void checkLevelUp()
    {
        QFETCH(qint64, oldXp);
        QFETCH(qint64, newXp);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, multi);
        const auto up = LevelUtils::checkLevelUp(oldXp, newXp);
        // Levels begin at 1, so 0 can stand for "no result"; the return keeps the dereference
        // below away from an empty optional.
        if (from == 0) {
            QVERIFY(!up);
            return;
        }
        QVERIFY(up);
        QCOMPARE(*up, (LevelUpInfo{from, to, newXp}));
        QCOMPARE(up->isMultiLevelUp(), multi);
    }

    void studyDayTurnsAtThreeUtc_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QTime>("wallClock");
        const auto at = [](int y, int m, int d, int h, int min, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::UTC);
        };
        // The expected wall clock has no milliseconds: the 999 are dropped, not rounded up, which
        // would have turned the day early.
        QTest::newRow("02:59:59.999 UTC is still the day before")
            << at(2026, 3, 10, 2, 59, 59, 999) << QDate(2026, 3, 9) << QTime(23, 59, 59);
        QTest::newRow("03:00 UTC starts the day") << at(2026, 3, 10, 3, 0) << QDate(2026, 3, 10) << QTime(0, 0);
        // 02:00 UTC less three hours is 23:00 on 31 December, so day, month and year all step
        // back.
        QTest::newRow("new year") << at(2027, 1, 1, 2, 0) << QDate(2026, 12, 31) << QTime(23, 0);
        // Brazil's own daylight saving (until 2019) skipped 00:00–01:00 local on this day; the
        // study day keeps its fixed offset, and 00:30 stays 00:30.
        QTest::newRow("old Brazilian saving gap") << at(2018, 11, 4, 3, 30) << QDate(2018, 11, 4) << QTime(0, 30);
        // Europe's change (29 March 2026, 01:00 UTC) leaves the Brasília day alone.
        QTest::newRow("European change night") << at(2026, 3, 29, 2, 30) << QDate(2026, 3, 28) << QTime(23, 30);
    }
    void studyDayTurnsAtThreeUtc()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QDate, today);
        QFETCH(QTime, wallClock);
        // Every StudyDay call below reads this clock, so it has to be in place first.
        ScopedFixedClock clock(utc);
        QCOMPARE(StudyDay::today(), today);
        QCOMPARE(StudyDay::todayIso(), today.toString(Qt::ISODate));
        const QDateTime now = StudyDay::now();
        QCOMPARE(now.date(), today);
        QCOMPARE(now.time(), wallClock);
        // A Brasília reading, not a shifted instant: it still names the same moment (to the second).
        QCOMPARE(now.toSecsSinceEpoch(), utc.toSecsSinceEpoch());
    }

    void weekStartStepsByCalendarDays_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("monday");
        // Weeks begin on Monday, so a Sunday closes its week and goes back six days, while a
        // Monday is its own start.
        QTest::newRow("Sunday") << QDate(2026, 3, 15) << QDate(2026, 3, 9);
        QTest::newRow("Monday") << QDate(2026, 3, 9) << QDate(2026, 3, 9);
        QTest::newRow("Sunday of Europe's change") << QDate(2026, 3, 29) << QDate(2026, 3, 23);
        QTest::newRow("Sunday of the old Brazilian change") << QDate(2018, 11, 4) << QDate(2018, 10, 29);
        // 2 January 2027 is a Saturday; five days back crosses both the month and the year.
        QTest::newRow("across a year") << QDate(2027, 1, 2) << QDate(2026, 12, 28);
    }
    void weekStartStepsByCalendarDays()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, monday);
        QCOMPARE(StudyDay::weekStart(date), monday);
        // Without a date: the week of today's study day; 02:00 UTC of the next day is still this date in Brasília.
        ScopedFixedClock clock(QDateTime(date.addDays(1), QTime(2, 0), Qt::UTC));
        // 02:00 UTC on the next day is 23:00 on the given date in Brasília, so the call without a
        // date must pick the same week, also when the date is a Sunday.
        QCOMPARE(StudyDay::weekStart(), StudyDay::weekStart(date));
    }

    void isoPadsEveryField_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("iso");
        QTest::newRow("padded") << QDate(2026, 1, 5) << "2026-01-05";
        // The year is padded to four digits, which keeps the text at a fixed width and in date
        // order when sorted.
        QTest::newRow("year below 1000") << QDate(987, 12, 31) << "0987-12-31";
    }
    void isoPadsEveryField()
    {
        QFETCH(QDate, date);
        QFETCH(QString, iso);
        QCOMPARE(StudyDay::iso(date), iso);
    }

    void studyDurationText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << qint64(-5) << "0min";
        QTest::newRow("0") << qint64(0) << "0min";
        QTest::newRow("29 s") << qint64(29) << "0min";
        QTest::newRow("30 s rounds up") << qint64(30) << "1min";
        QTest::newRow("89 s") << qint64(89) << "1min";
        QTest::newRow("90 s") << qint64(90) << "2min";
        QTest::newRow("45 min") << qint64(2700) << "45min";
        // Rounding to minutes comes before the split into hours: 3570 / 60 = 59.5 becomes 60,
        // shown as "1h" and never as "60min".
        QTest::newRow("59.5 min becomes 1h") << qint64(3570) << "1h";
        // 65 minutes: the minutes after the h are padded to two digits, and left out altogether
        // when they are zero, as in "10h".
        QTest::newRow("1h05") << qint64(3900) << "1h05";
        QTest::newRow("1h30") << qint64(5400) << "1h30";
        QTest::newRow("10h") << qint64(36000) << "10h";
        QTest::newRow("24h") << qint64(86400) << "24h";
        QTest::newRow("25h59") << qint64(25 * 3600 + 59 * 60) << "25h59";
    }
    void studyDurationText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatStudyDuration(seconds), text);
        // Every form of one study time names the same minutes.
        const qint64 minutes = studyMinutes(seconds);
        // Ties the text to studyMinutes: 3570 seconds give 60 minutes, which matches "1h" through
        // 60 / 60, while 2700 give 45 and match "45min" directly.
        QVERIFY(text.startsWith(QString::number(minutes)) || text.startsWith(QString::number(minutes / 60) + QLatin1Char('h')));
    }

    // What a student reads of a stamp is on the Brasília clock in every machine zone: a
    // session at 02:52 UTC began at 23:52 of the day before, a device-local stamp names the
    // same instant, a date alone stays its date, and the greeting follows the same clock.
    void shownStampsFollowBrasilia_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::newRow("UTC") << "UTC";
        QTest::newRow("Rio Branco") << "America/Rio_Branco";
        QTest::newRow("Tokyo") << "Asia/Tokyo";
        QTest::newRow("São Paulo") << "America/Sao_Paulo";
    }
    void shownStampsFollowBrasilia()
    {
        QFETCH(QString, zone);
        // Must be set before toLocalTime below, which converts with the zone in force at that
        // moment.
        const test::ScopedTimeZone machine(zone.toLatin1().constData());
        const QDateTime utc(QDate(2026, 12, 26), QTime(2, 52), Qt::UTC);
        const QDateTime deviceLocal = utc.toLocalTime(); // as a saved session holds it
        for (const QDateTime &t : {utc, deviceLocal}) {
            QCOMPARE(StudyDay::dateOf(t), QDate(2026, 12, 25));
            // A stamp with a time of day gives the same date through dayOf as through dateOf. They
            // part at local midnight, checked after the loop: Tokyo's midnight of the 21st is noon
            // on the 20th in Brasília, yet dayOf must answer the 21st.
            QCOMPARE(StudyDay::dayOf(utc), QDate(2026, 12, 25));
            QCOMPARE(StudyDay::format(t, QStringLiteral("dd/MM HH:mm")), QStringLiteral("25/12 23:52"));
            QCOMPARE(StudyDay::timeOf(t), QTime(23, 52));
            QCOMPARE(StudyDay::greeting(t), QStringLiteral("Boa noite"));
        }
        // A date alone, read as local midnight, keeps its date on any machine.
        QCOMPARE(StudyDay::dayOf(QDateTime(QDate(2026, 12, 21), QTime(0, 0), Qt::LocalTime)), QDate(2026, 12, 21));
        // The week of Monday 21/12 starts at its Brasília midnight.
        QCOMPARE(StudyDay::startOf(QDate(2026, 12, 21)).toUTC(), QDateTime(QDate(2026, 12, 21), QTime(3, 0), Qt::UTC));
        // The round trip: the start of a day must belong to that day, not to the evening before
        // it.
        QCOMPARE(StudyDay::dateOf(StudyDay::startOf(QDate(2026, 12, 21))), QDate(2026, 12, 21));
        // An invalid stamp gives an empty text.
        QCOMPARE(StudyDay::format(QDateTime(), QStringLiteral("HH:mm")), QString());
        const ScopedFixedClock clock(QDateTime(QDate(2026, 12, 26), QTime(3, 20), Qt::UTC)); // 00:20 in Brasília
        // Twenty past midnight already counts as morning; the evening greeting ends with the day.
        QCOMPARE(StudyDay::greeting(), QStringLiteral("Bom dia"));
        QCOMPARE(StudyDay::today(), QDate(2026, 12, 26));
    }

    void greetingHours_data()
    {
        // The rows take the first and the last minute of the three parts of the day, which change
        // at 12:00 and 18:00.
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("greeting");
        QTest::newRow("00:00") << 0 << "Bom dia";
        QTest::newRow("11:59") << 11 << "Bom dia";
        QTest::newRow("12:00") << 12 << "Boa tarde";
        QTest::newRow("17:59") << 17 << "Boa tarde";
        QTest::newRow("18:00") << 18 << "Boa noite";
        QTest::newRow("23:59") << 23 << "Boa noite";
    }
    void greetingHours()
    {
        QFETCH(int, hour);
        QFETCH(QString, greeting);
        // Hours 11, 17 and 23 get minute 59, the others minute 0, matching the row names. The
        // stamp carries the -3 hour offset itself, so the hour in the table is the Brasília hour.
        const QDateTime brasilia(QDate(2026, 6, 1), QTime(hour, hour == 11 || hour == 17 || hour == 23 ? 59 : 0), QTimeZone(-3 * 3600));
        QCOMPARE(StudyDay::greeting(brasilia), greeting);
    }
};

KELVRA_TEST_CLASS(TestLevelsAndStudyDay)
#include "tst_levels_and_study_day.moc"
