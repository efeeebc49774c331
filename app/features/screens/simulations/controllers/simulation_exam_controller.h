#pragma once
// One student's exam in one room: the questions, the answer book, the remaining time and
// the phase. Taps become answer changes, written to the device before the screen shows
// them (under a burst, writes come 40 ms apart, so the last change waits at most that)
// and sent in batches 1.5 s after the last one (at least every 4 s while they go on),
// one request at a time, retried after 5, 10, 20 and then every 30 s while the network
// is down. The three codes that say the exam is over stop it on the device. Owned by the
// exam screen, which disposes it; after dispose() nothing is notified.
//
// Every timer runs on the given timer source, so tests drive the exam in virtual time.

#include "features/screens/simulations/controllers/question_time_tracker.h"
#include "features/screens/simulations/controllers/simulation_exam_phase.h"
#include "features/screens/simulations/models/exam_answer_book.h"
#include "features/screens/simulations/models/save_answers_data.h"
#include "core/models/simulation_question.h"
#include "features/screens/simulations/models/simulation_result.h"
#include "features/screens/simulations/models/submit_result_data.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

struct SimulationExamSetup {
    // The stored book from the answer queue, or a new empty one.
    std::shared_ptr<ExamAnswerBook> book;
    qint64 durationSeconds = 3600;
    // On the server's clock.
    std::optional<QDateTime> startedAt;
    // In exam order; never empty.
    QList<SimulationQuestion> questions;
    QString roomId;
    std::optional<QString> code;
    QString title;
    bool isSolo = true;
    bool showProgress = true;
};

// What reaches the backend, and the time everything runs on. Empty steps call the
// simulation service.
struct SimulationExamParts {
    using SaveStep = std::function<QCoro::Task<SimulationResult<SaveAnswersData>>(QString roomId, QList<ExamAnswerChange> batch)>;
    using FinishStep = std::function<QCoro::Task<SimulationResult<SubmitResultData>>(QString roomId, QList<ExamAnswerChange> batch,
                                                                                    bool timedOut)>;
    TimerSource *timers = nullptr;
    SaveStep save;
    FinishStep finish;
    // Follow the application's state (paused, hidden, active again) on its own.
    bool followAppState = true;
};

class SimulationExamController : public QObject {
    Q_OBJECT
public:
    // The least time between two writes of the device copy.
    static constexpr std::chrono::milliseconds kLocalSaveSpacing{40};
    static constexpr std::chrono::milliseconds kFlushDebounce{1500};
    static constexpr std::chrono::milliseconds kFlushCeiling{4000};
    static constexpr std::chrono::seconds kStoredBookGrace{600};
    static constexpr qint64 kUrgentSeconds = 300;
    static constexpr qint64 kCriticalSeconds = 60;

    SimulationExamController(SimulationExamSetup setup, SimulationExamParts parts = {}, QObject *parent = nullptr);
    ~SimulationExamController() override;

