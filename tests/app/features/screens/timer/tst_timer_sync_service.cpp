// Local-first saving against the local backend: saves, edits, deletes and retries, each read
// back as the requests the backend received, the follow-ups started, the sessions box and
// the queue afterwards. Offline is the backend's failure control, the 8 s limit runs on a
// manual timer source while the backend holds the reply; unreadable boxes stop a retry with
// nothing changed; an account's queue survives its sign-out and reaches only its own
// account.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "core/db/timer_upload_queue.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// init() gives this instant to the client's fixed clock and, as the text 2026-03-20T18:00:00Z, to
// the backend's clock. Change both together, or the two sides will disagree about which sessions
// are in the past.
const QDateTime kSyncNow(QDate(2026, 3, 20), QTime(18, 0), Qt::UTC);
// Failures and latency are set for this path alone, so signing up, signing out and the control
// calls are not held or refused with the uploads.
const QString kSessionsPath = QStringLiteral("/rest/v1/timer_sessions");

// A focus session that ended `endedAgoMin` minutes before now.
TimerSessionEntry syncSession(const QString &id, int endedAgoMin, int seconds = 1500, const QString &activity = QStringLiteral("estudo"))
{
    // The end is counted back from now and the start from the end, so start plus duration is
    // exactly savedAt. With 5 minutes and 1500 s, savedAt is 17:55 UTC and startedAt 17:30 UTC.
    // toLocalTime() changes how the time is expressed, not the instant.
    TimerSessionEntry e;
    e.id = id;
    e.startedAt = kSyncNow.addSecs(-qint64(endedAgoMin) * 60 - seconds).toLocalTime();
    e.durationSeconds = seconds;
    e.activityType = activity;
    e.savedAt = kSyncNow.addSecs(-qint64(endedAgoMin) * 60).toLocalTime();
    return e;
}

// Keeps the order it is given, because several tests compare the order of the box as well as its
// contents.
QStringList idsOf(const std::vector<TimerSessionEntry> &sessions)
{
    QStringList ids;
    for (const TimerSessionEntry &s : sessions)
        ids << s.id;
    return ids;
}

} // namespace

// Each test drives a real TimerSyncService against the local backend and then looks at four
// places: the request log, the sessions box, the upload queue and m_done. A test usually clears
// m_log and m_done after its preparation, so that the checks see only the call under test.
class TestTimerSyncService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each test function and around each data row, so
    // every row of save() has its own backend session and sign-up.
    void init();
    void cleanup();

    // Qt Test pairs a data function with its test by the _data suffix; renaming one without the
    // other leaves QFETCH without columns.
    void save_data();
    void save();
    void theUploadLimitLeavesTheRequestGoing();
    void retrySendsTheQueueAsOneBatch();
    void aBatchWithARefusedRowFallsBackOneByOne();
    void aRetryThatFailsKeepsEveryId();
    void idsWithoutALocalSessionLeaveWithoutARequest();
    void anIdQueuedDuringARetryStays();
    void unreadableBoxesStopTheRetry_data();
    void unreadableBoxesStopTheRetry();
    void anEditKnownOnlyFromTheServerIsSentByTheRetry();
    void aRefusedEditKeepsTheCopyAsBefore();
    void deletingOfflineQueuesNothing();
    void aQueueBelongsToItsAccount();

