/*
 * Feeds the simulations hub: ongoing and finished lists, statistics, the week's challenges and
 * room invitations, each read on its own so that one failure leaves the others standing. load()
 * paints the lists from the list cache when both groups are there, then runs the four reads
 * together. The weekly challenges also sit in a process-wide memo that outlives any one hub. Pages
 * dropped from the list cache lead to one queued reload. Coroutines that write members after a
 * reply first check a QPointer to the controller, since it can be destroyed while a request is
 * out.
 */
#include "features/screens/simulations/controllers/simulations_home_controller.h"

#include "core/supabase/account_data_resets.h"
#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/services/simulation_history_service.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/async.h"

#include <QPointer>
#include <algorithm>
#include <vector>

namespace kelvra {

namespace {

const QString kOngoingGroup = QStringLiteral("ongoing");
const QString kFinishedGroup = QStringLiteral("finished");

// This week's challenges as last loaded, and when (on the loading hub's timer source).
struct WeeklyMemo {
    std::optional<WeeklyChallenges> value;
    // Kept apart from the value so it can be cleared alone: the challenges then still fill a new
    // hub at once, while the next load asks for them again.
    std::optional<qint64> loadedAtMs;
};

// One memo for the whole process, built on first call.
WeeklyMemo &weeklyMemoState()
{
    static WeeklyMemo memo;
    return memo;
}

// The next account on this run must not see the previous one's challenges and entries.
const bool kWeeklyMemoWipeRegistered = AccountDataResets::addLocalWipe(
    LocalWipeStep::simulationWeekly, "SimulationsHomeController.weeklyMemo", []() -> QCoro::Task<> {
        SimulationsHomeController::clearWeeklyMemo();
        co_return;
    });

// The hub's statistics come from the history service, which answers from its cache unless forced.
QCoro::Task<std::shared_ptr<const IndividualStats>> historyStats(bool force)
{
    std::optional<IndividualStats> stats = co_await SimulationHistoryService::instance().getIndividualStats(force);
    // No statistics becomes a null pointer, which loadStats() takes as a reason to keep those
    // already shown.
    if (!stats)
        co_return std::shared_ptr<const IndividualStats>{};
    co_return std::make_shared<const IndividualStats>(std::move(*stats));
}

SimulationsHomeController::Options historyOptions()
{
    SimulationsHomeController::Options options;
    options.stats = &historyStats;
    return options;
}

} // namespace

SimulationsHomeController::SimulationsHomeController(QObject *parent)
    : SimulationsHomeController(historyOptions(), parent)
{
}

// Challenges from the memo are in place before any request. QCoro tasks start at once, so load()
// runs to its first suspension inside this constructor, and lists found in the cache are already
// set when it returns; the changed() emitted for them comes before a caller can connect.
SimulationsHomeController::SimulationsHomeController(Options options, QObject *parent)
    : QObject(parent)
    , m_timers(options.timers ? options.timers : &TimerSource::system())
    , m_statsSource(std::move(options.stats))
    , m_weekly(weeklyMemoState().value)
{
    connect(&SimulationListCache::instance(), &SimulationListCache::pagesDropped, this,
            &SimulationsHomeController::onPagesDropped);
    fireAndForget(load(), "SimulationsHomeController.load");
}

// Several drops in one turn make one read; the statistics are left out when something
// asked them since the drop (a deletion's own follow-up, removeFinished).
void SimulationsHomeController::onPagesDropped()
{
    // A forced load() clears the cache itself and reads the lists right after, so its own drop
    // must not queue a second read.
    if (m_disposed || m_droppingOwnPages)
        return;
    // Numbers the drops so the queued call can tell whether statistics were asked since the last
    // one. If a drop raises this from 4 to 5 and loadStats() then runs, m_statsAskedAtDrop is 5 as
    // well and the queued call leaves the statistics out.
    ++m_drops;
    if (m_reloadQueued)
        return;
    m_reloadQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        // Lowered before the reads start, so a drop that comes while they are out queues another
        // reload.
        m_reloadQueued = false;
        if (m_disposed)
            return;
        m_lastLoadAtMs = m_timers->nowMs();
        // Read quietly: the rows on screen stay without a loading state, and also if the read
        // fails.
        fireAndForget(loadLists(true), "SimulationsHomeController.lists");
        if (m_statsAskedAtDrop != m_drops)
            fireAndForget(loadStats(false), "SimulationsHomeController.stats");
    }, Qt::QueuedConnection);
}

SimulationsHomeController::~SimulationsHomeController() = default;

std::optional<WeeklyChallenges> SimulationsHomeController::weeklyMemo()
{
    return weeklyMemoState().value;
}

