// The timer's notifications over the recording back end on a fixed clock: the ongoing and
// the completion contents for each mode, phase and time, the completion scheduled only
// ahead of now, what the buttons and a tap do, the cancels, and a failing back end.

#include "core/router/app_router.h"
#include "core/services/notification_ids.h"
#include "core/services/notification_service.h"
#include "features/screens/timer/services/timer_notification_service.h"
#include "platform/async/clock.h"
#include "platform/system/notification_presenter.h"
#include "support/multi_test.h"
#include "timer_store_fixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::system;
using namespace std::chrono_literals;

namespace {
// Checks the texts, flags and schedule that TimerNotificationService hands to the notification
// back end, which a recording presenter replaces through a ScopedSeam. Each test starts the
// NotificationService again on that presenter and a fixed clock. Ongoing notices are read from
// what the presenter was shown, and completions from the schedule, where they wait until a test
// moves the clock and calls fireDue. The ongoing notification has id 100 and the completion id
// 101, and several checks depend on the two staying apart.
constexpr qint64 kNoLength = -1;
constexpr qint64 kMinuteMs = 60'000;

// Finds the activity for a key used in the tables. An unknown key gives a default-built item, so a
// mistyped row fails on its texts.
ActivityItem activityOf(const QString &key)
{
    // Built by hand to stand for an activity the user added, which the texts must handle without
    // an entry of its own.
    if (key == QLatin1String("xadrez"))
        return {key, QStringLiteral("Xadrez"), QStringLiteral("target"), 0xFF0EA5E9, false};
    for (const ActivityItem &item : ActivityItem::defaults()) {
        if (item.key == key)
            return item;
    }
    return {};
}

// Puts the buttons into one line that a single compare can check, such as "open_timer=Abrir
// cronômetro dismiss=Dispensar(fecha)". The mark "(fecha)" is on buttons that do not open the app.
QString buttonsText(const QList<NotificationButton> &buttons)
{
    QStringList out;
    for (const auto &b : buttons)
        out << b.key + QLatin1Char('=') + b.label + (b.opensApp ? QString() : QStringLiteral("(fecha)"));
    return out.join(QLatin1Char(' '));
}

// Every back-end call fails, as a closed channel or a missing service can.
class FailingPresenter : public NotificationPresenter {
public:
    [[nodiscard]] QString backEndName() const override { return QStringLiteral("failing"); }
    void show(const NotificationContent &, const NotificationChannel &, const QString &) override
    {
        // Thrown as a plain standard exception, so the service has to cope with more than an error
        // type of its own.
        throw std::runtime_error("no notification service");
    }
    void remove(int) override { throw std::runtime_error("no notification service"); }
    // The remaining calls answer quietly; show and remove are the two that throw.
    bool permissionGranted() override { return false; }
    bool requestPermission() override { return false; }
    void setBadge(int) override {}
};
} // namespace

class TestTimerNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_stores = std::make_unique<test::TimerStoreFixture>();
        QVERIFY(m_stores->ready());
        m_presenter = std::make_unique<RecordingNotificationPresenter>();
        // Replaces the presenter for as long as the seam lives. It is in place before the service
        // starts, so that calls made during the start reach the recorder too.
        m_seam = std::make_unique<ScopedSeam<NotificationPresenter>>(*m_presenter);
        KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
    }
    void cleanup()
    {
        // The seam refers to the presenter and therefore goes first; the stores, built first, go
        // last.
        m_seam.reset();
        m_presenter.reset();
        m_stores.reset();
    }

    void ongoingContent_data();
    void ongoingContent();
    void completionContent_data();
    void completionContent();
    void completionOnlyAheadOfNowAndFiresAtIt();
    void buttonsTapAndCancels();
    void failingBackEndIsSwallowed();

private:
    // The three members are declared in the order they are built, so destruction without cleanup
    // also runs from seam to stores.
    std::unique_ptr<test::TimerStoreFixture> m_stores;
    std::unique_ptr<RecordingNotificationPresenter> m_presenter;
    std::unique_ptr<ScopedSeam<NotificationPresenter>> m_seam;
};

