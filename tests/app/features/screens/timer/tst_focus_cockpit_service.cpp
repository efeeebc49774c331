// The focus cockpit service against the local backend: detection as a table of (held
// cockpit, new answer, detect) → the queue, with the device's milestone memory; the
// order takeCelebrations gives; ensure with disk copies of today and of yesterday on a
// fixed clock; fetches shared while one is in flight and the invalidation chained after
// it (ordered through the backend's per-path latency); an answer for a user who left.

#include "core/db/app_storage.h"
#include "core/services/cache_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "platform/async/clock.h"
#include "platform/storage/settings_store.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {
// Used for the prepared answers, the latency and the request count alike. It has to equal the path
// the service calls, or those controls would touch nothing and the counts would stay at zero.
const QString kCockpitPath = QStringLiteral("/rest/v1/rpc/get_focus_cockpit");
// Monday 10 March 2025, 15:00 in Brasília.
const QDateTime kCockpitNow(QDate(2025, 3, 10), QTime(18, 0), Qt::UTC);

// A cockpit answer of this study day: 35,900 s of a 600-minute goal, 4th of 10 behind
// @ana, records of 3,600 s (session), 7,200 s (day) and 36,000 s (week), 100 h in all.
Json cockpitBase()
{
    // The values sit just below the limits that detection looks at. The goal is 600 × 60 = 36,000
    // s, so a patch of 100 s more reaches it, and 360,000 s are exactly the 100 hours that
    // detection() stores as already celebrated. Changing a number here moves the expected queue of
    // many rows.
    return Json{{"today", {{"day", "2025-03-10"}, {"focus_seconds", 3600}}},
                {"week", {{"week_start", "2025-03-10"}, {"goal_minutes", 600}, {"focus_seconds", 35900},
                          {"bonus_paid", false}, {"bonus_xp", 100}}},
                {"records", {{"longest_session", {{"seconds", 3600}, {"at", "2025-03-01T12:00:00Z"}}},
                             {"best_day", {{"seconds", 7200}, {"day", "2025-03-01"}}},
                             {"best_week", {{"seconds", 36000}, {"week_start", "2025-03-03"}}},
                             {"total_seconds", 360000}}},
                {"race", {{"participants", 10}, {"position", 4}, {"seconds", 35900},
                          {"ahead", {{"position", 3}, {"username", "ana"}, {"seconds", 36000}}}}}};
}

// Merges the patch into a new copy of the base, object by object, so a row names only what
// differs. In a merge patch null removes the key: {"ahead", nullptr} yields an answer with no
// "ahead" at all, not one that holds null.
Json cockpitPatched(const Json &patch)
{
    Json answer = cockpitBase();
    answer.merge_patch(patch);
    return answer;
}

// Turns a celebration into a short text, so that a failed comparison shows readable lines and rows
// can be written as strings. An absent previous position or handle becomes "-". The handle is
// printed as it is, so the "@" in "rank 4→3 @ana" is part of the value.
QString describeCelebration(const FocusCelebration &c)
{
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            // The branches are chosen at compile time, and the last one takes every type not named
            // before it. A new celebration type needs its own branch, or it is read as a rank
            // change and fails to compile unless it has the same members.
            if constexpr (std::is_same_v<T, FocusMilestoneCelebration>)
                return QStringLiteral("milestone %1").arg(v.hours);
            else if constexpr (std::is_same_v<T, FocusGoalCelebration>)
                return QStringLiteral("goal %1 +%2").arg(v.goalMinutes).arg(v.bonusXp);
            else if constexpr (std::is_same_v<T, FocusRecordCelebration>)
                return QStringLiteral("record %1 %2")
                    .arg(v.kind == FocusRecordKind::session ? "session" : v.kind == FocusRecordKind::day ? "day" : "week")
                    .arg(v.seconds);
            else
                return QStringLiteral("rank %1→%2 %3")
                    .arg(v.previousPosition ? QString::number(*v.previousPosition) : QStringLiteral("-"))
                    .arg(v.position)
                    .arg(v.aheadHandle.value_or(QStringLiteral("-")));
        },
        c);
}

// Keeps the order of the queue, so comparing the lists also checks the order in which celebrations
// are given.
QStringList describedQueue(const std::vector<FocusCelebration> &queue)
{
    QStringList out;
    for (const FocusCelebration &c : queue)
        out << describeCelebration(c);
    return out;
}
} // namespace

