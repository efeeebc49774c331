// The backend's focus procedures on a small hand-counted set of sessions around
// Brasília midnight and a Sunday: today, the week from Sunday, the records, the race and
// last week, the dashboard of a period (previous period, Sunday weeks, clock hours,
// weekdays, activities with breaks, tags, heat map), another student's rows never
// counted, the rankings privacy, the weekly goal with its bonus paid once, and a new
// account on a seeded data file whose race is the weekly focus board itself, place for
// place, before and after its sessions.

#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {
// Wednesday 12 March 2025, 15:00 in Brasília.
const QString kProcNow = QStringLiteral("2025-03-12T18:00:00Z");

struct ProcRow {
    const char *start;
    int seconds;
    const char *activity;
    Json tags;
    const char *mode;
};

// Student A's sessions (Brasília times in the comments).
const ProcRow kProcRowsOfA[] = {
    {"2025-03-08T13:00:00Z", 1500, "estudo", Json::array(), "stopwatch"},          // Sat 8, 10:00: last week
    {"2025-03-10T02:50:00Z", 1800, "estudo", Json::array(), "stopwatch"},          // Sun 9, 23:50 → 00:20 Mon
    {"2025-03-10T03:10:00Z", 3600, "estudo", Json::array({"física"}), "pomodoro"}, // Mon 10, 00:10
    {"2025-03-10T04:20:00Z", 300, "pausa", Json::array(), "stopwatch"},            // Mon 10, 01:20, a break
    {"2025-03-12T02:30:00Z", 1200, "estudo", Json::array(), "stopwatch"},          // Tue 11, 23:30
    {"2025-03-12T12:00:00Z", 2700, "treino", Json::array({"física", "#redação"}), "stopwatch"}, // Wed 12, 09:00
};

Json procRpc(const char *name, const Json &params = Json::object())
{
    auto r = runTask(SupabaseBackend::client().rpc(QString::fromLatin1(name), params));
    return r.finished() && !r.failed() ? r.value() : Json{{"failed", r.error().toStdString()}};
}

std::vector<qint64> procInts(const Json &list)
{
    std::vector<qint64> out;
    for (const Json &v : list)
        out.push_back(v.get<qint64>());
    return out;
}
} // namespace

class TestFocusProcedures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void cockpitCountsBrasiliaDaysAndTheSundayWeek();
    void theRaceRanksOnlyWhoMayBeSeen();
    void dashboardOfAPeriod_data();
    void dashboardOfAPeriod();
    void dashboardRefusesMalformedParameters();
    void sessionsAreOwnRowsOnly();
    void theWeeklyGoalAndItsBonusPaidOnce();
    void theRaceIsTheWeeklyFocusBoardOnSeededData();

private:
    bool addSession(const QString &uid, const char *start, int seconds, const char *activity = "estudo",
                    Json tags = Json::array(), const char *mode = "stopwatch");
    void seedTheSet();
    bool makeAdult(const QString &uid);

    std::unique_ptr<ScopedFixedClock> m_clock;
    LocalSession m_session;
    QString m_a, m_b, m_c;
};

bool TestFocusProcedures::addSession(const QString &uid, const char *start, int seconds, const char *activity, Json tags,
                                     const char *mode)
{
    return m_session.control(QStringLiteral("timer_session"),
                             Json{{"user_id", uid}, {"started_at", start}, {"duration_seconds", seconds},
                                  {"activity_type", activity}, {"tags", tags}, {"mode", mode}})
        == 200;
}

void TestFocusProcedures::init()
{
    m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromString(kProcNow, Qt::ISODate));
    if (QString(QTest::currentTestFunction()) == QLatin1String("theRaceIsTheWeeklyFocusBoardOnSeededData"))
        return; // starts on a data file of its own
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(m_session.setServerClock(kProcNow));
    m_c = m_session.signUp(LocalSession::email("carla"));
    m_b = m_session.signUp(LocalSession::email("bruno"));
    m_a = m_session.signUp(LocalSession::email("alice"));
    QVERIFY(!m_a.isEmpty() && !m_b.isEmpty() && !m_c.isEmpty());
    // Adults, whom the boards rank without a guardian.
    for (const QString &uid : {m_a, m_b, m_c})
        QVERIFY(makeAdult(uid));
    // The sign-in's own catalogue read ends first: after a case's sessions, it would hold
    // the emblems they reach and pay their XP into the figures a case counts.
    QVERIFY(LocalSession::waitForTheGuard());
}

