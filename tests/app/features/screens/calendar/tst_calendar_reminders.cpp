// Calendar reminders over the recording notification back end with the clock fixed: the
// slots of each type for a given "now", re-scheduling leaving one set, colliding hash
// bases, permission, the stored subscriptions and sign-out cancelling every reminder.

#include "core/db/app_storage.h"
#include "core/router/app_router.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "core/utils/study_day.h"
#include "features/screens/calendar/repositories/calendar_notification_repository.h"
#include "features/screens/calendar/services/calendar_notification_service.h"
#include "platform/async/clock.h"
#include "platform/system/local_notifications.h"
#include "platform/system/notification_presenter.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::system;
using kelvra::test::LocalSession;

namespace {

// A reading of the Brasília clock: reminders fire at 08:00 there on any machine.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return StudyDay::wallTime(QDate(y, m, d), QTime(h, min, s));
}

// Builds the event from a row shaped like the back end's and runs it through fromJson, so parsing
// is part of what these tests cover. Without the olympiad the row still has its olympiad_id but
// lacks the nested "olympiads" object, which is the case where a reminder's title has to fall back
// on the event's own title.
CalendarEvent reminderEvent(const QString &id, const char *type, const char *start, const char *end, bool withOlympiad = true)
{
    Json row{{"id", id}, {"olympiad_id", "ol-1"}, {"year", 2026}, {"type", type}, {"title", "Olimpíada de Teste"},
             {"start_date", start}, {"end_date", end}, {"all_day", true}};
    if (withOlympiad)
        row["olympiads"] = Json{{"id", "ol-1"}, {"name", "Olimpíada Brasileira de Física"}, {"short_name", "OBF"}, {"slug", "obf"}};
    return CalendarEvent::fromJson(row);
}

// Keeps just the ids that fall in the calendar range, in the order scheduledIds() gives them.
// Another feature's notification, such as the weekly recap, therefore never enters a count or a
// list comparison made with this.
QList<int> calendarIds(LocalNotifications *n)
{
    QList<int> out;
    for (int id : n->scheduledIds())
        if (NotificationIds::calendar.contains(id))
            out << id;
    return out;
}

} // namespace

using SlotTimes = QList<QPair<int, QDateTime>>;
// The alias is needed because the pair's comma would split the argument of this macro and of
// QFETCH. The declaration stands outside the unnamed namespace because it specialises a Qt
// template, and it lets a test table carry the type as a column.
Q_DECLARE_METATYPE(SlotTimes)

