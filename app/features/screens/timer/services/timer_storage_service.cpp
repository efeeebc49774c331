/*
 * Keeps the timer's state in HiveDB's state box under three keys, so that it outlives the process.
 * While a timer runs, saveState replaces the snapshot; saveCapture then swaps it for the captured
 * session in one write, keepPendingDraft overwrites that session while it waits, and
 * clearPendingSession ends the wait. The three loads share one rule: a std::logic_error means the
 * box could not be asked and the entry stays, while any other exception means the entry itself is
 * bad and it is deleted. The Pomodoro cycle is independent of the other two entries.
 */
#include "features/screens/timer/services/timer_storage_service.h"

#include "core/app/log_categories.h"
#include "core/db/hive_db.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

namespace {
// These names are the stored format: under a changed name, what an earlier run left is no longer
// found.
const QString kTimerSnapshotKey = QStringLiteral("snapshot");
const QString kPendingSessionKey = QStringLiteral("pending_session");
const QString kProgressKey = QStringLiteral("pomodoro_progress");

// Swallows its own errors, because loadState calls it from inside a catch handler and must still
// answer none afterwards.
void dropTimerSnapshot(const char *why)
{
    qCWarning(lcCache) << "⚠️ Timer snapshot deleted:" << why;
    try {
        HiveDB::instance().state().remove(kTimerSnapshotKey);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The timer snapshot could not be deleted:" << e.what();
    }
}
} // namespace

QCoro::Task<> TimerStorageService::saveState(TimerStateSnapshot snapshot) const
{
    try {
        // Durable, unlike the plain writes of the draft and the cycle below.
        HiveDB::instance().state().put(kTimerSnapshotKey, BoxValue::fromJson(snapshot.toJson()), BoxWrite::durable);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The timer snapshot was not saved:" << e.what();
    }
    // Nothing is awaited here; co_return is what makes the function a coroutine. A QCoro task
    // starts at once, so the write is over when the call returns, even if the caller never awaits
    // it.
    co_return;
}

QCoro::Task<std::optional<TimerStateSnapshot>> TimerStorageService::loadState() const
{
    std::optional<BoxValue> stored;
    try {
        // The order of the handlers matters: std::logic_error derives from std::exception, so the
        // broader handler placed first would also delete a snapshot that merely could not be
        // reached.
        stored = HiveDB::instance().state().get(kTimerSnapshotKey);
    } catch (const std::logic_error &e) {
        // The boxes are not open: nothing to read, nothing to delete.
        qCWarning(lcCache) << "⚠️ The timer snapshot cannot be read:" << e.what();
        co_return std::nullopt;
    } catch (const std::exception &e) {
        dropTimerSnapshot(e.what()); // stored bytes that do not decode
        co_return std::nullopt;
    }
    // A stored null counts as no snapshot, because saveCapture writes null over the key instead of
    // removing it.
    if (!stored || stored->isNull())
        co_return std::nullopt;
    std::optional<TimerStateSnapshot> snapshot;
    try {
        // Thrown inside the try so that a value of the wrong shape takes the same path as one
        // fromJson refuses: logged, deleted, none returned.
        if (!stored->isMap())
            throw TimerSnapshotFormatError("the snapshot is not a map");
        snapshot = TimerStateSnapshot::fromJson(stored->toJson());
    } catch (const std::exception &e) {
        dropTimerSnapshot(e.what());
        co_return std::nullopt;
    }
    // Integer division drops the started hour: 24 h 59 min gives 24 and passes, 25 h 0 min gives
    // 25 and is dropped. A start in the future gives zero or a negative number and passes.
    const qint64 wholeHours = snapshot->startedAt.msecsTo(Clock::now()) / (3600 * 1000);
    if (wholeHours >= kMaxAgeHours) {
        dropTimerSnapshot("older than 25 hours");
        co_return std::nullopt;
    }
    co_return snapshot;
}

QCoro::Task<> TimerStorageService::clearState() const
{
    HiveDB::instance().state().remove(kTimerSnapshotKey);
    co_return;
}

