// The profile service against the local backend: which reads reach the network, what a
// level-up and a change of the numbers tell the application, the username check, the
// rankings visibility, and what the backend lets a student write in the own row.

#include "core/db/app_storage.h"
#include "core/user/services/user_profile_service.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "user_test_support.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;

namespace {
constexpr char kProfiles[] = "user_profiles";

UserProfileService &service()
{
    return UserProfileService::instance();
}

// Built from the service's own prefix, so the tests plant, age and remove the very entry the
// service reads for that student.
QString diskKey(const QString &uid)
{
    return QLatin1String(UserProfileService::kStoreKeyPrefix) + uid;
}

// Gives nullopt when the key is missing, when its text is not JSON, or when fromJson refuses it.
// Some tests dereference the result unchecked, relying on the copy that the refresh in init()
// stored.
std::optional<UserProfile> diskCopy(const QString &uid)
{
    const auto text = AppStorage::settings().getString(diskKey(uid));
    const auto json = text ? parseJson(*text) : std::nullopt;
    return json ? UserProfile::fromJson(*json) : std::nullopt;
}
} // namespace

// Qt Test runs init() before and cleanup() after every data row, so each row gets its own world,
// clock and student. The service is a singleton and carries its hooks, memory copy and pending
// level-up from row to row; init() therefore has to empty or replace what an earlier row left.
class TestProfileService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void readPath_data();
    void readPath();
    void oneRevalidationAndForcedRefreshBesideIt();
    void numbersChangeAndLevelUp_data();
    void numbersChangeAndLevelUp();
    void sameStreakInMemoryChangesNothing();
    void usernameCheck_data();
    void usernameCheck();
    void rankingsVisibility_data();
    void rankingsVisibility();
    void studentWritesOnlyWhatTheApplicationWrites_data();
    void studentWritesOnlyWhatTheApplicationWrites();
    void sessionEndedWithoutTheWipeDropsTheLeaversCopy();

private:
    test::UserWorld m_world;
    std::unique_ptr<ScopedFixedClock> m_clock;
    // The id of "ana" from init(). It stays hers when a test signs her out and signs up "bruno".
    QString m_uid;
    QList<qint64> m_hookXp; // the XP each numbers-changed hook run saw
};

// The hooks are added once here and not in init(), where each row would add another pair and
// m_hookXp would get several entries for one change. The throwing hook goes first, so an entry
// from the second shows that the failure did not stop the run.
void TestProfileService::initTestCase()
{
    // A failing hook is skipped; the next one still runs.
    service().addNumbersChangedHook([](const UserProfile &) { throw std::runtime_error("hook failure"); });
    // The service outlives this class, and the classes after it run hooks too.
    service().addNumbersChangedHook([self = QPointer(this)](const UserProfile &p) {
        if (self)
            self->m_hookXp << p.xp;
    });
}

void TestProfileService::init()
{
    // Tests make copies older by advancing this clock instead of waiting.
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::currentDateTimeUtc());
    QVERIFY2(m_world.start(), qPrintable(m_world.error()));
    m_uid = m_world.signUp("ana");
    QVERIFY(!m_uid.isEmpty());
    // The backend's row says "Servidor" and the disk copy planted in readPath() says "Disco", so
    // the name tells which source answered.
    QVERIFY(m_world.session().setProfileColumns(Json{{"name", "Servidor"}}));
    // Leaves a copy in memory and on disk. Tests dereference cachedProfile() without a check
    // because of this step.
    QVERIFY(runTask(service().refresh()).value());
    (void)service().consumeLevelUp();
    m_hookXp.clear();
    // Cleared last, so request counts in the tests leave out the sign-up and the refresh above.
    m_world.log().clear();
}

void TestProfileService::cleanup()
{
    m_world.stop();
    // Needed before the next init(): assigning a new clock over a live one would construct the
    // second before destroying the first, so the lifetimes of the two scoped clocks would overlap.
    m_clock.reset();
}

