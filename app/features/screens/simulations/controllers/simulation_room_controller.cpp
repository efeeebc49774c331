/*
 * Keeps one lobby's room, members and countdown in step with the server until the exam opens.
 * State comes from the realtime channel and from plain reads (first load, poll, catch-up); both
 * end in handleRoom() for the room and updateMembers() for the members, so each rule stands in one
 * place. handleRoom() decides from the room's stage whether to poll, preload the questions, count
 * down or open the exam. Each action raises its own busy flag, awaits the service and ends in
 * endAction(). Code that resumes after an await checks that the controller still exists and is not
 * disposed before it touches a member.
 */
#include "features/screens/simulations/controllers/simulation_room_controller.h"

#include "core/app/log_categories.h"
#include "core/services/figure_bytes.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "platform/async/async.h"

#include <QMetaObject>
#include <algorithm>

namespace kelvra {

namespace {

// A missing key, a null and a value that is not text all come back as nothing.
std::optional<QString> optionalProfileText(const Json &profile, const char *key)
{
    const auto it = profile.find(key);
    if (it == profile.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

SimulationRoomController::SimulationRoomController(QString roomId, std::function<void()> onCountdownEnd, SimulationRoomParts parts,
                                                   QObject *parent)
    : QObject(parent)
    , m_roomId(std::move(roomId))
    , m_onCountdownEnd(std::move(onCountdownEnd))
    , m_timers(parts.timers ? *parts.timers : TimerSource::system())
    , m_prefetch(std::move(parts.prefetch))
    , m_currentUserId(SupabaseBackend::currentUserId())
    , m_countdown(new RoomCountdown(this))
{
    if (!m_prefetch)
        m_prefetch = [](const QStringList &urls) { FigureBytes::instance().prefetch(urls); };
    // Must stay last: a QCoro task runs at once up to its first suspension, so the load already
    // uses the timers and the room id in here.
    fireAndForget(initialLoad(), "SimulationRoomController.initialLoad");
}

// Covers an owner that deletes the controller without calling dispose(), so the timers and the
// channel are let go either way.
SimulationRoomController::~SimulationRoomController()
{
    if (!m_disposed)
        dispose();
}

// ---- derived values

bool SimulationRoomController::isHost() const
{
    // Nobody is the host while the room is unknown. Without the test for an empty user id, a
    // signed-out user would match a room whose host id is empty.
    return m_room && !m_currentUserId.isEmpty() && m_room->hostId == m_currentUserId;
}

bool SimulationRoomController::canStart() const
{
    return isHost() && !m_members.isEmpty() && !m_starting;
}

int SimulationRoomController::secondsUntilStart() const
{
    return m_room ? m_room->secondsUntilStart() : 0;
}

// ---- loading

QCoro::Task<> SimulationRoomController::initialLoad()
{
    QPointer<SimulationRoomController> self(this);
    // The poll covers the first load too, should the channel never come up.
    applyPollRule();
    auto roomLoad = loadRoom();
    auto membersLoad = loadMembers();
    co_await roomLoad;
    co_await membersLoad;
    if (!self || m_disposed)
        co_return;
    // dispose() unsubscribes without waiting, so a callback may still arrive after the controller
    // is gone; the guarded pointer makes it do nothing then.
    m_channel = SimulationService::instance().subscribeRoom(
        m_roomId,
        [self](const SimulationRoom &room) {
            if (self)
                self->handleRoom(room);
        },
        [self](bool subscribed) {
            if (self)
                self->handleStatus(subscribed);
        },
        [self](const backend_client::RealtimeChange &change) {
            if (self)
                self->handleMember(change);
        });
    applyPollRule();
}

QCoro::Task<> SimulationRoomController::loadRoom()
{
    QPointer<SimulationRoomController> self(this);
    const QString roomId = m_roomId;
    try {
        // Only an exception counts as a failed read. An answer without a room is a real answer and
        // goes to handleRoom(), which turns a first load without a room into an error.
        const std::optional<SimulationRoom> room = co_await SimulationService::instance().getRoomChecked(roomId);
        if (!self || m_disposed)
            co_return;
        m_connectionLost = false;
        handleRoom(room);
        fireAndForget(resolveOlympiadName(), "SimulationRoomController.olympiadName");
    } catch (const std::exception &e) {
        if (!self || m_disposed)
            co_return;
        // A read that failed says nothing about the room: the last one read stays, and with
        // it whose room it is.
        qCWarning(lcSimulations) << "⚠️ room read failed; keeping the last one read:" << e.what();
        // With a room on hand, the lobby keeps showing it and marks the connection as lost.
        // Without one there is nothing to show, so the load itself has failed.
        if (m_room) {
            setConnectionLost(true);
            co_return;
        }
        m_loadState = RoomLoadState::error;
        notify();
    }
}

void SimulationRoomController::setConnectionLost(bool lost)
{
    if (lost == m_connectionLost)
        return;
    m_connectionLost = lost;
    notify();
}

QCoro::Task<> SimulationRoomController::loadMembers()
{
    QPointer<SimulationRoomController> self(this);
    const QString roomId = m_roomId;
    const std::optional<QList<RoomMember>> rows = co_await SimulationService::instance().getRoomMembersChecked(roomId);
    if (!self || m_disposed)
        co_return;
    // A failed read says nothing about who is in the room: the rows and the removal flag
    // stay as they are until a read succeeds or the channel brings a change.
    if (!rows) {
        if (m_room)
            setConnectionLost(true);
        co_return;
    }
    m_connectionLost = false; // told with the members' update below
    m_rows.clear();
    // A repeated id keeps its first place and takes the last values: rows with ids 1, 2, 1 become
    // two rows, the first holding the data of the third.
    for (const RoomMember &row : *rows) {
        const auto same = std::find_if(m_rows.begin(), m_rows.end(), [&](const RoomMember &m) { return m.id == row.id; });
        if (same != m_rows.end())
            *same = row;
        else
            m_rows.append(row);
    }
    co_await updateMembers();
}

QCoro::Task<> SimulationRoomController::fullRefresh()
{
    if (m_disposed)
        co_return;
    // Both reads start at once and check the controller themselves when they end.
    auto roomLoad = loadRoom();
    auto membersLoad = loadMembers();
    co_await roomLoad;
    co_await membersLoad;
}

// ---- channel handlers

void SimulationRoomController::handleRoom(const std::optional<SimulationRoom> &room)
{
    if (m_disposed)
        return;
    // A read sent before the channel told of the start (the catch-up read of a new
    // subscription, a poll) can land after it: taken, its "waiting" would end the
    // countdown and open the exam before the room begins.
    if (room && m_room && room->id == m_room->id && room->stage() < m_room->stage())
        return;
    // An empty answer is stored too: isHost() turns false, the countdown stops and, while the
    // channel is down, the poll goes on.
    m_room = room;
    if (m_loadState == RoomLoadState::loading)
        m_loadState = room ? RoomLoadState::ready : RoomLoadState::error;
    applyPollRule();
    if (m_room && m_room->status == QLatin1String("started") && !m_preloadStarted) {
        // Set before the call, because with cached questions the preload runs through without
        // suspending and comes back into handleRoom() by way of serverTimeLearned(); that inner
        // call must not start a second preload.
        m_preloadStarted = true;
        fireAndForget(preloadQuestions(), "SimulationRoomController.preload");
    }
    // Until the server's time is known, a started room is treated as still counting down, even if
    // the device's clock puts the start in the past. Otherwise a device clock that runs fast would
    // open the exam early.
    const bool awaitingServerTime = m_room && m_room->status == QLatin1String("started") && !m_serverTimeKnown;
    if (m_room && (m_room->isStarting() || awaitingServerTime)) {
        ensureCountdown();
    } else {
        stopCountdown();
        m_countdown->setValue(0);
        // The room is already under way, for example when the lobby was opened late. The exam
        // opens without a countdown, and the flag keeps later room updates from opening it again.
        if (m_room && m_room->isStarted() && !m_countdownEndSignalled)
            signalCountdownEnd(true);
    }
    notify();
}

void SimulationRoomController::handleStatus(bool subscribed)
{
    if (m_disposed)
        return;
    // Only the step from down to up calls for a catch-up read; a repeated report of an open
    // channel reads nothing.
    const bool before = m_realtime;
    m_realtime = subscribed;
    applyPollRule();
    // Changes made while the channel was down never arrive through it: read once.
    if (subscribed && !before && m_loadState == RoomLoadState::ready)
        fireAndForget(fullRefresh(), "SimulationRoomController.catchUp");
    notify();
}

void SimulationRoomController::handleMember(const backend_client::RealtimeChange &change)
{
    using backend_client::ChangeEvent;
    if (m_disposed)
        return;
    if (change.kind == ChangeEvent::Delete) {
        // The id may be text or a number. dump() writes the number 42 as "42", so both forms can
        // be compared with the text ids of the rows.
        const auto id = change.oldRecord.find("id");
        if (id != change.oldRecord.end()) {
            const QString rowId = id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString::fromStdString(id->dump());
            m_rows.removeIf([&](const RoomMember &m) { return m.id == rowId; });
        }
    } else {
        if (!change.newRecord.is_object() || change.newRecord.empty())
            return;
        std::optional<RoomMember> row;
        try {
            row = RoomMember::fromJson(change.newRecord);
        } catch (const std::exception &) {
            return; // the next read or change corrects the list
        }
        const auto same = std::find_if(m_rows.begin(), m_rows.end(), [&](const RoomMember &m) { return m.id == row->id; });
        // A row marked as kicked counts as gone: it leaves the list if it was there and is not
        // added if it was not.
        if (row->isKicked()) {
            if (same != m_rows.end())
                m_rows.erase(same);
        } else if (same != m_rows.end()) {
            *same = *row;
        } else {
            m_rows.append(*row);
        }
    }
    fireAndForget(updateMembers(), "SimulationRoomController.members");
}

// Builds the shown m_members from m_rows in three steps: the removal test, the missing profiles,
// then the order. The rows are walked after the await, so changes that arrive while the profiles
// are fetched are part of the result.
QCoro::Task<> SimulationRoomController::updateMembers()
{
    if (m_disposed)
        co_return;
    QPointer<SimulationRoomController> self(this);
    const bool listed = std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const RoomMember &m) { return m.userId == m_currentUserId; });
    if (listed)
        m_userSeen = true;
    // The user's own leave takes the row away too; that is no removal.
    const bool ownDeparture = m_leaving || m_left;
    // Absence means removal only for a user who was listed before; otherwise a first read that
    // does not yet show the user's row would count as one. It is told once, and only while the
    // room is unknown or waiting.
    if (m_userSeen && !listed && !m_wasRemoved && !ownDeparture && (!m_room || m_room->isWaiting())) {
        m_wasRemoved = true;
        notify();
        co_return;
    }
    // The request names the room, not a member, so one call can fill several gaps and is made only
    // when some row has no profile. A user the reply leaves out is asked for again at the next
    // update.
    const bool missingProfile =
        std::any_of(m_rows.cbegin(), m_rows.cend(), [&](const RoomMember &m) { return !m_profiles.contains(m.userId); });
    if (missingProfile) {
        const QString roomId = m_roomId;
        const QHash<QString, Json> profiles = co_await SimulationService::instance().fetchMemberProfiles(roomId);
        if (!self || m_disposed)
            co_return;
        for (auto it = profiles.cbegin(); it != profiles.cend(); ++it)
            m_profiles.insert(it.key(), it.value());
    }
    QList<RoomMember> members;
    members.reserve(m_rows.size());
    for (const RoomMember &row : std::as_const(m_rows)) {
        const auto profile = m_profiles.constFind(row.userId);
        if (profile == m_profiles.cend()) {
            members.append(row);
            continue;
        }
        members.append(row.withProfile(optionalProfileText(*profile, "avatar_url"), optionalProfileText(*profile, "name"),
                                       optionalProfileText(*profile, "username")));
    }
    const QString hostId = m_room ? m_room->hostId : QString();
    // The host comes first, then the earliest to join; equal times keep the order of the rows. A
    // host who joined at 10:05, with A at 10:01 and B at 10:03, gives host, A, B. While the room
    // is unknown, only the times count.
    std::stable_sort(members.begin(), members.end(), [&](const RoomMember &a, const RoomMember &b) {
        const bool aHost = !hostId.isEmpty() && a.userId == hostId;
        const bool bHost = !hostId.isEmpty() && b.userId == hostId;
        if (aHost != bHost)
            return aHost;
        return a.joinedAt < b.joinedAt;
    });
    m_members = members;
    notify();
}

QCoro::Task<> SimulationRoomController::resolveOlympiadName()
{
    // Every read that loadRoom() completes calls this, so a name already found or a lookup on its
    // way ends it here. A failed lookup leaves the name unset, and the next read tries again.
    if (m_disposed || !m_room || m_olympiadName || m_resolvingOlympiad)
        co_return;
    const QString olympiadId = m_room->olympiadId();
    if (olympiadId.isEmpty() || m_room->isEnem())
        co_return;
    QPointer<SimulationRoomController> self(this);
    m_resolvingOlympiad = true;
    std::optional<QString> name;
    try {
        const QList<Olympiad> list = co_await OlympiadsService::instance().getList();
        for (const Olympiad &o : list) {
            if (o.id == olympiadId) {
                name = o.shortName;
                break;
            }
        }
    } catch (const std::exception &) {
        name.reset();
    }
    if (!self)
        co_return;
    m_resolvingOlympiad = false;
    if (m_disposed || !name)
        co_return;
    m_olympiadName = name;
    notify();
}

QCoro::Task<> SimulationRoomController::preloadQuestions()
{
    if (m_preloadState == PreloadState::done)
        co_return;
    QPointer<SimulationRoomController> self(this);
    m_preloadState = PreloadState::loading;
    notify();
    const QString roomId = m_roomId;
    auto &cache = SimulationQuestionCache::instance();
    std::optional<QList<SimulationQuestion>> questions = cache.get(roomId);
    bool ok = true;
    // An empty cached list is treated like a missing one, so the questions are asked for again.
    if (!questions || questions->isEmpty()) {
        const SimulationResult<RoomQuestionsData> reply = co_await SimulationService::instance().getRoomQuestions(roomId);
        if (!self || m_disposed)
            co_return;
        if (!reply.isSuccess() || !reply.data) {
            ok = false;
        } else {
            const RoomQuestionsData &data = *reply.data;
            SimulationQuestionCache::Facts facts = SimulationQuestionCache::Facts::of(data);
            // When the reply does not tell the start, the room's own start is cached in its place,
            // if the room is known.
            if (!facts.startedAt && m_room)
                facts.startedAt = m_room->startedAt;
            cache.set(roomId, data.questions, facts);
            questions = data.questions;
        }
    }
    if (ok) {
        // The figures of the first kFirstFigureQuestions questions are asked for in a batch of
        // their own before the others, since the exam begins with them. Questions without figures
        // add nothing, and an empty batch is not sent.
        QStringList first;
        QStringList rest;
        for (int i = 0; i < questions->size(); ++i)
            (i < kFirstFigureQuestions ? first : rest) << questions->at(i).imageUrls();
        if (!first.isEmpty())
            m_prefetch(first);
        if (!rest.isEmpty())
            m_prefetch(rest);
    }
    m_preloadState = ok ? PreloadState::done : PreloadState::error;
    // The questions' reply carried the server's time (a cached copy was written with it,
    // and a failure leaves only the device's clock): the start is measured now.
    serverTimeLearned();
    notify();
}

// Passing the stored room through handleRoom() again settles a start that was waiting for the
// server's time: if it is still ahead the countdown goes on, and if it has passed the exam opens.
// Later calls do nothing.
void SimulationRoomController::serverTimeLearned()
{
    if (m_serverTimeKnown)
        return;
    m_serverTimeKnown = true;
    if (m_room)
        handleRoom(m_room);
}

// ---- timers

void SimulationRoomController::applyPollRule()
{
    // The poll stands in for the channel only while the room is unknown, waiting or about to
    // begin. A call that changes nothing leaves the running timer alone, so frequent room updates
    // do not keep pushing the next poll back.
    const bool wanted = !m_disposed && !m_realtime && (!m_room || m_room->isWaiting() || m_room->isStarting());
    if (wanted && !m_pollTimer) {
        m_pollTimer = m_timers.repeating(kFallbackPoll, [this] { fireAndForget(fullRefresh(), "SimulationRoomController.poll"); });
    } else if (!wanted && m_pollTimer) {
        m_pollTimer.reset();
    }
}

void SimulationRoomController::ensureCountdown()
{
    // Each room update refreshes the value at once, while a timer already running is kept, so
    // updates do not delay its next tick.
    m_countdown->setValue(secondsUntilStart());
    if (!m_countdownTimer)
        m_countdownTimer = m_timers.repeating(kCountdownTick, [this] { countdownTick(); });
}

void SimulationRoomController::countdownTick()
{
    if (m_disposed || !m_room)
        return;
    const int left = m_room->secondsUntilStart();
    m_countdown->setValue(left);
    // With 1 second left the countdown goes on; at 0 it ends, but only once the server's time is
    // known. Until then the ticks continue and serverTimeLearned() settles the matter.
    if (left >= 1 || m_countdownEndSignalled || !m_serverTimeKnown)
        return;
    stopCountdown();
    signalCountdownEnd(false);
}

void SimulationRoomController::stopCountdown()
{
    m_countdownTimer.reset();
}

void SimulationRoomController::signalCountdownEnd(bool afterFrame)
{
    // Raised before anyone is told, because a slot or the callback may lead back to handleRoom(),
    // which would otherwise signal the end a second time.
    m_countdownEndSignalled = true;
    if (!afterFrame) {
        notify();
        // A slot of changed() may have disposed the controller just now, so the flag is read after
        // notify().
        if (!m_disposed && m_onCountdownEnd)
            m_onCountdownEnd();
        return;
    }
    // The room handler may run while the lobby builds itself from this state; the exam
    // opens from the event loop once that is done.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Qt drops the queued call if the controller is destroyed first; this test covers one
            // that was disposed but still exists.
            if (!m_disposed && m_onCountdownEnd)
                m_onCountdownEnd();
        },
        Qt::QueuedConnection);
}