// The rows sit on both sides of the points where the text changes. For a pomodoro the length is
// that of the phase and progress is expected; the stopwatch rows expect none, even when they have
// a target.
void TestTimerNotifications::ongoingContent_data()
{
    QTest::addColumn<bool>("pomodoro");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("completed");
    QTest::addColumn<qint64>("lengthMs"); // the phase length, or the stopwatch's target (kNoLength: none)
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("ticker");
    QTest::addColumn<int>("progress"); // -1: none

    const int work = int(PomodoroPhase::work);
    // Two sessions are completed in the rows that use this title, and the one now running is the
    // third.
    const QString focusTitle = QStringLiteral("🍅 Foco • Sessão 3/4");
    const QString focusTicker = QStringLiteral("🍅 Pomodoro iniciado — Estudo");
    const QString lastMinute = QStringLiteral("⚡ Reta final! Menos de 1 min restante.");
    // 190 s left is rounded up to 4 min, while progress is cut: 1310 of 1500 s is 87.3 %, shown as
    // 87.
    QTest::newRow("focus, 3 min 10 s left") << true << work << 2 << 25 * kMinuteMs << 25 * kMinuteMs - 190'000 << "estudo" << focusTitle
                                            << "📚 Estudo • restam 4 min" << "🍅 Foco" << focusTicker << 87;
    // 130 s left rounds up to 3 min, where the wording becomes more urgent; 1370 of 1500 s gives
    // 91.
    QTest::newRow("focus, 2 min 10 s left") << true << work << 2 << 25 * kMinuteMs << 25 * kMinuteMs - 130'000 << "estudo" << focusTitle
                                            << "🔥 Concentre-se! Apenas 3 min." << "🍅 Foco" << focusTicker << 91;
    // Under a minute the text stops counting. Progress is 96.7 % and is cut to 96, not rounded to
    // 97.
    QTest::newRow("focus, 50 s left") << true << work << 2 << 25 * kMinuteMs << 25 * kMinuteMs - 50'000 << "estudo" << focusTitle << lastMinute
                                      << "🍅 Foco" << focusTicker << 96;
    // A minute after the end the remaining time is negative; the text stays on the last minute and
    // progress stops at 100.
    QTest::newRow("focus past its end") << true << work << 2 << 25 * kMinuteMs << 26 * kMinuteMs << "estudo" << focusTitle << lastMinute
                                        << "🍅 Foco" << focusTicker << 100;
    // One of five minutes gone: 20 % and 4 min left. Break titles carry no session count.
    QTest::newRow("short break") << true << int(PomodoroPhase::shortBreak) << 3 << 5 * kMinuteMs << kMinuteMs << "pausa" << "☕ Pausa Curta"
                                 << "☕ Pausa curta — 4 min restantes" << "☕ Pausa Curta" << "🍅 Pomodoro iniciado — Pausa" << 20;
    // Zero elapsed is a real progress of 0, which is different from the -1 for no progress bar.
    QTest::newRow("long break just begun") << true << int(PomodoroPhase::longBreak) << 4 << 15 * kMinuteMs << 0ll << "descanso"
                                           << "😴 Descanso Longo" << "😴 Descanso longo — 15 min restantes" << "😴 Descanso Longo"
                                           << "🍅 Pomodoro iniciado — Descanso" << 0;
    const QString swTitle = QStringLiteral("📚 Estudo em andamento");
    const QString swSummary = QStringLiteral("📚 Estudo");
    const QString swTicker = QStringLiteral("⏱️ Cronômetro iniciado — Estudo");
    // One millisecond short of the first full minute, so the opening text is still used.
    QTest::newRow("stopwatch, first minute") << false << work << 0 << kNoLength << 59'999ll << "estudo" << swTitle
                                             << "▶ Cronômetro iniciado. Cada segundo conta." << swSummary << swTicker << -1;
    // 299,999 ms is cut to 4 min, the last value that gets the early text without a number.
    QTest::newRow("stopwatch, 4 min") << false << work << 0 << kNoLength << 5 * kMinuteMs - 1 << "estudo" << swTitle
                                      << "🔥 Início sólido! Continue assim." << swSummary << swTicker << -1;
    // One millisecond later the number appears: exactly 5 min belongs to the next group.
    QTest::newRow("stopwatch, 5 min") << false << work << 0 << kNoLength << 5 * kMinuteMs << "estudo" << swTitle
                                      << "💪 5min de foco — excelente ritmo!" << swSummary << swTicker << -1;
    // 1,799,999 ms is cut to 29 min, not rounded up to 30.
    QTest::newRow("stopwatch, 29 min") << false << work << 0 << kNoLength << 30 * kMinuteMs - 1 << "estudo" << swTitle
                                       << "🚀 29min — você está no fluxo!" << swSummary << swTicker << -1;
    // The last value told in minutes alone; from an hour on the text is split into hours and
    // minutes.
    QTest::newRow("stopwatch, 59 min") << false << work << 0 << kNoLength << 60 * kMinuteMs - 1 << "estudo" << swTitle
                                       << "⭐ 59min de dedicação. Incrível!" << swSummary << swTicker << -1;
    // 90 min is written as 1h 30min.
    QTest::newRow("stopwatch, 90 min") << false << work << 0 << kNoLength << 90 * kMinuteMs << "estudo" << swTitle
                                       << "🏆 1h 30min de foco — você é uma máquina!" << swSummary << swTicker << -1;
    // 120 min and 59 s is cut to 2 h, and the minutes part is dropped when it is zero.
    QTest::newRow("stopwatch, 120 min") << false << work << 0 << kNoLength << 120 * kMinuteMs + 59'000 << "estudo" << swTitle
                                        << "🏆 2h de foco — você é uma máquina!" << swSummary << swTicker << -1;
    // A start five minutes in the future, as after the clock was set back, gives a negative
    // elapsed time. It must read as a fresh start and not as a negative number of minutes.
    QTest::newRow("stopwatch, start ahead of the clock") << false << work << 0 << kNoLength << -5 * kMinuteMs << "estudo" << swTitle
                                                         << "▶ Cronômetro iniciado. Cada segundo conta." << swSummary << swTicker << -1;
    // With a target the stopwatch borrows the last-minute text of the pomodoro.
    QTest::newRow("30 min target, 30 s left") << false << work << 0 << 30 * kMinuteMs << 30 * kMinuteMs - 30'000 << "estudo" << swTitle
                                              << lastMinute << swSummary << swTicker << -1;
    // 61 s is just over the last minute and rounds up to 2 min. The target rows count down what is
    // left, where the rows without one tell what has been done.
    QTest::newRow("30 min target, 61 s left") << false << work << 0 << 30 * kMinuteMs << 30 * kMinuteMs - 61'000 << "treino"
                                              << "💪 Treino em andamento" << "🎯 Treino • restam 2 min" << "💪 Treino"
                                              << "⏱️ Cronômetro iniciado — Treino" << -1;
    // An added activity shows its own name, but with a star as the general symbol. At 16 min it
    // shares the text of the 29 min row.
    QTest::newRow("an own activity") << false << work << 0 << kNoLength << 16 * kMinuteMs << "xadrez" << "⭐ Xadrez em andamento"
                                     << "🚀 16min — você está no fluxo!" << "⭐ Xadrez" << "⏱️ Cronômetro iniciado — Xadrez" << -1;
}

