// A new account saves three focus sessions while the backend does not answer them; Kelvra
// restarts on the same data folder while it still does not; the backend comes back, and
// once the application returns to the foreground every session is on the server once, with
// its XP credited once, and a second return sends nothing more.

#include "shell/my_app.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "core/db/timer_upload_queue.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>
#include <QUuid>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

class TestOfflineSessions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sessionsSavedOfflineReachTheServerOnceAfterARestart();

private:
    LocalSession m_session;
};

void TestOfflineSessions::sessionsSavedOfflineReachTheServerOnceAfterARestart()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    const QString uid = m_session.signUp(LocalSession::email("nova"));
    QVERIFY(!uid.isEmpty());
    const QString path = QStringLiteral("/rest/v1/timer_sessions");
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", path}, {"count", 1000}, {"status", 503}}, "POST"), 204);

    QStringList ids;
    const QDateTime now = Clock::now();
    for (int i = 0; i < 3; ++i) {
        TimerSessionEntry e;
        e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        e.durationSeconds = 1500 + 300 * i;
        e.startedAt = now.addSecs(-qint64(i + 1) * 3600).toLocalTime();
        e.savedAt = e.startedAt.addSecs(e.durationSeconds);
        e.activityType = i == 1 ? QStringLiteral("treino") : QStringLiteral("estudo");
        e.tags = {QStringLiteral("ENEM")};
        KELVRA_AWAIT(saved, TimerSyncService().saveSession(e));
        QCOMPARE(saved.value().status, SessionSaveStatus::pendingOffline);
        ids << e.id;
    }
    QCOMPARE(TimerUploadQueue::read().ids, ids);

    // Kelvra starts again: its first retry meets the backend still down.
    QVERIFY2(m_session.restartApp(), qPrintable(m_session.error()));
    test::RequestLog log(m_session.backend());
    RootHooks hooks = RootHooks::defaults();
    hooks.buildPage = [] { return new QWidget; };
    MyApp root(hooks);
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("timer_sessions")) >= 4, 10000); // the batch, then each
    QCOMPARE(TimerUploadQueue::read().ids, ids);

    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures")).status, 204);
    root.didChangeAppLifecycleState(Qt::ApplicationActive);
    QTRY_VERIFY_WITH_TIMEOUT(TimerUploadQueue::read().ids.isEmpty(), 10000);

    auto serverRows = [] {
        auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
        query.select(QStringLiteral("id,duration_seconds"));
        return runTask(query.execute()).value().data;
    };
    auto focusXp = [&] {
        const Json ledger = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}}).json;
        QList<qint64> amounts;
        for (const Json &r : ledger.at("rows"))
            if (readString(r, "source") == QLatin1String("focus_session"))
                amounts << readInt(r, "amount");
        std::sort(amounts.begin(), amounts.end());
        return amounts;
    };
    QStringList onServer;
    for (const Json &r : serverRows())
        onServer << readString(r, "id");
    onServer.sort();
    QStringList expected = ids;
    expected.sort();
    QCOMPARE(onServer, expected);
    QCOMPARE(focusXp(), (QList<qint64>{25, 30, 35}));

    // Another return to the foreground finds nothing left to send.
    log.clear();
    root.didChangeAppLifecycleState(Qt::ApplicationActive);
    KELVRA_AWAIT(settled, TimerSyncService().retryPendingUploads());
    QCOMPARE(log.count(QStringLiteral("timer_sessions")), 0);
    QCOMPARE(serverRows().size(), size_t(3));
    QCOMPARE(focusXp(), (QList<qint64>{25, 30, 35}));
    m_session.stop();
}

KELVRA_TEST_CLASS(TestOfflineSessions)
#include "tst_offline_sessions.moc"