// ---- actions

bool &SimulationRoomController::busyFlag(ActionKind kind)
{
    // Each kind has a flag of its own, so a kick under way does not hold up a new code; only a
    // second action of the same kind is turned away. The leave case falls out to the final return,
    // which gives every path a reference to return.
    switch (kind) {
    case ActionKind::start:
        return m_starting;
    case ActionKind::kick:
        return m_kicking;
    case ActionKind::regenerate:
        return m_regenerating;
    case ActionKind::close:
        return m_closing;
    case ActionKind::leave:
        break;
    }
    return m_leaving;
}

void SimulationRoomController::beginAction(ActionKind kind)
{
    busyFlag(kind) = true;
    m_actionError.reset();
    notify();
}

// The error is stored before the flag drops, so a single changed() shows both. Success does not
// clear the error: beginAction() already did, and one stored since then belongs to another action
// that overlapped. Returns true when there was no error.
bool SimulationRoomController::endAction(ActionKind kind, const std::optional<QString> &error)
{
    if (error)
        m_actionError = error;
    busyFlag(kind) = false;
    notify();
    return !error;
}

QCoro::Task<> SimulationRoomController::startRoom()
{
    if (m_disposed || m_starting || !isHost())
        co_return;
    QPointer<SimulationRoomController> self(this);
    beginAction(ActionKind::start);
    const QString roomId = m_roomId;
    const SimulationResult<QDateTime> result = co_await SimulationService::instance().startRoom(roomId);
    if (!self || m_disposed)
        co_return;
    if (result.isSuccess()) {
        m_serverTimeKnown = true; // the start's reply told it
        // The room is read while the start still counts as busy, so canStart() stays false until
        // that read has ended.
        co_await loadRoom();
        if (!self || m_disposed)
            co_return;
    }
    (void)endAction(ActionKind::start, result.error);
}

