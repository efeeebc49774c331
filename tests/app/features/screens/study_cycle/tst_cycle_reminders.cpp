// The study reminders over the recording notification back end, a fixed clock and a set
// time zone, with the study windows saved to the in-process engine so the service holds
// them: a whole 14-day schedule entry by entry, the reminder minute and the body as
// tables, today's reminder after study or past its time, the states that arm nothing,
// the master switch, an unchanged state twice, `reset`, the next day, and the hour kept
// across a daylight-saving change.

#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "core/user/age/age_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/screens/study_cycle/services/study_cycle_notification_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "platform/async/clock.h"
#include "platform/system/notification_presenter.h"
#include "platform/system/seam.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace kelvra;
using namespace kelvra::system;
using kelvra::test::LocalSession;

namespace {

// Expected firings are written in UTC so they do not depend on the zone under test: 19:00 in São
// Paulo is 22:00 here.
QDateTime reminderUtc(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

// Mondays 45 min, Wednesdays 90 (the second Wednesday entry does not count), Saturdays 120.
Json reminderState()
{
    // The pool of 255 is 45 + 90 + 120, without the ignored second Wednesday. Group g1 is what
    // lets reminders be armed, since a "lista" group alone arms nothing. `statesThatArmNothing`
    // overrides single keys of this object, so a change here reaches most of the cases below.
    return Json{{"fp", "f1"},
                {"reminder_enabled", true},
                {"reminder_hour", 19},
                {"reminder_mode", "before_window"},
                {"active_groups", 2},
                {"pool_minutes_week", 255},
                {"availability", Json::array({Json{{"weekday", 1}, {"minutes", 45}}, Json{{"weekday", 3}, {"minutes", 90}},
                                              Json{{"weekday", 6}, {"minutes", 120}}, Json{{"weekday", 3}, {"minutes", 10}}})},
                {"top_priority", Json{{"topic_id", "t1"}, {"group_label", "ENEM 2025"}}},
                {"groups", Json::array({Json{{"id", "g1"}, {"mode", "planejado"}}, Json{{"id", "g2"}, {"mode", "lista"}}})}};
}

// Start and end are minutes from local midnight: 870 is 14:30 and 1140 is 19:00.
StudyWindow reminderWindow(int weekday, int start, int end)
{
    return StudyWindow{.weekday = weekday, .startMinute = start, .endMinute = end, .label = std::nullopt};
}

// Gives the optional that `sync` takes, where an empty one stands for no state.
std::optional<StudyCycleState> reminderStateOf(const Json &json)
{
    return StudyCycleState::fromJson(json);
}

// Filters by the study cycle's id range, so a reminder scheduled by another feature does not
// disturb the comparisons. The order is the one `scheduledIds` returns, and the tests compare it
// with ascending lists.
QList<int> armedReminders()
{
    QList<int> out;
    for (int id : NotificationService::instance().notifications()->scheduledIds())
        if (NotificationIds::studyCycle.contains(id))
            out << id;
    return out;
}

// The id is 6000 plus the number of days from today: with today on Monday, 6002 is Wednesday and
// 6007 the next Monday.
struct ReminderEntry {
    int id;
    QDateTime firesAt;
    QString body;
};

} // namespace

// Lets a test table hold an optional text as a column, as `bodyOfADay_data` does.
Q_DECLARE_METATYPE(std::optional<QString>)

// One world per case: a local backend and a signed-in student, the notification service
// on the recording presenter, all in the given zone at the given time.
class ReminderWorld {
public:
    // Returns false at the first step that fails, so callers must check it before using the world.
    // The zone and the clock are fixed before the session starts, so what follows already runs
    // under them.
    bool start(const char *zone, const QDateTime &now)
    {
        m_zone = std::make_unique<test::ScopedTimeZone>(zone);
        Clock::setFixed(now);
        if (!m_session.start())
            return false;
        // The recording presenter has to be in place before `NotificationService::init` runs, so
        // that the service comes up on it and not on the platform's own.
        m_presenter = std::make_unique<RecordingNotificationPresenter>();
        m_seam = std::make_unique<ScopedSeam<NotificationPresenter>>(*m_presenter);
        auto started = test::runTask(NotificationService::init(navigatorKey()));
        // A task can still be waiting when `runTask` returns, so `finished` is asked as well as
        // `failed`.
        if (!started.finished() || started.failed())
            return false;
        // The sign-in's own reminder sync stays out of the way.
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), false);
        if (m_session.signUp(LocalSession::email("lembrete")).isEmpty())
            return false;
        // A new account has no birth date and counts as under 14, whose guardian rules forbid
        // reminders: the student here is an adult, for the server as for the app.
        if (!m_session.setProfileColumns(Json{{"birth_month", 1}, {"birth_year", 2000}}))
            return false;
        // The profile columns above must be written first, as these two calls bring the new age
        // and the guardian status into the app. The last condition is the one that matters: if
        // reminders were still forbidden, the cases would later see an empty schedule with no hint
        // of why.
        auto aged = test::runTask(AgeService::instance().syncOnStartup());
        auto status = test::runTask(GuardianStatusService::instance().refresh(true));
        if (!aged.finished() || !status.finished() || !GuardianStatusService::instance().remindersAllowed())
            return false;
        // Switched on last, once the account is signed in and of age, so the test's own `sync`
        // calls find reminders allowed.
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), true);
        return true;
    }
    // The services are singletons that outlive a case, so the stored signature and windows must be
    // dropped or the next case could be taken for an unchanged state. The seam refers to the
    // presenter and goes before it; clock and zone are restored after everything that used them.
    void stop()
    {
        StudyCycleNotificationService::instance().reset();
        StudyCycleService::instance().reset();
        m_session.stop();
        m_seam.reset();
        m_presenter.reset();
        Clock::reset();
        m_zone.reset();
    }
    // Saved to the engine, so the service holds them as its windows value.
    bool saveWindows(const QList<StudyWindow> &windows)
    {
        // Besides the task's own result, this checks that the service now holds as many windows as
        // were given. Without them, "before_window" would fall back to the fixed hour and the
        // schedule tests would fail for a misleading reason.
        auto saved = test::runTask(StudyCycleService::instance().setWindows(windows, false));
        return saved.finished() && !saved.failed() && StudyCycleService::instance().windows()
            && StudyCycleService::instance().windows()->size() == windows.size();
    }
    // True means that the call ended without an error, not that something was armed: a state that
    // cancels everything also returns true. Look at the scheduled ids for the effect.
    bool sync(const std::optional<StudyCycleState> &state)
    {
        auto synced = test::runTask(StudyCycleNotificationService::instance().sync(state));
        return synced.finished() && !synced.failed();
    }
    // Dereferences what the service holds, so call it after `start` has succeeded.
    [[nodiscard]] LocalNotifications &notifications() const { return *NotificationService::instance().notifications(); }
    [[nodiscard]] LocalSession &session() { return m_session; }

