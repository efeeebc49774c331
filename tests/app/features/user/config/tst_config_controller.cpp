// ConfigController on a real settings store and the local backend, with notification
// services that write down what they were asked: the defaults of a fresh installation and
// after a sign-out, the master switch gating the four reminders, the guardian's reminder
// control, the timer's notifications, the sound rules, the provider's name, the rankings
// flag's PATCH and its failure, the sign-out when the server cannot be told and a failed
// deletion.

#include "config_test_support.h"
#include "core/db/app_storage.h"
#include "core/services/cache_service.h"
#include "core/utils/audio_helper.h"
#include "features/user/config/controllers/config_controller.h"
#include "core/services/config_service.h"
#include "platform/system/audio_player.h"
#include "support/multi_test.h"
#include "support/recording_audio_players.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// Digits stand for master, timer, streak, study goal, motivation and weekly recap, in that order.
// "000110" therefore means that only the study goal and the motivation are on. The last four
// digits follow the same order as the four that RecordingConfigNotifications writes.
QString switchesOf(const ConfigController &c)
{
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(int(c.notificationsEnabled()))
        .arg(int(c.timerNotificationsEnabled()))
        .arg(int(c.streakReminderEnabled()))
        .arg(int(c.studyGoalReminderEnabled()))
        .arg(int(c.dailyMotivationEnabled()))
        .arg(int(c.weeklyRecapEnabled()));
}

// Same digit order as switchesOf, but read from the ConfigService singleton. Comparing both
// strings tells a value that was really stored from one that only the controller holds.
QString storedSwitches()
{
    const ConfigService &s = ConfigService::instance();
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(int(s.getNotificationsEnabled()))
        .arg(int(s.getTimerNotificationsEnabled()))
        .arg(int(s.getStreakReminderEnabled()))
        .arg(int(s.getStudyGoalReminderEnabled()))
        .arg(int(s.getDailyMotivationEnabled()))
        .arg(int(s.getWeeklyRecapEnabled()));
}

} // namespace

// Each test function, and each row of a table, runs between its own init and cleanup, so each gets
// a freshly started session and an empty notification log.
class TestConfigController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The auth guard may become ready only after start() has returned, so this polls instead
        // of checking once.
        QTRY_VERIFY(authGuardProvider().isInitialized());
    }
    void cleanup()
    {
        // soundRules installs a recorder that lives on its own stack. The pointer has to be
        // dropped here, because a failed check returns early from the test and cleanup still runs.
        system::AudioPlayers::install(nullptr);
        AudioHelper::resetForTests();
        // The tests compare the whole log, so an entry left by one of them would break the next.
        m_notifications.log.clear();
        m_session.stop();
    }

    void defaultsFreshAndAfterSignOut();
    void masterSwitchGatesTheReminders();
    void guardianKeepsRemindersOff();
    void timerNotificationsOff();
    void soundRules_data();
    void soundRules();
    void providerNames_data();
    void providerNames();
    void rankingsFlagIsPatchedAndTheBoardsDropped();
    void signOutEndsTheSessionWhenTheServerCannotBeTold();
    void failedDeletionReachesTheCaller();

private:
    LocalSession m_session;
    // Controllers get a pointer to this recorder. As a member it outlives the controllers, which
    // are locals of the tests.
    test::RecordingConfigNotifications m_notifications;
};

// Follows the switches through one account's stay: defaults, four of them turned off, a second
// controller reading the store, the sign-out, and a new sign-in of the same student.
void TestConfigController::defaultsFreshAndAfterSignOut()
{
    QVERIFY(!test::signedInStudent(m_session, "ana", 17).isEmpty());
    {
        ConfigController c(&m_notifications);
        QVERIFY(c.isLoading());
        KELVRA_AWAIT(loaded, c.load());
        QVERIFY(!c.isLoading());
        QCOMPARE(switchesOf(c), QStringLiteral("111111"));
        QVERIFY(c.showInRankings());
        QVERIFY(!ConfigService::instance().getLofiAutoplay());
        // Study goal and motivation are left out on purpose. Their digits stay 1 while the master
        // is off, so 111111 becomes 000110: turning the master off does not rewrite the switches
        // under it.
        for (auto toggle : {&ConfigController::toggleNotifications, &ConfigController::toggleTimerNotifications,
                            &ConfigController::toggleStreakReminder, &ConfigController::toggleWeeklyRecap}) {
            KELVRA_AWAIT(off, (c.*toggle)(false));
        }
        QCOMPARE(switchesOf(c), QStringLiteral("000110"));
        QCOMPARE(storedSwitches(), QStringLiteral("000110"));
        // A later screen reads what was stored.
        ConfigController again(&m_notifications);
        KELVRA_AWAIT(reloaded, again.load());
        QCOMPARE(switchesOf(again), QStringLiteral("000110"));
        KELVRA_AWAIT(out, c.logout());
    }
    QVERIFY(!SupabaseBackend::client().auth()->currentUser());
    // The sign-out puts the stored switches back to their defaults. Otherwise the controller
    // created after the next sign-in would load 000110.
    QCOMPARE(storedSwitches(), QStringLiteral("111111"));
    QVERIFY(m_session.signIn(LocalSession::email("ana")));
    ConfigController next(&m_notifications);
    KELVRA_AWAIT(loaded, next.load());
    QCOMPARE(switchesOf(next), QStringLiteral("111111"));
}

