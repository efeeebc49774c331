#pragma once
// A complete, plausible cycle dashboard for a study profile and a range, generated here
// without reading the backend or the local stores, in the document form the backend's
// "get_study_cycle_dashboard" answers and decoded the same way. Draws come from
// generators seeded by the day (or the topic) and the profile, so one profile gives the
// same days on the same day whatever the range.

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"
#include "features/pages/debug/cycle_debug_profile.h"

namespace kelvra {

// The document itself, for the given Brasília day as today.
[[nodiscard]] Json fakeCycleDashboardJson(CycleDebugProfile profile, DashboardRange range, const QDate &today);

// The dashboard for today's Brasília day.
[[nodiscard]] StudyCycleDashboard buildFakeCycleDashboard(CycleDebugProfile profile, DashboardRange range);

} // namespace kelvra
