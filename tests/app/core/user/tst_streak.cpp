// The daily streak against the local backend: activation as scenarios over the cached
// streak, the stored copy, the backend's row, the clock and the device's time zone; the
// start-up load cut by a sign-out; adoption of another procedure's block; and the
// backend's own count across a Brasília midnight.

#include "core/db/app_storage.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_cache_service.h"
#include "core/user/streak/streak_notifier.h"
#include "core/user/streak/streak_service.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "user_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <ctime>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;

namespace {
constexpr char kStreakRpc[] = "update_daily_streak";
constexpr int kNone = -99;

StreakService &streaks()
{
    return StreakService::instance();
}

// The device's time zone for one scope.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray &zone) : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

const char *statusName(StreakUpdateStatus s)
{
    switch (s) {
    case StreakUpdateStatus::updated:
        return "updated";
    case StreakUpdateStatus::reset:
        return "reset";
    default:
        return "alreadyUpdated";
    }
}
} // namespace

class TestStreak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void activation_data();
    void activation();
    void storedCopyThatBrokeReadsZero();
    void signOutDuringTheStartupLoad();
    void adoption_data();
    void adoption();
    void restartTheSameDayMakesNoSecondCall();
    void backendCountsBrasiliaDays();
    void displayFallsBackToTheProfile_data();
    void displayFallsBackToTheProfile();

private:
    bool startAt(const QString &utc);
    bool setRow(int count, int dayOffset);
    [[nodiscard]] QDate today() const { return StudyDay::today(); }

    test::UserWorld m_world;
    std::unique_ptr<ScopedFixedClock> m_clock;
    QString m_uid;
};

// The app's clock and the backend's at utc, and a student signed up then, with nothing
// of the streak known yet this run.
bool TestStreak::startAt(const QString &utc)
{
    const QDateTime at = QDateTime::fromString(utc, Qt::ISODate);
    m_clock = std::make_unique<ScopedFixedClock>(at);
    if (!m_world.start() || !m_world.session().setServerClock(utc))
        return false;
    m_uid = m_world.signUp("ana");
    // The sign-in's background preparation warms the streak up; it ends before the cache is
    // cleared, or a late warm-up would start a load of its own in the middle of a case.
    if (m_uid.isEmpty() || !kelvra::test::LocalSession::waitForTheGuard())
        return false;
    (void)runTask(streaks().clearCache(m_uid));
    m_world.log().clear();
    return true;
}

// The backend's streak row: count days, the last one dayOffset days from today (kNone:
// no date).
bool TestStreak::setRow(int count, int dayOffset)
{
    const Json date = dayOffset == kNone ? Json(nullptr) : Json(StudyDay::iso(today().addDays(dayOffset)));
    return m_world.session().control(QStringLiteral("user_streak"),
                                     Json{{"user_id", m_uid}, {"current_streak", count}, {"last_activity_date", date}})
        == 204;
}

void TestStreak::cleanup()
{
    m_world.stop();
    m_clock.reset();
}

