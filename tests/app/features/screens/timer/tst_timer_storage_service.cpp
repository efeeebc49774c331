// The running-timer snapshot on a real box store file: what is written, and which stored
// maps load, which are deleted on the first load (too old, or unreadable in any way).

#include "features/screens/timer/services/timer_storage_service.h"
#include "support/multi_test.h"
#include "timer_store_fixture.h"

#include "core/utils/iso_date_time.h"

#include <QTest>

using namespace kelvra;

namespace {

// Flattens a snapshot into one line of ten fields, so a table row can state the whole expected
// result and a failure shows the field that differs. The first field is the age, counted from the
// fixture's now; an unset optional becomes "-", which keeps it apart from a stored 0.
QString snapshotText(const TimerStateSnapshot &s)
{
    auto opt = [](const auto &v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    // msecsTo() compares instants, so a start in local time needs no conversion. The division
    // drops the rest: 89,999,999 ms reads as 89999. A start in the future gives a negative number.
    return QStringList{QString::number(s.startedAt.msecsTo(test::TimerStoreFixture::now()) / 1000),
                       timerModeName(s.mode),
                       s.activity,
                       opt(s.targetDurationMs),
                       opt(s.pomodoroWorkMinutes),
                       opt(s.pomodoroCurrentPhase),
                       opt(s.pomodoroCompletedSessions),
                       s.isPaused ? QStringLiteral("paused") : QStringLiteral("running"),
                       opt(s.pausedElapsedMs),
                       s.studyTopic ? toJsonText(*s.studyTopic) : QStringLiteral("-")}
        .join(u'|');
}

Box &snapshotBox()
{
    // Asked for on each call, so no test keeps a reference to the box across a restart of the
    // stores.
    return HiveDB::instance().state();
}

// A stored map whose start lies `ageSeconds` before now, with the given keys after it.
QString snapshotStartedAgo(qint64 ageMs)
{
    // Takes milliseconds and returns only the text of the start, in local time; the test builds
    // the map around it. A negative age gives a start in the future.
    return isoLocalText(test::TimerStoreFixture::now().addMSecs(-ageMs));
}

// 64 bits wide, so the ages computed from it, such as a week of 604,800,000 ms, stay in the type
// of the table's column.
constexpr qint64 kSnapshotHourMs = 3600 * 1000;

} // namespace

class TestTimerStorageService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadKeepsOnlyReadableRecentSnapshots_data();
    void loadKeepsOnlyReadableRecentSnapshots();
    void savedMapCarriesEveryKeyInOrder();
    void undecodableBytesAreDeletedAndClearRemoves();
};

