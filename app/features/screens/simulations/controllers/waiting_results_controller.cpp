/*
 * Moves a waiting student on to a room's results as soon as a channel event, a progress reply, a
 * room read or the grace timer allows it. These paths all end in navigateToResults(), where the
 * live() check lets the first one through and turns later ones into no-ops. start() opens the
 * channel and the poll, then launches a progress fetch and a room read; the deadline from that
 * read drives roomTick() and the time-up test in fetchProgress(). Coroutines hold a QPointer to
 * the controller and test it after each co_await, because the screen may be destroyed while a
 * request is under way.
 */
#include "features/screens/simulations/controllers/waiting_results_controller.h"

#include "core/app/log_categories.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/async.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

namespace {

// The match is exact and case-sensitive; any other status, an empty one included, counts as still
// open.
bool waitingRoomClosed(const QString &status)
{
    return status == QLatin1String("finished") || status == QLatin1String("expired") || status == QLatin1String("abandoned");
}

// Diagnostics of the watch, in debug builds only.
void waitingLog(const QString &line)
{
#ifndef NDEBUG
    qCDebug(lcSimulations).noquote() << "waiting-results:" << line;
#else
    Q_UNUSED(line);
#endif
}

class ServiceWaitingSource final : public WaitingResultsSource {
public:
    Channel subscribe(const QString &roomId, std::function<void(const SimulationRoom &)> onRoom,
                      std::function<void(bool)> onStatus) override
    {
        return SimulationService::instance().subscribeRoom(roomId, std::move(onRoom), std::move(onStatus));
    }
    void unsubscribe(Channel channel) override
    {
        // The cast is unchecked, so the channel must be one that this source's subscribe()
        // returned.
        auto realtime = std::static_pointer_cast<backend_client::RealtimeChannel>(std::move(channel));
        // Leaving the channel is asynchronous; not waiting for it lets dispose() run from the
        // destructor.
        fireAndForget(SimulationService::instance().unsubscribe(std::move(realtime)), "waiting-results unsubscribe");
    }
    QCoro::Task<std::optional<RoomProgress>> progress(QString roomId) override
    {
        return SimulationService::instance().getRoomProgress(std::move(roomId));
    }
    QCoro::Task<std::optional<SimulationRoom>> room(QString roomId) override
    {
        return SimulationService::instance().getRoom(std::move(roomId));
    }
};

} // namespace

std::shared_ptr<WaitingResultsSource> WaitingResultsSource::service()
{
    return std::make_shared<ServiceWaitingSource>();
}

// The timer source is kept by reference, so one passed in must outlive the controller. Nothing
// runs before start().
WaitingResultsController::WaitingResultsController(QString roomId, WaitingResultsParts parts, QObject *parent)
    : QObject(parent), m_roomId(std::move(roomId)), m_timers(parts.timers ? *parts.timers : TimerSource::system()),
      m_source(parts.source ? std::move(parts.source) : WaitingResultsSource::service())
{
}

WaitingResultsController::~WaitingResultsController()
{
    dispose();
}

void WaitingResultsController::start()
{
    if (m_disposed)
        return;
    startRealtimeWatch();
    QPointer<WaitingResultsController> self(this);
    // The callback tests disposal only; after navigation fetchProgress() returns by itself.
    m_pollTimer = m_timers.repeating(kPollEvery, [self] {
        if (self && !self->m_disposed)
            fireAndForget(self->fetchProgress(false), "waiting-results poll");
    });
    fireAndForget(fetchProgress(false), "waiting-results first fetch");
    fireAndForget(fetchRoomTimer(), "waiting-results room clock");
}

void WaitingResultsController::dispose()
{
    if (m_disposed)
        return;
    // Set before the channel is dropped, so a status report caused by the unsubscribe finds live()
    // false and schedules no reconnect.
    m_disposed = true;
    dropChannel();
    m_pollTimer.reset();
    m_roomTimer.reset();
    m_allDoneTimer.reset();
    m_reconnects.clear();
}

// ---- the live channel ---------------------------------------------------------------

void WaitingResultsController::startRealtimeWatch()
{
    // Two resumes within a second queue two subscriptions; dropping the held channel first means
    // the second replaces the first instead of adding to it.
    dropChannel();
    m_failures = 0;
    QPointer<WaitingResultsController> self(this);
    // A channel that cannot even be asked for leaves the poll and the room's clock to it.
    try {
        m_channel = m_source->subscribe(
            m_roomId,
            [self](const SimulationRoom &room) {
                if (!self || !self->live())
                    return;
                waitingLog(QStringLiteral("room %1 is %2 on the channel").arg(room.id, room.status));
                if (waitingRoomClosed(room.status))
                    self->navigateToResults();
            },
            [self](bool subscribed) {
                if (self && self->live())
                    self->onStatus(subscribed);
            });
    } catch (const std::exception &e) {
        m_channel = nullptr;
        waitingLog(QStringLiteral("no channel: %1").arg(QString::fromUtf8(e.what())));
    }
    Q_EMIT changed();
}

