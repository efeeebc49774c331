#pragma once
// The six key figures of a focus dashboard, in the order both dashboard views show them:
// focus time, days with focus, focus per active day, sessions, average per session and
// time off focus, with their deltas against the previous period, sparklines over the
// dense series and captions.

#include "core/widgets/dashboard/dash_kpi.h"
#include "features/screens/timer/models/focus_dashboard.h"

#include <QVector>

namespace kelvra {

// comparisonLabel: the period's «vs. …» text; empty counts as none.
[[nodiscard]] QVector<DashKpi> buildFocusKpis(const FocusDashboard &dashboard, const QString &comparisonLabel);

} // namespace kelvra