QCoro::Task<> SimulationRoomController::kickMember(QString userId)
{
    if (m_disposed || m_kicking || !isHost())
        co_return;
    QPointer<SimulationRoomController> self(this);
    beginAction(ActionKind::kick);
    const QString roomId = m_roomId;
    // The member list is not changed here; the row goes when the channel or a later read tells of
    // it.
    const SimulationResult<void> result = co_await SimulationService::instance().kickMember(roomId, userId);
    if (!self || m_disposed)
        co_return;
    (void)endAction(ActionKind::kick, result.error);
}

QCoro::Task<bool> SimulationRoomController::regenerateCode()
{
    if (m_disposed || m_regenerating || !isHost())
        co_return false;
    QPointer<SimulationRoomController> self(this);
    beginAction(ActionKind::regenerate);
    const QString roomId = m_roomId;
    const SimulationResult<QString> result = co_await SimulationService::instance().regenerateCode(roomId);
    if (!self || m_disposed)
        co_return false;
    co_return endAction(ActionKind::regenerate, result.error);
}

QCoro::Task<bool> SimulationRoomController::closeRoom()
{
    if (m_disposed || m_closing || !isHost())
        co_return false;
    QPointer<SimulationRoomController> self(this);
    beginAction(ActionKind::close);
    const QString roomId = m_roomId;
    const SimulationResult<void> result = co_await SimulationService::instance().closeRoom(roomId);
    if (!self || m_disposed)
        co_return false;
    co_return endAction(ActionKind::close, result.error);
}