private:
    // Builds a new service on each call, so whatever a later call relies on, such as the queued
    // ids, has to live outside the service object. Tests that start a task and go on working keep
    // a named service instead.
    TimerSyncService service() { return TimerSyncService(m_timers, m_followUps); }
    // Makes the next `requests` calls to the sessions path answer 503. The default of 50 is more
    // than a test here uses, so the failure lasts until goOnline(); passing 1 fails a single
    // upload and lets the next one through.
    bool goOffline(int requests = 50)
    {
        return m_session.control(QStringLiteral("failures"), Json{{"path", kSessionsPath}, {"count", requests}, {"status", 503}}, "POST")
            == 204;
    }
    bool goOnline() { return test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures")).status == 204; }
    // Counts requests, not sessions: a batch of three rows is one POST. Reads made by serverIds()
    // and server deletes are left out by the method check.
    [[nodiscard]] int posts() const
    {
        int n = 0;
        for (const auto &e : m_log->to(QStringLiteral("timer_sessions")))
            n += e.method == "POST";
        return n;
    }
    // The ids come in the box's order, newest start first, which is the reverse of the queue's
    // order when sessions are saved oldest first.
    [[nodiscard]] QStringList localIds() const { return idsOf(runTask(TimerCacheService().getSessions()).value()); }
    [[nodiscard]] QStringList queued() const { return TimerUploadQueue::read().ids; }
    // Asks the backend itself which rows the signed-in account sees. The read goes to the same
    // table as the uploads and so lands in the request log; check the whole log before calling
    // this. A failed query gives an empty list, so tests that expect rows go online first.
    [[nodiscard]] QStringList serverIds() const
    {
        auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
        // Sorting by id makes the result independent of the order of arrival: a batch sent as c,
        // b, a still reads back as a, b, c.
        query.select(QStringLiteral("id")).order(QStringLiteral("id"));
        auto rows = runTask(query.execute());
        QStringList ids;
        if (rows.finished() && !rows.failed())
            for (const Json &r : rows.value().data)
                ids << readString(r, "id");
        return ids;
    }
    // Counts the account's ledger rows that come from focus sessions. One session uploaded twice
    // must still count 1, which is how the tests tell a repeated upload from a second credit. A
    // reply without rows counts 0.
    [[nodiscard]] qint64 focusCredits(const QString &uid)
    {
        const auto reply = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}});
        qint64 n = 0;
        for (const Json &r : reply.json.value("rows", Json::array()))
            n += readString(r, "source") == QLatin1String("focus_session");
        return n;
    }
    // Overwrites one stored value directly in the SQLite file, through a connection of its own,
    // because the box API offers these tests no way to write broken bytes. A failed QVERIFY in
    // here marks the test as failed but returns only from this helper.
    void damage(const QString &box, const QString &key, const QByteArray &bytes)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sync-damage"));
        db.setDatabaseName(QDir(AppStorage::folder()).filePath(QString::fromLatin1(AppStorage::kBoxStoreFileName)));
        QVERIFY(db.open());
        {
            // The inner block ends the query's life before the connection is removed; Qt warns
            // that a connection is still in use when a query on it is alive at removeDatabase().
            QSqlQuery q(db);
            QVERIFY(q.prepare(QStringLiteral("UPDATE box_entries SET value = ? WHERE box = ? AND key = ?")));
            q.addBindValue(bytes);
            q.addBindValue(box);
            q.addBindValue(key);
            QVERIFY(q.exec());
            // Exactly one row must change. With a wrong box or key the UPDATE would succeed on no
            // rows, and the test would go on with undamaged data.
            QCOMPARE(q.numRowsAffected(), 1);
        }
        db.close();
        // Assigning an empty handle drops the last reference to the connection, which
        // removeDatabase() needs for the same reason as the query above.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("sync-damage"));
    }

    LocalSession m_session;
    // Held by pointer so that the clock can be fixed in init() and released in cleanup(), instead
    // of lasting as long as the test object.
    std::unique_ptr<ScopedFixedClock> m_clock;
    // Time here moves only through advance(), so the upload limit passes when a test says so and
    // not after eight real seconds.
    test::ManualTimers m_timers;
    TimerSyncFollowUps m_followUps;
    QStringList m_done; // follow-ups in the order they started
    // Built on m_session's backend, so it is created after the session starts and released before
    // it stops.
    std::unique_ptr<test::RequestLog> m_log;
    // The account signed up in init(). It stays the same when a test signs in as somebody else, so
    // it can name the owner of a queue.
    QString m_uid;
};

void TestTimerSyncService::init()
{
    // The clock is fixed first, so that starting the session and signing up already happen at
    // kSyncNow.
    m_clock = std::make_unique<ScopedFixedClock>(kSyncNow);
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(m_session.setServerClock(QStringLiteral("2026-03-20T18:00:00Z")));
    // The label "offline" names the account, not a state; aQueueBelongsToItsAccount signs in with
    // the same label later to return to it.
    m_uid = m_session.signUp(LocalSession::email("offline"));
    QVERIFY(!m_uid.isEmpty());
    m_done.clear();
    // Each follow-up only writes its name down, so m_done shows which ones ran, how often and in
    // what order.
    m_followUps.invalidateAggregates = [this] { m_done << QStringLiteral("aggregates"); };
    m_followUps.studyCycleChanged = [this] { m_done << QStringLiteral("cycle"); };
    m_followUps.sessionSaved = [this](TimerSessionEntry) { m_done << QStringLiteral("saved"); };
    m_log = std::make_unique<test::RequestLog>(m_session.backend());
}

