#pragma once
// The figures of an export, from the server's focus dashboard when there is one, else
// computed from the sessions themselves. Sessions count in whole minutes, truncated per
// session before any sum (two sessions of 90 s make 2 minutes), and whole on the local
// day and hour on which they started. Computed locally, break sessions count like focus
// ones; the dashboard's totals are the server's own.

#include "core/db/timer_session_entry.h"
#include "core/models/export_period.h"
#include "core/models/history_stats.h"
#include "features/screens/timer/models/focus_dashboard.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <vector>

namespace kelvra::history_figures {

// The dashboard an export asks for: the range's first to last day, every activity, by day.
[[nodiscard]] FocusDashboardQuery dashboardQuery(const ExportDateRange &range);

[[nodiscard]] HistoryStats statsFrom(const FocusDashboard &dashboard);
[[nodiscard]] HistoryStats computeStats(const std::vector<TimerSessionEntry> &sessions);

// Every day of the dashboard's dense day series, minutes by day.
[[nodiscard]] QMap<QDate, int> dailyFromDashboard(const FocusDashboard &dashboard);
// Every day of the range at 0, then each session's minutes on its start day.
[[nodiscard]] QMap<QDate, int> computeDailyMinutes(const std::vector<TimerSessionEntry> &sessions,
                                                   const ExportDateRange &range);

[[nodiscard]] QMap<int, int> hoursFromDashboard(const FocusDashboard &dashboard);
[[nodiscard]] QMap<int, int> computeMinutesByHour(const std::vector<TimerSessionEntry> &sessions);

// Each month of the daily map, keyed by its first day.
[[nodiscard]] QMap<QDate, int> monthlyFromDaily(const QMap<QDate, int> &daily);

// A session's whole minutes.
[[nodiscard]] inline int sessionMinutes(const TimerSessionEntry &session)
{
    return session.durationSeconds / 60;
}

} // namespace kelvra::history_figures
