/*
 * Checks how HiveDB opens, refills and wipes its seven boxes, working on actual storage in a
 * temporary folder. Each test or table row gets a new folder, which AppStorage is pointed at
 * before HiveDB is initialised. HiveDB itself is one shared instance, so pointing AppStorage at a
 * folder again is what makes it not ready and stands for a new run of the application. After that,
 * init() has to be awaited again before a box is used. Small helpers turn box contents into short
 * texts, with "-" for an absent entry, so that tables can state what they expect.
 */
#include "core/db/activity_item_hive_adapter.h"
#include "core/db/ai_conversation_adapter.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/db/pomodoro_config_adapter.h"
#include "core/db/study_cycle_dashboard_adapter.h"
#include "core/db/timer_session_entry_adapter.h"
#include "support/coro_test.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvra;

namespace {
// A valid old list of two activities, used both as migration input and as the later list that must
// not be moved. The second entry leaves out is_builtin, so that field is optional.
const QString kActivities = QStringLiteral(
    R"([{"key":"estudo","label":"Estudo","icon_name":"bookOpen","color_hex":"#9D6EAD","is_builtin":true},)"
    R"({"key":"xadrez","label":"Xadrez","icon_name":"target","color_hex":"#112233"}])");

// Gives work/break/long break/sessions until the long break, such as "50/10/20/3", or "-" when no
// record is stored, so a missing record and a wrong one both show up in a text comparison.
QString pomodoroIn(Box &config)
{
    const auto p = config.getRecord<PomodoroConfig>(QStringLiteral("pomodoro"));
    return p ? QStringLiteral("%1/%2/%3/%4").arg(p->workMinutes).arg(p->breakMinutes).arg(p->longBreakMinutes).arg(p->sessionsUntilLongBreak)
             : QStringLiteral("-");
}

// Lists key:colour for each item in stored order. An element that is not an ActivityItem shows as
// "?" so it cannot pass unnoticed. The stored value must be a list, since asList() is dereferenced
// without a check.
QString itemsIn(Box &activities)
{
    const auto items = activities.get(QStringLiteral("items"));
    if (!items)
        return QStringLiteral("-");
    QStringList out;
    for (const BoxValue &v : *items->asList()) {
        const ActivityItem *item = v.recordAs<ActivityItem>();
        out << (item ? item->key + QLatin1Char(':') + item->colorHex() : QStringLiteral("?"));
    }
    return out.join(QLatin1Char(','));
}

// Builds a complete entry with fixed times: it starts at 08:00 local time and is saved 1500
// seconds later, at 08:25.
TimerSessionEntry session(const QString &id)
{
    TimerSessionEntry e;
    e.id = id;
    e.startedAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
    e.durationSeconds = 1500;
    e.activityType = QStringLiteral("estudo");
    e.savedAt = e.startedAt.addSecs(1500);
    return e;
}
} // namespace

class TestHiveDb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function, and for each row when there
    // is a table, so no row sees the files of another.
    void init();
    void cleanup();
    void initOpensTheSevenBoxesWithTheirTypes();
    void boxesAreUnusableBeforeInit();
    void recordsSurviveARestart();
    void oldSettingsMoveIntoBoxesOnce_data();
    void oldSettingsMoveIntoBoxesOnce();
    void wipeEmptiesEveryBox_data();
    void wipeEmptiesEveryBox();

private:
    // Kept out of the slots because Qt Test would otherwise run it as a test.
    void restart();
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHiveDb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AppStorage::configure(m_dir->path());
}

void TestHiveDb::cleanup()
{
    // The stores are shut down before the folder is removed, so they are not left working on files
    // that have been deleted.
    AppStorage::shutdown();
    m_dir.reset();
}

// A new run of the application on the same folder.
void TestHiveDb::restart()
{
    // The folder stays the same and only the stores are replaced, so whatever the next init()
    // finds must have come from disk.
    AppStorage::configure(m_dir->path());
}