void TestFocusProcedures::cleanup()
{
    m_session.stop();
    m_clock.reset();
}

bool TestFocusProcedures::makeAdult(const QString &uid)
{
    return m_session.control(QStringLiteral("user_profile"), Json{{"user_id", uid}, {"birth_year", 2000}, {"birth_month", 1}}) == 204;
}

void TestFocusProcedures::seedTheSet()
{
    for (const ProcRow &r : kProcRowsOfA)
        QVERIFY(addSession(m_a, r.start, r.seconds, r.activity, r.tags, r.mode));
    QVERIFY(addSession(m_b, "2025-03-11T13:00:00Z", 5000));  // this week
    QVERIFY(addSession(m_b, "2025-03-05T13:00:00Z", 1000));  // last week
    QVERIFY(addSession(m_b, "2025-03-12T13:00:00Z", 600, "pausa")); // breaks never race
}

void TestFocusProcedures::cockpitCountsBrasiliaDaysAndTheSundayWeek()
{
    seedTheSet();
    const Json c = procRpc("get_focus_cockpit");
    const Json &today = c.at("today");
    QCOMPARE(today.at("day").get<QString>(), QStringLiteral("2025-03-12"));
    QCOMPARE(today.at("focus_seconds").get<qint64>(), 2700);
    QCOMPARE(today.at("sessions").get<qint64>(), 1);
    QCOMPARE(today.at("break_seconds").get<qint64>(), 0);
    QCOMPARE(today.at("xp_credited_seconds").get<qint64>(), 2700);
    QCOMPARE(today.at("items").size(), size_t(1));
    QCOMPARE(today.at("items")[0].at("activity").get<QString>(), QStringLiteral("treino"));

    const Json &week = c.at("week");
    // The focus week runs Sunday to Saturday: Sunday's late session is its first day.
    QCOMPARE(week.at("week_start").get<QString>(), QStringLiteral("2025-03-09"));
    QCOMPARE(procInts(week.at("days")), (std::vector<qint64>{1800, 3600, 1200, 2700, 0, 0, 0}));
    QCOMPARE(week.at("focus_seconds").get<qint64>(), 9300);
    QCOMPARE(week.at("goal_minutes").get<qint64>(), 0);
    QCOMPARE(week.at("bonus_paid").get<bool>(), false);

    const Json &rec = c.at("records");
    QCOMPARE(rec.at("best_day"), (Json{{"seconds", 3600}, {"day", "2025-03-10"}}));
    QCOMPARE(rec.at("best_week"), (Json{{"seconds", 9300}, {"week_start", "2025-03-09"}}));
    QCOMPARE(rec.at("best_month"), (Json{{"seconds", 10800}, {"month", "2025-03-01"}}));
    QCOMPARE(rec.at("longest_session"), (Json{{"seconds", 3600}, {"at", "2025-03-10T03:10:00.000Z"}}));
    QCOMPARE(rec.at("best_streak"), (Json{{"days", 5}, {"from", "2025-03-08"}, {"to", "2025-03-12"}}));
    QCOMPARE(rec.at("current_streak").get<qint64>(), 5);
    QCOMPARE(rec.at("total_seconds").get<qint64>(), 10800);
    QCOMPARE(rec.at("first_day").get<QString>(), QStringLiteral("2025-03-08"));
    QCOMPARE(rec.at("best_position"), (Json{{"position", 1}, {"participants", 2}, {"week_start", "2025-03-02"}}));
    QCOMPARE(rec.at("weeks_ranked").get<qint64>(), 1);
    QCOMPARE(rec.at("podiums").get<qint64>(), 1);

    QCOMPARE(c.at("last_week").at("seconds").get<qint64>(), 1500); // Saturday's; Sunday 23:50 is this week's
    QCOMPARE(c.at("last_week").at("position").get<qint64>(), 1);

    // The cockpit reads back as the application's record.
    const FocusCockpit read = FocusCockpit::fromJson(c);
    QCOMPARE(read.race.position, std::optional<int>(1));
    QCOMPARE(read.race.behind->seconds, 5000);
}