void TestTimerSyncService::cleanup()
{
    // The log goes before the backend it reads. Latency and failures are then lifted whether or
    // not the test set them, so a test that stopped halfway leaves neither behind, and results are
    // ignored here.
    m_log.reset();
    (void)test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/latency")).status;
    goOnline();
    m_session.stop();
    m_clock.reset();
}

void TestTimerSyncService::save_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("keptHere");
    QTest::addColumn<bool>("queuedAfter");
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<QStringList>("followUps");

    // The usual follow-ups of an accepted save, in order: aggregates first, then saved. A linked
    // topic puts the cycle reload between them.
    const QStringList saved{QStringLiteral("aggregates"), QStringLiteral("saved")};
    QTest::newRow("online") << "online" << int(SessionSaveStatus::synced) << QString() << true << false << true << saved;
    QTest::newRow("linked to a topic")
        << "linked" << int(SessionSaveStatus::synced) << QString() << true << false << true
        << QStringList{"aggregates", "cycle", "saved"};
    // The session is kept and queued, and only the saved follow-up runs; the aggregates wait for
    // the retry that gets the row to the server.
    QTest::newRow("offline") << "offline" << int(SessionSaveStatus::pendingOffline) << QString() << true << true << false
                             << QStringList{"saved"};
    QTest::newRow("linked, offline: no cycle reload")
        << "linkedOffline" << int(SessionSaveStatus::pendingOffline) << QString() << true << true << false << QStringList{"saved"};
    // A refusal is final: the session leaves the box, is not queued and does not count as saved,
    // but the aggregates are still invalidated.
    QTest::newRow("a server rule refuses it")
        << "tooLong" << int(SessionSaveStatus::rejected) << QStringLiteral("Sessão acima de 2 horas não entra no histórico.") << false
        << false << false << QStringList{"aggregates"};
    // The box and the server are independent here: a session the box will not take is still
    // uploaded, and success there is enough for synced.
    QTest::newRow("not storable here, stored there")
        << "unstorable" << int(SessionSaveStatus::synced) << QString() << false << false << true << saved;
    // With neither copy stored there is nothing to queue, since a retry can send only what the box
    // holds. This is the one row with no follow-up at all.
    QTest::newRow("not storable here, offline")
        << "unstorableOffline" << int(SessionSaveStatus::failed) << TimerSyncService::kLocalWriteFailedMessage << false << false << false
        << QStringList{};
}

void TestTimerSyncService::save()
{
    QFETCH(QString, setup);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(bool, keptHere);
    QFETCH(bool, queuedAfter);
    QFETCH(bool, onServer);
    QFETCH(QStringList, followUps);

    // 7300 s is 2 h 1 min 40 s, 100 s above the two hours named in the refusal message.
    TimerSessionEntry entry = syncSession(QStringLiteral("sessao-1"), 5, setup == QLatin1String("tooLong") ? 7300 : 1500);
    entry.tags = {QStringLiteral("física")};
    if (setup.startsWith(QLatin1String("linked"))) {
        StudyTopicRef topic; // a topic the server no longer has: the session is stored all the same
        topic.topicId = QStringLiteral("topico-que-saiu");
        entry.studyTopic = topic;
    }
    if (setup.startsWith(QLatin1String("unstorable"))) // the box refuses a session that has not ended when saved
        entry.savedAt = kSyncNow.addSecs(300).toLocalTime();
    // Leaving out the first letter matches both "offline" and the capital in "linkedOffline" and
    // "unstorableOffline".
    if (setup.endsWith(QLatin1String("ffline")))
        QVERIFY(goOffline());

    KELVRA_AWAIT(outcome, service().saveSession(entry));
    QCOMPARE(int(outcome.value().status), status);
    QCOMPARE(outcome.value().message.value_or(QString()), message);
    // One POST for every row: a failure is not tried again within the save, and a session the box
    // refused is sent all the same.
    QCOMPARE(posts(), 1);
    QCOMPARE(localIds().contains(entry.id), keptHere);
    QCOMPARE(queued().contains(entry.id), queuedAfter);
    // The key itself goes when the queue is empty, so its presence alone tells whether uploads are
    // waiting.
    QCOMPARE(HiveDB::instance().sync().contains(TimerUploadQueue::kPendingKey), queuedAfter);
    QCOMPARE(serverIds().contains(entry.id), onServer);
    QCOMPARE(m_done, followUps);
    // The mark of the last upload is written only for synced; a refused session did reach the
    // server but leaves no mark.
    QCOMPARE(HiveDB::instance().sync().contains(TimerUploadQueue::kLastUploadKey), status == int(SessionSaveStatus::synced));
    // The recent tags follow every save that had tags.
    QCOMPARE(runTask(TimerCacheService().loadRecentTags()).value(), QStringList{QStringLiteral("física")});
}

