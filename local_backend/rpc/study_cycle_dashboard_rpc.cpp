// "get_study_cycle_dashboard": the analytics of one student's cycle over the last 4, 12,
// 26 or 52 weeks, for all groups or one of them, read from the engine's tables.
//
// Weeks run from Monday on the Brasília calendar; the range ends with the current week
// and is listed oldest first. Time is the credits' (timer and hand-registered). A past
// week's plan is the blocks of the rounds that started in it (its target their planned
// time, its topics those with blocks, done when their time in the week reached their
// planned time); the current week's is the engine's own weekly target split. A done block
// counts in the week it was completed, other blocks in the week their round started.

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/study_cycle_plan.h"
#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/server/server_clock.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace kelvra::backend::cycle {

namespace {

// Figures of one week, or of several weeks summed with add(); invested, target and manual are
// seconds, the rest are counts. A new field has to go into both add() and json(), or it is lost
// from the sums or from the reply. topicsCompleted counts a topic once per week, so a topic that
// reached its plan in three weeks adds 3 to the summary.
struct Totals {
    qint64 invested = 0, target = 0, manual = 0, sessions = 0, planned = 0, done = 0, skipped = 0, topicsCompleted = 0;

    void add(const Totals &o)
    {
        invested += o.invested;
        target += o.target;
        manual += o.manual;
        sessions += o.sessions;
        planned += o.planned;
        done += o.done;
        skipped += o.skipped;
        topicsCompleted += o.topicsCompleted;
    }
    [[nodiscard]] Json json() const
    {
        return Json{{"invested_seconds", invested}, {"target_seconds", target},   {"manual_seconds", manual},
                    {"sessions_count", sessions},   {"blocks_planned", planned},  {"blocks_done", done},
                    {"blocks_skipped", skipped},    {"topics_completed", topicsCompleted}};
    }
};

// One week's bucket. topicsTotal stays outside Totals because it is reported per week and not
// summed over the range. The two hashes are keyed by topic id and are compared once all credits
// are read, to tell which topics reached their planned time.
struct WeekFigures {
    Totals totals;
    qint64 topicsTotal = 0;
    QHash<QString, qint64> plannedByTopic;  // past weeks: the rounds' blocks
    QHash<QString, qint64> creditedByTopic;
};

// One calendar day of the range; an entry is created by the first credit or completed block that
// falls on that day.
struct DayFigures {
    qint64 invested = 0, manual = 0, sessions = 0, done = 0, skipped = 0;
};

// The slice of the range that belongs to one group or one subject. Groups fill all four fields,
// while subjects use invested and target alone.
struct Share {
    qint64 invested = 0, target = 0, done = 0, planned = 0;
};

// The span read: the previous range and the range, 2 × weeks Monday-based weeks.
struct Span {
    // weekStart is the Monday of the current week, rangeFrom the Monday of the oldest week shown,
    // prevFrom the Monday from which buckets are numbered.
    QDate today, weekStart, rangeFrom, prevFrom;
    int weeks = 12;
    // The week bucket of a day: 0 .. 2 × weeks − 1, or −1 outside the span.
    [[nodiscard]] int bucket(const QDate &day) const
    {
        // The lower bound must be tested before the division: integer division rounds towards
        // zero, so a day 1 to 6 days before prevFrom would otherwise land in bucket 0. An invalid
        // date is rejected here too, so callers can pass on a missing stamp unchecked.
        if (!day.isValid() || day < prevFrom || day >= weekStart.addDays(7))
            return -1;
        // With weeks = 4, prevFrom lies 49 days before the current Monday, so that Monday gives 49
        // / 7 = 7 and the Sunday after it 55 / 7 = 7, the last of the buckets 0 to 7.
        return int(prevFrom.daysTo(day) / 7);
    }
    // Buckets 0 to weeks − 1 are the previous range used for comparison, the later ones the range
    // shown; −1 is in neither.
    [[nodiscard]] bool inRange(int b) const { return b >= weeks; }
    [[nodiscard]] bool isCurrent(int b) const { return b == 2 * weeks - 1; }
};

// Turns a stored timestamp into its Brasília day. Text that does not parse gives a null date,
// which Span::bucket maps to −1, so a round with no readable closing time is in no week.
QDate dayOfStamp(const QString &text)
{
    const QDateTime at = parseTimestamp(text);
    return at.isValid() ? brasiliaDate(at) : QDate();
}

QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

Json dateOrNull(const QDate &d) { return d.isValid() ? Json(iso(d)) : Json(nullptr); }

// One row of the top and neglected lists. The invested time and sessions passed in are all-time
// figures, while target_seconds is this week's target, so the two are not a ratio. A topic is
// never studied when it has neither credited time nor a last study stamp. Subject and group may be
// null and then fall back to empty texts and the default colour.
Json dashTopicJson(const Topic &t, const Subject *s, const Group *g, qint64 invested, qint64 sessions)
{
    const bool never = invested == 0 && t.lastStudiedAt.isEmpty();
    const QDateTime last = parseTimestamp(t.lastStudiedAt);
    return Json{{"topic_id", t.id},
                {"name", t.name},
                {"subject_name", s ? s->name : QString()},
                {"group_label", g ? g->label : QString()},
                {"group_color_hex", g ? g->color : QString::fromLatin1(kDefaultColor)},
                {"invested_seconds", invested},
                {"target_seconds", t.targetWeek},
                {"sessions_count", sessions},
                {"never_studied", never},
                {"last_studied_at", last.isValid() ? Json(timestampText(last)) : Json(nullptr)}};
}

// Builds the whole reply in one pass over each table, and the order of the passes matters: rounds
// first, because blocks look up their round's week; blocks next, because credits look up their
// block's intent; then the engine's targets for the current week; and last the sums and lists,
// which read the finished buckets.
Json dashboardProc(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    // A missing p_weeks means 12. The parameters are checked before the cycle is loaded, so a
    // refused request ends early.
    const std::optional<qint64> weeksParam = intParam(call.params, "p_weeks", "invalid_weeks");
    const int weeks = int(weeksParam.value_or(12));
    if (weeks != 4 && weeks != 12 && weeks != 26 && weeks != 52)
        throw RpcError(QStringLiteral("invalid_weeks"));
    const std::optional<QString> only = textParam(call.params, "p_group_id");
    if (only)
        (void)ownedGroup(db, uid, Json(*only)); // "group_not_found" for anyone else's

    const Cycle c = readyCycle(db, uid, call.now);
    Span span;
    span.weeks = weeks;
    span.today = c.clock.today;
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday (3) goes back 2 days and a Monday stays
    // where it is.
    span.weekStart = c.clock.today.addDays(-(c.clock.today.dayOfWeek() - 1));
    // The current week is one of the weeks asked for, hence weeks − 1: for 12 weeks the range
    // starts 77 days before this Monday and the previous range 84 days before that.
    span.rangeFrom = span.weekStart.addDays(-7 * (weeks - 1));
    span.prevFrom = span.rangeFrom.addDays(-7 * weeks);

    // Follows topic, subject and group through the loaded cycle and gives null as soon as one link
    // is missing; callers leave such topics out.
    auto groupOfTopic = [&](const QString &topicId) -> const Group * {
        const Topic *t = c.topic(topicId);
        const Subject *s = t ? c.subject(t->subjectId) : nullptr;
        return s ? c.group(s->groupId) : nullptr;
    };
    auto inScope = [&](const QString &groupId) { return !only || groupId == *only; };

    // One bucket per week of both ranges, oldest first. The vector is not resized afterwards, so
    // references into it stay valid.
    std::vector<WeekFigures> buckets(size_t(2 * weeks));
    std::map<QDate, DayFigures> days;
    QHash<QString, Share> byGroup, bySubject;
    QHash<QString, qint64> byIntent, topicAllTime, topicSessions, currentByGroup;
    qint64 rangeXp = 0;

    // Rounds: the week each started in.
    QHash<QString, int> roundBucket;
    for (const Json &r : db.rows(QStringLiteral("SELECT id, started_at, closed_at, xp_paid FROM study_rounds WHERE user_id = ?"), {uid})) {
        // A round that started outside the span is stored as −1, the same value the block loop
        // assumes for a round it cannot find.
        roundBucket.insert(readString(r, "id"), span.bucket(dayOfStamp(readString(r, "started_at"))));
        const int closed = span.bucket(dayOfStamp(readString(r, "closed_at")));
        // A round's XP has no group to be charged to, so it counts only when all groups are shown;
        // under a group filter the XP is that of the credits alone.
        if (closed >= 0 && span.inRange(closed) && !only)
            rangeXp += std::max<qint64>(0, readInt(r, "xp_paid"));
    }

    // Blocks: planned in their round's week, done in the week they were completed.
    QHash<QString, QString> blockIntent;
    for (const Json &b : db.rows(QStringLiteral("SELECT id, round_id, status, planned_seconds, completed_at, topic_id, subject_id, "
                                                "group_id, intent FROM study_blocks WHERE user_id = ?"), {uid})) {
        // Recorded before the group filter, since the credit loop filters by the topic's group and
        // may meet a block stored under another one.
        blockIntent.insert(readString(b, "id"), readString(b, "intent"));
        const QString groupId = readString(b, "group_id");
        if (!inScope(groupId))
            continue;
        // Planned and done are placed independently: a block of a round begun last week and
        // completed today adds 1 to last week's planned and 1 to this week's done, so a week can
        // show more done than planned.
        const int planned = roundBucket.value(readString(b, "round_id"), -1);
        const QString status = readString(b, "status");
        const qint64 seconds = readInt(b, "planned_seconds");
        if (planned >= 0) {
            WeekFigures &w = buckets[size_t(planned)];
            w.totals.planned += 1;
            // The current week's target is added further down from the engine's split; adding the
            // block times here as well would count it twice.
            if (!span.isCurrent(planned)) {
                w.totals.target += seconds;
                w.plannedByTopic[readString(b, "topic_id")] += seconds;
            }
            if (status == QLatin1String("skipped"))
                w.totals.skipped += 1;
            if (span.inRange(planned)) {
                Share &g = byGroup[groupId];
                g.planned += 1;
                if (!span.isCurrent(planned)) {
                    g.target += seconds;
                    bySubject[readString(b, "subject_id")].target += seconds;
                }
            }
        }
        if (status == QLatin1String("done")) {
            const QDate day = dayOfStamp(readString(b, "completed_at"));
            // A done block without a readable completion time falls back to its round's week. It
            // then counts for the week and the group but not in the days list, as there is no day
            // to put it on.
            const int doneIn = day.isValid() ? span.bucket(day) : planned;
            if (doneIn >= 0) {
                buckets[size_t(doneIn)].totals.done += 1;
                if (span.inRange(doneIn)) {
                    byGroup[groupId].done += 1;
                    if (day.isValid())
                        days[day].done += 1;
                }
            }
        }
    }

    // Credits: the time, by day, week, group, subject, intent and topic.
    for (const Json &cr : db.rows(QStringLiteral("SELECT topic_id, block_id, seconds, is_manual, studied_at, xp FROM study_credits "
                                                 "WHERE user_id = ?"), {uid})) {
        const QString topicId = readString(cr, "topic_id");
        const Topic *t = c.topic(topicId);
        const Group *g = groupOfTopic(topicId);
        // Credits follow the topic's present place in the cycle, whereas blocks keep the group and
        // subject stored on their own row. A credit whose topic or group is no longer found counts
        // nowhere, not even in the all-time figures.
        if (!t || !g || !inScope(g->id))
            continue;
        const qint64 seconds = readInt(cr, "seconds");
        // The all-time figures are taken before the week test, so credits older than the span
        // still reach the topic lists and the pace.
        topicAllTime[topicId] += seconds;
        topicSessions[topicId] += 1;
        const QDate day = dayOfStamp(readString(cr, "studied_at"));
        const int b = span.bucket(day);
        if (b < 0)
            continue;
        const bool manual = readInt(cr, "is_manual") != 0;
        WeekFigures &w = buckets[size_t(b)];
        w.totals.invested += seconds;
        w.totals.manual += manual ? seconds : 0;
        w.totals.sessions += 1;
        w.creditedByTopic[topicId] += seconds;
        if (span.isCurrent(b))
            currentByGroup[g->id] += seconds;
        // Weeks of the previous range stop here: they feed the comparison totals but not the days,
        // groups, subjects, intents or XP.
        if (!span.inRange(b))
            continue;
        rangeXp += readInt(cr, "xp");
        DayFigures &d = days[day];
        d.invested += seconds;
        d.manual += manual ? seconds : 0;
        d.sessions += 1;
        byGroup[g->id].invested += seconds;
        bySubject[t->subjectId].invested += seconds;
        // Time credited without a block, or to a block that was not read above, has no intent, so
        // the intents can add up to less than the invested time.
        if (const QString blockId = readString(cr, "block_id"); !blockId.isEmpty() && blockIntent.contains(blockId))
            byIntent[blockIntent.value(blockId)] += seconds;
    }

    // Skipped blocks carry no day of their own; the days list counts the done ones.
    // Topics of each week: past weeks from their blocks, the current one from the engine.
    for (int b = 0; b < 2 * weeks; ++b) {
        WeekFigures &w = buckets[size_t(b)];
        if (span.isCurrent(b))
            continue;
        w.topicsTotal = w.plannedByTopic.size();
        // All time credited to the topic that week counts, whether or not it was linked to a
        // block. Two blocks of 1500 s plan 3000 s: 3000 credited completes the topic, 2900 does
        // not. A topic planned at 0 s is in the total but is never completed.
        for (auto it = w.plannedByTopic.cbegin(); it != w.plannedByTopic.cend(); ++it)
            if (it.value() > 0 && w.creditedByTopic.value(it.key()) >= it.value())
                w.totals.topicsCompleted += 1;
    }
    // The last bucket is the current week. Its targets also go into the group and subject shares,
    // on top of the past weeks' block times added earlier.
    WeekFigures &now = buckets.back();
    for (const Group &g : c.groups) {
        if (!inScope(g.id))
            continue;
        now.totals.target += g.targetWeek;
        byGroup[g.id].target += g.targetWeek;
    }
    for (const Subject &s : c.subjects) {
        const Group *g = c.group(s.groupId);
        if (g && inScope(g->id))
            bySubject[s.id].target += s.targetWeek;
    }
    for (const Topic &t : c.topics) {
        const Group *g = groupOfTopic(t.id);
        // A topic with no target this week is not part of the plan, so it raises neither the total
        // nor the completed count.
        if (!g || !inScope(g->id) || t.targetWeek <= 0)
            continue;
        now.topicsTotal += 1;
        if (now.creditedByTopic.value(t.id) >= t.targetWeek)
            now.totals.topicsCompleted += 1;
    }

    Totals range, prev;
    Json weeksJson = Json::array();
    for (int b = 0; b < 2 * weeks; ++b) {
        const WeekFigures &w = buckets[size_t(b)];
        if (!span.inRange(b)) {
            prev.add(w.totals);
            continue;
        }
        range.add(w.totals);
        Json row = w.totals.json();
        row.erase("topics_completed");
        row["week_start"] = iso(span.prevFrom.addDays(7 * b));
        row["is_current"] = span.isCurrent(b);
        row["topics_total"] = w.topicsTotal;
        row["topics_completed"] = w.totals.topicsCompleted;
        weeksJson.push_back(std::move(row));
    }

    Json daysJson = Json::array();
    qint64 activeDays = 0;
    struct WeekdayFigures {
        qint64 invested = 0, active = 0;
    } weekday[7];
    // The map is ordered by date, so the days come out oldest first; days without a credit or a
    // completed block are absent. A day with a completed block but no time is listed without
    // counting as active.
    for (const auto &[day, d] : days) {
        if (day < span.rangeFrom)
            continue;
        daysJson.push_back(Json{{"day", iso(day)}, {"invested_seconds", d.invested}, {"manual_seconds", d.manual},
                                {"sessions_count", d.sessions}, {"blocks_done", d.done}, {"blocks_skipped", d.skipped}});
        if (d.invested > 0) {
            ++activeDays;
            // The remainder moves Sunday from 7 to 0, so weekday 0 is Sunday and 6 is Saturday.
            WeekdayFigures &wd = weekday[day.dayOfWeek() % 7];
            wd.invested += d.invested;
            wd.active += 1;
        }
    }
    Json weekdayJson = Json::array();
    for (int i = 0; i < 7; ++i)
        weekdayJson.push_back(Json{{"weekday", i}, {"invested_seconds", weekday[i].invested}, {"active_days", weekday[i].active}});

    Json groupsJson = Json::array();
    for (const Group &g : c.groups) {
        if (!inScope(g.id))
            continue;
        // value() gives zeros for a group with no entry, so idle groups are still listed.
        const Share s = byGroup.value(g.id);
        groupsJson.push_back(Json{{"group_id", g.id}, {"label", g.label}, {"color_hex", g.color}, {"icon_name", g.icon},
                                  {"is_active", g.active}, {"invested_seconds", s.invested}, {"target_seconds", s.target},
                                  {"blocks_done", s.done}, {"blocks_planned", s.planned}});
    }

    std::vector<Json> subjects;
    for (const Subject &s : c.subjects) {
        const Group *g = c.group(s.groupId);
        if (!g || !inScope(g->id))
            continue;
        // Topic progress covers the whole cycle, not the range: one finished pass or a tick is
        // enough. Implicit and archived topics are left out of these counts, though their credited
        // time stays in the subject's seconds.
        qint64 total = 0, completed = 0;
        for (int ti : s.topics) {
            const Topic &t = c.topics[size_t(ti)];
            if (t.implicit || t.archived)
                continue;
            ++total;
            if (t.passes > 0 || !t.doneAt.isEmpty())
                ++completed;
        }
        const Share sh = bySubject.value(s.id);
        subjects.push_back(Json{{"subject_id", s.id}, {"name", s.name}, {"group_label", g->label},
                                {"invested_seconds", sh.invested}, {"target_seconds", sh.target},
                                {"topics_total", total}, {"topics_completed", completed}});
    }
    // Subjects with equal time keep the order they have in the cycle.
    std::stable_sort(subjects.begin(), subjects.end(), [](const Json &a, const Json &b) {
        return readInt(a, "invested_seconds") > readInt(b, "invested_seconds");
    });

    std::vector<std::pair<QString, qint64>> intents;
    for (auto it = byIntent.cbegin(); it != byIntent.cend(); ++it)
        intents.emplace_back(it.key(), it.value());
    // A QHash has no defined order, so ties are settled by the intent's name to keep the reply the
    // same from call to call.
    std::sort(intents.begin(), intents.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    Json intentsJson = Json::array();
    for (const auto &[intent, seconds] : intents)
        if (seconds > 0)
            intentsJson.push_back(Json{{"intent", intent}, {"seconds", seconds}});

    // Topics: the most invested of all time, and those of this week's plan left behind.
    std::vector<const Topic *> visible;
    for (const Topic &t : c.topics) {
        const Group *g = groupOfTopic(t.id);
        if (g && inScope(g->id) && !t.implicit && !t.archived)
            visible.push_back(&t);
    }
    std::vector<const Topic *> top;
    for (const Topic *t : visible)
        if (topicAllTime.value(t->id) > 0)
            top.push_back(t);
    std::stable_sort(top.begin(), top.end(), [&](const Topic *a, const Topic *b) { return topicAllTime.value(a->id) > topicAllTime.value(b->id); });
    if (top.size() > 10)
        top.resize(10);
    std::vector<const Topic *> neglected;
    // Neglected means under half of this week's target. Doubling the credited time avoids a
    // rounded division: with a target of 3600 s, 1799 gives 3598 and is listed, 1800 gives 3600
    // and is not.
    for (const Topic *t : visible)
        if (t->targetWeek > 0 && now.creditedByTopic.value(t->id) * 2 < t->targetWeek)
            neglected.push_back(t);
    // The division is safe from zero because the filter above admits only topics with a positive
    // target.
    auto share = [&](const Topic *t) { return double(now.creditedByTopic.value(t->id)) / double(t->targetWeek); };
    std::stable_sort(neglected.begin(), neglected.end(), [&](const Topic *a, const Topic *b) {
        // Topics without a study stamp come first, then those with the smallest share of their
        // target reached. The cut to 8 has to follow the sort, or it would drop the wrong ones.
        if (a->lastStudiedAt.isEmpty() != b->lastStudiedAt.isEmpty())
            return a->lastStudiedAt.isEmpty();
        return share(a) < share(b);
    });
    if (neglected.size() > 8)
        neglected.resize(8);
    auto topicRows = [&](const std::vector<const Topic *> &list) {
        Json out = Json::array();
        for (const Topic *t : list) {
            const Subject *s = c.subject(t->subjectId);
            out.push_back(dashTopicJson(*t, s, s ? c.group(s->groupId) : nullptr, topicAllTime.value(t->id), topicSessions.value(t->id)));
        }
        return out;
    };

    // Pace: each group with an exam date still ahead, the nearest first.
    std::vector<Json> pace;
    for (const Group &g : c.groups) {
        const QDate target = QDate::fromString(g.targetDate, Qt::ISODate);
        // An exam today still counts, with 0 days left. A group with an empty or unreadable date
        // gives an invalid QDate and is skipped, as is an inactive group.
        if (!inScope(g.id) || !g.active || !target.isValid() || target < span.today)
            continue;
        qint64 total = 0, never = 0;
        for (int si : g.subjects)
            for (int ti : c.subjects[size_t(si)].topics) {
                const Topic &t = c.topics[size_t(ti)];
                if (t.implicit || t.archived)
                    continue;
                ++total;
                // A topic is untouched only when stamp, passes and credited time all say so; any
                // one of them makes it covered. With 20 topics of which 5 are untouched,
                // coverage_ratio is 15 / 20 = 0.75.
                if (t.lastStudiedAt.isEmpty() && t.passes == 0 && topicAllTime.value(t.id) == 0)
                    ++never;
            }
        const qint64 daysUntil = span.today.daysTo(target);
        pace.push_back(Json{{"group_id", g.id}, {"label", g.label}, {"color_hex", g.color}, {"target_date", iso(target)},
                            {"days_until", daysUntil}, {"weeks_left", daysUntil / 7}, {"topics_total", total},
                            {"topics_never", never}, {"coverage_ratio", total > 0 ? double(total - never) / double(total) : 0.0},
                            {"current_week_seconds", currentByGroup.value(g.id)}});
    }
    // ISO dates sort as text in calendar order, so comparing the strings is enough.
    std::stable_sort(pace.begin(), pace.end(), [](const Json &a, const Json &b) {
        return readString(a, "target_date") < readString(b, "target_date");
    });

    // The streak of the daily streak block; one not kept up since yesterday is over.
    Json streak{{"current", 0}, {"longest", 0}, {"last_day", nullptr}};
    if (const auto row = db.one(QStringLiteral("SELECT current_streak, longest_streak, last_activity_date FROM user_streaks WHERE user_id = ?"), {uid})) {
        const QDate last = QDate::fromString(readString(*row, "last_activity_date").left(10), Qt::ISODate);
        // A last activity yesterday keeps the streak alive, since today can still be studied. When
        // it is older, current is reported as 0 while longest and last_day keep their stored
        // values; the row itself is not changed.
        const bool alive = last.isValid() && last >= span.today.addDays(-1);
        streak = Json{{"current", alive ? readInt(*row, "current_streak") : 0}, {"longest", readInt(*row, "longest_streak")},
                      {"last_day", dateOrNull(last)}};
    }

    Json summary = range.json();
    summary["prev"] = prev.json();
    summary["weeks_count"] = weeks;
    summary["active_days"] = activeDays;
    summary["xp"] = rangeXp;
    // Null rather than 0 when nothing was planned, which also avoids dividing by zero. The ratio
    // is not capped: 9000 s against a target of 7200 s gives 1.25.
    summary["adherence"] = range.target > 0 ? Json(double(range.invested) / double(range.target)) : Json(nullptr);

    return Json{{"weeks_requested", weeks},
                {"week_start", iso(span.weekStart)},
                {"range_from", iso(span.rangeFrom)},
                {"today", iso(span.today)},
                {"group_id", only ? Json(*only) : Json(nullptr)},
                {"generated_at", timestampText(call.now)},
                {"summary", summary},
                {"weeks", weeksJson},
                {"days", daysJson},
                {"weekday", weekdayJson},
                {"groups", groupsJson},
                {"subjects", Json(subjects)},
                {"intents", intentsJson},
                {"topics", Json{{"top", topicRows(top)}, {"neglected", topicRows(neglected)}}},
                {"pace", Json(pace)},
                {"streak", streak}};
}

} // namespace

// The handler sits in the unnamed namespace, so this registration is its way out of the file. The
// parameter names declared here are the ones dashboardProc reads from the call.
void registerCycleDashboard(ApiCatalogue &catalogue)
{
    catalogue.addProcedure(QStringLiteral("get_study_cycle_dashboard"),
                           {{QStringLiteral("p_weeks")}, {QStringLiteral("p_group_id"), false}}, cycleRead(dashboardProc));
}

} // namespace kelvra::backend::cycle