void SimulationsHomeController::clearWeeklyMemo()
{
    weeklyMemoState() = {};
}

void SimulationsHomeController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

// Silences the controller without stopping its requests: replies still fill the members and the
// weekly memo, but changed() is no longer emitted and a queued reload does nothing.
void SimulationsHomeController::dispose()
{
    m_disposed = true;
    disconnect(this, &SimulationsHomeController::changed, nullptr, nullptr);
}

QCoro::Task<> SimulationsHomeController::load(bool force)
{
    SimulationListCache &cache = SimulationListCache::instance();
    if (force) {
        m_droppingOwnPages = true;
        cache.clearMemory();
        m_droppingOwnPages = false;
    }
    const std::optional<SimulationListResult> ongoing = cache.get(kOngoingGroup);
    const std::optional<SimulationListResult> finished = cache.get(kFinishedGroup);
    // One cached group is not enough: unless both are there, loadLists() shows the loading state
    // and reports a failure.
    const bool quiet = ongoing && finished;
    if (quiet) {
        m_ongoing = ongoing->data;
        m_finished = finished->data;
        ++m_finishedListing;
        m_finishedTotal = finished->total.value_or(0);
        m_loading = false;
        notify();
    }
    m_lastLoadAtMs = m_timers->nowMs();

    std::vector<QCoro::Task<>> parts;
    // Each call sends its request before the next is made, so the four run side by side. No member
    // is touched after the wait, which is why this coroutine needs no QPointer of its own.
    parts.push_back(loadLists(quiet));
    parts.push_back(loadStats(force));
    parts.push_back(loadWeekly(force));
    parts.push_back(loadInvites());
    co_await whenAllSettled(std::move(parts));
}

QCoro::Task<> SimulationsHomeController::loadLists(bool quiet)
{
    QPointer<SimulationsHomeController> self(this);
    if (!quiet) {
        m_loading = true;
        m_error.reset();
        notify();
    }
    std::optional<SimulationListResult> ongoing;
    std::optional<SimulationListResult> finished;
    try {
        SimulationService &service = SimulationService::instance();
        auto ongoingTask = service.getUserSimulations(kOngoingGroup, kPageSize, 0);
        auto finishedTask = service.getUserSimulations(kFinishedGroup, kPageSize, 0);
        // Both requests are on the wire before either is awaited.
        ongoing = co_await std::move(ongoingTask);
        finished = co_await std::move(finishedTask);
    } catch (...) {
        // The two lists are replaced together or not at all, so if either request fails the
        // other's answer is discarded too.
        ongoing.reset();
        finished.reset();
    }
    if (!self)
        co_return;
    if (ongoing && finished) {
        SimulationListCache::instance().put(kOngoingGroup, *ongoing);
        SimulationListCache::instance().put(kFinishedGroup, *finished);
        m_ongoing = ongoing->data;
        m_finished = finished->data;
        // Marks the finished list as a new one, so that a further page still on its way for the
        // old list is not appended by loadMoreFinished().
        ++m_finishedListing;
        m_finishedTotal = finished->total.value_or(0);
        m_error.reset();
    } else if (!quiet) {
        m_error = QString::fromUtf8(kListError);
    }
    m_loading = false;
    notify();
}

QCoro::Task<> SimulationsHomeController::loadStats(bool force)
{
    // Noted before the first suspension and even without a source, because onPagesDropped()
    // compares it with m_drops in a later turn.
    m_statsAskedAtDrop = m_drops;
    if (!m_statsSource)
        co_return;
    QPointer<SimulationsHomeController> self(this);
    // The copy lives in the coroutine's frame, so the callable outlasts the controller if that
    // goes during the wait.
    const StatsSource source = m_statsSource;
    std::shared_ptr<const IndividualStats> stats;
    try {
        stats = co_await source(force);
    } catch (...) {
        stats.reset();
    }
    if (!self || !stats)
        co_return;
    m_stats = std::move(stats);
    notify();
}

QCoro::Task<> SimulationsHomeController::loadWeekly(bool force)
{
    // The age is measured from the last successful read; a failed one leaves the memo as it was,
    // so the next load asks again.
    const WeeklyMemo &memo = weeklyMemoState();
    if (!force && memo.loadedAtMs
        && m_timers->nowMs() - *memo.loadedAtMs < std::chrono::milliseconds(kWeeklyFreshFor).count())
        co_return;
    QPointer<SimulationsHomeController> self(this);
    // The hub's clock may go with the hub while the request is out.
    const qint64 askedAtMs = m_timers->nowMs();
    std::optional<WeeklyChallenges> weekly;
    try {
        weekly = co_await SimulationService::instance().getWeeklyChallenges();
    } catch (...) {
        weekly.reset();
    }
    if (!weekly)
        co_return;
    // The memo outlives the hub that asked.
    weeklyMemoState() = WeeklyMemo{weekly, self ? m_timers->nowMs() : askedAtMs};
    if (!self)
        co_return;
    m_weekly = std::move(weekly);
    notify();
}

