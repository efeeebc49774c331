// The practice page's statistics controller over an in-process local backend on a fixed
// clock (Wednesday 3 June 2026, noon in Brasília): the week's mock exams counted over rooms
// seeded around its Monday, kept until a forced load; the focus minutes' 60-second
// freshness and the refreshes by route; the profile's and the cycle's listeners; silence
// after dispose.

#include "core/user/services/user_profile_service.h"
#include "features/pages/study/study_stats_controller.h"
#include "features/pages/today/services/next_action_service.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>
#include <memory>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QDateTime kStatsNow(QDate(2026, 6, 3), QTime(15, 0), Qt::UTC);

QString statsAt(const char *utc)
{
    return QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate).toUTC().toString(Qt::ISODateWithMs);
}

// "practice_room": a room of host_id made at created_at, with members {user_id, joined_at};
// the host's own member row is added at the room's time, as the room procedures add it.
Json insertPracticeRoom(backend::Database &db, const Json &body, const QDateTime &)
{
    const QString room = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString host = readString(body, "host_id");
    const QString created = backend::timestampText(backend::parseTimestamp(readString(body, "created_at")));
    db.exec(QStringLiteral("INSERT INTO simulation_rooms(id, host_id, code, title, status, max_members, current_members_count, "
                           "expires_at, created_at, simulation_config) VALUES (?, ?, ?, 'Sala', 'finished', 10, 1, ?, ?, '{}')"),
            {room, host, room.left(6), created, created});
    Json members = readArray(body, "members");
    members.push_back(Json{{"user_id", host}, {"joined_at", created}});
    for (const Json &m : members)
        db.exec(QStringLiteral("INSERT INTO simulation_room_members(id, room_id, user_id, status, joined_at) VALUES (?, ?, ?, 'finished', ?)"),
                {QUuid::createUuid().toString(QUuid::WithoutBraces), room, readString(m, "user_id"),
                 backend::timestampText(backend::parseTimestamp(readString(m, "joined_at")))});
    return Json{{"room_id", room}};
}

} // namespace

