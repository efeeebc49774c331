// A save killed with SIGKILL while the backend holds its upload's reply: the id was queued
// before the upload left, so the next run's retry sends it, and the server has the session
// once, credited once.

#include "core/supabase/supabase_backend.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "upload_child.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

// This process owns the backend session and its checks, while two child processes made from the
// same executable do the saving and the retrying. They share only the folder and the account, so
// anything the second child knows about the session was on disk when the first one died.
class TestUploadCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSaveKilledDuringItsUploadReachesTheServerOnce();
};

void TestUploadCrash::aSaveKilledDuringItsUploadReachesTheServerOnce()
{
    LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    const QString email = LocalSession::email("queda");
    const QString uid = session.signUp(email);
    QVERIFY(!uid.isEmpty());
    const QUrl base = session.backend().baseUrl();
    const QString path = QStringLiteral("/rest/v1/timer_sessions");
    // 60 s is longer than the two 20 s waits before the kill together, so the saver cannot get its
    // reply first.
    QCOMPARE(session.control(QStringLiteral("latency"), Json{{"ms", 60000}, {"path", path}}), 204);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString id = QStringLiteral("3b8f3c1e-8f7d-4a52-9d55-2f8a3d0c9e41");
    // The arguments are positional, and both runs get the same folder and id; only the mode
    // differs.
    auto childArgs = [&](const char *mode) {
        return QStringList{QString::fromLatin1(test::kUploadChildArg), folder.path(), base.toString(),
                           session.backend().publishableKey(), email, QString::fromLatin1(mode), id};
    };

    QProcess saver;
    saver.start(QCoreApplication::applicationFilePath(), childArgs("save"));
    QVERIFY(saver.waitForStarted());
    // Also ends when the child exits early, so a saver that fails at once does not cost the full
    // 20 s.
    QVERIFY2(test::waitUntil([&] { return saver.canReadLine() || saver.state() == QProcess::NotRunning; }, 20000), "no word from the saver");
    QCOMPARE(saver.readLine().trimmed(), QByteArray("queued"));
    // The upload reached the backend, which holds its reply: now the process dies.
    QVERIFY(test::waitUntil([&] { return test::receivedRequests(base, path).size() == 1; }, 20000));
    // On Unix this is SIGKILL, which the process cannot catch, so no closing code gets to write
    // the queue.
    saver.kill();
    QVERIFY(saver.waitForFinished(5000));
    QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
    // Lifted before the second run, whose upload would otherwise be held for 60 s as well.
    QCOMPARE(test::callControl(base, "DELETE", QStringLiteral("/__test/latency")).status, 204);

    QProcess next;
    next.start(QCoreApplication::applicationFilePath(), childArgs("retry"));
    QVERIFY(next.waitForStarted());
    QVERIFY(test::waitUntil([&] { return next.state() == QProcess::NotRunning; }, 30000));
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(next.readAllStandardOutput().trimmed(), QByteArray("retried 0"));
    // The killed upload and one retry: the server received the session twice.
    QCOMPARE(test::receivedRequests(base, path).size(), size_t(2));

    const Json ledger = test::callControl(base, "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}}).json;
    int credits = 0;
    for (const Json &r : ledger.at("rows"))
        credits += readString(r, "source") == QLatin1String("focus_session");
    QCOMPARE(credits, 1);
    auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    query.select(QStringLiteral("id"));
    auto stored = test::runTask(query.execute());
    QVERIFY(!stored.failed());
    // Comparing the whole text proves there is one row and that it has the saver's id.
    QCOMPARE(toJsonText(stored.value().data), QStringLiteral("[{\"id\":\"%1\"}]").arg(id));
    session.stop();
}

KELVRA_TEST_CLASS(TestUploadCrash)
#include "tst_upload_crash.moc"
