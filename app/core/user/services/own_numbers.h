#pragma once
// The signed-in student's own numbers as this process holds them freshest: XP and level
// from the held profile, the streak as the streak views show it, today's XP, each with the
// time it was read. Every view that paints one of them reads it here and follows it, so no
// view paints a copy older than another view's: a page that keeps its own copy (a cached
// board, a cached showcase, the Today page's copy) takes these over the copy's.
//
// Today's XP is read from the last figure a reply gave (noteXpToday) plus what the profile's
// XP rose since, on the same study day: an answer moves it with the profile, before any
// reload. Writes that change figures the profile does not carry (a saved focus session, a
// hand-in) call noteActivity, and followers re-read what they count from their sources.

#include "core/user/streak/streak_data.h"

#include <QDate>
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
    std::optional<qint64> xpToday;        // none until a reply told it on this study day

    // None while no profile is held.
    [[nodiscard]] static std::optional<OwnNumbers> held();
    // Calls onMove, while context lives, each time the held profile, the streak, today's XP
    // or the student's activity moves.
    static void follow(QObject *context, std::function<void()> onMove);
    // Ends the calls follow set up for context.
    static void unfollow(QObject *context);

    // A reply told today's XP for uid (on the study day `day`) while the profile held xpAtRead.
    static void noteXpToday(const QString &uid, const QDate &day, qint64 xpToday, qint64 xpAtRead);
    // A write moved numbers the profile does not carry (focus minutes, sessions, exams).
    static void noteActivity();
    // How many times noteActivity ran: a follower that counts from its own source reloads
    // when this moved since its last read.
    [[nodiscard]] static quint64 activityCount();
    // Sign-out: forgets today's XP.
    static void clear();
};

} // namespace kelvra
