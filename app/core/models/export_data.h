#pragma once
// Everything one focus-history export draws or writes for its period: the selection, the
// figures, minutes per day, per hour of the day and per month, the student's names and the
// sessions (none for the image export, whose card needs only the aggregates). Built once per
// export and only read afterwards.

#include "core/db/timer_session_entry.h"
#include "core/models/export_selection.h"
#include "core/models/history_stats.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <optional>

namespace kelvra {

struct ExportData {
    ExportSelection selection{ExportPeriod::today};
    HistoryStats stats;
    QMap<QDate, int> dailyMinutes;   // one entry per day, ascending
    QMap<int, int> minutesByHour;    // hours 0 to 23
    QMap<QDate, int> monthlyMinutes; // keyed by each month's first day
    std::optional<QString> name;
    std::optional<QString> username;
    QList<TimerSessionEntry> sessions; // newest first
};

} // namespace kelvra