// Each test, and each row of a table, gets a fresh session, user and fixed clock. A test then
// prepares the backend's next answer, calls the service, and reads the value it holds, its
// celebrations and the number of requests the backend received. The service is a single shared
// instance, so whatever a test leaves in it must be cleared before the next one.
class TestFocusCockpitService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void detection_data();
    void detection();
    void milestoneMemoryAcrossFetches();
    void ensureUsesOnlyTodaysDiskCopy_data();
    void ensureUsesOnlyTodaysDiskCopy();
    void refreshesShareTheFetchInFlight();
    void invalidateChainsADetectingFetch();
    void anAnswerForAUserWhoLeftIsDropped();
    void setGoalStoresAndRefetches();
    void theRaceFollowsANewerBoardRead();

private:
    bool answerNext(const Json &answer, int count = 1);
    [[nodiscard]] int fetchesServed() const;

    // A pointer because Qt Test uses one object for all tests: init creates the clock and cleanup
    // destroys it each time.
    std::unique_ptr<ScopedFixedClock> m_clock;
    LocalSession m_session;
    QString m_uid;
};

// Qt Test does not run the test function when a check fails here, so the tests may rely on a
// running session and a non-empty m_uid.
void TestFocusCockpitService::init()
{
    // Set before the session starts, so that sign-up and everything after it already happen on the
    // study day of cockpitBase.
    m_clock = std::make_unique<ScopedFixedClock>(kCockpitNow);
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("ana"));
    QVERIFY(!m_uid.isEmpty());
}

// The order matters: the latency is removed through the backend and so needs it still running, the
// service is reset before its session stops, and the fixed clock goes last.
void TestFocusCockpitService::cleanup()
{
    m_session.control(QStringLiteral("latency"), Json(), "DELETE");
    // The instance outlives the test. Without this, a held cockpit could reach the next row and be
    // compared with its answer, and "first cockpit ever held" would no longer be first.
    FocusCockpitService::instance().reset();
    m_session.stop();
    m_clock.reset();
}

// Uses the backend's failures control with status 200, so the next count requests to the cockpit
// path receive the given body as a normal answer. 204 is the control's own success status; callers
// check the result, since otherwise the backend's real answer would be tested unnoticed.
bool TestFocusCockpitService::answerNext(const Json &answer, int count)
{
    return m_session.control(QStringLiteral("failures"),
                             Json{{"path", kCockpitPath}, {"count", count}, {"status", 200}, {"body", answer}}, "POST")
        == 204;
}

// Counts from the last clearReceivedRequests. Tests that fetch first to fill the service clear the
// log before the part they measure.
int TestFocusCockpitService::fetchesServed() const
{
    return int(test::receivedRequests(m_session.backend().baseUrl(), kCockpitPath).size());
}