void TestStreak::activation_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("clock");       // UTC, for the app and the backend
    QTest::addColumn<QList<int>>("stored");   // the stored copy {count, day offset}, {} for none
    QTest::addColumn<QList<int>>("rowAtStart"); // the backend row the start-up load reads
    QTest::addColumn<QList<int>>("rowLater"); // the row when the activation comes, {} unchanged
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("calls");
    QTest::addColumn<bool>("celebrated");

    const QByteArray brasilia("America/Sao_Paulo");
    const QString afternoon = QStringLiteral("2026-06-10T18:00:00Z"); // 15:00 in Brasília
    QTest::newRow("counted today, the stored copy says so: no call")
        << brasilia << afternoon << QList<int>{3, 0} << QList<int>{3, 0} << QList<int>{} << false << "alreadyUpdated" << 3 << 0 << false;
    QTest::newRow("a new day") << brasilia << afternoon << QList<int>{} << QList<int>{3, -1} << QList<int>{} << false << "updated" << 4 << 1
                               << true;
    QTest::newRow("first day (the row has no date)")
        << brasilia << afternoon << QList<int>{} << QList<int>{0, kNone} << QList<int>{} << false << "updated" << 1 << 1 << true;
    QTest::newRow("counted elsewhere since the start: promoted")
        << brasilia << afternoon << QList<int>{} << QList<int>{3, -1} << QList<int>{4, 0} << false << "updated" << 4 << 1 << true;
    QTest::newRow("broken, counted elsewhere as 1: promoted to reset")
        << brasilia << afternoon << QList<int>{} << QList<int>{6, -3} << QList<int>{1, 0} << false << "reset" << 1 << 1 << true;
    QTest::newRow("broken, the backend starts again")
        << brasilia << afternoon << QList<int>{} << QList<int>{5, -3} << QList<int>{} << false << "reset" << 1 << 1 << true;
    QTest::newRow("offline with 7: failed, nothing changes")
        << brasilia << afternoon << QList<int>{} << QList<int>{7, -1} << QList<int>{} << true << "alreadyUpdated" << 7 << 1 << false;
    // Far from UTC−3 the device's date and the study day differ for hours.
    QTest::newRow("Tokyo, Brasília evening") << QByteArray("Asia/Tokyo") << QStringLiteral("2026-06-11T01:00:00Z") << QList<int>{}
                                             << QList<int>{2, -1} << QList<int>{} << false << "updated" << 3 << 1 << true;
    QTest::newRow("Los Angeles, after Brasília midnight")
        << QByteArray("America/Los_Angeles") << QStringLiteral("2026-06-11T04:00:00Z") << QList<int>{} << QList<int>{2, -1}
        << QList<int>{} << false << "updated" << 3 << 1 << true;
    QTest::newRow("UTC, counted today before the device's midnight")
        << QByteArray("UTC") << QStringLiteral("2026-06-11T01:30:00Z") << QList<int>{4, 0} << QList<int>{4, 0} << QList<int>{}
        << false << "alreadyUpdated" << 4 << 0 << false;
}

void TestStreak::activation()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, clock);
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, rowAtStart);
    QFETCH(QList<int>, rowLater);
    QFETCH(bool, offline);
    QFETCH(QString, status);
    QFETCH(int, streak);
    QFETCH(int, calls);
    QFETCH(bool, celebrated);

    const ScopedTimeZone tz(zone);
    QVERIFY2(startAt(clock), qPrintable(m_world.error()));
    if (!stored.isEmpty())
        StreakCacheService::write(m_uid, stored[0], StreakData::dayKey(today().addDays(stored[1])));
    QVERIFY(setRow(rowAtStart[0], rowAtStart[1]));
    auto start = runTask(streaks().initializeOnSplash());
    QVERIFY(start.finished() && !start.failed());
    if (!rowLater.isEmpty())
        QVERIFY(setRow(rowLater[0], rowLater[1]));
    if (offline)
        QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/rpc/update_daily_streak")));
    const std::optional<StreakData> before = StreakNotifier::instance().value();

    auto run = runTask(streaks().activateStreak());
    QVERIFY(run.finished());
    const StreakResult r = run.value();
    QCOMPARE(QString::fromLatin1(statusName(r.status)), status);
    QCOMPARE(r.newStreak, streak);
    QCOMPARE(r.failed, offline);
    QCOMPARE(m_world.log().count(QString::fromLatin1(kStreakRpc)), calls);
    QCOMPARE(bool(streaks().pendingCelebration()), celebrated);
    if (celebrated)
        QCOMPARE(*streaks().pendingCelebration(), r);

    if (offline) {
        QCOMPARE(StreakNotifier::instance().value()->currentStreak, before->currentStreak);
        QCOMPARE(StreakCacheService::read(m_uid)->status(), StreakStatus::inativo);
        return;
    }
    // Counted for this study day everywhere it is kept, whatever the device's zone says.
    QCOMPARE(StreakNotifier::instance().displayStreak(0), streak);
    QCOMPARE(StreakNotifier::instance().value()->status(), StreakStatus::ativo);
    const auto copy = StreakCacheService::read(m_uid);
    QVERIFY(copy);
    QCOMPARE(copy->currentStreak, streak);
    QCOMPARE(copy->status(), StreakStatus::ativo);
    if (calls > 0)
        QCOMPARE(UserProfileService::instance().cachedProfile()->currentStreak, streak);
    // The rest of the study day asks nothing more.
    m_clock->advance(50min);
    QCOMPARE(runTask(streaks().activateStreak()).value(), StreakResult::fromCache(streak));
    QCOMPARE(m_world.log().count(QString::fromLatin1(kStreakRpc)), calls);
}