QCoro::Task<> SimulationsHomeController::loadInvites()
{
    QPointer<SimulationsHomeController> self(this);
    QList<RoomInvite> invites;
    try {
        invites = co_await SimulationService::instance().getMyRoomInvites();
    } catch (...) {
        invites.clear();
    }
    if (!self)
        co_return;
    m_invites = std::move(invites);
    notify();
}

QCoro::Task<> SimulationsHomeController::loadMoreFinished()
{
    if (m_loadingMore || !hasMoreFinished())
        co_return;
    QPointer<SimulationsHomeController> self(this);
    m_loadingMore = true;
    notify();
    const qint64 offset = m_finished.size();
    // The length alone cannot show a replaced list: with 20 rows shown, a reload may put 20
    // different ones in place, and the offset would still match.
    const quint64 listing = m_finishedListing;
    try {
        const SimulationListResult page = co_await SimulationService::instance().getUserSimulations(kFinishedGroup, kPageSize, offset);
        if (!self)
            co_return;
        // The list was put in place anew while the page came (the reload after a paint
        // from memory, a removal): the page follows a list no longer shown, and appended it
        // would repeat some items and leave others out. The next scroll asks again.
        if (m_finishedListing == listing && m_finished.size() == offset) {
            QList<SimulationListItem> combined = m_finished;
            combined.append(page.data);
            m_finished = combined;
            if (page.total)
                m_finishedTotal = *page.total;
            // The cache gets the whole combined list, not the page alone, so the next paint from
            // memory shows every row loaded so far.
            SimulationListCache::instance().put(kFinishedGroup, SimulationListResult{combined, m_finishedTotal});
        }
    } catch (...) {
        // A page that did not come is asked again on the next scroll.
    }
    if (!self)
        co_return;
    m_loadingMore = false;
    notify();
}

void SimulationsHomeController::removeFinished(const SimulationListItem &item)
{
    // Copied because the item may be a reference into m_finished, whose elements move or go during
    // the removal.
    const QString id = item.id;
    m_finished.removeIf([&id](const SimulationListItem &i) { return i.id == id; });
    ++m_finishedListing;
    // Held at zero, as the total is taken as 0 when the service gives none.
    m_finishedTotal = std::max<qint64>(0, m_finishedTotal - 1);
    notify();
    fireAndForget(loadStats(true), "SimulationsHomeController.removeFinished");
}

void SimulationsHomeController::dismissInvite(const RoomInvite &invite)
{
    // Copied before m_invites is replaced, since the invitation passed in may be one of its
    // elements; the request below still needs the id.
    const QString roomId = invite.roomId;
    // The hub keeps one invitation per room.
    QList<RoomInvite> kept;
    for (const RoomInvite &i : std::as_const(m_invites))
        if (i.roomId != roomId)
            kept << i;
    m_invites = kept;
    notify();
    fireAndForget(SimulationService::instance().dismissRoomInvite(roomId), "SimulationsHomeController.dismissInvite");
}

QCoro::Task<SimulationResult<CreateRoomData>> SimulationsHomeController::startWeekly(QString track)
{
    QPointer<SimulationsHomeController> self(this);
    m_startingWeeklyTrack = track;
    notify();
    SimulationResult<CreateRoomData> result = co_await SimulationService::instance().startWeeklyChallenge(track);
    // The memo and the list cache are shared, so they are brought up to date even when this hub is
    // gone; only the track marker below belongs to it.
    if (result.isSuccess()) {
        // The student's own entry changed: the next load asks the challenges again.
        weeklyMemoState().loadedAtMs.reset();
        SimulationListCache::instance().clearMemory();
    }
    if (self) {
        m_startingWeeklyTrack.reset();
        notify();
    }
    co_return result;
}

void SimulationsHomeController::onResumed()
{
    // A return soon after the last load, or after a reload queued by a drop, asks nothing.
    // Otherwise the load is not forced, so cached lists stay visible and challenges still fresh
    // are not requested again.
    if (m_lastLoadAtMs
        && m_timers->nowMs() - *m_lastLoadAtMs < std::chrono::milliseconds(kResumeReloadAfter).count())
        return;
    fireAndForget(load(), "SimulationsHomeController.onResumed");
}

} // namespace kelvra

#include "moc_simulations_home_controller.cpp"
