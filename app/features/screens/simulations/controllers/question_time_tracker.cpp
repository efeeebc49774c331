/*
 * Shares out the time of an exam among its questions. settle books the time since the last booking
 * to the active question, to the ambiguous total when none is active, or to idle. The active
 * question is set by navigation and interaction and, on each tick, by the scores of the probe if
 * there is one. Time must be settled before the active question or the app state changes, or the
 * stretch already passed would go to the wrong account. Times are kept in milliseconds from
 * m_origin and given out in whole seconds.
 */
#include "features/screens/simulations/controllers/question_time_tracker.h"

namespace kelvra {

QuestionTimeTracker::QuestionTimeTracker(const QHash<QString, qint64> &restoredSeconds, TimerSource &timers, QObject *parent)
    : QObject(parent), m_timers(timers), m_origin(timers.nowMs())
{
    // Restored seconds become milliseconds, 12 to 12000; zero and negative values are left out.
    for (auto it = restoredSeconds.begin(); it != restoredSeconds.end(); ++it)
        if (it.value() > 0)
            m_perQuestionMs.insert(it.key(), it.value() * 1000);
    m_tick = m_timers.repeating(kTick, [this] { tick(); });
}

QuestionTimeTracker::~QuestionTimeTracker() = default;

void QuestionTimeTracker::registerInput()
{
    m_lastInput = m_timers.nowMs() - m_origin;
}

void QuestionTimeTracker::focusQuestion(const QString &questionId, bool holdAgainstProbe)
{
    registerInput();
    // With a hold, the probe cannot move the focus away while its scores still favour the question
    // just left.
    if (holdAgainstProbe) {
        m_navigatedTo = questionId;
        m_navigatedAt = m_timers.nowMs() - m_origin;
    } else {
        m_navigatedTo.reset();
    }
    if (m_active != questionId) {
        settle();
        setActive(questionId);
    }
}

void QuestionTimeTracker::registerInteraction(const QString &questionId)
{
    registerInput();
    m_lastInteracted = questionId;
    // With a probe set, the interaction only serves as a tie-break and the next tick decides.
    if (!m_probe && m_active != questionId) {
        settle();
        setActive(questionId);
    }
}

void QuestionTimeTracker::hint(const QString &questionId)
{
    registerInput();
    m_lastInteracted = questionId;
}

void QuestionTimeTracker::onAppPaused()
{
    settle();
    m_appActive = false;
}

void QuestionTimeTracker::onAppResumed()
{
    // Settled while m_appActive is still false, so the time away counts as idle.
    settle();
    m_appActive = true;
    registerInput();
}

void QuestionTimeTracker::settle()
{
    if (m_stopped)
        return;
    const qint64 now = m_timers.nowMs() - m_origin;
    const qint64 delta = now - m_lastSettle;
    m_lastSettle = now;
    if (delta <= 0)
        return;
    if (m_appActive && now - m_lastInput <= kIdleAfterMs) {
        if (m_active)
            m_perQuestionMs[*m_active] += delta;
        else
            m_ambiguousMs += delta;
    } else {
        m_idleMs += delta;
    }
}

void QuestionTimeTracker::tick()
{
    settle();
    if (m_probe)
        refreshActiveFromProbe();
}

void QuestionTimeTracker::refreshActiveFromProbe()
{
    // Finds the two highest positive scores. The caller has just settled, so the active question
    // may change here without another settle.
    const QHash<QString, double> scores = m_probe();
    std::optional<QString> top;
    double topScore = 0;
    double runnerUp = 0;
    for (auto it = scores.begin(); it != scores.end(); ++it) {
        const double s = it.value();
        if (s <= 0)
            continue;
        if (s > topScore) {
            runnerUp = topScore;
            topScore = s;
            top = it.key();
        } else if (s > runnerUp) {
            runnerUp = s;
        }
    }
    if (m_navigatedTo) {
        // The navigation holds until the probe agrees with it or the hold is over.
        const bool caughtUp = top == m_navigatedTo;
        if (!caughtUp && m_timers.nowMs() - m_origin - m_navigatedAt < kNavigationHoldMs)
            return;
        m_navigatedTo.reset();
        if (caughtUp) {
            setActive(top);
            return;
        }
    }
    if (!top) {
        setActive(std::nullopt);
        return;
    }
    // The gap is relative to the top score: 0.6 against 0.45 gives 0.25. Below kAmbiguousGap, the
    // question last interacted with wins if its own score is close enough to the top; otherwise
    // none is active.
    if (runnerUp > 0 && (topScore - runnerUp) / topScore < kAmbiguousGap) {
        const double own = m_lastInteracted ? scores.value(*m_lastInteracted, 0) : 0;
        setActive(own > 0 && own >= kLastInteractedShare * topScore ? m_lastInteracted : std::nullopt);
        return;
    }
    setActive(top);
}

void QuestionTimeTracker::setActive(const std::optional<QString> &questionId)
{
    if (m_active == questionId)
        return;
    m_active = questionId;
    if (!m_disposed)
        Q_EMIT activeQuestionChanged(m_active);
}

QHash<QString, qint64> QuestionTimeTracker::snapshotSeconds()
{
    settle();
    QHash<QString, qint64> out;
    // Under 500 ms a question is left out; 1499 ms gives 1 and 1500 ms gives 2.
    for (auto it = m_perQuestionMs.begin(); it != m_perQuestionMs.end(); ++it)
        if (it.value() >= 500)
            out.insert(it.key(), (it.value() + 500) / 1000); // halves up
    return out;
}

QHash<QString, qint64> QuestionTimeTracker::finalizeAndGet()
{
    // The snapshot settles the last stretch, so it must come before m_stopped, which makes settle
    // do nothing. A later call returns the same numbers.
    QHash<QString, qint64> out = snapshotSeconds();
    m_tick.reset();
    m_stopped = true;
    return out;
}

double QuestionTimeTracker::coverage() const
{
    qint64 attributed = 0;
    for (const qint64 ms : m_perQuestionMs)
        attributed += ms;
    // Idle time does not count: 90 s attributed and 10 s ambiguous give 0.9. Nothing measured
    // counts as full coverage, which also avoids dividing by zero.
    if (attributed + m_ambiguousMs == 0)
        return 1.0;
    return double(attributed) / double(attributed + m_ambiguousMs);
}

void QuestionTimeTracker::dispose()
{
    if (m_disposed)
        return;
    m_tick.reset();
    // The last stretch is booked before the stop; once m_disposed is set, setActive emits no more
    // signals.
    settle();
    m_stopped = true;
    m_probe = nullptr;
    m_disposed = true;
}

} // namespace kelvra

#include "moc_question_time_tracker.cpp"