void TestFocusProcedures::theRaceRanksOnlyWhoMayBeSeen()
{
    seedTheSet();
    QVERIFY(addSession(m_c, "2025-03-11T12:00:00Z", 7000));
    QVERIFY(addSession(m_c, "2025-03-11T15:00:00Z", 3000));
    // Carla keeps herself out of rankings; Bruno's guardian does not allow them.
    QCOMPARE(m_session.control(QStringLiteral("user_profile"), Json{{"user_id", m_c}, {"show_in_rankings", false}}), 204);

    Json race = procRpc("get_focus_cockpit").at("race");
    QCOMPARE(race.at("participants").get<qint64>(), 2);
    QCOMPARE(race.at("position").get<qint64>(), 1);
    QVERIFY(race.at("ahead").is_null());
    QCOMPARE(race.at("behind").at("seconds").get<qint64>(), 5000);
    QCOMPARE(race.at("podium").size(), size_t(2));
    QVERIFY(race.at("podium")[0].at("is_me").get<bool>());

    // Out of rankings, Carla is on no board, her own race included: her week counts for her
    // alone, with no place, as the weekly focus board says.
    QVERIFY(m_session.signIn(LocalSession::email("carla")));
    race = procRpc("get_focus_cockpit").at("race");
    QCOMPARE(race.at("participants").get<qint64>(), 2);
    QVERIFY(race.at("position").is_null());
    QCOMPARE(race.at("seconds").get<qint64>(), 10000);
    QVERIFY(procRpc("get_timer_weekly_ranking", Json{{"p_scope", "nacional"}}).at("current_user").is_null());

    QCOMPARE(m_session.control(QStringLiteral("guardian_link"), Json{{"user_id", m_b}, {"controls", {{"rankings", false}}}}), 204);
    QVERIFY(m_session.signIn(LocalSession::email("alice")));
    race = procRpc("get_focus_cockpit").at("race");
    QCOMPARE(race.at("participants").get<qint64>(), 1);
    QVERIFY(race.at("behind").is_null());
    // Closed weeks follow the same rule: alone last week.
    QCOMPARE(procRpc("get_focus_cockpit").at("last_week").at("participants").get<qint64>(), 1);
}

