/*
 * Runs one exam sitting on the client: takes answers and navigation, counts the time down, and
 * carries the answer book to the device and the server. An edit goes through record(), which
 * changes the book, stores it locally and arms a delayed flush; the flush sends a batch and
 * acknowledges it in the book once the server confirms. The phase gates this: edits and flushes
 * need inProgress or timeUp, while submit() moves to submitting and then to waitingRoom, completed
 * or error. After dispose() no signal is emitted, but a request already out may still finish its
 * bookkeeping.
 */
#include "features/screens/simulations/controllers/simulation_exam_controller.h"

#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "platform/async/async.h"

#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <array>

namespace kelvra {

namespace {

// Delays between failed flushes: the n-th failure waits the n-th entry, the last one
// from then on.
constexpr std::array<std::chrono::seconds, 4> kRetryDelays{std::chrono::seconds(5), std::chrono::seconds(10),
                                                            std::chrono::seconds(20), std::chrono::seconds(30)};

// The server takes no more answers after one of these codes, so flush() ends the exam on them;
// other failures are retried.
bool isClosingCode(const QString &code)
{
    return code == QLatin1String("simulation_already_submitted") || code == QLatin1String("room_closed")
        || code == QLatin1String("deadline_passed");
}

// A failure that tells nothing of what the server did: no reply, or an unreadable one.
bool isLostReply(const QString &code)
{
    // submit() remembers such a failure, because the hand-in may have been stored although its
    // reply never arrived.
    return code == QLatin1String("network_error") || code == QLatin1String("unknown");
}

// Pads to at least two digits: 7 becomes "07", while 123 stays "123".
QString examClockField(qint64 v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The exam is over for the user's lists and statistics.
void tellCachesExamEnded()
{
    SimulationListCache::instance().onSimulationFinished();
    fireAndForget(SimulationStatsCache::instance().invalidateIndividual(), "SimulationStatsCache.invalidateIndividual");
}

} // namespace

// An exam whose time has already run out starts in timeUp without a clock. It still takes answers,
// since isActive() includes that phase.
SimulationExamController::SimulationExamController(SimulationExamSetup setup, SimulationExamParts parts, QObject *parent)
    : QObject(parent),
      m_timers(parts.timers ? *parts.timers : TimerSource::system()),
      m_save(std::move(parts.save)),
      m_finish(std::move(parts.finish)),
      m_book(setup.book ? std::move(setup.book) : std::make_shared<ExamAnswerBook>()),
      m_durationSeconds(setup.durationSeconds),
      m_startedAt(std::move(setup.startedAt)),
      m_questions(std::move(setup.questions)),
      m_roomId(std::move(setup.roomId)),
      m_code(std::move(setup.code)),
      m_title(std::move(setup.title)),
      m_isSolo(setup.isSolo),
      m_showProgress(setup.showProgress)
{
    // The default steps capture nothing of the controller, so the copies that flush() and submit()
    // make of them stay usable after it is destroyed.
    if (!m_save)
        m_save = [](QString roomId, QList<ExamAnswerChange> batch) {
            return SimulationService::instance().saveSimulationAnswers(std::move(batch), std::move(roomId));
        };
    if (!m_finish)
        m_finish = [](QString roomId, QList<ExamAnswerChange> batch, bool timedOut) {
            return SimulationService::instance().finishSimulation(std::move(batch), std::move(roomId), timedOut);
        };
    QHash<QString, qint64> restored;
    // Both directions are needed: the book and the batches go by order, while the tracker and the
    // callers of this class go by question id.
    for (const SimulationQuestion &q : std::as_const(m_questions)) {
        m_orderById.insert(q.id, q.order);
        m_idByOrder.insert(q.order, q.id);
        // Seconds kept in a restored book are handed to the tracker, so time spent before a
        // restart is not lost.
        const qint64 seconds = m_book->stateOf(q.order).seconds;
        if (seconds >= 1)
            restored.insert(q.id, seconds);
    }
    m_tracker = std::make_unique<QuestionTimeTracker>(restored, m_timers);

    m_remaining = computeRemaining();
    if (m_remaining > 0) {
        m_clock = m_timers.repeating(std::chrono::seconds(1), [this] { onClockTick(); });
    } else {
        m_phase = SimulationExamPhase::timeUp;
        m_timedOut = true;
    }
    if (!m_questions.isEmpty())
        m_tracker->focusQuestion(m_questions.first().id, false);
    if (parts.followAppState)
        followApplicationState();
    // Changes still pending in a restored book were not confirmed by the server, so they go out
    // now instead of waiting for the next edit.
    if (!m_book->pending().isEmpty())
        scheduleFlush(true);
}

SimulationExamController::~SimulationExamController() = default;

void SimulationExamController::followApplicationState()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // With a plain QCoreApplication, or none at all, there is no application state to follow.
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (m_disposed || !isActive())
            return;
        // m_appPaused pairs the two branches: Hidden followed by Suspended pauses once, and
        // becoming Active without a pause before it does nothing.
        if (state == Qt::ApplicationActive && m_appPaused) {
            onAppResumed();
            resyncClock();
        } else if ((state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) && !m_appPaused) {
            onAppPaused();
        }
    });
}

