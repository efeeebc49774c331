// The Today page's controllers over the local backend: every panel loaded from the
// student's own data; the answer of the day's effects (streak, celebration only for a
// first right answer, today's XP); the layered copy (memory in the same call, the TTL
// cache after a restart, shown with the offline note when the backend is down); a failed
// panel with the others kept and its retry; the plan with and without a study cycle.

#include "core/services/achievements/achievement_notifier.h"
#include "core/services/cache_service.h"
#include "core/services/ranking/ranking_service.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/streak/streak_notifier.h"
#include "core/user/streak/streak_service.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/next_action_service.h"
#include "features/pages/today/services/today_page_cache.h"
#include "core/user/services/own_numbers.h"
#include "core/services/ranking/ranking_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/pages/liga/liga_controller.h"
#include "core/services/ranking/timer_weekly_ranking_service.h"
#include "features/user/profile/player_card/player_card_controller.h"
#include "core/utils/study_day.h"
#include "features/pages/study/study_stats_controller.h"
#include "features/pages/today/widgets/today_header_card.h"
#include "features/screens/ai/widgets/chat_empty_state.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/scoped_time_zone.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "today_fixture.h"

#include <QTest>
#include <QUuid>

using namespace kelvra;
using namespace kelvra::test;

namespace {

struct Pair {
    DashboardController dash;
    TodayController plan;
};

// Every procedure of the dashboard fails until the count runs out.
void failDashboard(LocalSession &session, const QStringList &paths, int count = 20)
{
    for (const QString &path : paths)
        QVERIFY(session.control(QStringLiteral("failures"),
                                Json{{"path", path}, {"count", count}, {"status", 503},
                                     {"body", Json{{"code", "XX000"}, {"message", "indisponível"}}}},
                                "POST")
                < 300);
}

const QStringList kDashboardPaths{"/rest/v1/rpc/get_question_of_the_day", "/rest/v1/rpc/get_home_insights",
                                  "/rest/v1/rpc/get_league_ranking", "/edge/calendar", "/rest/v1/announcements"};

} // namespace

class TestTodayControllers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Friday 2026-03-13, 10:00 in Brasília.
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime(QDate(2026, 3, 13), QTime(13, 0), Qt::UTC));
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(m_session.control(QStringLiteral("league_seed"), Json::object()) < 300);
    }
    void cleanup()
    {
        m_session.stop();
        OwnNumbers::clear();
        TodayPageCache::forgetMemoryForTests();
        m_clock.reset();
    }

    void panelsComeFromTheStudentsData();
    void answeringTheDaysQuestion_data();
    void answeringTheDaysQuestion();
    void copyLayersPaintBeforeTheBackend_data();
    void copyLayersPaintBeforeTheBackend();
    void viewerRowsFollowTheHeldXp();
    void aFailedPanelKeepsTheOthers();
    void planFollowsTheCycle_data();
    void planFollowsTheCycle();
    void aFirstStartWithoutTheBackendFailsEveryPanel();
    void wrongAnswersComeBackForReview();
    void ownNumbersAgreeAfterEveryWrite_data();
    void ownNumbersAgreeAfterEveryWrite();
    void aiEntriesOpenOnceTheBackendAnswersAgain();
    void placesFollowTheXpOnEveryView();
    void theFocusPlaceIsOneOnTheCardAndTheBoard();

private:
    std::unique_ptr<ScopedFixedClock> m_clock;
    LocalSession m_session;
    TodayStudent m_student;
};

void TestTodayControllers::panelsComeFromTheStudentsData()
{
    QVERIFY(seedTodayStudent(m_session, m_student));
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    const DashboardSnapshot &d = p.dash.snapshot();
    QCOMPARE(d.header.name, QStringLiteral("Ana"));
    QVERIFY(!d.offline);
    QCOMPARE(d.qodState, TodayPanelState::ready);
    QVERIFY(d.qod && d.qod->question);
    QCOMPARE(d.qod->question->id, dailyKey(m_session, m_student.uid).questionId);
    QCOMPARE(d.insightsState, TodayPanelState::ready);
    QCOMPARE(d.insights.size(), 4);
    QCOMPARE(d.insights.at(0).value, QStringLiteral("50 min")); // yesterday's focus session
    QCOMPARE(d.insights.at(1).value, QStringLiteral("0 questões"));
    QCOMPARE(d.insights.at(3).value, QStringLiteral("1 de 7 dias"));
    QCOMPARE(d.header.xpToday, std::optional<qint64>(0));
    QCOMPARE(d.leagueState, TodayPanelState::ready);
    QCOMPARE(d.boards.size(), 2);
    QCOMPARE(d.boards.at(0).title, QStringLiteral("São Paulo · Geral"));
    QCOMPARE(d.boards.at(1).title, QStringLiteral("Brasil · Geral"));
    QVERIFY(d.boards.at(1).rows.size() >= 3);
    QCOMPARE(d.eventsState, TodayPanelState::ready);
    QVERIFY(d.events.size() <= 4);
    QCOMPARE(d.noticesState, TodayPanelState::ready);
    QVERIFY(!d.notices.isEmpty() && d.notices.size() <= 3);
}

