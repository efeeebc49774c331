#pragma once
// The engine behind the timer page: one stopwatch or Pomodoro timer that is idle, running
// or paused, ticks every 250 ms, ends itself at a target, at the end of a Pomodoro phase or
// at the 2-hour cap, and captures each finished session for the page to save.
//
// Elapsed time is the application clock's now − the run's start, both wall-clock instants
// (milliseconds since the epoch): it runs on while the machine sleeps, Kelvra is closed or
// its process is killed, and a change of the local offset moves nothing. A paused run
// keeps its elapsed time and never grows. While a run is active its snapshot is kept on the
// device (written durably at every change) and the next controller brings it back; a phase
// or target that ended meanwhile is captured with its configured length, never with the
// time away. A captured session is kept on the device too until it is saved or discarded.
//
// A Pomodoro cycle outlives its runs: between them its place (the phase to come, the work
// phases done) is kept on the device, so a new controller (the page opened again, Kelvra
// restarted) goes on where the last one stopped; "Parar" and a mode change start it over.
// Lengths chosen during a run are kept and take effect when the run ends; the run keeps
// the length it started with, also across a restart.
//
// Every operation is ignored when its guard fails, changing nothing and telling nobody.
// changed() follows every change of the state the page reads; the three elapsed values
// have their own signals, sent only when the value changes.

#include "core/db/activity_item.h"
#include "core/db/timer_session_entry.h"
#include "core/models/study_topic_ref.h"
#include "features/screens/timer/controllers/timer_ticker.h"
#include "features/screens/timer/models/pomodoro_session.h"
#include "features/screens/timer/models/timer_enums.h"
#include "features/screens/timer/services/timer_notification_texts.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

namespace kelvra {

class TimerSource;
struct FocusCockpit;
enum class AppLifecycleState;

// What the controller asks of the rest of the application; the defaults reach the real
// services, tests record the calls.
struct TimerControllerHooks {
    std::function<void(const OngoingTimerNotice &)> showOngoing;
    std::function<void(const TimerCompletionNotice &, const QDateTime &)> scheduleCompletion;
    std::function<void(const TimerCompletionNotice &)> showCompletion; // at once
    std::function<void()> cancelOngoing;
    std::function<void()> cancelScheduled;
    std::function<bool()> notificationsEnabled;
    // Whether Kelvra's window is the active one (a completion elsewhere is told at once).
    std::function<bool()> windowActive;
    std::function<QCoro::Task<std::optional<FocusCockpit>>()> refreshCockpit;
    std::function<ActivityItem(const QString &)> resolveActivity;

    [[nodiscard]] static TimerControllerHooks defaults();
};

struct TimerControllerOptions {
    std::optional<QString> activityKey;
    std::optional<StudyTopicRef> studyTopic;
    std::optional<int> targetMinutes;
};

class TimerController : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTickMs = 250;
    static constexpr qint64 kCapMs = 7'200'000;

    explicit TimerController(TimerControllerOptions options = {}, TimerSource *timers = nullptr,
                             TimerControllerHooks hooks = TimerControllerHooks::defaults(), QObject *parent = nullptr);
    ~TimerController() override;