// Running out of time does not lock the answers; they can be changed and flushed until the hand-in
// starts.
bool SimulationExamController::isActive() const
{
    return m_phase == SimulationExamPhase::inProgress || m_phase == SimulationExamPhase::timeUp;
}

// Yields none for an id that is not in this exam. The edit commands then change nothing, and the
// readers answer as for an untouched question.
std::optional<qint64> SimulationExamController::orderOf(const QString &questionId) const
{
    const auto it = m_orderById.constFind(questionId);
    if (it == m_orderById.constEnd())
        return std::nullopt;
    return *it;
}

// ---- answering ----------------------------------------------------------------------

void SimulationExamController::record(const QString &questionId, const ExamAnswerState &state)
{
    const auto order = orderOf(questionId);
    if (!order)
        return;
    (void)m_book->apply(*order, state);
    keepOnDevice();
    scheduleFlush();
    notify();
}

// Tapping the chosen alternative clears it and tapping another replaces it: with B chosen, B
// leaves no choice and C makes it C.
void SimulationExamController::tapAlternative(const QString &questionId, const QString &alternativeId)
{
    if (!isActive())
        return;
    if (draft(questionId) == alternativeId)
        clearChoice(questionId);
    else
        pick(questionId, alternativeId);
}

// Choosing an alternative also lifts its strike, so that one is not chosen and struck out at once.
void SimulationExamController::pick(const QString &questionId, const QString &alternativeId)
{
    if (!isActive())
        return;
    m_tracker->registerInteraction(questionId);
    const auto order = orderOf(questionId);
    if (!order)
        return;
    const ExamAnswerState current = m_book->stateOf(*order);
    OrderedSet<QString> struck = current.eliminated;
    struck.remove(alternativeId);
    record(questionId, current.copyWith({.choice = alternativeId, .eliminated = struck}));
}

void SimulationExamController::clearChoice(const QString &questionId)
{
    if (!isActive())
        return;
    m_tracker->registerInteraction(questionId);
    const auto order = orderOf(questionId);
    if (!order)
        return;
    const ExamAnswerState current = m_book->stateOf(*order);
    // Without a choice there is nothing to store or send, so no write and no flush are started.
    if (!current.choice)
        return;
    record(questionId, current.copyWith({.clearChoice = true}));
}

void SimulationExamController::toggleEliminated(const QString &questionId, const QString &alternativeId)
{
    if (!isActive())
        return;
    m_tracker->registerInteraction(questionId);
    const auto order = orderOf(questionId);
    if (!order)
        return;
    const ExamAnswerState current = m_book->stateOf(*order);
    OrderedSet<QString> struck = current.eliminated;
    // remove() returns false when the alternative was not struck, and only then is it inserted;
    // that makes the toggle.
    if (!struck.remove(alternativeId))
        struck.insert(alternativeId);
    // The counterpart of the rule in pick(): with B chosen, striking B empties the choice, while
    // striking C leaves B in place.
    const bool dropsChoice = struck.contains(alternativeId) && current.choice == alternativeId;
    record(questionId, current.copyWith({.clearChoice = dropsChoice, .eliminated = struck}));
}