// The count is of failures in a row: false, true, false leaves it at 1 and keeps the channel,
// while false, false reaches 2 and reconnects.
void WaitingResultsController::onStatus(bool subscribed)
{
    if (subscribed) {
        m_failures = 0;
        return;
    }
    if (++m_failures >= 2)
        reconnectRealtime();
}

void WaitingResultsController::reconnectRealtime()
{
    if (!live())
        return;
    dropChannel();
    QPointer<WaitingResultsController> self(this);
    // Navigation does not clear this list, so the callback tests live() again when its second is
    // up.
    m_reconnects.push_back(m_timers.singleShot(kReconnectAfter, [self] {
        if (self && self->live())
            self->startRealtimeWatch();
    }));
    Q_EMIT changed();
}

void WaitingResultsController::dropChannel()
{
    // The member is emptied before the unsubscribe, so a nested call finds no channel and cannot
    // release the same one twice.
    WaitingResultsSource::Channel channel = std::exchange(m_channel, nullptr);
    if (channel)
        m_source->unsubscribe(std::move(channel));
}

// ---- the progress -------------------------------------------------------------------

bool WaitingResultsController::polling()
{
    if (!m_fetchStartMs)
        return false;
    // With a fetch begun at 100000 ms, a call at 115000 still sees it in flight (age 15000); at
    // 115001 the start is forgotten and a new fetch may begin, so a request that never answers
    // cannot block the poll for good.
    const qint64 age = m_timers.nowMs() - *m_fetchStartMs;
    if (age <= std::chrono::duration_cast<std::chrono::milliseconds>(kInFlightFor).count())
        return true;
    m_fetchStartMs.reset();
    return false;
}

