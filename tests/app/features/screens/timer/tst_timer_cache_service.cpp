// The timer's local store over a real box store file: which sessions it keeps, the trim
// to the 1000 latest starts (never one still queued for upload), recent tags, last mode
// and pomodoro settings, and how reads and writes behave when the store fails.

#include "core/services/timer_cache_service.h"
#include "support/multi_test.h"
#include "timer_store_fixture.h"

#include <QTest>

using namespace kelvra;
using test::sessionStartedAgo;

namespace {

// Reads the keys from the box itself, not through the service, so the check doesn't lean on the
// code under test. Sorting makes the result independent of the box's key order.
QStringList storedSessionIds()
{
    QStringList ids = HiveDB::instance().sessions().keys();
    ids.sort();
    return ids;
}

// 1000 stored sessions "s0000" (oldest) … "s0999" (newest), a minute apart.
void fillThousandSessions()
{
    // The rows go in with one putAll, past addSession, so neither its checks nor its trim run
    // while the store is being filled.
    std::vector<std::pair<QString, BoxValue>> rows;
    for (int i = 0; i < TimerCacheService::kMaxSessions; ++i) {
        const QString id = QStringLiteral("s%1").arg(i, 4, 10, QLatin1Char('0'));
        // Ages run from 1000 * 60 + 3600 = 63600 s for "s0000" down to 3660 s for "s0999". That
        // leaves room on both sides: a session started 60 s ago is later than all of them, and one
        // from 864000 s ago is earlier.
        rows.emplace_back(id, BoxValue::record(sessionStartedAgo(id, qint64(TimerCacheService::kMaxSessions - i) * 60 + 3600)));
    }
    HiveDB::instance().sessions().putAll(rows);
}

// Puts the ids under the "pending" key of the sync box, the list that shields sessions from the
// trim. The ids need not belong to stored sessions.
void queueForUpload(const QStringList &ids)
{
    BoxList list;
    for (const QString &id : ids)
        list.push_back(id);
    HiveDB::instance().sync().put(QStringLiteral("pending"), std::move(list));
}

} // namespace

// Tests share no stored data: each builds its own fixture and has to see ready() succeed before it
// touches a box. Where a test must show that data reached the file, it calls restart() between the
// write and the read. Short-lived TimerCacheService objects are enough, since what they save is
// found again by the next one.
class TestTimerCacheService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addSessionKeepsOnlyValidSessions_data();
    void addSessionKeepsOnlyValidSessions();
    void addSessionNeverReplacesAndSurvivesARestart();
    void trimKeepsTheLatestStartsAndQueuedSessions_data();
    void trimKeepsTheLatestStartsAndQueuedSessions();
    void sessionsReadNewestFirstAndEditInPlace();
    void failuresReachWritersButNotReaders();
    void recentTagsMerge_data();
    void recentTagsMerge();
    void modeAndPomodoroSettingsRoundTrip();
};

// Rows sit on both sides of each limit and break one rule at a time. A save time may lie up to and
// including 60 s ahead, a start may be now but not later, a duration must be at least 1 s, and the
// id can't be empty.
void TestTimerCacheService::addSessionKeepsOnlyValidSessions_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<qint64>("startOffset"); // seconds from now
    QTest::addColumn<qint64>("savedOffset");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("stored");
    QTest::newRow("saved 59 s ahead") << "a" << qint64(-1500) << qint64(59) << 1500 << true;
    QTest::newRow("saved exactly 60 s ahead") << "a" << qint64(-1500) << qint64(60) << 1500 << true;
    QTest::newRow("saved 61 s ahead") << "a" << qint64(-1500) << qint64(61) << 1500 << false;
    QTest::newRow("started now") << "a" << qint64(0) << qint64(0) << 1 << true;
    QTest::newRow("starts a second from now") << "a" << qint64(1) << qint64(0) << 1500 << false;
    QTest::newRow("no duration") << "a" << qint64(-1500) << qint64(0) << 0 << false;
    QTest::newRow("negative duration") << "a" << qint64(-1500) << qint64(0) << -5 << false;
    QTest::newRow("no id") << "" << qint64(-1500) << qint64(0) << 1500 << false;
}

