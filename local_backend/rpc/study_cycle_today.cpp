/*
 * Builds the reply for the current study day from a loaded cycle and a few database queries. It
 * first subtracts the time credited today from the day's minutes to get a budget, then queues the
 * round's pending blocks and walks them through today's windows. Blocks that fit get a start and
 * an end, or just a scheduled mark when the preferences are flexible or the day has no windows.
 * The rest follow unscheduled in the same order. Nothing is written here, so a block's place in
 * the agenda holds only for the clock carried by the cycle.
 */
#include "local_backend/rpc/study_cycle_today.h"

#include "local_backend/rpc/study_cycle_replies.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>

namespace kelvra::backend::cycle {

namespace {

// A block's outstanding minutes, rounded up, at least 5.
int minutesLeft(const Block &b)
{
    // Adding 59 before dividing rounds up to whole minutes: 1500 planned and 290 done leave 1210
    // seconds, and 1269 / 60 gives 21. A block worked past its plan goes negative here and still
    // comes out as 5.
    const qint64 left = readInt(b.row, "planned_seconds") - readInt(b.row, "actual_seconds");
    return std::max(5, int((left + 59) / 60));
}

// Start and end are given together or not at all. Without them both fields are null and is_now is
// false, even for a scheduled block.
Json agendaItem(const Cycle &c, const Block &b, bool scheduled, std::optional<int> start, std::optional<int> end)
{
    Json item = blockJson(c, b, 4);
    item["scheduled"] = scheduled;
    item["start_minute"] = start ? Json(*start) : Json(nullptr);
    item["end_minute"] = end ? Json(*end) : Json(nullptr);
    // The end minute is excluded, so a block that starts exactly where another ends does not share
    // is_now with it.
    item["is_now"] = start && end && *start <= c.clock.nowMinute && c.clock.nowMinute < *end;
    return item;
}

std::vector<Block> blocksOf(Database &db, const QString &sql, const SqlArgs &args)
{
    std::vector<Block> out;
    for (Json &r : db.rows(sql, args))
        out.push_back({std::move(r)});
    return out;
}

} // namespace

Json todayJson(Database &db, const Cycle &c)
{
    const StudyClock &k = c.clock;
    // Stays empty under flexible preferences, which switches off the window placement, the window
    // limit on the budget and windows_over below.
    std::vector<Window> windows;
    if (!c.prefs.flexible)
        for (const Window &w : c.windows)
            if (w.weekday == k.weekday)
                windows.push_back(w);

    const std::vector<Block> doneToday = blocksOf(db, QStringLiteral("SELECT * FROM study_blocks WHERE user_id = ? AND status = 'done' "
                                                                     "AND completed_at >= ? ORDER BY completed_at, rowid"),
                                                  {c.uid, stamp(k.dayStart)});
    Json done = Json::array();
    for (const Block &b : doneToday)
        done.push_back(blockJson(c, b));
    // Today's time is what was credited today, by the timer or by hand, as the week's is.
    const qint64 doneSeconds = db.scalar(QStringLiteral("SELECT coalesce(sum(seconds), 0) FROM study_credits WHERE user_id = ? "
                                                        "AND studied_at >= ? AND studied_at < ?"),
                                         {c.uid, stamp(k.dayStart), stamp(k.dayStart.addDays(1))}).toLongLong();
    // Whole minutes, rounded down: 119 credited seconds take only 1 minute off the budget.
    const int doneMinutes = int(doneSeconds / 60);

    // An override for today replaces the weekday's usual minutes, even when it is 0, which makes
    // the day a rest day.
    const int available = c.prefs.todayMinutes.value_or(c.dayMinutes(k.weekday));
    int windowLeft = 0;
    for (const Window &w : windows)
        windowLeft += std::max(0, w.end - std::max(w.start, k.nowMinute));
    // What is left of the plan, never more than the windows still hold.
    int budget = std::max(0, available - doneMinutes);
    // With an override of 120 minutes, 90 done and 20 minutes of window left, the budget goes to
    // 30 and then to 20.
    const bool timed = !windows.empty() && !c.prefs.flexible;
    if (timed)
        budget = std::min(budget, windowLeft);

    // A commitment block belongs to its weekday: first on that day, out of the others.
    std::vector<const Block *> queue;
    // A commitment without a weekday reads as -1 here and comes in through the second loop
    // instead, so no block is queued twice.
    for (const Block &b : c.blocks)
        if (b.pending() && readInt(b.row, "is_commitment") && readInt(b.row, "scheduled_weekday", -1) == k.weekday)
            queue.push_back(&b);
    for (const Block &b : c.blocks)
        if (b.pending() && !(readInt(b.row, "is_commitment") && optInt(b.row, "scheduled_weekday")))
            queue.push_back(&b);

    Json agenda = Json::array();
    size_t wi = 0;
    int cursor = 0;
    // Skips the windows already over. The walk only moves forward, so it relies on the day's
    // windows being in time order.
    while (wi < windows.size() && windows[wi].end <= k.nowMinute)
        ++wi;
    if (wi < windows.size())
        cursor = std::max(windows[wi].start, k.nowMinute);
    int used = 0;
    bool overflow = false;
    for (const Block *b : queue) {
        const int dur = minutesLeft(*b);
        // The budget counts study minutes only; breaks move the cursor but are not charged to it.
        if (!overflow && used + dur <= budget) {
            if (!timed) {
                agenda.push_back(agendaItem(c, *b, true, std::nullopt, std::nullopt));
                used += dur;
                continue;
            }
            // A block is not split over two windows. In a window from 600 to 660 with now at 610
            // and breaks of 5, a 25 minute block takes 610 to 635 and the cursor moves to 640;
            // another 25 would end at 665, so it goes to the next window.
            while (wi < windows.size() && cursor + dur > windows[wi].end) {
                if (++wi < windows.size())
                    cursor = std::max(windows[wi].start, k.nowMinute);
            }
            if (wi < windows.size()) {
                agenda.push_back(agendaItem(c, *b, true, cursor, cursor + dur));
                used += dur;
                cursor += dur + c.prefs.breakMinutes;
                continue;
            }
        }
        // The rest of the round does not fit today: it waits, in order.
        overflow = true;
        agenda.push_back(agendaItem(c, *b, false, std::nullopt, std::nullopt));
    }

    Json windowsJson = Json::array();
    for (const Window &w : windows)
        windowsJson.push_back(Json{{"weekday", w.weekday}, {"start_minute", w.start}, {"end_minute", w.end},
                                   {"label", w.label.isEmpty() ? Json(nullptr) : Json(w.label)}});

    Json notices = Json::array();
    for (const Group &g : c.groups) {
        if (!g.active)
            continue;
        const Deadline d = deadlineOf(c, g);
        // Only a known, not estimated date that falls today or tomorrow gives a notice.
        if (!d.daysLeft || d.estimated || *d.daysLeft < 0 || *d.daysLeft > 1)
            continue;
        notices.push_back(Json{{"group_label", g.label}, {"group_color", g.color},
                               {"kind", *d.daysLeft == 0 ? "day" : "eve"}, {"group_id", g.id},
                               {"date", d.effective.toString(Qt::ISODate)}});
    }

    Json checkins = Json::array();
    // Not limited to today: a check-in stays in the reply until its flag is cleared. A topic or
    // subject the cycle does not hold gives an empty name, and a missing group gives the default
    // colour.
    for (const Block &b : blocksOf(db, QStringLiteral("SELECT * FROM study_blocks WHERE user_id = ? AND checkin_pending = 1 "
                                                      "ORDER BY completed_at, rowid"), {c.uid})) {
        const Topic *t = c.topic(readString(b.row, "topic_id"));
        const Subject *s = c.subject(readString(b.row, "subject_id"));
        const Group *g = c.group(readString(b.row, "group_id"));
        const QString reason = readString(b.row, "checkin_reason", QStringLiteral("topic_end"));
        checkins.push_back(Json{{"block_id", b.id()}, {"topic_name", t ? t->name : QString()},
                                {"kind", reason == QLatin1String("review") ? "review" : "topic"},
                                {"subject_name", s ? s->name : QString()},
                                {"group_color", g ? g->color : QString::fromLatin1(kDefaultColor)}, {"reason", reason}});
    }

    const bool over = timed && k.nowMinute >= windows.back().end;
    // The 19 equals the number of fields put below, so adding or removing one means changing it
    // too.
    FieldWriter w(19);
    w.put("today", k.today.toString(Qt::ISODate)).put("weekday", k.weekday).put("is_rest_day", available == 0)
        .put("available_minutes", available).put("remaining_minutes_today", budget).put("windows_over", over)
        .put("flexible", c.prefs.flexible).put("today_override", c.prefs.todayMinutes ? Json(*c.prefs.todayMinutes) : Json(nullptr))
        .put("windows", std::move(windowsJson)).put("agenda", std::move(agenda)).put("done_today", std::move(done))
        .put("done_seconds_today", doneSeconds).put("exam_notices", std::move(notices)).put("checkins", std::move(checkins))
        .put("week_start", isoUtc(k.weekStart)).put("break_minutes", c.prefs.breakMinutes)
        .put("block_minutes", c.prefs.blockMinutes).put("day_start_minute", c.prefs.dayStartMinute)
        .put("now_minute", k.nowMinute);
    return w.take();
}

} // namespace kelvra::backend::cycle
