// The smart reminders and their per-user sync over the recording back end, with the
// clock fixed and the local backend behind the session: the whole first schedule, the
// rotating ids, the re-arm threshold, the study goal's minutes, suppression, the
// guardian's rule, the motivation rotation, the debug copies and the sign-out wipe.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/db/timer_session_entry.h"
#include "core/router/app_router.h"
#include "core/services/notification_bootstrap_service.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "core/services/smart_notification_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_notifier.h"
#include "core/user/age/age_service.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/screens/study_cycle/services/study_cycle_notification_service.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/router/navigator.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::system;
using kelvra::test::LocalSession;

namespace {

// Expected times are built in the machine's own zone and converted to UTC by the callers, because
// reminders are due at local wall-clock hours while the clock and nextFiringOf are compared in
// UTC.
QDateTime local(int y, int m, int d, int h, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

// A dailyTime of nullopt means that no bucket was chosen; the study goal text then says "alguns
// minutos".
UserProfile profile(int streak, std::optional<QString> dailyTime)
{
    UserProfile p;
    p.userId = QStringLiteral("u1");
    p.currentStreak = streak;
    p.dailyTime = std::move(dailyTime);
    p.onboardingCompleted = true;
    return p;
}

// Keeps the order of the input. The motivation check compares the result with an ascending list,
// so it also relies on scheduledIds() coming back in ascending order.
QList<int> idsIn(const QList<int> &ids, NotificationIds::Range range)
{
    QList<int> out;
    for (int id : ids) {
        if (range.contains(id))
            out << id;
    }
    return out;
}

// savedAt is derived from the start, as if the session was stored the moment it ended: 3599 s from
// 08:00 gives 08:59:59.
TimerSessionEntry session(const QString &id, const QDateTime &start, int seconds)
{
    TimerSessionEntry e;
    e.id = id;
    e.startedAt = start;
    e.durationSeconds = seconds;
    e.savedAt = start.addSecs(seconds);
    e.activityType = QStringLiteral("study");
    return e;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a case starts
// at 10:00 on 10 March 2026 with an adult user and a new presenter. The services are singletons
// and outlive a case, which is why state kept in them needs an explicit reset.
class TestSmartReminders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The index counts days from 1 January 2024 as day 0: 366 + 365 + 68 = 799. Its remainder
        // modulo 14 is 1, which is why today's streak and goal reminders have the ids 261 and 281
        // throughout these tests.
        Clock::setFixed(local(2026, 3, 10, 10).toUTC()); // a Tuesday; day index 799
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        m_presenter = std::make_unique<RecordingNotificationPresenter>();
        // The recording presenter is put in place before NotificationService::init(), so that
        // notifications are recorded here and not shown on the desktop.
        m_seam = std::make_unique<ScopedSeam<NotificationPresenter>>(*m_presenter);
        KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
        // An adult bracket keeps the guardian's rule out of the way; the test of that rule lowers
        // it to under14 itself.
        AgeNotifier::instance().update(AgeBracket::adult);
    }
    void cleanup()
    {
        StudyCycleNotificationService::instance().reset();
        StudyCycleService::instance().reset();
        m_session.stop();
        // The seam was built on *m_presenter, so it has to go before the presenter does.
        m_seam.reset();
        m_presenter.reset();
        Clock::reset();
    }

    // At 10:00 the 19:00 and 20:00 slots are still ahead and the 08:00 one has passed, which gives
    // 14 streak, 14 goal and 29 motivation reminders and one weekly recap, 58 together. The total
    // is checked too, so a reminder outside these ranges would also fail the test.
    void firstSyncArmsEverything()
    {
        KELVRA_AWAIT(synced, NotificationBootstrapService::instance().syncForUser(profile(0, QStringLiteral("60+"))));
        auto *n = notifications();
        const QList<int> ids = n->scheduledIds();

        // Streak: 14 days from today at 20:00, ids rotating from 260 + 799 mod 14 = 261.
        QCOMPARE(idsIn(ids, NotificationIds::streak).size(), 14);
        for (int offset = 0; offset < 14; ++offset) {
            // The id follows the date and wraps inside the range: offset 0 gives 261, offset 12
            // gives 273, and offset 13 (23 March) gives 14 % 14 = 0 and so 260.
            const int id = 260 + (1 + offset) % 14;
            QCOMPARE(n->nextFiringOf(id), local(2026, 3, 10 + offset, 20).toUTC());
        }
        const auto streak = n->scheduledContent(261);
        QCOMPARE(streak->channelKey, QStringLiteral("smart_notifications"));
        QCOMPARE(streak->title, QStringLiteral("Primeiro dia?"));
        QCOMPARE(streak->body, QStringLiteral("Comece uma ofensiva hoje com uma questão. Pequeno passo, conta real."));
        QCOMPARE(streak->payload, (NotificationPayload{{"action", "open_home"}}));
        QCOMPARE(streak->buttons, (QList<NotificationButton>{{"OPEN", "Resolver agora"}}));
        QVERIFY(streak->wakeUpScreen);
        QCOMPARE(streak->category, QStringLiteral("reminder"));
        QVERIFY(n->scheduleOf(261)->allowWhileIdle);

        // Study goal: 14 days at 19:00 from 281.
        QCOMPARE(idsIn(ids, NotificationIds::studyGoal).size(), 14);
        QCOMPARE(n->nextFiringOf(281), local(2026, 3, 10, 19).toUTC());
        // Goal ids wrap in the same way, so the lowest id, 280, belongs to the last day of the
        // window.
        QCOMPARE(n->nextFiringOf(280), local(2026, 3, 23, 19).toUTC());
        const auto goal = n->scheduledContent(281);
        QCOMPARE(goal->title, QStringLiteral("Fecha a meta de hoje"));
        QCOMPARE(goal->body, QStringLiteral("Sua meta é 1 a 2 horas. Um bloco focado agora já muda o placar."));
        QCOMPARE(goal->payload, (NotificationPayload{{"action", "open_study"}}));
        QCOMPARE(goal->buttons, (QList<NotificationButton>{{"OPEN", "Estudar agora"}}));

        // Motivation: today's 08:00 has passed and is dropped; 221–249 follow, day of
        // year 68 plus the offset.
        QCOMPARE(idsIn(ids, NotificationIds::motivation), ([] {
                     QList<int> l;
                     for (int id = 221; id <= 249; ++id)
                         l << id;
                     return l;
                 }()));
        QCOMPARE(n->nextFiringOf(221), local(2026, 3, 11, 8).toUTC());
        QCOMPARE(n->scheduledContent(221)->title, QStringLiteral("A olimpíada é uma maratona 🏃"));
        QCOMPARE(n->scheduledContent(221)->payload, (NotificationPayload{{"action", "open_home"}}));
        QVERIFY(n->scheduledContent(221)->buttons.isEmpty());
        QVERIFY(!n->scheduledContent(221)->wakeUpScreen);

        // Weekly recap: Sundays at 18:00.
        QVERIFY(n->scheduleOf(202)->repeats());
        QCOMPARE(n->nextFiringOf(202), local(2026, 3, 15, 18).toUTC());
        QCOMPARE(n->scheduledContent(202)->title, QStringLiteral("Semana encerrada! Como foi? 📊"));
        QCOMPARE(n->scheduledContent(202)->body,
                 QStringLiteral("Veja seu progresso semanal e planeje os próximos dias no Kelvra."));
        QCOMPARE(ids.size(), 14 + 14 + 29 + 1);
        QVERIFY(m_presenter->shown.isEmpty());

        // The stored text is parsed and written out again, so its spacing does not matter, but its
        // fields and values do: another saved field would need adding to this literal.
        const auto saved = parseJson(*AppStorage::settings().getString(QStringLiteral("smart_notifications_sync_state_v2")));
        QCOMPARE(toJsonText(*saved),
                 QStringLiteral("{\"notificationsEnabled\":true,\"streakReminder\":true,\"studyGoalReminder\":true,"
                                "\"dailyMotivation\":true,\"weeklyRecap\":true,\"dailyTime\":\"60+\",\"currentStreak\":0}"));
    }

    // 25 December has index 724, and 724 mod 14 = 10 gives id 270. 28 December reaches 273, the
    // next day wraps to 260, and 1 January (731 mod 14 = 3) carries on at 263. Ids taken from the
    // day of the year would clash here: 31 December (364 mod 14 = 0) and 1 January would both get
    // 260.
    void rotatingIdsRunOnAcrossTheYear()
    {
        Clock::setFixed(local(2025, 12, 25, 21).toUTC()); // day index 724; today's 20:00 has passed
        KELVRA_AWAIT(synced, NotificationBootstrapService::instance().syncForUser(profile(3, std::nullopt)));
        auto *n = notifications();
        QCOMPARE(idsIn(n->scheduledIds(), NotificationIds::streak).size(), 13);
        QVERIFY(!n->isScheduled(270)); // today's slot
        QCOMPARE(n->nextFiringOf(271), local(2025, 12, 26, 20).toUTC());
        QCOMPARE(n->nextFiringOf(273), local(2025, 12, 28, 20).toUTC());
        QCOMPARE(n->nextFiringOf(260), local(2025, 12, 29, 20).toUTC());
        QCOMPARE(n->nextFiringOf(263), local(2026, 1, 1, 20).toUTC());
        QCOMPARE(n->nextFiringOf(269), local(2026, 1, 7, 20).toUTC());
        QCOMPARE(n->scheduledContent(263)->title, QStringLiteral("Não perde a ofensiva"));
        // The goal reminder of no bucket.
        QCOMPARE(n->scheduledContent(283)->body,
                 QStringLiteral("Sua meta é alguns minutos. Um bloco focado agora já muda o placar."));
    }

    void laterSyncsRearmOnlyBelowTheThreshold()
    {
        auto &bootstrap = NotificationBootstrapService::instance();
        KELVRA_AWAIT(first, bootstrap.syncForUser(profile(2, QStringLiteral("30-60"))));
        auto *n = notifications();
        // Attached after the first sync, so the initial arming is not counted and an unchanged
        // second sync has to leave the count at 0.
        QSignalSpy created(n, &LocalNotifications::created);
        KELVRA_AWAIT(second, bootstrap.syncForUser(profile(2, QStringLiteral("30-60"))));
        QCOMPARE(created.count(), 0);

        // Five of the streak days gone: 9 of 14 left re-arms that window alone.
        for (int id = 261; id <= 265; ++id)
            n->cancelSchedule(id);
        // The whole window is created again, not just the five missing days. The nine days still
        // armed get the same ids as before, so they are replaced and the range ends at 14 and not
        // 23.
        KELVRA_AWAIT(third, bootstrap.syncForUser(profile(2, QStringLiteral("30-60"))));
        QCOMPARE(created.count(), 14);
        for (const auto &args : created)
            QVERIFY(NotificationIds::streak.contains(args.at(0).toInt()));
        QCOMPARE(idsIn(n->scheduledIds(), NotificationIds::streak).size(), 14);

        // A changed bucket forces the goal window only.
        created.clear();
        // All 14 goal reminders are still armed here, so the count alone would not trigger a
        // re-arm. The bucket has to force it, because its wording is part of each pending text.
        KELVRA_AWAIT(fourth, bootstrap.syncForUser(profile(2, QStringLiteral("2+"))));
        QCOMPARE(created.count(), 14);
        QCOMPARE(n->scheduledContent(281)->body,
                 QStringLiteral("Sua meta é mais de 2 horas. Um bloco focado agora já muda o placar."));
    }

    void studyGoalCountsWholeMinutesOfToday_data()
    {
        QTest::addColumn<QList<int>>("startHoursAgo"); // hours before 10:00 today
        QTest::addColumn<QList<int>>("seconds");
        QTest::addColumn<bool>("met");
        // Seconds are dropped per session, so 3599 s counts as 59 minutes, one short of the 60
        // needed.
        QTest::newRow("59 min 59 s") << QList<int>{2} << QList<int>{3599} << false;
        // The extra 60 s session makes 59 + 1 = 60 minutes, which is just enough.
        QTest::newRow("one more minute") << QList<int>{2, 1} << QList<int>{3599, 60} << true;
        // 3,657 s in all, but 29 + 29 + 0 whole minutes.
        QTest::newRow("seconds do not add up") << QList<int>{3, 2, 1} << QList<int>{1799, 1799, 59} << false;
        // Eleven hours before 10:00 is 23:00 yesterday. The session runs until 01:00 today, yet
        // none of it counts, because a session belongs to the day it started.
        QTest::newRow("began yesterday") << QList<int>{11} << QList<int>{7200} << false;
        QTest::newRow("exactly an hour today") << QList<int>{1} << QList<int>{3600} << true;
    }

    // A goal already met shows as a missing reminder for today: id 281 is left out and 13 of the
    // 14 days remain. The sessions must be stored before ensureConfigured() runs, since it works
    // out today's minutes from them.
    void studyGoalCountsWholeMinutesOfToday()
    {
        QFETCH(QList<int>, startHoursAgo);
        QFETCH(QList<int>, seconds);
        QFETCH(bool, met);
        const QDateTime now = Clock::now();
        for (int i = 0; i < startHoursAgo.size(); ++i) {
            // Each session gets its own key, as a shared one would let a later record replace an
            // earlier one and lower the sum.
            HiveDB::instance().sessions().putRecord(QStringLiteral("s%1").arg(i),
                                                    session(QStringLiteral("s%1").arg(i),
                                                            now.addSecs(-3600 * startHoursAgo[i]), seconds[i]));
        }
        // The second braced group forces a re-arm of each kind, whatever is already scheduled.
        KELVRA_AWAIT(synced, SmartNotificationService::instance().ensureConfigured(
                                 1, QStringLiteral("60+"), {}, {true, true, true, true}));
        auto *n = notifications();
        QCOMPARE(!n->isScheduled(281), met); // today's goal reminder
        QCOMPARE(idsIn(n->scheduledIds(), NotificationIds::studyGoal).size(), met ? 13 : 14);
    }

    void suppressionRemovesTodayAndRearmsWithTheNewStreak()
    {
        KELVRA_AWAIT(synced, NotificationBootstrapService::instance().syncForUser(profile(0, std::nullopt)));
        auto *n = notifications();
        QCOMPARE(n->scheduledContent(261)->title, QStringLiteral("Primeiro dia?"));
        // Cleared so that the list compared below holds just the badge reset made by the
        // suppression.
        m_presenter->badges.clear();
        KELVRA_AWAIT(suppressed, SmartNotificationService::instance().suppressStreakReminderToday(1));
        QVERIFY(!n->isScheduled(261));
        QVERIFY(m_presenter->removed.contains(261));
        QCOMPARE(m_presenter->badges, (QList<int>{0}));
        const QList<int> streak = idsIn(n->scheduledIds(), NotificationIds::streak);
        QCOMPARE(streak.size(), 13);
        // The 13 remaining days were armed with the text for a streak of 0. They must be created
        // again, or they would go on inviting a student who now has a streak to a first day.
        for (int id : streak)
            QCOMPARE(n->scheduledContent(id)->title, QStringLiteral("Não perde a ofensiva"));
        QCOMPARE(n->nextFiringOf(262), local(2026, 3, 11, 20).toUTC());

        // Streak reminders switched off: nothing changes.
        AppStorage::settings().setBool(QStringLiteral("config_streak_reminder_enabled"), false);
        QSignalSpy created(n, &LocalNotifications::created);
        KELVRA_AWAIT(again, SmartNotificationService::instance().suppressStreakReminderToday(2));
        QCOMPARE(created.count(), 0);
        // With the setting off the call returns without re-arming or cancelling, so the days armed
        // earlier stay as they were.
        QCOMPARE(idsIn(n->scheduledIds(), NotificationIds::streak).size(), 13);
    }

    void guardianRuleCancelsOnceThenLeavesAlone()
    {
        auto &bootstrap = NotificationBootstrapService::instance();
        KELVRA_AWAIT(armed, bootstrap.syncForUser(profile(1, std::nullopt)));
        auto *n = notifications();
        NotificationContent cycle;
        // An id from the study cycle's range, which syncForUser() did not arm itself. Its removal
        // shows that the guardian's rule clears more than the smart reminders.
        cycle.id = 6003;
        cycle.channelKey = QStringLiteral("smart_notifications");
        cycle.title = QStringLiteral("Seu ciclo espera por você 🎯");
        QVERIFY(n->create(cycle, NotificationSchedule::at(QDate(2026, 3, 13), QTime(18, 50))));

        // Under 14 with no guardian status: the locked controls forbid reminders.
        AgeNotifier::instance().update(AgeBracket::under14);
        KELVRA_AWAIT(forbidden, bootstrap.syncForUser(profile(1, std::nullopt)));
        QVERIFY(n->scheduledIds().isEmpty());
        QCOMPARE(NotificationBootstrapService::savedState()->notificationsEnabled, false);

        // Planted again as a probe: the saved state already says that notifications are off, so a
        // second forbidden sync must neither cancel this reminder nor ask the presenter to remove
        // anything.
        QVERIFY(n->create(cycle, NotificationSchedule::at(QDate(2026, 3, 13), QTime(18, 50))));
        m_presenter->removed.clear();
        KELVRA_AWAIT(still, bootstrap.syncForUser(profile(1, std::nullopt)));
        QCOMPARE(n->scheduledIds(), (QList<int>{6003}));
        QVERIFY(m_presenter->removed.isEmpty());
    }

    void motivationRotatesAndWraps()
    {
        Clock::setFixed(local(2026, 2, 10, 7).toUTC()); // day of year 40, before 08:00
        KELVRA_AWAIT(synced, SmartNotificationService::instance().ensureConfigured(
                                 0, std::nullopt, {false, false, true, false}, {true, true, true, true}));
        auto *n = notifications();
        // At 07:00 today's 08:00 slot is still ahead, so the window holds 30 reminders from id
        // 220, against 29 from 221 when the sync runs at 10:00.
        QCOMPARE(n->scheduledIds().size(), 30);
        QCOMPARE(n->nextFiringOf(220), local(2026, 2, 10, 8).toUTC());
        QCOMPARE(n->scheduledContent(220)->title, QStringLiteral("Curiosidade é combustível 🔬"));
        // The text follows the day of the year, here 40 plus the offset from id 220: 229 is day
        // 49, 230 is day 50, and 248 is day 68, which falls on 10 March.
        QCOMPARE(n->scheduledContent(229)->title, QStringLiteral("Uma vitória pequena muda o dia inteiro ✨"));
        QCOMPARE(n->scheduledContent(229)->body,
                 QStringLiteral("Resolva uma única questão agora. Só uma. Veja como o resto do dia muda depois disso."));
        QCOMPARE(n->scheduledContent(230)->title, QStringLiteral("A vitória começa dentro de você 🏛️"));
        QCOMPARE(n->scheduledContent(248)->title, QStringLiteral("Cada minuto de foco conta ⏱️"));
        QCOMPARE(n->scheduledContent(248)->body,
                 QStringLiteral("25 minutos de estudo de qualidade valem mais do que 3h de leitura passiva. Abre o timer!"));

        // 24 or more left: an unforced sync keeps them; switched off, all stop.
        for (int id = 220; id < 226; ++id)
            n->cancelSchedule(id);
        QSignalSpy created(n, &LocalNotifications::created);
        KELVRA_AWAIT(kept, SmartNotificationService::instance().ensureConfigured(
                               0, std::nullopt, {false, false, true, false}, {false, false, false, false}));
        QCOMPARE(created.count(), 0);
        // Nothing is forced here either: a kind that is switched off is cancelled without it, even
        // with 24 reminders left.
        KELVRA_AWAIT(off, SmartNotificationService::instance().ensureConfigured(
                              0, std::nullopt, {false, false, false, false}, {false, false, false, false}));
        QVERIFY(n->scheduledIds().isEmpty());
    }

    void nothingWithoutPermission()
    {
        m_presenter->allowed = false;
        KELVRA_AWAIT(synced, NotificationBootstrapService::instance().syncForUser(profile(4, std::nullopt)));
        QVERIFY(notifications()->scheduledIds().isEmpty());
        // The state is saved even though nothing could be armed, so its presence does not prove
        // that reminders exist.
        QVERIFY(NotificationBootstrapService::savedState().has_value());
    }

    void malformedSavedStateReadsAsNone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not json") << "{notificationsEnabled" << false;
        QTest::newRow("a list") << "[true]" << false;
        // Values of the wrong type are not converted: the string "3" is no streak, and one bad
        // field rejects the whole state.
        QTest::newRow("wrong type") << "{\"currentStreak\":\"3\"}" << false;
        QTest::newRow("bucket of wrong type") << "{\"dailyTime\":60}" << false;
        // Absent fields are accepted and take their defaults, so an empty object is a valid state
        // while empty text is not.
        QTest::newRow("defaults") << "{}" << true;
    }

    void malformedSavedStateReadsAsNone()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QCOMPARE(SmartNotificationSyncState::fromText(text).has_value(), read);
    }

