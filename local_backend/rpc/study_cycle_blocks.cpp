// Block actions inside the open round: postpone (skip) and its undo, leave the round,
// edit, split and add.

#include "local_backend/rpc/study_cycle_plan.h"
#include "local_backend/rpc/study_cycle_procedures.h"
#include "local_backend/rpc/study_cycle_today.h"

namespace kelvra::backend::cycle {

namespace {

// An empty round gives 0, because max() is then NULL and coalesce turns it into -1. With orders 0
// to 4 the result is 5. Gaps are not refilled.
int nextOrder(Database &db, const QString &roundId)
{
    return int(db.scalar(QStringLiteral("SELECT coalesce(max(display_order), -1) + 1 FROM study_blocks WHERE round_id = ?"), {roundId})
                   .toLongLong());
}

// Both ends are allowed, so 5 and 240 pass. A missing value is refused like a bad one, so a caller
// with an optional field must test for it first, as editBlock does. The result is in minutes,
// while the table keeps seconds.
qint64 plannedMinutesParam(const Json &params, const char *key)
{
    const auto minutes = intParam(params, key);
    if (!minutes || *minutes < 5 || *minutes > 240)
        throw RpcError(QStringLiteral("invalid_minutes"));
    return *minutes;
}

// A missing intent is tested as an empty string, so validIntent alone decides what passes.
QString intentParam(const Json &params)
{
    const QString intent = textParam(params, "p_intent").value_or(QString());
    if (!validIntent(intent))
        throw RpcError(QStringLiteral("invalid_intent"));
    return intent;
}

// Keeps two cases apart: nullopt means no note was sent, an empty string means a blank one was.
// editBlock leaves the stored note alone in the first case and clears it in the second. Trimming
// comes before the cut, so outer blanks do not use up the 500 characters.
std::optional<QString> noteParam(const Json &params)
{
    const auto note = textParam(params, "p_note");
    if (!note)
        return std::nullopt;
    const QString trimmed = note->trimmed().left(500);
    return trimmed;
}

// The first and second postponements move the block to the end of the queue; the third
// takes it out of the round.
Json skipBlock(RpcCall &call, const QString &uid)
{
    const Json b = openRoundBlock(call.db, uid, call.params["p_block_id"]);
    const QString id = readString(b, "id");
    // Counts this postponement too, so the test below compares the new total with the limit.
    const qint64 skips = readInt(b, "skip_count") + 1;
    if (skips > kSkipsPerRound) {
        // The block's display_order and prev_order stay as they are, which lets unskipBlock put it
        // back by changing the status alone. Taking a block out may leave the round with nothing
        // to do, hence the closing check that the other branch does not need.
        call.db.exec(QStringLiteral("UPDATE study_blocks SET status = 'skipped', skip_count = ? WHERE id = ?"), {skips, id});
        const RoundClose close = closeRoundIfDone(call.db, uid, call.now);
        return Json{{"skips_left", 0}, {"status", "skipped"}, {"round_closed", close.closed}};
    }
    // SQL reads the old row for every right-hand side, so prev_order receives the place the block
    // is leaving. In a round ordered 0 to 5, a block at 2 gets prev_order 2 and display_order 6. A
    // second postponement overwrites prev_order, so one earlier place is remembered, not two.
    call.db.exec(QStringLiteral("UPDATE study_blocks SET skip_count = ?, prev_order = display_order, display_order = ? WHERE id = ?"),
                 {skips, nextOrder(call.db, readString(b, "round_id")), id});
    return Json{{"skips_left", kSkipsPerRound - skips}, {"status", "pending"}, {"round_closed", false}};
}

// Undoes the last postponement: the block takes its place back, or comes back to the round.
Json unskipBlock(RpcCall &call, const QString &uid)
{
    const Json b = openRoundBlock(call.db, uid, call.params["p_block_id"], true);
    const qint64 skips = readInt(b, "skip_count");
    const QString status = readString(b, "status");
    // With a count of zero there is no postponement to take back. A done block is refused whatever
    // its count.
    if (skips == 0 || status == QLatin1String("done"))
        throw RpcError(QStringLiteral("invalid_status"));
    const QString id = readString(b, "id");
    // A block that was taken out never lost its place, so only status and count change. Its
    // prev_order is kept for a further undo, which goes through the other branch: that one moves
    // the block back and then empties prev_order, so a later undo without a stored place leaves
    // the order alone.
    if (status == QLatin1String("skipped"))
        call.db.exec(QStringLiteral("UPDATE study_blocks SET status = 'pending', skip_count = ? WHERE id = ?"), {skips - 1, id});
    else
        call.db.exec(QStringLiteral("UPDATE study_blocks SET skip_count = ?, display_order = coalesce(prev_order, display_order), "
                                    "prev_order = NULL WHERE id = ?"), {skips - 1, id});
    // The count has just gone down by one. With a limit of 2, undoing the third skip gives 2 - (3
    // - 1) = 0 left, and undoing the first gives 2.
    return Json{{"skips_left", kSkipsPerRound - (skips - 1)}, {"status", "pending"}};
}

// Leaves the round for good in one step: "skipped" is the one status accepted here, and completing
// a block goes through the credits procedures, which also record time and XP.
Json setBlockStatus(RpcCall &call, const QString &uid)
{
    const Json b = openRoundBlock(call.db, uid, call.params["p_block_id"]);
    if (textParam(call.params, "p_status").value_or(QString()) != QLatin1String("skipped"))
        throw RpcError(QStringLiteral("invalid_status"));
    // The skip_count is not raised, because leaving the round this way is not a postponement.
    call.db.exec(QStringLiteral("UPDATE study_blocks SET status = 'skipped' WHERE id = ?"), {readString(b, "id")});
    (void)closeRoundIfDone(call.db, uid, call.now);
    return nullptr;
}

// Changes just the fields that were sent. Each one is tested for presence before its checking
// helper runs, since intentParam and plannedMinutesParam do not treat a missing value as "leave it
// alone".
Json editBlock(RpcCall &call, const QString &uid)
{
    const Json b = openRoundBlock(call.db, uid, call.params["p_block_id"]);
    const QString id = readString(b, "id");
    if (textParam(call.params, "p_intent"))
        call.db.exec(QStringLiteral("UPDATE study_blocks SET intent = ? WHERE id = ?"), {intentParam(call.params), id});
    if (intParam(call.params, "p_planned_minutes"))
        call.db.exec(QStringLiteral("UPDATE study_blocks SET planned_seconds = ? WHERE id = ?"),
                     {plannedMinutesParam(call.params, "p_planned_minutes") * 60, id});
    // The clear flag wins over a note sent in the same call. A note that is blank after trimming
    // is stored as NULL, the same as clearing it.
    if (boolParam(call.params, "p_clear_note"))
        call.db.exec(QStringLiteral("UPDATE study_blocks SET note = NULL WHERE id = ?"), {id});
    else if (const auto note = noteParam(call.params))
        call.db.exec(QStringLiteral("UPDATE study_blocks SET note = ? WHERE id = ?"), {note->isEmpty() ? QVariant() : QVariant(*note), id});
    // Marks the block as changed by hand, even when the call carried no field to change.
    call.db.exec(QStringLiteral("UPDATE study_blocks SET edited = 1 WHERE id = ?"), {id});
    return nullptr;
}

// Two halves, the second right after the first; each at least 15 minutes.
Json splitBlock(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const Json b = openRoundBlock(db, uid, call.params["p_block_id"]);
    const qint64 planned = readInt(b, "planned_seconds");
    // Thirty minutes is the least that can give two halves of 15.
    if (planned < 30 * 60)
        throw RpcError(QStringLiteral("block_too_short"));
    const QString roundId = readString(b, "round_id");
    if (roundBlockCount(db, roundId) >= kMaxRoundBlocks)
        throw RpcError(QStringLiteral("block_limit_reached"));
    // Rounds the first half down to a whole minute and leaves the rest to the second. For 45
    // minutes, 2700 / 2 / 60 is 22, so the halves are 1320 and 1380 seconds and the sum stays
    // 2700.
    const qint64 first = (planned / 2 / 60) * 60;
    const qint64 order = readInt(b, "display_order");
    // Opens a gap at order + 1 before the insert, so the new half does not share a place with the
    // block that followed.
    db.exec(QStringLiteral("UPDATE study_blocks SET display_order = display_order + 1 WHERE round_id = ? AND display_order > ?"), {roundId, order});
    db.exec(QStringLiteral("UPDATE study_blocks SET planned_seconds = ?, edited = 1 WHERE id = ?"), {first, readString(b, "id")});
    // Copies the row within SQL, apart from the values bound here. The length comes from the
    // planned value read earlier, so the update just above does not affect it. Both halves keep
    // is_commitment, but the link in commitment_id stays with the first alone. Columns not listed,
    // such as status and skip_count, start at their defaults.
    db.exec(QStringLiteral("INSERT INTO study_blocks(id, user_id, round_id, display_order, kind, intent, note, planned_seconds, topic_id, "
                           "subject_id, group_id, origin, is_commitment, commitment_id, scheduled_weekday, edited) "
                           "SELECT ?, user_id, round_id, ?, kind, intent, note, ?, topic_id, subject_id, group_id, 'split', is_commitment, "
                           "NULL, scheduled_weekday, 1 FROM study_blocks WHERE id = ?"),
            {newId(), order + 1, planned - first, readString(b, "id")});
    return nullptr;
}

// Where a block added today goes: right after the last block today's agenda fits, that
// is before the first pending block that waits for another day (today's commitments are
// kept first by the agenda itself); the end of the round when nothing waits.
int endOfTodayOrder(Database &db, const QString &uid, const QDateTime &now, const QString &roundId)
{
    // Besides finding a place, this function makes room for it by moving rows, so it should run
    // only when the insert is sure to follow.
    const Json today = todayJson(db, loadAgendaCycle(db, uid, now));
    for (const Json &item : today["agenda"]) {
        if (readBool(item, "scheduled") || readBool(item, "is_commitment"))
            continue;
        const int order = int(readInt(item, "display_order"));
        // Frees the place of the first waiting block. If that block is at 3, the blocks at 3, 4
        // and 5 move to 4, 5 and 6, and the new one takes 3.
        db.exec(QStringLiteral("UPDATE study_blocks SET display_order = display_order + 1 WHERE round_id = ? AND display_order >= ?"),
                {roundId, order});
        // A postponed block's way back moves with the places it would return to.
        db.exec(QStringLiteral("UPDATE study_blocks SET prev_order = prev_order + 1 WHERE round_id = ? AND prev_order >= ?"),
                {roundId, order});
        // Leaves at the first match, so the shift happens once at most; the orders in the loaded
        // agenda are out of date after it.
        return order;
    }
    return nextOrder(db, roundId);
}

Json addBlock(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    // The topic and all parameters are checked before ensureRound, so a refused request does not
    // get as far as opening a round.
    const Json topic = ownedTopic(db, uid, call.params["p_topic_id"]);
    const QString intent = intentParam(call.params);
    const qint64 minutes = plannedMinutesParam(call.params, "p_minutes");
    const auto note = noteParam(call.params);
    ensureRound(db, uid, call.now);
    const QString roundId = db.scalar(QStringLiteral("SELECT id FROM study_rounds WHERE user_id = ? AND closed_at IS NULL "
                                                     "ORDER BY number DESC LIMIT 1"), {uid}).toString();
    // The limit is tested before endOfTodayOrder, which already moves other blocks.
    if (roundBlockCount(db, roundId) >= kMaxRoundBlocks)
        throw RpcError(QStringLiteral("block_limit_reached"));
    const Json subject = ownedSubject(db, uid, topic["subject_id"]);
    const int order = endOfTodayOrder(db, uid, call.now, roundId);
    const QString id = newId();
    // The intent decides the kind: "revisao" makes a review block, any other a study block. The
    // kind matters later, because finishing a review moves the topic's review date and does not
    // add to its pass.
    db.exec(QStringLiteral("INSERT INTO study_blocks(id, user_id, round_id, display_order, kind, intent, note, planned_seconds, topic_id, "
                           "subject_id, group_id, origin) VALUES (?,?,?,?,?,?,?,?,?,?,?,'added')"),
            {id, uid, roundId, order, intent == QLatin1String("revisao") ? QStringLiteral("review") : QStringLiteral("study"),
             intent, note && !note->isEmpty() ? QVariant(*note) : QVariant(), minutes * 60, readString(topic, "id"),
             readString(subject, "id"), readString(subject, "group_id")});
    return Json{{"id", id}};
}

} // namespace

// A parameter marked false may be left out, and its handler has to cope with that: editBlock tests
// each one, and addBlock stores NULL for a missing note.
void registerCycleBlocks(ApiCatalogue &catalogue)
{
    const RpcParam block{QStringLiteral("p_block_id")};
    catalogue.addProcedure(QStringLiteral("skip_study_block"), {block}, cycleWrite(skipBlock));
    catalogue.addProcedure(QStringLiteral("unskip_study_block"), {block}, cycleWrite(unskipBlock));
    catalogue.addProcedure(QStringLiteral("set_study_block_status"), {block, {QStringLiteral("p_status")}}, cycleWrite(setBlockStatus));
    catalogue.addProcedure(QStringLiteral("set_study_block"),
                           {block, {QStringLiteral("p_intent"), false}, {QStringLiteral("p_note"), false},
                            {QStringLiteral("p_planned_minutes"), false}, {QStringLiteral("p_clear_note"), false}},
                           cycleWrite(editBlock));
    catalogue.addProcedure(QStringLiteral("split_study_block"), {block}, cycleWrite(splitBlock));
    catalogue.addProcedure(QStringLiteral("add_study_block"),
                           {{QStringLiteral("p_topic_id")}, {QStringLiteral("p_intent")}, {QStringLiteral("p_minutes")},
                            {QStringLiteral("p_note"), false}},
                           cycleWrite(addBlock));
}

} // namespace kelvra::backend::cycle
