#pragma once
// Targets and rounds: the week's pool split into group, subject and topic targets, and
// the round of blocks built from them (study_cycle_plan.cpp).

#include "local_backend/rpc/study_cycle_store.h"

namespace kelvra::backend::cycle {

struct PlanFlags {
    bool locksOverSubscribed = false;
    bool floorsOverSubscribed = false;
    int lockedMinutesTotal = 0;
};

// Fills the targets, the invested seconds and the round counts of c.
PlanFlags computeTargets(Cycle &c);
// A subject's block length in seconds.
[[nodiscard]] qint64 blockSecondsOf(const Cycle &c, const Subject &s);
// Whether a topic is on the trail: visible, in scope, not mastered, not done.
[[nodiscard]] bool onTrail(const Topic &t);

// The open round exists and its pending blocks follow the cycle afterwards: a round is
// opened when there is none, and the owed rebuild (blocks_dirty) is paid.
void ensureRound(Database &db, const QString &uid, const QDateTime &now);
// Marks the rebuild owed and pays it at once: every write that shapes the round ends here.
void rebuildRound(Database &db, const QString &uid, const QDateTime &now);
// The whole cycle, its round ready and its figures computed.
[[nodiscard]] Cycle readyCycle(Database &db, const QString &uid, const QDateTime &now, PlanFlags *flags = nullptr);

struct RoundClose {
    bool closed = false;
    int xp = 0;
};
// Closes the open round when it has blocks and none is pending: pays the timed blocks'
// XP into the profile and opens the next round at once.
RoundClose closeRoundIfDone(Database &db, const QString &uid, const QDateTime &now);
// "new" closes the open round unpaid and opens another; "shrink" halves what is left of
// it; "continue" rebuilds it as it stands.
void resetRound(Database &db, const QString &uid, const QDateTime &now, const QString &mode);

// Adds xp to the profile's XP and level.
void addProfileXp(Database &db, const QString &uid, qint64 xp, const QDateTime &now);
// The number of blocks in the open round (for the 120 cap of added blocks).
[[nodiscard]] int roundBlockCount(Database &db, const QString &roundId);

} // namespace kelvra::backend::cycle
