/*
 * Runs the study timer as a state machine of idle, running and paused, for a stopwatch with an
 * optional target and for pomodoro phases. Elapsed time is the clock minus m_startMs, not a count
 * of ticks, so late ticks lose nothing and a stored run can be picked up after a restart. A run
 * ends through resetInternalState(), and a session to keep is put into m_pendingSession before
 * that, because the reset wipes the start and the elapsed time. Storage, beacon and notifications
 * follow the transitions, and notify() announces them.
 */
#include "features/screens/timer/controllers/timer_controller.h"

#include "core/user/guardian/app_lifecycle_state.h"
#include "core/app/log_categories.h"
#include "core/platform/wakelock_handler.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "features/screens/timer/models/timer_running_info.h"
#include "core/models/timer_session_limits.h"
#include "features/screens/timer/models/timer_state_snapshot.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "core/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_notification_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/timer_tab_lock.h"
#include "core/services/user_activity_service.h"
#include "core/services/config_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QApplication>
#include <QDebug>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <cmath>

namespace kelvra {

namespace {

bool isBreakKey(const QString &key)
{
    return key == QLatin1String("pausa") || key == QLatin1String("descanso");
}

// Whatever is not one of the two break keys counts as work, so a student's own activity lands in
// the work phase.
PomodoroPhase phaseForKey(const QString &key)
{
    if (key == QLatin1String("pausa"))
        return PomodoroPhase::shortBreak;
    if (key == QLatin1String("descanso"))
        return PomodoroPhase::longBreak;
    return PomodoroPhase::work;
}

// Minutes are not folded into hours: 65 seconds give 01:05 and 6000 give 100:00.
QString clockText(qint64 seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Rounds up, so a countdown shows its full length at first and 0 only when nothing is left:
// 1499001 ms gives 1500, 1 ms gives 1, and an overrun gives 0.
qint64 ceilSeconds(qint64 ms)
{
    return ms <= 0 ? 0 : (ms + 999) / 1000;
}

} // namespace

// Each hook looks its service up when it is called, so building the set touches none of them.
TimerControllerHooks TimerControllerHooks::defaults()
{
    TimerControllerHooks h;
    h.showOngoing = [](const OngoingTimerNotice &n) { TimerNotificationService::instance().showOngoingTimer(n); };
    h.scheduleCompletion = [](const TimerCompletionNotice &n, const QDateTime &at) {
        TimerNotificationService::instance().scheduleCompletion(n, at);
    };
    h.showCompletion = [](const TimerCompletionNotice &n) { TimerNotificationService::instance().showCompletion(n); };
    h.cancelOngoing = [] { TimerNotificationService::instance().cancelOngoingNotification(); };
    h.cancelScheduled = [] { TimerNotificationService::instance().cancelScheduledCompletion(); };
    h.notificationsEnabled = [] { return ConfigService::instance().getTimerNotificationsEnabled(); };
    h.windowActive = [] { return QApplication::activeWindow() != nullptr; };
    h.refreshCockpit = []() -> QCoro::Task<std::optional<FocusCockpit>> {
        co_return co_await FocusCockpitService::instance().refresh(false);
    };
    h.resolveActivity = [](const QString &key) { return UserActivityService::instance().resolve(key); };
    return h;
}

// Takes the choices from the options and starts initialize() without waiting for it. What is in
// storage may then replace the mode, the activity and the phase, while a study topic given here
// wins over a stored one.
TimerController::TimerController(TimerControllerOptions options, TimerSource *timers, TimerControllerHooks hooks, QObject *parent)
    : QObject(parent), m_timers(timers ? *timers : TimerSource::system()), m_hooks(std::move(hooks)),
      m_ticker(m_timers, [this] { tick(); })
{
    // The key goes into both members, because followPhase() takes the activity of a work phase
    // from m_lastWorkActivity. An empty key counts as none.
    if (options.activityKey && !options.activityKey->isEmpty()) {
        m_activityKey = *options.activityKey;
        m_lastWorkActivity = *options.activityKey;
    }
    m_studyTopic = options.studyTopic;
    m_initialTargetMinutes = options.targetMinutes;
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &TimerController::didChangeAppLifecycleState);
    fireAndForget(initialize(), "TimerController._initialize");
}

TimerController::~TimerController()
{
    if (!m_disposed)
        dispose();
}

// ---- start-up ----

QCoro::Task<> TimerController::initialize()
{
    // The order matters: the stored lengths come first, then the mode and the place in the cycle
    // that use them, then the waiting capture and the day's total. The background run comes last,
    // as it overrides mode, activity and phase with its own. After an exception the controller
    // still becomes ready with what was loaded by then.
    QPointer<TimerController> self(this);
    try {
        TimerCacheService cache;
        if (const auto config = co_await cache.loadConfig())
            m_pomodoro = PomodoroSession{0, PomodoroPhase::work, *config};
        if (!self)
            co_return;
        if (const auto last = co_await cache.loadLastMode()) {
            if (const auto mode = timerModeFromName(*last)) {
                m_mode = *mode;
                if (m_mode == TimerMode::pomodoro) {
                    // The cycle goes on where the last page or run of Kelvra left it.
                    m_keptProgress = TimerStorageService().loadProgress();
                    // The kept pair is phase first, completed count second. Without a stored one,
                    // the start of the cycle is noted as kept, so keepProgress() writes nothing
                    // until the place moves.
                    if (m_keptProgress)
                        m_pomodoro = PomodoroSession{m_keptProgress->second, m_keptProgress->first, m_pomodoro.config};
                    else
                        m_keptProgress = std::pair{PomodoroPhase::work, 0};
                    // The activity key has to match the phase just restored, or a break would be
                    // recorded under a work activity.
                    followPhase();
                }
            }
        }
        if (!self)
            co_return;
        // A session captured before the last close still waits for its save.
        m_pendingSession = TimerStorageService().loadPendingSession();
        co_await computeTodayTotal();
        if (!self)
            co_return;
        co_await restoreBackgroundState();
    } catch (const std::exception &e) {
        qCDebug(lcScreens) << "⚠️ TimerController._initialize: " << e.what();
    }
    if (!self)
        co_return;
    // Set only after the restore: until now keepProgress() writes nothing and
    // tellCompletionIfAway() stays silent. The notify() below then stores the place if the restore
    // moved it.
    m_initialized = true;
    if (!m_disposed)
        notify();
}

// Sums the stored focus sessions of the current study day and sets the total at once. Seconds are
// added before dividing, so two sessions of 90 s make 3 minutes, not 1 + 1.
QCoro::Task<> TimerController::computeTodayTotal()
{
    QPointer<TimerController> self(this);
    const auto sessions = co_await TimerCacheService().getSessions();
    if (!self)
        co_return;
    const QDate today = StudyDay::today();
    qint64 seconds = 0;
    for (const TimerSessionEntry &s : sessions) {
        if (TimerSessionLimits::isFocus(s.activityType) && StudyDay::dateOf(s.startedAt) == today)
            seconds += s.durationSeconds;
    }
    m_todayTotalMinutes = int(seconds / 60);
    if (!m_hooks.refreshCockpit)
        co_return;
    // The server's figure can only raise the total; it is not waited for.
    auto check = [](QPointer<TimerController> self, std::function<QCoro::Task<std::optional<FocusCockpit>>()> refresh) -> QCoro::Task<> {
        // refresh is a parameter, so the coroutine's frame holds its own copy for the whole wait,
        // even if the controller and its hooks are gone by then.
        const auto cockpit = co_await refresh();
        if (!self || self->m_disposed || !cockpit)
            co_return;
        // The credited seconds are taken as they come, but the minutes only rise: with 50 counted
        // here and 45 from the server, 50 stays.
        self->m_creditedTodaySeconds = cockpit->today.xpCreditedSeconds;
        const int serverMinutes = cockpit->today.focusSeconds / 60;
        if (serverMinutes > self->m_todayTotalMinutes) {
            self->m_todayTotalMinutes = serverMinutes;
            self->notify();
        }
    };
    fireAndForget(check(self, m_hooks.refreshCockpit), "TimerController today total");
}

// Picks up a stored run in one of four ways: paused as it was, a pomodoro phase that ended in the
// meantime, a stopwatch target reached in the meantime, or still running. In the last three the
// time away counts as run time.
QCoro::Task<> TimerController::restoreBackgroundState()
{
    QPointer<TimerController> self(this);
    const auto snapshot = co_await TimerStorageService().loadState();
    if (!self)
        co_return;
    if (!snapshot)
        co_return;
    qCDebug(lcScreens) << "🔄 RESTAURANDO SESSÃO (BACKGROUND RUN)";
    qCDebug(lcScreens) << "📅 Iniciado em: " << snapshot->startedAt;

    m_mode = snapshot->mode;
    m_activityKey = snapshot->activity;
    m_startMs = snapshot->startedAt.toMSecsSinceEpoch();
    m_targetDurationMs = snapshot->targetDurationMs;
    // A topic already chosen for this page is kept; the stored one only fills a gap.
    if (!m_studyTopic && snapshot->studyTopic)
        m_studyTopic = StudyTopicRef::fromJson(*snapshot->studyTopic);
    if (m_mode == TimerMode::pomodoro) {
        // persistState() stores the phase as its number; a missing number, or one other than 1 and
        // 2, is read as work.
        const int index = snapshot->pomodoroCurrentPhase.value_or(0);
        const PomodoroPhase phase = index == 1 ? PomodoroPhase::shortBreak : index == 2 ? PomodoroPhase::longBreak : PomodoroPhase::work;
        PomodoroConfig lengths = m_pomodoro.config;
        // Lengths chosen during the run were stored at once: the run keeps its own.
        if (phase == PomodoroPhase::work && snapshot->pomodoroWorkMinutes && *snapshot->pomodoroWorkMinutes > 0 &&
            *snapshot->pomodoroWorkMinutes != lengths.workMinutes) {
            // With 25 minutes in the snapshot and 50 in the settings, the run goes on with 25, and
            // 50 waits in m_nextConfig until resetInternalState() applies it.
            m_nextConfig = lengths;
            lengths.workMinutes = *snapshot->pomodoroWorkMinutes;
        }
        m_pomodoro = PomodoroSession{snapshot->pomodoroCompletedSessions.value_or(0), phase, lengths};
        if (phase == PomodoroPhase::work && !isBreakKey(snapshot->activity))
            m_lastWorkActivity = snapshot->activity;
        followPhase();
    }

    if (snapshot->isPaused && snapshot->pausedElapsedMs) {
        m_pausedElapsedMs = std::max<qint64>(0, *snapshot->pausedElapsedMs);
        // The state is set before setElapsedMs(), which reports 0 live focus seconds as long as
        // the timer is idle.
        m_state = TimerState::paused;
        setElapsedMs(*m_pausedElapsedMs);
        m_hooks.cancelScheduled();
        m_wasRestored = true;
        m_restoredMessage = QStringLiteral("⏸️ Sessão pausada recuperada: %1min").arg(*m_pausedElapsedMs / 60'000);
        TimerBeacon::instance().sync(TimerBeaconSource{m_mode, m_state, startTime(), m_targetDurationMs, m_pausedElapsedMs, m_pomodoro,
                                                       m_activityKey});
        co_return;
    }

    // A clock set back since the start would give a negative time; it counts as 0.
    const qint64 away = std::max<qint64>(0, nowMs() - *m_startMs);
    const qint64 minutes = away / 60'000;
    // The notice planned when the app went away is withdrawn, because from here the run is either
    // completed or ticking again.
    m_hooks.cancelScheduled();
    if (m_mode == TimerMode::pomodoro && away >= m_pomodoro.currentPhaseDurationMs()) {
        m_wasRestored = true;
        m_restoredMessage = QStringLiteral("✅ Fase concluída de %1min enquanto você estava fora!").arg(minutes);
        m_state = TimerState::running; // the completion ends the run it restores
        // However long the absence, the phase's own length is what counts: 60 minutes away from a
        // 25-minute phase leave 25.
        setElapsedMs(m_pomodoro.currentPhaseDurationMs());
        completePhase();
        co_return;
    }
    if (m_mode == TimerMode::stopwatch && m_targetDurationMs && *m_targetDurationMs > 0 && away >= *m_targetDurationMs) {
        m_wasRestored = true;
        m_restoredMessage = QStringLiteral("✅ Sessão de %1min concluída enquanto você estava fora!").arg(minutes);
        m_state = TimerState::running;
        setElapsedMs(*m_targetDurationMs);
        completeStopwatch();
        co_return;
    }
    m_state = TimerState::running;
    setElapsedMs(away);
    m_lastNotifiedMinute = -1;
    m_ticker.start();
    showOngoingNotification();
    keepAwake(true);
    m_wasRestored = true;
    m_restoredMessage = QStringLiteral("▶️ Sessão recuperada: %1min decorridos").arg(minutes);
    TimerBeacon::instance().sync(TimerBeaconSource{m_mode, m_state, startTime(), m_targetDurationMs, m_pausedElapsedMs, m_pomodoro,
                                                   m_activityKey});
    // A stopwatch past the cap ends at the first tick.
    if (away >= kCapMs)
        tick();
}

// ---- read-only values ----

std::optional<QDateTime> TimerController::startTime() const
{
    if (!m_startMs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*m_startMs).toLocalTime();
}

qint64 TimerController::nowMs() const
{
    return Clock::nowMs();
}

// In pomodoro mode the phase is the target and m_targetDurationMs is ignored. A length of 0 or
// less is reported as no target, which spares targetProgress() a division by zero.
std::optional<qint64> TimerController::targetTotalMs() const
{
    if (m_mode == TimerMode::pomodoro) {
        const qint64 len = m_pomodoro.currentPhaseDurationMs();
        return len > 0 ? std::optional<qint64>(len) : std::nullopt;
    }
    if (m_targetDurationMs && *m_targetDurationMs > 0)
        return m_targetDurationMs;
    return std::nullopt;
}

// 10 minutes of 25 give 0.4, and an overrun stays at 1. nullopt is left for a stopwatch without a
// target; a pomodoro phase without a length gives 0.
std::optional<double> TimerController::targetProgress() const
{
    if (const auto total = targetTotalMs())
        return std::clamp(double(m_elapsedMs) / double(*total), 0.0, 1.0);
    if (m_mode == TimerMode::pomodoro)
        return 0.0;
    return std::nullopt;
}

// Rounded up like the countdown text, so the two agree; 0 means either no target or nothing left.
qint64 TimerController::remainingSeconds() const
{
    const auto total = targetTotalMs();
    if (!total)
        return 0;
    return ceilSeconds(*total - m_elapsedMs);
}

std::optional<int> TimerController::targetMinutes() const
{
    if (!m_targetDurationMs)
        return std::nullopt;
    return int(std::lround(double(*m_targetDurationMs) / 60'000.0));
}

// Follows m_startMs, so it is 0 without a run and can differ after a pause, since resume() shifts
// the start.
qint64 TimerController::sessionSeed() const
{
    return m_startMs ? *m_startMs / 1000 : 0;
}

bool TimerController::selectedActivityIsBreak() const
{
    return isBreakKey(m_activityKey);
}

// Applies the same minimums as maybeCaptureSession(), so it tells whether stopping would keep a
// session, as of the last update of the elapsed time.
bool TimerController::hasMinimumTime() const
{
    const qint64 minimum = selectedActivityIsBreak() ? TimerSessionLimits::kBreakMinSeconds : TimerSessionLimits::kFocusMinSeconds;
    return m_elapsedMs / 1000 >= minimum;
}

// The text is rebuilt only when a value in the key differs from last time. The direction belongs
// to the key because a change of style alone turns 05:00 into 20:00 in a 25-minute phase.
const QString &TimerController::formattedTime() const
{
    const bool countDown = m_mode == TimerMode::pomodoro &&
                           TimerStyleService::instance().current().pomodoroDirection == PomodoroCountDirection::countDown;
    const FormatKey key{m_elapsedMs, m_mode, m_targetDurationMs, m_pomodoro.currentPhaseDurationMs(), countDown ? 1 : 0};
    if (key == m_formatKey)
        return m_formatted;
    m_formatKey = key;
    // Counting down rounds up and counting up rounds down, so the two add up to the phase: 1500 ms
    // into 25 minutes they read 24:59 and 00:01.
    const qint64 seconds = countDown ? ceilSeconds(key.phaseMs - m_elapsedMs) : m_elapsedMs / 1000;
    m_formatted = clockText(seconds);
    return m_formatted;
}

// During a pause the kept figure is the answer, as the clock runs on; otherwise it is the time
// since the start, with 0 as the least.
qint64 TimerController::currentElapsedMs() const
{
    if (m_state == TimerState::paused && m_pausedElapsedMs)
        return *m_pausedElapsedMs;
    if (!m_startMs)
        return 0;
    return std::max<qint64>(0, nowMs() - *m_startMs);
}

// Elapsed time is changed through here, so that its three signals stay in step. Each is sent only
// if its own value changed: a tick within the same second sends just the milliseconds.
void TimerController::setElapsedMs(qint64 ms)
{
    if (ms != m_elapsedMs) {
        m_elapsedMs = ms;
        Q_EMIT elapsedMsChanged(ms);
    }
    const int seconds = int(ms / 1000);
    if (seconds != m_elapsedSeconds) {
        m_elapsedSeconds = seconds;
        Q_EMIT elapsedSecondsChanged(seconds);
    }
    // Depends on the current state and activity, so a caller that changes them has to do so first
    // for the figure to be right.
    const int live = (m_state == TimerState::idle || selectedActivityIsBreak()) ? 0 : seconds;
    if (live != m_liveFocusSeconds) {
        m_liveFocusSeconds = live;
        Q_EMIT liveFocusSecondsChanged(live);
    }
}

// ---- operations ----

void TimerController::start(std::optional<int> targetMinutes)
{
    if (m_state != TimerState::idle)
        return;
    // setLastWorkActivity() may have chosen another work activity since the phase was set, so the
    // key is taken again before the run uses it.
    if (m_mode == TimerMode::pomodoro)
        followPhase();
    m_startMs = nowMs();
    m_targetDurationMs = targetMinutes ? std::optional<qint64>(qint64(*targetMinutes) * 60'000) : std::nullopt;
    m_state = TimerState::running;
    // No minute equals -1, so the first tick sends the ongoing notice again.
    m_lastNotifiedMinute = -1;
    m_ticker.start();
    showOngoingNotification();
    keepAwake(true);
    // Needs the state and m_startMs set above: without both it would clear the stored run instead
    // of writing one.
    persistState();
    notify();
}

void TimerController::pause()
{
    if (m_state != TimerState::running)
        return;
    // Taken from the clock and not from the last tick, so the moments since that tick are not
    // lost.
    const qint64 elapsed = currentElapsedMs();
    m_pausedElapsedMs = elapsed;
    setElapsedMs(elapsed);
    m_state = TimerState::paused;
    m_ticker.stop();
    m_hooks.cancelOngoing();
    m_hooks.cancelScheduled();
    keepAwake(false);
    persistState();
    qCDebug(lcScreens) << "⏸️ PAUSE (" << elapsed << "ms)";
    notify();
}

void TimerController::resume()
{
    if (m_state != TimerState::paused || !m_pausedElapsedMs)
        return;
    // Moves the start forward by the length of the pause, so the clock minus the start continues
    // from the kept figure: 10 minutes done and a resume at 15:00 give a start of 14:50.
    m_startMs = nowMs() - *m_pausedElapsedMs;
    m_pausedElapsedMs.reset();
    m_state = TimerState::running;
    m_lastNotifiedMinute = -1;
    m_ticker.start();
    showOngoingNotification();
    keepAwake(true);
    persistState();
    qCDebug(lcScreens) << "▶️ RESUME";
    notify();
}

void TimerController::stop()
{
    if (m_state == TimerState::idle)
        return;
    setElapsedMs(currentElapsedMs());
    // Has to come before the reset, as the capture reads the elapsed time, the start and the
    // phase.
    const bool captured = maybeCaptureSession();
    resetInternalState(true);
    // The reset leaves m_pendingSession alone, so it is still there to be stored.
    if (captured)
        fireAndForget(TimerStorageService().saveCapture(*m_pendingSession), "TimerStorageService.saveCapture");
    else
        fireAndForget(TimerStorageService().clearState(), "TimerStorageService.clearState");
    m_hooks.cancelOngoing();
    m_hooks.cancelScheduled();
    qCDebug(lcScreens) << "⏹️ STOP";
    notify();
}

// Drops the run without capturing it, and with it a session still waiting from before, in memory
// and in storage. On an idle timer it does nothing, so a waiting session stays.
void TimerController::discard()
{
    if (m_state == TimerState::idle)
        return;
    discardPendingSession();
    resetInternalState(true);
    fireAndForget(TimerStorageService().clearState(), "TimerStorageService.clearState");
    m_hooks.cancelOngoing();
    m_hooks.cancelScheduled();
    qCDebug(lcScreens) << "🗑️ DISCARD";
    notify();
}

void TimerController::setMode(TimerMode mode)
{
    if (m_state != TimerState::idle || mode == m_mode)
        return;
    m_mode = mode;
    fireAndForget(TimerCacheService().saveLastMode(timerModeName(mode)), "TimerCacheService.saveLastMode");
    // Passing true resets the cycle too, so followPhase() comes after it and reads the phase the
    // reset has left.
    resetInternalState(true);
    if (m_mode == TimerMode::pomodoro)
        followPhase();
    notify();
}

void TimerController::setActivity(const QString &key)
{
    if (m_state != TimerState::idle)
        return;
    if (m_mode == TimerMode::stopwatch) {
        if (key == m_activityKey)
            return;
        m_activityKey = key;
        if (!isBreakKey(key))
            m_lastWorkActivity = key;
        notify();
        return;
    }
    // In pomodoro mode the activity also decides the phase: «pausa» moves to the short break,
    // «descanso» to the long one, and another key to work.
    const PomodoroPhase phase = phaseForKey(key);
    if (key == m_activityKey && phase == m_pomodoro.currentPhase)
        return;
    m_activityKey = key;
    if (!isBreakKey(key))
        m_lastWorkActivity = key;
    m_pomodoro = m_pomodoro.copyWith(std::nullopt, phase);
    notify();
}

// Unlike setActivity(), this is accepted during a run. It sets what the next work phase will use
// and leaves the key of the current phase alone; break keys are ignored.
void TimerController::setLastWorkActivity(const QString &key)
{
    if (isBreakKey(key) || key == m_lastWorkActivity)
        return;
    m_lastWorkActivity = key;
    notify();
}

void TimerController::setStudyTopic(const std::optional<StudyTopicRef> &topic)
{
    if (m_state != TimerState::idle || topic == m_studyTopic)
        return;
    m_studyTopic = topic;
    persistState();
    notify();
}

void TimerController::updatePomodoroConfig(const PomodoroConfig &config)
{
    // During a run, choosing the lengths it already has withdraws a change still waiting in
    // m_nextConfig.
    if (m_state != TimerState::idle) {
        // The run keeps its lengths; the new ones are stored now, so they outlive the page.
        m_nextConfig = config == m_pomodoro.config ? std::nullopt : std::optional<PomodoroConfig>(config);
        fireAndForget(TimerCacheService().saveConfig(config), "TimerCacheService.saveConfig");
        notify();
        return;
    }
    // Cleared first, or resetInternalState() below would put the older waiting lengths over the
    // new ones.
    m_nextConfig.reset();
    m_pomodoro = m_pomodoro.copyWith(config);
    fireAndForget(TimerCacheService().saveConfig(config), "TimerCacheService.saveConfig");
    resetInternalState(false);
    notify();
}

void TimerController::setInitialTargetMinutes(std::optional<int> minutes)
{
    if (m_state != TimerState::idle)
        return;
    // 0 and negative amounts become none before the comparison, so giving 0 when there is no
    // target announces nothing.
    if (minutes && *minutes <= 0)
        minutes.reset();
    if (minutes == m_initialTargetMinutes)
        return;
    m_initialTargetMinutes = minutes;
    notify();
}

// An idle timer can only skip a break. During a run the phase ends early, and what ran is captured
// if it reaches the minimum.
void TimerController::skipPhase()
{
    if (m_mode != TimerMode::pomodoro)
        return;
    if (m_state == TimerState::idle) {
        if (m_pomodoro.currentPhase == PomodoroPhase::work)
            return;
        m_pomodoro = m_pomodoro.nextPhase();
        followPhase();
        notify();
        return;
    }
    setElapsedMs(currentElapsedMs());
    // Captured before nextPhase(), because the entry takes its activity and session number from
    // the phase being left.
    const bool captured = maybeCaptureSession();
    m_pomodoro = m_pomodoro.nextPhase();
    followPhase();
    // false keeps the place nextPhase() has just reached; true would reset the cycle.
    resetInternalState(false);
    if (captured)
        fireAndForget(TimerStorageService().saveCapture(*m_pendingSession), "TimerStorageService.saveCapture");
    else
        fireAndForget(TimerStorageService().clearState(), "TimerStorageService.clearState");
    m_hooks.cancelOngoing();
    m_hooks.cancelScheduled();
    notify();
}

void TimerController::refreshTodayTotal()
{
    auto run = [](QPointer<TimerController> self) -> QCoro::Task<> {
        co_await self->computeTodayTotal();
        if (self && !self->m_disposed)
            self->notify();
    };
    fireAndForget(run(QPointer<TimerController>(this)), "TimerController.refreshTodayTotal");
}

// Hands the session over and forgets it in memory only. The stored copy is left for
// settlePendingSession() or discardPendingSession() to clear.
std::optional<TimerSessionEntry> TimerController::consumePendingSession()
{
    auto out = std::move(m_pendingSession);
    // A moved-from optional still counts as filled, so without this a second call would return an
    // emptied session.
    m_pendingSession.reset();
    return out;
}

void TimerController::settlePendingSession()
{
    m_pendingSession.reset();
    TimerStorageService().clearPendingSession();
}

void TimerController::discardPendingSession()
{
    m_pendingSession.reset();
    TimerStorageService().clearPendingSession();
}

bool TimerController::consumeRestoredFlag()
{
    const bool was = m_wasRestored;
    m_wasRestored = false;
    return was;
}

std::optional<QString> TimerController::consumeRestoredMessage()
{
    auto out = std::move(m_restoredMessage);
    m_restoredMessage.reset();
    return out;
}

// ---- the tick and the completions ----

void TimerController::tick()
{
    if (m_state != TimerState::running)
        return;
    setElapsedMs(currentElapsedMs());
    checkCompletion();
    // checkCompletion() may have ended the run, so the state is read again. The notice is renewed
    // when the minute changes, not at each tick.
    if (m_state == TimerState::running && m_startMs) {
        const qint64 minute = m_elapsedMs / 60'000;
        if (minute != m_lastNotifiedMinute) {
            m_lastNotifiedMinute = minute;
            showOngoingNotification();
        }
    }
}

// Cuts the elapsed time to the limit it passed before completing, so a late tick adds nothing: a
// 30-minute target noticed at 30:04 is kept as 30:00.
void TimerController::checkCompletion()
{
    if (m_elapsedMs >= kCapMs) {
        // A stopwatch target shorter than the cap (passed while the machine slept) is what
        // ran, never the cap.
        const bool shorterTarget = m_mode == TimerMode::stopwatch && m_targetDurationMs && *m_targetDurationMs > 0 &&
                                   *m_targetDurationMs < kCapMs;
        setElapsedMs(shorterTarget ? *m_targetDurationMs : kCapMs);
        if (m_mode == TimerMode::pomodoro)
            completePhase();
        else
            completeStopwatch();
        return;
    }
    if (m_mode == TimerMode::pomodoro) {
        const qint64 len = m_pomodoro.currentPhaseDurationMs();
        if (m_elapsedMs >= len) {
            setElapsedMs(len);
            completePhase();
        }
        return;
    }
    if (m_targetDurationMs && *m_targetDurationMs > 0 && m_elapsedMs >= *m_targetDurationMs) {
        setElapsedMs(*m_targetDurationMs);
        completeStopwatch();
    }
}

void TimerController::completeStopwatch()
{
    // Built while target and activity still describe the run; the reset below clears the target.
    const TimerCompletionNotice notice = completionNotice();
    m_ticker.stop();
    capturePendingSession(m_elapsedMs / 1000);
    m_hooks.cancelOngoing();
    m_hooks.cancelScheduled();
    tellCompletionIfAway(notice);
    m_state = TimerState::idle;
    resetInternalState(true);
    // No minimum length applies here, unlike in stop(): the capture above has filled
    // m_pendingSession in any case, so it can be dereferenced.
    fireAndForget(TimerStorageService().saveCapture(*m_pendingSession), "TimerStorageService.saveCapture");
    notify();
}

void TimerController::completePhase()
{
    const TimerCompletionNotice notice = completionNotice();
    m_ticker.stop();
    // Records the phase's full length, which capturePendingSession() still limits to the cap.
    capturePendingSession(m_pomodoro.currentPhaseDurationMs() / 1000);
    m_hooks.cancelOngoing();
    m_hooks.cancelScheduled();
    tellCompletionIfAway(notice);
    // The phase moves on only after the capture and the notice, which both describe the one that
    // ended. The next phase is prepared but not started: the timer stays idle until start().
    m_pomodoro = m_pomodoro.nextPhase();
    followPhase();
    m_state = TimerState::idle;
    resetInternalState(false);
    fireAndForget(TimerStorageService().saveCapture(*m_pendingSession), "TimerStorageService.saveCapture");
    notify();
}

// Without a windowActive hook it stays silent too, since it cannot tell whether the student is
// looking at the app.
void TimerController::tellCompletionIfAway(const TimerCompletionNotice &notice)
{
    // Restores run before the window shows; only a live run that ends behind another
    // window is told at once.
    if (!m_initialized || m_disposed || !m_hooks.windowActive || m_hooks.windowActive() || !notificationsOn())
        return;
    m_hooks.showCompletion(notice);
}

// Fills m_pendingSession and replaces one still waiting there. The start, mode, phase and activity
// of the run must still be in place, so it is called before the phase moves or the run is reset.
void TimerController::capturePendingSession(qint64 seconds)
{
    TimerSessionEntry e;
    e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.durationSeconds = int(std::clamp<qint64>(seconds, 0, kCapMs / 1000));
    const QDateTime now = Clock::now().toLocalTime();
    // After a resume the start lies later than the first one by the time spent paused. Without a
    // start it is worked out backwards: 600 seconds captured at 15:00 give 14:50.
    e.startedAt = m_startMs ? *startTime() : now.addSecs(-e.durationSeconds);
    e.mode = m_mode;
    e.activityType = m_activityKey;
    e.savedAt = now;
    // The count holds finished sessions, so with 2 done this one is number 3. Breaks get no
    // number.
    if (m_mode == TimerMode::pomodoro && m_pomodoro.currentPhase == PomodoroPhase::work)
        e.pomodoroSessionNumber = m_pomodoro.completedSessions + 1;
    if (!selectedActivityIsBreak())
        e.studyTopic = m_studyTopic;
    m_pendingSession = e;
}

// Tells whether the run was long enough to keep, with a separate minimum for breaks. On false, a
// session already waiting is left as it was.
bool TimerController::maybeCaptureSession()
{
    const qint64 seconds = m_elapsedMs / 1000;
    const qint64 minimum = selectedActivityIsBreak() ? TimerSessionLimits::kBreakMinSeconds : TimerSessionLimits::kFocusMinSeconds;
    if (seconds < minimum)
        return false;
    capturePendingSession(seconds);
    return true;
}

// Ends the run on all sides: state, ticker, beacon, start, target, pause and wake lock. Mode,
// activity and m_pendingSession stay, so callers can still store the capture. Stored state and
// notifications are left to the caller.
void TimerController::resetInternalState(bool clearPomodoro)
{
    m_state = TimerState::idle;
    // The run is over: lengths chosen during it take effect.
    if (m_nextConfig) {
        m_pomodoro = m_pomodoro.copyWith(*m_nextConfig);
        m_nextConfig.reset();
    }
    TimerBeacon::instance().clear();
    (void)TimerTabLock::instance();
    m_ticker.stop();
    m_startMs.reset();
    m_targetDurationMs.reset();
    m_pausedElapsedMs.reset();
    m_lastNotifiedMinute = -1;
    setElapsedMs(0);
    keepAwake(false);
    // Comes after the waiting lengths are applied, so the cycle being reset already has them.
    if (clearPomodoro)
        m_pomodoro = m_pomodoro.reset();
}

// Derives the activity key from the phase, so it has to run whenever the phase was moved by
// something other than a choice of activity.
void TimerController::followPhase()
{
    switch (m_pomodoro.currentPhase) {
    case PomodoroPhase::work:
        // A break key may have come in with the options; kept for a work phase, it would be
        // measured and recorded as a break.
        if (isBreakKey(m_lastWorkActivity))
            m_lastWorkActivity = QStringLiteral("estudo");
        m_activityKey = m_lastWorkActivity;
        break;
    case PomodoroPhase::shortBreak: m_activityKey = QStringLiteral("pausa"); break;
    case PomodoroPhase::longBreak: m_activityKey = QStringLiteral("descanso"); break;
    }
}

// ---- snapshot, lifecycle and notifications ----

void TimerController::persistState()
{
    // The beacon is told of each state, idle included, while storage keeps a snapshot only of a
    // running or paused run and is cleared otherwise.
    TimerBeacon::instance().sync(
        TimerBeaconSource{m_mode, m_state, startTime(), m_targetDurationMs, m_pausedElapsedMs, m_pomodoro, m_activityKey});
    if ((m_state == TimerState::running || m_state == TimerState::paused) && m_startMs) {
        TimerStateSnapshot s;
        s.startedAt = *startTime();
        s.mode = m_mode;
        s.activity = m_activityKey;
        s.targetDurationMs = m_targetDurationMs;
        s.pomodoroWorkMinutes = m_pomodoro.config.workMinutes;
        s.pomodoroCurrentPhase = int(m_pomodoro.currentPhase);
        s.pomodoroCompletedSessions = m_pomodoro.completedSessions;
        // A paused snapshot carries its elapsed time, so the restore does not count the time away;
        // a running one needs only its start.
        s.isPaused = m_state == TimerState::paused;
        if (m_state == TimerState::paused)
            s.pausedElapsedMs = m_pausedElapsedMs;
        if (m_studyTopic)
            s.studyTopic = m_studyTopic->toJson();
        fireAndForget(TimerStorageService().saveState(s), "TimerStorageService.saveState");
    } else {
        fireAndForget(TimerStorageService().clearState(), "TimerStorageService.clearState");
    }
}

void TimerController::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (m_disposed)
        return;
    switch (state) {
    case AppLifecycleState::paused:
    case AppLifecycleState::detached: onAppBackground(); break;
    case AppLifecycleState::resumed: onAppForeground(); break;
    case AppLifecycleState::inactive:
    case AppLifecycleState::hidden: break;
    }
}

// Only a running timer has a known end: a pause pushes it back, and a stopwatch without a target
// has none. A start at 14:50 with a 25-minute phase gives 15:15.
std::optional<QDateTime> TimerController::completionTime() const
{
    if (m_state != TimerState::running || !m_startMs)
        return std::nullopt;
    if (m_mode == TimerMode::pomodoro)
        return QDateTime::fromMSecsSinceEpoch(*m_startMs + m_pomodoro.currentPhaseDurationMs(), Qt::UTC);
    if (m_targetDurationMs && *m_targetDurationMs > 0)
        return QDateTime::fromMSecsSinceEpoch(*m_startMs + *m_targetDurationMs, Qt::UTC);
    return std::nullopt;
}

TimerCompletionNotice TimerController::completionNotice() const
{
    TimerCompletionNotice n;
    n.activity = m_hooks.resolveActivity ? m_hooks.resolveActivity(m_activityKey) : ActivityItem{};
    n.mode = m_mode;
    if (m_mode == TimerMode::pomodoro) {
        n.minutes = int(m_pomodoro.currentPhaseDurationMs() / 60'000);
        n.phase = m_pomodoro.currentPhase;
        n.sessionNumber = m_pomodoro.completedSessions + 1;
    } else {
        n.minutes = m_targetDurationMs ? int(*m_targetDurationMs / 60'000) : 0;
    }
    n.sessionsUntilLongBreak = m_pomodoro.config.sessionsUntilLongBreak;
    return n;
}

void TimerController::onAppBackground()
{
    // Stored before the notice is considered, so the run can be restored later even with
    // notifications off or no known end.
    persistState();
    const auto at = completionTime();
    if (!at || !notificationsOn())
        return;
    m_hooks.scheduleCompletion(completionNotice(), *at);
}

void TimerController::onAppForeground()
{
    // Withdrawn first, because the app now follows the run itself and the planned notice would
    // tell of the end a second time.
    m_hooks.cancelScheduled();
    if (m_state == TimerState::running) {
        // Catches up at once instead of waiting for the ticker. This may complete the run, hence
        // the second test before the screen is kept awake.
        tick();
        if (m_state == TimerState::running)
            keepAwake(true);
    }
    auto run = [](QPointer<TimerController> self) -> QCoro::Task<> {
        co_await self->computeTodayTotal();
        if (self && !self->m_disposed)
            self->notify();
    };
    // The total is counted again because the study day may have changed while the app was away.
    fireAndForget(run(QPointer<TimerController>(this)), "TimerController foreground");
}

void TimerController::showOngoingNotification()
{
    if (!m_startMs || !notificationsOn())
        return;
    OngoingTimerNotice n;
    n.activity = m_hooks.resolveActivity ? m_hooks.resolveActivity(m_activityKey) : ActivityItem{};
    n.mode = m_mode;
    if (m_mode == TimerMode::pomodoro) {
        n.phaseDurationMs = m_pomodoro.currentPhaseDurationMs();
        n.phase = m_pomodoro.currentPhase;
    }
    n.completedSessions = m_pomodoro.completedSessions;
    n.sessionsUntilLongBreak = m_pomodoro.config.sessionsUntilLongBreak;
    n.startedAtEpochMs = *m_startMs;
    n.targetDurationMs = m_targetDurationMs;
    m_hooks.showOngoing(n);
}

// A missing hook counts as notifications turned off.
bool TimerController::notificationsOn() const
{
    return m_hooks.notificationsEnabled && m_hooks.notificationsEnabled();
}

void TimerController::keepAwake(bool on)
{
    if (on)
        WakelockHandler::enable();
    else
        WakelockHandler::disable();
}

// May be called ahead of the destructor, which then skips it; a second call does nothing. The flag
// is raised first, so a total that arrives later no longer announces a change.
void TimerController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    m_ticker.stop();
    // A run in progress is not ended here: onAppBackground() stores it and plans its notice, so
    // that the next controller can restore it. Only without a run are the notices withdrawn.
    if (m_state == TimerState::idle || !m_startMs) {
        m_hooks.cancelOngoing();
        m_hooks.cancelScheduled();
    } else {
        onAppBackground();
    }
    keepAwake(false);
}

void TimerController::keepProgress()
{
    // Written only once the stored place was read, and only when it moved.
    if (!m_initialized || m_mode != TimerMode::pomodoro)
        return;
    // The same order as in initialize(), phase first and count second, so the comparison with the
    // kept pair holds.
    const std::pair place{m_pomodoro.currentPhase, m_pomodoro.completedSessions};
    if (m_keptProgress == place)
        return;
    m_keptProgress = place;
    TimerStorageService().saveProgress(place.first, place.second);
}

// Code that moves the phase only has to call this: the new place is stored before listeners hear
// of the change.
void TimerController::notify()
{
    keepProgress();
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_timer_controller.cpp"
