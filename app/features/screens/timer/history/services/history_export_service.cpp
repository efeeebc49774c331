/*
 * Each export runs as one chain of awaits: the range is fixed first, then sessions, dashboard and
 * profile are read in turn, and one ExportData is filled from them. The dashboard and the sessions
 * are asked for the same range. Whichever of the two supplies the figures, the monthly totals are
 * derived from the daily map afterwards.
 */
#include "features/screens/timer/history/services/history_export_service.h"

#include "core/user/services/user_profile_service.h"
#include "features/screens/timer/history/services/history_export_figures.h"
#include "features/screens/timer/services/focus_dashboard_service.h"

#include <algorithm>
#include <iterator>

namespace kelvra {

HistoryExportService::HistoryExportService(HistoryExportDeps deps)
    : m_sync(std::move(deps.sync)), m_remote(std::move(deps.remote))
{
    // Each null dependency gets its own default, so a caller can replace just one of the two.
    if (!m_sync)
        m_sync = std::make_shared<TimerSyncService>(std::make_shared<TimerCacheService>(),
                                                    std::make_shared<TimerSupabaseService>());
    if (!m_remote)
        m_remote = std::make_shared<TimerSupabaseService>();
}

QCoro::Task<ExportData> HistoryExportService::buildExportData(ExportSelection selection, ExportFormat format) const
{
    // Taken once, before the first await, so that sessions and figures cover the same days even if
    // the date changes while the requests run.
    const ExportDateRange range = selection.effectiveRange();
    std::vector<TimerSessionEntry> sessions;
    if (format != ExportFormat::image)
        sessions = co_await fetchSessions(range);
    const std::optional<FocusDashboard> board = co_await dashboard(range);

    ExportData data;
    data.selection = selection;
    if (board) {
        data.stats = history_figures::statsFrom(*board);
        data.dailyMinutes = history_figures::dailyFromDashboard(*board);
        data.minutesByHour = history_figures::hoursFromDashboard(*board);
    } else {
        data.stats = history_figures::computeStats(sessions);
        data.dailyMinutes = history_figures::computeDailyMinutes(sessions, range);
        data.minutesByHour = history_figures::computeMinutesByHour(sessions);
    }
    // Must follow both branches, as it sums whichever daily map was filled.
    data.monthlyMinutes = history_figures::monthlyFromDaily(data.dailyMinutes);

    if (const std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile()) {
        data.name = profile->name;
        data.username = profile->username;
    }
    // The rows are filled even when the figures came from the dashboard, so their sum need not
    // equal the totals.
    data.sessions = QList<TimerSessionEntry>(sessions.begin(), sessions.end());
    co_return data;
}

QCoro::Task<std::vector<TimerSessionEntry>> HistoryExportService::fetchSessions(ExportDateRange range) const
{
    // These copies live in the coroutine's frame and keep both services alive across the awaits.
    const std::shared_ptr<TimerSupabaseService> remote = m_remote;
    const std::shared_ptr<TimerSyncService> sync = m_sync;
    std::vector<TimerSessionEntry> sessions;
    while (sessions.size() < size_t(kMaxSessions)) {
        SessionsPageRequest request;
        request.since = range.start;
        request.before = range.end;
        request.limit = kPageSize;
        // The next page starts after what has been gathered: two full pages of 100 give offset
        // 200.
        request.offset = int(sessions.size());
        SessionsPage page = co_await remote->fetchSessionsPage(request);
        // An empty page stops the loop even if it claims more, because the offset would not move
        // and the same request would repeat.
        const bool more = page.hasMore && !page.entries.empty();
        std::move(page.entries.begin(), page.entries.end(), std::back_inserter(sessions));
        if (!more)
            break;
    }
    if (!sessions.empty())
        co_return sessions;

    // Nothing from the server: this device's saved sessions of the range, newest first.
    std::vector<TimerSessionEntry> saved = co_await sync->getSessions();
    // The range is half open: a session starting exactly at its end is left out.
    std::erase_if(saved, [&range](const TimerSessionEntry &s) { return s.startedAt < range.start || s.startedAt >= range.end; });
    co_return saved;
}

QCoro::Task<std::optional<FocusDashboard>> HistoryExportService::dashboard(ExportDateRange range) const
{
    const FocusDashboardLoad load = co_await FocusDashboardService::instance().load(history_figures::dashboardQuery(range));
    co_return load.dashboard;
}

} // namespace kelvra