void TestFocusProcedures::dashboardOfAPeriod_data()
{
    QTest::addColumn<Json>("params");
    QTest::addColumn<Json>("expected"); // paths into the answer with their values
    const Json week{{"p_from", "2025-03-09"}, {"p_to", "2025-03-12"}, {"p_activity", nullptr}, {"p_grain", "day"}};
    QTest::newRow("four days by day")
        << week
        << Json{{"/range/days", 4},
                {"/range/prev_from", "2025-03-05"},
                {"/range/prev_to", "2025-03-08"},
                {"/range/first_day", "2025-03-08"},
                {"/kpi", {{"focus_seconds", 9300}, {"sessions", 4}, {"break_seconds", 300}, {"break_sessions", 1},
                          {"active_days", 4}, {"pomodoro_sessions", 1}, {"longest_session_seconds", 3600}}},
                {"/prev_kpi/focus_seconds", 1500},
                {"/series/0", {{"b", "2025-03-09"}, {"s", 1800}, {"n", 1}, {"a", 1}, {"k", "2025-03-09"}}},
                {"/series/3/s", 2700},
                {"/hours/23", 1800}, // 600 s of Sunday's session, 1200 s of Tuesday's
                {"/hours/0", 4200},  // Sunday's crossing midnight and Monday's first 50 min
                {"/hours/1", 600},
                {"/hours/9", 2700},
                {"/weekdays/0", {{"dow", 0}, {"s", 1800}, {"a", 1}, {"n", 1}}},
                {"/weekdays/4", {{"dow", 4}, {"s", 0}, {"a", 0}, {"n", 0}}},
                {"/activities", Json::array({{{"key", "estudo"}, {"s", 6600}, {"n", 3}},
                                             {{"key", "treino"}, {"s", 2700}, {"n", 1}},
                                             {{"key", "pausa"}, {"s", 300}, {"n", 1}}})},
                {"/tags", Json::array({{{"tag", "física"}, {"s", 6300}, {"n", 2}}, {{"tag", "redação"}, {"s", 2700}, {"n", 1}}})},
                {"/heatmap/0", {{"d", "2025-03-08"}, {"s", 1500}}},
                {"/ranking", Json::array({{{"week_start", "2025-03-02"}, {"s", 1500}, {"position", 1}, {"participants", 2}}})},
                {"/week/focus_seconds", 9300}};
    Json sunday = week;
    sunday["p_grain"] = "week";
    QTest::newRow("weeks from Sunday") << sunday
                                       << Json{{"/series", Json::array({{{"b", "2025-03-09"}, {"s", 9300}, {"n", 4}, {"a", 4},
                                                                         {"k", "2025-03-09"}}})},
                                               {"/range/grain", "week"}};
    Json estudo = week;
    estudo["p_activity"] = "estudo";
    QTest::newRow("one activity") << estudo
                                  << Json{{"/range/activity", "estudo"},
                                          {"/kpi/focus_seconds", 6600},
                                          {"/kpi/break_seconds", 0},
                                          {"/hours/9", 0},
                                          {"/activities/1/key", "treino"}};
    QTest::newRow("all time by month")
        << Json{{"p_from", nullptr}, {"p_to", "2025-03-12"}, {"p_activity", nullptr}, {"p_grain", "month"}}
        << Json{{"/range/from", "2025-03-08"},
                {"/range/heat_from", "2024-03-13"},
                {"/series", Json::array({{{"b", "2025-03-01"}, {"s", 10800}, {"n", 5}, {"a", 5}, {"k", "2025-03-01"}}})}};
    QTest::newRow("the previous period holds the earlier week")
        << Json{{"p_from", "2025-03-10"}, {"p_to", "2025-03-12"}, {"p_activity", nullptr}, {"p_grain", "day"}}
        << Json{{"/range/prev_from", "2025-03-07"}, {"/prev_kpi/focus_seconds", 1500 + 1800}, {"/kpi/focus_seconds", 7500}};
}

void TestFocusProcedures::dashboardOfAPeriod()
{
    QFETCH(Json, params);
    QFETCH(Json, expected);
    seedTheSet();
    const Json answer = procRpc("get_focus_dashboard", params);
    QVERIFY2(!answer.contains("failed"), answer.dump().c_str());
    for (const auto &[path, value] : expected.items()) {
        const Json::json_pointer pointer(path);
        QVERIFY2(answer.contains(pointer), path.c_str());
        QVERIFY2(answer.at(pointer) == value, qPrintable(QString::fromStdString(path + ": " + answer.at(pointer).dump())));
    }
    // Bruno's sessions never enter Alice's figures.
    QCOMPARE(answer.at("hours").size(), size_t(24));
    QVERIFY(!FocusDashboard::fromJson(answer).isEmpty());
}

void TestFocusProcedures::dashboardRefusesMalformedParameters()
{
    const Json bad[] = {
        Json{{"p_from", "2025-03-12"}, {"p_to", "2025-03-01"}},
        Json{{"p_to", "amanhã"}},
        Json{{"p_to", 20250312}},
        Json{{"p_to", "2025-03-12"}, {"p_grain", "hour"}},
        Json{{"p_to", "2025-03-12"}, {"p_activity", 3}},
    };
    for (const Json &params : bad)
        QVERIFY2(procRpc("get_focus_dashboard", params).contains("failed"), params.dump().c_str());
    QVERIFY(procRpc("set_weekly_timer_goal", Json{{"p_minutes", -1}}).contains("failed"));
    QVERIFY(procRpc("set_weekly_timer_goal", Json{{"p_minutes", "600"}}).contains("failed"));
}

