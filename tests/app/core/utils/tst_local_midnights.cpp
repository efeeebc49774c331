// Local midnights looked up in batches must be the very instants QDate::startOfDay gives,
// whatever order the dates come in, across clock changes: run under zones with daylight
// saving (Brazil's former one began at midnight, Lord Howe's moves by half an hour).

#include "core/utils/local_midnights.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

class TestLocalMidnights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchStartOfDay_data();
    void matchStartOfDay();
};

void TestLocalMidnights::matchStartOfDay_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("step"); // days; negative walks backwards
    QTest::newRow("six years forwards") << QDate(2015, 12, 25) << QDate(2021, 12, 31) << 1;
    QTest::newRow("six years backwards") << QDate(2021, 12, 31) << QDate(2015, 12, 25) << -1;
    QTest::newRow("weekly strides") << QDate(2016, 1, 3) << QDate(2021, 12, 26) << 7;
    QTest::newRow("strides across several changes") << QDate(2015, 6, 1) << QDate(2021, 6, 1) << 97;
}

void TestLocalMidnights::matchStartOfDay()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, step);
    LocalMidnights midnights;
    int checked = 0;
    for (QDate d = from; step > 0 ? d <= to : d >= to; d = d.addDays(step)) {
        const QDateTime expected = d.startOfDay();
        QCOMPARE(midnights.msOf(d), expected.toMSecsSinceEpoch());
        const QDateTime start = midnights.startOf(d);
        QCOMPARE(start.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(start.date(), expected.date());
        QCOMPARE(start.time(), expected.time());
        ++checked;
        // Now and then a date far back, so the remembered offset must be left and found again.
        if (checked % 50 == 0)
            QCOMPARE(midnights.msOf(d.addDays(-400)), d.addDays(-400).startOfDay().toMSecsSinceEpoch());
    }
    QVERIFY(checked > 20);
}

KELVRA_TEST_CLASS(TestLocalMidnights)
#include "tst_local_midnights.moc"
