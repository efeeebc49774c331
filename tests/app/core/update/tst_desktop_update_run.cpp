// Running an offer end to end against the local backend's download service: the file is
// verified before anything starts, a mismatch leaves nothing behind, the installer starts
// directly with its switches (no shell, so a quote in its path is harmless), and this
// build's own launcher starts nothing.

#include "core/update/desktop_update_service.h"
#include "platform/async/clock.h"
#include "platform/system/process_launcher.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "update_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTest>

using namespace kelvra;

namespace {
// Collects the reported fractions in order. It is global because the callback is a plain function
// with no state of its own.
QList<double> g_progress;
// A report without a fraction is stored as -1, which no real fraction between 0 and 1 can equal.
void recordProgress(std::optional<double> f)
{
    g_progress.append(f ? *f : -1.0);
}
} // namespace

// There is no init(): each test starts the fixture itself, because the temporary directory's name
// differs from row to row.
class TestDesktopUpdateRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void aVerifiedInstallerStartsWithItsSwitches_data();
    void aVerifiedInstallerStartsWithItsSwitches();
    void failuresStartNothingAndLeaveNothing_data();
    void failuresStartNothingAndLeaveNothing();
    void thisBuildsLauncherStartsNothing();

private:
    std::optional<DesktopUpdateInfo> offer();
    test::UpdateFixture m_f;
};

// The list outlives each row, so without clearing it the next row could pass on the last fraction
// of this one.
void TestDesktopUpdateRun::cleanup()
{
    m_f.stop();
    g_progress.clear();
}

// Gets the offer through a real check. A higher major is used so that no prompt limit can refuse
// it; nullopt means publishing or checking failed, or nothing was offered.
std::optional<DesktopUpdateInfo> TestDesktopUpdateRun::offer()
{
    if (!m_f.offer(Json{{"version", "5.0.0"}, {"versionCode", 90}}))
        return std::nullopt;
    auto check = test::runTask(checkForDesktopUpdate());
    if (!check.finished() || check.failed())
        return std::nullopt;
    return check.value();
}

void TestDesktopUpdateRun::aVerifiedInstallerStartsWithItsSwitches_data()
{
    QTest::addColumn<QString>("tempName");
    QTest::addColumn<Json>("serving");
    QTest::addColumn<bool>("knownTotal");
    QTest::newRow("plain") << "tmp" << Json::object() << true;
    QTest::newRow("a quote and a space in the path") << "o'brien dir" << Json::object() << true;
    // The server sends no length here, so the final 1.0 can only be worked out from the manifest's
    // size.
    QTest::newRow("no length: the manifest's size") << "tmp" << Json{{"no_length", true}, {"chunk_ms", 2}, {"chunk_bytes", 16}} << true;
}

// Runs the offer with a recording launcher, then inspects what would have been started and the
// file left on disk.
void TestDesktopUpdateRun::aVerifiedInstallerStartsWithItsSwitches()
{
    QFETCH(QString, tempName);
    QFETCH(Json, serving);
    QFETCH(bool, knownTotal);
    QVERIFY(m_f.start(tempName));
    QVERIFY(m_f.serveFiles(serving));
    const auto info = offer();
    QVERIFY(info);

    system::RecordingProcessLauncher launcher;
    system::ScopedSeam<system::ProcessLauncher> seam(launcher);
    KELVRA_AWAIT(run, runDesktopUpdate(*info, recordProgress));
    QVERIFY(run.value());

    QCOMPARE(launcher.started.size(), 1);
    const auto &start = launcher.started.first();
    QCOMPARE(start.arguments, (QStringList{"/SILENT", "/CLOSEAPPLICATIONS", "/RESTARTAPPLICATIONS"}));
    // The added slash makes this a test of containment: without it, a sibling such as /tmp/ab
    // would pass for /tmp/a.
    QVERIFY2(start.program.startsWith(m_f.tempPath() + QLatin1Char('/')), qPrintable(start.program));
    // The name follows the address in the seed entry, not the offered version 5.0.0.
    QVERIFY(start.program.endsWith(QLatin1String("/Kelvra-Setup-4.5.0.exe")));
    // The file left for the installer is the one the manifest vouches for.
    QFile file(start.program);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()), info->sha256);

    QVERIFY(!g_progress.isEmpty());
    if (knownTotal)
        QCOMPARE(g_progress.last(), 1.0);
}

// The first two rows reach a digest mismatch from opposite sides, with altered bytes or with an
// altered digest; the other two fail on the HTTP status.
void TestDesktopUpdateRun::failuresStartNothingAndLeaveNothing_data()
{
    QTest::addColumn<Json>("serving");
    QTest::addColumn<QString>("digest"); // replaces the offer's when set
    QTest::newRow("corrupted download") << Json{{"corrupt", true}} << QString();
    QTest::newRow("manifest digest of another file") << Json::object() << QString(64, QLatin1Char('0'));
    QTest::newRow("error status") << Json{{"status", 500}} << QString();
    QTest::newRow("not found") << Json{{"status", 404}} << QString();
}

void TestDesktopUpdateRun::failuresStartNothingAndLeaveNothing()
{
    QFETCH(Json, serving);
    QFETCH(QString, digest);
    QVERIFY(m_f.start());
    QVERIFY(m_f.serveFiles(serving));
    auto info = offer();
    QVERIFY(info);
    // Replaced only after the check, so the offer is made with its real digest and the run alone
    // meets the wrong one.
    if (!digest.isEmpty())
        info->sha256 = digest;

    system::RecordingProcessLauncher launcher;
    system::ScopedSeam<system::ProcessLauncher> seam(launcher);
    KELVRA_AWAIT(run, runDesktopUpdate(*info, recordProgress));
    // A failed run ends normally with false. No installer may have started, and the temporary
    // directory must be empty, with no partial download left in it.
    QVERIFY(!run.value());
    QVERIFY(launcher.started.isEmpty());
    QCOMPARE(m_f.tempEntries(), QStringList());
}

void TestDesktopUpdateRun::thisBuildsLauncherStartsNothing()
{
    QVERIFY(m_f.start());
    const auto info = offer();
    QVERIFY(info);
    // Same offer and serving as the "plain" row above, but with no recorder installed, so the
    // launcher alone accounts for the different result.
    KELVRA_AWAIT(run, runDesktopUpdate(*info, recordProgress));
#ifdef Q_OS_WIN
    QSKIP("the Windows launcher starts the installer");
#else
    QVERIFY(!run.value());
#endif
}

KELVRA_TEST_CLASS(TestDesktopUpdateRun)
#include "tst_desktop_update_run.moc"