void TestProfileService::readPath_data()
{
    QTest::addColumn<int>("memoryAgeSec");  // -1: no memory copy
    QTest::addColumn<int>("diskAgeSec");    // -1: no stored copy
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("backendDown");
    QTest::addColumn<QString>("answer");    // "memory", "disk", "fresh" or "none"
    QTest::addColumn<int>("fetches");       // requests for the row, background ones included

    // Together with the next row this puts the age at which memory needs revalidating between 30 s
    // and 180 s. Past it the old copy still answers at once, and one request runs behind it.
    QTest::newRow("memory 30 s old") << 30 << -1 << false << false << "memory" << 0;
    QTest::newRow("memory 3 min old, revalidated") << 180 << -1 << false << false << "memory" << 1;
    // A copy on the disk is from before this start: read again however young it is.
    QTest::newRow("disk 90 s old, revalidated") << -1 << 90 << false << false << "disk" << 1;
    QTest::newRow("disk 10 h old, revalidated") << -1 << 10 * 3600 << false << false << "disk" << 1;
    // 25 h is 90000 s. The 10 h row (36000 s) still answers from disk, so the limit for an
    // ordinary read lies between the two; past it the caller waits for the backend.
    QTest::newRow("disk 25 h old: a blocking fetch") << -1 << 25 * 3600 << false << false << "fresh" << 1;
    QTest::newRow("forced past a fresh memory copy") << 30 << -1 << true << false << "fresh" << 1;
    // A failed forced read falls back to the disk copy whatever its age: 3 days is far past the
    // limit for ordinary reads. The one request counted is the failed one.
    QTest::newRow("forced, backend down, disk 3 days old") << 30 << 3 * 86400 << true << true << "disk" << 1;
    QTest::newRow("backend down, nothing cached") << -1 << -1 << false << true << "none" << 1;
}

void TestProfileService::readPath()
{
    QFETCH(int, memoryAgeSec);
    QFETCH(int, diskAgeSec);
    QFETCH(bool, forced);
    QFETCH(bool, backendDown);
    QFETCH(QString, answer);
    QFETCH(int, fetches);

    // A copy by value, because the reads below may replace the service's own. Its cachedAt later
    // identifies the memory copy.
    const UserProfile fetched = *service().cachedProfile();
    if (memoryAgeSec < 0)
        service().clearCacheFor({}); // memory only
    // Rows without a memory copy (-1) still move the clock by 1 s. Otherwise a newly fetched copy
    // could carry the same cachedAt as the first one and pass for the memory copy in the
    // comparison below.
    m_clock->advance(std::chrono::seconds(std::max(memoryAgeSec, 1)));
    // The refresh in init() stored a copy too, so without this a row with diskAgeSec -1 would
    // still find one.
    AppStorage::settings().remove(diskKey(m_uid));
    if (diskAgeSec >= 0) {
        Json stored = fetched.toJson();
        stored["name"] = "Disco";
        // Counted back from the clock already advanced: for the 90 s row it stands at start + 1 s,
        // and the stamp becomes start − 89 s.
        stored["_cached_at"] = Clock::now().addSecs(-diskAgeSec).toString(Qt::ISODateWithMs);
        AppStorage::settings().setString(diskKey(m_uid), toJsonText(stored));
    }
    if (backendDown)
        QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/user_profiles")));

    auto got = runTask(service().getProfile(forced));
    QVERIFY(got.finished());
    const std::optional<UserProfile> &p = got.value();
    if (answer == QLatin1String("none")) {
        QVERIFY(!p);
    } else {
        QVERIFY(p);
        QCOMPARE(p->name, answer == QLatin1String("disk") ? QStringLiteral("Disco") : QStringLiteral("Servidor"));
        // Memory and fresh answers both carry the name "Servidor"; only the stamp separates them.
        // It equals the first fetch's for memory and differs for a new fetch or the disk copy.
        QCOMPARE(p->cachedAt == fetched.cachedAt, answer == QLatin1String("memory"));
    }
    if (backendDown && forced) // a failed forced refresh leaves memory as it was
        QCOMPARE(service().cachedProfile()->cachedAt, fetched.cachedAt);
    // Polls, because a background request may reach the log after the answer has come back.
    QTRY_COMPARE(m_world.log().count(kProfiles), fetches);
    // A forced read afterwards as a barrier: anything started in the background is done.
    QVERIFY(runTask(service().refresh()).finished());
    // The barrier adds one request of its own. For the 3 min row the total is 1 + 1 = 2; a second
    // hidden revalidation would make it 3.
    QTRY_COMPARE(m_world.log().count(kProfiles), fetches + 1);
}

void TestProfileService::oneRevalidationAndForcedRefreshBesideIt()
{
    m_clock->advance(3min);
    // Holds the background fetch open for 300 ms, so the second read and the forced refresh both
    // arrive while it is still running.
    QVERIFY(m_world.delay(QStringLiteral("/rest/v1/user_profiles"), 300));
    auto first = runTask(service().getProfile(), 0);  // answers from memory, starts one fetch
    auto second = runTask(service().getProfile(), 0); // joins nothing: the fetch is under way
    QVERIFY(first.finished() && second.finished());
    // A forced refresh does not settle for the revalidation under way but sends its own request,
    // hence the total of 2. A fetch started by the second read would make it 3.
    auto forced = runTask(service().refresh());
    QVERIFY(forced.finished() && forced.value());
    QTRY_COMPARE(m_world.log().count(kProfiles), 2);
    QCOMPARE(m_world.log().count(kProfiles), 2);
}

