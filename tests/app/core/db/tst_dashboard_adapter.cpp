/*
 * Checks how the adapter stores a study cycle dashboard snapshot: complete, without a dashboard,
 * with malformed values and cut short. The class moves the whole process to the America/Sao_Paulo
 * zone before its slots run and restores the old setting afterwards, because days are read back
 * from milliseconds in local time and that zone skipped a midnight in 2018. A filled dashboard
 * built in code serves the round trip and the cut record, while the other slots feed the adapter
 * fields made by hand. Unlike a cut record, a value of the wrong kind does not fail the read.
 */
#include "adapter_test_support.h"

#include "core/db/study_cycle_dashboard_adapter.h"

#include <QTest>
#include <ctime>
#include <memory>

using namespace kelvra;

namespace {
using Snapshot = StudyCycleDashboardSnapshot;

// A dashboard with every list filled, optional values both set and unset, and its days
// around the night in 2018 when São Paulo's clocks skipped from 00:00 to 01:00.
StudyCycleDashboard richDashboard()
{
    StudyCycleDashboard d;
    d.weeksRequested = 4;
    d.today = QDate(2018, 11, 5);
    d.weekStart = QDate(2018, 11, 4);
    // Three weeks before 4 November is 14 October. The week loop below then starts its rows on 14,
    // 21 and 28 October and 4 November, the last of them marked as current.
    d.rangeFrom = d.weekStart.addDays(-21);
    d.groupId = QStringLiteral("g-1");
    d.generatedAt = QDateTime(QDate(2018, 11, 5), QTime(9, 30, 1, 250));
    // 0.1 has no exact binary form, so the equality check after the round trip holds only if the
    // real number passes through storage unchanged.
    d.summary = {{3600, 36000, 600, 3, 5, 4, 1, 2}, {1800, 36000, 0, 1, 2, 2, 0, 1}, 4, 3, 60, 0.1};
    // Gives exactly 3, 4 and 5 November, so index 1 is the day whose midnight was skipped and has
    // an ordinary day on either side.
    for (QDate day = QDate(2018, 11, 3); day <= d.today; day = day.addDays(1))
        d.days.push_back({day, 1200, 0, 1, 1, 0});
    for (int j = 0; j < 4; ++j)
        d.weeks.push_back({d.rangeFrom.addDays(7 * j), j == 3, 36000, 900 * j, 0, j, j, j, 0, 12, j / 2});
    d.weekday = {{0, 1200, 1}, {1, 1200, 1}, {6, 1200, 1}};
    d.groups = {{QStringLiteral("g-1"), QStringLiteral("ENEM"), QStringLiteral("#8B45A3"), QStringLiteral("target"), true, 3600, 36000, 4, 5}};
    d.subjects = {{QStringLiteral("s-1"), QStringLiteral("Matemática"), QStringLiteral("ENEM"), 1800, 18000, 4, 2}};
    d.intents = {{QStringLiteral("teoria"), 1440}, {QStringLiteral("questoes"), 900}};
    d.top = {{QStringLiteral("t-1"), QStringLiteral("Funções"), QStringLiteral("Matemática"), QStringLiteral("ENEM"), QStringLiteral("#8B45A3"),
              1800, 2000, 3, false, QDateTime(QDate(2018, 11, 4), QTime(1, 15))}};
    // The last value is unset here and set in the row of top above, so the same optional field is
    // stored in both of its states.
    d.neglected = {{QStringLiteral("t-2"), QStringLiteral("Geometria"), QStringLiteral("Matemática"), QStringLiteral("ENEM"),
                    QStringLiteral("#8B45A3"), 0, 2000, 0, true, std::nullopt}};
    d.pace = {{QStringLiteral("g-1"), QStringLiteral("ENEM"), QStringLiteral("#8B45A3"), d.today.addDays(60), 60, 8, 12, 1, 0.45, 3600}};
    d.streak = {2, 3, d.today};
    return d;
}

// Takes the first moment that exists on the day and not a fixed 00:00. For 4 November 2018 that is
// 01:00 in the zone set by this class.
qint64 midnightMs(QDate day)
{
    return day.startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
}

Snapshot readFields(const BoxFieldList &fields)
{
    return test::read<Snapshot, StudyCycleDashboardAdapter>(fields);
}
} // namespace

// Qt Test calls initTestCase once before the other slots and cleanupTestCase once after them, so
// the changed zone holds for each slot in between.
class TestDashboardAdapter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void fullSnapshotRoundTripsAcrossAClockChange();
    void snapshotsWithoutADashboard_data();
    void snapshotsWithoutADashboard();
    void malformedValuesReadAsDefaults();
    void cutRecordFails();

private:
    // Null means that TZ was not set at all, which differs from being set to an empty text.
    QByteArray m_oldTz;
};