void TestConfigController::masterSwitchGatesTheReminders()
{
    // Both columns must come back in the log as the streak and time arguments, which shows that
    // the controller takes them from the profile.
    QVERIFY(!test::signedInStudent(m_session, "bia", 17, Json{{"daily_time", "30-60"}, {"current_streak", 4}}).isEmpty());
    ConfigController c(&m_notifications);
    KELVRA_AWAIT(loaded, c.load());
    KELVRA_AWAIT(goal, c.toggleStudyGoalReminder(false));
    // The four digits are streak, study goal, motivation and recap, so 1011 is everything but the
    // study goal just turned off.
    QCOMPARE(m_notifications.log, QStringList{"reschedule streak=4 time=30-60 1011"});
    m_notifications.log.clear();

    KELVRA_AWAIT(masterOff, c.toggleNotifications(false));
    KELVRA_AWAIT(streakOff, c.toggleStreakReminder(false));
    KELVRA_AWAIT(streakOn, c.toggleStreakReminder(true));
    KELVRA_AWAIT(recapOff, c.toggleWeeklyRecap(false));
    // Stored, not scheduled: the master switch waits.
    QCOMPARE(m_notifications.log, QStringList{"cancel reminders"});
    // The streak went off and on again, so it ends on; the recap ends off. Neither change reached
    // the notification services, but both are in the store.
    QVERIFY(ConfigService::instance().getStreakReminderEnabled());
    QVERIFY(!ConfigService::instance().getWeeklyRecapEnabled());
    KELVRA_AWAIT(masterOn, c.toggleNotifications(true));
    // Turning the master on schedules once, from the stored values: streak 1, study goal 0 from
    // the first step, motivation 1, recap 0, hence 1010.
    QCOMPARE(m_notifications.log, (QStringList{"cancel reminders", "reschedule streak=4 time=30-60 1010"}));
}

void TestConfigController::guardianKeepsRemindersOff()
{
    const QString uid = test::signedInStudent(m_session, "caio", 13);
    QVERIFY(!uid.isEmpty());
    // linkGuardian also refreshes the guardian status, so the new controls are already held when
    // the controller next asks for them.
    QVERIFY(test::linkGuardian(m_session, uid, Json{{"reminders", false}}));
    QVERIFY(!GuardianStatusService::instance().remindersAllowed());
    ConfigController c(&m_notifications);
    KELVRA_AWAIT(loaded, c.load());
    KELVRA_AWAIT(streak, c.toggleStreakReminder(false));
    KELVRA_AWAIT(master, c.toggleNotifications(true));
    // With the guardian's control off, neither a single reminder nor the master asks for anything,
    // not even a cancellation. The student's own choice is still stored, as the next check shows.
    QCOMPARE(m_notifications.log, QStringList());
    QVERIFY(!ConfigService::instance().getStreakReminderEnabled());

    QVERIFY(test::linkGuardian(m_session, uid, Json{{"reminders", true}}));
    KELVRA_AWAIT(again, c.toggleStreakReminder(true));
    // This profile was given no streak and no daily time, which arrive as 0 and none. The streak
    // switch is on again, so all four digits are 1.
    QCOMPARE(m_notifications.log, QStringList{"reschedule streak=0 time=none 1111"});
}