void TestStreak::storedCopyThatBrokeReadsZero()
{
    QVERIFY2(startAt(QStringLiteral("2026-06-10T18:00:00Z")), qPrintable(m_world.error()));
    StreakCacheService::write(m_uid, 5, StreakData::dayKey(today().addDays(-2)));
    const auto copy = StreakCacheService::read(m_uid);
    QVERIFY(copy);
    QCOMPARE(copy->currentStreak, 0);
    QCOMPARE(copy->lastActivityDate.date(), today().addDays(-2));
    const auto text = AppStorage::settings().getString(QLatin1String(StreakCacheService::kStoreKeyPrefix) + m_uid);
    QCOMPARE(StreakData::fromJson(*parseJson(*text))->currentStreak, 0); // rewritten
}

void TestStreak::signOutDuringTheStartupLoad()
{
    QVERIFY2(startAt(QStringLiteral("2026-06-10T18:00:00Z")), qPrintable(m_world.error()));
    QVERIFY(setRow(9, -1));
    QVERIFY(m_world.delay(QStringLiteral("/rest/v1/user_streaks"), 400));
    QSignalSpy finished(&streaks(), &StreakService::startupLoadFinished);
    auto first = runTask(streaks().initializeOnSplash(), 0);
    auto second = runTask(streaks().initializeOnSplash(), 0); // joins the load
    QVERIFY(!first.finished() && !second.finished());

    QVERIFY(m_world.signOut());
    QTRY_VERIFY(first.finished() && second.finished());
    QCOMPARE(first.error(), QStringLiteral("Sessão encerrada durante o fetch"));
    QCOMPARE(second.error(), QStringLiteral("Sessão encerrada durante o fetch"));

    // The cut load still ends in the background; it writes nothing for the student who left.
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(!StreakNotifier::instance().value());
    QVERIFY(!streaks().cachedStreak());
    QVERIFY(!AppStorage::settings().getString(QLatin1String(StreakCacheService::kStoreKeyPrefix) + m_uid));

    // The next student sees only their own streak.
    QVERIFY(!m_world.signUp("bruno").isEmpty());
    QTRY_VERIFY(StreakNotifier::instance().value());
    QCOMPARE(StreakNotifier::instance().displayStreak(0), 0);
}

void TestStreak::adoption_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("status");

    QTest::newRow("a counted day") << QByteArray(R"({"status": "updated", "new_streak": 4, "xp_gained": 10})") << true << true
                                   << "updated";
    QTest::newRow("already counted elsewhere: promoted")
        << QByteArray(R"({"status": "already_updated", "new_streak": 4})") << true << true << "updated";
    QTest::newRow("unknown status reads as already counted")
        << QByteArray(R"({"status": "weird", "new_streak": 0})") << true << true << "alreadyUpdated";
    QTest::newRow("not a block") << QByteArray(R"([1, 2])") << true << false << "";
    QTest::newRow("signed out") << QByteArray(R"({"status": "updated", "new_streak": 4})") << false << false << "";
}

void TestStreak::adoption()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, signedIn);
    QFETCH(bool, applied);
    QFETCH(QString, status);
    QVERIFY2(startAt(QStringLiteral("2026-06-10T18:00:00Z")), qPrintable(m_world.error()));
    QVERIFY(setRow(3, -1));
    QVERIFY(runTask(streaks().initializeOnSplash()).finished());
    if (!signedIn)
        QVERIFY(m_world.signOut());

    auto r = runTask(streaks().adoptServerResult(*parseJson(block)));
    QVERIFY(r.finished());
    QCOMPARE(bool(r.value()), applied);
    QCOMPARE(m_world.log().count(QString::fromLatin1(kStreakRpc)), 0);
    if (!applied)
        return;
    QCOMPARE(QString::fromLatin1(statusName(r.value()->status)), status);
    QCOMPARE(StreakNotifier::instance().value()->currentStreak, r.value()->newStreak);
    QCOMPARE(bool(streaks().pendingCelebration()), r.value()->shouldShowDialog());
    // A day adopted counts as seen: no call for it afterwards.
    if (r.value()->newStreak > 0) {
        (void)runTask(streaks().activateStreak());
        QCOMPARE(m_world.log().count(QString::fromLatin1(kStreakRpc)), 0);
    }
}