    void debugCopiesShowAtOnce_data()
    {
        // Zero or more is a streak length; -1, -2 and -3 pick the goal, recap and motivation
        // copies in debugCopiesShowAtOnce().
        QTest::addColumn<int>("which");
        // These ids differ from the ones the schedules use, so a debug copy does not take the
        // place of an armed reminder.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("action");
        QTest::newRow("streak 0") << 0 << 1200 << "Ofensiva em risco! [DEBUG]"
                                  << "Bora começar uma nova ofensiva hoje? Resolva uma questão agora! 🔥" << "open_home";
        // Lengths 0, 1 and 5 cover the three wordings: no streak yet, the singular "1 dia" and the
        // plural "5 dias".
        QTest::newRow("streak 1") << 1 << 1200 << "Ofensiva em risco! [DEBUG]"
                                  << "Sua ofensiva de 1 dia está em risco! Faça pelo menos uma questão agora. 🔥"
                                  << "open_home";
        QTest::newRow("streak 5") << 5 << 1200 << "Ofensiva em risco! [DEBUG]"
                                  << "Sua ofensiva de 5 dias está em risco! Faça pelo menos uma questão agora. 🔥"
                                  << "open_home";
        QTest::newRow("goal") << -1 << 1201 << "Você bateu sua meta hoje? [DEBUG]"
                              << "Sua meta é alguns minutos por dia. Ainda dá tempo de estudar! 📚" << "open_study";
        QTest::newRow("recap") << -2 << 1202 << "Semana encerrada! Como foi? 📊 [DEBUG]"
                               << "Veja seu progresso semanal e planeje os próximos dias no Kelvra." << "open_home";
        QTest::newRow("motivation") << -3 << 1220 << "Bom dia! Hoje conta 💡 [DEBUG]"
                                    << "Todo dia de estudo conta para a sua ofensiva e para a sua prova. Comece com uma questão."
                                    << "open_home";
    }