QCoro::Task<> TimerStorageService::saveCapture(TimerSessionEntry entry) const
{
    try {
        // A null snapshot reads as none, so both change in one transaction.
        HiveDB::instance().state().putAll({{kTimerSnapshotKey, BoxValue()}, {kPendingSessionKey, BoxValue::fromJson(entry.toJson())}},
                                          BoxWrite::durable);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The captured session was not kept on the device:" << e.what();
    }
    co_return;
}

std::optional<TimerSessionEntry> TimerStorageService::loadPendingSession() const
{
    try {
        const auto stored = HiveDB::instance().state().get(kPendingSessionKey);
        if (!stored || stored->isNull())
            return std::nullopt;
        return TimerSessionEntry::fromJson(stored->toJson());
    } catch (const std::logic_error &e) {
        qCWarning(lcCache) << "⚠️ The captured session cannot be read:" << e.what();
        return std::nullopt;
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The captured session does not read and is deleted:" << e.what();
        // Safe to call in this handler, since clearPendingSession lets no std::exception out.
        clearPendingSession();
        return std::nullopt;
    }
}

void TimerStorageService::clearPendingSession() const
{
    try {
        HiveDB::instance().state().remove(kPendingSessionKey);
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The captured session could not be deleted:" << e.what();
    }
}

void TimerStorageService::saveProgress(PomodoroPhase phase, int completedSessions) const
{
    try {
        // Work with 0 done is the state a missing entry stands for, so it is removed rather than
        // stored. Work with 2 done, or a break with 1 done, is written.
        if (phase == PomodoroPhase::work && completedSessions <= 0)
            HiveDB::instance().state().remove(kProgressKey);
        else
            HiveDB::instance().state().put(kProgressKey, BoxValue::fromJson(Json{{"phase", int(phase)}, {"completed", completedSessions}}));
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The Pomodoro cycle was not kept:" << e.what();
    }
}

std::optional<std::pair<PomodoroPhase, int>> TimerStorageService::loadProgress() const
{
    try {
        const auto stored = HiveDB::instance().state().get(kProgressKey);
        if (!stored || stored->isNull())
            return std::nullopt;
        const Json json = stored->toJson();
        // Anything but an object yields -1 for both numbers, which the range check below turns
        // into an error.
        const qint64 phase = json.is_object() ? readInt(json, "phase", -1) : -1;
        const qint64 completed = json.is_object() ? readInt(json, "completed", -1) : -1;
        // Checked before the cast to the enum. The upper bound is longBreak's number, so a phase
        // numbered above it would be refused here until the bound moves. The runtime_error is no
        // logic_error, so it reaches the handler that deletes the entry.
        if (phase < 0 || phase > int(PomodoroPhase::longBreak) || completed < 0)
            throw std::runtime_error("the Pomodoro cycle does not read");
        return std::pair{PomodoroPhase(phase), int(completed)};
    } catch (const std::logic_error &e) {
        qCWarning(lcCache) << "⚠️ The Pomodoro cycle cannot be read:" << e.what();
        return std::nullopt;
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The Pomodoro cycle does not read and is deleted:" << e.what();
        try {
            HiveDB::instance().state().remove(kProgressKey);
        } catch (const std::exception &) {
        }
        return std::nullopt;
    }
}

void TimerStorageService::keepPendingDraft(const TimerSessionEntry &draft) const
{
    try {
        // The waiting session is read on each edit, so this can only replace an entry, never
        // create one: an edit that arrives after clearPendingSession finds nothing and writes
        // nothing.
        const std::optional<TimerSessionEntry> waiting = loadPendingSession();
        if (!waiting || waiting->id != draft.id)
            return;
        // A plain write: whole or absent after a killed process, and cheap enough for each
        // edit of the field.
        HiveDB::instance().state().put(kPendingSessionKey, BoxValue::fromJson(draft.toJson()));
    } catch (const std::exception &e) {
        qCWarning(lcCache) << "⚠️ The save dialog's draft was not kept on the device:" << e.what();
    }
}

} // namespace kelvra
