// The backend program killed with SIGKILL while students answer over HTTP, started again
// on the same file each time: answers sent with attempt ids are counted once, whatever
// was acknowledged is kept, and the students' totals equal their rows.

#include "support/backend_crash_probe.h"
#include "support/test_paths.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace kelvra::test {

class TestCrashRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersAreCountedOnceAcrossKills()
    {
        QTemporaryDir dir;
        const quint32 seed = QRandomGenerator::global()->generate();
        const BackendCrashFigures f = runBackendCrashes(buildPath(u"bin/" KELVRA_BACKEND_BINARY),
                                                        dir.filePath(QStringLiteral("backend.sqlite3")), 3, 4, seed);
        qInfo("seed %u: %d kills, %d requests, %d answers acknowledged, %d repeated after their reply, %lld rows, %lld ms", seed,
              f.kills, f.sent, f.acknowledged, f.repeatedAfterReply, f.rows, f.wallMs);
        QVERIFY2(f.firstFault.isEmpty(), qPrintable(QStringLiteral("seed %1: ").arg(seed) + f.firstFault));
        QCOMPARE(f.kills, 3);
        QVERIFY(f.acknowledged > 0);
        QCOMPARE(f.lost, 0);
        QCOMPARE(f.doubled, 0);
        QCOMPARE(f.changedReplies, 0);
        QCOMPARE(f.totalsOff, 0);
        QCOMPARE(f.rows, qint64(f.acknowledged));
        QVERIFY(f.integrityOk);
    }
};

std::unique_ptr<QObject> makeCrashRecoveryTests()
{
    return std::make_unique<TestCrashRecovery>();
}

} // namespace kelvra::test

#include "tst_crash_recovery.moc"
