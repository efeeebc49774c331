/*
 * Holds the round's blocks and today's agenda as last taken from the service, and sends it block
 * actions one at a time. An action first passes beginAction, which raises the busy flag, then
 * hands the service's task to one of the finish coroutines; these await it, store its result and
 * lower the flag through endAction. Replies never write the held round or agenda, which follow the
 * service's signals instead. A timer tells listeners when an offered undo runs out. The finish
 * coroutines check that the controller still lives before they touch it.
 */
#include "features/screens/study_cycle/controllers/study_block_controller.h"

#include "features/screens/study_cycle/controllers/cycle_write_guard.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QPointer>

namespace kelvra {

namespace {

// "skips_left" of a skip reply: a number truncated toward zero; none otherwise.
std::optional<int> blockSkipsLeft(const Json &reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto it = reply.find("skips_left");
    if (it == reply.end() || !it->is_number())
        return std::nullopt;
    if (it->is_number_float())
        return int(it->get<double>());
    return int(it->get<qint64>());
}

bool blockLeftRound(const Json &reply)
{
    if (!reply.is_object())
        return false;
    const auto it = reply.find("status");
    return it != reply.end() && it->is_string() && it->get<QString>() == QLatin1String("skipped");
}

} // namespace

StudyBlockController::StudyBlockController(QObject *parent) : StudyBlockController(TimerSource::system(), parent) {}

StudyBlockController::StudyBlockController(TimerSource &timers, QObject *parent)
    : QObject(parent), m_service(StudyCycleService::instance()), m_timers(timers)
{
    // The new round is taken before changed() goes out, so a listener that reads roundBlocks() in
    // its slot sees it.
    connect(&m_service, &StudyCycleService::roundBlocksChanged, this, [this] {
        takeRoundBlocks();
        notify();
    });
    connect(&m_service, &StudyCycleService::todayChanged, this, [this] {
        m_today = m_service.today();
        notify();
    });
    takeRoundBlocks();
    m_today = m_service.today();
    // The changed() sent as this load starts comes before anyone can connect to it, so a new
    // listener has to read loading() for itself.
    fireAndForget(load(false), "study blocks load");
}

void StudyBlockController::takeRoundBlocks()
{
    m_roundBlocks = m_service.roundBlocks();
    armUndoExpiry();
}

// One call at the first moment an offered undo stops working; it tells and looks again.
void StudyBlockController::armUndoExpiry()
{
    // At most one expiry is armed. Dropping the old one first also covers a round without undoable
    // blocks, where nothing is started again.
    m_undoExpiry.cancel();
    if (!m_roundBlocks || m_disposed)
        return;
    const qint64 now = Clock::nowMs();
    const qint64 window = std::chrono::milliseconds(kUndoWindow).count();
    std::optional<qint64> first;
    for (const StudyBlock &b : m_roundBlocks->blocks) {
        if (!b.undoable || !b.completedAt)
            continue;
        // For a block completed two minutes ago this is 300000 - 120000 = 180000 ms. If another
        // has 60000 ms left, the timer runs for 60000 ms, then this method arms the remaining
        // 120000 ms. Blocks whose window is over are skipped, or the timer would fire again at
        // once.
        const qint64 left = b.completedAt->toMSecsSinceEpoch() + window - now;
        if (left > 0 && (!first || left < *first))
            first = left;
    }
    if (!first)
        return;
    m_undoExpiry.start(m_timers, std::chrono::milliseconds(*first), [this] {
        armUndoExpiry();
        notify();
    });
}

void StudyBlockController::notify()
{
    // Actions still suspended at dispose() end through here too, hence the flag besides the
    // disconnect.
    if (!m_disposed)
        Q_EMIT changed();
}

void StudyBlockController::dispose()
{
    m_disposed = true;
    m_undoExpiry.cancel();
    disconnect(&m_service, nullptr, this, nullptr);
}

// ---- loads ----

QCoro::Task<> StudyBlockController::load(bool force)
{
    std::function<void()> tell = [this] { notify(); };
    // Built as a callable because QCoro tasks start when created: a load the gate refuses thus
    // sends no read. The values are dropped, since the service's signals bring them in.
    CycleLoadGate::Reads reads = [this, force] {
        return std::pair{cycleDropValue(m_service.getWeekBlocks(force)), cycleDropValue(m_service.getToday(force))};
    };
    return m_load.run(this, std::move(tell), std::move(reads));
}

QCoro::Task<> StudyBlockController::refresh()
{
    return load(true);
}

// ---- the guard ----

bool StudyBlockController::beginAction()
{
    // An accepted action must reach endAction, or every later one is refused. The old error goes
    // only once the new action is accepted.
    if (m_busy)
        return false;
    m_busy = true;
    m_lastError.reset();
    m_lastErrorCode.reset();
    notify();
    return true;
}

void StudyBlockController::endAction(const std::optional<CycleWriteFailure> &failure)
{
    m_busy = false;
    if (failure) {
        m_lastError = failure->message;
        m_lastErrorCode = failure->code;
    }
    notify();
}

QCoro::Task<bool> StudyBlockController::finishAction(QCoro::Task<> action)
{
    QPointer<StudyBlockController> self(this);
    // The controller may be destroyed during the write; the answer still tells how the write
    // ended.
    const CycleWriteOutcome<bool> outcome = co_await cycleRunVoidWrite(std::move(action));
    if (self)
        endAction(outcome.failure);
    co_return outcome.value.value_or(false);
}

QCoro::Task<bool> StudyBlockController::finishComplete(QString blockId, QCoro::Task<StudyCreditResult> action)
{
    QPointer<StudyBlockController> self(this);
    const CycleWriteOutcome<StudyCreditResult> outcome = co_await cycleRunWrite(std::move(action));
    if (!self)
        co_return outcome.value.has_value();
    // Stored before endAction, whose changed() lets listeners read it.
    if (outcome.value)
        m_lastCredit = *outcome.value;
    // The busy flag falls before the lookup below, so another action may start while the refresh
    // runs.
    endAction(outcome.failure);
    if (outcome.value)
        co_return true;
    // Only this call's own refusal leads to the lookup, never a code left by an earlier one.
    if (!outcome.failure || outcome.failure->code != QStringLiteral("block_not_found"))
        co_return false;
    // A connection failure has no code and has already answered false above. If the refresh fails
    // too, this path leaves the refusal's message in place.
    try {
        co_await refresh();
    } catch (...) {
        co_return false;
    }
    // The refresh suspended a second time, so the first check no longer holds.
    if (!self)
        co_return false;
    const std::optional<StudyBlock> block = blockById(blockId);
    if (!block || block->status != BlockStatus::done)
        co_return false;
    m_lastError.reset();
    notify();
    co_return true;
}

QCoro::Task<bool> StudyBlockController::finishSkip(QCoro::Task<Json> action)
{
    QPointer<StudyBlockController> self(this);
    const CycleWriteOutcome<Json> outcome = co_await cycleRunWrite(std::move(action));
    if (!self)
        co_return outcome.value.has_value();
    if (outcome.value) {
        // A reply without a usable count replaces the earlier one with none; a failed skip leaves
        // both fields as they were.
        m_skipsLeft = blockSkipsLeft(*outcome.value);
        m_lastSkipLeftRound = blockLeftRound(*outcome.value);
    }
    endAction(outcome.failure);
    co_return outcome.value.has_value();
}

QCoro::Task<bool> StudyBlockController::finishCheckin(QCoro::Task<StudyCheckinResult> action)
{
    QPointer<StudyBlockController> self(this);
    const CycleWriteOutcome<StudyCheckinResult> outcome = co_await cycleRunWrite(std::move(action));
    if (!self)
        co_return outcome.value.has_value();
    if (outcome.value)
        m_lastCheckin = *outcome.value;
    endAction(outcome.failure);
    co_return outcome.value.has_value();
}

// ---- actions ----

QCoro::Task<bool> StudyBlockController::complete(QString blockId)
{
    // Comes before the guard, so a refused call drops the earlier credit as well.
    m_lastCredit.reset();
    if (!beginAction())
        return cycleAnswerNow(false);
    // The evaluation order of arguments is unspecified, so the id is copied first; otherwise one
    // argument could read a blockId the other has already moved from.
    QString id = blockId;
    return finishComplete(std::move(id), m_service.completeBlock(std::move(blockId)));
}

QCoro::Task<bool> StudyBlockController::undo(QString blockId)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(m_service.undoComplete(std::move(blockId)));
}

