/*
 * Fills the history screen from the shared dashboard service, the remote session and analytics
 * calls, and the sessions saved on the device as a fallback. Filter changes, refreshes and writes
 * made elsewhere go through show(), which raises m_request and passes that number to the loads it
 * starts. Paging and the dashboard-only reload reuse the current number, so a newer show()
 * outdates them. Coroutines that touch members after a wait hold a QPointer, since the controller
 * can be destroyed in the meantime.
 */
#include "features/screens/timer/history/controllers/history_controller.h"

#include "core/utils/study_day.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "core/services/user_activity_service.h"
#include "core/user/services/own_numbers.h"
#include "platform/async/async.h"
#include "platform/async/clock_delay.h"

#include <QSet>
#include <algorithm>

namespace kelvra {

namespace {
SessionsPageRequest historyPageRequest(const FocusDashboardQuery &query, int offset, bool withCount)
{
    SessionsPageRequest r;
    // With no range for the period both bounds stay unset. The first page and the later ones share
    // this function, so their filters cannot drift apart.
    if (const auto range = historyInstantRange(query)) {
        r.since = range->start;
        r.before = range->end;
    }
    r.limit = HistoryController::kPageSize;
    r.offset = offset;
    r.activityType = query.activity;
    r.withCount = withCount;
    return r;
}
} // namespace

HistoryController::HistoryController(HistoryControllerDeps deps, QObject *parent)
    : QObject(parent), m_sync(std::move(deps.sync)), m_remote(std::move(deps.remote)), m_timers(deps.timers),
      m_loadActivities(std::move(deps.loadActivities))
{
    if (!m_sync)
        m_sync = std::make_shared<TimerSyncService>();
    if (!m_remote)
        m_remote = std::make_shared<TimerSupabaseService>();
    if (!m_loadActivities)
        m_loadActivities = [] { return UserActivityService::instance().load(); };
    // A session saved, edited or synced from elsewhere moves the week's minutes and the goal's
    // percent: the panel reads its dashboard again, so it names what the timer page names.
    m_activitySeen = OwnNumbers::activityCount();
    OwnNumbers::follow(this, [this] {
        // Passes over signals that leave the activity count as it was, and those that come before
        // the first show(), while m_request is still 0 and there is nothing to reload.
        if (m_disposed || OwnNumbers::activityCount() == m_activitySeen || m_request == 0)
            return;
        // Stored before the reload starts, so a further signal with the same count does not start
        // another.
        m_activitySeen = OwnNumbers::activityCount();
        fireAndForget(show(query(), true), "history after a write");
    });
}

HistoryController::~HistoryController() = default;

FocusDashboardQuery HistoryController::query() const
{
    return historyQuery(m_period, m_activity, StudyDay::today());
}

void HistoryController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void HistoryController::dispose()
{
    // current() and notify() both test this flag, so coroutines still running stop writing and
    // signalling at their next check although the object exists.
    m_disposed = true;
    OwnNumbers::unfollow(this);
}

QCoro::Task<> HistoryController::init()
{
    QPointer<HistoryController> self(this);
    // The local copy keeps the function and its captures alive during the wait, even if the
    // controller goes away.
    auto loadActivities = m_loadActivities;
    co_await loadActivities();
    if (!self || m_disposed)
        co_return;
    auto sync = m_sync;
    fireAndForget(sync->retryPendingUploads(), "history upload retry");
    co_await show(query());
}

void HistoryController::setPeriod(HistoryPeriod period)
{
    // Choosing the same period again starts no load; refresh() is the way to force one.
    if (period == m_period)
        return;
    m_period = period;
    fireAndForget(show(query()), "history period");
}

void HistoryController::setActivity(std::optional<QString> activity)
{
    if (activity == m_activity)
        return;
    m_activity = std::move(activity);
    fireAndForget(show(query()), "history activity");
}

QCoro::Task<> HistoryController::refresh()
{
    co_await show(query(), true);
}

// Shows a held dashboard first if there is one, then loads the session page and the dashboard side
// by side. The analytics start once the dashboard has answered, and loading ends when both the
// dashboard and the page are done.
QCoro::Task<> HistoryController::show(FocusDashboardQuery query, bool force)
{
    QPointer<HistoryController> self(this);
    // Taken before the first wait, so steps of the previous sequence fail current() from here on.
    const int n = ++m_request;
    FocusDashboardService &dashboards = FocusDashboardService::instance();
    std::optional<FocusDashboard> peeked = co_await dashboards.peek(query);
    if (!self || !current(n))
        co_return;
    // With nothing peeked, the dashboard already shown stays until the load answers.
    if (peeked)
        m_dashboard = std::move(peeked);
    m_loading = true;
    m_error.reset();
    notify();

    // The task starts running when it is created, so the page request is already under way while
    // the dashboard is awaited.
    QCoro::Task<> firstPage = loadSessionsFirstPage(n, query);
    FocusDashboardLoad answer = co_await dashboards.load(query, force);
    if (!self || !current(n)) {
        // An outdated sequence still waits for its page task, which drops its own answer; no
        // member is touched here, as the controller may be gone.
        co_await std::move(firstPage);
        co_return;
    }
    // An answer brings its own stale flag. A failure with nothing to show sets the error, while a
    // failure with a dashboard on screen keeps it and marks it stale.
    if (answer.dashboard) {
        m_dashboard = std::move(answer.dashboard);
        m_stale = answer.stale;
    } else if (!m_dashboard) {
        m_error = kLoadError;
    } else {
        m_stale = true;
    }
    // Not awaited, so a slow analytics answer does not hold the loading flag; loadAnalytics()
    // signals by itself.
    fireAndForget(loadAnalytics(n, query), "history analytics");
    co_await std::move(firstPage);
    if (self && current(n)) {
        m_loading = false;
        notify();
    }
}

// Replaces the session list but sends no signal; show() notifies after awaiting it.
QCoro::Task<> HistoryController::loadSessionsFirstPage(int request, FocusDashboardQuery query)
{
    QPointer<HistoryController> self(this);
    auto remote = m_remote;
    auto sync = m_sync;
    SessionsPageRequest first = historyPageRequest(query, 0, true);
    QCoro::Task<SessionsPage> pending = remote->fetchSessionsPage(first);
    SessionsPage page = co_await std::move(pending);
    if (!self || !current(request))
        co_return;
    // An empty page without a count is treated as no answer, and the device's sessions are tried.
    // An empty page with a count of 0 is a real result and clears the list below.
    if (page.entries.empty() && !page.totalCount) {
        std::vector<TimerSessionEntry> saved = co_await sync->getSessions();
        if (!self || !current(request))
            co_return;
        const auto range = historyInstantRange(query);
        std::vector<TimerSessionEntry> kept;
        for (TimerSessionEntry &e : saved) {
            // The same range and activity filters as in the remote request; one that is unset lets
            // sessions through.
            if (range && !range->contains(e.startedAt))
                continue;
            if (query.activity && e.activityType != *query.activity)
                continue;
            kept.push_back(std::move(e));
        }
        // Newest first; sessions with the same start keep their saved order.
        std::stable_sort(kept.begin(), kept.end(),
                         [](const TimerSessionEntry &a, const TimerSessionEntry &b) { return a.startedAt > b.startedAt; });
        if (!kept.empty()) {
            // Counted before the cut: with 230 matches the total says 230 while 200 are listed.
            m_totalSessions = qint64(kept.size());
            if (int(kept.size()) > kDeviceCap)
                kept.resize(kDeviceCap);
            m_sessions = std::move(kept);
            m_sessionsFromDevice = true;
            m_hasMoreSessions = false;
            co_return;
        }
    }
    // Also reached when the device has no match; the list is then empty and the total unset.
    m_sessions = std::move(page.entries);
    m_sessionsFromDevice = false;
    m_totalSessions = page.totalCount;
    m_hasMoreSessions = page.hasMore;
}

QCoro::Task<> HistoryController::loadMoreSessions()
{
    // Device sessions are never paged, as the offset below counts rows of the server's list.
    if (m_loadingMore || !m_hasMoreSessions || m_sessionsFromDevice)
        co_return;
    QPointer<HistoryController> self(this);
    // Set before the wait, so a second call made meanwhile returns at the check above.
    m_loadingMore = true;
    notify();
    const int n = m_request;
    auto remote = m_remote;
    // The rows already listed give the offset: with 25 on screen the next page starts at 25. No
    // count is asked for, so the total stays as it was.
    SessionsPageRequest next = historyPageRequest(query(), int(m_sessions.size()), false);
    QCoro::Task<SessionsPage> pending = remote->fetchSessionsPage(next);
    SessionsPage page = co_await std::move(pending);
    if (!self)
        co_return;
    // Cleared even when a newer sequence has begun; otherwise the check at the top would block
    // paging from then on.
    m_loadingMore = false;
    if (current(n)) {
        // A session saved while paging shifts the server's list by one: skip what is listed.
        QSet<QString> listed;
        for (const TimerSessionEntry &e : m_sessions)
            listed.insert(e.id);
        for (TimerSessionEntry &e : page.entries) {
            if (!listed.contains(e.id))
                m_sessions.push_back(std::move(e));
        }
        m_hasMoreSessions = page.hasMore;
    }
    notify();
}

QCoro::Task<> HistoryController::loadAnalytics(int request, FocusDashboardQuery query)
{
    QPointer<HistoryController> self(this);
    auto remote = m_remote;
    std::optional<QDateTime> start;
    std::optional<QDateTime> end;
    if (const auto range = historyInstantRange(query)) {
        start = range->start;
        end = range->end;
    }
    std::optional<QString> activity = query.activity;
    QCoro::Task<std::optional<AdvancedTimerAnalytics>> pending = remote->fetchProAnalyticsRpc(activity, start, end);
    std::optional<AdvancedTimerAnalytics> answer = co_await std::move(pending);
    if (!self || !current(request))
        co_return;
    // An empty answer is stored too and replaces the earlier analytics.
    m_analytics = std::move(answer);
    m_analyticsPending = false;
    notify();
}

QCoro::Task<bool> HistoryController::deleteSession(TimerSessionEntry entry)
{
    QPointer<HistoryController> self(this);
    auto sync = m_sync;
    const bool deleted = co_await sync->deleteSessionConfirmed(entry.id);
    if (!deleted)
        co_return false;
    // The session is deleted even though the controller is gone, so the caller still gets true.
    if (!self)
        co_return true;
    const auto before = m_sessions.size();
    std::erase_if(m_sessions, [&](const TimerSessionEntry &e) { return e.id == entry.id; });
    // The total drops only if the session was listed, and not below 0: 40 becomes 39.
    if (m_sessions.size() != before && m_totalSessions && *m_totalSessions > 0)
        *m_totalSessions -= 1;
    notify();
    // Started apart, so the caller has its answer without sitting through the delay.
    fireAndForget(reloadAfterDelete(), "history reload after delete");
    co_return true;
}

QCoro::Task<> HistoryController::reloadAfterDelete()
{
    QPointer<HistoryController> self(this);
    if (m_timers)
        co_await delayFor(*m_timers, kReloadAfterDelete);
    else
        co_await delayFor(kReloadAfterDelete);
    // The query and request number are read after the delay, so a filter changed during it is the
    // one reloaded.
    if (self && !m_disposed)
        co_await refreshDataOnly();
}

void HistoryController::replaceInList(const TimerSessionEntry &entry)
{
    // The edited session shows at once in its old place; one that is not listed changes no row,
    // but the dashboard is still reloaded.
    const auto it = std::find_if(m_sessions.begin(), m_sessions.end(), [&](const TimerSessionEntry &e) { return e.id == entry.id; });
    if (it != m_sessions.end())
        *it = entry;
    notify();
    fireAndForget(refreshDataOnly(), "history reload after edit");
}

QCoro::Task<> HistoryController::refreshDataOnly()
{
    if (m_disposed)
        co_return;
    QPointer<HistoryController> self(this);
    // Read without being raised, so page and analytics loads under way stay valid, while a show()
    // started during the wait makes this answer obsolete.
    const int n = m_request;
    FocusDashboardQuery latest = query();
    QCoro::Task<FocusDashboardLoad> pending = FocusDashboardService::instance().load(latest, true);
    FocusDashboardLoad answer = co_await std::move(pending);
    // A failed load leaves the dashboard and its stale flag untouched.
    if (!self || !current(n) || !answer.dashboard)
        co_return;
    m_dashboard = std::move(answer.dashboard);
    m_stale = answer.stale;
    notify();
}

} // namespace kelvra

#include "moc_history_controller.cpp"
