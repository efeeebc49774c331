#pragma once
// Focus dashboards for the focus history and its exports, loaded from
// "get_focus_dashboard" and kept in two layers: a memory of the 12 latest answers
// (insertion order; a re-read counts as new), each trusted for 120 s, and a disk copy of
// every answer, trusted for 24 h. One request per query runs at a time; a failed load
// falls back to the older copy and says so (stale).

#include "features/screens/timer/models/focus_dashboard.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDateTime>
#include <optional>
#include <vector>

namespace kelvra {

struct FocusDashboardLoad {
    std::optional<FocusDashboard> dashboard;
    bool stale = false; // an older copy, because the request failed
};

class FocusDashboardService {
public:
    static constexpr int kMemoryEntries = 12;
    static constexpr qint64 kFreshMs = 120'000;

    static FocusDashboardService &instance();

    // "focus_dash_v1_<uid>_<query key>": the memory key and the disk cache key.
    [[nodiscard]] static QString fullKey(const QString &uid, const FocusDashboardQuery &query);

    QCoro::Task<FocusDashboardLoad> load(FocusDashboardQuery query, bool force = false);
    // Memory whatever its age, else the disk copy; never the network.
    QCoro::Task<std::optional<FocusDashboard>> peek(FocusDashboardQuery query);
    // Forgets the memory and this user's disk copies (requests in flight still land).
    QCoro::Task<> invalidate();
    // Forgets the memory and the requests in flight (their answers are still kept).
    void reset();

    [[nodiscard]] int memoryCount() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString key;
        FocusDashboard dashboard;
        QDateTime fetchedAt;
    };

    QCoro::Task<std::optional<FocusDashboard>> request(QString key, Json params);
    void remember(const QString &key, const FocusDashboard &dashboard, const QDateTime &at);
    [[nodiscard]] const Entry *entry(const QString &key) const;

    std::vector<Entry> m_entries; // oldest first
    SingleFlight<std::optional<FocusDashboard>> m_requests;
    quint64 m_generation = 0; // part of a request's flight key: a reset stops sharing older ones
};

} // namespace kelvra
