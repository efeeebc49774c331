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
//
// The student's own places on the XP boards (national or state, the week's or all time) are
// held here as the freshest board read gave them (notePlace, from the ranking service), so
// every view that names one (the Today league card, the player card, the league tab) names
// the same place for the same board and period. When the profile's XP moves, the held
// boards are read again and the followers called with the new places. The weekly focus
// boards are held the same way («foco_nacional», «foco_estadual», period «week»), from the
// weekly focus board reads.

#include "core/user/streak/streak_data.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QObject;

namespace kelvra {

// One place on one board, as a board read gave it.
struct OwnPlace {
    int position = 0; // 1 or more
    int total = 0;    // 0 when the board did not say
    QDateTime readAt;
    friend bool operator==(const OwnPlace &, const OwnPlace &) = default;
};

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
    // A board read for uid gave the student's place (none: not ranked there). scope is
    // «nacional» or «estadual» (with its state), period «week» or «all»; or a focus board. A read older than
    // the held one changes nothing.
    static void notePlace(const QString &uid, const QString &scope, const QString &period,
                          const std::optional<QString> &state, std::optional<int> position, int total,
                          const QDateTime &readAt);
    // The held place of the signed-in student on that board, if one was read.
    [[nodiscard]] static std::optional<OwnPlace> place(const QString &scope, const QString &period,
                                                       const std::optional<QString> &state = std::nullopt);
    // The boards a place is held for (scope, period, state), to be read again.
    struct Board {
        QString scope;
        QString period;
        std::optional<QString> state;
    };
    [[nodiscard]] static std::vector<Board> heldBoards();

    // Sign-out: forgets today's XP and the places.
    static void clear();
};

} // namespace kelvra
