// The timer's display style: the lenient read of the stored map, and the service's
// notice and store on update.

#include "core/supabase/account_data_resets.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "support/multi_test.h"
#include "timer_store_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {
// Writes the three settings as their enum numbers, face, accent and direction, so the tests also
// pin the numbers that are stored; reordering an enum would change what saved maps mean.
QString styleText(const TimerStyleConfig &c)
{
    return QStringLiteral("%1/%2/%3").arg(int(c.faceStyle)).arg(int(c.accentPreset)).arg(int(c.pomodoroDirection));
}

Json storedStyleMap()
{
    // Looks into the box past the service, so a test can tell what was stored from what the
    // service holds in memory.
    const auto v = HiveDB::instance().config().get(QStringLiteral("display_style"));
    return v ? v->toJson() : Json();
}
} // namespace

class TestTimerStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fromMapTakesOnlyIntegersInRange_data();
    void fromMapTakesOnlyIntegersInRange();
    void serviceTellsChangesAndAlwaysStores();
};

void TestTimerStyle::fromMapTakesOnlyIntegersInRange_data()
{
    // Each field is judged alone: a value that is missing, of the wrong kind or out of range
    // becomes 0 and leaves the other two as they were.
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("expected"); // face/accent/direction indexes
    QTest::newRow("accent out of range") << R"({"faceStyle":1,"accentPreset":9,"pomodoroDirection":1})" << "1/0/1";
    QTest::newRow("every last member") << R"({"faceStyle":1,"accentPreset":6,"pomodoroDirection":1})" << "1/6/1";
    QTest::newRow("face as its name") << R"({"faceStyle":"ring","accentPreset":2})" << "0/2/0";
    // 1.0 and 3.0 are whole numbers, but they parse as reals and are refused; the direction,
    // written as 1, is kept.
    QTest::newRow("a real is not an integer") << R"({"faceStyle":1.0,"accentPreset":3.0,"pomodoroDirection":1})" << "0/0/1";
    // The direction 2 is one past its last member, 1.
    QTest::newRow("negative and null") << R"({"faceStyle":-1,"accentPreset":null,"pomodoroDirection":2})" << "0/0/0";
    QTest::newRow("empty map") << "{}" << "0/0/0";
    QTest::newRow("not a map") << "[1,2,1]" << "0/0/0";
}

void TestTimerStyle::fromMapTakesOnlyIntegersInRange()
{
    QFETCH(QString, json);
    QFETCH(QString, expected);
    const TimerStyleConfig c = TimerStyleConfig::fromMap(*parseJson(json));
    QCOMPARE(styleText(c), expected);
    // What toMap() writes has to pass the strict reading above, or a saved style would fall back
    // to 0 on the next load.
    QCOMPARE(TimerStyleConfig::fromMap(c.toMap()), c);
}

void TestTimerStyle::serviceTellsChangesAndAlwaysStores()
{
    test::TimerStoreFixture stores;
    QVERIFY(stores.ready());
    // One shared instance for the whole process, so the test sets its starting style itself, by
    // filling the box and reloading.
    TimerStyleService &service = TimerStyleService::instance();
    HiveDB::instance().config().put(QStringLiteral("display_style"),
                                    BoxMap{{QStringLiteral("faceStyle"), 1}, {QStringLiteral("accentPreset"), 9},
                                           {QStringLiteral("pomodoroDirection"), 1}});
    service.reload(); // as the service reads the box when it is created
    QCOMPARE(styleText(service.current()), QStringLiteral("1/0/1"));

    QSignalSpy changed(&service, &TimerStyleService::changed);
    // With the entry removed, finding it again after an update to the same style proves that
    // update() stores even when it has no change to announce.
    HiveDB::instance().config().remove(QStringLiteral("display_style"));
    service.update(service.current());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(toJsonText(storedStyleMap()), QStringLiteral(R"({"faceStyle":1,"accentPreset":0,"pomodoroDirection":1})"));

    // The direction is not passed, so the copy keeps it at 1; ring is 0 and gold is 2, which gives
    // the map expected after the restart.
    service.update(service.current().copyWith(TimerAccentPreset::gold, TimerFaceStyle::ring));
    QCOMPARE(changed.count(), 1);
    QVERIFY(stores.restart());
    QCOMPARE(toJsonText(storedStyleMap()), QStringLiteral(R"({"faceStyle":0,"accentPreset":2,"pomodoroDirection":1})"));

    // A store that cannot be written still changes the style for this run.
    AppStorage::configure(stores.folder() + QStringLiteral("/other"));
    service.update(TimerStyleConfig{TimerFaceStyle::minimal, TimerAccentPreset::pink, PomodoroCountDirection::countDown});
    QCOMPARE(changed.count(), 2);
    QCOMPARE(styleText(service.current()), QStringLiteral("1/6/0"));

    // The account leaves: the next one starts from its own (here: no) stored style.
    QVERIFY(stores.restart());
    // The stored data goes first, so that when the local wipes reset the service there is no old
    // style left to read back.
    KELVRA_AWAIT(wiped, HiveDB::instance().wipeAccountData());
    KELVRA_AWAIT(forgotten, AccountDataResets::runLocalWipes());
    QCOMPARE(styleText(service.current()), QStringLiteral("0/0/0"));
    // The reset is announced as well: going from 1/6/0 to 0/0/0 is the third change.
    QCOMPARE(changed.count(), 3);
}

KELVRA_TEST_CLASS(TestTimerStyle)
#include "tst_timer_style.moc"