void TestTodayControllers::answeringTheDaysQuestion_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("right: celebrated") << true;
    QTest::newRow("wrong: not celebrated") << false;
}

void TestTodayControllers::answeringTheDaysQuestion()
{
    QFETCH(bool, right);
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    const DailyKey key = dailyKey(m_session, m_student.uid);
    QVERIFY(runTask(p.dash.answerQod(right ? key.right : key.wrong)).finished());
    const DashboardSnapshot &d = p.dash.snapshot();
    QVERIFY(d.qod->answer);
    QCOMPARE(d.qod->answer->correct, right);
    QCOMPARE(p.dash.qodCelebrationPending(), right);
    p.dash.consumeQodCelebration();
    QVERIFY(!p.dash.qodCelebrationPending());
    // The streak counted today; today's XP holds the answer's.
    QVERIFY(StreakNotifier::instance().value());
    QCOMPARE(StreakNotifier::instance().value()->status(), StreakStatus::ativo);
    QVERIFY(waitUntil([&] { return p.dash.snapshot().header.streak == 1; }));
    QVERIFY(d.header.xpToday && *d.header.xpToday >= d.qod->answer->xpEarned);
    // Another answer changes nothing and raises nothing.
    QVERIFY(runTask(p.dash.answerQod(key.right)).finished());
    QVERIFY(!p.dash.qodCelebrationPending());
    QCOMPARE(ledgerRows(m_session, m_student.uid, QStringLiteral("daily_question:")), 1);
}

void TestTodayControllers::copyLayersPaintBeforeTheBackend_data()
{
    QTest::addColumn<bool>("frozen"); // the backend accepts and never answers, instead of refusing
    QTest::newRow("backend refuses") << false;
    QTest::newRow("backend does not answer") << true;
}

void TestTodayControllers::copyLayersPaintBeforeTheBackend()
{
    QFETCH(bool, frozen);
    QVERIFY(seedTodayStudent(m_session, m_student));
    QString questionId;
    {
        Pair first;
        QVERIFY(waitForToday(&first.dash, &first.plan));
        questionId = first.dash.snapshot().qod->question->id;
    }
    {
        // The memory copy: painted in the constructor, before any turn of the event loop.
        DashboardController again;
        QVERIFY(again.snapshot().fromCache);
        QCOMPARE(again.snapshot().qodState, TodayPanelState::ready);
        QCOMPARE(again.snapshot().qod->question->id, questionId);
        QCOMPARE(again.snapshot().leagueState, TodayPanelState::ready);
        // The plan: the copy, or already the cycle service's own memory (still fresh).
        TodayController plan;
        QCOMPARE(plan.snapshot().planState, TodayPanelState::ready);
        QVERIFY(!plan.snapshot().items.isEmpty());
    }
    // A restart offline: nothing in memory, the TTL cache's copy is shown with the note.
    TodayPageCache::forgetMemoryForTests();
    HomeInsightsService::instance().clear();
    if (frozen) {
        // The backend's procedures hold their answers for a minute; the client's start-up
        // limit (300 ms here, waited on the network's own clock) ends each read as a refusal
        // would. The edge's calendar refuses.
        for (const char *path : {"/rest/v1/rpc/*", "/rest/v1/announcements"})
            QVERIFY(m_session.control(QStringLiteral("latency"), Json{{"path", path}, {"ms", 60000}}, "PUT") < 300);
        failDashboard(m_session, {QStringLiteral("/edge/calendar")});
        SupabaseBackend::client().setRequestTimeout(std::chrono::milliseconds(300));
    } else {
        failDashboard(m_session, kDashboardPaths);
    }
    DashboardController restarted;
    // The box store answers at once: the cached copy is on the first frame too.
    QVERIFY(restarted.snapshot().fromCache);
    QCOMPARE(restarted.loadsFinished(), 0);
    QCOMPARE(restarted.snapshot().qod->question->id, questionId);
    QVERIFY(waitUntil([&] { return restarted.loadsFinished() >= 1; }, 15000));
    QVERIFY(restarted.snapshot().offline);
    QCOMPARE(restarted.snapshot().qodState, TodayPanelState::ready);
    QCOMPARE(restarted.snapshot().qod->question->id, questionId);
    QCOMPARE(restarted.snapshot().insights.at(0).value, QStringLiteral("50 min"));
}

