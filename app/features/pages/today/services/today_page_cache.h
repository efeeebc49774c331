#pragma once
// The Today page's last copy, in two layers before the backend: a memory copy for the
// run (per key and user) and the shared TTL cache (CacheService) across runs. A read
// takes the memory copy, else the cached one (and keeps it in memory); a write goes to
// both. Sign-out forgets the memory copies and removes the cached ones, so the next
// student on this device sees nothing of the last.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

class TodayPageCache {
public:
    static constexpr char kDashboardKey[] = "today_dashboard_v1";
    static constexpr char kPlanKey[] = "today_plan_v1";
    // A copy older than this is not painted.
    static constexpr std::chrono::hours kMaxAge{72};

    // The memory copy only (a tab switch paints from it in the same frame).
    [[nodiscard]] static std::optional<Json> memory(const QString &key);
    static QCoro::Task<std::optional<Json>> read(QString key);
    static QCoro::Task<> write(QString key, Json value);
    static QCoro::Task<> clear();
    // The memory layer alone, as a restart leaves it (tests).
    static void forgetMemoryForTests();
};

} // namespace kelvra