void SimulationExamController::toggleFlag(const QString &questionId)
{
    if (!isActive())
        return;
    m_tracker->registerInteraction(questionId);
    const auto order = orderOf(questionId);
    if (!order)
        return;
    const ExamAnswerState current = m_book->stateOf(*order);
    record(questionId, current.copyWith({.flagged = !current.flagged}));
}

// ---- reading --------------------------------------------------------------------------

std::optional<QString> SimulationExamController::draft(const QString &questionId) const
{
    const auto order = orderOf(questionId);
    return order ? m_book->stateOf(*order).choice : std::nullopt;
}

OrderedSet<QString> SimulationExamController::eliminated(const QString &questionId) const
{
    const auto order = orderOf(questionId);
    return order ? m_book->stateOf(*order).eliminated : OrderedSet<QString>();
}

bool SimulationExamController::isFlagged(const QString &questionId) const
{
    const auto order = orderOf(questionId);
    return order && m_book->stateOf(*order).flagged;
}

// The index is a position in m_questions, not the question's order, which is looked up for the
// book. The range check must come first because at() needs a valid index.
bool SimulationExamController::isIndexAnswered(int index) const
{
    return index >= 0 && index < total() && m_book->stateOf(m_questions.at(index).order).choice.has_value();
}

bool SimulationExamController::isIndexFlagged(int index) const
{
    return index >= 0 && index < total() && m_book->stateOf(m_questions.at(index).order).flagged;
}

// ---- navigation ---------------------------------------------------------------------

const SimulationQuestion &SimulationExamController::current() const
{
    // Needs at least one question: with an empty list the upper bound would be -1, below the lower
    // one, which std::clamp does not allow.
    return m_questions.at(std::clamp(m_currentIndex, 0, int(m_questions.size()) - 1));
}

void SimulationExamController::next()
{
    if (canGoNext())
        goTo(m_currentIndex + 1);
}

void SimulationExamController::prev()
{
    if (m_currentIndex > 0)
        goTo(m_currentIndex - 1);
}

void SimulationExamController::goTo(int index)
{
    // Going to the question already shown must not restart its focus in the tracker or emit
    // changed().
    if (index < 0 || index >= total() || index == m_currentIndex)
        return;
    m_tracker->focusQuestion(m_questions.at(index).id);
    m_currentIndex = index;
    notify();
}

// ---- time -----------------------------------------------------------------------------

qint64 SimulationExamController::computeRemaining() const
{
    // Without a start time nothing has elapsed as far as this method knows, so it gives the full
    // duration.
    if (!m_startedAt)
        return m_durationSeconds;
    // Part seconds are dropped: a 3600 s exam started 90.7 s ago has 3600 - 90 = 3510 s left.
    const qint64 elapsed = m_startedAt->msecsTo(SimulationClock::now()) / 1000; // toward zero
    // A clock that reads earlier than the start gives a negative elapsed time: at -5 s the sum
    // 3605 is held to 3600. The inner max keeps the bounds in order for a negative duration.
    return std::clamp<qint64>(m_durationSeconds - elapsed, 0, std::max<qint64>(0, m_durationSeconds));
}

void SimulationExamController::onClockTick()
{
    // The timer repeats until it is reset, so it ends itself here once the phase has moved on.
    if (m_phase != SimulationExamPhase::inProgress) {
        m_clock.reset();
        return;
    }
    // With a start time the value is computed afresh, so late or missed ticks do not add up;
    // without one, each tick takes off one second.
    setRemaining(m_startedAt ? computeRemaining() : m_remaining - 1);
}

void SimulationExamController::setRemaining(qint64 seconds)
{
    const qint64 value = std::max<qint64>(0, seconds);
    // Two ticks can land in the same whole second, and then no signal is sent.
    const bool moved = value != m_remaining;
    m_remaining = value;
    if (moved && !m_disposed)
        Q_EMIT remainingChanged(value);
    // Only the first arrival at zero passes, because the phase is no longer inProgress afterwards.
    // m_timedOut keeps the fact for submit() when the phase changes again.
    if (value == 0 && m_phase == SimulationExamPhase::inProgress) {
        m_phase = SimulationExamPhase::timeUp;
        m_timedOut = true;
        m_clock.reset();
        notify();
    }
}

void SimulationExamController::resyncClock()
{
    if (isActive())
        setRemaining(computeRemaining());
}