class TestCalendarReminders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The clock is fixed before the session and the notification service start, so nothing
        // they read at start-up comes from the machine's time. 1 March at 10:00 lies before every
        // slot of the events used here, unless a test sets a later time itself.
        Clock::setFixed(at(2026, 3, 1, 10).toUTC());
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        m_presenter = std::make_unique<RecordingNotificationPresenter>();
        // The recording presenter has to be in place before NotificationService::init() runs,
        // since the service is started over whichever presenter the seam supplies at that moment.
        m_seam = std::make_unique<ScopedSeam<NotificationPresenter>>(*m_presenter);
        KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
    }
    void cleanup()
    {
        m_session.stop();
        // The seam was built on a reference to the presenter, so it goes first; the other order
        // would leave it referring to a destroyed object. The member order below gives the same
        // sequence on destruction.
        m_seam.reset();
        m_presenter.reset();
        Clock::reset();
    }

    void slotsByTypeAndNow_data()
    {
        // The text columns are QByteArray because reminderEvent() takes const char pointers. QTest
        // stores a plain literal streamed into a row as a QString, which would not match the
        // column type, hence the explicit QByteArray around each value.
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<SlotTimes>("expected");

        // An inscription uses position 0 for the opening day and counts the others back from the
        // closing day: with an end on the 20th, position 1 is the 17th (three days before), 2 is
        // the 19th and 3 is the 20th itself.
        QTest::newRow("inscription, all four") << QByteArray("inscricao") << QByteArray("2026-03-10") << QByteArray("2026-03-20")
                                               << at(2026, 3, 1, 10)
                                               << SlotTimes{{0, at(2026, 3, 10, 8)}, {1, at(2026, 3, 17, 8)},
                                                            {2, at(2026, 3, 19, 8)}, {3, at(2026, 3, 20, 8)}};
        // At 09:00 on the 18th the slots of the 10th and the 17th are past. The two left keep
        // positions 2 and 3 instead of moving down to 0 and 1, so a position always means the same
        // reminder.
        QTest::newRow("inscription, last two") << QByteArray("inscricao") << QByteArray("2026-03-10") << QByteArray("2026-03-20")
                                               << at(2026, 3, 18, 9)
                                               << SlotTimes{{2, at(2026, 3, 19, 8)}, {3, at(2026, 3, 20, 8)}};
        // An exam counts 7, 3, 1 and 0 days back from its date. For 15 June position 0 would be 8
        // June, already past on the 10th, so the set starts at position 1 on the 12th.
        QTest::newRow("exam, week's slot past") << QByteArray("prova") << QByteArray("2026-06-15") << QByteArray("2026-06-15")
                                                << at(2026, 6, 10, 9)
                                                << SlotTimes{{1, at(2026, 6, 12, 8)}, {2, at(2026, 6, 14, 8)}, {3, at(2026, 6, 15, 8)}};
        // A slot has to lie strictly after now. The exam day's own slot is 08:00, equal to the
        // clock here, so it is dropped along with the three earlier ones and nothing is scheduled.
        QTest::newRow("exam at 08:00 sharp") << QByteArray("prova") << QByteArray("2026-06-15") << QByteArray("2026-06-15")
                                             << at(2026, 6, 15, 8) << SlotTimes{};
        // A result has a single reminder, on its day, and it sits at position 3 like the last-day
        // reminder of the other types. Positions 0 to 2 of its base stay empty.
        QTest::newRow("result") << QByteArray("resultado") << QByteArray("2026-09-08") << QByteArray("2026-09-08")
                                << at(2026, 3, 1, 10) << SlotTimes{{3, at(2026, 9, 8, 8)}};
        QTest::newRow("answer key") << QByteArray("gabarito") << QByteArray("2026-06-03") << QByteArray("2026-06-03")
                                    << at(2026, 3, 1, 10) << SlotTimes{};
        QTest::newRow("appeal") << QByteArray("recurso") << QByteArray("2026-06-22") << QByteArray("2026-06-26")
                                << at(2026, 3, 1, 10) << SlotTimes{};
        QTest::newRow("other") << QByteArray("outro") << QByteArray("2026-07-01") << QByteArray("2026-07-21")
                               << at(2026, 3, 1, 10) << SlotTimes{};
    }

    void slotsByTypeAndNow()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, end);
        QFETCH(QDateTime, now);
        QFETCH(SlotTimes, expected);
        // Replaces the time set by init(). It has to happen before scheduling, because the service
        // compares each slot with the clock at that moment.
        Clock::setFixed(now.toUTC());
        const CalendarEvent e = reminderEvent(QStringLiteral("abc"), type.constData(), start.constData(), end.constData());
        KELVRA_AWAIT(scheduled, CalendarNotificationService::instance().scheduleEventNotifications(e));
        auto *n = NotificationService::instance().notifications();
        // The ids expected below are this base plus the position, so the literal is checked first.
        // If the hash changed, this line would say so before the id comparisons fail.
        QCOMPARE(CalendarNotificationService::hashBaseId(QStringLiteral("abc")), 3324);
        // Collects the expected ids in rising order for the final list comparison, which catches
        // extra reminders as well as absent ones. For a row with no slots the loop does nothing
        // and that comparison demands an empty schedule.
        QList<int> wanted;
        for (const auto &[position, time] : expected) {
            wanted << 3324 + position;
            QCOMPARE(n->nextFiringOf(3324 + position), time.toUTC());
        }
        QCOMPARE(calendarIds(n), wanted);
    }

    void contentOfAReminder()
    {
        const CalendarEvent exam = reminderEvent(QStringLiteral("abc"), "prova", "2026-06-15", "2026-06-15");
        KELVRA_AWAIT(scheduled, CalendarNotificationService::instance().scheduleEventNotifications(exam));
        auto *n = NotificationService::instance().notifications();
        // Position 1 of an exam is the reminder three days before, which is why the title and body
        // checked below speak of 3 dias. From 1 March all four exam slots are still ahead, so ids
        // 3324 to 3327 are in use at this point.
        const auto content = n->scheduledContent(3324 + 1);
        QVERIFY(content);
        QCOMPARE(content->channelKey, QStringLiteral("calendar_reminders"));
        QCOMPARE(content->title, QStringLiteral("⚠️ OBF — Prova em 3 dias!"));
        QCOMPARE(content->body, QStringLiteral("Só faltam 3 dias para a prova. Revise o conteúdo!"));
        QCOMPARE(content->payload, (NotificationPayload{{"action", "open_calendar"}, {"event_id", "abc"}}));
        QCOMPARE(content->category, QStringLiteral("reminder"));
        QVERIFY(!content->wakeUpScreen);
        QVERIFY(n->scheduleOf(3324 + 1)->allowWhileIdle);

        // Without a nested olympiad the title names the event.
        const CalendarEvent bare = reminderEvent(QStringLiteral("abc"), "resultado", "2026-09-08", "2026-09-08", false);
        KELVRA_AWAIT(again, CalendarNotificationService::instance().scheduleEventNotifications(bare));
        QCOMPARE(n->scheduledContent(3324 + 3)->title, QStringLiteral("🏆 Olimpíada de Teste — Resultado disponível hoje!"));
        // Scheduling again replaced the exam's set: one set remains.
        QCOMPARE(calendarIds(n), (QList<int>{3327}));
        QCOMPARE(CalendarNotificationService::hashBaseId(QString()), 3044);
    }

    void collidingBasesKeepBothSets()
    {
        const QString first = QStringLiteral("ev-0");
        const int base = CalendarNotificationService::hashBaseId(first);
        QString second;
        // Searches ev-1, ev-2 and so on for the first id whose hash lands on the same base as
        // ev-0. The ids are found at run time, so the test does not depend on a known colliding
        // pair.
        for (int i = 1; second.isEmpty(); ++i) {
            const QString id = QStringLiteral("ev-%1").arg(i);
            if (CalendarNotificationService::hashBaseId(id) == base)
                second = id;
        }
        auto &service = CalendarNotificationService::instance();
        const CalendarEvent a = reminderEvent(first, "inscricao", "2026-03-10", "2026-03-20");
        const CalendarEvent b = reminderEvent(second, "inscricao", "2026-04-10", "2026-04-20");
        KELVRA_AWAIT(sa, service.scheduleEventNotifications(a));
        KELVRA_AWAIT(sb, service.scheduleEventNotifications(b));
        KELVRA_AWAIT(sa2, service.scheduleEventNotifications(a)); // re-scheduling keeps its base
        auto *n = NotificationService::instance().notifications();
        // Two inscriptions of four slots each make 8. Had the second event taken the base of the
        // first, its ids would have replaced them and 4 would remain; had the repeated scheduling
        // of the first moved it, its id at the old base would be missing below.
        QCOMPARE(calendarIds(n).size(), 8);
        QCOMPARE(CalendarNotificationService::baseIdOf(first), base);
        const int moved = CalendarNotificationService::baseIdOf(second);
        // The event that comes second moves on by one block of four ids, so 3324 would become
        // 3328. The last base is 5996: one step further is 6000, which is past the end, and the
        // search wraps to 2000.
        QCOMPARE(moved, base + 4 > 5996 ? 2000 : base + 4);
        QCOMPARE(n->scheduledContent(moved)->payload.value(QStringLiteral("event_id")), second);
        QCOMPARE(n->scheduledContent(base)->payload.value(QStringLiteral("event_id")), first);
        // Turning the first off frees its base and leaves the second's set alone.
        KELVRA_AWAIT(ca, service.cancelEventNotifications(a));
        QCOMPARE(calendarIds(n).size(), 4);
        QVERIFY(n->isScheduled(moved));
        // Cancelling the first event must not send the second back to its hash base. Its reminders
        // are scheduled under the moved ids, and a later cancel has to look for them there.
        QCOMPARE(CalendarNotificationService::baseIdOf(second), moved);
        KELVRA_AWAIT(cb, service.cancelEventNotifications(b));
        QVERIFY(calendarIds(n).isEmpty());
    }

    void permission()
    {
        auto &service = CalendarNotificationService::instance();
        // Two separate switches: whether notifications are allowed now, and whether the user would
        // agree when asked. With both off, scheduling leaves nothing behind and a request is
        // refused.
        m_presenter->allowed = false;
        m_presenter->grantsOnRequest = false;
        const CalendarEvent e = reminderEvent(QStringLiteral("abc"), "prova", "2026-06-15", "2026-06-15");
        KELVRA_AWAIT(nothing, service.scheduleEventNotifications(e));
        QVERIFY(calendarIds(NotificationService::instance().notifications()).isEmpty());
        KELVRA_AWAIT(refused, service.requestPermission());
        QVERIFY(!refused.value());
        QCOMPARE(m_presenter->permissionRequests, 1);
        m_presenter->grantsOnRequest = true;
        KELVRA_AWAIT(granted, service.requestPermission());
        QVERIFY(granted.value());
        KELVRA_AWAIT(already, service.requestPermission());
        QVERIFY(already.value());
        // Three calls to requestPermission() but two requests: the refused one and the granted
        // one. Once permission is held the third call answers true without asking the presenter
        // again.
        QCOMPARE(m_presenter->permissionRequests, 2);
    }

    void subscriptionsAreAStoredSet()
    {
        CalendarNotificationRepository repository;
        QVERIFY(repository.loadSubscriptions().isEmpty());
        repository.saveSubscriptions({QStringLiteral("b"), QStringLiteral("a")});
        // Saved as b, a and compared as a set, so the order in which the ids are stored does not
        // matter to this check.
        QCOMPARE(repository.loadSubscriptions(), (QSet<QString>{"a", "b"}));
        repository.saveSubscriptions({});
        // Reads the settings key directly, past the repository, to show that saving an empty set
        // leaves no old ids behind under that key.
        QCOMPARE(AppStorage::settings().getStringList(QStringLiteral("calendar_notif_subscriptions")), QStringList());
    }

    void signOutCancelsEveryCalendarReminder()
    {
        const QString email = LocalSession::email("calendario");
        QVERIFY(!m_session.signUp(email).isEmpty());
        auto &service = CalendarNotificationService::instance();
        KELVRA_AWAIT(a, service.scheduleEventNotifications(reminderEvent(QStringLiteral("abc"), "prova", "2026-06-15", "2026-06-15")));
        KELVRA_AWAIT(b, service.scheduleEventNotifications(reminderEvent(QStringLiteral("xyz"), "inscricao", "2026-03-10", "2026-03-20")));
        auto *n = NotificationService::instance().notifications();
        // A notification of another feature, with an id outside the calendar range. It is there to
        // show that sign-out cancels by range and does not clear the whole schedule.
        NotificationContent other;
        other.id = NotificationIds::weeklyRecap;
        other.channelKey = NotificationService::channels().first().key;
        other.title = QStringLiteral("Outro aviso");
        QVERIFY(n->create(other, NotificationSchedule::weekly(7, QTime(18, 0))));
        // On 1 March both events have all their slots ahead, four for the exam and four for the
        // inscription. The weekly recap is scheduled too but is left out by calendarIds().
        QCOMPARE(calendarIds(n).size(), 8);
        QVERIFY(m_session.signOut());
        QVERIFY(calendarIds(n).isEmpty());
        QVERIFY(n->isScheduled(NotificationIds::weeklyRecap));
    }

private:
    LocalSession m_session;
    std::unique_ptr<RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<ScopedSeam<NotificationPresenter>> m_seam;
};

KELVRA_TEST_CLASS(TestCalendarReminders)
#include "tst_calendar_reminders.moc"
