#pragma once
// The XP boards as the league procedures rank them: the ranking week (Monday 00:00
// Brasília to the next Monday), the six tiers by the level floors the application
// shares, and one ranking over the ledger for every board, so that the public boards,
// the summary's positions, the private leagues and the position achievements agree.
//
// Ranking rules: the period's XP (the ledger since the week's start, or the account's
// total for all time) orders a board; whoever reached the XP first goes ahead on a tie;
// nobody without XP in the period and nobody hidden from rankings is on any board.

#include "local_backend/server/database.h"

namespace kelvra::backend {
struct TableSpec;
}

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

namespace kelvra::backend::leagues {

struct RankingWeek {
    QDate monday;     // the Brasília date the week starts on
    QDateTime start;  // Monday 00:00 Brasília, in UTC
    QDateTime end;    // the next Monday 00:00 Brasília, in UTC
};
[[nodiscard]] RankingWeek rankingWeekOf(const QDateTime &now);

inline constexpr int kTierCount = 6;
// The XP at which each tier starts: levels 1, 5, 10, 18, 30 and 50.
[[nodiscard]] qint64 tierFloor(int tier);
[[nodiscard]] int tierForXp(qint64 xp);

enum class Period { week, all };

// Which students a board holds; an empty member set means the whole country.
struct BoardFilter {
    enum class Kind { nacional, estadual, liga, amigos, league } kind = Kind::nacional;
    QString stateCode;   // estadual
    int tier = 0;        // liga
    QString followerOf;  // amigos: this student and whom they follow
    QString leagueId;    // a private league's members
};

// One page of a board in the reply shape the application reads: "entries",
// "current_user" (the viewer's row, on the page or not, with "xp_next_position" and
// "ahead_username"), "participants", "viewer_hidden" and "week_ends_at". The caller adds
// the board's own members ("scope", "period", …).
[[nodiscard]] Json boardPage(Database &db, Period period, const BoardFilter &filter, const QString &viewer,
                             qint64 limit, qint64 offset, const QDateTime &now);

// The students the visibility rule keeps off every board today, listed once for the
// counts of one reply: a count over a board's index takes their rows out instead of
// checking every row it passes. `ids` is a JSON array of user ids.
struct HiddenStudents {
    QString ids;
};
[[nodiscard]] HiddenStudents hiddenStudentsOf(Database &db, const QDateTime &now);

// The viewer's place on the national, state and tier boards of a period:
// {"nacional": {"pos", "total"}, "estadual": … or null without a state, "liga": …}.
[[nodiscard]] Json rankSlots(Database &db, Period period, const QString &viewer, const HiddenStudents &hidden,
                             const QDateTime &now);
[[nodiscard]] Json rankSlots(Database &db, Period period, const QString &viewer, const QDateTime &now);

// The viewer's finished weeks on the national board, newest first, at most weeks of them:
// [{"week_start", "xp", "position", "participants"}].
[[nodiscard]] Json weekHistory(Database &db, const QString &viewer, int weeks, const HiddenStudents &hidden,
                               const QDateTime &now);

// The viewer's all-time position on the national board, or in their state; 0 when not
// ranked there.
[[nodiscard]] qint64 allTimePosition(Database &db, const QString &viewer, bool inOwnState, const QDateTime &now);
// The same position with the count of students that board ranks: {position, count}.
[[nodiscard]] std::pair<qint64, qint64> allTimePlace(Database &db, const QString &viewer, bool inOwnState, const QDateTime &now);

// Indexes the ledger by day and by student, keeps each student's weekly totals
// (league_week_xp, a closed table) in step with it through a trigger, filled from the
// ledger once, and indexes the totals and the profiles in the boards' order.
void createLedgerIndexes(Database &db);
[[nodiscard]] TableSpec weekTotalsTable();

} // namespace kelvra::backend::leagues
