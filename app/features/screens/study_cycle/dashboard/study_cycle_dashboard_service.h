#pragma once
// The one loader of cycle dashboards, and their snapshots in the box
// "study_cycle_dashboard", one per user, range and group under
// "<uid>_<weeks>_<group id or all>". A load answers a fresh snapshot (under 10 minutes
// old and of the current Brasília day) without a request; otherwise it fetches, one
// request per key at a time (forced loads join a request already running), stores the
// reply as the key's snapshot without waiting, and after a failed request falls back to
// the snapshot of any age, marked stale. The engine's refusals ("P0001") are thrown as
// StudyCycleException even over a snapshot.
//
// invalidate (study time saved) and reset (sign-out) start a new generation: a request
// started before either neither stores its reply nor is shared with later loads, so a
// signed-out user's dashboard never lands on disk again and fresh study time shows at
// once. Without a session, or while the box is not open, nothing is cached.

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <chrono>
#include <optional>

namespace kelvra {

struct DashboardLoad {
    std::optional<StudyCycleDashboard> dashboard;
    bool stale = false; // an old snapshot, shown because the request failed
};

class StudyCycleDashboardService {
public:
    static constexpr std::chrono::minutes kFreshFor{10};
    static inline const QString kProcedure = QStringLiteral("get_study_cycle_dashboard");

    static StudyCycleDashboardService &instance();

    [[nodiscard]] static QString cacheKey(const QString &uid, DashboardRange range, const std::optional<QString> &groupId);

    // Throws StudyCycleException for the engine's refusals; every other failure is an answer.
    QCoro::Task<DashboardLoad> load(DashboardRange range, std::optional<QString> groupId, bool force = false);
    // The stored dashboard of any age; none without a user, a box or a snapshot of the
    // current schema.
    [[nodiscard]] std::optional<StudyCycleDashboard> cached(const std::optional<QString> &groupId,
                                                            DashboardRange range) const;
    // A fresh snapshot of the dashboard for the range and all groups.
    QCoro::Task<> debugSeed(DashboardRange range, StudyCycleDashboard dashboard);
    // The signed-in user's snapshots.
    QCoro::Task<> invalidate();
    // The requests in flight and every user's snapshots.
    QCoro::Task<> reset();

    // Whether a snapshot is due for a request: 10 minutes old, or of another Brasília day.
    [[nodiscard]] static bool isStaleSnapshot(const StudyCycleDashboardSnapshot &snapshot);
    [[nodiscard]] quint64 generation() const { return m_generation; }

private:
    StudyCycleDashboardService() = default;
    QCoro::Task<std::optional<StudyCycleDashboard>> fetch(QString key, int weeks, std::optional<QString> groupId,
                                                          quint64 generation);
    void write(const QString &key, const StudyCycleDashboard &dashboard);

    SingleFlight<std::optional<StudyCycleDashboard>> m_inFlight;
    quint64 m_generation = 0;
};

} // namespace kelvra