// Runs without signing anyone in: loading and the timer switch need no account.
void TestConfigController::timerNotificationsOff()
{
    ConfigController c(&m_notifications);
    KELVRA_AWAIT(loaded, c.load());
    QStringList moves;
    // Connected after load(), so its signals are not counted. The slot reads the switch while the
    // signal is being sent, so an update made after the signal would record the old value.
    connect(&c, &ConfigController::changed, this, [&] { moves << QString::number(int(c.timerNotificationsEnabled())); });
    KELVRA_AWAIT(off, c.toggleTimerNotifications(false));
    KELVRA_AWAIT(on, c.toggleTimerNotifications(true));
    // Each moves the switch before anything else; only the off removes the notifications.
    QCOMPARE(moves, (QStringList{"0", "1"}));
    QCOMPARE(m_notifications.log, QStringList{"cancel timer"});
    QVERIFY(ConfigService::instance().getTimerNotificationsEnabled());
}

// The plays column counts how often "triumph" starts during the action alone, not during the
// preparation of the switches.
void TestConfigController::soundRules_data()
{
    QTest::addColumn<bool>("master");
    QTest::addColumn<QString>("action"); // "on", "off" or "preview" of the achievement group
    QTest::addColumn<int>("plays");
    QTest::newRow("on under the master switch") << true << "on" << 1;
    QTest::newRow("off") << true << "off" << 0;
    QTest::newRow("on with the master switch off") << false << "on" << 0;
    QTest::newRow("a tile's preview, group off") << false << "preview" << 1;
}

void TestConfigController::soundRules()
{
    QFETCH(bool, master);
    QFETCH(QString, action);
    QFETCH(int, plays);
    // Declared before the controller and therefore destroyed after it, so the installed pointer
    // stays valid for as long as the controller lives.
    test::RecordingAudioPlayers players;
    system::AudioPlayers::install(&players);
    ConfigController c(&m_notifications);
    KELVRA_AWAIT(loaded, c.load());
    KELVRA_AWAIT(m, c.toggleSoundEffects(master));
    // Puts the group in the opposite state first: on for the "off" row, off for "on" and
    // "preview". The action is then a real change, or a preview of a group that is off.
    KELVRA_AWAIT(g, c.toggleSoundGroup(SoundGroup::achievement, action == QLatin1String("off")));
    // Turning the group on in the preparation may itself have played the sound, as in the "off"
    // row, so those events are removed before counting.
    players.events.clear();
    if (action == QLatin1String("preview")) {
        KELVRA_AWAIT(p, c.previewSound(SoundGroup::achievement));
    } else {
        KELVRA_AWAIT(t, c.toggleSoundGroup(SoundGroup::achievement, action == QLatin1String("on")));
    }
    QCOMPARE(players.plays(QStringLiteral("triumph")), plays);
    // Only the "on" action leaves the group stored as true, even when the master is off and
    // nothing played. A preview must not turn the group on.
    QCOMPARE(AppStorage::settings().getBool(AudioHelper::settingsKey(SoundGroup::achievement)),
             std::optional<bool>(action == QLatin1String("on")));
    QCOMPARE(AppStorage::settings().getBool(QLatin1String(AudioHelper::kMasterKey)), std::optional<bool>(master));
}

// Only a "providers" array that contains google gives "Google". The single "provider" field is not
// consulted: it says email in a row that expects Google, and google in a row that expects E-mail.
void TestConfigController::providerNames_data()
{
    QTest::addColumn<QByteArray>("metadata");
    QTest::addColumn<QString>("provider");
    QTest::newRow("google") << QByteArray(R"({"providers": ["google"]})") << "Google";
    QTest::newRow("e-mail and google") << QByteArray(R"({"provider": "email", "providers": ["email", "google"]})") << "Google";
    QTest::newRow("e-mail only") << QByteArray(R"({"providers": ["email"]})") << "E-mail";
    QTest::newRow("no list") << QByteArray(R"({"provider": "google"})") << "E-mail";
    QTest::newRow("not a list") << QByteArray(R"({"providers": "google"})") << "E-mail";
    QTest::newRow("no metadata") << QByteArray("null") << "E-mail";
}

void TestConfigController::providerNames()
{
    QFETCH(QByteArray, metadata);
    QFETCH(QString, provider);
    // The "null" row parses to a JSON null, so the function must also cope with a value that is
    // not an object.
    QCOMPARE(ConfigController::authProviderFor(parseJson(metadata).value_or(Json())), provider);
}