QString SimulationExamController::timerLabel() const
{
    // 3725 s gives 1, 2 and 5, shown as "01:02:05"; below an hour the first field is left out, so
    // 125 s is "02:05".
    const qint64 h = m_remaining / 3600;
    const qint64 m = (m_remaining % 3600) / 60;
    const qint64 s = m_remaining % 60;
    if (h > 0)
        return examClockField(h) + u':' + examClockField(m) + u':' + examClockField(s);
    return examClockField(m) + u':' + examClockField(s);
}

// ---- local save -----------------------------------------------------------------------

std::chrono::milliseconds SimulationExamController::storedBookLifetime() const
{
    // The stored copy outlasts the exam by the grace period; with no time left, the grace period
    // is all it gets.
    return std::chrono::seconds(m_remaining) + kStoredBookGrace;
}

// A change is on the device before the screen paints it: the write happens here, in the
// change's own turn. When changes come faster than kLocalSaveSpacing, the ones after the
// first write of the burst go together at most that long later.
void SimulationExamController::keepOnDevice()
{
    // The armed write saves the book as it is when the timer fires, so it will include this change
    // too.
    if (m_localSave.isActive())
        return;
    // Before the first write the spacing counts as already passed, so that write happens at once.
    const qint64 since = m_lastLocalSaveMs ? m_timers.nowMs() - *m_lastLocalSaveMs : kLocalSaveSpacing.count();
    if (since >= kLocalSaveSpacing.count()) {
        saveLocally();
        return;
    }
    m_localSave.start(m_timers, std::chrono::milliseconds(kLocalSaveSpacing.count() - since), [this] { saveLocally(); });
}

void SimulationExamController::saveLocally()
{
    // This write covers what a delayed one was waiting for.
    m_localSave.cancel();
    // The stored entry is cleared once the exam is handed in or closed; a late write would bring
    // it back. The submitting and error phases still save, as the answers are not confirmed there.
    if (m_phase == SimulationExamPhase::waitingRoom || m_phase == SimulationExamPhase::completed)
        return;
    m_lastLocalSaveMs = m_timers.nowMs();
    SimulationAnswerQueue::instance().save(m_roomId, m_book, storedBookLifetime());
}

// ---- flush ----------------------------------------------------------------------------

void SimulationExamController::scheduleFlush(bool immediate)
{
    if (!isActive())
        return;
    m_debounce.cancel();
    if (immediate) {
        startFlush();
        return;
    }
    // Each edit restarts the debounce but leaves a running ceiling alone, so a student who keeps
    // editing without a break still gets a flush when the ceiling ends.
    m_debounce.start(m_timers, kFlushDebounce, [this] { startFlush(); });
    if (!m_ceiling.isActive())
        m_ceiling.start(m_timers, kFlushCeiling, [this] { startFlush(); });
}

void SimulationExamController::startFlush()
{
    fireAndForget(flush(), "SimulationExamController.flush");
}

// The tracker holds the running times and the book holds what is stored and sent, so this must run
// before a save or a batch that should carry current seconds.
void SimulationExamController::copyTrackerSeconds()
{
    const QHash<QString, qint64> seconds = m_tracker->snapshotSeconds();
    for (auto it = seconds.begin(); it != seconds.end(); ++it)
        if (const auto order = orderOf(it.key()))
            m_book->setSeconds(*order, it.value());
}

