// The student's time: preferences, study windows, flexible availability, today's
// override, fixed commitments, the mock-exam event, and the round's reset.

#include "local_backend/rpc/study_cycle_build.h"
#include "local_backend/rpc/study_cycle_plan.h"
#include "local_backend/rpc/study_cycle_procedures.h"

namespace kelvra::backend::cycle {

namespace {

// A changed or removed commitment's pending blocks go; the rebuild makes them anew.
void dropCommitmentBlocks(Database &db, const QString &uid, const QString &commitmentId)
{
    // The subquery limits the delete to rounds whose closed_at is null, and the status test spares
    // blocks that are no longer pending, so recorded study survives an edit to the commitment.
    db.exec(QStringLiteral("DELETE FROM study_blocks WHERE user_id = ? AND commitment_id = ? AND status = 'pending' AND round_id IN "
                           "(SELECT id FROM study_rounds WHERE user_id = ? AND closed_at IS NULL)"), {uid, commitmentId, uid});
}

// An unknown or absent frequency is stored as weekly and raises no error, unlike an unknown
// intent, which setCommitment rejects. Both commitments and exam events take their frequency
// through here.
QString frequencyParam(const Json &params)
{
    const QString f = textParam(params, "p_frequency").value_or(QStringLiteral("weekly"));
    return f == QLatin1String("biweekly") || f == QLatin1String("monthly") || f == QLatin1String("auto") ? f : QStringLiteral("weekly");
}

// Works as a patch: a parameter that is absent leaves its column alone. Values are either clamped
// into range or rejected with an error code, depending on the field, and each accepted one is
// written by its own UPDATE.
Json setPreferences(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    Database &db = call.db;
    ensurePrefs(db, uid);
    // A column name cannot be bound as a parameter, so it is spliced into the SQL text. Pass only
    // literals from this function as the column; the value itself is bound.
    auto set = [&](const char *column, const QVariant &value) {
        db.exec(QStringLiteral("UPDATE study_cycle_preferences SET %1 = ? WHERE user_id = ?").arg(QLatin1String(column)), {value, uid});
    };
    // Collects whether any setting that calls for a new plan was given. Reminder settings, the
    // timer goal and the day start do not raise it, so a call with only those saves without a
    // rebuild.
    bool shapes = false;
    // The type test makes a null or non-boolean value count as not given, instead of being read as
    // a choice to switch the reminder off.
    if (p.contains("p_reminder_enabled") && p["p_reminder_enabled"].is_boolean())
        set("reminder_enabled", boolParam(p, "p_reminder_enabled") ? 1 : 0);
    // Out-of-range hours are pulled in, not refused: 0 is stored as 1 and 30 as 23. The clamp runs
    // on 64 bits before the cast, so a huge number cannot wrap into a valid hour.
    if (const auto h = intParam(p, "p_reminder_hour", "invalid_value"))
        set("reminder_hour", int(std::clamp<qint64>(*h, 1, 23)));
    // Any text other than "fixed" is stored as before_window, so the column holds one of two known
    // values.
    if (const auto m = textParam(p, "p_reminder_mode"))
        set("reminder_mode", *m == QLatin1String("fixed") ? QStringLiteral("fixed") : QStringLiteral("before_window"));
    if (p.contains("p_sync_timer_goal") && p["p_sync_timer_goal"].is_boolean())
        set("sync_timer_goal", boolParam(p, "p_sync_timer_goal") ? 1 : 0);
    if (const auto b = intParam(p, "p_block_minutes", "invalid_block_minutes")) {
        if (!validBlockMinutes(*b))
            throw RpcError(QStringLiteral("invalid_block_minutes"));
        set("block_minutes", *b);
        shapes = true;
    }
    // Both ends are allowed: 0 means no break and 60 is the longest, while 61 is refused, not
    // shortened.
    if (const auto b = intParam(p, "p_break_minutes", "invalid_minutes")) {
        if (*b < 0 || *b > 60)
            throw RpcError(QStringLiteral("invalid_minutes"));
        set("break_minutes", *b);
        shapes = true;
    }
    // Minutes of one day, so 1439 is 23:59 and a given 1440 is stored as 1439.
    if (const auto d = intParam(p, "p_day_start_minute", "invalid_minutes"))
        set("day_start_minute", int(std::clamp<qint64>(*d, 0, 1439)));
    // Only these four lengths exist. A value between them, such as 25, is refused and not rounded
    // to a neighbour.
    if (const auto r = intParam(p, "p_review_minutes", "invalid_review_minutes")) {
        if (*r != 10 && *r != 15 && *r != 20 && *r != 30)
            throw RpcError(QStringLiteral("invalid_review_minutes"));
        set("review_minutes", *r);
        shapes = true;
    }
    if (const auto s = intParam(p, "p_session_group_blocks", "invalid_value")) {
        set("session_group_blocks", int(std::clamp<qint64>(*s, 1, 4)));
        shapes = true;
    }
    if (p.contains("p_flexible_schedule") && p["p_flexible_schedule"].is_boolean()) {
        set("flexible_schedule", boolParam(p, "p_flexible_schedule") ? 1 : 0);
        shapes = true;
    }
    // Runs once, after all the columns are written, so the new plan sees the complete set of
    // changes and not a mix of old and new values.
    if (shapes)
        rebuildRound(db, uid, call.now);
    return nullptr;
}

// The caller's save has already run when this body starts, because it is evaluated as the fit
// argument. The rebuild therefore works on the new times, and the cycle is loaded only afterwards
// so that the weekly pool in the reply matches what was saved.
Json fitReply(Database &db, const QString &uid, const QDateTime &now, const BlockFit &fit)
{
    rebuildRound(db, uid, now);
    const Cycle c = loadCycle(db, uid, now);
    return Json{{"block_adjusted_from", fit.adjustedFrom ? Json(*fit.adjustedFrom) : Json(nullptr)},
                {"block_minutes", fit.blockMinutes}, {"pool_minutes_week", c.poolMinutesWeek()}};
}

// Reads one integer of a day entry, which must be an object. A missing key, a null or a fraction
// throws invalid_window, also when the entry belongs to the availability call.
int dayInt(const Json &day, const char *key)
{
    const Json &v = day.value(key, Json());
    if (!v.is_number_integer())
        throw RpcError(QStringLiteral("invalid_window"));
    // Clamping before the cast keeps bad values bad: 4294967297 would narrow to 1 and pass for a
    // weekday, but becomes 100000 here, and -5 becomes -1. Both still fail a range check of 0 to
    // 6.
    return int(std::clamp<qint64>(v.get<qint64>(), -1, 100000));
}

// Checks only the form of the list, that each entry is an object with whole numbers; the windows
// go to saveWindows as read. An empty array is accepted and means a week with no windows.
Json saveWindowsProc(RpcCall &call, const QString &uid)
{
    const Json &days = call.params.value("p_days", Json());
    if (!days.is_array())
        throw RpcError(QStringLiteral("invalid_window"));
    std::vector<Window> windows;
    for (const Json &d : days) {
        if (!d.is_object())
            throw RpcError(QStringLiteral("invalid_window"));
        windows.push_back({dayInt(d, "weekday"), dayInt(d, "start_minute"), dayInt(d, "end_minute"), readString(d, "label")});
    }
    // The timer goal follows the new windows unless the caller says otherwise: leaving the flag
    // out counts as true.
    const bool sync = !call.params.contains("p_sync_timer_goal") || boolParam(call.params, "p_sync_timer_goal");
    return fitReply(call.db, uid, call.now, saveWindows(call.db, uid, windows, sync));
}

// The list describes the whole week. A weekday left out is passed on as 0 minutes, and when a
// weekday appears twice the later entry wins, so 60 and then 90 for day 1 gives 90.
Json saveAvailabilityProc(RpcCall &call, const QString &uid)
{
    const Json &days = call.params.value("p_days", Json());
    if (!days.is_array())
        throw RpcError(QStringLiteral("invalid_minutes"));
    int minutes[7] = {0, 0, 0, 0, 0, 0, 0};
    for (const Json &d : days) {
        if (!d.is_object())
            throw RpcError(QStringLiteral("invalid_minutes"));
        const int weekday = dayInt(d, "weekday");
        // Must come before the array write below, as the weekday is used as its index and dayInt
        // can return anything from -1 to 100000.
        if (weekday < 0 || weekday > 6)
            throw RpcError(QStringLiteral("invalid_window"));
        minutes[weekday] = dayInt(d, "minutes");
    }
    const bool sync = !call.params.contains("p_sync_timer_goal") || boolParam(call.params, "p_sync_timer_goal");
    return fitReply(call.db, uid, call.now, saveAvailability(call.db, uid, minutes, sync));
}

// Null clears the override; 0 means no study today. It holds for the study day it was set on.
Json setTodayMinutes(RpcCall &call, const QString &uid)
{
    const auto minutes = intParam(call.params, "p_minutes");
    // The first test is on whether a value was given, so 0 passes as a real choice and is not
    // confused with null. The upper end, 1440, is a full day.
    if (minutes && (*minutes < 0 || *minutes > 1440))
        throw RpcError(QStringLiteral("invalid_minutes"));
    ensurePrefs(call.db, uid);
    // An empty QVariant binds SQL NULL, which is how the override is cleared. The date comes from
    // StudyClock and not from the calendar date of call.now, since the override belongs to a study
    // day.
    call.db.exec(QStringLiteral("UPDATE study_cycle_preferences SET today_minutes = ?, today_date = ? WHERE user_id = ?"),
                 {minutes ? QVariant(*minutes) : QVariant(), StudyClock::at(call.now).today.toString(Qt::ISODate), uid});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

// Creates or updates, with subject and weekday as the key. Sending Monday again with 90 minutes
// changes the Monday row, while sending Tuesday adds a second commitment and leaves Monday in
// place.
Json setCommitment(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    Database &db = call.db;
    // The parameters are read through a const reference, where operator[] needs the key to exist;
    // p_subject_id is in the list of required names at registration.
    const Json s = ownedSubject(db, uid, p["p_subject_id"]);
    // The hidden exam subject is answered as if it did not exist. Its weekly slot is written by
    // setExamEvent, which has other limits and keeps one row per group.
    if (readInt(s, "is_exam"))
        throw RpcError(QStringLiteral("subject_not_found"));
    const auto weekday = intParam(p, "p_weekday", "invalid_commitment");
    const auto minutes = intParam(p, "p_minutes", "invalid_commitment");
    if (!weekday || *weekday < 0 || *weekday > 6 || !minutes || *minutes < 15 || *minutes > 240)
        throw RpcError(QStringLiteral("invalid_commitment"));
    const QString intent = textParam(p, "p_intent").value_or(QStringLiteral("questoes"));
    if (!validIntent(intent))
        throw RpcError(QStringLiteral("invalid_intent"));
    const QString subjectId = readString(s, "id");
    // No user filter is needed, as ownedSubject has already tied the subject to this student. The
    // is_exam test keeps exam events out of the match.
    const auto existing = db.one(QStringLiteral("SELECT id FROM study_commitments WHERE subject_id = ? AND weekday = ? AND is_exam = 0"),
                                 {subjectId, *weekday});
    if (existing) {
        // The row keeps its id, so blocks already studied still point to it. Its pending blocks
        // are dropped next, before the rebuild, because they carry the old minutes and intent.
        db.exec(QStringLiteral("UPDATE study_commitments SET minutes = ?, intent = ?, frequency = ? WHERE id = ?"),
                {*minutes, intent, frequencyParam(p), readString(*existing, "id")});
        dropCommitmentBlocks(db, uid, readString(*existing, "id"));
    } else {
        // The limit is tested only when a row would be added, so a student who has reached it can
        // still edit existing commitments. Exam events do not count towards it.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM study_commitments WHERE user_id = ? AND is_exam = 0"), {uid}).toLongLong()
            >= kMaxCommitments)
            throw RpcError(QStringLiteral("commitment_limit_reached"));
        db.exec(QStringLiteral("INSERT INTO study_commitments(id, user_id, group_id, subject_id, weekday, minutes, intent, frequency) "
                               "VALUES (?,?,?,?,?,?,?,?)"),
                {newId(), uid, readString(s, "group_id"), subjectId, *weekday, *minutes, intent, frequencyParam(p)});
    }
    rebuildRound(db, uid, call.now);
    return nullptr;
}

Json deleteCommitment(RpcCall &call, const QString &uid)
{
    const Json &id = call.params["p_id"];
    // An id that is not text, one that is unknown and one owned by another student all end in the
    // same forbidden error, so the reply does not tell them apart. The query has no is_exam test,
    // so an exam event can be deleted here too.
    const auto row = id.is_string()
        ? call.db.one(QStringLiteral("SELECT id FROM study_commitments WHERE id = ? AND user_id = ?"),
                      {QString::fromStdString(id.get<std::string>()), uid})
        : std::nullopt;
    if (!row)
        throw RpcError(QStringLiteral("forbidden"));
    // The rebuild must follow both deletes: run earlier, it would still find the commitment and
    // plan blocks for it again.
    dropCommitmentBlocks(call.db, uid, readString(*row, "id"));
    call.db.exec(QStringLiteral("DELETE FROM study_commitments WHERE id = ?"), {readString(*row, "id")});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

// The group's hidden mock-exam subject, made with its implicit topic the first time.
QString examSubjectOf(Database &db, const QString &uid, const QString &groupId)
{
    if (const auto s = db.one(QStringLiteral("SELECT id FROM study_subjects WHERE group_id = ? AND is_exam = 1"), {groupId}))
        return readString(*s, "id");
    // The subject's id is made first because the topic row below refers to it.
    const QString id = newId();
    db.exec(QStringLiteral("INSERT INTO study_subjects(id, user_id, group_id, name, is_exam, display_order) VALUES (?,?,?,?,1,999)"),
            {id, uid, groupId, QStringLiteral("Simulado")});
    db.exec(QStringLiteral("INSERT INTO study_topics(id, user_id, subject_id, name, is_implicit, display_order) VALUES (?,?,?,?,1,-1)"),
            {newId(), uid, id, QStringLiteral("Simulado")});
    return id;
}

// Shared by the two exam calls so that they accept the same range. A missing value is an error
// here, and the 600-minute ceiling is higher than the 240 of an ordinary commitment.
qint64 examMinutesParam(const Json &params)
{
    const auto minutes = intParam(params, "p_minutes", "invalid_exam_minutes");
    if (!minutes || *minutes < 15 || *minutes > 600)
        throw RpcError(QStringLiteral("invalid_exam_minutes"));
    return *minutes;
}

// Sets the group's exam length outright, replacing any earlier value, and makes sure the exam
// subject exists before the rebuild. It does not create or change a weekly event.
Json setExamMinutes(RpcCall &call, const QString &uid)
{
    const QString groupId = readString(ownedGroup(call.db, uid, call.params["p_group_id"]), "id");
    const qint64 minutes = examMinutesParam(call.params);
    (void)examSubjectOf(call.db, uid, groupId);
    call.db.exec(QStringLiteral("UPDATE study_groups SET exam_minutes = ? WHERE id = ?"), {minutes, groupId});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

// A group has at most one exam event, so a new weekday moves the event instead of adding another.
// The weekday and minutes are checked before the old row is deleted, so a bad value cannot cost
// the student the existing event.
Json setExamEvent(RpcCall &call, const QString &uid)
{
    const Json &p = call.params;
    const QString groupId = readString(ownedGroup(call.db, uid, p["p_group_id"]), "id");
    const auto weekday = intParam(p, "p_weekday", "invalid_commitment");
    if (!weekday || *weekday < 0 || *weekday > 6)
        throw RpcError(QStringLiteral("invalid_commitment"));
    const qint64 minutes = examMinutesParam(p);
    const QString subjectId = examSubjectOf(call.db, uid, groupId);
    call.db.exec(QStringLiteral("DELETE FROM study_commitments WHERE group_id = ? AND is_exam = 1"), {groupId});
    call.db.exec(QStringLiteral("INSERT INTO study_commitments(id, user_id, group_id, subject_id, weekday, minutes, intent, frequency, is_exam) "
                                "VALUES (?,?,?,?,?,?,'simulado',?,1)"),
                 {newId(), uid, groupId, subjectId, *weekday, minutes, frequencyParam(p)});
    // Fills in the exam length only where none is set: a group at 180 stays at 180 when a
    // 240-minute event is saved, and a group with null takes 240.
    call.db.exec(QStringLiteral("UPDATE study_groups SET exam_minutes = coalesce(exam_minutes, ?) WHERE id = ?"), {minutes, groupId});
    rebuildRound(call.db, uid, call.now);
    return nullptr;
}

Json resetRoundProc(RpcCall &call, const QString &uid)
{
    resetRound(call.db, uid, call.now, textParam(call.params, "p_mode").value_or(QString()));
    return nullptr;
}

} // namespace

// Each handler is wrapped in cycleWrite, so its body can count on a known user, a demo cycle
// already built and a preferences row. The version is bumped only after the body returns, so a
// body that throws never reaches that step.
void registerCycleSchedule(ApiCatalogue &catalogue)
{
    // Appends the optional names, marked false, after the required ones. The required list is
    // taken by value, so it can be extended and returned.
    auto withOptional = [](std::initializer_list<const char *> names, std::vector<RpcParam> required = {}) {
        for (const char *n : names)
            required.push_back({QLatin1String(n), false});
        return required;
    };
    catalogue.addProcedure(QStringLiteral("set_study_cycle_preferences"),
                           withOptional({"p_reminder_enabled", "p_reminder_hour", "p_sync_timer_goal", "p_block_minutes", "p_break_minutes",
                                     "p_day_start_minute", "p_review_minutes", "p_session_group_blocks", "p_reminder_mode",
                                     "p_flexible_schedule"}),
                           cycleWrite(setPreferences));
    catalogue.addProcedure(QStringLiteral("set_study_windows_bulk"), withOptional({"p_sync_timer_goal"}, {{QStringLiteral("p_days")}}),
                           cycleWrite(saveWindowsProc));
    catalogue.addProcedure(QStringLiteral("set_study_availability_bulk"), withOptional({"p_sync_timer_goal"}, {{QStringLiteral("p_days")}}),
                           cycleWrite(saveAvailabilityProc));
    catalogue.addProcedure(QStringLiteral("set_study_today_minutes"), withOptional({"p_minutes"}), cycleWrite(setTodayMinutes));
    catalogue.addProcedure(QStringLiteral("set_study_commitment"),
                           withOptional({"p_intent", "p_frequency"}, {{QStringLiteral("p_subject_id")}, {QStringLiteral("p_weekday")},
                                                                  {QStringLiteral("p_minutes")}}),
                           cycleWrite(setCommitment));
    catalogue.addProcedure(QStringLiteral("delete_study_commitment"), {{QStringLiteral("p_id")}}, cycleWrite(deleteCommitment));
    catalogue.addProcedure(QStringLiteral("set_study_group_exam_minutes"), {{QStringLiteral("p_group_id")}, {QStringLiteral("p_minutes")}},
                           cycleWrite(setExamMinutes));
    catalogue.addProcedure(QStringLiteral("set_study_exam_event"),
                           withOptional({"p_frequency"}, {{QStringLiteral("p_group_id")}, {QStringLiteral("p_weekday")}, {QStringLiteral("p_minutes")}}),
                           cycleWrite(setExamEvent));
    catalogue.addProcedure(QStringLiteral("reset_study_round"), {{QStringLiteral("p_mode")}}, cycleWrite(resetRoundProc));
}

} // namespace kelvra::backend::cycle
