// The timer's two ISO-8601 forms, written and read back, across daylight-saving changes.

#include "core/utils/iso_date_time.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>

using namespace kelvra;

// Checks that the UTC and the local text of one instant convert into each other to the
// millisecond, and that other ISO forms either read as the right instant or fail cleanly. The
// machine's zone decides what a local text means, so both test slots switch the zone for their own
// scope before they parse anything. The first table sits on the edges of zone changes, the second
// runs in Berlin.
class TestIsoDateTime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bothFormsDescribeTheSameInstant_data();
    void bothFormsDescribeTheSameInstant();
    void zonedAndOddTextsRead_data();
    void zonedAndOddTextsRead();
};

void TestIsoDateTime::bothFormsDescribeTheSameInstant_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("utc");
    QTest::addColumn<QString>("local");
    QTest::newRow("Berlin, last millisecond of winter time") << QByteArray("Europe/Berlin") << "2026-03-29T00:59:59.999Z"
                                                             << "2026-03-29T01:59:59.999";
    // One millisecond after the row above the offset goes from +1 to +2 hours, so the local text
    // jumps from 01:59:59.999 to 03:00.
    QTest::newRow("Berlin, first instant of summer time") << QByteArray("Europe/Berlin") << "2026-03-29T01:00:00.000Z"
                                                          << "2026-03-29T03:00:00.000";
    QTest::newRow("Berlin, summer afternoon") << QByteArray("Europe/Berlin") << "2026-07-01T10:00:00.250Z"
                                              << "2026-07-01T12:00:00.250";
    QTest::newRow("São Paulo, the evening before summer time began at midnight")
        << QByteArray("America/Sao_Paulo") << "2018-11-04T02:59:59.000Z" << "2018-11-03T23:59:59.000";
    // The offset goes from -3 to -2 hours here: 03:00 UTC reads 01:00, and 00:00 to 00:59 do not
    // exist that day.
    QTest::newRow("São Paulo, summer time's first hour") << QByteArray("America/Sao_Paulo") << "2018-11-04T03:00:00.000Z"
                                                          << "2018-11-04T01:00:00.000";
    // Seven milliseconds must be written as .007, padded to three digits.
    QTest::newRow("São Paulo today, no summer time") << QByteArray("America/Sao_Paulo") << "2026-03-01T11:00:00.007Z"
                                                     << "2026-03-01T08:00:00.007";
    QTest::newRow("UTC itself, end of a year") << QByteArray("UTC") << "2025-12-31T23:59:59.999Z" << "2025-12-31T23:59:59.999";
}

void TestIsoDateTime::bothFormsDescribeTheSameInstant()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, utc);
    QFETCH(QString, local);
    // Must exist before the first parse and live to the end of the slot, since reading and writing
    // local texts both depend on it.
    const kelvra::test::ScopedTimeZone inZone(zone.constData());
    const QDateTime fromUtc = parseIsoLocal(utc);
    const QDateTime fromLocal = parseIsoLocal(local);
    // Checked first because two failed parses could agree with each other in the comparison below.
    QVERIFY(fromUtc.isValid() && fromLocal.isValid());
    QCOMPARE(fromUtc.toMSecsSinceEpoch(), fromLocal.toMSecsSinceEpoch());
    QCOMPARE(isoLocalText(fromUtc), local);
    QCOMPARE(isoUtcText(fromLocal), utc);
    // Whatever form a time was made in, both texts come out the same.
    QCOMPARE(isoLocalText(fromUtc.toUTC()), local);
    QCOMPARE(isoUtcText(fromUtc.toOffsetFromUtc(5 * 3600)), utc);
    // The fast reading of the local form gives what Qt's own reader gives.
    QCOMPARE(parseIsoText(local), QDateTime::fromString(local, Qt::ISODateWithMs));
    // QDateTime equality compares instants and ignores how they are expressed, so the local form
    // needs its own check.
    QCOMPARE(parseIsoText(local).timeSpec(), Qt::LocalTime);
}

void TestIsoDateTime::zonedAndOddTextsRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc"); // empty: does not parse
    QTest::newRow("offset") << "2026-07-01T13:00:00.250+03:00" << "2026-07-01T10:00:00.250Z";
    // 250400 microseconds are 250.4 ms, kept as 250.
    QTest::newRow("microseconds round to the millisecond") << "2026-07-01T10:00:00.250400Z" << "2026-07-01T10:00:00.250Z";
    QTest::newRow("no fraction") << "2026-07-01T10:00:00Z" << "2026-07-01T10:00:00.000Z";
    // No zone in the text means the machine's: 12:00 in Berlin's summer is 10:00 UTC.
    QTest::newRow("local without fraction") << "2026-07-01T12:00:00" << "2026-07-01T10:00:00.000Z";
    QTest::newRow("month 13") << "2026-13-01T08:00:00.000" << QString();
    QTest::newRow("a word") << "ontem" << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestIsoDateTime::zonedAndOddTextsRead()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    const kelvra::test::ScopedTimeZone inZone("Europe/Berlin");
    const QDateTime t = parseIsoLocal(text);
    // An invalid result is mapped to an empty text, so one comparison covers both the rows that
    // parse and those that must not.
    QCOMPARE(t.isValid() ? isoUtcText(t) : QString(), utc);
    // Texts with Z or an offset also end up as local time, not in the form they were written in.
    if (t.isValid())
        QCOMPARE(t.timeSpec(), Qt::LocalTime);
}

KELVRA_TEST_CLASS(TestIsoDateTime)
#include "tst_iso_date_time.moc"