void TestTimerSyncService::theUploadLimitLeavesTheRequestGoing()
{
    // These 400 ms are real time, while the upload limit runs on m_timers. The limit can therefore
    // be made to pass while the reply is still held.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 400}, {"path", kSessionsPath}}), 204);
    const TimerSyncService sync = service(); // outlives the task it starts
    auto save = test::startTask(sync.saveSession(syncSession(QStringLiteral("lenta"), 5)));
    // The limit's timer has to exist before the time is advanced, so the test waits for it to
    // appear; an earlier advance would have nothing to fire.
    QTRY_COMPARE_WITH_TIMEOUT(m_timers.pendingCount(), 1, 5000);
    QVERIFY(!save.finished());
    m_timers.advance(TimerSyncService::kUploadLimit.count());
    QTRY_VERIFY_WITH_TIMEOUT(save.finished(), 5000);
    QCOMPARE(save.value().status, SessionSaveStatus::pendingOffline);
    QCOMPARE(queued(), QStringList{QStringLiteral("lenta")});
    // The request was not aborted: its reply comes, and the row is there.
    QTRY_COMPARE_WITH_TIMEOUT(int(m_log->to(QStringLiteral("timer_sessions")).size()), 1, 5000);
    QCOMPARE(m_log->to(QStringLiteral("timer_sessions"))[0].status, 201);
    // The late 201 starts no further follow-up. The id stays queued as well, although the row is
    // already on the server, which is why the retry below sends it a second time.
    QCOMPARE(m_done, QStringList{QStringLiteral("saved")});
    QCOMPARE(test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/latency")).status, 204);

    // The retry sends it again: still one row, credited once.
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    QCOMPARE(posts(), 2);
    QVERIFY(queued().isEmpty());
    QCOMPARE(serverIds(), QStringList{QStringLiteral("lenta")});
    // The server recognises the repeated row, so sending again after an unseen reply is harmless
    // to the credit.
    QCOMPARE(focusCredits(m_uid), 1);
}

void TestTimerSyncService::retrySendsTheQueueAsOneBatch()
{
    QVERIFY(goOffline());
    // Saved from the oldest to the newest: a runs 16:05 to 16:30, b 16:35 to 17:00 and c 17:05 to
    // 17:30, all UTC. The queue keeps the order of saving, while the box lists c first.
    for (const auto &[id, ago] : {std::pair{"a", 90}, std::pair{"b", 60}, std::pair{"c", 30}})
        QCOMPARE(runTask(service().saveSession(syncSession(QString::fromLatin1(id), ago))).value().status, SessionSaveStatus::pendingOffline);
    QCOMPARE(queued(), (QStringList{"a", "b", "c"}));
    QVERIFY(goOnline());
    m_log->clear();
    m_done.clear();
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    const auto bodies = m_log->bodies(QStringLiteral("timer_sessions"));
    // Three queued sessions make one request whose body is an array.
    QCOMPARE(bodies.size(), size_t(1));
    QStringList sent; // newest start first, as the box lists them
    for (const Json &row : bodies[0])
        sent << readString(row, "id");
    QCOMPARE(sent, (QStringList{"c", "b", "a"}));
    QVERIFY(!HiveDB::instance().sync().contains(TimerUploadQueue::kPendingKey));
    QCOMPARE(serverIds(), (QStringList{"a", "b", "c"}));
    // One invalidation covers the whole batch. The saved follow-up is not repeated, as it ran when
    // each session was first saved.
    QCOMPARE(m_done, QStringList{QStringLiteral("aggregates")});
    // A batch retry does not write the single upload's mark.
    QVERIFY(!HiveDB::instance().sync().contains(TimerUploadQueue::kLastUploadKey));
}

void TestTimerSyncService::aBatchWithARefusedRowFallsBackOneByOne()
{
    // The 503 answers all three saves alike, so the session that is too long is queued with the
    // others and meets the server's rule only in the retry.
    QVERIFY(goOffline());
    (void)runTask(service().saveSession(syncSession(QStringLiteral("a"), 200)));
    (void)runTask(service().saveSession(syncSession(QStringLiteral("longa"), 60, 7300)));
    (void)runTask(service().saveSession(syncSession(QStringLiteral("c"), 30)));
    QVERIFY(goOnline());
    m_log->clear();
    m_done.clear();
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    QStringList log; // one batch of three, refused whole, then each alone in the box's order
    for (const Json &body : m_log->bodies(QStringLiteral("timer_sessions")))
        log << (body.is_array() ? QStringLiteral("batch %1").arg(body.size()) : readString(body, "id"));
    // A batch body is an array and a single upload an object, which is how the log tells them
    // apart. The refusal of longa does not stop the loop: a is still sent after it.
    QCOMPARE(log, (QStringList{"batch 3", "c", "longa", "a"}));
    // The refused session is taken out of the box, just as in a direct save that the server
    // refuses.
    QCOMPARE(localIds(), (QStringList{"c", "a"}));
    // The refused id leaves the queue along with the two accepted ones, so later retries do not
    // send it again.
    QVERIFY(queued().isEmpty());
    QCOMPARE(serverIds(), (QStringList{"a", "c"}));
    QCOMPARE(m_done, QStringList{QStringLiteral("aggregates")});
}

void TestTimerSyncService::aRetryThatFailsKeepsEveryId()
{
    QVERIFY(goOffline());
    (void)runTask(service().saveSession(syncSession(QStringLiteral("a"), 60)));
    (void)runTask(service().saveSession(syncSession(QStringLiteral("b"), 30)));
    m_log->clear();
    m_done.clear();
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    // One batch and two single uploads, 1 + 2 = 3. The 503 on the batch also leads to the
    // one-by-one pass, and the first single failure does not end it.
    QCOMPARE(posts(), 3); // the batch, then each
    // The queue keeps its own order, a then b, even though the retry goes through the box's order,
    // b then a.
    QCOMPARE(queued(), (QStringList{"a", "b"}));
    QCOMPARE(localIds(), (QStringList{"b", "a"}));
    QVERIFY(m_done.isEmpty());
}

void TestTimerSyncService::idsWithoutALocalSessionLeaveWithoutARequest()
{
    // Queued directly, without a save, to get ids with no session behind them in the box.
    TimerUploadQueue::enqueue(QStringLiteral("sumida-1"), m_uid);
    TimerUploadQueue::enqueue(QStringLiteral("sumida-2"), m_uid);
    m_log->clear();
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    QCOMPARE(posts(), 0);
    // Such ids can never be sent, so the retry drops them; otherwise they would keep the queue
    // from ever becoming empty.
    QVERIFY(!HiveDB::instance().sync().contains(TimerUploadQueue::kPendingKey));
}

void TestTimerSyncService::anIdQueuedDuringARetryStays()
{
    // The single failure is used up by the save of a, so the batch of the retry below succeeds.
    QVERIFY(goOffline(1));
    (void)runTask(service().saveSession(syncSession(QStringLiteral("a"), 60)));
    // Holding the reply for 300 ms keeps the retry unfinished while the next id is queued.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 300}, {"path", kSessionsPath}}), 204);
    const TimerSyncService sync = service();
    auto retry = test::startTask(sync.retryPendingUploads());
    TimerUploadQueue::enqueue(QStringLiteral("nova"), m_uid); // a save while the batch is out
    QTRY_VERIFY_WITH_TIMEOUT(retry.finished(), 5000);
    // The retry takes out the ids it dealt with instead of writing back an emptied list. nova has
    // no session in the box, so a retry that had picked it up would have dropped it; that it
    // remains shows it was left alone.
    QCOMPARE(queued(), QStringList{QStringLiteral("nova")});
}

void TestTimerSyncService::unreadableBoxesStopTheRetry_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("bytes");
    // The explicit length makes the value exactly these bytes. Box and key must name an entry that
    // the two saves create, which damage() checks.
    QTest::newRow("the queue") << "timer_sync" << "pending" << QByteArray("\xff", 1);
    QTest::newRow("a session of the box") << "timer_sessions" << "a" << QByteArray("\x01\x7f", 2);
}