// The student's own rows on the league card carry the profile's XP whenever the profile
// is newer than the boards: a copy drawn before the XP moved, and the XP moving while
// the page is open. No paint shows the older figure first.
void TestTodayControllers::viewerRowsFollowTheHeldXp()
{
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    // Of age, so the boards rank her.
    QVERIFY(m_session.setProfileColumns(Json{{"birth_year", 2006}, {"birth_month", 1}}));
    // XP moved on the server and the profile took it; the boards held for the old figure
    // go, as the application's numbers-changed hook drops them.
    const auto earn = [this](qint64 xp) {
        QVERIFY(m_session.setProfileColumns(Json{{"xp", xp}}));
        auto profile = runTask(UserProfileService::instance().refresh());
        QVERIFY(profile.finished() && profile.value() && profile.value()->xp == xp);
        QVERIFY(runTask(RankingService::clearCache()).finished());
    };
    const auto ownLabels = [](const DashboardSnapshot &d) {
        QStringList out;
        for (const TodayBoard &b : d.boards)
            for (const TodayBoardRow &r : b.rows)
                if (r.isMe)
                    out << r.xpLabel;
        return out;
    };
    earn(5);
    AchievementNotifier::instance().clear();
    {
        // Her places unlock no ranking achievement: none of her XP was earned by study
        // (the ledger holds none), so no achievement XP lands between the boards' requests.
        DashboardController warm;
        QVERIFY(waitUntil([&] { return warm.loadsFinished() >= 1; }, 15000));
    }
    earn(5);
    {
        DashboardController first;
        QVERIFY(waitUntil([&] { return first.loadsFinished() >= 1; }, 15000));
        QCOMPARE(ownLabels(first.snapshot()), (QStringList{"5 XP", "5 XP"}));
    }
    earn(10);
    QStringList painted;
    DashboardController again;
    // The memory copy, in the constructor: already the profile's figure.
    QVERIFY(again.snapshot().fromCache);
    painted << ownLabels(again.snapshot());
    connect(&again, &DashboardController::changed, this, [&] { painted << ownLabels(again.snapshot()); });
    QVERIFY(waitUntil([&] { return again.loadsFinished() >= 1; }, 15000));
    QVERIFY(!painted.contains(QStringLiteral("5 XP")));
    QCOMPARE(ownLabels(again.snapshot()), (QStringList{"10 XP", "10 XP"}));
    // While the page is open: the rows follow the profile at once; the gap to the next
    // place shrinks with it.
    const std::optional<qint64> gap = again.snapshot().boards.at(1).xpToNext;
    QVERIFY(gap && *gap > 3);
    earn(13);
    QCOMPARE(ownLabels(again.snapshot()), (QStringList{"13 XP", "13 XP"}));
    QCOMPARE(again.snapshot().boards.at(1).xpToNext, std::optional<qint64>(*gap - 3));
}

void TestTodayControllers::aFailedPanelKeepsTheOthers()
{
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    failDashboard(m_session, {QStringLiteral("/rest/v1/rpc/get_home_insights")}, 1);
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    QCOMPARE(p.dash.snapshot().insightsState, TodayPanelState::failed);
    QCOMPARE(p.dash.snapshot().qodState, TodayPanelState::ready);
    QCOMPARE(p.dash.snapshot().leagueState, TodayPanelState::ready);
    QVERIFY(!p.dash.snapshot().offline);
    QVERIFY(runTask(p.dash.retry(DashboardController::Panel::insights)).finished());
    QCOMPARE(p.dash.snapshot().insightsState, TodayPanelState::ready);
}

