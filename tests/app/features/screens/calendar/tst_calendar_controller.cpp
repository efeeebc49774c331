// The calendar controller on the in-process backend with a fixture calendar, a fixed
// clock and manual timers: filters and derived lists as a table, the one cooldown, load
// errors keeping the events, reminders armed after the load, the toggle's outcomes and
// the toasts of the bell.

#include "core/utils/study_day.h"
#include "core/router/app_router.h"
#include "core/services/cloudflare_service.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "features/screens/calendar/controllers/calendar_controller.h"
#include "features/screens/calendar/controllers/calendar_notification_toggle.h"
#include "features/screens/calendar/repositories/calendar_notification_repository.h"
#include "features/screens/calendar/services/calendar_notification_service.h"
#include "platform/async/clock.h"
#include "platform/system/haptics.h"
#include "platform/system/local_notifications.h"
#include "platform/system/notification_presenter.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// Checks the calendar controller together with the services it reaches. The local backend serves
// fixtureCalendar, a recording presenter stands in for the computer's notifications, and time
// moves only through the fixed clock and the manual timers. init sets these up before a test row,
// because a controller starts loading as soon as it is made. The tests wait for isLoading to
// clear, then filter, refresh or press the bell, and compare event ids, stored subscriptions,
// scheduled ids or toasts. The expected lists depend on where the fixture's dates lie around 15
// June 2026.
Json olympiadA()
{
    return Json{{"id", "ol-a"}, {"name", "Olimpíada A"}, {"short_name", "OBA"}, {"slug", "a"}};
}
Json olympiadB()
{
    return Json{{"id", "ol-b"}, {"name", "Olimpíada B"}, {"short_name", "OBF"}, {"slug", "b"}};
}

// A null olympiad gives a row with the id ol-c but no olympiad object, the case of an event that
// belongs to no known olympiad. The id doubles as the title, so a failed comparison names the
// event.
Json controllerRow(const char *id, const Json &olympiad, const char *type, const char *start, const char *end)
{
    const QString olympiadId = olympiad.is_null() ? QStringLiteral("ol-c") : readString(olympiad, "id");
    return Json{{"id", id}, {"olympiad_id", olympiadId}, {"olympiads", olympiad}, {"year", 2026}, {"type", type},
                {"title", id}, {"start_date", start}, {"end_date", end}, {"all_day", true}};
}

// Today is 15 June 2026.
Json fixtureCalendar()
{
    // Around 15 June, A1, B1 and C1 are running, B3 falls on the day itself, A3 is over, and B2
    // and A2 are still to come. 2027 is there but empty, so all seven events come from 2026.
    return Json{{"2026", Json::array({controllerRow("A1", olympiadA(), "inscricao", "2026-06-01", "2026-06-25"),
                                      controllerRow("A2", olympiadA(), "prova", "2026-07-10", "2026-07-10"),
                                      controllerRow("A3", olympiadA(), "resultado", "2026-06-10", "2026-06-10"),
                                      controllerRow("B1", olympiadB(), "inscricao", "2026-06-10", "2026-06-17"),
                                      controllerRow("B2", olympiadB(), "prova", "2026-06-20", "2026-06-20"),
                                      controllerRow("B3", olympiadB(), "gabarito", "2026-06-15", "2026-06-15"),
                                      controllerRow("C1", Json(nullptr), "outro", "2026-05-01", "2026-06-30")})},
                {"2027", Json::array()}};
}

// Keeps the order of the events, so comparing the ids checks the sorting as well as the choice.
QStringList controllerIds(const QList<CalendarEvent> &events)
{
    QStringList ids;
    for (const CalendarEvent &e : events)
        ids << e.id();
    return ids;
}

// No event becomes an empty string, which lets the data table write it as QString().
QString idOf(const std::optional<CalendarEvent> &e)
{
    return e ? e->id() : QString();
}

// Tells the two kinds of feedback apart: the bell tests expect the medium impact for turning on
// and the click for turning off. A plain vibrate is not counted.
class RecordingCalendarHaptics final : public system::Haptics {
public:
    int medium = 0;
    int clicks = 0;
    void mediumImpact() override { ++medium; }
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
};

// Copied from a card at the moment it is shown, so the checks do not need the card to live on.
struct ToastSeen {
    QString title;
    QString message;
    ui::ToastKind kind;
};

} // namespace

