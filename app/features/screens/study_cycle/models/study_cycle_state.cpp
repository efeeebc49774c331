#include "features/screens/study_cycle/models/study_cycle_state.h"

#include "core/models/cycle_json.h"
#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

namespace {

template<typename Pred>
QList<StudyCycleGroup> groupsWhere(const QList<StudyCycleGroup> &groups, Pred pred)
{
    QList<StudyCycleGroup> out;
    for (const auto &g : groups)
        if (pred(g))
            out.append(g);
    return out;
}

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

QList<StudyCycleGroup> StudyCycleState::passedDeadlineGroups() const
{
    return groupsWhere(groups,
                       [](const StudyCycleGroup &g) { return g.isActive && !g.isList() && g.deadlinePassed; });
}

std::optional<StudyCycleGroup> StudyCycleState::groupById(const QString &groupId) const
{
    for (const auto &g : groups)
        if (g.id == groupId)
            return g;
    return std::nullopt;
}

std::optional<StudyCommitment> StudyCycleState::examEventOf(const QString &groupId) const
{
    for (const auto &c : commitments)
        if (c.isExam && c.groupId == groupId)
            return c;
    return std::nullopt;
}

QList<StudyCommitment> StudyCycleState::commitmentsOf(const QString &subjectId) const
{
    QList<StudyCommitment> out;
    for (const auto &c : commitments)
        if (c.subjectId == subjectId)
            out.append(c);
    return out;
}

StudyCycleSetupStep StudyCycleState::setupStep() const
{
    const auto active = activeGroupList();
    if (active.isEmpty())
        return StudyCycleSetupStep::noGroup;
    const auto hasSubjects = [](const StudyCycleGroup &g) {
        return std::any_of(g.allSubjects.begin(), g.allSubjects.end(),
                           [](const StudyCycleSubject &s) { return !s.isExam; });
    };
    if (std::none_of(active.begin(), active.end(), hasSubjects))
        return StudyCycleSetupStep::noSubject;
    const auto emptyList = [](const StudyCycleGroup &g) { return g.isList() && g.topicsCount() == 0; };
    if (std::all_of(active.begin(), active.end(), emptyList))
        return StudyCycleSetupStep::noTopic;
    const bool anyEngine = std::any_of(active.begin(), active.end(), [](const StudyCycleGroup &g) { return !g.isList(); });
    if (anyEngine && poolMinutesWeek < 1)
        return StudyCycleSetupStep::noAvailability;
    return StudyCycleSetupStep::ready;
}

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
    if (!o.is_object())
        throw StudyCycleParseError(QStringLiteral("the cycle state is not an object"));
    StudyCycleState s;
    s.fingerprint = optionalText(o, "fp");
    s.weekStart = date(o, "week_start").value_or(Clock::now().toLocalTime());
    s.activeGroups = integer(o, "active_groups", 0);
    s.poolMinutesWeek = integer(o, "pool_minutes_week", 0);
    s.availability = records<StudyAvailabilityDay>(o, "availability");
    s.hasWindows = flag(o, "has_windows");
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
    using namespace cycle_json;
    Json j = Json::object();
    j["fp"] = writeText(fingerprint);
    j["week_start"] = writeDate(weekStart);
    j["active_groups"] = activeGroups;
    j["pool_minutes_week"] = poolMinutesWeek;
    j["availability"] = writeList(availability);
    j["has_windows"] = hasWindows;
    j["reminder_enabled"] = reminderEnabled;
    j["reminder_hour"] = reminderHour;
    j["reminder_mode"] = reminderMode;
    j["flexible_schedule"] = flexibleSchedule;
    j["today_minutes"] = writeInt(todayMinutes);
    j["sync_timer_goal"] = syncTimerGoal;
    j["block_minutes"] = blockMinutes;
    j["break_minutes"] = breakMinutes;
    j["day_start_minute"] = dayStartMinute;
    j["review_minutes"] = reviewMinutes;
    j["session_group_blocks"] = sessionGroupBlocks;
    j["blocks_dirty"] = blocksDirty;
    j["locks_over_subscribed"] = locksOverSubscribed;
    j["floors_over_subscribed"] = floorsOverSubscribed;
    j["locked_minutes_total"] = lockedMinutesTotal;
    j["blocks"] = blocks.toJson();
    j["totals"] = totals.toJson();
    j["top_priority"] = topPriority ? topPriority->toJson() : Json(nullptr);
    j["groups"] = writeList(groups);
    j["round"] = round ? round->toJson() : Json(nullptr);
    j["rounds_completed"] = roundsCompleted;
    j["last_activity_at"] = writeDate(lastActivityAt);
    j["commitments"] = writeList(commitments);
    return j;
}

} // namespace kelvra