void TestDashboardAdapter::initTestCase()
{
    m_oldTz = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    // The C library takes up the new TZ value for its local time only through this call.
    tzset();
    // The zone data must be there, or the clock-change case below tests nothing.
    QVERIFY2(QDate(2018, 11, 4).startOfDay(Qt::LocalTime).time() == QTime(1, 0), "time zone data for America/Sao_Paulo missing");
}

void TestDashboardAdapter::cleanupTestCase()
{
    // isNull keeps an unset variable apart from an empty one; isEmpty would merge the two and
    // could remove a variable that existed before.
    if (m_oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", m_oldTz);
    tzset();
}

void TestDashboardAdapter::fullSnapshotRoundTripsAcrossAClockChange()
{
    const Snapshot snapshot{1, QDateTime(QDate(2018, 11, 5), QTime(10, 0, 0, 7)), richDashboard()};
    const QByteArray bytes = test::write<Snapshot, StudyCycleDashboardAdapter>(snapshot);
    // A full snapshot is written as 19 fields, against 2 for one without a dashboard.
    QCOMPARE(bytes.at(0), char(19));
    const Snapshot back = test::read<Snapshot, StudyCycleDashboardAdapter>(bytes);
    QVERIFY(back.dashboard.has_value());
    // Field by field first, so a failure names the part that differs.
    QCOMPARE(back.dashboard->days, snapshot.dashboard->days);
    QCOMPARE(back.dashboard->weeks, snapshot.dashboard->weeks);
    QCOMPARE(back.dashboard->summary, snapshot.dashboard->summary);
    QCOMPARE(back.dashboard->top, snapshot.dashboard->top);
    QCOMPARE(back.dashboard->neglected, snapshot.dashboard->neglected);
    QCOMPARE(back.dashboard->pace, snapshot.dashboard->pace);
    QCOMPARE(back.dashboard->streak, snapshot.dashboard->streak);
    // The whole comparison catches what the parts above leave out, such as groups, subjects,
    // intents and the saved time.
    QVERIFY(back == snapshot);
    // Consecutive day keys stay consecutive dates through the skipped midnight.
    QCOMPARE(back.dashboard->days[1].day, QDate(2018, 11, 4));
    // Index 0 is the 3rd and index 2 the 5th. A day slipping across the clock change would alter
    // this distance of two.
    QCOMPARE(back.dashboard->days[0].day.daysTo(back.dashboard->days[2].day), 2);
    // Comparing QDateTime values compares instants and ignores the zone they are held in, so the
    // equality above does not show that the time is local again.
    QCOMPARE(back.savedAt.timeSpec(), Qt::LocalTime);
}

// Each row keeps the saved time but must yield no dashboard, whether its fields are missing or its
// schema is not 1.
void TestDashboardAdapter::snapshotsWithoutADashboard_data()
{
    const qint64 saved = 1541419200000; // 2018-11-05T12:00:00Z
    QTest::addColumn<BoxFieldList>("fields");
    QTest::addColumn<int>("schema");
    QTest::newRow("short form") << BoxFieldList{{0, 1}, {1, saved}} << 1;
    QTest::newRow("short form, unknown index") << BoxFieldList{{0, 1}, {1, saved}, {25, QStringLiteral("x")}} << 1;
    // Schema 2 comes with fields that would make a dashboard under schema 1. They are left unused,
    // while the number itself is still reported.
    QTest::newRow("another schema, whatever follows")
        << BoxFieldList{{0, 2}, {1, saved}, {2, 4}, {9, BoxList{}}, {10, BoxList{BoxList{}}}} << 2;
    // The text "1" is not converted to a number; the schema becomes 0 and is treated like a
    // foreign one.
    QTest::newRow("schema that is not a number") << BoxFieldList{{0, QStringLiteral("1")}, {1, saved}, {2, 4}} << 0;
}

void TestDashboardAdapter::snapshotsWithoutADashboard()
{
    QFETCH(BoxFieldList, fields);
    QFETCH(int, schema);
    const Snapshot s = readFields(fields);
    QCOMPARE(s.schema, schema);
    QVERIFY(!s.dashboard.has_value());
    QCOMPARE(s.savedAt, QDateTime::fromMSecsSinceEpoch(1541419200000, Qt::LocalTime));

    // What the writer emits for a snapshot without a dashboard reads back the same way.
    const QByteArray shortForm = test::write<Snapshot, StudyCycleDashboardAdapter>(Snapshot{1, s.savedAt, std::nullopt});
    // Only the schema and the saved time are written, which is the short form of the first row.
    QCOMPARE(shortForm.at(0), char(2));
    QVERIFY(!(test::read<Snapshot, StudyCycleDashboardAdapter>(shortForm).dashboard));
}

// Here a wrong kind becomes zero, an empty text, an unset value or the epoch, so one bad value
// does not cost the whole snapshot.
void TestDashboardAdapter::malformedValuesReadAsDefaults()
{
    // Computed in local time because the zone lies behind UTC: instant 0 falls on the evening of
    // 31 December 1969 there, not on 1 January 1970.
    const QDate epochDay = QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime).date();
    const Snapshot s = readFields({
        {0, 1},
        {1, QStringLiteral("ontem")},
        {2, 2.5},
        {3, midnightMs(QDate(2018, 11, 4))},
        {5, 3.0},
        {7, 42},
        {9, QStringLiteral("not a list")},
        {10, BoxList{BoxList{midnightMs(QDate(2018, 10, 28)), QStringLiteral("yes"), -2.5}, 7}},
        {12, QStringLiteral("not a list")},
        {16, BoxList{BoxList{QStringLiteral("t-9"), 17}}},
        {18, BoxList{BoxList{QStringLiteral("g"), 1, 2, QStringLiteral("x"), 1, 1, 1, 1, QStringLiteral("alto")}}},
        {19, BoxList{4}},
    });
    QVERIFY(s.dashboard.has_value());
    const StudyCycleDashboard &d = *s.dashboard;
    QCOMPARE(s.savedAt, QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime));
    QCOMPARE(d.weeksRequested, 3); // 2.5 rounds half away from zero
    QCOMPARE(d.weekStart, QDate(2018, 11, 4));
    QCOMPARE(d.rangeFrom, epochDay); // missing
    QCOMPARE(d.today, epochDay);     // a real number is no time
    QVERIFY(!d.groupId.has_value());
    QCOMPARE(d.summary, DashSummary{});
    // Adherence stays unset and does not become 0, so a missing figure can be told from a real
    // zero.
    QVERIFY(!d.summary.adherence.has_value());
    QCOMPARE(d.weeks.size(), std::size_t(2));
    QCOMPARE(d.weeks[0].weekStart, QDate(2018, 10, 28));
    // The text "yes" is no boolean and reads as false.
    QVERIFY(!d.weeks[0].isCurrent);
    // The same rounding on the negative side: -2.5 becomes -3, not -2.
    QCOMPARE(d.weeks[0].targetSeconds, -3);
    DashWeek emptyWeek;
    emptyWeek.weekStart = epochDay;
    // The bare 7 in the list of weeks is not dropped. It becomes a default week on the epoch day,
    // which is why two weeks are counted above.
    QCOMPARE(d.weeks[1], emptyWeek);
    QVERIFY(d.days.empty());
    QVERIFY(d.weekday.empty());
    // A topic row of a text and a number: the text is the id, the rest defaults.
    QCOMPARE(d.top.size(), std::size_t(1));
    DashTopic idOnly;
    idOnly.topicId = QStringLiteral("t-9");
    QCOMPARE(d.top[0], idOnly);
    QCOMPARE(d.pace.size(), std::size_t(1));
    // This row has a number in place of the label and texts in place of the date and the ratio;
    // each falls back by itself and the row is kept.
    QCOMPARE(d.pace[0].label, QString());
    QCOMPARE(d.pace[0].targetDate, epochDay);
    QCOMPARE(d.pace[0].coverageRatio, 0.0);
    // A list shorter than the record fills the leading values only: 4 is taken, the second number
    // is 0 and the date stays unset.
    QCOMPARE(d.streak, (DashStreak{4, 0, std::nullopt}));

    // An adherence stored as the integer 1 reads as 1.0; a totals entry that is no list is zeros.
    const Snapshot t = readFields({{0, 1}, {1, 0}, {9, BoxList{7, BoxList{5}, 2, 1, 9, 1}}});
    QCOMPARE(t.dashboard->summary.adherence, std::optional<double>(1.0));
    QCOMPARE(t.dashboard->summary.totals, DashTotals{});
    QCOMPARE(t.dashboard->summary.prev.investedSeconds, 5);
    // 9 is the fifth entry of the list, so the unusable first entry does not shift the ones after
    // it.
    QCOMPARE(t.dashboard->summary.xp, 9);
}

void TestDashboardAdapter::cutRecordFails()
{
    const QByteArray bytes =
        test::write<Snapshot, StudyCycleDashboardAdapter>(Snapshot{1, QDateTime::fromMSecsSinceEpoch(5), richDashboard()});
    // Steps of 7 sample the cuts of this much longer record, beginning with the empty payload,
    // instead of trying each length.
    for (qsizetype n = 0; n < bytes.size(); n += 7)
        QCOMPARE((test::outcome<Snapshot, StudyCycleDashboardAdapter>(bytes.first(n))), QStringLiteral("range error"));
}

// Gives main.cpp its way to this class; the declaration there has to match.
std::unique_ptr<QObject> makeDashboardAdapterTest()
{
    return std::make_unique<TestDashboardAdapter>();
}

#include "tst_dashboard_adapter.moc"