void TestHiveDb::initOpensTheSevenBoxesWithTheirTypes()
{
    HiveDB &db = HiveDB::instance();
    KELVRA_AWAIT(first, db.init());
    QVERIFY(db.isReady());
    // The number is the record type a box is bound to, and -1 marks a box without one. The order
    // matters too, because the names collected from it are compared with boxNames().
    const std::vector<std::pair<Box *, int>> boxes{
        {&db.sessions(), 0}, {&db.config(), -1},       {&db.state(), -1},          {&db.sync(), -1},
        {&db.activities(), -1}, {&db.conversations(), 4}, {&db.cycleDashboard(), 5},
    };
    QStringList names;
    for (const auto &[box, type] : boxes) {
        names << box->name();
        QVERIFY(box->isOpen());
        QCOMPARE(box->recordTypeId() ? int(*box->recordTypeId()) : -1, type);
    }
    QCOMPARE(names, HiveDB::boxNames());
    QCOMPARE(names, (QStringList{"timer_sessions", "timer_config", "timer_state", "timer_sync", "user_activities",
                                 "ai_conversations", "study_cycle_dashboard"}));
    // Types 1 and 2 are registered although no box is bound to them: boxes without a type, such as
    // config and activities, hold records as well. Number 3 must stay without an adapter.
    BoxStore &store = AppStorage::boxes();
    for (int id : {0, 1, 2, 4, 5})
        QVERIFY2(store.isAdapterRegistered(quint8(id)), qPrintable(QString::number(id)));
    QVERIFY(!store.isAdapterRegistered(3));

    // A second start in the same process registers nothing twice and keeps the handles.
    Box *sessions = &db.sessions();
    KELVRA_AWAIT(second, db.init());
    // The count is still the five adapters of the first start, and the address comparison shows
    // that references taken earlier keep pointing at the same box.
    QCOMPARE(store.adapters().size(), std::size_t(5));
    QCOMPARE(&db.sessions(), sessions);
}

void TestHiveDb::boxesAreUnusableBeforeInit()
{
    HiveDB &db = HiveDB::instance();
    // Other tests in this process may already have initialised the shared instance; the new folder
    // set up for this test must have made it not ready again.
    QVERIFY(!db.isReady());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)db.conversations());
    KELVRA_AWAIT(started, db.init());
    QVERIFY(db.isReady());
    // Replacing the stores (a new run, a test's new folder) makes the old handles unusable.
    restart();
    QVERIFY(!db.isReady());
    QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)db.sessions());
}

void TestHiveDb::recordsSurviveARestart()
{
    HiveDB &db = HiveDB::instance();
    KELVRA_AWAIT(started, db.init());
    // Writes typed records, a record inside a list, and a plain map, so that several storage forms
    // go through the disk.
    db.sessions().putRecord(QStringLiteral("s1"), session(QStringLiteral("s1")));
    db.config().putRecord(QStringLiteral("pomodoro"), PomodoroConfig{45, 10, 20, 3});
    // The item is sent without a colour, so the #9D6EAD expected after the restart is the default
    // filled in for it.
    db.activities().put(QStringLiteral("items"), BoxList{BoxValue::record(ActivityItem::fromJson(
                                                     *parseJson(QStringLiteral(R"({"key":"k","label":"L","icon_name":"star"})"))))});
    AiConversation conversation{QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("Nova conversa"),
                                QDateTime(QDate(2026, 3, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 1), QTime(9, 5)), false, {}};
    db.conversations().putRecord(QStringLiteral("u1:c1"), conversation);
    db.cycleDashboard().putRecord(QStringLiteral("u1_4_all"), StudyCycleDashboardSnapshot{1, QDateTime(QDate(2026, 3, 1), QTime(9, 0)), {}});
    db.state().put(QStringLiteral("snapshot"), BoxMap{{QStringLiteral("running"), true}});

    restart();
    KELVRA_AWAIT(again, db.init());
    QCOMPARE(db.sessions().getRecord<TimerSessionEntry>(QStringLiteral("s1"))->durationSeconds, 1500);
    QCOMPARE(pomodoroIn(db.config()), QStringLiteral("45/10/20/3"));
    QCOMPARE(itemsIn(db.activities()), QStringLiteral("k:#9D6EAD"));
    QCOMPARE(db.conversations().getRecord<AiConversation>(QStringLiteral("u1:c1"))->title, QStringLiteral("Nova conversa"));
    QCOMPARE(db.cycleDashboard().records<StudyCycleDashboardSnapshot>().size(), std::size_t(1));
    // Compares the whole map, so an extra, lost or changed key would fail as well.
    QVERIFY(*db.state().get(QStringLiteral("snapshot")) == BoxValue(BoxMap{{QStringLiteral("running"), true}}));
}

