/*
 * Reads the whole cycle reply into one value, writes it back under the same keys and answers
 * questions about it. The group getters filter the one groups list through a shared helper, and
 * setupStep builds on the active groups to find what the student still has to set up. The written
 * form is read back by fromJson, so the keys there and in writeFields must stay in step. Two
 * results depend on the clock: the fallback for the week start and the days since the last
 * activity.
 */
#include "features/screens/study_cycle/models/study_cycle_state.h"

#include "core/models/cycle_json.h"
#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

namespace {

// Copies the groups that pass the test and keeps their order, so a caller may change the returned
// list without touching the state.
template<typename Pred>
QList<StudyCycleGroup> groupsWhere(const QList<StudyCycleGroup> &groups, Pred pred)
{
    QList<StudyCycleGroup> out;
    for (const auto &g : groups)
        if (pred(g))
            out.append(g);
    return out;
}

// A missing hour reads as 0, which is out of range, so it ends at 19 by the same path as a bad
// one. Midnight can't be expressed: 0 and 24 both give 19, while 1 and 23 are kept.
int readReminderHour(const Json &o)
{
    const int hour = cycle_json::integer(o, "reminder_hour", 0);
    return hour < 1 || hour > 23 ? 19 : hour;
}

} // namespace

QList<StudyCycleGroup> StudyCycleState::activeGroupList() const
{
    return groupsWhere(groups, [](const StudyCycleGroup &g) { return g.isActive; });
}

// With listGroups this splits the active groups in two by mode: each active group is in exactly
// one of the two lists.
QList<StudyCycleGroup> StudyCycleState::engineGroups() const
{
    return groupsWhere(groups, [](const StudyCycleGroup &g) { return g.isActive && !g.isList(); });
}

QList<StudyCycleGroup> StudyCycleState::listGroups() const
{
    return groupsWhere(groups, [](const StudyCycleGroup &g) { return g.isActive && g.isList(); });
}

QList<StudyCycleGroup> StudyCycleState::archivedGroups() const
{
    return groupsWhere(groups, [](const StudyCycleGroup &g) { return !g.isActive; });
}

// List-mode and archived groups are left out even when their deadlinePassed is set.
QList<StudyCycleGroup> StudyCycleState::passedDeadlineGroups() const
{
    return groupsWhere(groups,
                       [](const StudyCycleGroup &g) { return g.isActive && !g.isList() && g.deadlinePassed; });
}

// Searches archived groups too, and hands out a copy, so a change to the result doesn't reach the
// state.
std::optional<StudyCycleGroup> StudyCycleState::groupById(const QString &groupId) const
{
    for (const auto &g : groups)
        if (g.id == groupId)
            return g;
    return std::nullopt;
}

// If a group has several exam commitments, the first in list order is returned.
std::optional<StudyCommitment> StudyCycleState::examEventOf(const QString &groupId) const
{
    for (const auto &c : commitments)
        if (c.isExam && c.groupId == groupId)
            return c;
    return std::nullopt;
}

// There is no isExam test here, so an exam commitment that carries the subject's id is returned as
// well.
QList<StudyCommitment> StudyCycleState::commitmentsOf(const QString &subjectId) const
{
    QList<StudyCommitment> out;
    for (const auto &c : commitments)
        if (c.subjectId == subjectId)
            out.append(c);
    return out;
}

// The checks run from the most basic need upwards and the first one that fails is the answer.
// Their order matters: std::all_of is true for an empty list, so without the first check a student
// with no active group could be sent to noTopic.
StudyCycleSetupStep StudyCycleState::setupStep() const
{
    const auto active = activeGroupList();
    if (active.isEmpty())
        return StudyCycleSetupStep::noGroup;
    // Looks at allSubjects and skips the exam pseudo-subject itself, so a group that holds nothing
    // but its mock exam counts as having no subject.
    const auto hasSubjects = [](const StudyCycleGroup &g) {
        return std::any_of(g.allSubjects.begin(), g.allSubjects.end(),
                           [](const StudyCycleSubject &s) { return !s.isExam; });
    };
    if (std::none_of(active.begin(), active.end(), hasSubjects))
        return StudyCycleSetupStep::noSubject;
    // Only when each active group is a list without topics does the set-up stop here. One engine
    // group, or one list with a topic, is enough to go on.
    const auto emptyList = [](const StudyCycleGroup &g) { return g.isList() && g.topicsCount() == 0; };
    if (std::all_of(active.begin(), active.end(), emptyList))
        return StudyCycleSetupStep::noTopic;
    // Weekly minutes are needed only by engine groups. A student with lists alone is ready at 0
    // minutes, once one list has a topic.
    const bool anyEngine = std::any_of(active.begin(), active.end(), [](const StudyCycleGroup &g) { return !g.isList(); });
    if (anyEngine && poolMinutesWeek < 1)
        return StudyCycleSetupStep::noAvailability;
    return StudyCycleSetupStep::ready;
}

