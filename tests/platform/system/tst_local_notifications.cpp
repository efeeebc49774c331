// The notification scheduler over the recording back end with a fixed clock: the
// schedule file across restarts, past one-shots, weekly repeats, daylight saving, and
// what a user's tap, button or dismissal brings back.

#include "platform/async/clock.h"
#include "platform/system/local_notifications.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::system;
using namespace std::chrono_literals;

namespace {

// Drives LocalNotifications with a fixed clock, a schedule file in a temporary folder and a
// presenter that records what it is given. Each test starts at 10:00 in Berlin on Tuesday 10 March
// 2026 with a new folder and presenter; the clock moves only when a test sets it, and fireDue then
// delivers what has come due. Each call of make() builds another scheduler over the same file and
// presenter, which is how a restart is imitated: what the new instance knows about the schedule
// has come from disk.
const QTimeZone kBerlin("Europe/Berlin");

// The one declared channel. Content that names another key is refused by create.
QList<NotificationChannel> channels()
{
    NotificationChannel c;
    c.key = QStringLiteral("smart_notifications");
    c.name = QStringLiteral("Lembretes");
    return {c};
}

NotificationContent content(int id, const QString &title = QStringLiteral("Lembrete"))
{
    NotificationContent c;
    c.id = id;
    c.channelKey = QStringLiteral("smart_notifications");
    c.title = title;
    c.body = QStringLiteral("Corpo");
    c.payload = {{QStringLiteral("action"), QStringLiteral("open_home")}, {QStringLiteral("event_id"), QStringLiteral("e1")}};
    c.category = QStringLiteral("reminder");
    c.buttons = {{QStringLiteral("OPEN"), QStringLiteral("Resolver agora")}};
    return c;
}

// Turns Berlin wall-clock time into the instant the scheduler should compute: 20:00 on 10 March is
// 19:00 UTC, 20:00 on 29 March is 18:00 UTC.
QDateTime berlin(int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), kBerlin).toUTC();
}

} // namespace

class TestLocalNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Without time zone data for Berlin the expected times would be invalid, so stop here
        // instead of comparing them.
        QVERIFY(kBerlin.isValid());
        m_dir = std::make_unique<QTemporaryDir>();
        m_presenter = std::make_unique<RecordingNotificationPresenter>();
        Clock::setFixed(berlin(2026, 3, 10, 10));
    }
    void cleanup()
    {
        // The fixed time is set through a static call and would otherwise outlast this test.
        Clock::reset();
        m_presenter.reset();
        m_dir.reset();
    }

    void entriesSurviveARestart()
    {
        {
            // The inner scope destroys this scheduler before the next one reads the file. No event
            // loop turn comes between, so the schedule must be on disk once the destructor is
            // done.
            auto n = make();
            NotificationContent rich = content(260, QStringLiteral("Não perde a ofensiva"));
            rich.summary = QStringLiteral("🍅 Sessão 1/4");
            rich.ticker = QStringLiteral("✅ Pomodoro concluído!");
            // Half transparent, with the top bit set: the value is above the largest signed 32-bit
            // int, so the check after the restart shows that all 32 bits are kept.
            rich.color = 0x80F97316;
            rich.progress = 40;
            rich.autoDismiss = false;
            rich.buttons.append({QStringLiteral("dismiss"), QStringLiteral("Dispensar"), false});
            QVERIFY(n->create(rich, NotificationSchedule::at(QDate(2026, 3, 10), QTime(20, 0))));
            // Day 7 is Sunday, with Monday as 1, as in QDate.
            auto weekly = NotificationSchedule::weekly(7, QTime(18, 0));
            weekly.allowWhileIdle = true;
            QVERIFY(n->create(content(202), weekly));
            QVERIFY(n->create(content(5), NotificationSchedule::at(QDate(2026, 3, 11), QTime(8, 0))));
            n->cancelSchedule(5);
        }
        auto again = make();
        // Ids come back in ascending order although 260 was created first; 5 stays away because
        // its cancellation was saved too.
        QCOMPARE(again->scheduledIds(), (QList<int>{202, 260}));
        const auto c = again->scheduledContent(260);
        QVERIFY(c);
        QCOMPARE(c->title, QStringLiteral("Não perde a ofensiva"));
        QCOMPARE(c->payload, content(260).payload);
        QCOMPARE(c->buttons, (QList<NotificationButton>{content(260).buttons.constFirst(),
                                                        {QStringLiteral("dismiss"), QStringLiteral("Dispensar"), false}}));
        QCOMPARE(c->summary, QStringLiteral("🍅 Sessão 1/4"));
        QCOMPARE(c->ticker, QStringLiteral("✅ Pomodoro concluído!"));
        QCOMPARE(c->color, std::optional<QRgb>(0x80F97316));
        QCOMPARE(c->progress, std::optional<int>(40));
        QVERIFY(!c->autoDismiss && !c->ongoing);
        // What an older build wrote, without these keys, reads with the defaults.
        const auto older = NotificationContent::fromJson(Json::parse(R"({"id":7,"channel":"c","title":"t","buttons":[{"key":"k","label":"l"}]})"));
        QVERIFY(older && older->autoDismiss && older->buttons.constFirst().opensApp && !older->color && !older->progress);
        QCOMPARE(c->category, QStringLiteral("reminder"));
        QCOMPARE(again->nextFiringOf(260), berlin(2026, 3, 10, 20));
        QVERIFY(again->scheduleOf(202)->repeats());
        QVERIFY(again->scheduleOf(202)->allowWhileIdle);
        // The first Sunday after Tuesday the 10th is the 15th.
        QCOMPARE(again->nextFiringOf(202), berlin(2026, 3, 15, 18));
        // Loading a schedule shows nothing by itself.
        QVERIFY(m_presenter->shown.isEmpty());
    }

    // A save killed before QSaveFile's rename leaves "<file>.XXXXXX"; the next start
    // removes it and reads the schedule as it was.
    void leftoversOfInterruptedSavesGoAtStart()
    {
        {
            auto n = make();
            QVERIFY(n->create(content(202), NotificationSchedule::weekly(7, QTime(18, 0))));
        }
        const QString leftover = path() + QStringLiteral(".Zx81pQ");
        QFile f(leftover);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Cut off in the middle of the array: taken for the real schedule, it would lose entry
        // 202.
        f.write("{\"version\": 1, \"entries\": [");
        f.close();
        auto again = make();
        QVERIFY(!QFile::exists(leftover));
        QCOMPARE(again->scheduledIds(), (QList<int>{202}));
    }

    void pastOneShotsAreDropped()
    {
        {
            auto n = make();
            // It is 10:00, so 08:00 today has passed: create returns false and keeps nothing.
            QVERIFY(!n->create(content(220), NotificationSchedule::at(QDate(2026, 3, 10), QTime(8, 0))));
            QVERIFY(n->create(content(221), NotificationSchedule::at(QDate(2026, 3, 10), QTime(11, 0))));
            QVERIFY(n->create(content(222), NotificationSchedule::at(QDate(2026, 3, 11), QTime(8, 0))));
            QCOMPARE(n->scheduledIds(), (QList<int>{221, 222}));
        }
        // Closed over the time of 221: it is not delivered late at the next start.
        Clock::setFixed(berlin(2026, 3, 10, 12));
        auto again = make();
        // Entry 221 was due at 11:00 and it is now 12:00, so it is dropped while loading, before
        // fireDue gets to see it.
        QCOMPARE(again->scheduledIds(), (QList<int>{222}));
        again->fireDue();
        QVERIFY(m_presenter->shown.isEmpty());
        // And the file no longer holds it either.
        auto third = make();
        QCOMPARE(third->scheduledIds(), (QList<int>{222}));
    }

    void dueEntriesFireOnceAndWeeklyOnesComeBack()
    {
        auto n = make();
        QVERIFY(n->create(content(202), NotificationSchedule::weekly(7, QTime(18, 0))));
        QVERIFY(n->create(content(260), NotificationSchedule::at(QDate(2026, 3, 15), QTime(17, 0))));
        QSignalSpy displayed(n.get(), &LocalNotifications::displayed);

        // Exactly the time of 260: an entry is due from its very instant on, not only after it.
        // The weekly one has an hour to go.
        Clock::setFixed(berlin(2026, 3, 15, 17));
        n->fireDue();
        QCOMPARE(displayed.count(), 1);
        QCOMPARE(n->scheduledIds(), (QList<int>{202}));

        Clock::setFixed(berlin(2026, 3, 15, 18, 1));
        n->fireDue();
        // The first call has already moved 202 on to its next Sunday, so a second call at the same
        // time finds nothing due.
        n->fireDue();
        QCOMPARE(displayed.count(), 2);
        QCOMPARE(m_presenter->shown.last().id, 202);
        // Counted from the scheduled time, not from the delivery a minute late: 18:00 on the 22nd,
        // not 18:01.
        QCOMPARE(n->nextFiringOf(202), berlin(2026, 3, 22, 18));

        Clock::setFixed(berlin(2026, 3, 22, 18));
        n->fireDue();
        QCOMPARE(displayed.count(), 3);
        QCOMPARE(n->scheduledIds(), (QList<int>{202}));
    }

    void wallClockTimesHoldAcrossDaylightSaving()
    {
        // Berlin moves from UTC+1 to UTC+2 in the night of 29 March 2026.
        auto n = make();
        QVERIFY(n->create(content(260), NotificationSchedule::at(QDate(2026, 3, 28), QTime(20, 0))));
        QVERIFY(n->create(content(261), NotificationSchedule::at(QDate(2026, 3, 29), QTime(20, 0))));
        QVERIFY(n->create(content(202), NotificationSchedule::weekly(7, QTime(20, 0))));
        // 20:00 at UTC+1 is 19:00 UTC; a day later, at UTC+2, the same wall-clock time is 18:00
        // UTC.
        QCOMPARE(n->nextFiringOf(260), QDateTime(QDate(2026, 3, 28), QTime(19, 0), Qt::UTC));
        QCOMPARE(n->nextFiringOf(261), QDateTime(QDate(2026, 3, 29), QTime(18, 0), Qt::UTC));

        Clock::setFixed(QDateTime(QDate(2026, 3, 22), QTime(19, 0), Qt::UTC)); // Sunday 20:00 winter time
        // The Sundays of the 15th and the 22nd have both come since 202 was created, yet it is
        // shown once: missed repeats are not made up for one by one.
        n->fireDue();
        // Adding 7 times 24 hours would give 19:00 UTC, which is 21:00 in Berlin by then. The next
        // time has to be worked out from the local date and time.
        QCOMPARE(n->nextFiringOf(202), QDateTime(QDate(2026, 3, 29), QTime(18, 0), Qt::UTC)); // 20:00 summer time

        Clock::setFixed(QDateTime(QDate(2026, 3, 29), QTime(17, 59), Qt::UTC));
        // Entry 260 is almost 23 hours late and is still delivered. A running scheduler shows
        // overdue one-shots; they are dropped only when a schedule is loaded.
        n->fireDue();
        QCOMPARE(m_presenter->shown.size(), 2); // 202 of the 22nd, 260 of the 28th
        Clock::setFixed(QDateTime(QDate(2026, 3, 29), QTime(18, 0), Qt::UTC));
        n->fireDue();
        // Both 261 and the weekly 202 fall on this instant, and one call delivers them together.
        QCOMPARE(m_presenter->shown.size(), 4);
    }

    void userActionsComeBackWithThePayload()
    {
        auto n = make();
        QSignalSpy actions(n.get(), &LocalNotifications::actionReceived);
        QSignalSpy dismissals(n.get(), &LocalNotifications::dismissReceived);
        // Without a schedule the notification is shown at once.
        QVERIFY(n->create(content(280)));
        QVERIFY(n->create(content(281)));
        QVERIFY(n->create(content(282)));
        QCOMPARE(m_presenter->visible, (QSet<int>{280, 281, 282}));

        m_presenter->press(280, QStringLiteral("OPEN"));
        m_presenter->tap(281);
        m_presenter->close(282);
        // Taps and buttons share one signal and differ in kind; closing has a signal of its own.
        QCOMPARE(actions.count(), 2);
        const auto button = actions.at(0).at(0).value<NotificationAction>();
        QCOMPARE(button.kind, NotificationAction::Kind::button);
        QCOMPARE(button.buttonKey, QStringLiteral("OPEN"));
        // The presenter reports just an id and a button key, so the scheduler has to find the
        // payload again from the id.
        QCOMPARE(button.payload.value(QStringLiteral("action")), QStringLiteral("open_home"));
        QCOMPARE(button.payload.value(QStringLiteral("event_id")), QStringLiteral("e1"));
        const auto tap = actions.at(1).at(0).value<NotificationAction>();
        QCOMPARE(tap.kind, NotificationAction::Kind::tap);
        QCOMPARE(tap.id, 281);
        QCOMPARE(dismissals.count(), 1);
        QCOMPARE(dismissals.at(0).at(0).value<NotificationAction>().kind, NotificationAction::Kind::dismiss);
        QVERIFY(m_presenter->visible.isEmpty());
    }

    void cancelStopsTheScheduleAndRemovesWhatIsShown()
    {
        auto n = make();
        QVERIFY(n->create(content(260)));
        // The same id is now both on screen and scheduled, and cancel has to clear both.
        QVERIFY(n->create(content(260), NotificationSchedule::at(QDate(2026, 3, 11), QTime(20, 0))));
        n->cancel(260);
        QVERIFY(n->scheduledIds().isEmpty());
        QVERIFY(!m_presenter->visible.contains(260));
        // The scheduler is still alive when make() reads the file below, so the pending save is
        // forced out first.
        n->flush();
        QVERIFY(!make()->isScheduled(260));
    }

    void undeclaredChannelsAndDamagedFilesAreRefused()
    {
        auto n = make();
        auto stray = content(7);
        stray.channelKey = QStringLiteral("nowhere");
        QVERIFY(!n->create(stray));
        QVERIFY(m_presenter->shown.isEmpty());
        // Destroyed before the file is overwritten, so that no save of its own can replace the
        // damaged text.
        n.reset();

        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"entries\": [ {\"content\": {\"id\": 1}");
        file.close();
        auto damaged = make();
        // A file that cannot be parsed counts as an empty schedule, and new entries are still
        // accepted and saved.
        QVERIFY(damaged->scheduledIds().isEmpty());
        QVERIFY(damaged->create(content(9), NotificationSchedule::at(QDate(2026, 3, 12), QTime(9, 0))));
        // Written on the next turn of the event loop.
        QTRY_COMPARE(make()->scheduledIds(), (QList<int>{9}));
    }

private:
    [[nodiscard]] QString path() const { return m_dir->filePath(QStringLiteral("schedule.json")); }
    // The scheduler works on the presenter owned by this class, so it must be gone before
    // cleanup() resets that; the tests keep it in a local variable for this reason. It comes back
    // initialized, with the schedule file already read.
    std::unique_ptr<LocalNotifications> make()
    {
        auto n = std::make_unique<LocalNotifications>(*m_presenter, path(), kBerlin);
        n->initialize(QStringLiteral("icon"), channels(), {});
        return n;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingNotificationPresenter> m_presenter;
};

KELVRA_TEST_CLASS(TestLocalNotifications)
#include "tst_local_notifications.moc"