    void debugCopiesShowAtOnce()
    {
        QFETCH(int, which);
        QFETCH(int, id);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QFETCH(QString, action);
        // The motivation text is chosen by the day of the year, so the date has to be fixed for
        // that row's title to hold.
        Clock::setFixed(local(2026, 2, 9, 10).toUTC()); // day of year 39
        auto &s = SmartNotificationService::instance();
        auto task = which >= 0 ? s.fireNowStreak(which)
                  : which == -1 ? s.fireNowStudyGoal()
                  : which == -2 ? s.fireNowWeeklyRecap()
                                : s.fireNowMotivation();
        KELVRA_AWAIT(fired, std::move(task));
        QCOMPARE(m_presenter->shown.size(), 1);
        const auto &c = m_presenter->shown.first();
        QCOMPARE(c.id, id);
        QCOMPARE(c.title, title);
        QCOMPARE(c.body, body);
        QCOMPARE(c.payload.value(QStringLiteral("action")), action);
        // The debug copies wake the screen as their scheduled counterparts do: streak (1200) and
        // goal (1201) wake it, recap and motivation do not.
        QCOMPARE(c.wakeUpScreen, id <= 1201);
        QVERIFY(notifications()->scheduledIds().isEmpty());
    }

    void studyCycleRemindersFollowTheState()
    {
        // Wednesdays give 90 minutes; the reminder comes at the chosen 19:00.
        const auto state = StudyCycleState::fromJson(Json::parse(R"({
            "fp": "f1", "reminder_enabled": true, "reminder_hour": 19, "reminder_mode": "fixed",
            "active_groups": 1, "pool_minutes_week": 90,
            "availability": [{"weekday": 3, "minutes": 90}, {"weekday": 3, "minutes": 10}],
            "groups": [{"id": "g1", "mode": "planejado"}, {"id": "g2", "mode": "lista"}]})"));
        auto &cycle = StudyCycleNotificationService::instance();
        KELVRA_AWAIT(synced, cycle.sync(state));
        auto *n = notifications();
        // Cycle ids are 6000 plus the days from today. Today is a Tuesday, so the two Wednesdays
        // in reach are 1 and 8 days ahead.
        QCOMPARE(n->scheduledIds(), (QList<int>{6001, 6008}));
        QCOMPARE(n->nextFiringOf(6001), local(2026, 3, 11, 19).toUTC());
        QCOMPARE(n->nextFiringOf(6008), local(2026, 3, 18, 19).toUTC());
        const auto c = n->scheduledContent(6001);
        QCOMPARE(c->title, QStringLiteral("Seu ciclo espera por você 🎯"));
        // The state lists Wednesday twice, with 90 and then 10 minutes. The text says 1h30, so the
        // first entry counts: their sum would read 1h40.
        QCOMPARE(c->body, QStringLiteral("Hoje você tem 1h30 para estudar. Bora seguir a rodada?"));
        QCOMPARE(c->payload, (NotificationPayload{{"action", "open_study_cycle"}}));

        // The same state again schedules nothing; cancel-all removes the whole range.
        QSignalSpy created(n, &LocalNotifications::created);
        KELVRA_AWAIT(again, cycle.sync(state));
        QCOMPARE(created.count(), 0);
        KELVRA_AWAIT(cancelled, cycle.cancelAll());
        QVERIFY(n->scheduledIds().isEmpty());
        // 6013 was not scheduled at all, so its removal shows that cancelAll() walks the id range
        // and not the list of armed reminders.
        QVERIFY(m_presenter->removed.contains(6001) && m_presenter->removed.contains(6013));
    }

