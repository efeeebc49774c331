// Credits and check-ins: "Já fiz", its undo, manual entries, the timer's linked time, and
// the mastery check-ins that follow a finished pass or a review.

#include "local_backend/rpc/study_cycle_credits.h"

#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/study_cycle_plan.h"
#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>
#include <cmath>

namespace kelvra::backend::cycle {

namespace {

// What one credit did to its topic. The before field holds the topic's earlier state for
// undoComplete, and masteredXp is above zero only when this very credit mastered the topic.
struct PassResult {
    bool passCompleted = false;
    int masteredXp = 0;
    Json before;
};

QString dayText(const QDate &d) { return d.toString(Qt::ISODate); }

// Fills in just the two fields the size calculation gets here. A row without them counts as size 2
// with factor 1.0.
Topic topicOf(const Json &row)
{
    Topic t;
    t.size = int(readInt(row, "size", 2));
    t.sizeFactor = readDouble(row, "size_factor", 1.0);
    return t;
}

// Adds study time to a topic's pass. A pass ends at the topic's size: the topic is then
// learned, due for review in a week, or mastered when a "yes" waited for this pass.
PassResult creditPass(Database &db, const Json &topic, qint64 seconds, bool review, const StudyClock &k)
{
    PassResult out;
    // The snapshot comes from the row the caller read, so that row must be fresh and taken before
    // any update. undoComplete writes back these six fields and no others.
    out.before = Json{{"pass_seconds", readInt(topic, "pass_seconds")}, {"passes_completed", readInt(topic, "passes_completed")},
                      {"mastery_state", readString(topic, "mastery_state")}, {"next_review_due", topic.value("next_review_due", Json())},
                      {"relearn", readInt(topic, "relearn")}, {"mastery_deferred", readInt(topic, "mastery_deferred")}};
    const QString id = readString(topic, "id");
    db.exec(QStringLiteral("UPDATE study_topics SET last_studied_at = ? WHERE id = ?"), {stamp(k.now), id});
    const QString mastery = readString(topic, "mastery_state");
    // A review moves the next review date and leaves pass_seconds alone, so it can never complete
    // a pass.
    if (review) {
        const int days = mastery == QLatin1String("dominado") ? kReviewAfterMasteryDays : kReviewAfterPassDays;
        db.exec(QStringLiteral("UPDATE study_topics SET next_review_due = ? WHERE id = ?"), {dayText(k.today.addDays(days)), id});
        return out;
    }
    // With a topic size of 3600 seconds and 3000 already stored, 900 more gives 3900 and ends the
    // pass. The counter then restarts at 0, and the 300 seconds over are not carried on.
    qint64 pass = readInt(topic, "pass_seconds") + seconds;
    const qint64 size = topicOf(topic).sizeSeconds();
    if (pass < size) {
        db.exec(QStringLiteral("UPDATE study_topics SET pass_seconds = ? WHERE id = ?"), {pass, id});
        return out;
    }
    out.passCompleted = true;
    // Set when submitCheckin got a "yes" too early to master the topic. This pass is the one that
    // answer waited for.
    const bool deferred = readInt(topic, "mastery_deferred") != 0;
    // A topic that is already mastered stays so after further passes and pays no XP again; only
    // the step into "dominado" does.
    const QString next = deferred || mastery == QLatin1String("dominado") ? QStringLiteral("dominado") : QStringLiteral("aprendido");
    if (deferred && mastery != QLatin1String("dominado"))
        out.masteredXp = kMasteryXp;
    // Both flags have done their work once a pass ends, so they are cleared along with the
    // counter.
    db.exec(QStringLiteral("UPDATE study_topics SET pass_seconds = 0, passes_completed = passes_completed + 1, mastery_state = ?, "
                           "relearn = 0, mastery_deferred = 0, next_review_due = ? WHERE id = ?"),
            {next, dayText(k.today.addDays(next == QLatin1String("dominado") ? kReviewAfterMasteryDays : kReviewAfterPassDays)), id});
    return out;
}

// Writes the history row that the weekly limit, the counters and the undo all read. An empty
// blockId is stored as NULL for time not tied to a block. The XP and the topic's earlier state are
// kept with it so that undoComplete can reverse exactly this credit.
qint64 recordCredit(Database &db, const QString &uid, const QString &blockId, const QString &topicId, qint64 seconds,
                    qint64 timerSeconds, bool manual, const QDateTime &at, const PassResult &pass)
{
    db.exec(QStringLiteral("INSERT INTO study_credits(id, user_id, block_id, topic_id, seconds, timer_seconds, is_manual, studied_at, "
                           "xp, topic_before) VALUES (?,?,?,?,?,?,?,?,?,?)"),
            {newId(), uid, blockId.isEmpty() ? QVariant() : QVariant(blockId), topicId, seconds, timerSeconds, manual ? 1 : 0,
             stamp(at), pass.masteredXp, toJsonText(pass.before)});
    return seconds;
}

// The reply's XP is what the credit itself paid (mastery, a closed round), as the hosted
// backend gives it; the day's streak XP travels in its own block ("streak"."xp_gained").
Json creditReply(qint64 seconds, bool manual, const Json &streak, const PassResult &pass, const RoundClose &close)
{
    // Minutes are rounded to the nearest, with halves going up: 89 seconds show as 1 and 90 as 2.
    // The exact seconds are what is stored.
    return Json{{"minutes", qint64(std::llround(double(seconds) / 60.0))}, {"xp", pass.masteredXp + close.xp},
                {"is_manual", manual}, {"streak", streak}, {"pass_completed", pass.passCompleted},
                {"mastered_xp", pass.masteredXp}, {"mastery_counted", pass.masteredXp > 0},
                {"round_closed", close.closed}, {"round_xp", close.xp}};
}

// Records when the student last did something, not the day a manual entry is about.
void touchActivity(Database &db, const QString &uid, const QDateTime &now)
{
    db.exec(QStringLiteral("UPDATE study_cycle_preferences SET last_activity_at = ? WHERE user_id = ?"), {stamp(now), uid});
}

// Marks a block done and credits what it had not been credited yet (the timer credits its
// time as it runs); "Já fiz" credits by hand. The check-in follows a finished pass or a review.
Json finishBlock(Database &db, const QString &uid, const Json &block, qint64 actual, qint64 timerSeconds, const char *via,
                 const QDateTime &now)
{
    ensurePrefs(db, uid);
    const StudyClock k = StudyClock::at(now);
    const Json topic = ownedTopic(db, uid, block["topic_id"]);
    // Taken from the block's kind, which was fixed when the block was created.
    const bool review = readString(block, "kind") == QLatin1String("review");
    const bool manual = qstrcmp(via, "done_button") == 0;
    // Only time not yet credited counts. If the timer has put 1200 seconds on a block finished at
    // 3000, 1800 are credited now. If the student reports 600 after those 1200, the result is 0,
    // never a negative credit.
    const qint64 credited = std::max<qint64>(0, actual - readInt(block, "actual_seconds"));
    const PassResult pass = creditPass(db, topic, credited, review, k);
    // A pass that has just mastered the topic asks nothing, because the "yes" was given earlier.
    // An unfinished study pass asks nothing either.
    const bool checkin = review || (pass.passCompleted && pass.masteredXp == 0);
    const QString blockId = readString(block, "id");
    // The block has to be marked done before closeRoundIfDone runs below, or it would still count
    // as open.
    db.exec(QStringLiteral("UPDATE study_blocks SET status = 'done', actual_seconds = ?, timer_seconds = ?, completed_at = ?, "
                           "completed_via = ?, checkin_pending = ?, checkin_reason = ?, checkin_answered = 0 WHERE id = ?"),
            {actual, timerSeconds, stamp(now), QLatin1String(via), checkin ? 1 : 0,
             checkin ? QVariant(review ? QStringLiteral("review") : QStringLiteral("topic_end")) : QVariant(), blockId});
    // A credit of 0 seconds is recorded as well, so the undo finds a row with the topic's earlier
    // state. Time from the done button is stored with 0 timer seconds, which keeps it out of the
    // linked-time counter.
    recordCredit(db, uid, blockId, readString(topic, "id"), credited, manual ? 0 : credited, manual, now, pass);
    addProfileXp(db, uid, pass.masteredXp, now);
    touchActivity(db, uid, now);
    const Json streak = applyDailyStreak(db, uid, now);
    if (pass.masteredXp > 0) // a mastered topic leaves the trail
        rebuildRound(db, uid, now);
    // Comes after the rebuild, so the test for a finished round sees the blocks as they stand once
    // a mastered topic is gone.
    const RoundClose close = closeRoundIfDone(db, uid, now);
    return creditReply(credited, manual, streak, pass, close);
}

Json completeBlock(RpcCall &call, const QString &uid)
{
    const Json block = openRoundBlock(call.db, uid, call.params["p_block_id"]);
    // Without p_minutes the block counts as done for its planned time. The minutes given are the
    // block's total, not an addition to what the timer has measured.
    qint64 actual = readInt(block, "planned_seconds");
    if (const auto minutes = intParam(call.params, "p_minutes")) {
        if (*minutes < 1 || *minutes > 240)
            throw RpcError(QStringLiteral("invalid_minutes"));
        actual = *minutes * 60;
    }
    // The timer's share is passed on unchanged, since the done button adds no measured time.
    return finishBlock(call.db, uid, block, actual, readInt(block, "timer_seconds"), "done_button", call.now);
}

Json undoComplete(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const Json block = ownedBlock(db, uid, call.params["p_block_id"]);
    // Only a completion by the done button can be undone; one reached by the timer rests on
    // measured time.
    if (readString(block, "status") != QLatin1String("done") || readString(block, "completed_via") != QLatin1String("done_button"))
        throw RpcError(QStringLiteral("nothing_to_undo"));
    // Read from the block's own round, because by now a newer round may be the open one.
    const bool open = db.scalar(QStringLiteral("SELECT closed_at IS NULL FROM study_rounds WHERE id = ?"), {readString(block, "round_id")}).toBool();
    const QDateTime completed = parseTimestamp(readString(block, "completed_at"));
    // A completion that closed its round has been paid and followed by a new round.
    if (!open || !completed.isValid() || completed.secsTo(call.now) > kUndoSecs)
        throw RpcError(QStringLiteral("undo_expired"));
    const QString blockId = readString(block, "id");
    // The newest manual credit is the one this completion wrote. The rowid settles ties between
    // equal timestamps.
    if (const auto credit = db.one(QStringLiteral("SELECT * FROM study_credits WHERE block_id = ? AND is_manual = 1 "
                                                  "ORDER BY studied_at DESC, rowid DESC LIMIT 1"), {blockId})) {
        // If the snapshot cannot be read, the topic is left as it is, but the XP and the credit
        // row are still taken back.
        const Json before = parseJson(readString(*credit, "topic_before")).value_or(Json::object());
        if (before.is_object() && !before.empty())
            db.exec(QStringLiteral("UPDATE study_topics SET pass_seconds = ?, passes_completed = ?, mastery_state = ?, "
                                   "next_review_due = ?, relearn = ?, mastery_deferred = ? WHERE id = ? AND user_id = ?"),
                    {readInt(before, "pass_seconds"), readInt(before, "passes_completed"),
                     readString(before, "mastery_state", QStringLiteral("novo")),
                     before.value("next_review_due", Json()).is_string() ? QVariant(readString(before, "next_review_due")) : QVariant(),
                     readInt(before, "relearn"), readInt(before, "mastery_deferred"), readString(*credit, "topic_id"), uid});
        // The credit's own XP goes back as a negative amount; it is 0 unless the credit mastered
        // the topic.
        addProfileXp(db, uid, -readInt(*credit, "xp"), call.now);
        db.exec(QStringLiteral("DELETE FROM study_credits WHERE id = ?"), {readString(*credit, "id")});
    }
    // The timer's time stays on the block: only the hand-credited rest is undone.
    db.exec(QStringLiteral("UPDATE study_blocks SET status = 'pending', actual_seconds = timer_seconds, completed_at = NULL, completed_via = NULL, "
                           "checkin_pending = 0, checkin_reason = NULL, checkin_answered = 0 WHERE id = ?"), {blockId});
    return nullptr;
}

// The streak of a manual entry counts the day it was studied: today's as every study
// action does; an earlier day when it comes after the last day counted (a day between
// counted days, or before them, is not written back into the streak's history).
Json manualStreak(Database &db, const QString &uid, const QDateTime &at, const QDateTime &now)
{
    // Compares calendar days in Brasília time, so an entry late yesterday is an earlier day even
    // if only an hour has passed.
    if (brasiliaDate(at) == brasiliaDate(now))
        return applyDailyStreak(db, uid, now);
    const auto row = db.one(QStringLiteral("SELECT current_streak, last_activity_date FROM user_streaks WHERE user_id = ?"), {uid});
    const QDate last = row ? QDate::fromString(readString(*row, "last_activity_date").left(10), Qt::ISODate) : QDate();
    // Without a streak row, or without a readable date in it, the day counts as new. With a last
    // counted day of the 10th, an entry for the 12th is applied, while one for the 8th or the 10th
    // is not.
    if (!last.isValid() || last < brasiliaDate(at))
        return applyDailyStreak(db, uid, at);
    // The row is present here, because a missing one leaves last invalid and returns above. The
    // reply has the usual streak fields, with no gain.
    return Json{{"status", "already_updated"}, {"new_streak", readInt(*row, "current_streak")}, {"xp_gained", 0},
                {"has_bonus", false}, {"bonus_value", 0}};
}

Json markStudiedManual(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const Json topic = ownedTopic(db, uid, call.params["p_topic_id"]);
    // The minutes are required here, unlike in completeBlock, as there is no planned time to fall
    // back on.
    const auto minutes = intParam(call.params, "p_minutes");
    if (!minutes || *minutes < 1 || *minutes > 240)
        throw RpcError(QStringLiteral("invalid_minutes"));
    const QDateTime at = parseTimestamp(textParam(call.params, "p_studied_at").value_or(QString()));
    if (!at.isValid())
        throw RpcError(QStringLiteral("invalid_date"));
    const StudyClock k = StudyClock::at(call.now);
    // Up to a minute ahead is accepted, which allows for small differences between clocks.
    if (at > call.now.addSecs(60))
        throw RpcError(QStringLiteral("future_session"));
    // The limit works on whole days, so any hour of the earliest allowed day is accepted.
    if (brasiliaDate(at) < k.today.addDays(-kManualMaxDaysBack))
        throw RpcError(QStringLiteral("too_old"));
    const qint64 seconds = *minutes * 60;
    // Sums by the time studied, not the time entered. Blocks finished with the done button are
    // manual credits too, so they use up the same weekly allowance.
    const qint64 week = db.scalar(QStringLiteral("SELECT coalesce(sum(seconds), 0) FROM study_credits WHERE user_id = ? AND is_manual = 1 "
                                                 "AND studied_at >= ?"), {uid, stamp(k.weekStart)}).toLongLong();
    // Reaching the limit exactly is allowed. The new entry is added to this week's sum even when
    // it was studied in an earlier week.
    if (week + seconds > kManualWeekSecs)
        throw RpcError(QStringLiteral("manual_weekly_limit"));
    // Counts as study, not review, so it moves the topic's pass forward. The clock is the present
    // one, so the next review is counted from today, while the credit row below keeps the time
    // studied.
    const PassResult pass = creditPass(db, topic, seconds, false, k);
    recordCredit(db, uid, {}, readString(topic, "id"), seconds, 0, true, at, pass);
    addProfileXp(db, uid, pass.masteredXp, call.now);
    if (pass.masteredXp > 0)
        rebuildRound(db, uid, call.now);
    touchActivity(db, uid, call.now);
    // No block is finished here, so an empty RoundClose fills the round's part of the reply.
    return creditReply(seconds, true, manualStreak(db, uid, at, call.now), pass, RoundClose{});
}

Json checkinReply(bool already, int extra, bool review, bool deferred, bool demoted, int xp)
{
    return Json{{"already_answered", already}, {"extra_blocks_added", extra}, {"review_added", review},
                {"mastery_deferred", deferred}, {"review_demoted", demoted}, {"mastered_xp", xp}};
}

void addCheckinBlock(Database &db, const QString &uid, const QDateTime &now, const Json &topic, const Json &block, bool review,
                     int reviewMinutes, int *added)
{
    // The check-in may be answered after its block's round has closed, so an open round is made
    // sure of first.
    ensureRound(db, uid, now);
    const QString roundId = db.scalar(QStringLiteral("SELECT id FROM study_rounds WHERE user_id = ? AND closed_at IS NULL "
                                                     "ORDER BY number DESC LIMIT 1"), {uid}).toString();
    // A full round is not an error: the answer still counts, and added stays unchanged, so the
    // reply reports that no block was added.
    if (roundId.isEmpty() || roundBlockCount(db, roundId) >= kMaxRoundBlocks)
        return;
    const int order = int(db.scalar(QStringLiteral("SELECT coalesce(max(display_order), -1) + 1 FROM study_blocks WHERE round_id = ?"), {roundId}).toLongLong());
    // A review lasts the preferred review time, while a reinforcement repeats the planned length
    // of the answered block, or 3000 seconds when that is missing.
    db.exec(QStringLiteral("INSERT INTO study_blocks(id, user_id, round_id, display_order, kind, intent, planned_seconds, topic_id, "
                           "subject_id, group_id, origin, note) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
            {newId(), uid, roundId, order, review ? QStringLiteral("review") : QStringLiteral("study"),
             review ? QStringLiteral("revisao") : QStringLiteral("questoes"),
             review ? qint64(reviewMinutes) * 60 : readInt(block, "planned_seconds", 3000), readString(topic, "id"),
             readString(block, "subject_id"), readString(block, "group_id"),
             review ? QStringLiteral("checkin_review") : QStringLiteral("extra"),
             review ? QStringLiteral("Revisão do check-in") : QStringLiteral("Reforço: não fixei da primeira vez")});
    *added += 1;
}

// "yes" masters the topic after its second pass or a review, else waits for the next
// pass; "partial" adds a review; "no" adds a block, enlarges the topic and demotes it.
Json submitCheckin(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const Json block = ownedBlock(db, uid, call.params["p_block_id"]);
    const QString answer = textParam(call.params, "p_mastery").value_or(QString());
    if (answer != QLatin1String("yes") && answer != QLatin1String("partial") && answer != QLatin1String("no"))
        throw RpcError(QStringLiteral("invalid_mastery"));
    // A second answer, or one after a dismissal, changes nothing and gets a normal reply, so a
    // repeated request cannot pay XP or add a block twice.
    if (!readInt(block, "checkin_pending"))
        return checkinReply(true, 0, false, false, false, 0);
    const Json topic = ownedTopic(db, uid, block["topic_id"]);
    const QString topicId = readString(topic, "id");
    const StudyClock k = StudyClock::at(call.now);
    // Uses the reason stored when the block was finished, which finishBlock set to "review" or
    // "topic_end".
    const bool wasReview = readString(block, "checkin_reason") == QLatin1String("review");
    const QString mastery = readString(topic, "mastery_state");
    int extra = 0, reviews = 0, xp = 0;
    bool deferred = false, demoted = false;
    if (answer == QLatin1String("yes")) {
        // An already mastered topic has nothing left to gain, so this branch stays empty; the
        // question is still closed at the end.
        if (mastery == QLatin1String("dominado")) {
        } else if (wasReview || readInt(topic, "passes_completed") >= 2) {
            // Pays once: the state becomes "dominado" with it, and a later "yes" ends in the empty
            // branch above.
            xp = kMasteryXp;
            db.exec(QStringLiteral("UPDATE study_topics SET mastery_state = 'dominado', mastery_deferred = 0, next_review_due = ? WHERE id = ?"),
                    {dayText(k.today.addDays(kReviewAfterMasteryDays)), topicId});
            addProfileXp(db, uid, xp, call.now);
            rebuildRound(db, uid, call.now);
        } else {
            // After a first pass, passes_completed is 1, so the "yes" is only noted. When the
            // second pass ends, creditPass finds the flag, masters the topic and pays the XP, and
            // no new question is asked.
            deferred = true;
            db.exec(QStringLiteral("UPDATE study_topics SET mastery_deferred = 1 WHERE id = ?"), {topicId});
        }
    } else if (answer == QLatin1String("partial")) {
        // The review date is set even if the round is full and the review block cannot be added.
        db.exec(QStringLiteral("UPDATE study_topics SET next_review_due = ? WHERE id = ?"), {dayText(k.today.addDays(kReviewAfterPartialDays)), topicId});
        addCheckinBlock(db, uid, call.now, topic, block, true, loadPrefs(db, uid).reviewMinutes, &reviews);
    } else {
        // Only a failed review or a mastered topic falls back to "novo". A "no" after an ordinary
        // pass leaves the state as it is.
        demoted = wasReview || mastery == QLatin1String("dominado");
        // Each "no" makes later passes longer: a factor of 1.0 becomes 1.25, then 1.5, and stops
        // at 2.0 after the fourth. A "yes" still waiting is dropped, since this answer contradicts
        // it.
        db.exec(QStringLiteral("UPDATE study_topics SET size_factor = min(2.0, size_factor + 0.25), mastery_deferred = 0, "
                               "mastery_state = CASE WHEN ? THEN 'novo' ELSE mastery_state END, "
                               "relearn = CASE WHEN ? THEN 1 ELSE relearn END WHERE id = ?"),
                {demoted ? 1 : 0, demoted ? 1 : 0, topicId});
        addCheckinBlock(db, uid, call.now, topic, block, false, 0, &extra);
    }
    // Closing the question comes last and for all answers, which is what makes the early return
    // above work next time.
    db.exec(QStringLiteral("UPDATE study_blocks SET checkin_pending = 0, checkin_answered = 1 WHERE id = ?"), {readString(block, "id")});
    return checkinReply(false, extra, reviews > 0, deferred, demoted, xp);
}

Json dismissCheckin(RpcCall &call, const QString &uid)
{
    const Json &id = call.params.value("p_block_id", Json());
    // Without a block id, all of the student's open questions are dismissed at once.
    if (id.is_null()) {
        call.db.exec(QStringLiteral("UPDATE study_blocks SET checkin_pending = 0 WHERE user_id = ? AND checkin_pending = 1"), {uid});
        return nullptr;
    }
    const Json block = ownedBlock(call.db, uid, id);
    // checkin_answered is not set, which keeps a dismissed question apart from an answered one.
    call.db.exec(QStringLiteral("UPDATE study_blocks SET checkin_pending = 0 WHERE id = ?"), {readString(block, "id")});
    return nullptr;
}

} // namespace

// Credits time measured by the focus timer to a topic, and to a block when one is given. While the
// block is below its plan it stays open and only its totals grow; on reaching the plan,
// finishBlock takes over the credit, XP, streak and round. An empty blockId credits the topic
// alone.
Json creditLinkedStudy(Database &db, const QString &uid, const QString &topicId, const QString &blockId, qint64 seconds,
                       const QDateTime &now)
{
    Json result;
    db.transaction([&] {
        ensurePrefs(db, uid);
        const Json topic = ownedTopic(db, uid, Json(topicId));
        if (!blockId.isEmpty()) {
            const Json block = openRoundBlock(db, uid, Json(blockId));
            const qint64 timer = readInt(block, "timer_seconds") + seconds;
            const qint64 actual = readInt(block, "actual_seconds") + seconds;
            if (actual >= readInt(block, "planned_seconds")) {
                // The row is passed as it was read, without the new seconds. With 2700 stored, 600
                // added and 3000 planned, actual is 3300 and finishBlock credits 3300 - 2700 =
                // 600. Saving the new totals first would make that 0.
                result = finishBlock(db, uid, block, actual, timer, "timer", now);
                bumpVersion(db, uid);
                // Leaves only the lambda, so the time is not credited a second time below; result
                // is returned after the transaction.
                return;
            }
            db.exec(QStringLiteral("UPDATE study_blocks SET timer_seconds = ?, actual_seconds = ? WHERE id = ?"), {timer, actual, blockId});
        }
        const PassResult pass = creditPass(db, topic, seconds, false, StudyClock::at(now));
        // The seconds are given twice, as studied and as timer time, because all of them were
        // measured.
        recordCredit(db, uid, blockId, topicId, seconds, seconds, false, now, pass);
        addProfileXp(db, uid, pass.masteredXp, now);
        if (pass.masteredXp > 0)
            rebuildRound(db, uid, now);
        touchActivity(db, uid, now);
        result = creditReply(seconds, false, applyDailyStreak(db, uid, now), pass, RoundClose{});
        bumpVersion(db, uid);
    });
    return result;
}

// Stores a manual entry whose values are taken as given: the range, age and weekly limit that
// markStudiedManual checks are not tested here, so they are up to the caller.
Json creditManualStudy(Database &db, const QString &uid, const QString &topicId, qint64 seconds, const QDateTime &at,
                       const QDateTime &now)
{
    Json result;
    db.transaction([&] {
        ensurePrefs(db, uid);
        const Json topic = ownedTopic(db, uid, Json(topicId));
        // The clock is set to the time studied, so the next review is counted from that day and
        // not from today.
        const PassResult pass = creditPass(db, topic, seconds, false, StudyClock::at(at));
        recordCredit(db, uid, {}, topicId, seconds, 0, true, at, pass);
        addProfileXp(db, uid, pass.masteredXp, now);
        touchActivity(db, uid, now);
        result = creditReply(seconds, true, manualStreak(db, uid, at, now), pass, RoundClose{});
        bumpVersion(db, uid);
    });
    return result;
}

qint64 studyCycleCounter(Database &db, const QString &uid, const QString &triggerType)
{
    // The hidden topics are left out. A topic counts once, however many passes it has, and also
    // when it has a done_at without any pass.
    if (triggerType == QLatin1String("study_cycle_topics_completed"))
        return db.scalar(QStringLiteral("SELECT count(*) FROM study_topics WHERE user_id = ? AND is_implicit = 0 "
                                        "AND (passes_completed > 0 OR done_at IS NOT NULL)"), {uid}).toLongLong();
    // The comparison also drops rounds whose xp_paid is NULL or negative, so being closed is not
    // enough.
    if (triggerType == QLatin1String("study_cycle_weeks_completed"))
        return db.scalar(QStringLiteral("SELECT count(*) FROM study_rounds WHERE user_id = ? AND closed_at IS NOT NULL AND xp_paid >= 0"),
                         {uid}).toLongLong();
    // Manual credits carry 0 timer seconds, so they add nothing to this sum.
    if (triggerType == QLatin1String("study_cycle_linked_seconds"))
        return db.scalar(QStringLiteral("SELECT coalesce(sum(timer_seconds), 0) FROM study_credits WHERE user_id = ?"), {uid}).toLongLong();
    // An unknown name counts as 0 and does not raise an error.
    return 0;
}

void registerCycleCredits(ApiCatalogue &catalogue)
{
    // The cycle's achievements count what this module holds: topics with a pass done,
    // rounds closed and timer time credited to topics.
    for (const char *type : {"study_cycle_topics_completed", "study_cycle_weeks_completed", "study_cycle_linked_seconds"}) {
        // The name is copied into the lambda, because the counter runs long after this loop has
        // ended.
        const QString name = QString::fromLatin1(type);
        addAchievementCounter(name, [name](Database &db, const QString &uid) { return studyCycleCounter(db, uid, name); });
    }
    // p_minutes may be left out, and completeBlock then uses the planned time.
    catalogue.addProcedure(QStringLiteral("complete_study_block"), {{QStringLiteral("p_block_id")}, {QStringLiteral("p_minutes"), false}},
                           cycleWrite(completeBlock));
    catalogue.addProcedure(QStringLiteral("undo_complete_study_block"), {{QStringLiteral("p_block_id")}}, cycleWrite(undoComplete));
    catalogue.addProcedure(QStringLiteral("mark_topic_studied_manual"),
                           {{QStringLiteral("p_topic_id")}, {QStringLiteral("p_minutes")}, {QStringLiteral("p_studied_at")}},
                           cycleWrite(markStudiedManual));
    catalogue.addProcedure(QStringLiteral("submit_study_checkin"), {{QStringLiteral("p_block_id")}, {QStringLiteral("p_mastery")}},
                           cycleWrite(submitCheckin));
    // The id is optional, because leaving it out is how all open questions are dismissed together.
    catalogue.addProcedure(QStringLiteral("dismiss_study_checkin"), {{QStringLiteral("p_block_id"), false}}, cycleWrite(dismissCheckin));
}

} // namespace kelvra::backend::cycle