// Each row is a change from held to fresh and the celebrations it should queue. Most patches
// change one thing, so that an unexpected entry points to its rule.
void TestFocusCockpitService::detection_data()
{
    QTest::addColumn<Json>("held"); // null: nothing held before
    QTest::addColumn<Json>("fresh");
    QTest::addColumn<bool>("detect");
    QTest::addColumn<QStringList>("queue");

    const Json base = cockpitBase();
    const Json goalReached = cockpitPatched({{"week", {{"focus_seconds", 36000}}}});
    // From 35,900 to 36,000 s, exactly the goal, so reaching it is enough. The bonus is not marked
    // as paid, which makes it +0.
    QTest::newRow("goal reached") << base << goalReached << true << QStringList{"goal 600 +0"};
    // The bonus counts only when bonus_paid turns from false to true between the two cockpits;
    // then bonus_xp, 100, is shown.
    QTest::newRow("goal reached with the bonus newly paid")
        << base << cockpitPatched({{"week", {{"focus_seconds", 36000}, {"bonus_paid", true}}}}) << true << QStringList{"goal 600 +100"};
    // Paid in both cockpits: the goal is celebrated, but the bonus is not announced again.
    QTest::newRow("bonus paid before") << cockpitPatched({{"week", {{"bonus_paid", true}}}})
                                       << cockpitPatched({{"week", {{"focus_seconds", 36000}, {"bonus_paid", true}}}}) << true
                                       << QStringList{"goal 600 +0"};
    QTest::newRow("without detection nothing is queued") << base << goalReached << false << QStringList{};
    // The seconds pass the goal, but week_start differs, so the two values belong to different
    // weeks and are no crossing.
    QTest::newRow("a new week is no goal reached")
        << base << cockpitPatched({{"week", {{"week_start", "2025-03-17"}, {"focus_seconds", 36000}}}}) << true << QStringList{};
    // With a goal of 0 every amount of focus would count as reaching it, so it has to be treated
    // as no goal.
    QTest::newRow("no goal") << cockpitPatched({{"week", {{"goal_minutes", 0}}}})
                             << cockpitPatched({{"week", {{"goal_minutes", 0}, {"focus_seconds", 36000}}}}) << true << QStringList{};
    QTest::newRow("already reached") << goalReached << cockpitPatched({{"week", {{"focus_seconds", 40000}}}}) << true << QStringList{};
    QTest::newRow("4th to 3rd of 10") << base << cockpitPatched({{"race", {{"position", 3}}}}) << true << QStringList{"rank 4→3 @ana"};
    // The new answer still carries the base's rival ahead, yet no handle is expected. So the
    // handle cannot come from the new answer alone: here the held cockpit has neither position nor
    // rival.
    QTest::newRow("into the race at 5th of 10") << cockpitPatched({{"race", {{"position", nullptr}, {"ahead", nullptr}}}})
                                                << cockpitPatched({{"race", {{"position", 5}}}}) << true << QStringList{"rank -→5 -"};
    // First place of one participant beats nobody, so entering the race this way stays silent.
    QTest::newRow("alone in the race") << cockpitPatched({{"race", {{"position", nullptr}}}})
                                       << cockpitPatched({{"race", {{"position", 1}, {"participants", 1}}}}) << true << QStringList{};
    QTest::newRow("a worse position") << base << cockpitPatched({{"race", {{"position", 5}}}}) << true << QStringList{};
    // The patch names the week first, but the queue goes session, day, week. All three exceed the
    // held 3,600, 7,200 and 36,000 s. No goal joins them, since that looks at the week's
    // focus_seconds, still 35,900.
    QTest::newRow("records in their order")
        << base
        << cockpitPatched({{"records", {{"best_week", {{"seconds", 40000}}}, {"best_day", {{"seconds", 9000}}},
                                 {"longest_session", {{"seconds", 4000}}}}}})
        << true << QStringList{"record session 4000", "record day 9000", "record week 40000"};
    // The day record goes from absent to 7,200 s. With nothing to beat it is not a broken record.
    QTest::newRow("a record with no earlier one") << cockpitPatched({{"records", {{"best_day", nullptr}}}}) << base << true
                                                  << QStringList{};
    // The null held cockpit makes detection() skip the first fetch. The goal is met and the
    // position is first, but there is nothing to compare with, so nothing is queued.
    QTest::newRow("first cockpit ever held")
        << Json() << cockpitPatched({{"week", {{"focus_seconds", 36000}}}, {"race", {{"position", 1}}}}) << true << QStringList{};
    // The patch starts with the race, but the queue is ordered milestone, goal, record, rank.
    // 900,000 s are 250 hours, above the stored 100.
    QTest::newRow("everything at once, by kind")
        << base
        << cockpitPatched({{"race", {{"position", 3}}}, {"week", {{"focus_seconds", 36000}}},
                    {"records", {{"best_day", {{"seconds", 9000}}}, {"total_seconds", 900000}}}})
        << true << QStringList{"milestone 250", "goal 600 +0", "record day 9000", "rank 4→3 @ana"};
    // The position improves to 3, which would be celebrated, but the number 12 under "name" makes
    // the whole answer unusable. detection() recognises this row by the start of its name, so keep
    // "a mistyped" when renaming it.
    QTest::newRow("a mistyped rival keeps the held cockpit")
        << base << cockpitPatched({{"race", {{"position", 3}, {"ahead", {{"name", 12}}}}}}) << true << QStringList{};
}