void TestTimerNotifications::ongoingContent()
{
    QFETCH(bool, pomodoro);
    QFETCH(int, phase);
    QFETCH(int, completed);
    QFETCH(qint64, lengthMs);
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, activity);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, summary);
    QFETCH(QString, ticker);
    QFETCH(int, progress);

    OngoingTimerNotice notice;
    notice.activity = activityOf(activity);
    notice.mode = pomodoro ? TimerMode::pomodoro : TimerMode::stopwatch;
    notice.completedSessions = completed;
    notice.sessionsUntilLongBreak = 4;
    // The notice holds a start time and no elapsed time, so the start is counted back from the
    // fixed clock. A negative elapsed value therefore puts it in the future.
    notice.startedAtEpochMs = Clock::nowMs() - elapsedMs;
    // The phase is set for pomodoro alone; the work value in the stopwatch rows only fills the
    // column.
    if (pomodoro) {
        notice.phase = PomodoroPhase(phase);
        notice.phaseDurationMs = lengthMs;
    } else if (lengthMs != kNoLength) {
        // Without a length the target stays unset, which is how the service tells an open-ended
        // run from one with an end.
        notice.targetDurationMs = lengthMs;
    }
    TimerNotificationService::instance().showOngoingTimer(notice);

    // One call must give one notification, shown at once and not scheduled.
    QCOMPARE(m_presenter->shown.size(), 1);
    const NotificationContent &c = m_presenter->shown.constFirst();
    QCOMPARE(c.id, 100);
    QCOMPARE(c.channelKey, QStringLiteral("timer_ongoing"));
    QCOMPARE(c.title, title);
    QCOMPARE(c.body, body);
    QCOMPARE(c.summary, summary);
    QCOMPARE(c.ticker, ticker);
    // -1 stands for a missing value here, so a bar at 0 % and no bar cannot be mixed up.
    QCOMPARE(c.progress.value_or(-1), progress);
    QCOMPARE(buttonsText(c.buttons), QStringLiteral("open_timer=Abrir cronômetro"));
    QCOMPARE(c.payload, (NotificationPayload{{"action", "open_timer"}}));
    QCOMPARE(c.color, std::optional<QRgb>(notice.activity.color));
    // It stays while the timer runs, a tap does not remove it, and a refresh each minute must not
    // light up the screen.
    QVERIFY(c.ongoing && !c.autoDismiss && !c.wakeUpScreen);
    QCOMPARE(c.badge, 0);
}

