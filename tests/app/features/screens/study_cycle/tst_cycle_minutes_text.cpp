// The minutes text of the cycle screens, and that it writes whole minutes as the study
// time of seconds does.

#include "core/utils/study_day.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Runs each row of minutes through formatCycleMinutes and, for rows of zero or more, through
// formatStudyDuration with the same time in seconds, so the two formatters have to agree on whole
// minutes.
class TestCycleMinutesText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minutes_data();
    void minutes();
};

void TestCycleMinutesText::minutes_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("negative") << qint64(-5) << "0min";
    QTest::newRow("zero") << qint64(0) << "0min";
    QTest::newRow("one") << qint64(1) << "1min";
    QTest::newRow("59") << qint64(59) << "59min";
    QTest::newRow("an hour") << qint64(60) << "1h";
    QTest::newRow("65") << qint64(65) << "1h05";
    QTest::newRow("70") << qint64(70) << "1h10";
    QTest::newRow("125") << qint64(125) << "2h05";
    QTest::newRow("ten hours") << qint64(600) << "10h";
    QTest::newRow("a whole week of hours") << qint64(10079) << "167h59";
}

void TestCycleMinutesText::minutes()
{
    QFETCH(qint64, minutes);
    QFETCH(QString, text);
    QCOMPARE(formatCycleMinutes(minutes), text);
    // formatStudyDuration takes seconds, so 65 minutes goes in as 3900 and must also read 1h05.
    // The negative row stays out: only formatCycleMinutes is held to 0min for it.
    if (minutes >= 0)
        QCOMPARE(formatStudyDuration(minutes * 60), text);
}

KELVRA_TEST_CLASS(TestCycleMinutesText)
#include "tst_cycle_minutes_text.moc"