void TestProfileService::numbersChangeAndLevelUp_data()
{
    QTest::addColumn<qint64>("oldXp");
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<bool>("hooksRun");
    QTest::addColumn<int>("levelUpTo"); // 0: none
    QTest::addColumn<bool>("told");     // the listeners hear of the new record

    // The rows place 30, 60 and 95 XP in level 2 and 105 in level 3, so only this one leaves a
    // level-up to consume.
    QTest::newRow("95 → 105 crosses into level 3") << qint64(95) << QByteArray(R"({"xp": 105})") << true << 3 << true;
    QTest::newRow("30 → 60 stays in level 2") << qint64(30) << QByteArray(R"({"xp": 60})") << true << 0 << true;
    // The level drops from 3 to 2 here. The hooks run because the numbers differ, but a fall is
    // not reported as a level-up.
    QTest::newRow("XP falls") << qint64(105) << QByteArray(R"({"xp": 95})") << true << 0 << true;
    QTest::newRow("answers counted") << qint64(10) << QByteArray(R"({"total_questions_answered": 3})") << true << 0 << true;
    QTest::newRow("only the bio") << qint64(10) << QByteArray(R"({"bio": "Oi"})") << false << 0 << true;
    // An empty change skips the write to the backend. The row is still fetched again, and an equal
    // record must not emit changed.
    QTest::newRow("the same row again") << qint64(10) << QByteArray() << false << 0 << false;
}

void TestProfileService::numbersChangeAndLevelUp()
{
    QFETCH(qint64, oldXp);
    QFETCH(QByteArray, change);
    QFETCH(bool, hooksRun);
    QFETCH(int, levelUpTo);
    QFETCH(bool, told);

    QVERIFY(m_world.session().setProfileColumns(Json{{"xp", oldXp}}));
    QVERIFY(runTask(service().refresh()).value());
    (void)service().consumeLevelUp();
    // Moving to oldXp can itself run hooks or cross a level, so both traces are dropped before the
    // change under test.
    m_hookXp.clear();

    if (!change.isEmpty())
        QVERIFY(m_world.session().setProfileColumns(*parseJson(change)));
    // Created after the baseline refresh, so it counts only the signal of the second one.
    QSignalSpy changed(&service(), &UserProfileService::changed);
    auto fresh = runTask(service().refresh());
    QVERIFY(fresh.value());
    // Compares the whole list, so it checks both that the recording hook ran exactly once and that
    // it was handed the new record: {105} for the 95 → 105 row.
    QCOMPARE(m_hookXp, hooksRun ? QList<qint64>{fresh.value()->xp} : QList<qint64>{});
    QCOMPARE(changed.count(), told ? 1 : 0);
    const auto up = service().consumeLevelUp();
    QCOMPARE(up ? up->newLevel : 0, levelUpTo);
    if (up)
        QCOMPARE(up->oldLevel, 2);
    // The first call took the pending level-up, so a second must find none; otherwise one level-up
    // could be announced twice.
    QVERIFY(!service().consumeLevelUp());
    if (!hooksRun && !change.isEmpty())
        QCOMPARE(service().cachedProfile()->bio, std::optional<QString>(QStringLiteral("Oi"))); // replaced, no hooks
}

// Calling with the value already held must be silent. A different value emits changed once and
// alters memory, while the stored copy keeps the old count.
void TestProfileService::sameStreakInMemoryChangesNothing()
{
    QSignalSpy changed(&service(), &UserProfileService::changed);
    const int streak = service().cachedProfile()->currentStreak;
    service().updateStreakInMemory(streak);
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_hookXp.isEmpty());
    service().updateStreakInMemory(streak + 4);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(service().cachedProfile()->currentStreak, streak + 4);
    QCOMPARE(diskCopy(m_uid)->currentStreak, streak); // memory only
}