    // State.
    [[nodiscard]] SimulationExamPhase phase() const { return m_phase; }
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] qint64 remaining() const { return m_remaining; }
    [[nodiscard]] ExamSyncState syncState() const { return m_syncState; }
    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    [[nodiscard]] const std::optional<QString> &errorCode() const { return m_errorCode; }
    [[nodiscard]] bool timedOut() const { return m_timedOut; }
    [[nodiscard]] bool closedByServer() const { return m_closedByServer; }
    [[nodiscard]] QuestionTimeTracker &tracker() { return *m_tracker; }
    [[nodiscard]] const std::shared_ptr<ExamAnswerBook> &book() const { return m_book; }
    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const std::optional<QString> &code() const { return m_code; }
    [[nodiscard]] bool isSolo() const { return m_isSolo; }
    [[nodiscard]] bool showProgress() const { return m_showProgress; }
    [[nodiscard]] const QList<SimulationQuestion> &questions() const { return m_questions; }

    // Answering; ignored outside an answerable phase and for questions not in the exam.
    void tapAlternative(const QString &questionId, const QString &alternativeId);
    void pick(const QString &questionId, const QString &alternativeId);
    void clearChoice(const QString &questionId);
    void toggleEliminated(const QString &questionId, const QString &alternativeId);
    void toggleFlag(const QString &questionId);

    // Reading answers.
    [[nodiscard]] std::optional<QString> draft(const QString &questionId) const;
    [[nodiscard]] bool hasDraft(const QString &questionId) const { return draft(questionId).has_value(); }
    [[nodiscard]] OrderedSet<QString> eliminated(const QString &questionId) const;
    [[nodiscard]] bool isFlagged(const QString &questionId) const;
    [[nodiscard]] bool isIndexAnswered(int index) const;
    [[nodiscard]] bool isIndexFlagged(int index) const;
    [[nodiscard]] int answered() const { return m_book->answeredCount(); }
    [[nodiscard]] int flaggedCount() const { return m_book->flaggedCount(); }
    [[nodiscard]] int total() const { return int(m_questions.size()); }
    [[nodiscard]] int pending() const { return total() - answered(); }

    // Navigation in the one-at-a-time view.
    [[nodiscard]] const SimulationQuestion &current() const;
    [[nodiscard]] bool canGoNext() const { return m_currentIndex < total() - 1; }
    void next();
    void prev();
    void goTo(int index);

    // Time.
    [[nodiscard]] QString timerLabel() const;
    [[nodiscard]] bool isUrgent() const { return m_remaining <= kUrgentSeconds; }
    [[nodiscard]] bool isCritical() const { return m_remaining <= kCriticalSeconds; }
    void resyncClock();

    // The tracker, for the screen.
    [[nodiscard]] const std::optional<QString> &activeQuestionId() const { return m_tracker->activeQuestionId(); }
    void hintQuestion(const QString &questionId) { m_tracker->hint(questionId); }
    void registerInput() { m_tracker->registerInput(); }
    void setVisibilityProbe(QuestionTimeTracker::Probe probe) { m_tracker->setProbe(std::move(probe)); }

    // The server's answers of a fresh room-questions reply.
    void mergeServer(const QMap<qint64, ExamAnswerState> &serverStates);
    void onAppPaused();
    void onAppResumed();
    // The hand-in reply when the exam was handed in or closed; nothing when there was
    // nothing to do or the hand-in failed (then errorCode tells why and it may be retried).
    QCoro::Task<std::optional<SubmitResultData>> submit();
    void dispose();

    // A request to save answers is on its way.
    [[nodiscard]] bool isFlushing() const { return m_flushInFlight; }

Q_SIGNALS:
    void changed();
    void remainingChanged(qint64 seconds);
    void syncStateChanged(kelvra::ExamSyncState state);

private:
    void record(const QString &questionId, const ExamAnswerState &state);
    void keepOnDevice();
    void saveLocally();
    void scheduleFlush(bool immediate = false);
    void startFlush();
    QCoro::Task<> flush();
    void copyTrackerSeconds();
    [[nodiscard]] qint64 computeRemaining() const;
    void setRemaining(qint64 seconds);
    void onClockTick();
    void handleClosed();
    void stopTimers();
    void setSyncState(ExamSyncState state);
    void notify();
    void followApplicationState();
    [[nodiscard]] std::chrono::milliseconds storedBookLifetime() const;
    [[nodiscard]] std::optional<qint64> orderOf(const QString &questionId) const;

    TimerSource &m_timers;
    SimulationExamParts::SaveStep m_save;
    SimulationExamParts::FinishStep m_finish;
    std::shared_ptr<ExamAnswerBook> m_book;
    qint64 m_durationSeconds;
    std::optional<QDateTime> m_startedAt;
    QList<SimulationQuestion> m_questions;
    QString m_roomId;
    std::optional<QString> m_code;
    QString m_title;
    bool m_isSolo;
    bool m_showProgress;
    QHash<QString, qint64> m_orderById;
    QHash<qint64, QString> m_idByOrder;
    QHash<qint64, qint64> m_lastSentSeconds;

    SimulationExamPhase m_phase = SimulationExamPhase::inProgress;
    qint64 m_remaining = 0;
    ExamSyncState m_syncState = ExamSyncState::saved;
    int m_currentIndex = 0;
    std::optional<QString> m_errorCode;
    bool m_timedOut = false;
    bool m_closedByServer = false;
    // A hand-in's reply was lost: the server may have taken it.
    bool m_handInMayBeIn = false;
    bool m_disposed = false;
    bool m_flushInFlight = false;
    bool m_flushAgain = false;
    int m_failedFlushes = 0;
    bool m_appPaused = false;
    std::optional<qint64> m_lastLocalSaveMs;

    std::unique_ptr<QuestionTimeTracker> m_tracker;
    std::unique_ptr<ScheduledCall> m_clock;
    TimerSlot m_debounce;
    TimerSlot m_ceiling;
    TimerSlot m_retry;
    TimerSlot m_localSave;
};

} // namespace kelvra
