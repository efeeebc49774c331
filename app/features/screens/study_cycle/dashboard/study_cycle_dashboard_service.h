#pragma once
// The cycle dashboard's snapshots in the box "study_cycle_dashboard", one per user, range
// and group under "<uid>_<weeks>_<group id or all>". This form holds the snapshot side:
// reading a stored dashboard, seeding one (the debug panel's generated dashboards), and
// dropping a user's or everyone's snapshots. Without a session, or while the box is not
// open, every call does nothing.

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

class StudyCycleDashboardService {
public:
    static StudyCycleDashboardService &instance();

    [[nodiscard]] static QString cacheKey(const QString &uid, DashboardRange range, const std::optional<QString> &groupId);

    // The stored dashboard of any age; none without a user, a box or a snapshot of the
    // current schema.
    [[nodiscard]] std::optional<StudyCycleDashboard> cached(const std::optional<QString> &groupId,
                                                            DashboardRange range) const;
    // A fresh snapshot of the dashboard for the range and all groups.
    QCoro::Task<> debugSeed(DashboardRange range, StudyCycleDashboard dashboard);
    // The signed-in user's snapshots.
    QCoro::Task<> invalidate();
    // Every user's snapshots.
    QCoro::Task<> reset();

private:
    StudyCycleDashboardService() = default;
};

} // namespace kelvra