void TestFocusCockpitService::detection()
{
    QFETCH(Json, held);
    QFETCH(Json, fresh);
    QFETCH(bool, detect);
    QFETCH(QStringList, queue);
    FocusCockpitService &service = FocusCockpitService::instance();
    // Matches the 100 hours of cockpitBase, so the base causes no milestone and only a row with
    // more hours does.
    AppStorage::settings().setInt(FocusCockpitService::milestoneKey(m_uid), 100);
    // The held cockpit is put in place by a real fetch with detection on. Its celebrations are not
    // taken here, so a row also fails if this first fetch queued something.
    if (!held.is_null()) {
        QVERIFY(answerNext(held));
        auto first = runTask(service.refresh(true));
        QVERIFY(first.finished() && first.value());
    }
    QVERIFY(answerNext(fresh));
    // Only the end of the task is required, not a value, because the mistyped row ends without
    // one.
    auto second = runTask(service.refresh(detect));
    QVERIFY(second.finished());
    QCOMPARE(describedQueue(service.takeCelebrations()), queue);
    // Taking empties the queue: a second call must return nothing, or a celebration would be shown
    // twice.
    QVERIFY(service.takeCelebrations().empty());
    // What the service holds afterwards: the new cockpit, or the old one after a failure.
    QVERIFY(service.value());
    if (QString(QTest::currentDataTag()).startsWith(QLatin1String("a mistyped")))
        QCOMPARE(*service.value(), FocusCockpit::fromJson(held));
    else
        QCOMPARE(*service.value(), FocusCockpit::fromJson(fresh));
}

// Follows one user through 50, 100 and 250 hours (180,000, 360,000 and 900,000 s). It relies on
// init having signed up a new user, for whom no milestone is stored yet.
void TestFocusCockpitService::milestoneMemoryAcrossFetches()
{
    FocusCockpitService &service = FocusCockpitService::instance();
    SettingsStore &settings = AppStorage::settings();
    const QString key = FocusCockpitService::milestoneKey(m_uid);
    const Json at50 = cockpitPatched({{"records", {{"total_seconds", 180000}}}});
    const Json at100 = cockpitPatched({{"records", {{"total_seconds", 360000}}}});
    const Json at250 = cockpitPatched({{"records", {{"total_seconds", 900000}}}});

    // The first milestone seen on this device is stored without a celebration.
    QVERIFY(answerNext(at50));
    (void)runTask(service.refresh(true));
    QCOMPARE(settings.getInt(key), std::optional<qint64>(50));
    QVERIFY(service.takeCelebrations().empty());

    QVERIFY(answerNext(at100));
    (void)runTask(service.refresh(true));
    // Only now is there an earlier milestone, 50, to be passed, so 100 is celebrated and replaces
    // it in the settings.
    QCOMPARE(describedQueue(service.takeCelebrations()), QStringList{"milestone 100"});
    QCOMPARE(settings.getInt(key), std::optional<qint64>(100));

    // Crossed during a fetch without detection: stored silently, never celebrated later.
    QVERIFY(answerNext(at250));
    (void)runTask(service.refresh());
    QCOMPARE(settings.getInt(key), std::optional<qint64>(250));
    // The same hours again, this time with detection: 250 is already stored, so there is nothing
    // left to cross.
    QVERIFY(answerNext(at250));
    (void)runTask(service.refresh(true));
    QVERIFY(service.takeCelebrations().empty());
}

// The day decides whether a copy may be shown, its age whether a fetch follows. Yesterday's copy
// is 0 minutes old and still not shown.
void TestFocusCockpitService::ensureUsesOnlyTodaysDiskCopy_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<int>("ageMinutes");
    QTest::addColumn<bool>("shownAtOnce");
    QTest::addColumn<bool>("fetches");
    QTest::newRow("today's copy, fresh") << "2025-03-10" << 0 << true << false;
    // 5 minutes are 300 s, past the 45 s limit: the copy is shown at once and replaced when the
    // fetch answers.
    QTest::newRow("today's copy, older than 45 s") << "2025-03-10" << 5 << true << true;
    QTest::newRow("yesterday's copy") << "2025-03-09" << 0 << false << true;
}

