// The cycle's structure: groups, subjects and topics, their archive, stage, phase mode,
// locks and order, and the topic actions. Each write that shapes the round rebuilds its
// pending blocks before it answers.

#include "local_backend/rpc/study_cycle_build.h"
#include "local_backend/rpc/study_cycle_plan.h"
#include "local_backend/rpc/study_cycle_procedures.h"

#include <algorithm>

namespace kelvra::backend::cycle {

namespace {

// A missing parameter gives the fallback, and a value out of range is pulled to the nearest bound,
// not refused: a weight of 14 with bounds 1 and 10 is stored as 10. The clamp runs on 64 bits
// before the cast, so a huge number cannot wrap around on its way to int.
int clampedParam(const Json &params, const char *key, int fallback, int lo, int hi)
{
    return int(std::clamp<qint64>(intParam(params, key, "invalid_value").value_or(fallback), lo, hi));
}

// The column name is put into the SQL text, since a name cannot be bound as a value. It must
// therefore be a literal from this code, such as group_id, and never come from a call's
// parameters. The user id is bound twice, once for the blocks and once for the rounds. Blocks of
// closed rounds do not match the subquery and remain.
void dropOpenRoundBlocks(Database &db, const QString &uid, const char *column, const QString &id)
{
    db.exec(QStringLiteral("DELETE FROM study_blocks WHERE user_id = ? AND %1 = ? AND round_id IN "
                           "(SELECT id FROM study_rounds WHERE user_id = ? AND closed_at IS NULL)").arg(QLatin1String(column)),
            {uid, id, uid});
}

// A node and what hangs from it go (statements each bound to the node's id), with its
// blocks in the open round; done blocks of closed rounds and the credits stay.
void removeNode(Database &db, const QString &uid, const QDateTime &now, const char *blockColumn, const QString &id,
                std::initializer_list<const char *> statements)
{
    dropOpenRoundBlocks(db, uid, blockColumn, id);
    for (const char *sql : statements)
        db.exec(QLatin1String(sql), {id});
    // Comes after the deletes so that the new round is built from what is left.
    rebuildRound(db, uid, now);
}

// Fields the caller omits keep the defaults of GroupDraft, except the weight, which falls back to
// 6. The label is the only one with no default here. The rebuild follows the insert so that the
// new group takes part in the round before its id is returned.
Json createGroupProc(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    GroupDraft d;
    d.label = nameParam(p, "p_label", "invalid_label");
    d.focusKind = textParam(p, "p_focus_kind").value_or(d.focusKind);
    d.focusOlympiadId = textParam(p, "p_focus_olympiad_id").value_or(QString());
    d.icon = textParam(p, "p_icon_name").value_or(d.icon);
    d.color = textParam(p, "p_color_hex").value_or(d.color);
    d.weight = clampedParam(p, "p_weight", 6, 1, 10);
    d.targetDate = textParam(p, "p_target_date").value_or(QString());
    d.mode = textParam(p, "p_mode").value_or(d.mode);
    const QString id = createGroup(call.db, uid, d);
    rebuildRound(call.db, uid, call.now);
    return Json{{"id", id}};
}

// A partial update: each field has its own statement, which runs only when the call carries that
// field, so whatever is left out keeps its stored value. The id used in the statements comes from
// the row that ownedGroup returned, which ties each UPDATE to a group of this user. One rebuild at
// the end covers all the changes.
Json updateGroupProc(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    Database &db = call.db;
    const QString id = readString(ownedGroup(db, uid, p["p_group_id"]), "id");
    // A null label counts as left out, so it is tested before nameParam can reject it as an
    // invalid label.
    if (p.contains("p_label") && !p["p_label"].is_null())
        db.exec(QStringLiteral("UPDATE study_groups SET label = ? WHERE id = ?"), {nameParam(p, "p_label", "invalid_label"), id});
    // A blank icon is ignored and does not clear the stored one; a longer name is cut to 40
    // characters.
    if (const auto icon = textParam(p, "p_icon_name"); icon && !icon->trimmed().isEmpty())
        db.exec(QStringLiteral("UPDATE study_groups SET icon_name = ? WHERE id = ?"), {icon->trimmed().left(40), id});
    if (const auto color = textParam(p, "p_color_hex"))
        db.exec(QStringLiteral("UPDATE study_groups SET color_hex = ? WHERE id = ?"), {checkedColor(*color), id});
    // The first read only tests that a weight was sent, so the fallback of 6 is not used here and
    // an omitted weight does not reset the stored one.
    if (intParam(p, "p_weight", "invalid_value"))
        db.exec(QStringLiteral("UPDATE study_groups SET weight = ? WHERE id = ?"), {clampedParam(p, "p_weight", 6, 1, 10), id});
    // Clearing wins when a call sends both the flag and a date. An empty date changes nothing, so
    // the flag is the one way to remove a date here.
    if (boolParam(p, "p_clear_target_date"))
        db.exec(QStringLiteral("UPDATE study_groups SET target_date = NULL WHERE id = ?"), {id});
    else if (const auto date = textParam(p, "p_target_date"); date && !date->isEmpty())
        db.exec(QStringLiteral("UPDATE study_groups SET target_date = ? WHERE id = ?"), {checkedDate(*date), id});
    if (const auto mode = textParam(p, "p_mode"))
        db.exec(QStringLiteral("UPDATE study_groups SET mode = ? WHERE id = ?"), {checkedMode(*mode), id});
    rebuildRound(db, uid, call.now);
    return nullptr;
}

Json setGroupActive(RpcCall &call, const QString &uid)
{
    const Json g = ownedGroup(call.db, uid, call.params["p_group_id"]);
    const bool active = boolParam(call.params, "p_active");
    // The limit applies only to a group that goes from active to archived. Archiving an already
    // archived group again, or bringing one back, passes even with the archive full. The count is
    // taken before the update, so the last free place can still be used.
    if (!active && readInt(g, "is_active")
        && call.db.scalar(QStringLiteral("SELECT count(*) FROM study_groups WHERE user_id = ? AND is_active = 0"), {uid}).toLongLong()
            >= kMaxArchivedGroups)
        throw RpcError(QStringLiteral("archive_limit_reached"));
    call.db.exec(QStringLiteral("UPDATE study_groups SET is_active = ? WHERE id = ?"), {active ? 1 : 0, readString(g, "id")});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

// 2: the first stage passed, the second-phase subjects enter; 1: not passed; 0: the same
// stage again on the new date. Each answer is recorded for the date it answers, which
// ends the question for that date.
Json setGroupStage(RpcCall &call, const QString &uid)
{
    const Json g = ownedGroup(call.db, uid, call.params["p_group_id"]);
    const auto stage = intParam(call.params, "p_stage", "invalid_stage");
    // A missing stage is refused like one out of range, because 0 is a real answer and cannot
    // stand for no answer.
    if (!stage || *stage < 0 || *stage > 2)
        throw RpcError(QStringLiteral("invalid_stage"));
    // Only answer 2 moves exam_stage; 0 and 1 leave it as it was, also when it is already 2. The
    // answer itself goes to exam_stage_set in all three cases. The answered date is copied from
    // the row's own target_date, so a later change of target date no longer matches it.
    call.db.exec(QStringLiteral("UPDATE study_groups SET exam_stage = CASE WHEN ? = 2 THEN 2 ELSE exam_stage END, exam_stage_set = ?, "
                                "stage_answered_date = target_date WHERE id = ?"), {*stage, *stage, readString(g, "id")});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

// The mode is stored as one of two words: exactly "off" gives off, and any other or missing text
// gives auto instead of an error.
Json setPhaseMode(RpcCall &call, const QString &uid)
{
    const Json g = ownedGroup(call.db, uid, call.params["p_group_id"]);
    const QString mode = textParam(call.params, "p_mode").value_or(QString()) == QLatin1String("off") ? QStringLiteral("off") : QStringLiteral("auto");
    call.db.exec(QStringLiteral("UPDATE study_groups SET phase_mode = ? WHERE id = ?"), {mode, readString(g, "id")});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

Json deleteGroupProc(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const QString id = readString(ownedGroup(db, uid, call.params["p_group_id"]), "id");
    // The order of the statements matters. Topics are found through their subjects, so they go
    // while the subjects still exist; with the subjects gone first, the subquery would match
    // nothing and the topics would be left behind. The group's own row goes last.
    removeNode(db, uid, call.now, "group_id", id,
               {"DELETE FROM study_topics WHERE subject_id IN (SELECT id FROM study_subjects WHERE group_id = ?)",
                "DELETE FROM study_subjects WHERE group_id = ?", "DELETE FROM study_commitments WHERE group_id = ?",
                "DELETE FROM study_groups WHERE id = ?"});
    return nullptr;
}

// Creates a subject, or updates one when p_id is given and not null. Both branches leave the row's
// id in one variable, so the optional sessions and block length are then written the same way for
// a new and an existing subject.
Json upsertSubject(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    Database &db = call.db;
    const QString groupId = readString(ownedGroup(db, uid, p["p_group_id"]), "id");
    const QString name = nameParam(p, "p_name", "invalid_name");
    // Checked before the first write, so a refused block length leaves the subject as it was.
    // Unlike weight and difficulty, it is not clamped.
    const auto block = intParam(p, "p_block_minutes", "invalid_block_minutes");
    if (block && !validBlockMinutes(*block))
        throw RpcError(QStringLiteral("invalid_block_minutes"));
    QString id;
    if (p.contains("p_id") && !p["p_id"].is_null()) {
        const Json s = ownedSubject(db, uid, p["p_id"]);
        // An update cannot move a subject to another group or touch an exam subject; both cases
        // get the same answer as an unknown subject.
        if (readString(s, "group_id") != groupId || readInt(s, "is_exam"))
            throw RpcError(QStringLiteral("subject_not_found"));
        id = readString(s, "id");
        // The stored weight and difficulty serve as fallbacks, so an update that sends only a name
        // keeps them. The value 6 applies just where the row has none.
        db.exec(QStringLiteral("UPDATE study_subjects SET name = ?, weight = ?, difficulty = ? WHERE id = ?"),
                {name, clampedParam(p, "p_weight", int(readInt(s, "weight", 6)), 1, 10),
                 clampedParam(p, "p_difficulty", int(readInt(s, "difficulty", 6)), 1, 10), id});
        // The subject's implicit topic bears the subject's name, so a rename has to reach it as
        // well. Topics the user added are not matched.
        db.exec(QStringLiteral("UPDATE study_topics SET name = ? WHERE subject_id = ? AND is_implicit = 1"), {name, id});
    } else {
        SubjectDraft d;
        d.name = name;
        d.weight = clampedParam(p, "p_weight", 6, 1, 10);
        d.difficulty = clampedParam(p, "p_difficulty", 6, 1, 10);
        id = createSubject(db, uid, groupId, d);
    }
    // NULL means no count of the subject's own. The clear flag wins over a count sent with it, and
    // with neither the stored value stays. The 2 is never used as a fallback, since this branch
    // runs only when a count was sent; a count of 12 is stored as 10.
    if (boolParam(p, "p_clear_sessions"))
        db.exec(QStringLiteral("UPDATE study_subjects SET sessions_per_round = NULL WHERE id = ?"), {id});
    else if (intParam(p, "p_sessions_per_round", "invalid_value"))
        db.exec(QStringLiteral("UPDATE study_subjects SET sessions_per_round = ? WHERE id = ?"), {clampedParam(p, "p_sessions_per_round", 2, 1, 10), id});
    // Same rule as for the sessions: the flag first, then a value if one was sent, otherwise no
    // change.
    if (boolParam(p, "p_clear_block_minutes"))
        db.exec(QStringLiteral("UPDATE study_subjects SET block_minutes = NULL WHERE id = ?"), {id});
    else if (block)
        db.exec(QStringLiteral("UPDATE study_subjects SET block_minutes = ? WHERE id = ?"), {*block, id});
    rebuildRound(db, uid, call.now);
    return Json{{"id", id}};
}

// Commitments tied to the subject go with it, so the rebuild cannot plan blocks from them.
Json deleteSubject(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const QString id = readString(ownedSubject(db, uid, call.params["p_id"]), "id");
    removeNode(db, uid, call.now, "subject_id", id,
               {"DELETE FROM study_topics WHERE subject_id = ?", "DELETE FROM study_commitments WHERE subject_id = ?",
                "DELETE FROM study_subjects WHERE id = ?"});
    return nullptr;
}

// Sets the subject's locked minutes per week. Leaving p_minutes out removes the lock by storing
// NULL, so here, unlike in the upserts, a missing value is a change.
Json setSubjectLock(RpcCall &call, const QString &uid)
{
    const QString id = readString(ownedSubject(call.db, uid, call.params["p_subject_id"]), "id");
    const auto minutes = intParam(call.params, "p_minutes", "invalid_lock_minutes");
    // Bounds are inclusive and refused, not clamped: 14 is an error, 15 and 3000 are accepted.
    if (minutes && (*minutes < 15 || *minutes > 3000))
        throw RpcError(QStringLiteral("invalid_lock_minutes"));
    call.db.exec(QStringLiteral("UPDATE study_subjects SET locked_minutes_week = ? WHERE id = ?"),
                 {minutes ? QVariant(*minutes) : QVariant(), id});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

Json setSubjectExamPhase(RpcCall &call, const QString &uid)
{
    const QString id = readString(ownedSubject(call.db, uid, call.params["p_subject_id"]), "id");
    // Only 2 is stored as a phase. Any other number, or none, stores NULL, so the same call both
    // marks a subject as second phase and takes the mark off.
    const bool second = intParam(call.params, "p_phase", "invalid_value").value_or(0) == 2;
    call.db.exec(QStringLiteral("UPDATE study_subjects SET exam_phase = ? WHERE id = ?"), {second ? QVariant(2) : QVariant(), id});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

// Only records the dismissal; no block depends on this write being followed by a rebuild, so the
// pending ones are left as they are.
Json dismissHint(RpcCall &call, const QString &uid)
{
    const QString id = readString(ownedSubject(call.db, uid, call.params["p_subject_id"]), "id");
    call.db.exec(QStringLiteral("UPDATE study_subjects SET hint_dismissed = 1 WHERE id = ?"), {id});
    return nullptr;
}

// Follows the same pattern as upsertSubject: the id decides between update and insert, then the
// note and link are written to the row either way, and one rebuild closes the call.
Json upsertTopic(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    Database &db = call.db;
    const QString subjectId = readString(ownedSubject(db, uid, p["p_subject_id"]), "id");
    const QString name = nameParam(p, "p_name", "invalid_name");
    const auto note = textParam(p, "p_note");
    const auto linkText = textParam(p, "p_link_url");
    // Worked out ahead of the writes. When no link text was sent, or linkValue gives nothing back,
    // the stored link stays as it is.
    const auto link = linkText ? linkValue(*linkText) : std::nullopt;
    QString id;
    if (p.contains("p_id") && !p["p_id"].is_null()) {
        const Json t = ownedTopic(db, uid, p["p_id"]);
        // The topic must already belong to the given subject, so this call cannot move it to
        // another one.
        if (readString(t, "subject_id") != subjectId)
            throw RpcError(QStringLiteral("topic_not_found"));
        id = readString(t, "id");
        // Size runs from 1 to 4 and priority from 1 to 3. Omitted ones keep the stored value, or 2
        // if the row has none.
        db.exec(QStringLiteral("UPDATE study_topics SET name = ?, size = ?, priority = ? WHERE id = ?"),
                {name, clampedParam(p, "p_size", int(readInt(t, "size", 2)), 1, 4),
                 clampedParam(p, "p_priority", int(readInt(t, "priority", 2)), 1, 3), id});
    } else {
        TopicDraft d;
        d.name = name;
        d.size = clampedParam(p, "p_size", 2, 1, 4);
        d.priority = clampedParam(p, "p_priority", 2, 1, 3);
        id = createTopic(db, uid, subjectId, d);
    }
    // A note is trimmed and cut to 1000 characters. A blank note is ignored, so removing one takes
    // the clear flag, which also wins over a note sent in the same call.
    if (boolParam(p, "p_clear_note"))
        db.exec(QStringLiteral("UPDATE study_topics SET note = NULL WHERE id = ?"), {id});
    else if (note && !note->trimmed().isEmpty())
        db.exec(QStringLiteral("UPDATE study_topics SET note = ? WHERE id = ?"), {note->trimmed().left(1000), id});
    if (boolParam(p, "p_clear_link"))
        db.exec(QStringLiteral("UPDATE study_topics SET link_url = NULL WHERE id = ?"), {id});
    else if (link)
        db.exec(QStringLiteral("UPDATE study_topics SET link_url = ? WHERE id = ?"), {*link, id});
    rebuildRound(db, uid, call.now);
    return Json{{"id", id}};
}

// Adds the names in order until the subject's topic limit; the rest is reported truncated.
Json bulkAddTopics(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    Database &db = call.db;
    const QString subjectId = readString(ownedSubject(db, uid, p["p_subject_id"]), "id");
    const Json &names = p.value("p_names", Json());
    if (!names.is_array())
        throw RpcError(QStringLiteral("invalid_name"));
    // One draft is reused for the whole list: size and priority are shared, and only the name
    // changes from topic to topic.
    TopicDraft d;
    d.size = clampedParam(p, "p_size", 2, 1, 4);
    d.priority = clampedParam(p, "p_priority", 2, 1, 3);
    // The implicit topic does not count towards the limit. The result may be 0 or less when the
    // subject is already full, which is why the loop tests for room <= 0.
    qint64 room = kMaxTopicsPerSubject
        - db.scalar(QStringLiteral("SELECT count(*) FROM study_topics WHERE subject_id = ? AND is_implicit = 0"), {subjectId}).toLongLong();
    int added = 0;
    bool truncated = false;
    for (const Json &n : names) {
        // Entries that are not text or are blank are skipped before the room is tested, so they
        // neither use a place nor set truncated. With room for 2, the names A, blank, B and C give
        // added 2 and truncated true; without C, truncated stays false.
        if (!n.is_string() || QString::fromStdString(n.get<std::string>()).simplified().isEmpty())
            continue;
        if (room <= 0) {
            truncated = true;
            break;
        }
        d.name = QString::fromStdString(n.get<std::string>());
        createTopic(db, uid, subjectId, d);
        ++added;
        --room;
    }
    // One rebuild after the loop, not one per topic, and none when nothing was added.
    if (added > 0)
        rebuildRound(db, uid, call.now);
    return Json{{"added", added}, {"truncated", truncated}};
}

Json deleteTopic(RpcCall &call, const QString &uid)
{
    const Json t = ownedTopic(call.db, uid, call.params["p_id"]);
    // The implicit topic cannot be deleted on its own; it goes when its subject does.
    if (readInt(t, "is_implicit"))
        throw RpcError(QStringLiteral("topic_not_found"));
    const QString id = readString(t, "id");
    removeNode(call.db, uid, call.now, "topic_id", id, {"DELETE FROM study_topics WHERE id = ?"});
    return nullptr;
}

Json setTopicState(RpcCall &call, const QString &uid)
{
    Database &db = call.db;
    const QString id = readString(ownedTopic(db, uid, call.params["p_topic_id"]), "id");
    const QString action = textParam(call.params, "p_action").value_or(QString());
    // The date is counted from the study day of the call, not from the calendar date of its
    // timestamp, and is used only by the "known" action.
    const QString inTwoWeeks = StudyClock::at(call.now).today.addDays(kReviewAfterMasteryDays).toString(Qt::ISODate);
    struct Action {
        const char *name;
        const char *set;
    };
    // Maps each action name to a fixed SET clause. ?2 is the time of the call and ?3 the review
    // date worked out above. The clause goes into the SQL text, so it is taken from this table and
    // never from the call; a new action needs only a new row, as long as it uses no other
    // placeholders.
    static constexpr Action kActions[] = {
        {"done", "done_at = ?2"},
        {"undone", "done_at = NULL"},
        {"known", "mastery_state = 'dominado', mastery_deferred = 0, next_review_due = ?3"},
        {"reset_size", "size_factor = 1.0"},
        {"archive", "is_archived = 1"},
        {"unarchive", "is_archived = 0"},
        {"scope_on", "force_scope = 1"},
        {"scope_off", "force_scope = 0"},
        {"relearn", "relearn = 1, mastery_state = 'novo', mastery_deferred = 0, pass_seconds = 0"},
    };
    // The match is exact and case sensitive. A missing action is an empty string, matches no row
    // and is refused.
    const auto it = std::find_if(std::begin(kActions), std::end(kActions), [&](const Action &a) { return action == QLatin1String(a.name); });
    if (it == std::end(kActions))
        throw RpcError(QStringLiteral("invalid_action"));
    // Every action binds the same three values; the condition names the ones it leaves unused.
    db.exec(QStringLiteral("UPDATE study_topics SET %1 WHERE id = ?1 AND ?2 = ?2 AND ?3 = ?3").arg(QLatin1String(it->set)), {id, stamp(call.now), inTwoWeeks});
    // Marking a topic done or undone changes only its done_at and leaves the pending blocks in
    // place. The other actions rebuild the round.
    if (action != QLatin1String("done") && action != QLatin1String("undone"))
        rebuildRound(db, uid, call.now);
    return nullptr;
}

Json reorderNodes(RpcCall &call, const QString &uid)
{
    const QString kind = textParam(call.params, "p_kind").value_or(QString());
    const Json &ids = call.params.value("p_ids", Json());
    if ((kind != QLatin1String("subject") && kind != QLatin1String("topic")) || !ids.is_array())
        throw RpcError(QStringLiteral("invalid_kind"));
    // Tested before the loop, since each id costs a lookup and an update.
    if (ids.size() > size_t(kMaxReorderIds))
        throw RpcError(QStringLiteral("too_many_ids"));
    const bool subjects = kind == QLatin1String("subject");
    int order = 0;
    // Positions are handed out from 0 in list order. Each id goes through the ownership check
    // first, so an id of another user's node is not written. An id listed twice keeps its later
    // place: a, b, a gives b position 1 and a position 2. Nodes not in the list keep their old
    // display_order, so a caller should send the complete list of siblings.
    for (const Json &id : ids) {
        const Json row = subjects ? ownedSubject(call.db, uid, id) : ownedTopic(call.db, uid, id);
        call.db.exec(QStringLiteral("UPDATE %1 SET display_order = ? WHERE id = ?").arg(subjects ? QStringLiteral("study_subjects")
                                                                                                  : QStringLiteral("study_topics")),
                     {order++, readString(row, "id")});
    }
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

// Appends the optional names, marked false, to the required ones, which stay first. The required
// list is taken by value, so it can be extended and returned without touching the caller's.
std::vector<RpcParam> structureParams(std::initializer_list<const char *> names, std::vector<RpcParam> required = {})
{
    for (const char *n : names)
        required.push_back({QLatin1String(n), false});
    return required;
}

} // namespace

// Ties each procedure name to its handler and declares the parameters it accepts. The handlers
// share one signature, a call and a user id, and cycleWrite wraps each of them for the catalogue.
// A parameter read by a handler has to be declared here as well, and it belongs among the optional
// ones if the handler gives its absence a meaning.
void registerCycleStructure(ApiCatalogue &catalogue)
{
    const RpcParam group{QStringLiteral("p_group_id")};
    const RpcParam subject{QStringLiteral("p_subject_id")};
    const RpcParam id{QStringLiteral("p_id")};
    catalogue.addProcedure(QStringLiteral("create_study_group"),
                           structureParams({"p_focus_kind", "p_focus_olympiad_id", "p_icon_name", "p_color_hex", "p_weight", "p_target_date", "p_mode"},
                                    {{QStringLiteral("p_label")}}),
                           cycleWrite(createGroupProc));
    // The label is optional here but required on creation, because an update may leave it alone.
    catalogue.addProcedure(QStringLiteral("update_study_group"),
                           structureParams({"p_label", "p_icon_name", "p_color_hex", "p_weight", "p_target_date", "p_clear_target_date", "p_mode"}, {group}),
                           cycleWrite(updateGroupProc));
    catalogue.addProcedure(QStringLiteral("set_study_group_active"), {group, {QStringLiteral("p_active")}}, cycleWrite(setGroupActive));
    catalogue.addProcedure(QStringLiteral("set_study_group_stage"), {group, {QStringLiteral("p_stage")}}, cycleWrite(setGroupStage));
    catalogue.addProcedure(QStringLiteral("set_study_group_phase_mode"), {group, {QStringLiteral("p_mode")}}, cycleWrite(setPhaseMode));
    catalogue.addProcedure(QStringLiteral("delete_study_group"), {group}, cycleWrite(deleteGroupProc));
    catalogue.addProcedure(QStringLiteral("upsert_study_group_subject"),
                           structureParams({"p_id", "p_weight", "p_difficulty", "p_sessions_per_round", "p_clear_sessions", "p_block_minutes",
                                     "p_clear_block_minutes"}, {group, {QStringLiteral("p_name")}}),
                           cycleWrite(upsertSubject));
    catalogue.addProcedure(QStringLiteral("delete_study_group_subject"), {id}, cycleWrite(deleteSubject));
    // The minutes are optional because leaving them out is how a lock is removed; p_phase below
    // works the same way.
    catalogue.addProcedure(QStringLiteral("set_study_subject_lock"), structureParams({"p_minutes"}, {subject}), cycleWrite(setSubjectLock));
    catalogue.addProcedure(QStringLiteral("set_study_subject_exam_phase"), structureParams({"p_phase"}, {subject}), cycleWrite(setSubjectExamPhase));
    catalogue.addProcedure(QStringLiteral("dismiss_study_difficulty_hint"), {subject}, cycleWrite(dismissHint));
    // The id is optional because its absence is what asks for a new topic. The clear flags are
    // separate parameters since a blank note or a missing link means no change.
    catalogue.addProcedure(QStringLiteral("upsert_study_group_topic"),
                           structureParams({"p_id", "p_size", "p_priority", "p_note", "p_link_url", "p_clear_note", "p_clear_link"},
                                    {subject, {QStringLiteral("p_name")}}),
                           cycleWrite(upsertTopic));
    catalogue.addProcedure(QStringLiteral("bulk_add_study_group_topics"), structureParams({"p_size", "p_priority"}, {subject, {QStringLiteral("p_names")}}),
                           cycleWrite(bulkAddTopics));
    catalogue.addProcedure(QStringLiteral("delete_study_group_topic"), {id}, cycleWrite(deleteTopic));
    catalogue.addProcedure(QStringLiteral("set_study_topic_state"), {{QStringLiteral("p_topic_id")}, {QStringLiteral("p_action")}},
                           cycleWrite(setTopicState));
    catalogue.addProcedure(QStringLiteral("reorder_study_cycle_nodes"), {{QStringLiteral("p_kind")}, {QStringLiteral("p_ids")}},
                           cycleWrite(reorderNodes));
}

} // namespace kelvra::backend::cycle