void TestTimerSyncService::unreadableBoxesStopTheRetry()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QByteArray, bytes);
    QVERIFY(goOffline());
    (void)runTask(service().saveSession(syncSession(QStringLiteral("a"), 60)));
    (void)runTask(service().saveSession(syncSession(QStringLiteral("b"), 30)));
    // The backend accepts uploads again, so the damaged entry is the only thing left that can stop
    // the retry.
    QVERIFY(goOnline());
    damage(box, key, bytes);
    m_log->clear();
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    QCOMPARE(posts(), 0);
    // Nothing was taken for empty: the queue (when readable) and the box are as they were.
    if (box == QLatin1String("timer_sessions"))
        QCOMPARE(queued(), (QStringList{"a", "b"}));
    QCOMPARE(HiveDB::instance().sync().contains(TimerUploadQueue::kPendingKey), true);
    // Both entries are still there, the unreadable one included: a record that cannot be read is
    // not removed or skipped as if it were gone.
    QCOMPARE(HiveDB::instance().sessions().count(), 2);
}

void TestTimerSyncService::anEditKnownOnlyFromTheServerIsSentByTheRetry()
{
    // A session of this account stored by another device: known here from a page only.
    QCOMPARE(runTask(service().saveSession(syncSession(QStringLiteral("de-outro"), 60))).value().status, SessionSaveStatus::synced);
    // Only the local copy goes; the server keeps the row and its credit.
    QVERIFY(runTask(TimerCacheService().removeSession(QStringLiteral("de-outro"))).finished());
    QVERIFY(goOffline());
    TimerSessionEntry edited = syncSession(QStringLiteral("de-outro"), 60).copyWith(QStringLiteral("treino"), {QStringLiteral("prova")});
    KELVRA_AWAIT(offline, service().updateSession(edited));
    QCOMPARE(offline.value().status, SessionSaveStatus::pendingOffline);
    // The edit has to be stored here even though the box did not know the session, because a
    // queued id without a session would be dropped by the retry.
    QCOMPARE(localIds(), QStringList{QStringLiteral("de-outro")});
    QCOMPARE(queued(), QStringList{QStringLiteral("de-outro")});
    QVERIFY(goOnline());
    m_log->clear();
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    const auto bodies = m_log->bodies(QStringLiteral("timer_sessions"));
    QCOMPARE(bodies.size(), size_t(1));
    // Even a single queued session travels as an array, hence the second index.
    QCOMPARE(readString(bodies[0][0], "activity_type"), QStringLiteral("treino"));
    QVERIFY(queued().isEmpty());
    QCOMPARE(focusCredits(m_uid), 1); // the edit is no second credit
}