void TestTimerCacheService::addSessionKeepsOnlyValidSessions()
{
    QFETCH(QString, id);
    QFETCH(qint64, startOffset);
    QFETCH(qint64, savedOffset);
    QFETCH(int, duration);
    QFETCH(bool, stored);
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    // The helper takes an age, the column an offset from now, hence the sign change: -1500 becomes
    // "started 1500 s ago", and 1 becomes a start one second ahead. The save time and duration are
    // then overwritten, so the row alone decides them.
    TimerSessionEntry e = sessionStartedAgo(id, -startOffset);
    e.savedAt = test::TimerStoreFixture::now().addSecs(savedOffset).toLocalTime();
    e.durationSeconds = duration;
    KELVRA_AWAIT(added, TimerCacheService().addSession(e));
    // Counted in the box, so a refused session is seen to leave nothing behind.
    QCOMPARE(HiveDB::instance().sessions().count(), stored ? 1 : 0);
}

void TestTimerCacheService::addSessionNeverReplacesAndSurvivesARestart()
{
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    TimerSessionEntry first = sessionStartedAgo(QStringLiteral("s1"), 3600);
    first.tags = {QStringLiteral("física")};
    KELVRA_AWAIT(a, TimerCacheService().addSession(first));
    // Same id with another duration. After both adds the stored 1500 s must still be there, where
    // a replacing write would leave 60.
    TimerSessionEntry again = first;
    again.durationSeconds = 60;
    KELVRA_AWAIT(b, TimerCacheService().addSession(again));

    // Reopening the stores before the read means the values compared come from the file and not
    // from memory. The accented tag checks that text survives the trip as well.
    QVERIFY(stores.restart());
    KELVRA_AWAIT(read, TimerCacheService().getSessions());
    QCOMPARE(read.value().size(), std::size_t(1));
    QCOMPARE(read.value().front().durationSeconds, 1500);
    QCOMPARE(read.value().front().tags, first.tags);
}

// A full store plus one session makes 1001, so one has to go unless the queue can't be read. The
// victim is the earliest start that isn't queued: with "s0000" and "s0001" queued it is "s0002",
// and the unknown id "elsewhere" changes nothing. The new session has no privilege of its own; it
// drops out when it is the earliest, and stays when it is queued.
void TestTimerCacheService::trimKeepsTheLatestStartsAndQueuedSessions_data()
{
    QTest::addColumn<qint64>("newAge"); // seconds before now of the added session's start
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<bool>("queueUnreadable");
    QTest::addColumn<QStringList>("gone"); // ids no longer stored
    QTest::addColumn<int>("count");
    QTest::newRow("a later start drops the earliest") << qint64(60) << QStringList() << false << QStringList{"s0000"} << 1000;
    QTest::newRow("the earliest start drops itself") << qint64(10 * 86400) << QStringList() << false << QStringList{"new"} << 1000;
    QTest::newRow("a queued earliest stays, the next goes")
        << qint64(60) << QStringList{"s0000", "s0001", "elsewhere"} << false << QStringList{"s0002"} << 1000;
    QTest::newRow("a queued new session stays even as the earliest")
        << qint64(10 * 86400) << QStringList{"new"} << false << QStringList{"s0000"} << 1000;
    QTest::newRow("an unreadable queueForUpload trims nothing") << qint64(60) << QStringList() << true << QStringList() << 1001;
}

void TestTimerCacheService::trimKeepsTheLatestStartsAndQueuedSessions()
{
    QFETCH(qint64, newAge);
    QFETCH(QStringList, queued);
    QFETCH(bool, queueUnreadable);
    QFETCH(QStringList, gone);
    QFETCH(int, count);
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    fillThousandSessions();
    // Rows without queued ids leave the key unset, so they also cover a queue that was never
    // written.
    if (!queued.isEmpty())
        queueForUpload(queued);
    // Text where a list belongs makes the queue unreadable. With no way to tell which sessions
    // still wait for upload, the trim must leave all 1001 in place.
    if (queueUnreadable)
        HiveDB::instance().sync().put(QStringLiteral("pending"), QStringLiteral("s0000"));
    const QStringList before = storedSessionIds();

    KELVRA_AWAIT(added, TimerCacheService().addSession(sessionStartedAgo(QStringLiteral("new"), newAge)));
    QCOMPARE(HiveDB::instance().sessions().count(), count);
    // The new id is added before the removals because it can be the one that goes. Appended last,
    // it sorts ahead of the "s…" ids, so the list needs sorting again before the compare.
    QStringList expected = before + QStringList{QStringLiteral("new")};
    for (const QString &id : gone)
        expected.removeOne(id);
    expected.sort();
    QCOMPARE(storedSessionIds(), expected);
}