void TestTimerNotifications::completionContent_data()
{
    QTest::addColumn<bool>("pomodoro");
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("sessionNumber");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("ticker");

    const QString pomodoroTicker = QStringLiteral("✅ Pomodoro concluído!");
    // Here the session number is the one just finished, so it is shown as it is, unlike the
    // ongoing title that adds one to the completed count.
    QTest::newRow("focus, third of four") << true << int(PomodoroPhase::work) << 3 << 25 << "estudo" << "✅ Sessão de Foco Concluída!"
                                          << "🎯 Você focou por 25min em Estudo!\n📊 Sessão 3 de 4 concluída.\n\n☕ Hora de uma pausa merecida."
                                          << "🍅 Sessão 3/4" << pomodoroTicker;
    // A number of 0 means unknown: the session line leaves the body and the summary falls back to
    // the app's name.
    QTest::newRow("focus without a number") << true << int(PomodoroPhase::work) << 0 << 50 << "treino" << "✅ Sessão de Foco Concluída!"
                                            << "🎯 Você focou por 50min em Treino!\n\n☕ Hora de uma pausa merecida." << "🍅 Kelvra"
                                            << pomodoroTicker;
    // A break puts its number in the summary alone; the body has no session line.
    QTest::newRow("short break") << true << int(PomodoroPhase::shortBreak) << 2 << 5 << "pausa" << "✅ Pausa Encerrada!"
                                 << "☕ Pausa de 5min encerrada.\n\n💼 Hora de voltar ao foco!" << "☕ Sessão 2/4" << pomodoroTicker;
    QTest::newRow("long break") << true << int(PomodoroPhase::longBreak) << 0 << 15 << "descanso" << "✅ Descanso Longo Encerrado!"
                                << "😌 Descanso longo de 15min encerrado.\n\n🚀 Descansado e pronto — bora focar!" << "😴 Kelvra"
                                << pomodoroTicker;
    // Builds a stopwatch row of 45 min. Title, body and ticker follow from the label, so the rows
    // differ only in activity and closing sentence. The texts come in as plain char pointers and
    // are decoded as UTF-8 for the accents.
    const auto stopwatch = [](const char *name, const char *key, const char *label, const char *closing) {
        QTest::newRow(name) << false << int(PomodoroPhase::work) << 0 << 45 << key
                            << QStringLiteral("✅ Sessão de %1 Concluída!").arg(QString::fromUtf8(label))
                            << QStringLiteral("🏁 Sessão de %1 encerrada!\n⏱️ Duração: 45min\n\n%2")
                                   .arg(QString::fromUtf8(label), QString::fromUtf8(closing))
                            << "⏱️ Kelvra" << QStringLiteral("✅ %1 — sessão concluída!").arg(QString::fromUtf8(label));
    };
    stopwatch("stopwatch, study", "estudo", "Estudo", "Que tal uma pausa?");
    stopwatch("stopwatch, training", "treino", "Treino", "Hora de descansar um pouco.");
    stopwatch("stopwatch, pause", "pausa", "Pausa", "Descanse antes de continuar.");
    stopwatch("stopwatch, rest", "descanso", "Descanso", "Pronto para mais uma sessão?");
    // An activity outside the four built-in ones in the rows above gets a general closing
    // sentence.
    stopwatch("stopwatch, own activity", "xadrez", "Xadrez", "Continue com energia!");
}

