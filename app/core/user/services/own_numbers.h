#pragma once
// The signed-in student's game numbers as this process holds them freshest: XP and level
// from the held profile, the streak as the streak views show it, each with the time it
// was read. A page that keeps its own copy of these numbers (a cached board, a cached
// showcase) takes these over the copy's instead of painting the older figure first, and
// follows them while it is open.

#include "core/user/streak/streak_data.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace kelvra {

struct OwnNumbers {
    QString userId;
    qint64 xp = 0;
    int level = 1;
    QDateTime profileReadAt;              // when the profile holding xp and level was fetched
    int streak = 0;                       // the count the streak views show: 0 once broken
    std::optional<StreakData> streakData; // the streak views' own, when one is held

    // None while no profile is held.
    [[nodiscard]] static std::optional<OwnNumbers> held();
    // Calls onMove, while context lives, each time the held profile or streak changes.
    static void follow(QObject *context, std::function<void()> onMove);
    // Ends the calls follow set up for context.
    static void unfollow(QObject *context);
};

} // namespace kelvra