using TypeFilter = std::optional<CalendarEventType>;
// Lets a data column hold an optional type. Qt wants this declaration outside any namespace.
Q_DECLARE_METATYPE(TypeFilter)

class TestCalendarController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Fixed before the session and the services start, so they all read the same day. Noon
        // lies well away from both midnights.
        Clock::setFixed(StudyDay::wallTime(QDate(2026, 6, 15), QTime(12, 0)).toUTC());
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        // The service is shared by the whole process while the backend belongs to this test, so
        // its address is set anew each time.
        CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        // Has to be in place before a test makes a controller, whose constructor sends the first
        // load.
        QCOMPARE(test::callControl(base(), "PUT", QStringLiteral("/__test/edge/calendar"), fixtureCalendar()).status, 204);
        m_presenter = std::make_unique<system::RecordingNotificationPresenter>();
        // Installed before NotificationService::init, so that the service starts on the recorder
        // and not on the computer's own notifications.
        m_seam = std::make_unique<system::ScopedSeam<system::NotificationPresenter>>(*m_presenter);
        KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
        m_timers = std::make_unique<test::ManualTimers>(true);
    }
    void cleanup()
    {
        // The timers go while the session is still up, the seam goes before the presenter it
        // points to, and the real clock comes back last.
        m_timers.reset();
        m_session.stop();
        m_seam.reset();
        m_presenter.reset();
        Clock::reset();
    }

    void derivedLists_data()
    {
        QTest::addColumn<TypeFilter>("type");
        QTest::addColumn<QString>("olympiad");
        QTest::addColumn<QStringList>("now");
        QTest::addColumn<QStringList>("upcoming");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QStringList>("inscriptions");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QStringList>("onDay");

        // Running and upcoming events are ordered by start: C1 in May, A1 on 1 June, B1 on the
        // 10th, B3 on the 15th, then B2 and A2. A3 ended on 10 June and is left out. The next
        // event may already be running, hence C1. Open inscriptions are ordered by their end, so
        // B1, closing on the 17th, stands before A1, closing on the 25th.
        QTest::newRow("no filter") << TypeFilter() << QString() << QStringList{"C1", "A1", "B1", "B3"}
                                   << QStringList{"C1", "A1", "B1", "B3", "B2", "A2"} << "C1" << "B2"
                                   << QStringList{"B1", "A1"} << QDate(2026, 6, 10) << QStringList{"C1", "A1", "A3", "B1"};
        // No exam takes place today, so nothing is running, and the next event and the next exam
        // are the same one.
        QTest::newRow("exams") << TypeFilter(CalendarEventType::prova) << QString() << QStringList{}
                               << QStringList{"B2", "A2"} << "B2" << "B2" << QStringList{} << QDate(2026, 6, 20)
                               << QStringList{"B2"};
        // A3 is missing from the upcoming events but still listed on 10 June: a day shows its
        // events even when they are over.
        QTest::newRow("olympiad A") << TypeFilter() << "ol-a" << QStringList{"A1"} << QStringList{"A1", "A2"} << "A1"
                                    << "A2" << QStringList{"A1"} << QDate(2026, 6, 10) << QStringList{"A1", "A3"};
        // Both filters apply together: the type drops A1 and A3, the olympiad drops B2, and only
        // A2 is left. Nothing on 10 June passes both.
        QTest::newRow("exams of A") << TypeFilter(CalendarEventType::prova) << "ol-a" << QStringList{}
                                    << QStringList{"A2"} << "A2" << "A2" << QStringList{} << QDate(2026, 6, 10)
                                    << QStringList{};
        // There is no next exam although B2 lies ahead, because nextExam obeys the type filter
        // too. 17 June is the last day of B1, so the end date counts as part of the event.
        QTest::newRow("inscriptions of B") << TypeFilter(CalendarEventType::inscricao) << "ol-b" << QStringList{"B1"}
                                           << QStringList{"B1"} << "B1" << QString() << QStringList{"B1"}
                                           << QDate(2026, 6, 17) << QStringList{"B1"};
    }

    void derivedLists()
    {
        QFETCH(TypeFilter, type);
        QFETCH(QString, olympiad);
        QFETCH(QStringList, now);
        QFETCH(QStringList, upcoming);
        QFETCH(QString, next);
        QFETCH(QString, exam);
        QFETCH(QStringList, inscriptions);
        QFETCH(QDate, day);
        QFETCH(QStringList, onDay);
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        QCOMPARE(c.events().size(), 7);
        // Opened before the filters are set, so the check below can tell whether setting one
        // closes it.
        c.openEvent(c.events().first());
        if (type)
            c.toggleFilter(type);
        if (!olympiad.isEmpty())
            c.toggleOlympiad(olympiad);
        // Only the row without filters leaves the event open.
        QCOMPARE(c.openedEvent().has_value(), !type && olympiad.isEmpty());
        QCOMPARE(controllerIds(c.happeningNow()), now);
        QCOMPARE(controllerIds(c.upcomingEvents()), upcoming);
        QCOMPARE(idOf(c.nextEvent()), next);
        QCOMPARE(idOf(c.nextExam()), exam);
        QCOMPARE(controllerIds(c.openInscriptions()), inscriptions);
        // Asked for 18:00, while the events carry dates without a time: the match has to be by
        // day, not by instant.
        QCOMPARE(controllerIds(c.getEventsForDay(StudyDay::wallTime(day, QTime(18, 0)))), onDay);
        // Unfiltered whatever the filters say.
        QCOMPARE(c.allEvents().size(), 7);
        // Counted over the whole calendar, so both olympiads show three events in every row,
        // whatever is filtered. C1 has no olympiad and adds no option.
        const QList<OlympiadTally> options = c.olympiadOptions();
        QCOMPARE(options.size(), 2);
        QCOMPARE(options[0].olympiad.shortName, QStringLiteral("OBA"));
        QCOMPARE(options[0].count, 3);
        QCOMPARE(options[1].olympiad.shortName, QStringLiteral("OBF"));
        QCOMPARE(options[1].count, 3);
    }

    // Choosing another value replaces the filter and choosing the same one again removes it. Each
    // change that touches the filters or the day also has to close the opened event, so an event
    // is opened again before each of those checks.
    void filtersToggleAndClear()
    {
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        c.toggleFilter(CalendarEventType::prova);
        QVERIFY(c.typeFilter() == CalendarEventType::prova);
        c.toggleFilter(CalendarEventType::inscricao);
        QVERIFY(c.typeFilter() == CalendarEventType::inscricao);
        c.toggleFilter(CalendarEventType::inscricao);
        QVERIFY(!c.typeFilter());
        c.toggleOlympiad(QStringLiteral("ol-a"));
        // Opened between the two toggles, so it is the removal of the filter that has to close it.
        c.openEvent(c.events().first());
        c.toggleOlympiad(QStringLiteral("ol-a"));
        QVERIFY(!c.olympiadFilter());
        QVERIFY(!c.openedEvent());
        c.toggleFilter(CalendarEventType::prova);
        c.toggleOlympiad(QStringLiteral("ol-b"));
        c.openEvent(c.events().first());
        c.clearFilters();
        QVERIFY(!c.typeFilter() && !c.olympiadFilter() && !c.openedEvent());
        c.openEvent(c.events().first());
        const QDateTime picked = StudyDay::wallTime(QDate(2026, 7, 10), QTime(9, 0));
        // The selected day is kept as the exact date and time passed in, not cut to midnight.
        c.selectDay(picked, picked);
        QCOMPARE(c.selectedDay(), picked);
        QVERIFY(!c.openedEvent());
    }

    void oneCooldownAndErrorsKeepEvents()
    {
        CalendarController c(*m_timers);
        // The first load has started the throttle, but the controller shows no countdown until a
        // refresh is refused.
        QCOMPARE(int(c.cooldownSeconds()), 0);
        QTRY_VERIFY(!c.isLoading());
        const QStringList loaded = controllerIds(c.events());
        // The throttle lasts 30 s from the load, and advancing the timers counts against it: after
        // 5 s, 25 are left.
        m_timers->advance(5000);
        KELVRA_AWAIT(limited, c.refresh());
        QCOMPARE(int(c.cooldownSeconds()), 25);
        // A refused refresh is not a load error, and it leaves the events alone.
        QVERIFY(!c.error());
        QCOMPARE(controllerIds(c.events()), loaded);
        m_timers->advance(2000);
        QCOMPARE(int(c.cooldownSeconds()), 23);
        KELVRA_AWAIT(again, c.refresh()); // a second limit joins the running countdown
        QCOMPARE(int(c.cooldownSeconds()), 23);
        // With two countdowns running, one second would take off two; 23 goes to 22, so there is
        // just one.
        m_timers->advance(1000);
        QCOMPARE(int(c.cooldownSeconds()), 22);
        QSignalSpy changed(&c, &CalendarController::changed);
        // One signal a second, from 22 down to 0, makes 22.
        m_timers->advance(22'000);
        QCOMPARE(int(c.cooldownSeconds()), 0);
        QCOMPARE(changed.count(), 22);
        // Nothing may tick on after zero: five more seconds add no signal.
        m_timers->advance(5000);
        QCOMPARE(changed.count(), 22);

        // The throttle is over: a refresh goes out and fails; the events stay.
        QCOMPARE(test::callControl(base(), "POST", QStringLiteral("/__test/failures"),
                                   Json{{"path", "/edge/calendar"}, {"count", 2}, {"status", 503}})
                     .status,
                 204);
        // By now 35 s have passed since the load (5 + 2 + 1 + 22 + 5), more than the 30 of the
        // throttle, so this refresh reaches the backend and meets the failure.
        KELVRA_AWAIT(failed, c.refresh());
        QCOMPARE(c.error().value_or(QString()), QString::fromUtf8(CalendarController::kLoadError));
        QCOMPARE(controllerIds(c.events()), loaded);
        // A failed load has to clear the flag as well, since a load asked for while it is set is
        // dropped.
        QVERIFY(!c.isLoading());
    }

    // The throttle outlives the controller that started it. The second controller takes over what
    // is left, 30 - 12 = 18 s, and counts it down itself, without a refresh being pressed.
    void cooldownLeftByAnEarlierScreen()
    {
        {
            // The inner block destroys this controller before the time moves on, as when its
            // screen is left.
            CalendarController first(*m_timers);
            QTRY_VERIFY(!first.isLoading());
        }
        m_timers->advance(12'000);
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        QCOMPARE(int(c.cooldownSeconds()), 18);
        m_timers->advance(1000);
        QCOMPARE(int(c.cooldownSeconds()), 17);
    }

    void secondLoadDuringALoadIsDropped()
    {
        CalendarController c(*m_timers);
        QVERIFY(c.isLoading());
        QSignalSpy changed(&c, &CalendarController::changed);
        // The second load returns without ever suspending and without a signal, because the one
        // begun by the constructor is still running. That first load then ends as usual.
        auto dropped = test::startTask(c.loadEvents());
        QVERIFY(dropped.finished());
        QCOMPARE(changed.count(), 0);
        QTRY_VERIFY(!c.isLoading());
    }

    void subscribedRemindersAreArmedAfterTheLoad()
    {
        // Stored before a controller exists, as if left by an earlier run. A2 lies ahead, A3 is
        // over, and no event has the id gone.
        CalendarNotificationRepository().saveSubscriptions({QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("gone")});
        auto *n = NotificationService::instance().notifications();
        {
            // Events from the network.
            CalendarController c(*m_timers);
            QTRY_VERIFY(!c.isLoading());
            // An id without an event stays among the subscriptions; loading does not prune the
            // set.
            QCOMPARE(c.subscriptions().size(), 3);
            QCOMPARE(calendarIds(n), armedFor(QStringLiteral("A2")));
            QCOMPARE(c.activeRemindersCount(), 1); // A3 has ended
        }
        // Cancels the scheduled notices but leaves the subscription stored, so the next controller
        // has to arm them itself and cannot pass on what the first one left. The event is built
        // again from its row because the first controller is gone.
        KELVRA_AWAIT(cancelled, CalendarNotificationService::instance().cancelEventNotifications(
                                    CalendarEvent::fromJson(controllerRow("A2", olympiadA(), "prova", "2026-07-10", "2026-07-10"))));
        QVERIFY(calendarIds(n).isEmpty());
        // Events from the cache.
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        QCOMPARE(calendarIds(n), armedFor(QStringLiteral("A2")));
    }

    void toggleOutcomes()
    {
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        auto *n = NotificationService::instance().notifications();
        const CalendarEvent exam = find(c, "A2");
        KELVRA_AWAIT(on, c.toggleNotification(exam));
        QCOMPARE(on.value(), CalendarNotificationToggleResult::enabled);
        QVERIFY(c.isNotificationEnabled(QStringLiteral("A2")));
        // Read through a new repository, so this checks what was stored and not the controller's
        // own set.
        QCOMPARE(CalendarNotificationRepository().loadSubscriptions(), (QSet<QString>{"A2"}));
        QCOMPARE(calendarIds(n), armedFor(QStringLiteral("A2")));
        QCOMPARE(c.activeRemindersCount(), 1);

        // An event that is over can still be marked: the toggle reports enabled and stores it, but
        // it schedules nothing and does not count as an active reminder.
        const CalendarEvent ended = find(c, "A3");
        KELVRA_AWAIT(endedOn, c.toggleNotification(ended));
        QCOMPARE(endedOn.value(), CalendarNotificationToggleResult::enabled);
        QCOMPARE(CalendarNotificationRepository().loadSubscriptions(), (QSet<QString>{"A2", "A3"}));
        QCOMPARE(calendarIds(n), armedFor(QStringLiteral("A2"))); // nothing for the ended one
        QCOMPARE(c.activeRemindersCount(), 1);

        // Turning A2 off removes its notices and its subscription only; A3 stays marked.
        KELVRA_AWAIT(off, c.toggleNotification(exam));
        QCOMPARE(off.value(), CalendarNotificationToggleResult::disabled);
        QVERIFY(calendarIds(n).isEmpty());
        QCOMPARE(CalendarNotificationRepository().loadSubscriptions(), (QSet<QString>{"A3"}));

        // Notifications switched off: turning on asks and is refused; turning off never asks.
        m_presenter->allowed = false;
        // Both flags are needed: the first says that notifications are off now, this one that
        // asking will not turn them on.
        m_presenter->grantsOnRequest = false;
        QSignalSpy changed(&c, &CalendarController::changed);
        KELVRA_AWAIT(refused, c.toggleNotification(find(c, "B2")));
        QCOMPARE(refused.value(), CalendarNotificationToggleResult::permissionDenied);
        QCOMPARE(c.subscriptions(), (QSet<QString>{"A3"}));
        QCOMPARE(CalendarNotificationRepository().loadSubscriptions(), (QSet<QString>{"A3"}));
        // A refusal leaves no trace: no signal, no subscription in memory or in the store, just
        // the one request.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_presenter->permissionRequests, 1);
        KELVRA_AWAIT(quietOff, c.toggleNotification(ended));
        QCOMPARE(quietOff.value(), CalendarNotificationToggleResult::disabled);
        // Still the one request from before, so turning off went through without asking.
        QCOMPARE(m_presenter->permissionRequests, 1);
        QVERIFY(c.subscriptions().isEmpty());
    }

    // The column twice presses the bell once beforehand, so that the press under test turns the
    // reminder off. The last two columns are the expected haptics: a medium impact when turned on,
    // a click when turned off, none when refused.
    void bellToasts_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("medium");
        QTest::addColumn<int>("clicks");
        // The kind travels as an int, so the enum needs no metatype of its own for the data table.
        const int info = int(ui::ToastKind::Info);
        QTest::newRow("exam on") << "A2" << true << false << "Pode deixar"
                                 << "Te aviso 7, 3 e 1 dia antes, e no dia da prova." << info << 1 << 0;
        QTest::newRow("inscription on")
            << "A1" << true << false << "Pode deixar"
            << "Te aviso quando abrir, 3 dias antes de fechar, na véspera e no último dia." << info << 1 << 0;
        QTest::newRow("result on") << "A3" << true << false << "Pode deixar" << "Te aviso no dia em que sair o resultado."
                                   << info << 1 << 0;
        // An answer key can be marked, but its type sends no notices, so the toast says so instead
        // of promising dates.
        QTest::newRow("answer key marked") << "B3" << true << false << "Evento marcado"
                                           << "Datas desse tipo não geram aviso, mas o evento fica marcado no calendário."
                                           << info << 1 << 0;
        QTest::newRow("off") << "A2" << true << true << "Lembrete desligado" << "Não te aviso mais sobre esse." << info << 0
                             << 1;
        QTest::newRow("refused") << "A2" << false << false << "Preciso da permissão"
                                 << "Libera notificação do Kelvra nos ajustes do aparelho e tenta de novo."
                                 << int(ui::ToastKind::Warning) << 0 << 0;
        // No notification service on this computer: no settings to send the student to.
        QTest::newRow("no service") << "A2" << false << false << "Sem notificações neste computador"
                                    << "Este computador não tem um serviço de notificações, então não dá pra te lembrar "
                                       "por aqui. O calendário continua com todas as datas."
                                    << int(ui::ToastKind::Warning) << 0 << 0;
    }

    void bellToasts()
    {
        QFETCH(QString, event);
        QFETCH(bool, allowed);
        QFETCH(bool, twice);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, kind);
        QFETCH(int, medium);
        QFETCH(int, clicks);
        RecordingCalendarHaptics haptics;
        system::ScopedSeam<system::Haptics> hapticsSeam(haptics);
        CalendarController c(*m_timers);
        QTRY_VERIFY(!c.isLoading());
        // Set only once the load is over, so the permission matters for the presses alone.
        m_presenter->allowed = allowed;
        m_presenter->grantsOnRequest = false;
        // Decided by the row's tag: only the row called "no service" runs without one, so renaming
        // that row would change what it tests.
        m_presenter->service = QByteArray(QTest::currentDataTag()) != "no service";
        if (twice) {
            // Goes straight to the controller, past the handler, so it adds no toast and no
            // haptics to the counts below.
            KELVRA_AWAIT(first, c.toggleNotification(find(c, event.toLatin1().constData())));
        }
        QWidget window;
        window.resize(800, 600);
        window.show();
        QList<ToastSeen> seen;
        ui::ToastPresenter *toasts = ui::ToastPresenter::of(&window);
        // The signal carries only an id. The card is looked up at once and its texts are copied,
        // since it may be gone by the time they are compared.
        connect(toasts, &ui::ToastPresenter::shown, this, [&](quint64 id) {
            if (ui::ToastCard *card = toasts->card(id))
                seen.append({card->toast().title, card->toast().message, card->toast().kind});
        });
        KELVRA_AWAIT(toggled, handleCalendarNotificationToggle(&window, &c, find(c, event.toLatin1().constData())));
        // Polled for a size of exactly one, so the press has to give one toast.
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen[0].title, title);
        QCOMPARE(seen[0].message, message);
        QCOMPARE(int(seen[0].kind), kind);
        QCOMPARE(haptics.medium, medium);
        QCOMPARE(haptics.clicks, clicks);
        if (!m_presenter->service) {
            // Nothing was asked of a service that is not there, nothing was marked, and a
            // second press replaces the notice instead of piling a second one on it.
            QCOMPARE(m_presenter->permissionRequests, 0);
            QVERIFY(!c.isNotificationEnabled(event));
            KELVRA_AWAIT(again, handleCalendarNotificationToggle(&window, &c, find(c, event.toLatin1().constData())));
            // The log holds both presses, while the count below looks at what is still on the
            // window.
            QTRY_COMPARE(seen.size(), 2);
            int shown = 0;
            // A replaced card may still be a child of the window, so only visible ones with this
            // message count.
            for (ui::ToastCard *card : window.findChildren<ui::ToastCard *>())
                shown += card->isVisible() && card->toast().message == message ? 1 : 0;
            QCOMPARE(shown, 1);
        }
    }