void TestTimerNotifications::completionContent()
{
    QFETCH(bool, pomodoro);
    QFETCH(int, phase);
    QFETCH(int, sessionNumber);
    QFETCH(int, minutes);
    QFETCH(QString, activity);
    QFETCH(QString, title);
    QFETCH(QString, body);
    QFETCH(QString, summary);
    QFETCH(QString, ticker);

    TimerCompletionNotice notice;
    notice.activity = activityOf(activity);
    notice.minutes = minutes;
    notice.mode = pomodoro ? TimerMode::pomodoro : TimerMode::stopwatch;
    if (pomodoro)
        notice.phase = PomodoroPhase(phase);
    notice.sessionNumber = sessionNumber;
    notice.sessionsUntilLongBreak = 4;
    // Planned the length of the session ahead of now, because a time that is not in the future is
    // refused. The clock then stands still, so the content can be read from the schedule without
    // firing.
    TimerNotificationService::instance().scheduleCompletion(notice, Clock::now().addSecs(minutes * 60));

    auto *local = NotificationService::instance().notifications();
    // Empty if nothing was planned under the completion's id, so it is checked before its fields
    // are read.
    const auto c = local->scheduledContent(101);
    QVERIFY(c);
    QCOMPARE(c->channelKey, QStringLiteral("timer_completed"));
    QCOMPARE(c->title, title);
    QCOMPARE(c->body, body);
    QCOMPARE(c->summary, summary);
    QCOMPARE(c->ticker, ticker);
    // The dismiss button is the one that does not open the app.
    QCOMPARE(buttonsText(c->buttons), QStringLiteral("open_timer=Abrir cronômetro dismiss=Dispensar(fecha)"));
    QCOMPARE(c->payload, (NotificationPayload{{"action", "open_timer"}}));
    // The opposite of the ongoing notice: it wakes the screen, goes away when tapped and has no
    // progress bar.
    QVERIFY(c->wakeUpScreen && c->autoDismiss && !c->ongoing && !c->progress);
    QCOMPARE(c->category, QStringLiteral("alarm"));
    const auto schedule = local->scheduleOf(101);
    // It has to come at the exact end even when the device is idle, and just once.
    QVERIFY(schedule && schedule->preciseAlarm && schedule->allowWhileIdle && !schedule->repeats());
}

void TestTimerNotifications::completionOnlyAheadOfNowAndFiresAtIt()
{
    auto &timer = TimerNotificationService::instance();
    auto *local = NotificationService::instance().notifications();
    TimerCompletionNotice notice;
    notice.activity = activityOf(QStringLiteral("estudo"));
    notice.minutes = 25;

    // One second ago, this very moment and an invalid time are all refused without an error, so
    // the boundary is strictly after now.
    timer.scheduleCompletion(notice, Clock::now().addSecs(-1));
    timer.scheduleCompletion(notice, Clock::now());
    timer.scheduleCompletion(notice, QDateTime());
    QVERIFY(!local->isScheduled(101));

    // Given in local time on purpose; the schedule must hold the same instant in UTC.
    const QDateTime at = Clock::now().addSecs(25 * 60).toLocalTime();
    timer.scheduleCompletion(notice, at);
    QCOMPARE(local->nextFiringOf(101), std::optional<QDateTime>(at.toUTC()));
    // One second before the end nothing may be shown, and one second later it must be. Nothing
    // fires by itself here, so fireDue is called after each move of the clock.
    m_stores->clock().advance(25min - 1s);
    local->fireDue();
    QVERIFY(m_presenter->shown.isEmpty());
    m_stores->clock().advance(1s);
    local->fireDue();
    QCOMPARE(m_presenter->shown.size(), 1);
    QCOMPARE(m_presenter->shown.constFirst().id, 101);
    // A fired completion leaves the schedule, so a second fireDue would have nothing to show.
    QVERIFY(!local->isScheduled(101));
}