QCoro::Task<bool> SimulationRoomController::leaveRoom()
{
    // Before the room is known the user could be its host, who may not leave.
    if (m_disposed || m_leaving || !m_room || isHost())
        co_return false;
    QPointer<SimulationRoomController> self(this);
    beginAction(ActionKind::leave);
    const QString roomId = m_roomId;
    const SimulationResult<void> result = co_await SimulationService::instance().leaveRoom(roomId);
    if (!self || m_disposed)
        co_return false;
    // Set before endAction() lowers m_leaving, so one of the two flags is up from the request
    // onwards and updateMembers() does not take the user's vanished row for a removal.
    if (result.isSuccess())
        m_left = true;
    co_return endAction(ActionKind::leave, result.error);
}

void SimulationRoomController::clearActionError()
{
    if (!m_actionError)
        return;
    m_actionError.reset();
    notify();
}

void SimulationRoomController::dispose()
{
    if (m_disposed)
        return;
    // Raised before anything is released, so whatever runs from here on, a late callback or a
    // coroutine that resumes, stops at its own check.
    m_disposed = true;
    stopCountdown();
    m_pollTimer.reset();
    if (m_channel) {
        // Moved into the detached task, which must own the channel because it may finish after the
        // controller is gone.
        SimulationService::RoomChannel channel = std::move(m_channel);
        fireAndForget(SimulationService::instance().unsubscribe(std::move(channel)), "SimulationRoomController.unsubscribe");
    }
    // The countdown is a child object and would otherwise live as long as the controller. The
    // disposed checks in handleRoom() and countdownTick() keep them from using it after this.
    delete m_countdown.data();
}

void SimulationRoomController::notify()
{
    // Every changed() of this class goes out through here, which is what keeps it silent after
    // dispose().
    if (!m_disposed)
        Q_EMIT changed();
}

} // namespace kelvra

#include "moc_simulation_room_controller.cpp"