private:
    // Members are destroyed in reverse order, so even without `stop` the seam goes before the
    // presenter it refers to, and the zone goes last.
    std::unique_ptr<test::ScopedTimeZone> m_zone;
    LocalSession m_session;
    std::unique_ptr<RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<ScopedSeam<NotificationPresenter>> m_seam;
};

class TestCycleReminders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each table row, so a case may move the clock
    // or the settings without touching the next one.
    void init()
    {
        // Monday 9 March 2026, 10:00 in São Paulo (UTC−3 all year).
        QVERIFY(m_world.start("America/Sao_Paulo", reminderUtc(2026, 3, 9, 13)));
        // Wednesdays from 14:30 and 19:00, Saturdays from 00:05; none on Mondays.
        QVERIFY(m_world.saveWindows({reminderWindow(3, 1140, 1230), reminderWindow(3, 870, 930), reminderWindow(6, 5, 60)}));
    }
    void cleanup() { m_world.stop(); }

    void wholeScheduleEntryByEntry()
    {
        QVERIFY(m_world.sync(reminderStateOf(reminderState())));
        // The ending comes from `group_label` in the state's `top_priority`.
        const QString next = QStringLiteral(" Próximo: ENEM 2025.");
        // Days without availability leave gaps in the ids. The times are three hours ahead of
        // local time: 14:20 is 17:20 UTC, and Saturday's midnight is 03:00 UTC on the same date.
        const QList<ReminderEntry> expected = {
            {6000, reminderUtc(2026, 3, 9, 22), QStringLiteral("Hoje você tem 45min para estudar.") + next},  // no Monday window: 19:00
            {6002, reminderUtc(2026, 3, 11, 17, 20), QStringLiteral("Hoje você tem 1h30 para estudar.") + next}, // 14:30 − 10 min
            {6005, reminderUtc(2026, 3, 14, 3), QStringLiteral("Hoje você tem 2h para estudar.") + next},        // 00:05 − 10, held at 00:00
            {6007, reminderUtc(2026, 3, 16, 22), QStringLiteral("Hoje você tem 45min para estudar.") + next},
            {6009, reminderUtc(2026, 3, 18, 17, 20), QStringLiteral("Hoje você tem 1h30 para estudar.") + next},
            {6012, reminderUtc(2026, 3, 21, 3), QStringLiteral("Hoje você tem 2h para estudar.") + next},
        };
        LocalNotifications &n = m_world.notifications();
        QList<int> ids;
        for (const ReminderEntry &e : expected)
            ids << e.id;
        // Comparing the whole list also proves that no extra day was armed, which the loop below
        // could not notice.
        QCOMPARE(armedReminders(), ids);
        for (const ReminderEntry &e : expected) {
            const auto content = n.scheduledContent(e.id);
            const auto schedule = n.scheduleOf(e.id);
            // Both are dereferenced below, so a missing entry has to end the test here.
            QVERIFY(content && schedule);
            QCOMPARE(n.nextFiringOf(e.id), std::optional<QDateTime>(e.firesAt));
            QCOMPARE(content->id, e.id);
            QCOMPARE(content->channelKey, QStringLiteral("smart_notifications"));
            QCOMPARE(content->title, QStringLiteral("Seu ciclo espera por você 🎯"));
            QCOMPARE(content->body, e.body);
            QCOMPARE(content->payload, (NotificationPayload{{"action", "open_study_cycle"}}));
            QCOMPARE(content->category, QStringLiteral("reminder"));
            QVERIFY(content->autoDismiss);
            QVERIFY(!content->ongoing);
            QVERIFY(!content->wakeUpScreen);
            QCOMPARE(content->badge, 0);
            QVERIFY(content->buttons.isEmpty());
            // Each reminder fires once. The following week has entries of its own, such as 6007
            // for the next Monday, so a repeating schedule would notify twice.
            QVERIFY(!schedule->repeats());
            QVERIFY(schedule->allowWhileIdle);
            QVERIFY(!schedule->preciseAlarm);
        }
    }

    // The minute is counted from local midnight, so 14 * 60 + 20 is 14:20.
    void reminderMinuteOfADay_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<int>("minute");
        // Two windows fall on weekday 3, and the later one is listed first in the test. The
        // earliest start counts: 870 − 10 = 860, which is 14:20.
        QTest::newRow("before the earliest window") << "before_window" << 19 << 3 << 14 * 60 + 20;
        QTest::newRow("fixed hour despite windows") << "fixed" << 19 << 3 << 19 * 60;
        // 5 − 10 would be −5, in the day before, so the result is held at 0.
        QTest::newRow("window at 00:05 held at midnight") << "before_window" << 19 << 6 << 0;
        QTest::newRow("no window that day") << "before_window" << 7 << 1 << 7 * 60;
        QTest::newRow("another mode counts as before_window") << "cedo" << 19 << 3 << 14 * 60 + 20;
        // The hour is limited to 23 before it becomes minutes: 30 gives 23 * 60 = 1380.
        QTest::newRow("hour above 23 held") << "fixed" << 30 << 1 << 23 * 60;
        // The window starts at 1500, past the end of the day; 1500 − 10 = 1490 is held at 1439,
        // the last minute.
        QTest::newRow("late window held at 23:59") << "before_window" << 19 << 5 << 1439;
    }
    void reminderMinuteOfADay()
    {
        QFETCH(QString, mode);
        QFETCH(int, hour);
        QFETCH(int, weekday);
        QFETCH(int, minute);
        // `reminderMinute` is static and gets the windows as an argument, so this case needs no
        // sync, and the windows saved in `init` play no part.
        StudyCycleState state;
        state.reminderMode = mode;
        state.reminderHour = hour;
        const QList<StudyWindow> windows{reminderWindow(3, 1140, 1230), reminderWindow(3, 870, 930), reminderWindow(6, 5, 60),
                                         reminderWindow(5, 1500, 1600)};
        QCOMPARE(StudyCycleNotificationService::reminderMinute(state, windows, weekday), minute);
    }

    void bodyOfADay_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<std::optional<QString>>("next");
        QTest::addColumn<QString>("body");
        const std::optional<QString> none;
        QTest::newRow("minutes only") << 45 << none << QStringLiteral("Hoje você tem 45min para estudar. Bora seguir a rodada?");
        QTest::newRow("just under an hour") << 59 << none << QStringLiteral("Hoje você tem 59min para estudar. Bora seguir a rodada?");
        QTest::newRow("whole hour") << 60 << none << QStringLiteral("Hoje você tem 1h para estudar. Bora seguir a rodada?");
        // Minutes after an hour take two digits: 65 is 1h05, not 1h5. A whole hour drops them, so
        // 60 is 1h.
        QTest::newRow("padded minutes") << 65 << none << QStringLiteral("Hoje você tem 1h05 para estudar. Bora seguir a rodada?");
        QTest::newRow("hours and minutes") << 150 << std::optional<QString>(QStringLiteral("ENEM 2025"))
                                           << QStringLiteral("Hoje você tem 2h30 para estudar. Próximo: ENEM 2025.");
        // The optional has a value here, but an empty one. It must read like no label at all, or
        // the body would end in "Próximo: ." with nothing named.
        QTest::newRow("empty label") << 120 << std::optional<QString>(QString())
                                     << QStringLiteral("Hoje você tem 2h para estudar. Bora seguir a rodada?");
    }
    void bodyOfADay()
    {
        QFETCH(int, minutes);
        QFETCH(std::optional<QString>, next);
        QFETCH(QString, body);
        QCOMPARE(StudyCycleNotificationService::body(minutes, next), body);
    }

    // The offset counts from the 10:00 set in `init`: 9 * 60 minutes later is 19:00, and 30 more
    // make it 19:30.
    void todaysReminder_data()
    {
        QTest::addColumn<QString>("lastActivity");
        QTest::addColumn<int>("minutesAfterTen");
        QTest::addColumn<bool>("armed");
        QTest::newRow("nothing studied yet") << QString() << 0 << true;
        // 21:00 at −03:00 is already 00:00 UTC on 9 March. The reminder stays armed because the
        // day is compared in local time; a comparison of UTC dates would take this for study done
        // today.
        QTest::newRow("studied yesterday") << QStringLiteral("2026-03-08T21:00:00-03:00") << 0 << true;
        QTest::newRow("studied this morning") << QStringLiteral("2026-03-09T08:00:00-03:00") << 0 << false;
        QTest::newRow("19:00 already passed") << QString() << 9 * 60 + 30 << false;
        // The firing time has to lie strictly after now, so a sync at that very minute arms
        // nothing for today.
        QTest::newRow("19:00 exactly is not after now") << QString() << 9 * 60 << false;
    }
    void todaysReminder()
    {
        QFETCH(QString, lastActivity);
        QFETCH(int, minutesAfterTen);
        QFETCH(bool, armed);
        // Moved before the sync, which compares today's 19:00 with the clock at that moment.
        Clock::advance(std::chrono::minutes(minutesAfterTen));
        Json json = reminderState();
        // For an empty text the key is left out, which is how a student with no activity yet is
        // represented.
        if (!lastActivity.isEmpty())
            json["last_activity_at"] = lastActivity;
        QVERIFY(m_world.sync(reminderStateOf(json)));
        QCOMPARE(m_world.notifications().isScheduled(6000), armed);
        QVERIFY(m_world.notifications().isScheduled(6007)); // next Monday either way
    }

    // `key` names the one field of `reminderState` to replace, and `value` is its new content as
    // JSON text. Both stay empty when there is no state.
    void statesThatArmNothing_data()
    {
        QTest::addColumn<bool>("noState");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("no state") << true << QString() << QString();
        QTest::newRow("reminders off in the cycle") << false << "reminder_enabled" << "false";
        QTest::newRow("only a list group") << false << "groups" << R"([{"id": "g2", "mode": "lista"}])";
        // The mode alone would count, so `is_active` is what rules the group out. The groups in
        // `reminderState` have no such key and still arm reminders, so a missing one counts as
        // active.
        QTest::newRow("an archived engine group") << false << "groups" << R"([{"id": "g1", "mode": "rodizio", "is_active": false}])";
        // The availability still lists minutes for three weekdays; the zero pool alone is enough
        // to arm nothing.
        QTest::newRow("no weekly pool") << false << "pool_minutes_week" << "0";
    }
    void statesThatArmNothing()
    {
        QFETCH(bool, noState);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // A full schedule is armed first, so that the empty list after the next sync proves a
        // cancellation and not just that nothing was ever scheduled.
        QVERIFY(m_world.sync(reminderStateOf(reminderState())));
        QVERIFY(!armedReminders().isEmpty());
        std::optional<StudyCycleState> state;
        if (!noState) {
            // Groups and the pool are not in the signature: the hour moves too, so this
            // state is not taken for the last one.
            Json json = reminderState();
            json[key.toStdString()] = Json::parse(value.toStdString());
            json["reminder_hour"] = 20;
            state = reminderStateOf(json);
        }
        QVERIFY(m_world.sync(state));
        QVERIFY(armedReminders().isEmpty());
        // The state's signature stays: the same state does not cancel again.
        QSignalSpy created(&m_world.notifications(), &LocalNotifications::created);
        QVERIFY(m_world.sync(state));
        QVERIFY(armedReminders().isEmpty());
        QCOMPARE(created.count(), 0);
    }

    void masterSwitchOffCancelsAndForgets()
    {
        QVERIFY(m_world.sync(reminderStateOf(reminderState())));
        QCOMPARE(armedReminders().size(), 6);
        // The new hour gives the later state a different signature from the armed one. It also
        // makes the final check telling: 20:00 local is 23:00 UTC, while the first state would
        // have given 22:00.
        Json later = reminderState();
        later["reminder_hour"] = 20;
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), false);
        QVERIFY(m_world.sync(reminderStateOf(later)));
        QVERIFY(armedReminders().isEmpty());
        // Forgotten: the same state schedules once the switch is back on.
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), true);
        QVERIFY(m_world.sync(reminderStateOf(later)));
        QCOMPARE(armedReminders().size(), 6);
        QCOMPARE(m_world.notifications().nextFiringOf(6000), std::optional<QDateTime>(reminderUtc(2026, 3, 9, 23)));
    }

    void unchangedStateSchedulesOnce()
    {
        const auto state = reminderStateOf(reminderState());
        // Connected before the first sync, and never cleared, so the counts below are running
        // totals: one full schedule adds 6.
        QSignalSpy created(&m_world.notifications(), &LocalNotifications::created);
        QVERIFY(m_world.sync(state));
        QCOMPARE(created.count(), 6);
        // Two calls in one turn: the second sees the signature the first stored.
        auto first = test::startTask(StudyCycleNotificationService::instance().sync(state));
        // Both tasks are started before either is checked, unlike the calls through `sync` of the
        // world, which look at one result at a time.
        auto second = test::startTask(StudyCycleNotificationService::instance().sync(state));
        QVERIFY(first.finished() && second.finished());
        QCOMPARE(created.count(), 6);

        // With the signature dropped, the very same state is scheduled again and the total goes
        // from 6 to 12.
        StudyCycleNotificationService::instance().reset();
        QVERIFY(m_world.sync(state));
        QCOMPARE(created.count(), 12);

        // The next day's first sync rebuilds with the days counted from the new today.
        Clock::advance(std::chrono::hours(24));
        // The state has not changed, yet it is not skipped: the day counts too, because ids are
        // offsets from today and yesterday's would now point to the wrong dates.
        QVERIFY(m_world.sync(state));
        QCOMPARE(created.count(), 18);
        // Today is Tuesday 10 March, so Wednesday moves from 6002 to 6001 and Saturday from 6005
        // to 6004. The 14 days now reach Monday 23 March, which is 6013, the last offset.
        QCOMPARE(armedReminders(), (QList<int>{6001, 6004, 6006, 6008, 6011, 6013}));
        QCOMPARE(m_world.notifications().nextFiringOf(6001), std::optional<QDateTime>(reminderUtc(2026, 3, 11, 17, 20)));
    }