// The two old settings move independently: one can be refused while the other goes through. The
// flag is expected to be set after every row, including those where nothing could be moved.
void TestHiveDb::oldSettingsMoveIntoBoxesOnce_data()
{
    QTest::addColumn<QString>("pomodoroText"); // empty: key absent
    QTest::addColumn<QString>("activitiesText");
    QTest::addColumn<bool>("pomodoroInBox"); // a pomodoro value already stored
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<QString>("expectedPomodoro");
    QTest::addColumn<QString>("expectedItems");
    QTest::addColumn<bool>("warns");

    const QString pomodoro = QStringLiteral(R"({"workMinutes":50,"breakMinutes":10,"longBreakMinutes":20,"sessionsUntilLongBreak":3})");
    QTest::newRow("both moved") << pomodoro << kActivities << false << false << "50/10/20/3" << "estudo:#9D6EAD,xadrez:#112233" << false;
    // The box already holds 30/5/15/4, and the old 50/10/20/3 must not overwrite it.
    QTest::newRow("stored pomodoro wins") << pomodoro << QString() << true << false << "30/5/15/4" << "-" << false;
    QTest::newRow("malformed activity text") << QString() << QStringLiteral(R"([{"key":"estudo")") << false << false << "-" << "-" << true;
    // One bad row rejects the whole list: the valid activity "a" is not moved either, and a
    // warning is logged.
    QTest::newRow("activity row without a label")
        << QString() << QStringLiteral(R"([{"key":"a","label":"A","icon_name":"star"},{"key":"b","icon_name":"star"}])") << false
        << false << "-" << "-" << true;
    // 25.0 is a real number and not an integer, so the pomodoro setting is skipped, without a
    // warning. The activities still move.
    QTest::newRow("pomodoro with a real number")
        << QStringLiteral(R"({"workMinutes":25.0,"breakMinutes":5,"longBreakMinutes":15,"sessionsUntilLongBreak":4})") << kActivities
        << false << false << "-" << "estudo:#9D6EAD,xadrez:#112233" << false;
    // Zero sessions until the long break is copied unchanged; the move checks the form of the
    // numbers and does not correct them.
    QTest::newRow("pomodoro without work phases moves as it is")
        << QStringLiteral(R"({"workMinutes":25,"breakMinutes":5,"longBreakMinutes":15,"sessionsUntilLongBreak":0})") << QString()
        << false << false << "25/5/15/0" << "-" << false;
    // Both old texts are valid here, so only the flag can be what keeps them from moving.
    QTest::newRow("already moved once") << pomodoro << kActivities << false << true << "-" << "-" << false;
}

void TestHiveDb::oldSettingsMoveIntoBoxesOnce()
{
    QFETCH(QString, pomodoroText);
    QFETCH(QString, activitiesText);
    QFETCH(bool, pomodoroInBox);
    QFETCH(bool, flagBefore);
    QFETCH(QString, expectedPomodoro);
    QFETCH(QString, expectedItems);
    QFETCH(bool, warns);

    SettingsStore &prefs = AppStorage::settings();
    // An empty column means the key is never written, which tests an absent setting and not an
    // empty one.
    if (!pomodoroText.isEmpty())
        prefs.setString(QLatin1String(HiveDB::kLegacyPomodoroKey), pomodoroText);
    if (!activitiesText.isEmpty())
        prefs.setString(QLatin1String(HiveDB::kLegacyActivitiesKey), activitiesText);
    if (flagBefore)
        prefs.setBool(QLatin1String(HiveDB::kMigratedFlag), true);
    if (pomodoroInBox) {
        // This runs before init(), so the adapter has to be registered by hand before a record can
        // be written. It also makes init() cope with an adapter that is already registered and a
        // box that is already open.
        AppStorage::boxes().registerAdapter(std::make_unique<PomodoroConfigAdapter>());
        AppStorage::boxes().openBox(QStringLiteral("timer_config")).putRecord(QStringLiteral("pomodoro"), PomodoroConfig{30, 5, 15, 4});
    }
    // Has to come before init(). Qt Test also fails the row if the announced message never
    // appears, so this checks that the warning is given.
    if (warns)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("⚠️ Old activity list not moved")));

    HiveDB &db = HiveDB::instance();
    KELVRA_AWAIT(started, db.init());
    QCOMPARE(pomodoroIn(db.config()), expectedPomodoro);
    QCOMPARE(itemsIn(db.activities()), expectedItems);
    QCOMPARE(prefs.getBool(QLatin1String(HiveDB::kMigratedFlag)), std::optional<bool>(true));
    // The old keys stay where they were.
    QCOMPARE(prefs.getString(QLatin1String(HiveDB::kLegacyPomodoroKey)).value_or(QString()), pomodoroText);
    QCOMPARE(prefs.getString(QLatin1String(HiveDB::kLegacyActivitiesKey)).value_or(QString()), activitiesText);

    // Never again: a later start with a valid old list and emptied boxes moves nothing.
    prefs.setString(QLatin1String(HiveDB::kLegacyActivitiesKey), kActivities);
    // With the boxes emptied, stored values can no longer be what blocks a second move; only the
    // flag is left to do it.
    db.activities().clear();
    db.config().clear();
    restart();
    KELVRA_AWAIT(later, db.init());
    QCOMPARE(itemsIn(db.activities()), QStringLiteral("-"));
    QCOMPARE(pomodoroIn(db.config()), QStringLiteral("-"));
}

