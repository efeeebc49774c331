/*
 * Compares two snapshots of the focus cockpit and lists what was achieved between them: the weekly
 * goal, a better rank and beaten records. Sorting the list is a separate step.
 */
#include "features/screens/timer/models/focus_celebration.h"

#include <algorithm>

namespace kelvra {

namespace {
// Needs a record on both sides, so a first record is not celebrated, nor is a tie.
void queueRecordBeaten(std::vector<FocusCelebration> &out, FocusRecordKind kind, const std::optional<FocusRecord> &old,
                  const std::optional<FocusRecord> &fresh)
{
    if (old && fresh && fresh->seconds > old->seconds)
        out.push_back(FocusRecordCelebration{kind, fresh->seconds});
}
} // namespace

std::vector<FocusCelebration> detectFocusCelebrations(const FocusCockpit &old, const FocusCockpit &fresh)
{
    std::vector<FocusCelebration> out;
    const FocusWeek &ow = old.week;
    const FocusWeek &nw = fresh.week;
    // Each side is measured against its own goal, within one week. With a goal of 300 minutes,
    // going from 17990 to 18000 seconds counts. The qint64 keeps minutes * 60 from overflowing.
    if (nw.goalMinutes > 0 && ow.weekStart == nw.weekStart && qint64(ow.focusSeconds) < qint64(ow.goalMinutes) * 60
        && qint64(nw.focusSeconds) >= qint64(nw.goalMinutes) * 60) {
        const int bonus = nw.bonusPaid && !ow.bonusPaid ? nw.bonusXp : 0;
        out.push_back(FocusGoalCelebration{nw.goalMinutes, bonus});
    }

    const FocusRace &orace = old.race;
    const FocusRace &nrace = fresh.race;
    // A lower number is a better rank; entering the race counts too, but not alone.
    if (nrace.position && (!orace.position || *nrace.position < *orace.position) && nrace.participants > 1) {
        std::optional<QString> handle;
        if (orace.position && orace.ahead)
            handle = orace.ahead->handle();
        out.push_back(FocusRankCelebration{orace.position, *nrace.position, handle});
    }

    queueRecordBeaten(out, FocusRecordKind::session, old.records.longestSession, fresh.records.longestSession);
    queueRecordBeaten(out, FocusRecordKind::day, old.records.bestDay, fresh.records.bestDay);
    queueRecordBeaten(out, FocusRecordKind::week, old.records.bestWeek, fresh.records.bestWeek);
    return out;
}

std::vector<FocusCelebration> sortedFocusCelebrations(std::vector<FocusCelebration> queue)
{
    // Orders by the variant's alternative; being stable, it keeps records in their queued order.
    std::stable_sort(queue.begin(), queue.end(),
                     [](const FocusCelebration &a, const FocusCelebration &b) { return a.index() < b.index(); });
    return queue;
}

} // namespace kelvra