void TestFocusCockpitService::ensureUsesOnlyTodaysDiskCopy()
{
    QFETCH(QString, day);
    QFETCH(int, ageMinutes);
    QFETCH(bool, shownAtOnce);
    QFETCH(bool, fetches);
    // The 1234 s mark the disk copy; a different number later means that the value came from the
    // backend.
    Json copy = cockpitPatched({{"today", {{"day", day}, {"focus_seconds", 1234}}}});
    // Written ageMinutes ago on the app's clock.
    Clock::setFixed(kCockpitNow.addSecs(-60 * ageMinutes));
    auto written = runTask(CacheService().set(FocusCockpitService::cacheKey(m_uid), copy));
    QVERIFY(written.finished());
    // Put back before ensure, so that the age it sees is exactly ageMinutes and the study day is
    // the test's own.
    Clock::setFixed(kCockpitNow);
    test::clearReceivedRequests(m_session.backend().baseUrl());
    // Holds the answer back long enough for the checks right after ensure. Without the delay
    // yesterday's row might already hold the fetched cockpit and look as if the copy had been
    // shown.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 300}, {"path", kCockpitPath}}), 204);

    FocusCockpitService &service = FocusCockpitService::instance();
    auto ensured = runTask(service.ensure());
    QVERIFY(ensured.finished());
    // ensure finishes without waiting for the fetch, so at this point the service holds the disk
    // copy or nothing.
    QCOMPARE(service.value().has_value(), shownAtOnce);
    if (shownAtOnce)
        QCOMPARE(service.value()->today.focusSeconds, 1234);
    if (fetches) {
        // Waits in the event loop until the background fetch lands. No answer was prepared, so the
        // backend's own one replaces the 1234 s.
        QTRY_VERIFY(service.value() && service.value()->today.focusSeconds != 1234);
        QCOMPARE(fetchesServed(), 1);
    } else {
        QCOMPARE(fetchesServed(), 0);
        auto again = runTask(service.loadFresh()); // fresh: answered from memory
        QVERIFY(again.finished() && again.value());
        QCOMPARE(fetchesServed(), 0);
    }
}

// Holds the base first, so that going from 4th to 3rd would be celebrated if detection ran. That
// makes the empty queue at the end meaningful.
void TestFocusCockpitService::refreshesShareTheFetchInFlight()
{
    FocusCockpitService &service = FocusCockpitService::instance();
    QVERIFY(answerNext(cockpitBase()));
    (void)runTask(service.refresh());
    test::clearReceivedRequests(m_session.backend().baseUrl());
    // Keeps the first request pending while the second refresh is called; otherwise there might be
    // no fetch left to join.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 200}, {"path", kCockpitPath}}), 204);
    QVERIFY(answerNext(cockpitPatched({{"race", {{"position", 3}}}})));
    // The plain call must come first, because the fetch keeps the mode it was started with: a
    // detecting call that joins does not turn detection on.
    auto plain = service.refresh(false);
    auto detecting = service.refresh(true); // joins the plain fetch: no celebrations from it
    auto a = runTask(std::move(plain));
    auto b = runTask(std::move(detecting));
    QVERIFY(a.value() && b.value());
    QCOMPARE(a.value()->race.position, std::optional<int>(3));
    QCOMPARE(b.value()->race.position, std::optional<int>(3));
    QCOMPARE(fetchesServed(), 1);
    QVERIFY(service.takeCelebrations().empty());
}

void TestFocusCockpitService::invalidateChainsADetectingFetch()
{
    FocusCockpitService &service = FocusCockpitService::instance();
    QVERIFY(answerNext(cockpitBase()));
    (void)runTask(service.refresh());
    test::clearReceivedRequests(m_session.backend().baseUrl());
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 200}, {"path", kCockpitPath}}), 204);
    // A plain fetch is in flight when an upload invalidates: its answer predates the
    // upload, so a detecting fetch follows it and sees the new position.
    QVERIFY(answerNext(cockpitBase()));
    // Its answer is the base again, position 4, which becomes the held cockpit the chained fetch
    // is compared with.
    auto inFlight = service.refresh();
    QVERIFY(answerNext(cockpitPatched({{"race", {{"position", 2}}}})));
    // Returns the result of the fetch that follows, not of the one in flight, so a caller who
    // waits for it gets data from after the upload.
    auto invalidated = service.invalidate();
    auto first = runTask(std::move(inFlight));
    auto chained = runTask(std::move(invalidated));
    QVERIFY(first.value() && chained.value());
    QCOMPARE(first.value()->race.position, std::optional<int>(4));
    QCOMPARE(chained.value()->race.position, std::optional<int>(2));
    // One for the plain fetch and one for the chained one: invalidate does not join the request in
    // flight as a plain refresh does.
    QCOMPARE(fetchesServed(), 2);
    // The step from 4 to 2 is found between the two answers, so the first must be stored before
    // the second is compared.
    QCOMPARE(describedQueue(service.takeCelebrations()), QStringList{"rank 4→2 @ana"});
}