void TestTodayControllers::planFollowsTheCycle_data()
{
    QTest::addColumn<bool>("withCycle");
    QTest::newRow("a cycle with weekday windows") << true;
    QTest::newRow("no cycle: the way to make one") << false;
}

void TestTodayControllers::planFollowsTheCycle()
{
    QFETCH(bool, withCycle);
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", withCycle));
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    const TodayPlanSnapshot &plan = p.plan.snapshot();
    QCOMPARE(plan.planState, TodayPanelState::ready);
    QCOMPARE(plan.hasCycle, withCycle);
    if (!withCycle) {
        QVERIFY(plan.items.isEmpty());
        QVERIFY(!plan.nextAction || plan.nextAction->kind != NextAction::Kind::studyCycle);
        return;
    }
    QVERIFY(!plan.items.isEmpty());
    QVERIFY(plan.items.size() <= TodayController::kMaxItems);
    // Friday has a 19:00–21:00 window: the first block has its time, and the live block
    // behind each row is there for the actions.
    QVERIFY2(plan.items.first().timeLabel.startsWith(QLatin1String("19:00")), qPrintable(plan.items.first().timeLabel));
    QVERIFY(p.plan.block(plan.items.first().blockId));
    QVERIFY(plan.nextAction);
    QCOMPARE(plan.nextAction->kind, NextAction::Kind::studyCycle);
    QVERIFY(plan.nextAction->title.startsWith(QLatin1String("Estude ")));
}

// Nothing in memory or in the caches and every read refused: each panel ends in its retry,
// the plan too, none stays a skeleton.
void TestTodayControllers::aFirstStartWithoutTheBackendFailsEveryPanel()
{
    QVERIFY(seedTodayStudent(m_session, m_student));
    StudyCycleService::instance().reset();
    HomeInsightsService::instance().clear();
    QVERIFY(runTask(CacheService::wipeAll()).finished());
    failDashboard(m_session, kDashboardPaths + QStringList{"/rest/v1/rpc/get_study_cycle_state", "/rest/v1/rpc/get_study_cycle_today",
                                                           "/rest/v1/rpc/get_study_cycle_round_blocks",
                                                           "/rest/v1/rpc/get_study_cycle_top_priority"});
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    QVERIFY(p.dash.snapshot().offline);
    QCOMPARE(p.dash.snapshot().qodState, TodayPanelState::failed);
    QCOMPARE(p.dash.snapshot().insightsState, TodayPanelState::failed);
    QCOMPARE(p.plan.snapshot().planState, TodayPanelState::failed);
}

// A wrong answer (here the day's question) comes back for review at once: the first page of
// the feed brings it, and the next action offers it.
void TestTodayControllers::wrongAnswersComeBackForReview()
{
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    const DailyKey key = dailyKey(m_session, m_student.uid);
    QVERIFY(runTask(p.dash.answerQod(key.wrong)).finished());
    QVERIFY(p.dash.snapshot().qod->answer && !p.dash.snapshot().qod->answer->correct);
    // Offered without a reload: the page's plan shows it as soon as the service knows.
    QVERIFY(waitUntil([&] { return p.plan.snapshot().nextAction && p.plan.snapshot().nextAction->kind == NextAction::Kind::review; }, 10000));
    QCOMPARE(p.plan.snapshot().nextAction->title, QStringLiteral("Revise 1 questão"));
}

// The sign-in found no backend for the age bracket and the guardian's controls: the tutor
// stays closed until the page's next load gets through, then opens without a restart.
void TestTodayControllers::aiEntriesOpenOnceTheBackendAnswersAgain()
{
    AgeNotifier::instance().reset();
    GuardianStatusService::instance().clear();
    failDashboard(m_session, {QStringLiteral("/rest/v1/rpc/fn_get_age_unlocks"), QStringLiteral("/rest/v1/rpc/me_guardian_status")}, 1);
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", false));
    QVERIFY(m_session.setProfileColumns(Json{{"birth_year", 2006}, {"birth_month", 1}}));
    QVERIFY(!AiAccess::allowed());
    int told = 0;
    connect(&AgeNotifier::instance(), &AgeNotifier::changed, this, [&] { ++told; });
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    QVERIFY(waitUntil([] { return AiAccess::allowed(); }, 10000));
    QVERIFY(told >= 1); // the entries listen to it
    disconnect(&AgeNotifier::instance(), nullptr, this, nullptr);
}

