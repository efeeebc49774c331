#pragma once
// How long the student spends on each exam question. Once a second the time since the
// last settle goes to the active question, to ambiguous time when no question is active,
// or to idle time while the application is paused or nothing was touched for 300 s.
// With a visibility probe (the exam as a scrolling list) the probe picks the active
// question each second; without one, the question navigated to or touched is active.
// A question navigated to stays active against the probe until the probe sees it on top
// or the hold has passed: the list's scroll to it takes a moment, and a probe taken on
// the way still sees the question left behind.
// Time is kept in milliseconds and reported as whole seconds.

#include "platform/async/timer_source.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class QuestionTimeTracker : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kIdleAfterMs = 300000;
    static constexpr std::chrono::milliseconds kTick{1000};
    // Two visible scores closer than this share of the top one are a tie.
    static constexpr double kAmbiguousGap = 0.15;
    // In a tie, the last touched question wins with at least this share of the top score.
    static constexpr double kLastInteractedShare = 0.85;
    // How long a navigation outweighs a probe that has not caught up with it.
    static constexpr qint64 kNavigationHoldMs = 1500;

    // Question id to visibility score; larger is more in view, 0 or absent is hidden.
    using Probe = std::function<QHash<QString, double>()>;

    // Starts measuring at once; restored seconds above 0 seed their questions.
    explicit QuestionTimeTracker(const QHash<QString, qint64> &restoredSeconds, TimerSource &timers = TimerSource::system(),
                                 QObject *parent = nullptr);
    ~QuestionTimeTracker() override;

    [[nodiscard]] const std::optional<QString> &activeQuestionId() const { return m_active; }

    // Navigation to a question: it becomes active, held against the probe while the list
    // scrolls to it. The exam's first question is focused without a hold: nothing scrolls.
    void focusQuestion(const QString &questionId, bool holdAgainstProbe = true);
    // An answer changed on a question; it becomes active only when no probe decides.
    void registerInteraction(const QString &questionId);
    // The student pointed at a question; breaks the probe's ties, moves no time.
    void hint(const QString &questionId);
    void registerInput();
    void setProbe(Probe probe) { m_probe = std::move(probe); }
    [[nodiscard]] bool hasProbe() const { return bool(m_probe); }

    void onAppPaused();
    void onAppResumed();

    // Whole seconds (halves away from zero) of every question with at least 500 ms.
    [[nodiscard]] QHash<QString, qint64> snapshotSeconds();
    // The same, after which the tracker measures no more.
    [[nodiscard]] QHash<QString, qint64> finalizeAndGet();
    // Attributed / (attributed + ambiguous) time, 1 when both are 0; diagnostics.
    [[nodiscard]] double coverage() const;
    [[nodiscard]] qint64 ambiguousMs() const { return m_ambiguousMs; }
    [[nodiscard]] qint64 idleMs() const { return m_idleMs; }
    [[nodiscard]] qint64 millisecondsOf(const QString &questionId) const { return m_perQuestionMs.value(questionId, 0); }

    void dispose();

Q_SIGNALS:
    void activeQuestionChanged(const std::optional<QString> &questionId);

private:
    void settle();
    void tick();
    void refreshActiveFromProbe();
    void setActive(const std::optional<QString> &questionId);

    TimerSource &m_timers;
    qint64 m_origin = 0;
    QHash<QString, qint64> m_perQuestionMs;
    qint64 m_ambiguousMs = 0;
    qint64 m_idleMs = 0;
    std::optional<QString> m_active;
    std::optional<QString> m_navigatedTo; // held against the probe, from m_navigatedAt
    qint64 m_navigatedAt = 0;
    std::optional<QString> m_lastInteracted;
    qint64 m_lastSettle = 0;
    qint64 m_lastInput = 0;
    bool m_appActive = true;
    bool m_stopped = false;
    bool m_disposed = false;
    std::unique_ptr<ScheduledCall> m_tick;
    Probe m_probe;
};

} // namespace kelvra