QCoro::Task<bool> StudyBlockController::skip(QString blockId)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishSkip(m_service.skipBlock(std::move(blockId)));
}

QCoro::Task<bool> StudyBlockController::unskip(QString blockId)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(cycleDropValue(m_service.unskipBlock(std::move(blockId))));
}

QCoro::Task<bool> StudyBlockController::discard(QString blockId)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(m_service.setBlockStatus(std::move(blockId)));
}

QCoro::Task<bool> StudyBlockController::split(QString blockId)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(m_service.splitBlock(std::move(blockId)));
}

QCoro::Task<bool> StudyBlockController::edit(QString blockId, BlockIntent intent, BlockEditOptions options)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(m_service.setBlock(std::move(blockId), intent, std::move(options.note), options.plannedMinutes,
                                           options.clearNote));
}

QCoro::Task<bool> StudyBlockController::markTopicKnown(QString topicId)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    // Guarded by this controller's busy flag alone; StudyCycleController keeps its own, so a write
    // there does not hold this one back.
    return finishAction(m_service.setTopicState(std::move(topicId), QStringLiteral("known")));
}

QCoro::Task<bool> StudyBlockController::addExtra(BlockIntent intent, int minutes, QString topicId)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(cycleDropValue(m_service.addBlock(std::move(topicId), intent, minutes)));
}