// The student's own numbers after each write, on every view that shows them, with the
// machine in three zones and the writes running across a Brasília midnight: the header's
// XP and level are the profile's, today's XP is the ledger's for the Brasília day, today's
// focus is the server's on the practice tile and the Today line alike, and a saved
// session counts on the day the server puts it.
void TestTodayControllers::ownNumbersAgreeAfterEveryWrite_data()
{
    QTest::addColumn<QString>("zone");
    QTest::newRow("UTC") << "UTC";
    QTest::newRow("Rio Branco (UTC−5)") << "America/Rio_Branco";
    QTest::newRow("Tokyo (UTC+9)") << "Asia/Tokyo";
}

void TestTodayControllers::ownNumbersAgreeAfterEveryWrite()
{
    QFETCH(QString, zone);
    const ScopedTimeZone machine(zone.toLatin1().constData());
    // Friday 2026-03-13, 23:30 in Brasília: already Saturday in UTC and in Tokyo.
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(2, 30), Qt::UTC));
    QCOMPARE(StudyDay::today(), QDate(2026, 3, 13));
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", true));
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    StudyStatsController stats;
    QVERIFY(waitUntil([&] { return stats.focusMinutesToday().has_value(); }, 15000));

    const auto ledger = [this] {
        return callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", m_student.uid}}).json;
    };
    const auto ledgerToday = [&] {
        qint64 sum = 0;
        for (const Json &row : readArray(ledger(), "rows"))
            if (readString(row, "day") == StudyDay::todayIso())
                sum += readInt(row, "amount");
        return sum;
    };
    const auto agree = [&](qint64 focusToday) {
        const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
        const TodayHeader &h = p.dash.snapshot().header;
        const std::optional<OwnNumbers> own = OwnNumbers::held();
        return profile && own && profile->xp == readInt(ledger(), "xp") && h.xp == profile->xp && h.level == profile->level
               && own->xpToday == std::optional<qint64>(ledgerToday()) && h.xpToday == own->xpToday
               && stats.focusMinutesToday() == std::optional<int>(int(focusToday));
    };
    QVERIFY(waitUntil([&] { return agree(0); }, 15000)); // yesterday's 50 minutes are not today's
    // A new student among the seeded league: her first look at her places earned no
    // achievement XP (nothing she studied ranks her).
    QCOMPARE(ledgerRows(m_session, m_student.uid, QStringLiteral("achievement:")), 0);

    // "Já fiz" on a day not counted yet: the credit pays no XP of its own, the day's streak
    // pays 10; the toast says the same as the streak sheet, and the header follows.
    QVERIFY(waitUntil([] { return StudyCycleService::instance().roundBlocks() && !StudyCycleService::instance().roundBlocks()->blocks.empty(); },
                      15000));
    const QString block = StudyCycleService::instance().roundBlocks()->blocks.front().id;
    auto credit = runTask(StudyCycleService::instance().completeBlock(block));
    QVERIFY(credit.finished() && !credit.failed());
    QCOMPARE(credit.value().xp, 0);
    QCOMPARE(credit.value().streakXp, 10);
    QVERIFY(creditMessage(credit.value(), 50).endsWith(QStringLiteral("+10 XP")));
    QVERIFY2(waitUntil([&] { return agree(0) && p.dash.snapshot().header.xpToday == std::optional<qint64>(10); }, 15000), "after Já fiz");

    // The answer of the day: XP, today's XP.
    const DailyKey key = dailyKey(m_session, m_student.uid);
    QVERIFY(runTask(p.dash.answerQod(key.right)).finished());
    QVERIFY2(waitUntil([&] { return agree(0) && *p.dash.snapshot().header.xpToday > 0; }, 15000), "after the answer of the day");

    // XP credited elsewhere (a bank answer): the header's today's XP follows the profile at
    // once, before the week's lines are read again.
    QVERIFY(m_session.control(QStringLiteral("league_xp"), Json{{"user_id", m_student.uid}, {"amount", 7}, {"source", "question:q1"}}) < 300);
    const qint64 before = *p.dash.snapshot().header.xpToday;
    QVERIFY(runTask(UserProfileService::instance().refresh()).finished());
    QCOMPARE(*p.dash.snapshot().header.xpToday, before + 7);
    QVERIFY2(waitUntil([&] { return agree(0); }, 15000), "after a bank answer");

    // A focus session saved at 23:05 in Brasília: today's on the server, on the practice
    // tile, on the Today page's week line and by the timer's own day rule.
    TimerSessionEntry session;
    session.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Held in the device's zone, as the timer's controller stores a session; every day
    // read of it goes through StudyDay.
    session.startedAt = Clock::now().addSecs(-25 * 60).toLocalTime();
    session.durationSeconds = 20 * 60;
    session.activityType = QStringLiteral("estudo");
    session.savedAt = Clock::now().toLocalTime();
    QCOMPARE(StudyDay::dateOf(session.startedAt), StudyDay::today());
    QVERIFY(runTask(TimerSyncService().saveSession(session)).finished());
    QVERIFY2(waitUntil([&] { return agree(20); }, 15000), "after a saved session");
    QVERIFY(waitUntil([&] { return !p.dash.snapshot().insights.isEmpty() && p.dash.snapshot().insights.at(0).value == QStringLiteral("1 h 10 min"); },
                      15000));

    // Past the Brasília midnight: a new study day, nothing earned on it yet.
    Clock::advance(std::chrono::minutes(40)); // 00:10 on Saturday in Brasília
    QCOMPARE(StudyDay::today(), QDate(2026, 3, 14));
    QVERIFY(!OwnNumbers::held()->xpToday); // yesterday's figure is not today's
    QVERIFY(runTask(p.dash.load(true)).finished());
    QVERIFY(runTask(stats.onReturnedFrom(QStringLiteral("/timer"))).finished());
    QVERIFY2(waitUntil([&] { return agree(0) && p.dash.snapshot().header.xpToday == std::optional<qint64>(0); }, 15000),
             "across the midnight");
    // One greeting rule on the Brasília clock, whatever the machine's zone says.
    QCOMPARE(TodayHeaderCard::greeting(QStringLiteral("Ana"), Clock::now()), QStringLiteral("Bom dia, Ana"));
    QCOMPARE(chatGreeting(Clock::now(), QStringLiteral("Ana Souza")), QStringLiteral("Bom dia, Ana."));
    Clock::advance(std::chrono::hours(12)); // 12:10
    QCOMPARE(chatGreeting(Clock::now(), QStringLiteral("Ana")), QStringLiteral("Boa tarde, Ana."));
}