void TestProfileService::usernameCheck_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("state"); // "", "signedOut" or "backendDown"
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("sent");

    // Each row expects exactly one request, the badly formed and reserved names included: the
    // service normalises what was typed and asks the backend without refusing first.
    QTest::newRow("free, sent trimmed and in lower case") << "  Ana.Silva " << "" << true << "" << "ana.silva";
    QTest::newRow("own current name") << "ana_own" << "" << true << "" << "ana_own";
    QTest::newRow("held by another, any case") << "BRUNO" << "" << false << "taken" << "bruno";
    QTest::newRow("reserved") << "Admin" << "" << false << "reserved" << "admin";
    QTest::newRow("too short") << "ab" << "" << false << "invalid_format" << "ab";
    QTest::newRow("two marks in a row") << "ana..b" << "" << false << "invalid_format" << "ana..b";
    QTest::newRow("ends in a mark") << "ana_" << "" << false << "invalid_format" << "ana_";
    QTest::newRow("signed out: told, not refused") << "ana.silva" << "signedOut" << false << "not_authenticated"
                                                   << "ana.silva";
    QTest::newRow("no answer") << "ana.silva" << "backendDown" << false << "error" << "ana.silva";
}

void TestProfileService::usernameCheck()
{
    QFETCH(QString, typed);
    QFETCH(QString, state);
    QFETCH(bool, available);
    QFETCH(QString, reason);
    QFETCH(QString, sent);

    // Set while ana is signed in. She then leaves so that bruno can take "Bruno", and comes back
    // in every state but signedOut; that is why "ana_own" can count as her own name.
    QVERIFY(m_world.session().setProfileColumns(Json{{"username", "ana_own"}}));
    QVERIFY(m_world.signOut());
    QVERIFY(!m_world.signUp("bruno").isEmpty());
    QVERIFY(m_world.session().setProfileColumns(Json{{"username", "Bruno"}}));
    QVERIFY(m_world.signOut());
    if (state != QLatin1String("signedOut"))
        QVERIFY(m_world.signIn("ana"));
    if (state == QLatin1String("backendDown"))
        QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/rpc/check_username_available")));
    // Drops the requests of the account set-up, so the one body found below belongs to the check
    // itself.
    m_world.log().clear();

    auto r = runTask(service().checkUsername(typed));
    QVERIFY(r.finished());
    QCOMPARE(r.value().available, available);
    QCOMPARE(r.value().reason.value_or(QString()), reason);
    const auto bodies = m_world.log().bodies(QStringLiteral("check_username_available"));
    QCOMPARE(bodies.size(), size_t(1));
    QCOMPARE(bodies.front(), (Json{{"p_username", sent}}));
}

void TestProfileService::rankingsVisibility_data()
{
    QTest::addColumn<QString>("state"); // "", "signedOut", "noRow", "backendDown"
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("requests");

    QTest::newRow("saved") << "" << true << 1;
    QTest::newRow("signed out: no request") << "signedOut" << false << 0;
    // The request itself goes through but matches no row, and that must count as not saved.
    QTest::newRow("no row changed") << "noRow" << false << 1;
    QTest::newRow("backend down") << "backendDown" << false << 1;
}

void TestProfileService::rankingsVisibility()
{
    QFETCH(QString, state);
    QFETCH(bool, saved);
    QFETCH(int, requests);

    if (state == QLatin1String("signedOut"))
        QVERIFY(m_world.signOut());
    // Only the backend's row goes; the copies in memory and on disk stay, and the checks below
    // read them.
    if (state == QLatin1String("noRow"))
        QVERIFY(m_world.session().setProfileColumns(Json{{"remove", true}}));
    if (state == QLatin1String("backendDown"))
        QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/user_profiles")));
    m_world.log().clear();

    QCOMPARE(runTask(service().updateShowInRankings(false)).value(), saved);
    QCOMPARE(m_world.log().count(kProfiles), requests);
    if (state == QLatin1String("signedOut"))
        return;
    // Memory and the stored copy follow the backend only once it kept the choice.
    QCOMPARE(service().cachedProfile()->showInRankings, !saved);
    // The student starts with true and the call asks for false, so !saved reads as false after a
    // save and as the untouched true after a failure.
    QCOMPARE(diskCopy(m_uid)->showInRankings, !saved);
    if (saved) {
        // With both copies gone the read has to go to the backend, which proves that the choice
        // reached the row and not just the caches.
        service().clearCacheFor({});
        AppStorage::settings().remove(diskKey(m_uid));
        QCOMPARE(runTask(service().getProfile()).value()->showInRankings, false);
    }
}