void TestFocusProcedures::sessionsAreOwnRowsOnly()
{
    seedTheSet();
    auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    query.select(QStringLiteral("id,user_id,duration_seconds"));
    auto r = runTask(query.execute());
    QVERIFY(r.finished() && !r.failed());
    QCOMPARE(r.value().data.size(), std::size(kProcRowsOfA));
    for (const Json &row : r.value().data)
        QCOMPARE(row.at("user_id").get<QString>(), m_a);

    auto insert = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    const Json row{{"id", "x"}, {"user_id", m_b}, {"started_at", "2025-03-12T10:00:00Z"}, {"saved_at", "2025-03-12T11:00:00Z"},
                   {"duration_seconds", 3600}};
    insert.insert(row);
    auto written = runTask(insert.execute());
    QVERIFY(written.finished() && written.failed()); // a row for another student is refused
}

void TestFocusProcedures::theWeeklyGoalAndItsBonusPaidOnce()
{
    seedTheSet();
    QVERIFY(!procRpc("set_weekly_timer_goal", Json{{"p_minutes", 120}}).contains("failed"));
    Json week = procRpc("get_focus_cockpit").at("week");
    QCOMPARE(week.at("goal_minutes").get<qint64>(), 120);
    QCOMPARE(week.at("bonus_paid").get<bool>(), false); // reached, but below the bonus's smallest goal

    QVERIFY(!procRpc("set_weekly_timer_goal", Json{{"p_minutes", 300}}).contains("failed"));
    QCOMPARE(procRpc("get_focus_cockpit").at("week").at("bonus_paid").get<bool>(), false); // 9300 s of 18000

    QVERIFY(addSession(m_a, "2025-03-11T13:00:00Z", 7200));
    QVERIFY(addSession(m_a, "2025-03-11T16:00:00Z", 7200));
    week = procRpc("get_focus_cockpit").at("week");
    QCOMPARE(week.at("focus_seconds").get<qint64>(), 9300 + 2 * 7200);
    QCOMPARE(week.at("bonus_paid").get<bool>(), true);
    QCOMPARE(week.at("bonus_xp").get<qint64>(), 100);
    QVERIFY(!procRpc("get_focus_cockpit").contains("failed"));
    QVERIFY(!procRpc("set_weekly_timer_goal", Json{{"p_minutes", 0}}).contains("failed"));
    week = procRpc("get_focus_cockpit").at("week");
    QCOMPARE(week.at("goal_minutes").get<qint64>(), 0);
    QCOMPARE(week.at("bonus_paid").get<bool>(), true); // paid this week stays paid

    auto profile = SupabaseBackend::client().from(QStringLiteral("user_profiles"));
    profile.select(QStringLiteral("xp")).eq(QStringLiteral("user_id"), m_a).maybeSingle();
    auto xp = runTask(profile.execute());
    QVERIFY(xp.finished() && !xp.failed());
    QCOMPARE(readInt(xp.value().data, "xp"), 100); // once, whatever the number of reads

    // The study cycle's synced windows overwrite the goal with their pool of minutes.
    const Json days = Json::array({{{"weekday", 1}, {"start_minute", 480}, {"end_minute", 600}},
                                   {{"weekday", 3}, {"start_minute", 480}, {"end_minute", 540}}});
    QVERIFY(!procRpc("set_study_windows_bulk", Json{{"p_days", days}, {"p_sync_timer_goal", true}}).contains("failed"));
    QCOMPARE(procRpc("get_focus_cockpit").at("week").at("goal_minutes").get<qint64>(), 180);
}

