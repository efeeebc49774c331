#pragma once
// The current round's blocks and today's agenda as the cycle screens and the block flows
// read and change them: the service's values as last seen, a loading and a busy flag, the
// message and code of the last failed block action, the last credit and check-in results,
// the skips left after a skip, and the latch that lets one mastery check-in sheet be open
// at a time.
//
// Every guarded action answers true on success and false on failure or while another
// action of this controller runs (refused without calling the engine, lastError and
// lastErrorCode left as they were). A failed action leaves the engine's message and code,
// or the connection message without a code. changed() tells every change; after
// dispose() nothing is told, though work under way still finishes against the service.

#include "features/screens/study_cycle/controllers/cycle_load_gate.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "platform/async/timer_source.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <optional>

namespace kelvra {

struct CycleWriteFailure;

// The optional fields of a block edit.
struct BlockEditOptions {
    std::optional<QString> note{};
    bool clearNote = false;
    std::optional<int> plannedMinutes{};
};

class StudyBlockController : public QObject {
    Q_OBJECT
public:
    // A completed block can be undone for this long after its completion.
    static constexpr std::chrono::minutes kUndoWindow{5};

    // Listens to the service, takes the values it holds and starts an unforced load. The
    // end of an undo window is told on timers (the system's when none is given).
    explicit StudyBlockController(QObject *parent = nullptr);
    explicit StudyBlockController(TimerSource &timers, QObject *parent = nullptr);

    [[nodiscard]] const StudyCycleRoundBlocksPtr &roundBlocks() const { return m_roundBlocks; }
    [[nodiscard]] const StudyCycleTodayPtr &today() const { return m_today; }
    [[nodiscard]] bool loading() const { return m_load.active(); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString> &lastError() const { return m_lastError; }
    [[nodiscard]] const std::optional<QString> &lastErrorCode() const { return m_lastErrorCode; }
    [[nodiscard]] const std::optional<StudyCreditResult> &lastCredit() const { return m_lastCredit; }
    [[nodiscard]] const std::optional<StudyCheckinResult> &lastCheckin() const { return m_lastCheckin; }
    [[nodiscard]] std::optional<int> skipsLeft() const { return m_skipsLeft; }
    [[nodiscard]] bool lastSkipLeftRound() const { return m_lastSkipLeftRound; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    // The round's blocks and today's agenda, read together; returns at once while a load
    // runs. A failed read reaches the caller.
    QCoro::Task<> load(bool force = false);
    QCoro::Task<> refresh();

    // ---- guarded actions ----
    // Keeps the credit; a block the engine no longer has is looked up again after a
    // refresh and counts as completed when the round shows it done.
    QCoro::Task<bool> complete(QString blockId);
    QCoro::Task<bool> undo(QString blockId);
    // Keeps the skips left and whether the block left the round.
    QCoro::Task<bool> skip(QString blockId);
    QCoro::Task<bool> unskip(QString blockId);
    QCoro::Task<bool> discard(QString blockId); // the block leaves this round
    QCoro::Task<bool> split(QString blockId);
    QCoro::Task<bool> edit(QString blockId, BlockIntent intent, BlockEditOptions options = {});
    QCoro::Task<bool> markTopicKnown(QString topicId);
    QCoro::Task<bool> addExtra(BlockIntent intent, int minutes, QString topicId);
    QCoro::Task<bool> setTodayMinutes(std::optional<int> minutes); // none clears today's override
    QCoro::Task<bool> submitCheckin(QString blockId, QString mastery); // "yes", "partial" or "no"
    QCoro::Task<bool> dismissAllCheckins();

    // ---- reads of the held round ----
    [[nodiscard]] std::optional<StudyBlock> pendingCheckin() const;
    [[nodiscard]] bool acquireCheckin();
    void releaseCheckin() { m_checkinLatch = false; }
    // Undoable, completed, and completed less than kUndoWindow before the app's now. When
    // the last such window closes, changed() is told, so "Desfazer" goes as it expires.
    [[nodiscard]] bool canUndo(const QString &blockId) const;
    [[nodiscard]] std::optional<StudyBlock> blockById(const QString &blockId) const;
    // The group's first pending block in round order.
    [[nodiscard]] std::optional<StudyBlock> nextBlockOf(const QString &groupId) const;

    // Stops listening; nothing is told afterwards.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void notify();
    void takeRoundBlocks();
    void armUndoExpiry();
    [[nodiscard]] bool beginAction();
    void endAction(const std::optional<CycleWriteFailure> &failure);
    QCoro::Task<bool> finishAction(QCoro::Task<> action);
    QCoro::Task<bool> finishComplete(QString blockId, QCoro::Task<StudyCreditResult> action);
    QCoro::Task<bool> finishSkip(QCoro::Task<Json> action);
    QCoro::Task<bool> finishCheckin(QCoro::Task<StudyCheckinResult> action);

    StudyCycleService &m_service;
    TimerSource &m_timers;
    TimerSlot m_undoExpiry;
    StudyCycleRoundBlocksPtr m_roundBlocks;
    StudyCycleTodayPtr m_today;
    CycleLoadGate m_load;
    bool m_busy = false;
    std::optional<QString> m_lastError;
    std::optional<QString> m_lastErrorCode;
    std::optional<StudyCreditResult> m_lastCredit;
    std::optional<StudyCheckinResult> m_lastCheckin;
    std::optional<int> m_skipsLeft;
    bool m_lastSkipLeftRound = false;
    bool m_checkinLatch = false;
    bool m_disposed = false;
};

} // namespace kelvra