void TestProfileService::studentWritesOnlyWhatTheApplicationWrites_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("rankings visibility") << QByteArray(R"({"show_in_rankings": false})") << true;
    QTest::newRow("an avatar") << QByteArray(R"({"avatar_config": {"style": "lorelei", "seed": "abc", "radius": 20,
        "backgroundColor": "C0AEDE", "options": {"hair": ["variant07"], "glassesProbability": 0}}})") << true;
    QTest::newRow("no avatar") << QByteArray(R"({"avatar_config": {}})") << true;
    QTest::newRow("XP") << QByteArray(R"({"xp": 99999})") << false;
    QTest::newRow("level") << QByteArray(R"({"level": 50})") << false;
    QTest::newRow("permissions") << QByteArray(R"({"user_permissions": ["admin"]})") << false;
    QTest::newRow("onboarding flag") << QByteArray(R"({"onboarding_completed": true})") << false;
    QTest::newRow("avatar of an unknown style") << QByteArray(R"({"avatar_config": {"style": "pixel"}})") << false;
    QTest::newRow("avatar with an unknown key") << QByteArray(R"({"avatar_config": {"style": "tovik", "script": "x"}})") << false;
    QTest::newRow("avatar option of another style")
        << QByteArray(R"({"avatar_config": {"style": "tovik", "options": {"mask": ["respirator"]}}})") << false;
    QTest::newRow("avatar option with markup")
        << QByteArray(R"({"avatar_config": {"style": "tovik", "options": {"hair": ["<svg onload=x>"]}}})") << false;
    // The seed is 65 characters long, joined from pieces because a raw string cannot repeat a
    // character.
    QTest::newRow("avatar seed too long")
        << QByteArray(QByteArray(R"({"avatar_config": {"style": "tovik", "seed": ")") + QByteArray(65, 'a') + R"("}})")
        << false;
    QTest::newRow("avatar radius out of range") << QByteArray(R"({"avatar_config": {"style": "tovik", "radius": 90}})") << false;
}

void TestProfileService::studentWritesOnlyWhatTheApplicationWrites()
{
    QFETCH(QByteArray, values);
    QFETCH(bool, accepted);
    // Ana's id is kept as the stranger's row; the writes below are made as bruno.
    const QString other = m_uid;
    QVERIFY(m_world.signOut());
    QVERIFY(!m_world.signUp("bruno").isEmpty());

    const Json body = *parseJson(values);
    // Goes through the backend client and not the profile service, so an outcome here is the
    // backend's own rule and not a check in the application.
    auto own = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
    own.update(body).eq(QStringLiteral("user_id"), SupabaseBackend::currentUserId()).select(QStringLiteral("user_id"));
    auto r = runTask(own.execute());
    QVERIFY(r.finished());
    // A refused column has to come back as an error. An update that merely matched no row would
    // not fail, so accepted writes are also checked for the one row returned by select.
    QCOMPARE(!r.failed(), accepted);
    if (accepted)
        QCOMPARE(r.value().data.size(), size_t(1));

    // Another student's row is never matched, whatever is sent.
    auto theirs = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
    // Sends a value that the first data row shows to be accepted in the own row, so the empty
    // result is due to whose row it is. The request succeeds and changes nothing.
    theirs.update(Json{{"show_in_rankings", false}}).eq(QStringLiteral("user_id"), other).select(QStringLiteral("user_id"));
    auto t = runTask(theirs.execute());
    QVERIFY(!t.failed());
    QCOMPARE(t.value().data.size(), size_t(0));
}

// A session that ends without the sign-out wipe (expired elsewhere, account deleted):
// the backend session is gone when the guard resets, so the copy goes by the id it passes.
void TestProfileService::sessionEndedWithoutTheWipeDropsTheLeaversCopy()
{
    QVERIFY(diskCopy(m_uid));
    // A marker unrelated to the profile: a wipe of the settings would take it along, so its
    // survival at the end shows that only the profile copy was dropped.
    AppStorage::settings().setString(QStringLiteral("left_by_the_wipe"), QStringLiteral("x"));
    // Ends the session at the auth client directly instead of through m_world.signOut(). The guard
    // learns of it later, hence the polling below.
    QVERIFY(runTask(SupabaseBackend::client().auth()->signOut()).finished());
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    QVERIFY(SupabaseBackend::currentUserId().isEmpty());
    QTRY_VERIFY(!AppStorage::settings().getString(diskKey(m_uid)));
    QVERIFY(!service().cachedProfile());
    QVERIFY(AppStorage::settings().getString(QStringLiteral("left_by_the_wipe"))); // no wipe ran
}

// The .moc include after this line has to stay: a Q_OBJECT class defined in a .cpp file gets its
// meta-object code from there, and the build fails without it.
KELVRA_TEST_CLASS(TestProfileService)
#include "tst_profile_service.moc"