namespace {
// The student's place on the national board as the server ranks it now.
QCoro::Task<std::optional<int>> serverNationalPlace(QString period)
{
    const Json params{{"p_period", period}, {"p_scope", "nacional"}, {"p_state_code", nullptr},
                      {"p_tier", nullptr},   {"p_limit", 30},         {"p_offset", 0}};
    const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("get_league_ranking"), params);
    const std::optional<RankingEntry> me = RankingData::fromJson(reply).me();
    co_return me && me->position > 0 ? std::optional<int>(me->position) : std::nullopt;
}
} // namespace

// The student's places after her XP moves: the Today league card, the player card and the
// league tab (its board and its summary) name the place the server gives her, the same on
// every view for the same board and period, with no view reloaded by hand.
void TestTodayControllers::placesFollowTheXpOnEveryView()
{
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", true));
    // An adult (shown on the boards); a first answer ranks her, low, on both.
    QVERIFY(m_session.setProfileColumns(Json{{"birth_year", 2000}, {"birth_month", 1}}));
    QVERIFY(m_session.control(QStringLiteral("league_xp"), Json{{"user_id", m_student.uid}, {"amount", 5}, {"source", "question:q0"}}) < 300);
    QVERIFY(runTask(UserProfileService::instance().refresh()).finished());
    Pair p;
    QVERIFY(waitForToday(&p.dash, &p.plan));
    LigaController liga;
    liga.setScope(LigaScope::nacional); // on the week's board
    PlayerCardController card;
    QVERIFY(runTask(card.load()).finished());

    const auto server = [](const char *period) {
        auto read = runTask(serverNationalPlace(QString::fromLatin1(period)));
        return read.finished() && !read.failed() ? read.value() : std::nullopt;
    };
    const auto todayNational = [&]() -> std::optional<int> {
        for (const TodayBoard &b : p.dash.snapshot().boards)
            if (b.scope == QLatin1String("nacional"))
                return b.position;
        return std::nullopt;
    };
    const auto ligaBoard = [&]() -> std::optional<int> {
        const LigaSnapshot s = liga.snapshot();
        const std::optional<RankingEntry> me = s.board ? s.board->me() : std::nullopt;
        return me ? std::optional<int>(me->position) : std::nullopt;
    };
    const auto ligaSummary = [&](bool week) -> std::optional<int> {
        const LigaSnapshot s = liga.snapshot();
        if (!s.summary)
            return std::nullopt;
        const std::optional<LeagueRankSlot> &slot = week ? s.summary->weekNacional : s.summary->allNacional;
        return slot ? slot->pos : std::nullopt;
    };
    // Every view names the server's places: all time on the Today card, the player card and
    // the summary; the week's on the league's board and the summary.
    const auto agree = [&](std::optional<int> all, std::optional<int> week) {
        const std::optional<PlayerCardData> &c = card.data();
        return all && week && todayNational() == all && c && c->nationalXpRank == all && ligaSummary(false) == all
               && ligaBoard() == week && ligaSummary(true) == week;
    };
    const std::optional<int> allBefore = server("all");
    const std::optional<int> weekBefore = server("week");
    QVERIFY(allBefore && weekBefore);
    QVERIFY2(waitUntil([&] { return agree(allBefore, weekBefore); }, 15000), "before the XP");

    // XP earned today lifts her on both boards; the profile's XP moves, and the views follow.
    QVERIFY(m_session.control(QStringLiteral("league_xp"), Json{{"user_id", m_student.uid}, {"amount", 5000}, {"source", "question:q1"}}) < 300);
    QVERIFY(runTask(UserProfileService::instance().refresh()).finished());
    const std::optional<int> allAfter = server("all");
    const std::optional<int> weekAfter = server("week");
    QVERIFY(allAfter && weekAfter);
    QVERIFY(*allAfter < *allBefore);
    QVERIFY(*weekAfter < *weekBefore);
    QVERIFY2(waitUntil([&] { return agree(allAfter, weekAfter); }, 15000), "after the XP");
    QCOMPARE(OwnNumbers::place(QStringLiteral("nacional"), QStringLiteral("all"))->position, *allAfter);
    QCOMPARE(OwnNumbers::place(QStringLiteral("nacional"), QStringLiteral("week"))->position, *weekAfter);
}