void TestTimerSyncService::aRefusedEditKeepsTheCopyAsBefore()
{
    QCOMPARE(runTask(service().saveSession(syncSession(QStringLiteral("s"), 60))).value().status, SessionSaveStatus::synced);
    m_done.clear();
    TimerSessionEntry edited = syncSession(QStringLiteral("s"), 60);
    // One character more than the 500 in the refusal message.
    edited.notes = QString(501, QLatin1Char('x'));
    KELVRA_AWAIT(refused, service().updateSession(edited));
    QCOMPARE(refused.value().status, SessionSaveStatus::rejected);
    QCOMPARE(refused.value().message.value_or(QString()), QStringLiteral("A anotação passou de 500 caracteres."));
    const auto kept = TimerCacheService().storedSession(QStringLiteral("s"));
    QVERIFY(kept);
    // The stored copy still has no notes: the refused text must not remain here while the server
    // keeps the old row.
    QVERIFY(!kept->notes);
    QVERIFY(queued().isEmpty());
    QCOMPARE(serverIds(), QStringList{QStringLiteral("s")});
    QCOMPARE(m_done, QStringList{QStringLiteral("aggregates")});

    // An accepted edit replaces the copy and reloads what the link asks.
    edited.notes = QStringLiteral("revisar derivadas");
    StudyTopicRef topic;
    topic.topicId = QStringLiteral("topico");
    edited.studyTopic = topic;
    m_done.clear();
    KELVRA_AWAIT(accepted, service().updateSession(edited));
    QCOMPARE(accepted.value().status, SessionSaveStatus::synced);
    QCOMPARE(TimerCacheService().storedSession(QStringLiteral("s"))->notes.value_or(QString()), QStringLiteral("revisar derivadas"));
    // An edit never reports saved; the link to a topic adds the cycle reload after the aggregates.
    QCOMPARE(m_done, (QStringList{"aggregates", "cycle"}));
}