void TestTimerStorageService::loadKeepsOnlyReadableRecentSnapshots_data()
{
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<QString>("rest");     // JSON after the start, or a whole value when it starts with "!"
    QTest::addColumn<QString>("expected"); // the snapshot, or "deleted"
    // The null target is deliberate: a key that holds null has to load as unset, just like a
    // missing one, and shows as "-" in the expected text.
    const QString pomodoro = QStringLiteral(R"("mode":"pomodoro","activity":"treino","targetDurationMs":null,)"
                                            R"("pomodoroWorkMinutes":50,"pomodoroCurrentPhase":1,"pomodoroCompletedSessions":3,)"
                                            R"("isPaused":true,"pausedElapsedMs":750000,"studyTopic":{"topicId":"t1"},)"
                                            R"("timestamp":"2026-07-15T13:59:00.000")");
    // 25 hours are 90,000,000 ms. The first row is a minute younger, 89,940,000 ms, hence the
    // 89940 it expects.
    const qint64 limit = 25 * kSnapshotHourMs;
    QTest::newRow("24 h 59 min old") << limit - 60000 << pomodoro << "89940|pomodoro|treino|-|50|1|3|paused|750000|{\"topicId\":\"t1\"}";
    // With only a mode given, this row also pins the defaults: the activity becomes "estudo", the
    // timer counts as running and the rest stays unset.
    QTest::newRow("a millisecond short of 25 h") << limit - 1 << R"("mode":"stopwatch")" << "89999|stopwatch|estudo|-|-|-|-|running|-|-";
    // The limit itself is already too old; one millisecond less, in the row above, still loads.
    QTest::newRow("exactly 25 h old") << limit << R"("mode":"stopwatch")" << "deleted";
    QTest::newRow("a week old") << 7 * 24 * kSnapshotHourMs << R"("mode":"stopwatch")" << "deleted";
    // Only age is limited. Thirty hours ahead is -108000 seconds, which is below the limit, so the
    // snapshot is kept.
    QTest::newRow("started in the future")
        << -30 * kSnapshotHourMs << R"("mode":"stopwatch","targetDurationMs":1500000)" << "-108000|stopwatch|estudo|1500000|-|-|-|running|-|-";
    // A study topic of the wrong kind is dropped alone and the rest of the snapshot survives,
    // unlike the wrong kinds in the rows further down, which delete the whole entry.
    QTest::newRow("no activity, a topic that is a text")
        << kSnapshotHourMs << R"("mode":"stopwatch","studyTopic":"t1")" << "3600|stopwatch|estudo|-|-|-|-|running|-|-";
    // The mode has no default: an unknown or missing one makes the snapshot unreadable, whereas a
    // missing activity falls back to "estudo".
    QTest::newRow("unknown mode") << kSnapshotHourMs << R"("mode":"lap")" << "deleted";
    QTest::newRow("no mode") << kSnapshotHourMs << R"("activity":"estudo")" << "deleted";
    QTest::newRow("paused flag of the wrong kind") << kSnapshotHourMs << R"("mode":"stopwatch","isPaused":"sim")" << "deleted";
    QTest::newRow("elapsed time that is not whole") << kSnapshotHourMs << R"("mode":"stopwatch","pausedElapsedMs":1.5)" << "deleted";
    QTest::newRow("activity that is not a text") << kSnapshotHourMs << R"("mode":"stopwatch","activity":7)" << "deleted";
    // From here on the "!" makes the text the whole stored value, so the age in these rows is not
    // used.
    QTest::newRow("start that does not parse") << kSnapshotHourMs << R"(!{"startedAt":"ontem","mode":"stopwatch"})" << "deleted";
    QTest::newRow("no start") << kSnapshotHourMs << R"(!{"mode":"stopwatch"})" << "deleted";
    QTest::newRow("not a map") << kSnapshotHourMs << R"(!["startedAt","mode"])" << "deleted";
    QTest::newRow("a text") << kSnapshotHourMs << R"(!"snapshot")" << "deleted";
}

void TestTimerStorageService::loadKeepsOnlyReadableRecentSnapshots()
{
    QFETCH(qint64, ageMs);
    QFETCH(QString, rest);
    QFETCH(QString, expected);
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    // Both places are filled by one arg() call, so a percent sign inside the second text would not
    // be taken for another place marker.
    const QString json = rest.startsWith(u'!') ? rest.mid(1)
                                               : QStringLiteral(R"({"startedAt":"%1",%2})").arg(snapshotStartedAgo(ageMs), rest);
    const auto parsed = parseJson(json);
    QVERIFY2(parsed, qPrintable(json));
    // Put into the box directly, because saveState() takes a typed snapshot and could not write
    // most of these broken values.
    snapshotBox().put(QStringLiteral("snapshot"), BoxValue::fromJson(*parsed));

    KELVRA_AWAIT(loaded, TimerStorageService().loadState());
    QCOMPARE(loaded.value() ? snapshotText(*loaded.value()) : QStringLiteral("deleted"), expected);
    // Loading must remove a value it rejects, so that it is not met again at the next start, and
    // must leave a good one in place.
    QCOMPARE(snapshotBox().contains(QStringLiteral("snapshot")), expected != QLatin1String("deleted"));
}