// The weekly focus place: the player card names the place the weekly focus board gives, and
// a session that moves her on that board moves the card once the board is read again, with
// no reload of the card.
void TestTodayControllers::theFocusPlaceIsOneOnTheCardAndTheBoard()
{
    QVERIFY(seedTodayStudent(m_session, m_student, "ana", true));
    QVERIFY(m_session.setProfileColumns(Json{{"birth_year", 2000}, {"birth_month", 1}}));
    const auto addFocus = [this](int minutes) {
        const QString at = Clock::now().toUTC().addSecs(-3600).toString(Qt::ISODateWithMs);
        return m_session.control(QStringLiteral("timer_sessions"),
                                 Json{{"user_id", m_student.uid},
                                      {"rows", Json::array({Json{{"started_at", at}, {"duration_seconds", minutes * 60}, {"activity_type", "estudo"}}})}})
               < 300;
    };
    const auto boardPlace = [](bool force) -> std::optional<int> {
        auto board = runTask(TimerWeeklyRankingService::instance().getRanking(QStringLiteral("nacional"), std::nullopt, force));
        if (!board.finished() || !board.value() || !board.value()->currentUser)
            return std::nullopt;
        return board.value()->currentUser->position;
    };
    QVERIFY(addFocus(5));
    const std::optional<int> before = boardPlace(false);
    QVERIFY(before);
    PlayerCardController card;
    QVERIFY(runTask(card.load()).finished());
    QVERIFY(card.data());
    QCOMPARE(card.data()->focusWeeklyNationalRank, before);

    // Ten hours more this week; the board read again (past its refresh throttle) lifts her,
    // and the open card follows.
    QVERIFY(addFocus(600));
    Clock::advance(std::chrono::seconds(31));
    const std::optional<int> after = boardPlace(true);
    QVERIFY(after && *after < *before);
    QCOMPARE(card.data()->focusWeeklyNationalRank, after);
    QCOMPARE(OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week"))->position, *after);
}

#include "tst_today_controllers.moc"
KELVRA_TEST_CLASS(TestTodayControllers)
