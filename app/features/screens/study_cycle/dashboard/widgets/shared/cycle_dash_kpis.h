#pragma once
// The six key figures of the cycle dashboard, in their fixed order: time in the cycle,
// adherence to the target, done blocks, study days, targets met and skipped blocks. Each
// sparkline has one value per week of the dashboard, oldest first.

#include "core/db/study_cycle_dashboard.h"
#include "core/widgets/dashboard/dash_kpi.h"

#include <QVector>

namespace kelvra {

[[nodiscard]] QVector<DashKpi> buildDashKpis(const StudyCycleDashboard &dashboard);

} // namespace kelvra