void TestHiveDb::wipeEmptiesEveryBox_data()
{
    QTest::addColumn<bool>("ready");
    QTest::newRow("ready: boxes emptied and kept open") << true;
    QTest::newRow("before init: entries deleted from disk") << false;
}

void TestHiveDb::wipeEmptiesEveryBox()
{
    QFETCH(bool, ready);
    HiveDB &db = HiveDB::instance();
    // Both rows start ready and fill the boxes, so there are entries to wipe in either case.
    KELVRA_AWAIT(started, db.init());
    db.sessions().putRecord(QStringLiteral("s1"), session(QStringLiteral("s1")));
    db.config().putRecord(QStringLiteral("pomodoro"), PomodoroConfig{});
    db.state().put(QStringLiteral("snapshot"), 1);
    // An empty list is still an entry, so the box is not empty before the wipe.
    db.sync().put(QStringLiteral("pending"), BoxList{});
    db.activities().put(QStringLiteral("items"), BoxList{});
    db.conversations().putRecord(QStringLiteral("u1:c1"), AiConversation{QStringLiteral("c1"), QStringLiteral("u1"), QStringLiteral("T"),
                                                                         QDateTime::currentDateTime(), QDateTime::currentDateTime(), false, {}});
    db.cycleDashboard().putRecord(QStringLiteral("u1_4_all"), StudyCycleDashboardSnapshot{1, QDateTime::currentDateTime(), {}});
    // The cache box is not part of this registry.
    AppStorage::boxes().openBox(QStringLiteral("app_cache")).put(QStringLiteral("owner_uid"), QStringLiteral("u1"));

    // The restart leaves the entries on disk with no box opened by HiveDB, so the wipe has to work
    // without its handles.
    if (!ready) {
        restart();
        QVERIFY(!db.isReady());
    }
    KELVRA_AWAIT(wiped, db.wipeAccountData());
    // The second wipe finds nothing left to remove and must still complete.
    KELVRA_AWAIT(wipedAgain, db.wipeAccountData());
    if (ready) {
        QVERIFY(db.isReady());
        QVERIFY(db.conversations().isOpen());
    } else {
        // The wipe does not need the boxes open, but the checks below do.
        KELVRA_AWAIT(started2, db.init());
    }
    for (const QString &name : HiveDB::boxNames()) {
        // This holds for open boxes too: a box that is open but empty does not count as existing
        // in storage. The count is checked separately, to catch entries left in memory.
        QVERIFY2(!AppStorage::boxes().boxExists(name), qPrintable(name));
        QCOMPARE(AppStorage::boxes().box(name)->count(), 0);
    }
    // Wiping goes by HiveDB's own boxes, so a box opened directly in the same store must keep its
    // entry.
    QVERIFY(AppStorage::boxes().boxExists(QStringLiteral("app_cache")));
    // The emptied boxes serve the next user at once.
    db.sessions().putRecord(QStringLiteral("s2"), session(QStringLiteral("s2")));
    QCOMPARE(db.sessions().keys(), QStringList{QStringLiteral("s2")});
}

// The class is defined in this .cpp, so this function lets other code create the test without
// seeing its definition. The caller owns the returned object.
std::unique_ptr<QObject> makeHiveDbTest()
{
    return std::make_unique<TestHiveDb>();
}

#include "tst_hive_db.moc"