QCoro::Task<> SimulationExamController::flush()
{
    m_debounce.cancel();
    m_ceiling.cancel();
    // Only one batch is out at a time. A request made meanwhile is remembered and run after the
    // reply.
    if (m_flushInFlight) {
        m_flushAgain = true;
        co_return;
    }
    if (!isActive())
        co_return;
    // dispose() has already copied the seconds and shut the tracker down when it starts the last
    // flush.
    if (!m_disposed)
        copyTrackerSeconds();
    const QList<ExamAnswerChange> batch = m_book->buildBatch(m_lastSentSeconds);
    if (batch.isEmpty()) {
        setSyncState(ExamSyncState::saved);
        co_return;
    }
    m_flushInFlight = true;
    setSyncState(ExamSyncState::saving);

    // What the reply needs even when the controller is gone by then.
    QPointer<SimulationExamController> self(this);
    const std::shared_ptr<ExamAnswerBook> book = m_book;
    const QString roomId = m_roomId;
    // Taken before the wait because m_remaining cannot be read once the controller is gone.
    const std::chrono::milliseconds lifetime = storedBookLifetime();
    // Copied into the coroutine so that the callable stays alive during its own call even if the
    // controller is destroyed.
    const SimulationExamParts::SaveStep save = m_save;
    const SimulationResult<SaveAnswersData> result = co_await save(roomId, batch);
    // This check must come before any member is touched after the wait.
    if (!self) {
        // Dropped while the request was out: the confirmed numbers still reach the device.
        if (result.isSuccess()) {
            book->acknowledge(batch);
            SimulationAnswerQueue::instance().save(roomId, book, lifetime);
        }
        co_return;
    }
    m_flushInFlight = false;

    if (result.isSuccess()) {
        m_failedFlushes = 0;
        m_book->acknowledge(batch);
        // Recorded only on success, so after a failure the next batch is still built against the
        // last confirmed seconds.
        for (const ExamAnswerChange &c : batch)
            m_lastSentSeconds.insert(c.order, c.secs);
        // After dispose() nothing should wait on a timer of this object, so the write is done
        // directly.
        if (m_disposed)
            saveLocally();
        else
            keepOnDevice();
        // Edits made while the request was out can still be pending, and then the state stays at
        // saving.
        setSyncState(m_book->pending().isEmpty() ? ExamSyncState::saved : ExamSyncState::saving);
    } else if (isClosingCode(*result.error)) {
        handleClosed();
        co_return;
    } else {
        ++m_failedFlushes;
        setSyncState(ExamSyncState::offline);
        if (!m_disposed) {
            // The counter is already 1 at the first failure, hence the minus one: failure 1 takes
            // entry 0, 5 s, and failure 7 is held at entry 3, 30 s. A success sets the counter
            // back to 0.
            const auto delay = kRetryDelays.at(std::min<size_t>(size_t(m_failedFlushes - 1), kRetryDelays.size() - 1));
            m_retry.start(m_timers, delay, [this] { startFlush(); });
        }
    }
    if (m_flushAgain && !m_disposed) {
        m_flushAgain = false;
        startFlush();
    }
}

void SimulationExamController::setSyncState(ExamSyncState state)
{
    if (m_disposed || state == m_syncState)
        return;
    m_syncState = state;
    Q_EMIT syncStateChanged(state);
}

// ---- closing and hand-in --------------------------------------------------------------

void SimulationExamController::stopTimers()
{
    // The delayed local save is not among these; the callers cancel it or replace it with a direct
    // save.
    m_clock.reset();
    m_debounce.cancel();
    m_ceiling.cancel();
    m_retry.cancel();
}

void SimulationExamController::handleClosed()
{
    // Makes a second closing reply harmless, such as one for a flush that was still out when the
    // hand-in finished.
    if (m_phase == SimulationExamPhase::waitingRoom || m_phase == SimulationExamPhase::completed || m_disposed)
        return;
    m_closedByServer = true;
    stopTimers();
    m_localSave.cancel();
    SimulationAnswerQueue::instance().clear(m_roomId);
    tellCachesExamEnded();
    m_phase = SimulationExamPhase::waitingRoom;
    notify();
}