// A late answer must reach neither the service's value nor the first user's disk copy.
void TestFocusCockpitService::anAnswerForAUserWhoLeftIsDropped()
{
    FocusCockpitService &service = FocusCockpitService::instance();
    // The delay keeps the answer pending until the second sign-up below has replaced the user.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 200}, {"path", kCockpitPath}}), 204);
    QVERIFY(answerNext(cockpitBase()));
    auto late = service.refresh();
    QVERIFY(m_session.signUp(LocalSession::email("bia")) != m_uid);
    auto r = runTask(std::move(late));
    QVERIFY(r.finished());
    // The task still ends, with an empty result, so a caller waiting for it is not left hanging.
    QVERIFY(!r.value());
    QVERIFY(!service.value());
    // Reads under the first user's key. The 24-hour limit ensures that a copy written just now
    // could not be passed over as too old.
    QVERIFY(!runTask(CacheService().get(FocusCockpitService::cacheKey(m_uid), &FocusCockpit::fromJson, std::chrono::hours(24)))
                 .value());
}

// No cockpit answer is prepared here: the backend stores the goal itself, and the 450 in the held
// cockpit shows that it was read back.
void TestFocusCockpitService::setGoalStoresAndRefetches()
{
    FocusCockpitService &service = FocusCockpitService::instance();
    auto set = runTask(service.setGoal(450));
    QVERIFY(set.finished() && set.value());
    QVERIFY(service.value());
    QCOMPARE(service.value()->week.goalMinutes, 450);
    // The held cockpit's disk copy follows the fetch.
    QTRY_VERIFY(runTask(CacheService().get(FocusCockpitService::cacheKey(m_uid), &FocusCockpit::fromJson, std::chrono::hours(24)))
                    .value()
                    .has_value());
    // Makes the next goal call fail once with 503, leaving cockpit reads alone.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/rpc/set_weekly_timer_goal"}, {"count", 1}, {"status", 503}}, "POST"),
             204);
    auto refused = runTask(service.setGoal(600));
    QVERIFY(refused.finished() && !refused.value());
    // The goal was not raised to 600 ahead of the answer, so a refused change needs no undoing.
    QCOMPARE(service.value()->week.goalMinutes, 450);
}

// The race and the weekly focus board are one place: a cockpit read notes its place, a
// newer board read at another place reads the cockpit again (its rivals belong to that
// place), and a board read at the same place reads nothing.
void TestFocusCockpitService::theRaceFollowsANewerBoardRead()
{
    // A finished task says nothing about its result, so the cached profile is checked separately
    // before the race is read.
    QVERIFY(runTask(UserProfileService::instance().refresh()).finished());
    QVERIFY(UserProfileService::instance().cachedProfile());
    FocusCockpitService &service = FocusCockpitService::instance();
    QVERIFY(answerNext(cockpitBase()));
    QVERIFY(runTask(service.refresh()).finished());
    // A function and not a stored value, so each call reads the place as it is at that moment.
    const auto held = [] { return OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week")); };
    QVERIFY(held());
    QCOMPARE(held()->position, 4);
    QCOMPARE(held()->total, 10);
    test::clearReceivedRequests(m_session.backend().baseUrl());

    // Notes a board read one second later than the previous one. The clock is fixed, so without
    // the step the read would carry the same time as the cockpit's and not be newer.
    const auto boardRead = [this](std::optional<int> position) {
        Clock::advance(std::chrono::seconds(1));
        OwnNumbers::notePlace(m_uid, QStringLiteral("foco_nacional"), QStringLiteral("week"), std::nullopt, position, 0, Clock::now());
    };
    boardRead(4);
    // Gives queued work a chance to run, so that a refetch set off by the note would have started
    // before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(fetchesServed(), 0);

    // Prepared before the board read, since that is what sets off the fetch. The 11 participants
    // differ from the base's 10, so the later check shows whose count was kept.
    QVERIFY(answerNext(cockpitPatched({{"race", {{"position", 2}, {"participants", 11}}}})));
    boardRead(2);
    // The refetch runs in the background, so the test waits for it. Its answer agrees with the
    // board on place 2, and the count stays at one.
    QTRY_COMPARE(service.value()->race.position, std::optional<int>(2));
    QCOMPARE(fetchesServed(), 1);
    QCOMPARE(held()->total, 11); // the cockpit's read, newer, names its count
    // An older read changes nothing.
    OwnNumbers::notePlace(m_uid, QStringLiteral("foco_nacional"), QStringLiteral("week"), std::nullopt, 9, 0, Clock::now().addSecs(-60));
    QCoreApplication::processEvents();
    QCOMPARE(fetchesServed(), 1);
    // The older read claimed place 9; the held place keeps the newer 2, so notes may arrive out of
    // order.
    QCOMPARE(held()->position, 2);
}

KELVRA_TEST_CLASS(TestFocusCockpitService)
#include "tst_focus_cockpit_service.moc"