private:
    ReminderWorld m_world;
};

// There is no `init` here, since each row starts the world with its own date. No windows are saved
// either: the "fixed" mode does not use them.
class TestCycleRemindersAcrossDaylightSaving : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { m_world.stop(); }

    void hourKeptAcrossTheChange_data()
    {
        QTest::addColumn<QDateTime>("now");
        // Weekdays count from 0 for Sunday, so 0 is the very day of the spring change and 1 is the
        // Monday after the autumn one.
        QTest::addColumn<int>("weekday");
        QTest::addColumn<QList<int>>("ids");
        // In the spring row, now is Friday 10:00 at UTC−5, and Sunday's 19:00 is already at UTC−4,
        // which is 23:00 UTC. Adding whole blocks of 24 hours to Friday's 19:00 would give 00:00
        // UTC, an hour late on the wall clock.
        QTest::addColumn<QList<QDateTime>>("firings");
        // New York moves to summer time on Sunday 8 March 2026 and back on Sunday 1 November.
        QTest::newRow("spring forward") << reminderUtc(2026, 3, 6, 15) << 0 << QList<int>{6002, 6009}
                                        << QList<QDateTime>{reminderUtc(2026, 3, 8, 23), reminderUtc(2026, 3, 15, 23)};
        // Now is Friday 10:00 at UTC−4. Monday 2 November is three days on, hence 6003, and its
        // 19:00 at UTC−5 falls on 00:00 UTC of 3 November, so the UTC date is one day ahead of the
        // local one.
        QTest::newRow("fall back") << reminderUtc(2026, 10, 30, 14) << 1 << QList<int>{6003, 6010}
                                   << QList<QDateTime>{reminderUtc(2026, 11, 3, 0), reminderUtc(2026, 11, 10, 0)};
    }
    void hourKeptAcrossTheChange()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, weekday);
        QFETCH(QList<int>, ids);
        QFETCH(QList<QDateTime>, firings);
        QVERIFY(m_world.start("America/New_York", now));
        Json json = reminderState();
        json["reminder_mode"] = "fixed";
        // One weekday is available, so the 14 days hold exactly two reminders, a week apart.
        json["availability"] = Json::array({Json{{"weekday", weekday}, {"minutes", 60}}});
        QVERIFY(m_world.sync(StudyCycleState::fromJson(json)));
        QCOMPARE(armedReminders(), ids);
        // `ids` and `firings` run in parallel: entry i of one belongs to entry i of the other, so
        // a new row needs lists of equal length.
        for (int i = 0; i < ids.size(); ++i)
            QCOMPARE(m_world.notifications().nextFiringOf(ids.at(i)), std::optional<QDateTime>(firings.at(i)));
    }

private:
    ReminderWorld m_world;
};

KELVRA_TEST_CLASS(TestCycleReminders)
KELVRA_TEST_CLASS(TestCycleRemindersAcrossDaylightSaving)
#include "tst_cycle_reminders.moc"