    void studyCycleStateComesFromTheBackend()
    {
        QVERIFY(!m_session.signUp(LocalSession::email("ciclo")).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(authGuardProvider().isLoggedIn(), 10000);
        auto fetched = kelvra::test::runTask(StudyCycleService::instance().getState(true));
        QVERIFY(fetched.finished() && !fetched.failed());
        const StudyCycleStatePtr &state = fetched.value();
        QVERIFY(state);
        QVERIFY(state->fingerprint && !state->fingerprint->isEmpty());
        QVERIFY(state->reminderEnabled);
        QCOMPARE(state->reminderHour, 19);
        QVERIFY(state->engineGroups().isEmpty());
        // An empty cycle asks for no reminders.
        KELVRA_AWAIT(synced, StudyCycleNotificationService::instance().sync(*state));
        // Looks at the cycle's range alone, because signing in can arm the other smart reminders
        // in the background.
        QVERIFY(idsIn(notifications()->scheduledIds(), NotificationIds::studyCycle).isEmpty());
    }

    void signingInArmsRemindersThatOpenTheirPage()
    {
        QVERIFY(!m_session.signUp(LocalSession::email("aluna")).isEmpty());
        AuthGuardProvider &guard = authGuardProvider();
        QTRY_VERIFY_WITH_TIMEOUT(guard.isLoggedIn(), 10000);
        // The columns are written before guard.refresh() so that the refreshed profile holds them:
        // the birth year makes the student an adult, and the streak and bucket choose the texts
        // looked for in the file.
        QVERIFY(m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"birth_month", 1},
                                                 {"birth_year", 2000}, {"daily_time", "30-60"}, {"current_streak", 2}}));
        KELVRA_AWAIT(refreshed, guard.refresh());
        auto *n = notifications();
        // The test does not call syncForUser() here. The guard starts it after the refresh, so the
        // result has to be waited for.
        QTRY_VERIFY_WITH_TIMEOUT(n->isScheduled(261) && n->isScheduled(281), 10000);
        // Writes pending changes out first, as the file is read directly below.
        n->flush();
        QFile file(n->scheduleFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString onDisk = QString::fromUtf8(file.readAll());
        QVERIFY(onDisk.contains(QStringLiteral("Não perde a ofensiva")));
        QVERIFY(onDisk.contains(QStringLiteral("Sua meta é 30 a 60 minutos.")));

        Router &router = appRouter();
        Navigator nav(&router);
        nav.resize(390, 844);
        navigatorKey().attach(&nav);
        // Starting from another page means that reaching /hoje later can only be the work of the
        // button.
        router.go(QStringLiteral("/achievements"));
        QTRY_COMPARE(router.location(), QStringLiteral("/achievements"));

        // 20:00 comes while the application runs: the streak reminder shows, and its
        // button opens the home page.
        Clock::setFixed(local(2026, 3, 10, 20).toUTC());
        // The clock jumped from 10:00 to 20:00, so both of the evening's reminders are due at
        // once. They are shown in order of time, which makes the streak reminder the last.
        n->fireDue();
        QCOMPARE(m_presenter->shown.size(), 2); // 19:00's goal reminder and 20:00's streak
        QCOMPARE(m_presenter->shown.last().id, 261);
        m_presenter->press(261, QStringLiteral("OPEN"));
        QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
        // nav lives on the stack, so the global key must let go of it before the function returns.
        navigatorKey().attach(nullptr);
    }

    void signOutThroughTheGuardRemovesEveryReminder()
    {
        const QString uid = m_session.signUp(LocalSession::email("lembretes"));
        QVERIFY(!uid.isEmpty());
        AuthGuardProvider &guard = authGuardProvider();
        QTRY_VERIFY_WITH_TIMEOUT(guard.isLoggedIn() && guard.profile(), 10000);
        // A new account has no birth date, and its guardian status (which the guard loads in
        // the background, so it may arrive before or after the sync) would then keep
        // reminders off: the student is an adult on the server too, and the status is in.
        KELVRA_AWAIT(adult, AgeService::instance().updateBirthDate(1, 2000));
        QVERIFY(adult.value().success);
        AgeNotifier::instance().update(AgeBracket::adult);
        KELVRA_AWAIT(status, GuardianStatusService::instance().refresh(true));
        QVERIFY(GuardianStatusService::instance().remindersAllowed());
        KELVRA_AWAIT(armed, NotificationBootstrapService::instance().syncForUser(guard.profile()));
        auto *n = notifications();
        QVERIFY(n->scheduledIds().size() > 40);
        NotificationContent cycle;
        // Planted by hand so that the sign-out has a study cycle reminder to clear as well as
        // those armed by the sync.
        cycle.id = 6001;
        cycle.channelKey = QStringLiteral("smart_notifications");
        cycle.title = QStringLiteral("Seu ciclo espera por você 🎯");
        QVERIFY(n->create(cycle, NotificationSchedule::at(QDate(2026, 3, 11), QTime(18, 50))));
        // Confirms that the saved state exists before the sign-out; its absence afterwards would
        // otherwise prove nothing.
        QVERIFY(AppStorage::settings().contains(QStringLiteral("smart_notifications_sync_state_v2")));

        QVERIFY(m_session.signOut());
        QTRY_VERIFY_WITH_TIMEOUT(!guard.isLoggedIn(), 10000);
        // The guard reacts to the sign-out asynchronously and the reminders go after that, hence a
        // second wait.
        QTRY_VERIFY_WITH_TIMEOUT(n->scheduledIds().isEmpty(), 10000);
        QVERIFY(m_presenter->removed.contains(6001));
        QVERIFY(m_presenter->removed.contains(202));
        QVERIFY(!AppStorage::settings().contains(QStringLiteral("smart_notifications_sync_state_v2")));
        // The schedule file agrees after a restart.
        n->flush();
        // A second instance on the same file stands in for a restart: it knows just what was
        // written to disk, so a reminder removed in memory alone would reappear here.
        LocalNotifications reread(*m_presenter, n->scheduleFile());
        QVERIFY(reread.scheduledIds().isEmpty());
    }

private:
    static LocalNotifications *notifications() { return NotificationService::instance().notifications(); }

    // Members are destroyed in reverse order of declaration, so the seam has to stay below the
    // presenter it was built on.
    LocalSession m_session;
    std::unique_ptr<RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<ScopedSeam<NotificationPresenter>> m_seam;
};

KELVRA_TEST_CLASS(TestSmartReminders)
#include "tst_smart_reminders.moc"