// On a data file with the seeded students, a new account's race is the national weekly
// focus board: the same count, the same place, the same rivals around her and on the
// podium, before her first session and after each one.
void TestFocusProcedures::theRaceIsTheWeeklyFocusBoardOnSeededData()
{
    QTemporaryDir dir;
    m_session.useDataFile(dir.filePath(QStringLiteral("kelvra.sqlite")));
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(m_session.setServerClock(kProcNow));
    const QString uid = m_session.signUp(LocalSession::email("nova"));
    QVERIFY(!uid.isEmpty());
    QVERIFY(makeAdult(uid));

    const auto sameAsTheBoard = [](const FocusRace &race) {
        const Json board = procRpc("get_timer_weekly_ranking", Json{{"p_scope", "nacional"}, {"p_limit", 100}});
        const Json &entries = board.at("entries");
        QVERIFY2(entries.size() > 20 && entries.size() < 100, "the seeded students race this week");
        QCOMPARE(race.participants, int(entries.size()));
        const Json &me = board.at("current_user");
        QCOMPARE(race.position.has_value(), me.is_object());
        // A rival as the board's row at that place: who (by user name) and whether it is her.
        const auto rowAt = [&](int position) -> QString {
            const Json &row = entries.at(size_t(position - 1));
            return readString(row, "username") + (readBool(row, "is_current_user") ? QStringLiteral(" (eu)") : QString());
        };
        const auto rival = [](const FocusRival &r) -> QString {
            return r.username.value_or(QString()) + (r.isMe ? QStringLiteral(" (eu)") : QString());
        };
        QCOMPARE(race.podium.size(), size_t(3));
        for (int p = 1; p <= 3; ++p)
            QCOMPARE(rival(race.podium[size_t(p - 1)]), rowAt(p));
        QCOMPARE(race.podium[0].name.value_or(QString()), readString(entries.at(0), "name"));
        if (!race.position) {
            QCOMPARE(rival(*race.ahead), rowAt(race.participants)); // the last row
            return;
        }
        QCOMPARE(*race.position, me.at("position").get<int>());
        QCOMPARE(race.seconds, me.at("total_seconds").get<int>());
        QCOMPARE(race.ahead.has_value(), *race.position > 1);
        if (race.ahead)
            QCOMPARE(rival(*race.ahead), rowAt(*race.position - 1));
        QCOMPARE(race.behind.has_value(), *race.position < race.participants);
        if (race.behind)
            QCOMPARE(rival(*race.behind), rowAt(*race.position + 1));
    };

    FocusCockpitService &cockpit = FocusCockpitService::instance();
    auto first = runTask(cockpit.refresh());
    QVERIFY(first.finished() && first.value());
    QVERIFY(!first.value()->race.position);
    sameAsTheBoard(first.value()->race);
    if (QTest::currentTestFailed())
        return;
    const int rivals = first.value()->race.participants;

    // Twenty-five minutes: on the board among the seeded students, below the podium.
    QVERIFY(addSession(uid, "2025-03-12T15:00:00Z", 1500));
    auto second = runTask(cockpit.invalidate());
    QVERIFY(second.finished() && second.value());
    QCOMPARE(second.value()->today.focusSeconds, 1500);
    QCOMPARE(second.value()->race.participants, rivals + 1);
    QVERIFY(*second.value()->race.position > 3);
    sameAsTheBoard(second.value()->race);
    if (QTest::currentTestFailed())
        return;

    // A long day on top: first on both.
    QVERIFY(addSession(uid, "2025-03-12T16:00:00Z", 7200));
    QVERIFY(addSession(uid, "2025-03-11T12:00:00Z", 36000));
    auto third = runTask(cockpit.invalidate());
    QVERIFY(third.finished() && third.value());
    QCOMPARE(third.value()->race.position, std::optional<int>(1));
    sameAsTheBoard(third.value()->race);
    if (QTest::currentTestFailed())
        return;
}

KELVRA_TEST_CLASS(TestFocusProcedures)
#include "tst_focus_procedures.moc"