// Gives none when a hand-in is already running or done, and also on failure, where the phase is
// error and m_errorCode holds the code. The error phase is not refused, so the caller can try
// again.
QCoro::Task<std::optional<SubmitResultData>> SimulationExamController::submit()
{
    if (m_phase == SimulationExamPhase::submitting || m_phase == SimulationExamPhase::waitingRoom
        || m_phase == SimulationExamPhase::completed)
        co_return std::nullopt;
    // Read before the phase is overwritten. On a second attempt the phase is error, and m_timedOut
    // alone still tells that the time ran out.
    const bool timedOut = m_timedOut || m_phase == SimulationExamPhase::timeUp;
    stopTimers();
    m_phase = SimulationExamPhase::submitting;
    m_errorCode.reset();
    notify();

    const QHash<QString, qint64> finalSeconds = m_tracker->finalizeAndGet();
    for (auto it = finalSeconds.begin(); it != finalSeconds.end(); ++it)
        if (const auto order = orderOf(it.key()))
            m_book->setSeconds(*order, it.value());
    const QList<ExamAnswerChange> batch = m_book->buildBatch(m_lastSentSeconds, true);
    // Stored before the request, so the final answers and seconds are on the device if the hand-in
    // fails or the app ends meanwhile.
    saveLocally();

    QPointer<SimulationExamController> self(this);
    const QString roomId = m_roomId;
    const SimulationExamParts::FinishStep finish = m_finish;
    // Tells whether an earlier attempt lost its reply; this attempt's own outcome is recorded only
    // after the wait.
    const bool mayBeIn = m_handInMayBeIn;
    const SimulationResult<SubmitResultData> result = co_await finish(roomId, batch, timedOut);
    // The caller still gets the server's data, but no member may be used any more.
    if (!self)
        co_return result.data;
    if (!result.isSuccess() && isLostReply(*result.error))
        m_handInMayBeIn = true;

    // The server already holds this member's hand-in (this device's earlier one whose
    // reply was lost, or another device's): the exam is handed in, not failed. A room
    // closed after a hand-in whose reply was lost may be that hand-in's own result.
    std::optional<SubmitResultData> done = result.data;
    if (!result.isSuccess() && *result.error == QLatin1String("simulation_already_submitted")) {
        done.emplace();
    } else if (!result.isSuccess() && mayBeIn && *result.error == QLatin1String("room_closed")) {
        // Example: the first attempt ends in network_error and sets m_handInMayBeIn, then the
        // second gets room_closed and counts as handed in. Without the earlier lost reply,
        // room_closed goes to handleClosed() further down.
        done.emplace();
        done->allDone = true;
        done->roomStatus = QStringLiteral("finished");
    }
    if (done) {
        m_book->acknowledge(batch);
        // The device copy is dropped only now that the server is known to hold the hand-in.
        SimulationAnswerQueue::instance().clear(m_roomId);
        tellCachesExamEnded();
        m_phase = done->resultsReady() ? SimulationExamPhase::completed : SimulationExamPhase::waitingRoom;
        setSyncState(ExamSyncState::saved);
        notify();
        co_return done;
    }
    if (*result.error == QLatin1String("room_closed")) {
        handleClosed();
        // The caller gets a finished room instead of none, which would read as a failed hand-in.
        SubmitResultData closed;
        closed.allDone = true;
        closed.roomStatus = QStringLiteral("finished");
        co_return closed;
    }
    // The device copy is left in place, so the answers survive until another attempt.
    m_phase = SimulationExamPhase::error;
    m_errorCode = result.error;
    setSyncState(ExamSyncState::offline);
    notify();
    co_return std::nullopt;
}

// ---- lifecycle ------------------------------------------------------------------------

void SimulationExamController::mergeServer(const QMap<qint64, ExamAnswerState> &serverStates)
{
    if (serverStates.isEmpty())
        return;
    m_book->mergeServer(serverStates);
    keepOnDevice();
    notify();
}

void SimulationExamController::onAppPaused()
{
    // The order matters: the tracker is paused first, its seconds are then copied into the book,
    // and only then is the book saved and sent. The flush skips the debounce because the system
    // may suspend the app before a timer fires.
    m_appPaused = true;
    m_tracker->onAppPaused();
    copyTrackerSeconds();
    saveLocally();
    if (isActive())
        scheduleFlush(true);
}

void SimulationExamController::onAppResumed()
{
    m_appPaused = false;
    m_tracker->onAppResumed();
}

void SimulationExamController::dispose()
{
    if (m_disposed)
        return;
    const bool answerable = isActive();
    if (answerable) {
        // Must happen before the tracker is disposed of below.
        copyTrackerSeconds();
        saveLocally();
    }
    // Set before the last flush starts, so its reply emits no signals and arms no retry.
    m_disposed = true;
    stopTimers();
    m_localSave.cancel();
    m_tracker->dispose();
    // The controller may be destroyed while this request is out; flush() then finishes with its
    // own copies of the book and room id.
    if (answerable && !m_book->pending().isEmpty())
        startFlush();
}

void SimulationExamController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

} // namespace kelvra

#include "moc_simulation_exam_controller.cpp"
