#pragma once
// Gathers, once per export, what the focus history's exporters need for the chosen
// period (ExportData): the sessions, the figures, the minutes per day, hour and month and
// the student's names. The figures come from the server's focus dashboard (the loader the
// history screen uses, with its own freshness rules) and are computed from the sessions
// when no dashboard is there.
//
// Sessions come from the server in pages of 100 from the range's start to its end, at
// most 20 pages; a page that fails or comes back empty ends the paging. When the server
// gives none at all (offline, signed out, or nothing there) the sessions saved on this
// device for the range stand in. The image export fetches none: its card is drawn from
// the aggregates alone. Every step is awaited in turn on the interface thread; nothing is
// kept between exports. The focus history screen keeps one for its life.

#include "core/export/export_format.h"
#include "core/models/export_data.h"
#include "features/screens/timer/services/timer_supabase_service.h"
#include "features/screens/timer/services/timer_sync_service.h"

#include <QCoroTask>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

struct FocusDashboard;

struct HistoryExportDeps {
    std::shared_ptr<TimerSyncService> sync;       // the device's sessions; a default one when null
    std::shared_ptr<TimerSupabaseService> remote; // server pages; a default one when null
};

class HistoryExportService {
public:
    static constexpr int kPageSize = 100;
    static constexpr int kMaxSessions = 2000;

    explicit HistoryExportService(HistoryExportDeps deps = {});

    // The period's data; the range is the selection's on the machine's date now.
    QCoro::Task<ExportData> buildExportData(ExportSelection selection, ExportFormat format) const;

private:
    QCoro::Task<std::vector<TimerSessionEntry>> fetchSessions(ExportDateRange range) const;
    QCoro::Task<std::optional<FocusDashboard>> dashboard(ExportDateRange range) const;

    std::shared_ptr<TimerSyncService> m_sync;
    std::shared_ptr<TimerSupabaseService> m_remote;
};

} // namespace kelvra
