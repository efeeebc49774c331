// The timer writer process adds sessions and saves snapshots until it is killed with
// SIGKILL; after each kill every write it told is in the box store file (a few kills
// here, the long form in tests/bench/crash).

#include "support/multi_test.h"
#include "support/timer_crash_probe.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int kWriterKills = 4;
}

class TestTimerCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toldWritesSurviveKills()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const quint32 seed = QRandomGenerator::global()->generate();
        const auto f = kelvra::test::runTimerCrashes(QCoreApplication::applicationFilePath(),
                                                     {QString::fromLatin1(kelvra::test::kTimerWriterArg)}, dir.path(), kWriterKills, seed);
        qInfo("seed %u: %d kills, %d sessions and %d snapshots told, %lld ms", seed, f.kills, f.sessionsTold, f.snapshotsTold, f.wallMs);
        QVERIFY2(f.firstFault.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + f.firstFault));
        QCOMPARE(f.lost, 0);
        QCOMPARE(f.kills, kWriterKills);
        QVERIFY(f.sessionsTold + f.snapshotsTold >= f.kills);
    }
};

KELVRA_TEST_CLASS(TestTimerCrash)
#include "tst_timer_crash.moc"
