#pragma once
// Whether a window's pre-notice is still due, and the marks that say it was shown: one
// integer per window in the settings store (the highest of the first three bands shown,
// kept across runs) and a set of the windows shown in this run (for the last band).

#include "core/services/maintenance_status.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kelvra {

// How far a window's start is; the index is stored, so the order is fixed.
enum class NoticeBand { distant = 0, today = 1, soon = 2, imminent = 3 };

// None once the window has started; 24 h or less is today, 2 h or less soon, 15 min or
// less imminent.
[[nodiscard]] std::optional<NoticeBand> noticeBandForRemaining(std::chrono::milliseconds remaining);

class MaintenanceNoticeTracker {
public:
    static constexpr char kKeyPrefix[] = "maintenance_notice_";

    [[nodiscard]] bool shouldShow(const MaintenanceWindow &window, const QDateTime &now) const;
    void markShown(const MaintenanceWindow &window, const QDateTime &now);
    // Forgets the marks of every window not among ids.
    void prune(const QStringList &ids);

    [[nodiscard]] static QString key(const QString &windowId);
    // The ids shown in this run (tests start each case without any).
    [[nodiscard]] static const QSet<QString> &shownThisRun();
    static void forgetRunForTests();
};

} // namespace kelvra