QCoro::Task<> WaitingResultsController::fetchProgress(bool force)
{
    if (!live())
        co_return;
    if (!force && polling())
        co_return;
    // Stamped before the request goes out, so a poll tick arriving during the wait is turned away.
    // Each exit below that still has a controller clears it.
    m_fetchStartMs = m_timers.nowMs();
    QPointer<WaitingResultsController> self(this);
    const std::shared_ptr<WaitingResultsSource> source = m_source;
    const QString roomId = m_roomId;
    std::optional<RoomProgress> progress;
    bool failed = false;
    try {
        progress = co_await source->progress(roomId);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (!self->live()) {
        self->m_fetchStartMs.reset();
        co_return;
    }
    if (failed)
        waitingLog(QStringLiteral("progress fetch failed unexpectedly"));
    // A thrown error and an empty reply both come here: the room row is read instead, and the
    // counts on screen stay as they were.
    if (!progress) {
        co_await self->fallbackCheckRoom();
        if (self)
            self->m_fetchStartMs.reset();
        co_return;
    }
    // The first test keeps an empty reply from passing as complete: with 0 members, 0 >= 0 alone
    // would arm the grace timer.
    const bool allDone = progress->membersTotal >= 1 && progress->membersFinished >= progress->membersTotal;
    // Stays false until fetchRoomTimer() has found a deadline.
    const bool timeUp = self->m_deadline && SimulationClock::now() >= *self->m_deadline;
    self->m_pending = progress->pendingMembers;
    self->m_finished = progress->membersFinished;
    self->m_total = progress->membersTotal;
    self->m_solo = progress->membersTotal < 2;
    self->m_overdue = timeUp && progress->waitingResults;
    Q_EMIT self->changed();
    // A slot connected to changed() may have destroyed the controller.
    if (!self)
        co_return;
    if (!progress->waitingResults) {
        waitingLog(QStringLiteral("progress released the results (room %1)").arg(progress->roomStatus));
        // Cleared before navigating, because a slot on resultsReady() may destroy the controller;
        // nothing touches it afterwards.
        self->m_fetchStartMs.reset();
        self->navigateToResults();
        co_return;
    }
    if (allDone || timeUp) {
        waitingLog(QStringLiteral("results still pending though %1 (room %2)")
                       .arg(allDone ? QStringLiteral("every member is done") : QStringLiteral("the time is up"), progress->roomStatus));
        // The room row may already be closed although the progress reply still says to wait. If
        // this read navigates, startAllDoneTimer() sees live() false and arms nothing.
        co_await self->fallbackCheckRoom();
        if (!self)
            co_return;
        self->startAllDoneTimer();
    }
    self->m_fetchStartMs.reset();
}

// Can only move the watch forward: an error, a missing room or one still open changes nothing and
// is left to later checks.
QCoro::Task<> WaitingResultsController::fallbackCheckRoom()
{
    if (!live())
        co_return;
    QPointer<WaitingResultsController> self(this);
    const std::shared_ptr<WaitingResultsSource> source = m_source;
    const QString roomId = m_roomId;
    std::optional<SimulationRoom> room;
    try {
        room = co_await source->room(roomId);
    } catch (...) {
        co_return;
    }
    if (!self || !self->live() || !room)
        co_return;
    if (waitingRoomClosed(room->status)) {
        waitingLog(QStringLiteral("room read found it %1").arg(room->status));
        self->navigateToResults();
    }
}

void WaitingResultsController::startAllDoneTimer()
{
    // The armed flag is never cleared, so the grace period runs from the first such reply. Were it
    // restarted by each 30 s poll, the 45 s would never run out.
    if (m_allDoneArmed || !live())
        return;
    m_allDoneArmed = true;
    QPointer<WaitingResultsController> self(this);
    m_allDoneTimer = m_timers.singleShot(kAllDoneGrace, [self] {
        if (self && self->live())
            self->navigateToResults();
    });
}

// ---- the room's clock ---------------------------------------------------------------

QCoro::Task<> WaitingResultsController::fetchRoomTimer()
{
    QPointer<WaitingResultsController> self(this);
    const std::shared_ptr<WaitingResultsSource> source = m_source;
    const QString roomId = m_roomId;
    std::optional<SimulationRoom> room;
    try {
        room = co_await source->room(roomId);
    } catch (...) {
        co_return;
    }
    if (!self || self->m_disposed || !room)
        co_return;
    const qint64 duration = room->durationSecs();
    // Without a start time or a positive duration there is no countdown, and the deadline stays
    // empty.
    if (!room->startedAt || duration <= 0)
        co_return;
    self->m_startedAt = room->startedAt;
    self->m_duration = duration;
    // A room started at 10:00:00 with 5400 s ends at 11:30:00.
    self->m_deadline = room->startedAt->addSecs(duration);
    if (self->m_navigated)
        co_return;
    self->roomTick();
    // The first tick emits changed(), which may close the screen; a timer created after that would
    // outlast dispose().
    if (!self || self->m_navigated || self->m_disposed)
        co_return;
    self->m_roomTimer = self->m_timers.repeating(kRoomTick, [self] {
        if (self && self->live())
            self->roomTick();
    });
}

// Needs m_startedAt and m_deadline, both dereferenced unchecked; fetchRoomTimer() sets them before
// the first tick.
void WaitingResultsController::roomTick()
{
    const QDateTime now = SimulationClock::now();
    const qint64 elapsed = m_startedAt->msecsTo(now) / 1000;
    // With a duration of 5400, 5390 s elapsed leaves 10, 6000 leaves 0, and a clock 5 s before the
    // start gives 5400 rather than 5405.
    m_remaining = std::clamp<qint64>(m_duration - elapsed, 0, m_duration);
    const bool timeUp = now >= *m_deadline;
    // Only a progress reply raises this flag; the tick lowers it if the corrected clock moves back
    // before the deadline.
    if (!timeUp)
        m_overdue = false;
    Q_EMIT changed();
    if (timeUp && !m_deadlineCheckDone && live()) {
        // Set first so the next tick does not ask again. It stays set even when the in-flight
        // guard turns this fetch away; the poll then carries on.
        m_deadlineCheckDone = true;
        fireAndForget(fetchProgress(false), "waiting-results deadline fetch");
    }
}

// ---- actions ------------------------------------------------------------------------

QCoro::Task<> WaitingResultsController::runImmediateCheck()
{
    if (!live() || m_checking)
        co_return;
    QPointer<WaitingResultsController> self(this);
    m_checking = true;
    Q_EMIT changed();
    co_await fetchProgress(true);
    if (self && self->live())
        co_await self->fallbackCheckRoom();
    // Tests disposal rather than live(), so the checking state is also cleared when the check
    // itself led to the results.
    if (!self || self->m_disposed)
        co_return;
    self->m_checking = false;
    Q_EMIT self->changed();
}

void WaitingResultsController::resumed()
{
    if (!live())
        return;
    fireAndForget(fetchProgress(false), "waiting-results resume fetch");
    // The channel is replaced whatever its apparent state, and its failure count starts again from
    // zero.
    reconnectRealtime();
}

void WaitingResultsController::navigateToResults()
{
    if (!live())
        return;
    // Raised before the signal so that calls made from its slots do nothing. The channel stays
    // open until dispose(), its callbacks held back by live().
    m_navigated = true;
    m_allDoneTimer.reset();
    m_pollTimer.reset();
    m_roomTimer.reset();
    Q_EMIT resultsReady();
}

} // namespace kelvra

#include "moc_waiting_results_controller.cpp"