    // State the page reads.
    [[nodiscard]] TimerMode mode() const { return m_mode; }
    [[nodiscard]] TimerState state() const { return m_state; }
    [[nodiscard]] const QString &activityKey() const { return m_activityKey; }
    [[nodiscard]] const QString &lastWorkActivity() const { return m_lastWorkActivity; }
    [[nodiscard]] const std::optional<StudyTopicRef> &studyTopic() const { return m_studyTopic; }
    [[nodiscard]] std::optional<int> initialTargetMinutes() const { return m_initialTargetMinutes; }
    [[nodiscard]] const PomodoroSession &pomodoroSession() const { return m_pomodoro; }
    // The lengths the next run uses: those chosen during this run, else the current ones.
    [[nodiscard]] PomodoroConfig nextPomodoroConfig() const { return m_nextConfig.value_or(m_pomodoro.config); }
    [[nodiscard]] std::optional<QDateTime> startTime() const;
    [[nodiscard]] std::optional<qint64> targetDurationMs() const { return m_targetDurationMs; }
    [[nodiscard]] std::optional<qint64> pausedElapsedMs() const { return m_pausedElapsedMs; }
    [[nodiscard]] int todayTotalMinutes() const { return m_todayTotalMinutes; }
    [[nodiscard]] bool isInitialized() const { return m_initialized; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    [[nodiscard]] const std::optional<TimerSessionEntry> &pendingSession() const { return m_pendingSession; }
    // The XP seconds the server already credited today (its cockpit), for the save's toast.
    [[nodiscard]] int creditedTodaySeconds() const { return m_creditedTodaySeconds; }

    [[nodiscard]] qint64 milliseconds() const { return m_elapsedMs; }
    [[nodiscard]] int elapsedSeconds() const { return m_elapsedSeconds; }
    [[nodiscard]] int liveFocusSeconds() const { return m_liveFocusSeconds; }
    [[nodiscard]] std::optional<qint64> targetTotalMs() const;
    [[nodiscard]] std::optional<double> targetProgress() const;
    [[nodiscard]] qint64 remainingSeconds() const;
    [[nodiscard]] std::optional<int> targetMinutes() const;
    [[nodiscard]] qint64 sessionSeed() const;
    [[nodiscard]] bool selectedActivityIsBreak() const;
    [[nodiscard]] bool hasMinimumTime() const;
    [[nodiscard]] const QString &formattedTime() const;
    [[nodiscard]] bool isTicking() const { return m_ticker.isActive(); }

    // Operations.
    void start(std::optional<int> targetMinutes = std::nullopt);
    void pause();
    void resume();
    void stop();
    void discard();
    void setMode(TimerMode mode);
    void setActivity(const QString &key);
    void setLastWorkActivity(const QString &key);
    void setStudyTopic(const std::optional<StudyTopicRef> &topic);
    // Idle: the lengths apply now. During a run they are stored and wait for its end.
    void updatePomodoroConfig(const PomodoroConfig &config);
    // The stopwatch target the next start uses (none or 0: a free stopwatch); idle only.
    void setInitialTargetMinutes(std::optional<int> minutes);
    // Pomodoro: ends the phase now and moves to the next one. A run long enough for the
    // history is captured as stop() would; an idle break is skipped without one; an idle
    // focus phase stays (skipping it would count a round never done).
    void skipPhase();
    void refreshTodayTotal();

    // The captured session leaves memory; its copy on the device stays until
    // settlePendingSession (saved or refused) or discardPendingSession.
    std::optional<TimerSessionEntry> consumePendingSession();
    void settlePendingSession();
    void discardPendingSession();

    bool consumeRestoredFlag();
    std::optional<QString> consumeRestoredMessage();

    void didChangeAppLifecycleState(AppLifecycleState state);
    // The page closes: a running or paused timer goes on in its snapshot.
    void dispose();

    // One tick now (tests and the return to the foreground).
    void tick();

Q_SIGNALS:
    void changed();
    void elapsedMsChanged(qint64 ms);
    void elapsedSecondsChanged(int seconds);
    void liveFocusSecondsChanged(int seconds);

private:
    QCoro::Task<> initialize();
    QCoro::Task<> computeTodayTotal();
    QCoro::Task<> restoreBackgroundState();
    void persistState();
    void onAppBackground();
    void onAppForeground();
    void showOngoingNotification();
    void keepAwake(bool on);

    [[nodiscard]] qint64 nowMs() const;
    [[nodiscard]] qint64 currentElapsedMs() const;
    void setElapsedMs(qint64 ms);
    void checkCompletion();
    void completeStopwatch();
    void completePhase();
    void capturePendingSession(qint64 seconds);
    bool maybeCaptureSession();
    void resetInternalState(bool clearPomodoro = true);
    void followPhase();
    void keepProgress();
    [[nodiscard]] std::optional<QDateTime> completionTime() const;
    [[nodiscard]] TimerCompletionNotice completionNotice() const;
    void tellCompletionIfAway(const TimerCompletionNotice &notice);
    [[nodiscard]] bool notificationsOn() const;
    void notify();

    TimerSource &m_timers;
    TimerControllerHooks m_hooks;
    TimerTicker m_ticker;

    TimerMode m_mode = TimerMode::stopwatch;
    TimerState m_state = TimerState::idle;
    QString m_activityKey = QStringLiteral("estudo");
    QString m_lastWorkActivity = QStringLiteral("estudo");
    std::optional<StudyTopicRef> m_studyTopic;
    std::optional<int> m_initialTargetMinutes;
    PomodoroSession m_pomodoro;
    std::optional<PomodoroConfig> m_nextConfig; // chosen during a run, applied at its end
    std::optional<std::pair<PomodoroPhase, int>> m_keptProgress; // the cycle's place as stored
    std::optional<qint64> m_startMs; // the run's start, ms since the epoch
    std::optional<qint64> m_targetDurationMs;
    std::optional<qint64> m_pausedElapsedMs;
    std::optional<TimerSessionEntry> m_pendingSession;
    int m_todayTotalMinutes = 0;
    int m_creditedTodaySeconds = 0;
    bool m_initialized = false;
    bool m_disposed = false;
    bool m_wasRestored = false;
    std::optional<QString> m_restoredMessage;
    qint64 m_lastNotifiedMinute = -1;

    qint64 m_elapsedMs = 0;
    int m_elapsedSeconds = 0;
    int m_liveFocusSeconds = 0;

    struct FormatKey {
        qint64 elapsedMs = -1;
        TimerMode mode = TimerMode::stopwatch;
        std::optional<qint64> target;
        qint64 phaseMs = 0;
        int direction = 0;
        bool operator==(const FormatKey &) const = default;
    };
    mutable FormatKey m_formatKey;
    mutable QString m_formatted = QStringLiteral("00:00");
};

} // namespace kelvra