void TestTimerSyncService::deletingOfflineQueuesNothing()
{
    // One session is on the server and the other, saved after going offline, exists only here with
    // its id in the queue. Deleting must work for both.
    QCOMPARE(runTask(service().saveSession(syncSession(QStringLiteral("no-servidor"), 90))).value().status, SessionSaveStatus::synced);
    QVERIFY(goOffline());
    (void)runTask(service().saveSession(syncSession(QStringLiteral("so-aqui"), 30)));
    m_log->clear();
    m_done.clear();
    KELVRA_AWAIT(first, service().deleteSession(QStringLiteral("no-servidor")));
    KELVRA_AWAIT(second, service().deleteSession(QStringLiteral("so-aqui")));
    // Both deletions report success although the server answers 503: the result follows the local
    // removal.
    QVERIFY(first.value() && second.value());
    // Two requests, so the server is asked even about the session it never received. The check
    // polls and does not depend on both being logged when the tasks end.
    QTRY_COMPARE_WITH_TIMEOUT(int(m_log->to(QStringLiteral("timer_sessions")).size()), 2, 5000);
    QVERIFY(localIds().isEmpty());
    // Deleting so-aqui also takes its id out of the queue.
    QVERIFY(!HiveDB::instance().sync().contains(TimerUploadQueue::kPendingKey));
    QVERIFY(m_done.isEmpty()); // the failed server deletes reload nothing
    // Back online, nothing of either deletion is sent again.
    QVERIFY(goOnline());
    m_log->clear();
    KELVRA_AWAIT(retry, service().retryPendingUploads());
    QVERIFY(m_log->to(QStringLiteral("timer_sessions")).empty());
}

void TestTimerSyncService::aQueueBelongsToItsAccount()
{
    QVERIFY(goOffline());
    (void)runTask(service().saveSession(syncSession(QStringLiteral("da-ana"), 30)));
    QVERIFY(m_session.signOut()); // the last retry fails too: the session is held for its account
    QVERIFY(localIds().isEmpty());
    QVERIFY(queued().isEmpty());
    // The held entry is filed under the account's own id, so the boxes can be emptied for the next
    // user without losing the unsent session.
    QVERIFY(HiveDB::instance().sync().contains(TimerUploadQueue::heldKey(m_uid)));
    QVERIFY(goOnline());

    // The second account is signed up with the backend working, so the absence of a POST comes
    // from ownership and not from a failure.
    const QString other = m_session.signUp(LocalSession::email("bruno"));
    QVERIFY(!other.isEmpty());
    m_log->clear();
    KELVRA_AWAIT(othersRetry, service().retryPendingUploads());
    QCOMPARE(posts(), 0);
    QVERIFY(runTask(service().getSessions()).value().empty());
    // A queue left by a failed wipe is not sent under another account either.
    TimerUploadQueue::enqueue(QStringLiteral("sobra"), m_uid);
    KELVRA_AWAIT(again, service().retryPendingUploads());
    QCOMPARE(posts(), 0);
    // An id that belongs to another account is dropped from the open queue without being sent.
    QVERIFY(queued().isEmpty());
    QVERIFY(m_session.signOut());

    // The same account as in init(), whose session was held at sign-out.
    QVERIFY(m_session.signIn(LocalSession::email("offline")));
    KELVRA_AWAIT(ownRetry, service().retryPendingUploads());
    // Counted since the log was cleared under the second account, so signing in and retrying
    // together send the held session exactly once.
    QCOMPARE(posts(), 1);
    QCOMPARE(serverIds(), QStringList{QStringLiteral("da-ana")});
    QCOMPARE(localIds(), QStringList{QStringLiteral("da-ana")});
    // The held entry is gone once its session is back in the box and uploaded; left there, it
    // could be brought back again.
    QVERIFY(!HiveDB::instance().sync().contains(TimerUploadQueue::heldKey(m_uid)));
}

KELVRA_TEST_CLASS(TestTimerSyncService)
#include "tst_timer_sync_service.moc"