void TestStreak::restartTheSameDayMakesNoSecondCall()
{
    QVERIFY2(startAt(QStringLiteral("2026-06-10T23:30:00Z")), qPrintable(m_world.error())); // 20:30 in Brasília
    QCOMPARE(runTask(streaks().activateStreak()).value().newStreak, 1);
    QVERIFY(streaks().takePendingCelebration());
    QVERIFY(!streaks().pendingCelebration());

    streaks().forgetRunForTests(); // a restart: only the stored copy remains
    m_clock->advance(31min);       // past midnight in UTC, still the same study day
    auto start = runTask(streaks().initializeOnSplash());
    QVERIFY(start.value());
    QCOMPARE(start.value()->displayStreak(), 1);
    QCOMPARE(StreakNotifier::instance().displayStreak(0), 1);
    QCOMPARE(runTask(streaks().activateStreak()).value(), StreakResult::fromCache(1));
    QCOMPARE(m_world.log().count(QString::fromLatin1(kStreakRpc)), 1);
}

// The backend's day turns at midnight in Brasília: the count goes on across it, the 7th
// day earns the bonus, and XP, level and the profile's copy of the streak follow.
void TestStreak::backendCountsBrasiliaDays()
{
    QVERIFY2(startAt(QStringLiteral("2026-06-11T02:50:00Z")), qPrintable(m_world.error())); // 23:50 on the 10th
    QVERIFY(setRow(5, -1));
    QVERIFY(m_world.session().setProfileColumns(Json{{"xp", 95}}));
    const auto call = [] { return runTask(SupabaseBackend::client().rpc(QString::fromLatin1(kStreakRpc))); };

    auto late = call();
    QCOMPARE(late.value(), (Json{{"status", "updated"}, {"new_streak", 6}, {"xp_gained", 10}, {"has_bonus", false}, {"bonus_value", 0}}));
    auto again = call();
    QCOMPARE(again.value()["status"], Json("already_updated"));
    QCOMPARE(again.value()["new_streak"], Json(6));

    QVERIFY(m_world.session().setServerClock(QStringLiteral("2026-06-11T03:10:00Z"))); // 00:10 on the 11th
    auto past = call();
    QCOMPARE(past.value(), (Json{{"status", "updated"}, {"new_streak", 7}, {"xp_gained", 60}, {"has_bonus", true}, {"bonus_value", 50}}));

    auto query = SupabaseBackend::client().from(QStringLiteral("user_streaks"));
    query.select(QStringLiteral("current_streak,longest_streak,last_activity_date")).eq(QStringLiteral("user_id"), m_uid).single();
    auto row = runTask(query.execute());
    QCOMPARE(row.value().data, (Json{{"current_streak", 7}, {"longest_streak", 7}, {"last_activity_date", "2026-06-11"}}));
    const auto profile = runTask(UserProfileService::instance().refresh()).value();
    QCOMPARE(profile->currentStreak, 7);
    QCOMPARE(profile->longestStreak, 7);
    QCOMPARE(profile->xp, qint64(165));
    QCOMPARE(profile->level, 3);

    // A row last counted two days before has broken.
    QVERIFY(setRow(7, -2));
    QCOMPARE(call().value()["status"], Json("reset"));
}

void TestStreak::displayFallsBackToTheProfile_data()
{
    QTest::addColumn<int>("held"); // -1: nothing held
    QTest::addColumn<int>("dayOffset");
    QTest::addColumn<int>("shown");
    QTest::newRow("nothing held: the profile's count") << -1 << 0 << 9;
    QTest::newRow("alive since yesterday") << 4 << -1 << 4;
    QTest::newRow("broken") << 4 << -2 << 0;
    QTest::newRow("counted today") << 4 << 0 << 4;
}

void TestStreak::displayFallsBackToTheProfile()
{
    QFETCH(int, held);
    QFETCH(int, dayOffset);
    QFETCH(int, shown);
    const ScopedFixedClock clock(QDateTime(QDate(2026, 6, 10), QTime(18, 0), Qt::UTC));
    StreakNotifier::instance().setValue(held < 0 ? std::nullopt
                                                 : std::optional(StreakData{held, StreakData::dayKey(StudyDay::today().addDays(dayOffset)),
                                                                            Clock::now()}));
    QCOMPARE(StreakNotifier::instance().displayStreak(9), shown);
    StreakNotifier::instance().setValue(std::nullopt);
}

KELVRA_TEST_CLASS(TestStreak)
#include "tst_streak.moc"