class TestStudyStatsController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        Clock::setFixed(kStatsNow);
        m_session.beforeStart([](backend::LocalBackend &backend) {
            backend.catalogue().addTestControl(QStringLiteral("practice_room"), insertPracticeRoom);
        });
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QCOMPARE(control("clock", Json{{"now", kStatsNow.toString(Qt::ISODateWithMs)}}), 200);
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), false);
        m_uid = m_session.signUp(LocalSession::email("pratica"));
        QVERIFY(!m_uid.isEmpty());
        m_log = std::make_unique<RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        m_log.reset();
        m_session.stop();
        Clock::reset();
    }

    void weekUsageCountsRoomsSinceMonday()
    {
        const QString other = QStringLiteral("outra-pessoa");
        auto joinedAt = [&](const char *at) { return Json::array({Json{{"user_id", m_uid}, {"joined_at", statsAt(at)}}}); };
        room(m_uid, "2026-06-01T02:59:00Z");                                      // Sunday 23:59: the week before
        room(m_uid, "2026-06-01T03:00:00Z");                                      // Monday 00:00: hosted
        room(m_uid, "2026-06-02T12:00:00Z", Json::array({Json{{"user_id", other}, {"joined_at", statsAt("2026-06-02T12:05:00Z")}}}));
        room(other, "2026-05-31T20:00:00Z", joinedAt("2026-06-01T02:00:00Z"));    // joined on Sunday
        room(other, "2026-06-01T10:00:00Z", joinedAt("2026-06-01T10:05:00Z"));    // joined
        room(other, "2026-05-25T10:00:00Z", joinedAt("2026-06-01T04:00:00Z"));    // last week's room, joined this week
        room(QStringLiteral("terceira"), "2026-06-02T09:00:00Z");                 // not the student's

        StudyStatsController stats;
        QVERIFY(waitUntil([&] { return stats.weekSimulationUsage().has_value(); }));
        QCOMPARE(stats.weekSimulationUsage()->roomsCreated, 2);
        QCOMPARE(stats.weekSimulationUsage()->roomsJoined, 2);
        QCOMPARE(stats.simulationsStatLabel(), std::optional<QString>("4 simulados iniciados esta semana"));
        QCOMPARE(m_log->count(QStringLiteral("simulation_rooms")), 1);
        QCOMPARE(m_log->count(QStringLiteral("simulation_room_members")), 1);

        // Kept through a revalidation and a return from elsewhere; read again on a return
        // from the simulations.
        room(other, "2026-06-03T11:00:00Z", joinedAt("2026-06-03T11:30:00Z"));
        KELVRA_AWAIT(revalidated, stats.revalidate());
        KELVRA_AWAIT(fromQuestions, stats.onReturnedFrom(QStringLiteral("/questions")));
        QCOMPARE(stats.weekSimulationUsage()->roomsJoined, 2);
        QCOMPARE(m_log->count(QStringLiteral("simulation_rooms")), 1);
        KELVRA_AWAIT(fromSimulations, stats.onReturnedFrom(QStringLiteral("/simulations/room/x")));
        QCOMPARE(stats.simulationsStatLabel(), std::optional<QString>("5 simulados iniciados esta semana"));
        QCOMPARE(m_log->count(QStringLiteral("simulation_rooms")), 2);
    }

    void focusFreshnessAndRoutes()
    {
        StudyStatsController stats;
        QVERIFY(waitUntil([&] { return stats.focusMinutesToday().has_value(); }));
        QCOMPARE(stats.focusStatLabel(), std::optional<QString>("Nenhum foco hoje ainda"));
        QCOMPARE(cockpitReads(), 1);
        // 45 minutes of focus this morning, saved on the server.
        QCOMPARE(control("timer_session", Json{{"user_id", m_uid}, {"started_at", statsAt("2026-06-03T13:00:00Z")},
                                               {"duration_seconds", 2700}, {"mode", "stopwatch"}}),
                 200);

        // Within 60 s two revalidations read nothing; past it one does (the cockpit's own copy
        // is 45 s fresh, so an unguarded load would have read at 50 s).
        Clock::advance(std::chrono::seconds(50));
        KELVRA_AWAIT(first, stats.revalidate());
        KELVRA_AWAIT(second, stats.revalidate());
        QCOMPARE(cockpitReads(), 1);
        QCOMPARE(stats.focusMinutesToday(), std::optional<int>(0));
        Clock::advance(std::chrono::seconds(11));
        KELVRA_AWAIT(third, stats.revalidate());
        QCOMPARE(cockpitReads(), 2);
        QCOMPARE(stats.focusStatLabel(), std::optional<QString>("45min de foco hoje"));

        // Back from the questions: only the next action; back from the timer: the focus at once.
        const int simulationLists = m_log->count(QStringLiteral("get_user_simulations"));
        KELVRA_AWAIT(fromQuestions, stats.onReturnedFrom(QStringLiteral("/questions")));
        QCOMPARE(cockpitReads(), 2);
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), simulationLists + 1); // forced next action
        KELVRA_AWAIT(fromTimer, stats.onReturnedFrom(QStringLiteral("/timer")));
        QCOMPARE(cockpitReads(), 3);
    }

    void listenersAndDispose()
    {
        StudyCycleService::instance().reset();
        auto stats = std::make_unique<StudyStatsController>();
        QVERIFY(waitUntil([&] { return stats->studyCycleStatLabel().has_value(); }));
        QCOMPARE(stats->studyCycleStatLabel(), std::optional<QString>("Monte seu primeiro ciclo"));
        QVERIFY(!stats->questionsStatLabel());

        // A new cycle state is followed; a none one (sign-out's reset) keeps the last line.
        QCOMPARE(callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                             Json{{"user_id", m_uid}, {"preset", "small"}}).status,
                 200);
        QSignalSpy changed(stats.get(), &StudyStatsController::changed);
        KELVRA_AWAIT(state, StudyCycleService::instance().getState(true));
        QVERIFY(changed.count() >= 1);
        const std::optional<QString> line = stats->studyCycleStatLabel();
        QVERIFY(line && line != QStringLiteral("Monte seu primeiro ciclo"));
        StudyCycleService::instance().reset();
        QCOMPARE(stats->studyCycleStatLabel(), line);

        // The profile's count of answered questions.
        QVERIFY(control("user_profile", Json{{"user_id", m_uid}, {"total_questions_answered", 1}}) < 300);
        KELVRA_AWAIT(profile, UserProfileService::instance().getProfile(true));
        QCOMPARE(stats->questionsStatLabel(), std::optional<QString>("1 resolvida"));

        // After dispose nothing is told, and a load still running lands nowhere.
        changed.clear();
        auto running = startTask(stats->onReturnedFrom(QStringLiteral("/timer")));
        stats->dispose();
        QVERIFY(control("user_profile", Json{{"user_id", m_uid}, {"total_questions_answered", 2}}) < 300);
        KELVRA_AWAIT(again, UserProfileService::instance().getProfile(true));
        QVERIFY(waitUntil([&] { return running.finished(); }));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(stats->questionsStatLabel(), std::optional<QString>("1 resolvida"));
        auto late = startTask(stats->revalidate());
        stats.reset(); // the page is gone while its loads run
        QVERIFY(waitUntil([&] { return late.finished(); }));
    }

private:
    int control(const char *name, const Json &body)
    {
        return callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/") + QLatin1String(name), body).status;
    }
    void room(const QString &host, const char *createdAt, const Json &members = Json::array())
    {
        const ControlReply r = callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/practice_room"),
                                           Json{{"host_id", host}, {"created_at", statsAt(createdAt)}, {"members", members}});
        QCOMPARE(r.status, 200);
    }
    int cockpitReads() const { return m_log->count(QStringLiteral("get_focus_cockpit")); }

    LocalSession m_session;
    std::unique_ptr<RequestLog> m_log;
    QString m_uid;
};

KELVRA_TEST_CLASS(TestStudyStatsController)

#include "tst_study_stats_controller.moc"