void TestTimerStorageService::savedMapCarriesEveryKeyInOrder()
{
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    TimerStateSnapshot s;
    // Moved to local time, the form in which the map keeps its start; the comparison with
    // isoLocalText() below relies on it.
    s.startedAt = test::TimerStoreFixture::now().addSecs(-600).toLocalTime();
    s.mode = TimerMode::pomodoro;
    s.activity = QStringLiteral("xadrez");
    s.pomodoroWorkMinutes = 25;
    s.pomodoroCurrentPhase = 2;
    s.pomodoroCompletedSessions = 4;
    s.studyTopic = Json{{"topicId", "t1"}, {"blockId", "b1"}};
    KELVRA_AWAIT(saved, TimerStorageService().saveState(s));

    // The stores are reopened before the look into the box, so the map compared is the one that
    // was kept across a restart.
    QVERIFY(stores.restart());
    const auto stored = snapshotBox().get(QStringLiteral("snapshot"));
    QVERIFY(stored && stored->isMap());
    QStringList keys;
    for (const auto &[key, value] : *stored->asMap())
        keys << key;
    // A list comparison, so the order of the keys counts as well as their names. The target and
    // the elapsed time were never set, yet their keys are expected too.
    QCOMPARE(keys, (QStringList{"startedAt", "mode", "activity", "targetDurationMs", "pomodoroWorkMinutes", "pomodoroCurrentPhase",
                                "pomodoroCompletedSessions", "isPaused", "pausedElapsedMs", "studyTopic", "timestamp"}));
    QCOMPARE(*stored->asMap()->find(u"startedAt")->asString(), isoLocalText(s.startedAt));
    // The timestamp is the moment of saving, ten minutes after the start in this test.
    QCOMPARE(*stored->asMap()->find(u"timestamp")->asString(), isoLocalText(test::TimerStoreFixture::now()));
    // An unset value is written as null, not left out.
    QVERIFY(stored->asMap()->find(u"pausedElapsedMs")->isNull());

    KELVRA_AWAIT(loaded, TimerStorageService().loadState());
    QVERIFY(loaded.value());
    // The topic comes back with its keys in the order given, topicId before blockId, which sorting
    // by name would reverse.
    QCOMPARE(snapshotText(*loaded.value()), QStringLiteral(R"(600|pomodoro|xadrez|-|25|2|4|running|-|{"topicId":"t1","blockId":"b1"})"));
}

void TestTimerStorageService::undecodableBytesAreDeletedAndClearRemoves()
{
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    TimerStateSnapshot s;
    s.startedAt = test::TimerStoreFixture::now().toLocalTime();
    KELVRA_AWAIT(saved, TimerStorageService().saveState(s));
    // The length is passed because the second byte is zero; without it the array would end after
    // the first byte.
    stores.damage(QStringLiteral("timer_state"), QStringLiteral("snapshot"), QByteArray("\xfe\x00\x01", 3));
    KELVRA_AWAIT(loaded, TimerStorageService().loadState());
    QVERIFY(!loaded.value());
    // An entry that cannot even be decoded is deleted like a readable but invalid one, and the
    // save that follows shows the key can be used again.
    QVERIFY(!snapshotBox().contains(QStringLiteral("snapshot")));

    KELVRA_AWAIT(again, TimerStorageService().saveState(s));
    QVERIFY(snapshotBox().contains(QStringLiteral("snapshot")));
    KELVRA_AWAIT(cleared, TimerStorageService().clearState());
    KELVRA_AWAIT(none, TimerStorageService().loadState());
    QVERIFY(!none.value());

    // Without open boxes saving and loading carry on quietly; clearing reports the failure.
    AppStorage::configure(stores.folder() + QStringLiteral("/other"));
    KELVRA_AWAIT(quiet, TimerStorageService().saveState(s));
    KELVRA_AWAIT(nothing, TimerStorageService().loadState());
    QVERIFY(!nothing.value());
    // Run through runTask() because the failure is the expected result here and has to be looked
    // at.
    QVERIFY(test::runTask(TimerStorageService().clearState()).failed());
}

KELVRA_TEST_CLASS(TestTimerStorageService)
#include "tst_timer_storage_service.moc"