private:
    [[nodiscard]] QUrl base() const { return m_session.backend().baseUrl(); }
    // Returns a copy, so the event stays usable when the controller's list changes. An id missing
    // from the fixture ends the whole run at qFatal; the return after it is there for the
    // compiler.
    static CalendarEvent find(const CalendarController &c, const char *id)
    {
        for (const CalendarEvent &e : c.events())
            if (e.id() == QLatin1String(id))
                return e;
        qFatal("no event %s", id);
        return c.events().first();
    }
    // Keeps only the ids in the calendar's range, so notices scheduled by other features do not
    // disturb the comparison. The order is that of scheduledIds, and armedFor has to match it.
    static QList<int> calendarIds(system::LocalNotifications *n)
    {
        QList<int> out;
        for (int id : n->scheduledIds())
            if (NotificationIds::calendar.contains(id))
                out << id;
        return out;
    }
    // The ids an exam on 10 July schedules from 15 June: all four positions.
    static QList<int> armedFor(const QString &id)
    {
        // The four notices take consecutive ids from the event's base. For an exam on 10 July they
        // fall 7, 3 and 1 day before and on the day, that is on 3, 7, 9 and 10 July, all later
        // than 15 June, so none is skipped.
        const int b = CalendarNotificationService::baseIdOf(id);
        return {b, b + 1, b + 2, b + 3};
    }

    LocalSession m_session;
    // Declared before the seam that points to it, so it is also destroyed after the seam.
    std::unique_ptr<system::RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<system::ScopedSeam<system::NotificationPresenter>> m_seam;
    std::unique_ptr<test::ManualTimers> m_timers;
};

KELVRA_TEST_CLASS(TestCalendarController)
#include "tst_calendar_controller.moc"