void TestTimerNotifications::buttonsTapAndCancels()
{
    auto &timer = TimerNotificationService::instance();
    auto *local = NotificationService::instance().notifications();
    // Taps and opening buttons are counted apart from dismissals, as the app routes on the first
    // kind alone.
    QSignalSpy actions(local, &LocalNotifications::actionReceived);
    QSignalSpy dismissals(local, &LocalNotifications::dismissReceived);

    OngoingTimerNotice ongoing;
    ongoing.activity = activityOf(QStringLiteral("estudo"));
    ongoing.startedAtEpochMs = Clock::nowMs();
    timer.showOngoingTimer(ongoing);
    // A tap and "Abrir cronômetro" open the timer and leave the running timer's notification in place.
    m_presenter->tap(100);
    m_presenter->press(100, QStringLiteral("open_timer"));
    // One from the tap and one from the button; both lead to the same place.
    QCOMPARE(actions.count(), 2);
    // Looks at the second action, the button press, which must carry the payload of the
    // notification and not just its key.
    QCOMPARE(actions.at(1).at(0).value<NotificationAction>().payload.value(QStringLiteral("action")), QStringLiteral("open_timer"));
    QVERIFY(m_presenter->visible.contains(100));
    QVERIFY(m_presenter->removed.isEmpty());

    // "Dispensar" closes the completion and routes nothing.
    TimerCompletionNotice done;
    done.activity = ongoing.activity;
    timer.scheduleCompletion(done, Clock::now().addSecs(60));
    // Moves to the exact time of the completion, which already counts as due.
    m_stores->clock().advance(1min);
    local->fireDue();
    QVERIFY(m_presenter->visible.contains(101));
    m_presenter->press(101, QStringLiteral("dismiss"));
    // Still the two from before, so the dismissal did not pass through the routing signal.
    QCOMPARE(actions.count(), 2);
    QCOMPARE(dismissals.count(), 1);
    QVERIFY(!m_presenter->visible.contains(101));

    // Shown again, it replaces the one under the same id; cancelAll takes the ongoing one
    // off the screen and the completion out of the schedule.
    timer.showOngoingTimer(ongoing);
    timer.scheduleCompletion(done, Clock::now().addSecs(60));
    QVERIFY(local->isScheduled(101));
    timer.cancelAll();
    QVERIFY(!m_presenter->visible.contains(100));
    QVERIFY(!local->isScheduled(101));
    // Earlier steps may have removed something too, so just the last two entries are compared: the
    // ongoing one goes first, then the completion.
    QCOMPARE(m_presenter->removed.mid(m_presenter->removed.size() - 2), (QList<int>{100, 101}));

    timer.showOngoingTimer(ongoing);
    timer.scheduleCompletion(done, Clock::now().addSecs(60));
    // Each of the two single cancels must leave the other alone: this one takes the completion
    // from the schedule while the ongoing notification stays on screen.
    timer.cancelScheduledCompletion();
    QVERIFY(m_presenter->visible.contains(100));
    QVERIFY(!local->isScheduled(101));
    timer.cancelOngoingNotification();
    QVERIFY(!m_presenter->visible.contains(100));
}

void TestTimerNotifications::failingBackEndIsSwallowed()
{
    // Declared before the seam that refers to it, so it outlives the seam.
    FailingPresenter failing;
    // Lies over the recorder's seam from init and ends with this function, before cleanup removes
    // the outer one.
    ScopedSeam<NotificationPresenter> seam(failing);
    // The service is started again so that it works with the failing presenter.
    KELVRA_AWAIT(started, NotificationService::init(navigatorKey()));
    auto &timer = TimerNotificationService::instance();
    OngoingTimerNotice ongoing;
    ongoing.activity = activityOf(QStringLiteral("treino"));
    ongoing.startedAtEpochMs = Clock::nowMs();
    TimerCompletionNotice done;
    done.activity = ongoing.activity;

    // Besides hiding the warning, this makes it required: Qt Test fails the function if the
    // announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("timer ongoing notification failed")));
    timer.showOngoingTimer(ongoing);
    // No warning is announced for this call: it only plans ahead, and the presenter would be asked
    // to show something ten minutes later.
    timer.scheduleCompletion(done, Clock::now().addSecs(600));
    // Announced twice because each call covers one message. cancelAll makes two cancels, so the
    // failure of the first must not keep the second from being tried.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("timer cancel failed")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("timer cancel failed")));
    timer.cancelAll();
}

KELVRA_TEST_CLASS(TestTimerNotifications)
#include "tst_timer_notifications.moc"