// Counts full spans of 24 hours, not calendar days, because the integer division drops the rest:
// 47 hours give 1, and 23:00 to 01:00 the next day gives 0. An activity dated more than a day
// ahead of the clock gives a negative number.
std::optional<qint64> StudyCycleState::daysSinceLastActivity() const
{
    if (!lastActivityAt)
        return std::nullopt;
    constexpr qint64 msPerDay = 24LL * 60 * 60 * 1000;
    return lastActivityAt->toLocalTime().msecsTo(Clock::now().toLocalTime()) / msPerDay;
}

StudyCycleState StudyCycleState::fromJson(const Json &o)
{
    using namespace cycle_json;
    // Rejects an array, a string or null before any field is read.
    if (!o.is_object())
        throw StudyCycleParseError(QStringLiteral("the cycle state is not an object"));
    StudyCycleState s;
    s.fingerprint = optionalText(o, "fp");
    // With no week start in the reply, two parses at different moments give values that don't
    // compare equal.
    s.weekStart = date(o, "week_start").value_or(Clock::now().toLocalTime());
    s.activeGroups = integer(o, "active_groups", 0);
    s.poolMinutesWeek = integer(o, "pool_minutes_week", 0);
    s.availability = records<StudyAvailabilityDay>(o, "availability");
    s.hasWindows = flag(o, "has_windows");
    // flagOn is used for the two flags whose default is true, this one and sync_timer_goal; the
    // other flags start as false.
    s.reminderEnabled = flagOn(o, "reminder_enabled");
    s.reminderHour = readReminderHour(o);
    s.reminderMode = text(o, "reminder_mode", QStringLiteral("before_window"));
    s.flexibleSchedule = flag(o, "flexible_schedule");
    s.todayMinutes = nullableInt(o, "today_minutes", 0);
    s.syncTimerGoal = flagOn(o, "sync_timer_goal");
    s.blockMinutes = integer(o, "block_minutes", 50);
    s.breakMinutes = integer(o, "break_minutes", 10);
    s.dayStartMinute = integer(o, "day_start_minute", 480);
    s.reviewMinutes = integer(o, "review_minutes", 15);
    s.sessionGroupBlocks = integer(o, "session_group_blocks", 2);
    s.blocksDirty = flag(o, "blocks_dirty");
    s.locksOverSubscribed = flag(o, "locks_over_subscribed");
    s.floorsOverSubscribed = flag(o, "floors_over_subscribed");
    s.lockedMinutesTotal = integer(o, "locked_minutes_total", 0);
    // Here "blocks" is one summary object, not the list that the round-blocks reply holds under
    // the same key. An absent summary or totals becomes a default record, while topPriority and
    // round stay unset.
    s.blocks = nested<StudyCycleBlockSummary>(o, "blocks").value_or(StudyCycleBlockSummary{});
    s.totals = nested<StudyCycleTotals>(o, "totals").value_or(StudyCycleTotals{});
    s.topPriority = nested<StudyCyclePriority>(o, "top_priority");
    s.groups = records<StudyCycleGroup>(o, "groups");
    s.round = nested<StudyCycleRound>(o, "round");
    s.roundsCompleted = integer(o, "rounds_completed", 0);
    s.lastActivityAt = date(o, "last_activity_at");
    s.commitments = records<StudyCommitment>(o, "commitments");
    return s;
}

Json StudyCycleState::toJson() const
{
    return cycle_json::treeOf(*this);
}

std::string StudyCycleState::toText() const
{
    return cycle_json::textOf(*this);
}

// A key that differs from the one in fromJson would lose its field when the disk copy is loaded,
// as the read would fall back to the default.
void StudyCycleState::writeFields(cycle_json::FieldWriter &out) const
{
    out.put("fp", fingerprint);
    // A week start filled in from the clock is written like a real one, so the disk copy brings
    // back that date, not the moment of loading.
    out.putDate("week_start", weekStart);
    out.put("active_groups", activeGroups);
    out.put("pool_minutes_week", poolMinutesWeek);
    out.list("availability", availability);
    out.put("has_windows", hasWindows);
    out.put("reminder_enabled", reminderEnabled);
    out.put("reminder_hour", reminderHour);
    out.put("reminder_mode", reminderMode);
    out.put("flexible_schedule", flexibleSchedule);
    out.put("today_minutes", todayMinutes);
    out.put("sync_timer_goal", syncTimerGoal);
    out.put("block_minutes", blockMinutes);
    out.put("break_minutes", breakMinutes);
    out.put("day_start_minute", dayStartMinute);
    out.put("review_minutes", reviewMinutes);
    out.put("session_group_blocks", sessionGroupBlocks);
    out.put("blocks_dirty", blocksDirty);
    out.put("locks_over_subscribed", locksOverSubscribed);
    out.put("floors_over_subscribed", floorsOverSubscribed);
    out.put("locked_minutes_total", lockedMinutesTotal);
    out.record("blocks", blocks);
    out.record("totals", totals);
    out.record("top_priority", topPriority);
    out.list("groups", groups);
    out.record("round", round);
    out.put("rounds_completed", roundsCompleted);
    out.putDate("last_activity_at", lastActivityAt);
    out.list("commitments", commitments);
}

} // namespace kelvra