void TestConfigController::rankingsFlagIsPatchedAndTheBoardsDropped()
{
    // Created before the sign-up: without a session, the address and the provider are absent
    // rather than empty strings.
    ConfigController signedOut(&m_notifications);
    QCOMPARE(signedOut.userEmail(), std::nullopt);
    QCOMPARE(signedOut.authProvider(), std::nullopt);

    const QString uid = test::signedInStudent(m_session, "duda", 17);
    QVERIFY(!uid.isEmpty());
    ConfigController c(&m_notifications);
    KELVRA_AWAIT(loaded, c.load());
    QCOMPARE(c.userEmail(), std::optional<QString>(LocalSession::email("duda")));
    QCOMPARE(c.authProvider(), std::optional<QString>(QStringLiteral("E-mail")));
    // A board kept for this student: the change must fetch it anew.
    const QString board = QStringLiteral("ranking_xp_semana_-_%1_v5").arg(uid);
    CacheService cache;
    KELVRA_AWAIT(kept, cache.set(board, Json{{"entries", Json::array()}}));

    // Starts after the sign-up and the load, so the profile requests of those steps are not in it.
    test::RequestLog log(m_session.backend());
    KELVRA_AWAIT(off, c.toggleShowInRankings(false));
    const auto patches = log.to(QStringLiteral("user_profiles"));
    QCOMPARE(patches.size(), std::size_t(1));
    QCOMPARE(patches.front().method, QByteArray("PATCH"));
    // The body must hold the flag and nothing else, so that the change cannot overwrite other
    // columns of the profile.
    QCOMPARE(parseJson(patches.front().body).value_or(Json()), Json({{"show_in_rankings", false}}));
    QVERIFY(!UserProfileService::instance().cachedProfile()->showInRankings);
    KELVRA_AWAIT(keys, cache.getAllKeys());
    QVERIFY(!keys.value().contains(QStringLiteral("cache_") + board));
    // The first change removed the board. Without storing it again, the last check would pass even
    // if the refused change dropped nothing.
    KELVRA_AWAIT(keptAgain, cache.set(board, Json{{"entries", Json::array()}}));

    // Refused: the switch stays where it was put and nothing is said.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/user_profiles"}, {"method", "PATCH"}, {"count", 1}, {"status", 500}}, "POST"),
             204);
    KELVRA_AWAIT(on, c.toggleShowInRankings(true));
    QVERIFY(c.showInRankings());
    // After the refusal the two differ: the controller shows true, while the cached profile keeps
    // the false that the server last accepted. The board is dropped all the same.
    QVERIFY(!UserProfileService::instance().cachedProfile()->showInRankings);
    KELVRA_AWAIT(keysAfter, cache.getAllKeys());
    QVERIFY(!keysAfter.value().contains(QStringLiteral("cache_") + board));
}

void TestConfigController::signOutEndsTheSessionWhenTheServerCannotBeTold()
{
    QVERIFY(!test::signedInStudent(m_session, "eva", 17).isEmpty());
    // One 503 is queued for the logout request, so the session has to end on this side without the
    // server's agreement.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", "/auth/v1/logout"}, {"count", 1}, {"status", 503}}, "POST"),
             204);
    ConfigController c(&m_notifications);
    int changes = 0;
    connect(&c, &ConfigController::changed, this, [&] { ++changes; });
    KELVRA_AWAIT(out, c.logout());
    QVERIFY(!SupabaseBackend::client().auth()->currentUser());
    // load() is not called here, so these signals all come from logout(). Only a lower bound is
    // checked, which leaves room for further ones.
    QVERIFY(changes >= 2);
    // The client loses its user by the time logout() finishes, but the guard may follow a little
    // later, hence the polling.
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
}

void TestConfigController::failedDeletionReachesTheCaller()
{
    QVERIFY(!test::signedInStudent(m_session, "fabi", 17).isEmpty());
    // The failure counts for one request only, so the second deletion below reaches the real
    // function.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/rpc/fn_delete_own_account"}, {"count", 1}, {"status", 500}}, "POST"),
             204);
    ConfigController c(&m_notifications);
    // runTask hands back the finished task, so its failure can be examined here as an expected
    // result.
    auto deletion = runTask(c.deleteAccount());
    QVERIFY(deletion.finished());
    QVERIFY(deletion.failed());
    // The reminders are cancelled even though the deletion then fails, and the student stays
    // signed in.
    QCOMPARE(m_notifications.log, QStringList{"cancel reminders"});
    QVERIFY(SupabaseBackend::client().auth()->currentUser());
    // The account is still there: a second try deletes it.
    KELVRA_AWAIT(gone, c.deleteAccount());
    QVERIFY(!SupabaseBackend::client().auth()->currentUser());
    // A refused sign-in with the same address shows that the account itself is gone and not just
    // the session.
    QVERIFY(!m_session.signIn(LocalSession::email("fabi")));
}

KELVRA_TEST_CLASS(TestConfigController)

#include "tst_config_controller.moc"