QCoro::Task<bool> StudyBlockController::setTodayMinutes(std::optional<int> minutes)
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(m_service.setTodayMinutes(minutes));
}

QCoro::Task<bool> StudyBlockController::submitCheckin(QString blockId, QString mastery)
{
    m_lastCheckin.reset();
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishCheckin(m_service.submitCheckin(std::move(blockId), std::move(mastery)));
}

QCoro::Task<bool> StudyBlockController::dismissAllCheckins()
{
    if (!beginAction())
        return cycleAnswerNow(false);
    return finishAction(m_service.dismissCheckin());
}

// ---- reads of the held round ----

std::optional<StudyBlock> StudyBlockController::pendingCheckin() const
{
    if (!m_roundBlocks)
        return std::nullopt;
    for (const StudyBlock &b : m_roundBlocks->blocks)
        if (b.checkinPending)
            return b;
    return std::nullopt;
}

bool StudyBlockController::acquireCheckin()
{
    // The caller that gets true must call releaseCheckin when done, or each later call answers
    // false.
    if (m_checkinLatch)
        return false;
    m_checkinLatch = true;
    return true;
}

bool StudyBlockController::canUndo(const QString &blockId) const
{
    const std::optional<StudyBlock> block = blockById(blockId);
    if (!block || !block->undoable || !block->completedAt)
        return false;
    // Strictly less, matching left > 0 in armUndoExpiry: 299999 ms after completion still passes,
    // 300000 does not, so the undo is gone at the moment the timer is set for.
    return block->completedAt->msecsTo(Clock::now()) < std::chrono::milliseconds(kUndoWindow).count();
}

std::optional<StudyBlock> StudyBlockController::blockById(const QString &blockId) const
{
    if (!m_roundBlocks)
        return std::nullopt;
    // Answers a copy, which stays valid when a service signal replaces the held round.
    for (const StudyBlock &b : m_roundBlocks->blocks)
        if (b.id == blockId)
            return b;
    return std::nullopt;
}

std::optional<StudyBlock> StudyBlockController::nextBlockOf(const QString &groupId) const
{
    if (!m_roundBlocks)
        return std::nullopt;
    for (const StudyBlock &b : m_roundBlocks->blocks)
        if (b.groupId == groupId && b.status == BlockStatus::pending)
            return b;
    return std::nullopt;
}

} // namespace kelvra

#include "moc_study_block_controller.cpp"