void TestTimerCacheService::sessionsReadNewestFirstAndEditInPlace()
{
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    TimerCacheService cache;
    // Keys in another order than the starts.
    const std::pair<const char *, int> starts[] = {{"b", 7200}, {"c", 60}, {"a", 3600}};
    for (const auto &[id, age] : starts) {
        KELVRA_AWAIT(added, cache.addSession(sessionStartedAgo(QString::fromLatin1(id), age)));
    }
    // Pairs each id with its duration, so one string shows the order, an edit and a removal
    // together.
    const auto ids = [&]() -> QString {
        auto read = test::runTask(cache.getSessions());
        QStringList out;
        for (const auto &s : read.value())
            out << s.id + u':' + QString::number(s.durationSeconds);
        return out.join(u' ');
    };
    // Ages of 60, 3600 and 7200 s give c, a, b, which is neither the order of the keys nor that of
    // the adds.
    QCOMPARE(ids(), QStringLiteral("c:1500 a:1500 b:1500"));

    TimerSessionEntry edited = sessionStartedAgo(QStringLiteral("a"), 3600);
    edited.durationSeconds = 900;
    KELVRA_AWAIT(updated, cache.updateSession(edited));
    // Updating an id that isn't stored must not create it, and removing "b" a second time must
    // change nothing. The final string would show a stray "z".
    KELVRA_AWAIT(unknown, cache.updateSession(sessionStartedAgo(QStringLiteral("z"), 10)));
    KELVRA_AWAIT(removed, cache.removeSession(QStringLiteral("b")));
    KELVRA_AWAIT(removedAgain, cache.removeSession(QStringLiteral("b")));
    QCOMPARE(ids(), QStringLiteral("c:1500 a:900"));
}

void TestTimerCacheService::failuresReachWritersButNotReaders()
{
    {
        // This fixture lives in its own block, so it is gone before the second one sets up its
        // folder.
        test::TimerStoreFixture stores;
        QVERIFY(stores.ready());
        KELVRA_AWAIT(added, TimerCacheService().addSession(sessionStartedAgo(QStringLiteral("s1"), 3600)));
        // Tags need a stored value first, so that the empty result below comes from the damage and
        // not from a missing key.
        HiveDB::instance().config().put(QStringLiteral("tags"), BoxList{QStringLiteral("a")});
        // A record this build cannot decode: the whole read falls back, nothing throws.
        stores.damage(QStringLiteral("timer_sessions"), QStringLiteral("s1"), QByteArray("\x01\x7f", 2));
        stores.damage(QStringLiteral("timer_config"), QStringLiteral("tags"), QByteArray("\xff", 1));
        KELVRA_AWAIT(read, TimerCacheService().getSessions());
        QVERIFY(read.value().empty());
        KELVRA_AWAIT(tags, TimerCacheService().loadRecentTags());
        QVERIFY(tags.value().isEmpty());
    }
    // Without open boxes the writes of sessions fail to their caller; the rest carry on.
    test::TimerStoreFixture stores;
    // Pointing the storage at another folder, with no call to ready(), leaves the boxes closed for
    // everything that follows.
    AppStorage::configure(stores.folder() + QStringLiteral("/other"));
    // The task is run directly here because its failure is the expected result and has to be asked
    // for with failed().
    auto add = test::runTask(TimerCacheService().addSession(sessionStartedAgo(QStringLiteral("s2"), 3600)));
    QVERIFY(add.failed());
    QVERIFY(test::runTask(TimerCacheService().removeSession(QStringLiteral("s2"))).failed());
    QVERIFY(test::runTask(TimerCacheService().updateSession(sessionStartedAgo(QStringLiteral("s2"), 3600))).failed());
    // Tags, mode and settings are saved without an error reaching the caller, yet nothing is kept:
    // the mode saved here reads back as unset below.
    KELVRA_AWAIT(tags, TimerCacheService().saveRecentTags({QStringLiteral("a")}));
    KELVRA_AWAIT(mode, TimerCacheService().saveLastMode(QStringLiteral("pomodoro")));
    KELVRA_AWAIT(config, TimerCacheService().saveConfig({}));
    // Reading sessions gives an empty list without open boxes, the same answer as for a damaged
    // record, so a caller can't tell either from a store with no sessions.
    KELVRA_AWAIT(read, TimerCacheService().getSessions());
    QVERIFY(read.value().empty());
    KELVRA_AWAIT(lastMode, TimerCacheService().loadLastMode());
    QVERIFY(!lastMode.value());
}

