/*
 * Turns a loaded cycle into the JSON the engine's procedures answer with, changing nothing in it.
 * The whole-state reply goes from groups down to subjects and topics and adds each group's
 * deadline and coverage on the way. The block list and the top priority share one way of writing a
 * block. Target figures are copied as they stand, so the targets must be computed before the state
 * or the top priority is asked for. The fingerprint is the exception: it needs only the user, the
 * preferences version and the day.
 */
#include "local_backend/rpc/study_cycle_replies.h"

#include "local_backend/server/json_writer.h"
#include "local_backend/server/server_clock.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>

namespace kelvra::backend::cycle {

namespace {

// Empty text and an absent number go out as null. A number that is set to 0 stays 0, so the reader
// can tell it from an unset one.
Json textOrNull(const QString &s) { return s.isEmpty() ? Json(nullptr) : Json(s); }
Json intOrNull(const std::optional<int> &v) { return v ? Json(*v) : Json(nullptr); }

// ENEM without a date of its own: the first Sunday of November, this year's while it is ahead.
QDate estimatedEnemDate(const QDate &today)
{
    // Two years are enough, because next year's date is ahead whenever this year's has passed.
    // With the first Sunday on 2 November, a today of 2 November still gets this year's date and 3
    // November gets next year's.
    for (int year = today.year(); year <= today.year() + 1; ++year) {
        QDate d(year, 11, 1);
        while (d.dayOfWeek() != Qt::Sunday)
            d = d.addDays(1);
        if (d >= today)
            return d;
    }
    return {};
}

// The bands are 57 days and more, 15 to 56, 2 to 14, and then the last day before the exam
// together with the exam day itself. The tests run from far to near, so their order matters.
QString phaseFor(int days)
{
    if (days > 56)
        return QStringLiteral("base");
    if (days >= 15)
        return QStringLiteral("consolidacao");
    if (days >= 2)
        return QStringLiteral("reta_final");
    return QStringLiteral("vespera");
}

// Hidden topics are still written into the state with their flags. This test only keeps them out
// of counts and coverage.
bool visible(const Topic &t) { return !t.implicit && !t.archived; }

// How much of the syllabus in scope the plan and the real pace (the weekly average of the
// last four weeks, over the weeks studied when fewer) cover by the exam: what is covered
// now plus what each pace adds, a share of the syllabus and so never above 1.
Json coverageJson(const Cycle &c, const Group &g, const Deadline &d)
{
    qint64 total = 0, covered = 0, recent = 0;
    QDateTime firstRecent;
    for (int si : g.subjects)
        for (int ti : c.subjects[size_t(si)].topics) {
            const Topic &t = c.topics[size_t(ti)];
            if (!visible(t) || !t.inScope)
                continue;
            const qint64 size = t.sizeSeconds();
            total += size;
            // A finished pass or mastery counts the whole size; otherwise the seconds of the
            // current pass count, capped at the size. Without the cap, 4000 seconds on a
            // 3600-second topic would make up for 400 seconds of another one.
            covered += t.passes > 0 || t.mastered() ? size : std::min(size, t.passSeconds);
            recent += t.investedRecent;
            const QDateTime first = parseTimestamp(t.firstRecentAt);
            if (first.isValid() && (!firstRecent.isValid() || first < firstRecent))
                firstRecent = first;
        }
    // Counts this group's blocks of the loaded round that were finished since the week began. It
    // is reported even when the ratios below stay null.
    double blocksWeek = 0;
    for (const Block &b : c.blocks)
        if (readString(b.row, "group_id") == g.id && b.status() == QLatin1String("done")
            && parseTimestamp(readString(b.row, "completed_at")) >= c.clock.weekStart)
            blocksWeek += 1;
    Json out{{"total_seconds", total}, {"covered_seconds", covered}, {"plan_ratio", nullptr}, {"real_ratio", nullptr},
             {"real_blocks_week", blocksWeek}};
    // A forecast needs a planned group and an exam today or later. Otherwise both ratios stay
    // null, while the plain totals still go out.
    if (g.mode != QLatin1String("planejado") || !d.daysLeft || *d.daysLeft < 0)
        return out;
    const double weeks = *d.daysLeft / 7.0;
    // An empty syllabus counts as fully covered, which also avoids dividing by zero. Example: 9000
    // of 36000 seconds covered, 3600 a week and 35 days left give 9000 + 3600 * 5 = 27000, a share
    // of 0.75. On the exam day weeks is 0 and only what is already covered counts.
    const auto share = [&](double perWeek) {
        return total <= 0 ? 1.0 : std::clamp((double(covered) + perWeek * weeks) / double(total), 0.0, 1.0);
    };
    out["plan_ratio"] = share(double(g.targetWeek));
    // With no recent study real_ratio stays null, so a missing pace is not shown as a pace of
    // zero.
    if (recent > 0) {
        const qint64 daysStudied = firstRecent.isValid() ? std::max<qint64>(0, firstRecent.daysTo(c.clock.now)) : 0;
        // Weeks are counted from the earliest recent study and rounded up: first studied 6 days
        // ago gives 7 / 7 = 1 week, 7 days ago gives 8 / 7, so 2. The floor of 1 keeps a new
        // student's pace from being inflated, and the cap of 4 matches the four-week window.
        const double paceWeeks = std::clamp(std::ceil(double(daysStudied + 1) / 7.0), 1.0, 4.0);
        out["real_ratio"] = share(double(recent) / paceWeeks);
    }
    return out;
}

// A topic written as text: the large cycle's state holds thousands of them, and a tree of
// their values cost more to build, write and free than the rest of the reply.
void writeTopic(JsonTextWriter &w, const Topic &t)
{
    // Writes the key in either case and then exactly one value, so an empty text still leaves a
    // well-formed pair.
    const auto textOrNullOf = [&w](const char *key, const QString &text) {
        w.key(key);
        if (text.isEmpty())
            w.null();
        else
            w.value(text);
    };
    w.beginObject();
    w.key("id").value(t.id).key("name").value(t.name).key("size").value(t.size).key("priority").value(t.priority);
    w.key("display_order").value(t.order).key("target_seconds_week").value(t.targetWeek);
    w.key("invested_seconds_week").value(t.investedWeek).key("manual_seconds_week").value(t.manualWeek);
    w.key("sessions_count_week").value(t.sessionsWeek).key("invested_seconds_total").value(t.investedTotal);
    textOrNullOf("last_studied_at", t.lastStudiedAt);
    w.key("mastery_state").value(t.mastery).key("in_scope_current").value(t.inScope);
    textOrNullOf("next_review_due", t.nextReviewDue);
    w.key("pass_seconds").value(t.passSeconds).key("size_seconds").value(t.sizeSeconds()).key("passes_completed").value(t.passes);
    w.key("relearn").value(t.relearn).key("round_blocks").value(t.roundBlocks).key("round_blocks_done").value(t.roundBlocksDone);
    textOrNullOf("note", t.note);
    textOrNullOf("link_url", t.link);
    textOrNullOf("done_at", t.doneAt);
    w.key("force_scope").value(t.forceScope).key("is_implicit").value(t.implicit).key("is_archived").value(t.archived);
    // Both flags are derived here, not stored: a mastered topic is never in progress, whatever its
    // pass seconds, and a size factor above 1.0 is what marks a topic as weak.
    w.key("in_progress").value(t.passSeconds > 0 && !t.mastered()).key("weak").value(t.sizeFactor > 1.0);
    w.key("size_factor").value(t.sizeFactor);
    w.endObject();
}

// The topics are written as finished text first and then embedded raw as the last field. Hidden
// topics are in that text too, but only a visible weak one can mark the subject as struggling, and
// a dismissed hint switches the mark off.
Json subjectJson(const Cycle &c, const Subject &s)
{
    JsonTextWriter topics;
    topics.beginArray();
    bool weak = false;
    for (int ti : s.topics) {
        writeTopic(topics, c.topics[size_t(ti)]);
        weak = weak || (visible(c.topics[size_t(ti)]) && c.topics[size_t(ti)].sizeFactor > 1.0);
    }
    topics.endArray();
    // The number given is the count of fields put below; raise it when adding one. The same holds
    // for the group and block writers.
    FieldWriter w(16);
    w.put("id", s.id).put("name", s.name).put("weight", s.weight).put("difficulty", s.difficulty)
        .put("display_order", s.order).put("target_seconds_week", s.targetWeek).put("invested_seconds_week", s.investedWeek)
        .put("locked_minutes_week", intOrNull(s.lockMinutes)).put("sessions_per_round", intOrNull(s.sessions))
        .put("block_minutes", intOrNull(s.blockMinutes)).put("plan_round_blocks", s.planRoundBlocks)
        .put("plan_expected_blocks", s.planExpected).put("exam_phase", intOrNull(s.examPhase))
        .put("struggling", weak && !s.hintDismissed).put("is_exam", s.isExam).put("topics", rawJson(topics.take()));
    return w.take();
}

Json groupJson(const Cycle &c, const Group &g)
{
    // Worked out once and shared with the coverage below, so the dates, the phase and the forecast
    // of a group rest on the same day count.
    const Deadline d = deadlineOf(c, g);
    Json subjects = Json::array();
    int neverStudied = 0;
    for (int si : g.subjects) {
        subjects.push_back(subjectJson(c, c.subjects[size_t(si)]));
        for (int ti : c.subjects[size_t(si)].topics) {
            const Topic &t = c.topics[size_t(ti)];
            // Scope is not looked at here, so a visible topic outside the current scope counts as
            // never studied too. Mastery or a completed pass takes a topic out even when no
            // seconds were invested.
            neverStudied += visible(t) && t.investedTotal == 0 && t.passes == 0 && !t.mastered() ? 1 : 0;
        }
    }
    // Written into a reserved object: a growing one copies what it already holds, and the
    // subjects hold every topic.
    FieldWriter w(28);
    w.put("id", g.id).put("label", g.label).put("focus_kind", g.focusKind).put("focus_olympiad_id", textOrNull(g.focusOlympiadId))
        .put("icon_name", g.icon).put("color_hex", g.color).put("weight", g.weight).put("is_active", g.active).put("mode", g.mode)
        .put("display_order", g.order).put("target_seconds_week", g.targetWeek).put("invested_seconds_week", g.investedWeek)
        .put("template_slug", textOrNull(g.templateSlug)).put("subjects", std::move(subjects))
        .put("target_date", textOrNull(g.targetDate))
        .put("effective_target_date", d.effective.isValid() ? Json(d.effective.toString(Qt::ISODate)) : Json(nullptr))
        .put("target_date_estimated", d.estimated).put("days_until_target", intOrNull(d.daysLeft))
        .put("deadline_passed", d.passed).put("topics_never_studied", neverStudied).put("coverage", coverageJson(c, g, d))
        .put("phase", d.phase).put("phase_mode", g.phaseMode).put("exam_stage", g.examStage)
        .put("exam_stage_set", intOrNull(g.examStageSet)).put("next_exam_stage", intOrNull(d.nextStage))
        .put("ask_stage", d.askStage).put("exam_minutes", intOrNull(g.examMinutes));
    return w.take();
}

// Every block lands in exactly one of done, skipped or pending, and any status other than the
// first two counts as pending. Planned seconds add up over all of them, done seconds over the done
// ones alone.
Json blockSummary(const Cycle &c)
{
    qint64 pending = 0, done = 0, skipped = 0, planned = 0, doneSeconds = 0, timed = 0;
    for (const Block &b : c.blocks) {
        const QString st = b.status();
        const qint64 p = readInt(b.row, "planned_seconds");
        planned += p;
        if (st == QLatin1String("done")) {
            ++done;
            doneSeconds += readInt(b.row, "actual_seconds");
            // A done block counts as timed when the timer covered at least the kTimerShare part of
            // its planned time.
            timed += readInt(b.row, "timer_seconds") >= kTimerShare * double(p) ? 1 : 0;
        } else if (st == QLatin1String("skipped")) {
            ++skipped;
        } else {
            ++pending;
        }
    }
    return Json{{"total", qint64(c.blocks.size())}, {"pending", pending}, {"done", done}, {"skipped", skipped},
                {"planned_seconds", planned}, {"done_seconds", doneSeconds}, {"timer_done", timed}};
}

} // namespace

Deadline deadlineOf(const Cycle &c, const Group &g)
{
    Deadline d;
    d.effective = QDate::fromString(g.targetDate, Qt::ISODate);
    // Only a group with no readable date of its own gets the estimate. The estimate is today or
    // later, so such a group never shows a passed deadline.
    if (!d.effective.isValid() && g.focusKind == QLatin1String("enem")) {
        d.effective = estimatedEnemDate(c.clock.today);
        d.estimated = d.effective.isValid();
    }
    bool secondPhase = false;
    for (int si : g.subjects)
        secondPhase = secondPhase || c.subjects[size_t(si)].examPhase.value_or(0) == 2;
    // Set before the return below, so a group without a date still learns that a second stage
    // follows.
    if (secondPhase && g.examStage < 2)
        d.nextStage = 2;
    if (!d.effective.isValid())
        return d;
    // 0 on the exam day and negative after it. A group in list mode keeps the negative count but
    // is never reported as passed.
    d.daysLeft = int(c.clock.today.daysTo(d.effective));
    d.passed = *d.daysLeft < 0 && g.mode != QLatin1String("lista");
    if (g.phaseMode != QLatin1String("off"))
        d.phase = *d.daysLeft < 0 ? QStringLiteral("vespera") : phaseFor(*d.daysLeft);
    else
        d.phase = QStringLiteral("base");
    // After the first stage's date, a group with second-phase subjects asks how it went,
    // once per date: a stage answer records the date it answered for.
    d.askStage = d.passed && secondPhase && g.examStage < 2 && !d.estimated && g.stageAnsweredDate != g.targetDate;
    return d;
}

// The topic, subject or group may not be found in the cycle; names then go out empty, and colour
// and icon fall back to defaults. The room argument reserves space for fields the caller adds to
// the result afterwards.
Json blockJson(const Cycle &c, const Block &b, size_t room)
{
    const Json &r = b.row;
    const Topic *t = c.topic(readString(r, "topic_id"));
    const Subject *s = c.subject(readString(r, "subject_id"));
    const Group *g = c.group(readString(r, "group_id"));
    const QString completedAt = readString(r, "completed_at");
    const QDateTime completed = parseTimestamp(completedAt);
    // Undo is offered only for a block finished with the done button, and only until kUndoSecs
    // have gone by. It is measured against the cycle's clock, so the answer holds for the moment
    // of the reply.
    const bool undoable = b.status() == QLatin1String("done") && readString(r, "completed_via") == QLatin1String("done_button")
        && completed.isValid() && completed.secsTo(c.clock.now) <= kUndoSecs;
    const auto weekday = optInt(r, "scheduled_weekday");
    FieldWriter w(26 + room);
    w.put("id", readString(r, "id")).put("display_order", readInt(r, "display_order")).put("kind", readString(r, "kind"))
        .put("intent", readString(r, "intent")).put("note", textOrNull(readString(r, "note"))).put("status", b.status())
        .put("planned_seconds", readInt(r, "planned_seconds")).put("actual_seconds", readInt(r, "actual_seconds"))
        .put("skip_count", readInt(r, "skip_count")).put("completed_at", textOrNull(completedAt)).put("undoable", undoable)
        .put("checkin_pending", readInt(r, "checkin_pending") != 0)
        .put("checkin_reason", textOrNull(readString(r, "checkin_reason"))).put("timer_seconds", readInt(r, "timer_seconds"))
        .put("is_commitment", readInt(r, "is_commitment") != 0).put("topic_implicit", t && t->implicit)
        .put("topic_id", readString(r, "topic_id")).put("topic_name", t ? t->name : QString())
        .put("subject_id", readString(r, "subject_id")).put("subject_name", s ? s->name : QString())
        .put("group_id", readString(r, "group_id")).put("group_label", g ? g->label : QString())
        .put("group_color", g ? g->color : QString::fromLatin1(kDefaultColor))
        .put("group_icon", g ? g->icon : QStringLiteral("target")).put("origin", readString(r, "origin"))
        .put("scheduled_weekday", weekday ? Json(*weekday) : Json(nullptr));
    return w.take();
}

// Picks the topic with the largest share of its weekly target still missing, not the most seconds:
// 1800 of 7200 done leaves 0.75 and beats 9000 of 18000, which leaves 0.5. The answer is null when
// no eligible topic is behind.
Json topPriorityJson(const Cycle &c)
{
    const Topic *best = nullptr;
    double bestRatio = 0;
    for (const Topic &t : c.topics) {
        const Subject *s = c.subject(t.subjectId);
        const Group *g = s ? c.group(s->groupId) : nullptr;
        // Past this test the target is above zero, so the division below is sound, and the subject
        // and group exist, which is why they are used unchecked after the loop.
        if (!g || !g->isEngine() || s->isExam || t.targetWeek <= 0 || t.investedWeek >= t.targetWeek)
            continue;
        const double ratio = double(t.targetWeek - t.investedWeek) / double(t.targetWeek);
        // Ratios within 1e-9 count as equal, so rounding noise cannot outvote the priority. On a
        // full tie the earlier topic stays.
        if (!best || ratio > bestRatio + 1e-9 || (std::abs(ratio - bestRatio) <= 1e-9 && t.priority > best->priority)) {
            best = &t;
            bestRatio = ratio;
        }
    }
    if (!best)
        return nullptr;
    const Subject *s = c.subject(best->subjectId);
    const Group *g = c.group(s->groupId);
    Json next = nullptr;
    int total = 0, done = 0;
    for (const Block &b : c.blocks) {
        if (readString(b.row, "topic_id") != best->id)
            continue;
        ++total;
        done += b.status() == QLatin1String("done") ? 1 : 0;
        // The first pending block in the cycle's order becomes the next one, while the loop runs
        // on to count all blocks of the topic.
        if (next.is_null() && b.pending())
            next = blockJson(c, b, 2);
    }
    // The two counts travel inside the next block, so they are left out when the topic has nothing
    // pending. They are the 2 extra fields reserved above.
    if (next.is_object()) {
        next["total_blocks"] = total;
        next["done_blocks"] = done;
    }
    return Json{{"topic_id", best->id}, {"topic_name", best->name}, {"subject_name", s->name}, {"group_id", g->id},
                {"group_label", g->label}, {"group_color", g->color}, {"target_seconds_week", best->targetWeek},
                {"invested_seconds_week", best->investedWeek}, {"deficit_ratio", bestRatio}, {"next_block", std::move(next)},
                {"topic_implicit", best->implicit}};
}

Json roundBlocksJson(const Cycle &c)
{
    Json blocks = Json::array();
    for (const Block &b : c.blocks)
        blocks.push_back(blockJson(c, b));
    Json round = c.round ? Json{{"id", c.round->id}, {"number", c.round->number}, {"started_at", c.round->startedAt}}
                         : Json(nullptr);
    return Json{{"week_start", isoUtc(c.clock.weekStart)}, {"round", std::move(round)}, {"blocks", std::move(blocks)},
                {"blocks_dirty", c.prefs.blocksDirty}};
}

Json stateJson(const Cycle &c, const PlanFlags &flags, const QString &fp)
{
    Json availability = Json::array();
    for (int d = 0; d < 7; ++d)
        availability.push_back(Json{{"weekday", d}, {"minutes", c.dayMinutes(d)}});
    Json groups = Json::array();
    qint64 target = 0, invested = 0, behind = 0, topicsDone = 0;
    int active = 0;
    for (const Group &g : c.groups) {
        groups.push_back(groupJson(c, g));
        // Active groups are counted before the engine test, so this number can include groups that
        // add nothing to the totals.
        active += g.active ? 1 : 0;
        if (!g.isEngine())
            continue;
        target += g.targetWeek;
        invested += g.investedWeek;
        for (int si : g.subjects)
            for (int ti : c.subjects[size_t(si)].topics) {
                const Topic &t = c.topics[size_t(ti)];
                behind += t.targetWeek > 0 && t.investedWeek < t.targetWeek ? 1 : 0;
                // Done here means marked done or at any mastery state other than "novo", so it is
                // wider than mastered.
                topicsDone += visible(t) && (!t.doneAt.isEmpty() || t.mastery != QLatin1String("novo")) ? 1 : 0;
            }
    }
    Json commitments = Json::array();
    for (const Commitment &m : c.commitments) {
        const Subject *s = c.subject(m.subjectId);
        // An exam commitment always goes out with the intent "simulado", whatever intent is stored
        // with it.
        commitments.push_back(Json{{"id", m.id}, {"subject_id", m.subjectId}, {"subject_name", s ? s->name : QString()},
                                   {"group_id", m.groupId}, {"weekday", m.weekday}, {"minutes", m.minutes},
                                   {"intent", m.isExam ? QStringLiteral("simulado") : m.intent}, {"frequency", m.frequency},
                                   {"is_exam", m.isExam}});
    }
    const Prefs &p = c.prefs;
    Json round = c.round ? Json{{"id", c.round->id}, {"number", c.round->number}, {"started_at", c.round->startedAt},
                                {"scale", c.round->scale}}
                         : Json(nullptr);
    return Json{{"fp", fp}, {"week_start", isoUtc(c.clock.weekStart)}, {"active_groups", active}, {"pool_minutes_week", c.poolMinutesWeek()},
                {"availability", std::move(availability)}, {"has_windows", !c.windows.empty()},
                {"reminder_enabled", p.reminderEnabled}, {"reminder_hour", p.reminderHour}, {"reminder_mode", p.reminderMode},
                {"flexible_schedule", p.flexible}, {"today_minutes", intOrNull(p.todayMinutes)},
                {"sync_timer_goal", p.syncTimerGoal}, {"block_minutes", p.blockMinutes}, {"break_minutes", p.breakMinutes},
                {"day_start_minute", p.dayStartMinute}, {"review_minutes", p.reviewMinutes},
                {"session_group_blocks", p.sessionGroupBlocks}, {"blocks_dirty", p.blocksDirty},
                {"locks_over_subscribed", flags.locksOverSubscribed}, {"floors_over_subscribed", flags.floorsOverSubscribed},
                {"locked_minutes_total", flags.lockedMinutesTotal}, {"blocks", blockSummary(c)},
                {"totals", Json{{"target_seconds_week", target}, {"invested_seconds_week", invested},
                                {"topics_behind", behind}, {"topics_done", topicsDone}}},
                {"top_priority", topPriorityJson(c)}, {"groups", std::move(groups)}, {"round", std::move(round)},
                {"rounds_completed", c.roundsCompleted}, {"last_activity_at", textOrNull(p.lastActivityAt)},
                {"commitments", std::move(commitments)}};
}

// The state read calls this with a probe that holds only the user, the clock and the preferences.
// Anything else added to the basis must be filled in there too, or a known fingerprint would no
// longer match the loaded cycle's.
QString stateFingerprint(const Cycle &c)
{
    // The day is part of the basis because days left and phases change at midnight without any
    // write. The leading tag sets the format: changing it makes every fingerprint a client holds
    // stale.
    const QByteArray basis = QByteArrayLiteral("cycle-state-1|") + c.uid.toUtf8() + '|' + QByteArray::number(c.prefs.version)
        + '|' + c.clock.today.toString(Qt::ISODate).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(basis, QCryptographicHash::Sha1).toHex().left(16));
}

} // namespace kelvra::backend::cycle