// The merged list is the given tags followed by the stored ones, with later repeats dropped and at
// most 20 kept. Given C, A over stored A, B yields C, A, B: A moves up to its given place.
void TestTimerCacheService::recentTagsMerge_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("expected");
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << QStringLiteral("t%1").arg(i);
    QTest::newRow("given first, first position wins") << QStringList{"A", "B"} << QStringList{"C", "A"} << QStringList{"C", "A", "B"};
    // With t1 to t20 stored, "novo" takes the front and pushes t20 out, leaving t1 to t19 behind
    // it.
    QTest::newRow("a full list drops its last") << twenty << QStringList{"novo"} << (QStringList{"novo"} + twenty.mid(0, 19));
    QTest::newRow("repeats inside the given tags") << QStringList{"x"} << QStringList{"y", "y", "x"} << QStringList{"y", "x"};
    QTest::newRow("case counts") << QStringList{"Física"} << QStringList{"física"} << QStringList{"física", "Física"};
    QTest::newRow("nothing stored yet") << QStringList() << QStringList{"a"} << QStringList{"a"};
    QTest::newRow("nothing given keeps the list") << QStringList{"a", "b"} << QStringList() << QStringList{"a", "b"};
}

void TestTimerCacheService::recentTagsMerge()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    TimerCacheService cache;
    // Skipped for an empty row, so that "nothing stored yet" starts from a missing key and not
    // from a saved empty list. Seeding goes through the same merge, which keeps these rows as they
    // are because they hold no repeats and at most 20 tags.
    if (!stored.isEmpty()) {
        KELVRA_AWAIT(seeded, cache.saveRecentTags(stored));
    }
    KELVRA_AWAIT(saved, cache.saveRecentTags(given));
    QVERIFY(stores.restart());
    KELVRA_AWAIT(loaded, cache.loadRecentTags());
    QCOMPARE(loaded.value(), expected);
}

void TestTimerCacheService::modeAndPomodoroSettingsRoundTrip()
{
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    TimerCacheService cache;
    // Before a first save both reads must come back without a value, which differs from a stored
    // default.
    KELVRA_AWAIT(noMode, cache.loadLastMode());
    QVERIFY(!noMode.value());
    KELVRA_AWAIT(noConfig, cache.loadConfig());
    QVERIFY(!noConfig.value());

    KELVRA_AWAIT(mode, cache.saveLastMode(QStringLiteral("pomodoro")));
    // A cycle length below 1 is kept as stored; the timer reads it as 1.
    KELVRA_AWAIT(config, cache.saveConfig(PomodoroConfig{50, 10, 20, 0}));
    QVERIFY(stores.restart());
    KELVRA_AWAIT(lastMode, cache.loadLastMode());
    // The fallback to an empty string lets a missing mode fail the compare instead of reading an
    // empty optional.
    QCOMPARE(lastMode.value().value_or(QString()), QStringLiteral("pomodoro"));
    KELVRA_AWAIT(loaded, cache.loadConfig());
    // Guards the dereferences below: QVERIFY leaves the test when there is no value.
    QVERIFY(loaded.value());
    // The outer parentheses keep the preprocessor from splitting the braced values at their
    // commas. The stored 0 has to come back as 0, and only longBreakEvery() turns it into 1.
    QCOMPARE(*loaded.value(), (PomodoroConfig{50, 10, 20, 0}));
    QCOMPARE(loaded.value()->longBreakEvery(), 1);

    // Overwrites the good settings with text under the same key. A value of the wrong kind must
    // read as no settings, with no attempt to parse it and no return of the earlier ones.
    HiveDB::instance().config().put(QStringLiteral("pomodoro"), QStringLiteral("25/5/15/4"));
    KELVRA_AWAIT(wrongKind, cache.loadConfig());
    QVERIFY(!wrongKind.value());
}

KELVRA_TEST_CLASS(TestTimerCacheService)
#include "tst_timer_cache_service.moc"
