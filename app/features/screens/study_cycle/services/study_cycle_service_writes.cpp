// The cycle service's writes: one engine procedure each, through the guarded call, then
// the reload of what the change can affect (state: the state with force; blocks: the
// round's blocks and today's agenda together). The engine rebuilds the open round on every
// change of a group, subject or topic (names and colours travel in the blocks too), so
// those reload the blocks after the state; only a list tick and a dismissed hint leave the
// round alone. Credits also drop the dashboard's snapshots. A refused or failed procedure
// reloads nothing. Keys sent "only when given" are left out otherwise; a none sent is a JSON null.
// Each public write builds its parameters as a plain function and hands them, by value,
// to one of the coroutines at the end of this file.

#include "features/screens/study_cycle/services/study_cycle_service.h"

#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "core/user/streak/streak_service.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/services/study_cycle_calls.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "core/services/achievements/achievement_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <stdexcept>

namespace kelvra {

namespace {

// Turns an optional field into a JSON value that is always sent: 6 stays 6, an empty QString stays
// an empty string, and a none becomes null. Enums and dates have their own helpers below, because
// they need a chosen text or value.
template<typename T>
Json cycleOrNull(const std::optional<T> &value)
{
    if (!value)
        return Json();
    return Json(*value);
}

// A date from its own year, month and day fields.
Json cycleDateOnly(const std::optional<QDate> &date)
{
    if (!date)
        return Json();
    // Month and day are zero-padded. A QDate holds neither time nor zone, so the day cannot shift
    // on the way as it could with a QDateTime. A none has already gone out as null above.
    return Json(date->toString(QStringLiteral("yyyy-MM-dd")));
}

Json cycleSizeOrNull(const std::optional<TopicSize> &size)
{
    if (!size)
        return Json();
    // Sends the value topicSizeValue gives instead of the enum itself, which cycleOrNull would
    // hand straight to Json.
    return Json(topicSizeValue(*size));
}

Json cyclePriorityOrNull(const std::optional<TopicPriority> &priority)
{
    if (!priority)
        return Json();
    return Json(topicPriorityValue(*priority));
}

Json cycleIdsJson(const QStringList &ids)
{
    // Starts as an explicit array, because a default Json is null: an empty list must go out as []
    // and not as null. Order and duplicates are kept. Topic names and library tags use this too,
    // not only ids.
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id);
    return list;
}

// Lets callers look up keys without testing the type first: a null, array or number becomes {},
// and an object passes through unchanged. It takes the reply by value so that callers can move it
// in.
Json cycleObjectOrEmpty(Json reply)
{
    if (!reply.is_object())
        return Json::object();
    return reply;
}

// Writes whose reply must name the new row fail, as a type error, when it does not.
QString cycleRequiredId(const Json &reply, const QString &procedure)
{
    // The tests run left to right, so contains and at are reached only on an object. A numeric or
    // null id counts as missing, and the error names the procedure whose reply lacked it.
    if (!reply.is_object() || !reply.contains("id") || !reply.at("id").is_string())
        throw std::runtime_error(QString(procedure + QStringLiteral(": the reply carries no id")).toStdString());
    return reply.at("id").get<QString>();
}

// An integer from a number (truncated); none for anything else.
std::optional<int> cycleTruncatedInt(const Json &object, const char *key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    // A missing key, a null and a number written as a string all end here as none, so a caller can
    // tell an absent value from a real 0.
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    // The cast cuts towards zero instead of rounding: 44.9 gives 44. Whole numbers take the branch
    // below and never pass through a double.
    if (it->is_number_float())
        return int(it->get<double>());
    return int(it->get<qint64>());
}

// The parameters of the writes that name a block and nothing else: undo, skip, unskip and split.
Json cycleBlockParam(const QString &blockId)
{
    return Json{{"p_block_id", blockId}};
}

} // namespace

// ---- refreshes ----

QCoro::Task<> StudyCycleService::refreshAfterWrite()
{
    // Forgotten even though the read is forced. A failed read answers the held state, and with the
    // old time still set, later unforced reads could go on serving the state from before the write
    // until its 5 minutes ran out.
    m_stateFetchedAt = {};
    (void)co_await getState(true);
}

QCoro::Task<> StudyCycleService::refreshBlocks()
{
    // Both times go before either read starts, for the same reason as in refreshAfterWrite: if one
    // of the reads fails, the next ordinary read of that value asks the engine again.
    m_blocksFetchedAt = {};
    m_todayFetchedAt = {};
    // A QCoro task starts running when it is called, so both requests are under way before the
    // first co_await. Awaiting each call directly would run them one after the other.
    auto blocks = getWeekBlocks(true);
    auto today = getToday(true);
    (void)co_await blocks;
    (void)co_await today;
}

void StudyCycleService::refreshStateInBackground()
{
    // The caller goes on without waiting. Whoever needs the new state learns of it through
    // stateChanged once the reload publishes it.
    fireAndForget(refreshAfterWrite(), "study cycle state refresh");
}

QCoro::Task<> StudyCycleService::refresh(Refresh what)
{
    switch (what) {
    case Refresh::nothing: break;
    case Refresh::state: co_await refreshAfterWrite(); break;
    case Refresh::stateThenBlocks:
        // The state read has ended before the blocks are asked for, so a changed state is
        // published ahead of the blocks and agenda that belong to it. The write's caller resumes
        // only after both steps.
        co_await refreshAfterWrite();
        co_await refreshBlocks();
        break;
    case Refresh::blocks: co_await refreshBlocks(); break;
    }
}

// ---- round and groups ----

QCoro::Task<> StudyCycleService::resetRound(QString mode)
{
    // The public writes are not coroutines: they return the task of the helper they call. The
    // helper owns its copies of the name and parameters, so nothing refers back to this function's
    // locals after it returns.
    return writeOnly(QStringLiteral("reset_study_round"), Json{{"p_mode", mode}}, Refresh::stateThenBlocks);
}

QCoro::Task<QString> StudyCycleService::createGroup(NewGroup g)
{
    Json params = Json::object();
    params["p_label"] = g.label;
    params["p_focus_kind"] = g.focusKind;
    params["p_focus_olympiad_id"] = cycleOrNull(g.focusOlympiadId);
    params["p_icon_name"] = g.iconName;
    params["p_color_hex"] = g.colorHex;
    params["p_weight"] = g.weight;
    params["p_target_date"] = cycleDateOnly(g.targetDate);
    params["p_mode"] = studyGroupModeWire(g.mode);
    // The caller gets the new group's id only after the state and blocks have been reloaded, so it
    // can look the group up at once if those reads succeeded.
    return writeForId(QStringLiteral("create_study_group"), std::move(params), Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::updateGroup(QString groupId, GroupChanges c)
{
    Json params = Json::object();
    params["p_group_id"] = groupId;
    params["p_label"] = cycleOrNull(c.label);
    params["p_icon_name"] = cycleOrNull(c.iconName);
    params["p_color_hex"] = cycleOrNull(c.colorHex);
    params["p_weight"] = cycleOrNull(c.weight);
    params["p_target_date"] = cycleDateOnly(c.targetDate);
    // A null date already means "leave it as it is", so it cannot also mean "remove it". This flag
    // carries the removal and is sent even when false.
    params["p_clear_target_date"] = c.clearTargetDate;
    // The key is present either way: null keeps the mode, and a given mode replaces the null on
    // the next lines.
    params["p_mode"] = nullptr;
    if (c.mode)
        params["p_mode"] = studyGroupModeWire(*c.mode);
    return writeOnly(QStringLiteral("update_study_group"), std::move(params), Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setGroupActive(QString groupId, bool active)
{
    return writeOnly(QStringLiteral("set_study_group_active"), Json{{"p_group_id", groupId}, {"p_active", active}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setGroupStage(QString groupId, int stage)
{
    return writeOnly(QStringLiteral("set_study_group_stage"), Json{{"p_group_id", groupId}, {"p_stage", stage}},
                     Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setGroupPhaseMode(QString groupId, bool phasesOn)
{
    // The switch becomes one of two words, true giving "auto" and false giving "off". No other
    // mode can be asked for through this method.
    return writeOnly(QStringLiteral("set_study_group_phase_mode"),
                     Json{{"p_group_id", groupId}, {"p_mode", phasesOn ? "auto" : "off"}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::deleteGroup(QString groupId)
{
    return writeOnly(QStringLiteral("delete_study_group"), Json{{"p_group_id", groupId}}, Refresh::stateThenBlocks);
}

// ---- subjects and topics ----

QCoro::Task<QString> StudyCycleService::upsertSubject(SubjectFields s)
{
    Json params = Json::object();
    params["p_group_id"] = s.groupId;
    params["p_name"] = s.name;
    params["p_id"] = cycleOrNull(s.id);
    params["p_weight"] = cycleOrNull(s.weight);
    params["p_difficulty"] = cycleOrNull(s.difficulty);
    params["p_sessions_per_round"] = cycleOrNull(s.sessionsPerRound);
    // Fixed at false, so this method never asks for the sessions count to be cleared. A none in
    // sessionsPerRound goes out as a plain null.
    params["p_clear_sessions"] = false;
    // Unlike the keys above, the two block length keys are left out when not wanted. With
    // blockMinutes 45 and no clearing, p_block_minutes is 45 and p_clear_block_minutes is absent.
    // If both are set, both are sent; nothing here chooses between them.
    if (s.blockMinutes)
        params["p_block_minutes"] = *s.blockMinutes;
    if (s.clearBlockMinutes)
        params["p_clear_block_minutes"] = true;
    return writeForId(QStringLiteral("upsert_study_group_subject"), std::move(params), Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::deleteSubject(QString id)
{
    return writeOnly(QStringLiteral("delete_study_group_subject"), Json{{"p_id", id}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setSubjectLock(QString subjectId, std::optional<int> weeklyMinutes)
{
    // A none lock travels as null, which is not the same as a lock of 0 minutes: that one is sent
    // as 0.
    return writeOnly(QStringLiteral("set_study_subject_lock"), Json{{"p_subject_id", subjectId}, {"p_minutes", cycleOrNull(weeklyMinutes)}},
                     Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setSubjectSecondPhase(QString subjectId, bool secondPhase)
{
    // The flag maps to two numbers only, true to 2 and false to 0. A 1 is never sent from here.
    return writeOnly(QStringLiteral("set_study_subject_exam_phase"), Json{{"p_subject_id", subjectId}, {"p_phase", secondPhase ? 2 : 0}},
                     Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::dismissDifficultyHint(QString subjectId)
{
    return writeOnly(QStringLiteral("dismiss_study_difficulty_hint"), Json{{"p_subject_id", subjectId}}, Refresh::state);
}

QCoro::Task<QString> StudyCycleService::upsertTopic(TopicFields t)
{
    Json params = Json::object();
    params["p_subject_id"] = t.subjectId;
    params["p_name"] = t.name;
    params["p_id"] = cycleOrNull(t.id);
    params["p_size"] = cycleSizeOrNull(t.size);
    params["p_priority"] = cyclePriorityOrNull(t.priority);
    params["p_note"] = cycleOrNull(t.note);
    params["p_link_url"] = cycleOrNull(t.linkUrl);
    // A note that was not given and a note to be removed would both be null, so these flags tell
    // them apart, for the link as well. They are sent on every call, also when false.
    params["p_clear_note"] = t.clearNote;
    params["p_clear_link"] = t.clearLink;
    return writeForId(QStringLiteral("upsert_study_group_topic"), std::move(params), Refresh::stateThenBlocks);
}

QCoro::Task<Json> StudyCycleService::bulkAddTopics(QString subjectId, QStringList names, std::optional<TopicSize> size,
                                                   std::optional<TopicPriority> priority)
{
    QStringList kept;
    // as_const keeps the loop from detaching the shared Qt list. The names " Algebra ", "" and "
    // " leave just "Algebra". Order is kept, and so are repeated names, since nothing here
    // compares them.
    for (const QString &name : std::as_const(names))
        if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
            kept << trimmed;
    Json params = Json::object();
    params["p_subject_id"] = subjectId;
    params["p_names"] = cycleIdsJson(kept);
    params["p_size"] = cycleSizeOrNull(size);
    params["p_priority"] = cyclePriorityOrNull(priority);
    // Nothing left to add: the answer of an empty addition, without a call.
    return writeForObject(kept.isEmpty() ? QString() : QStringLiteral("bulk_add_study_group_topics"), std::move(params),
                          Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::deleteTopic(QString id)
{
    return writeOnly(QStringLiteral("delete_study_group_topic"), Json{{"p_id", id}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setTopicState(QString topicId, QString action)
{
    // Ticking a topic off (lista groups) leaves the round as it is.
    const bool tick = action == QLatin1String("done") || action == QLatin1String("undone");
    // Only the exact words "done" and "undone" count as a tick. Any other action takes the longer
    // reload, so a new action added later cannot leave the held round behind by default.
    return writeOnly(QStringLiteral("set_study_topic_state"), Json{{"p_topic_id", topicId}, {"p_action", action}},
                     tick ? Refresh::state : Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::reorder(QStringList ids, QString kind)
{
    // With no ids the name is empty and writeOnly returns before any call or reload; the
    // parameters built here are simply dropped.
    return writeOnly(ids.isEmpty() ? QString() : QStringLiteral("reorder_study_cycle_nodes"),
                     Json{{"p_kind", kind}, {"p_ids", cycleIdsJson(ids)}}, Refresh::stateThenBlocks);
}

// ---- schedule ----

QCoro::Task<> StudyCycleService::setCommitment(QString subjectId, int weekday, int minutes, BlockIntent intent,
                                               CommitmentFrequency frequency)
{
    Json params = Json::object();
    params["p_subject_id"] = subjectId;
    params["p_weekday"] = weekday;
    params["p_minutes"] = minutes;
    params["p_intent"] = blockIntentWire(intent);
    params["p_frequency"] = commitmentFrequencyWire(frequency);
    return writeOnly(QStringLiteral("set_study_commitment"), std::move(params), Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::deleteCommitment(QString id)
{
    return writeOnly(QStringLiteral("delete_study_commitment"), Json{{"p_id", id}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setExamEvent(QString groupId, int weekday, int minutes, CommitmentFrequency frequency)
{
    Json event = Json::object();
    event["p_group_id"] = groupId;
    event["p_weekday"] = weekday;
    event["p_minutes"] = minutes;
    event["p_frequency"] = commitmentFrequencyWire(frequency);
    // The group and minutes go into both objects because two procedures need them. With 240
    // minutes, the first call carries the group and 240, the second the same two plus weekday and
    // frequency.
    return examEventWrites(Json{{"p_group_id", groupId}, {"p_minutes", minutes}}, std::move(event));
}

QCoro::Task<> StudyCycleService::setPreferences(PreferenceChanges c)
{
    Json params = Json::object();
    params["p_reminder_enabled"] = cycleOrNull(c.reminderEnabled);
    params["p_reminder_hour"] = cycleOrNull(c.reminderHour);
    params["p_sync_timer_goal"] = cycleOrNull(c.syncTimerGoal);
    params["p_block_minutes"] = cycleOrNull(c.blockMinutes);
    params["p_break_minutes"] = cycleOrNull(c.breakMinutes);
    params["p_day_start_minute"] = nullptr; // the engine keeps its own day start
    params["p_review_minutes"] = cycleOrNull(c.reviewMinutes);
    params["p_session_group_blocks"] = cycleOrNull(c.sessionGroupBlocks);
    params["p_reminder_mode"] = cycleOrNull(c.reminderMode);
    params["p_flexible_schedule"] = cycleOrNull(c.flexibleSchedule);
    // Only the preferences that shape blocks change the round.
    const bool shapesBlocks = c.blockMinutes || c.breakMinutes || c.sessionGroupBlocks || c.flexibleSchedule;
    // The test above asks whether each optional holds a value, not what the value is: setting
    // flexibleSchedule to false still reloads the blocks, while a new reminderHour alone reloads
    // just the state.
    return writeOnly(QStringLiteral("set_study_cycle_preferences"), std::move(params),
                     shapesBlocks ? Refresh::stateThenBlocks : Refresh::state);
}

QCoro::Task<int> StudyCycleService::setWindows(QList<StudyWindow> windows, bool syncTimerGoal)
{
    Json days = Json::array();
    for (const StudyWindow &w : std::as_const(windows))
        days.push_back(w.toJson());
    // The list is used twice: as p_days for the engine, and moved whole into scheduleWrite, which
    // publishes it once the engine has accepted it. The days must be built first, because the move
    // gives the list away.
    return scheduleWrite(QStringLiteral("set_study_windows_bulk"), Json{{"p_days", std::move(days)}, {"p_sync_timer_goal", syncTimerGoal}},
                         std::move(windows), syncTimerGoal);
}

QCoro::Task<int> StudyCycleService::setAvailability(QList<StudyAvailabilityDay> days, bool syncTimerGoal)
{
    Json list = Json::array();
    for (const StudyAvailabilityDay &d : std::as_const(days))
        list.push_back(d.toJson());
    // Availability days are not study windows, so there is no list to publish. The none makes
    // scheduleWrite skip both that step and the reload of the blocks.
    return scheduleWrite(QStringLiteral("set_study_availability_bulk"), Json{{"p_days", std::move(list)}, {"p_sync_timer_goal", syncTimerGoal}},
                         std::nullopt, syncTimerGoal);
}

void StudyCycleService::noteBlockFit(const Json &reply)
{
    if (!reply.is_object())
        return;
    // Both numbers must be there and differ to make a fit: 50 and 45 are kept as from 50 to 45.
    // Otherwise the branch below drops a fit still waiting from an earlier save, so
    // consumeBlockFit does not report it for this one.
    const std::optional<int> from = cycleTruncatedInt(reply, "block_adjusted_from");
    const std::optional<int> to = cycleTruncatedInt(reply, "block_minutes");
    if (from && to && *from != *to)
        m_blockFit = StudyBlockFit{*from, *to};
    else
        m_blockFit.reset();
}

QCoro::Task<> StudyCycleService::setTodayMinutes(std::optional<int> minutes)
{
    return writeOnly(QStringLiteral("set_study_today_minutes"), Json{{"p_minutes", cycleOrNull(minutes)}}, Refresh::stateThenBlocks);
}

// ---- blocks, credits and check-ins ----

QCoro::Task<StudyCreditResult> StudyCycleService::completeBlock(QString blockId)
{
    // The null minutes mean that no duration is given from here. The true asks creditWrite to wait
    // for the blocks and agenda and leave the state to the background.
    return creditWrite(QStringLiteral("complete_study_block"), Json{{"p_block_id", blockId}, {"p_minutes", nullptr}}, true);
}

QCoro::Task<> StudyCycleService::undoComplete(QString blockId)
{
    return writeThenStateInBackground(QStringLiteral("undo_complete_study_block"), cycleBlockParam(blockId));
}

QCoro::Task<Json> StudyCycleService::skipBlock(QString blockId)
{
    return writeForObject(QStringLiteral("skip_study_block"), cycleBlockParam(blockId), Refresh::blocks);
}

QCoro::Task<Json> StudyCycleService::unskipBlock(QString blockId)
{
    return writeForObject(QStringLiteral("unskip_study_block"), cycleBlockParam(blockId), Refresh::blocks);
}

QCoro::Task<> StudyCycleService::setBlockStatus(QString blockId)
{
    // Narrower than its name: the one status it sends is "skipped". It uses a different procedure
    // from skipBlock and hands back no reply.
    return writeOnly(QStringLiteral("set_study_block_status"), Json{{"p_block_id", blockId}, {"p_status", "skipped"}}, Refresh::blocks);
}

QCoro::Task<> StudyCycleService::setBlock(QString blockId, std::optional<BlockIntent> intent, std::optional<QString> note,
                                          std::optional<int> plannedMinutes, bool clearNote)
{
    Json params = Json::object();
    params["p_block_id"] = blockId;
    params["p_intent"] = nullptr;
    if (intent)
        params["p_intent"] = blockIntentWire(*intent);
    params["p_note"] = cycleOrNull(note);
    params["p_planned_minutes"] = cycleOrNull(plannedMinutes);
    params["p_clear_note"] = clearNote;
    return writeOnly(QStringLiteral("set_study_block"), std::move(params), Refresh::blocks);
}

QCoro::Task<> StudyCycleService::splitBlock(QString blockId)
{
    return writeOnly(QStringLiteral("split_study_block"), cycleBlockParam(blockId), Refresh::blocks);
}

QCoro::Task<QString> StudyCycleService::addBlock(QString topicId, BlockIntent intent, int minutes)
{
    Json params = Json::object();
    params["p_topic_id"] = topicId;
    params["p_intent"] = blockIntentWire(intent);
    params["p_minutes"] = minutes;
    // The same note for each block added this way; the caller cannot pass another. JSON strings
    // must be UTF-8 and this is a plain literal with accents, so the source has to stay saved as
    // UTF-8.
    params["p_note"] = "Reforço: não fixei da primeira vez";
    return writeForId(QStringLiteral("add_study_block"), std::move(params), Refresh::blocks);
}

QCoro::Task<StudyCreditResult> StudyCycleService::markTopicStudied(QString topicId, int minutes, QDateTime studiedAt)
{
    Json params = Json::object();
    params["p_topic_id"] = topicId;
    params["p_minutes"] = minutes;
    // Converted to UTC so that the text ends in Z. A local QDateTime would be written without any
    // offset, leaving the moment unclear. For example, 21:30 at UTC-3 goes out as 00:30 of the
    // next day.
    params["p_studied_at"] = studiedAt.toUTC().toString(Qt::ISODateWithMs);
    return creditWrite(QStringLiteral("mark_topic_studied_manual"), std::move(params), false);
}

QCoro::Task<StudyCheckinResult> StudyCycleService::submitCheckin(QString blockId, QString mastery)
{
    return checkinWrite(Json{{"p_block_id", blockId}, {"p_mastery", mastery}});
}

QCoro::Task<> StudyCycleService::dismissCheckin()
{
    return writeOnly(QStringLiteral("dismiss_study_checkin"), Json{{"p_block_id", nullptr}}, Refresh::blocks);
}

// ---- the library and cycle files ----

QCoro::Task<Json> StudyCycleService::installLibraryItem(QString itemId, LibraryInstallChoices choices)
{
    Json known = Json::array();
    for (const auto &[subject, topic] : std::as_const(choices.known))
        known.push_back(Json{{"s", subject}, {"t", topic}});
    Json params = Json::object();
    params["p_id"] = itemId;
    params["p_label"] = cycleOrNull(choices.label);
    params["p_difficulties"] = nullptr;
    // None and an empty list stay distinct: no difficulties at all is null, an empty list is [].
    // The known pairs above have no such difference and are always an array.
    if (choices.difficulties) {
        Json difficulties = Json::array();
        for (int d : std::as_const(*choices.difficulties))
            difficulties.push_back(d);
        params["p_difficulties"] = std::move(difficulties);
    }
    params["p_known"] = std::move(known);
    params["p_apply_routine"] = choices.applyRoutine;
    // The flag is passed beside the parameters too, because installWrite moves those into the call
    // and still needs to know afterwards whether the windows may have changed.
    return installWrite(std::move(params), choices.applyRoutine);
}

QCoro::Task<std::optional<Json>> StudyCycleService::importGroup(bool applyRoutine, StudyCycleExportFile file)
{
    return importWrite(Json{{"p_file", file.toJson()}, {"p_apply_routine", applyRoutine}}, applyRoutine);
}

QCoro::Task<Json> StudyCycleService::submitLibraryItem(LibrarySubmission s)
{
    Json params = Json::object();
    params["p_file"] = s.file.toJson();
    params["p_title"] = s.title;
    params["p_description"] = s.description;
    params["p_category"] = libraryCategoryWire(s.category);
    params["p_tags"] = cycleIdsJson(s.tags);
    params["p_include_routine"] = s.includeRoutine;
    params["p_item_id"] = nullptr; // always a new item
    params["p_source_group_id"] = cycleOrNull(s.sourceGroupId);
    return writeForObject(QStringLiteral("submit_study_cycle_library_item"), std::move(params), Refresh::nothing);
}

QCoro::Task<> StudyCycleService::setLibraryItemStatus(QString itemId)
{
    // As with setBlockStatus, one status only: this takes an item down as "removed", with no note.
    return writeOnly(QStringLiteral("set_study_cycle_library_status"), Json{{"p_id", itemId}, {"p_status", "removed"}, {"p_note", nullptr}},
                     Refresh::nothing);
}

// ---- the coroutines behind them ----

QCoro::Task<Json> StudyCycleService::writeThen(QString procedure, Json params, Refresh what)
{
    // A refusal throws here, so the reload below is never reached. The arguments are taken by
    // value because the coroutine outlives the public method that built them; references would
    // dangle after the first suspension.
    Json reply = co_await guardedCycleCall(procedure, std::move(params));
    co_await refresh(what);
    co_return reply;
}

// An empty procedure name means there is nothing to send (no names, no ids).
QCoro::Task<> StudyCycleService::writeOnly(QString procedure, Json params, Refresh what)
{
    if (procedure.isEmpty())
        co_return;
    (void)co_await writeThen(procedure, std::move(params), what);
}

QCoro::Task<Json> StudyCycleService::writeForObject(QString procedure, Json params, Refresh what)
{
    if (procedure.isEmpty()) {
        // The shape of this answer fits bulkAddTopics, the only caller that can pass an empty name
        // here.
        Json none = Json::object();
        none["added"] = 0;
        co_return none;
    }
    Json reply = co_await writeThen(procedure, std::move(params), what);
    co_return cycleObjectOrEmpty(std::move(reply));
}

QCoro::Task<QString> StudyCycleService::writeForId(QString procedure, Json params, Refresh what)
{
    const Json reply = co_await guardedCycleCall(procedure, std::move(params));
    // Checked between the call and the reload, which is why this does not go through writeThen: a
    // reply without an id throws before anything is reloaded.
    const QString id = cycleRequiredId(reply, procedure);
    co_await refresh(what);
    co_return id;
}

QCoro::Task<> StudyCycleService::writeThenStateInBackground(QString procedure, Json params)
{
    (void)co_await writeThen(procedure, std::move(params), Refresh::blocks);
    // Started only once the blocks and agenda are back. The caller resumes without waiting for the
    // state or the dashboard.
    refreshStateInBackground();
    // The undone credit leaves the study time too.
    fireAndForget(StudyCycleDashboardService::instance().invalidate(), "cycle dashboard invalidate");
}

// The minutes go first, and a refusal there throws before the event is sent. The first call
// reloads nothing itself; the reload after the second covers both changes.
QCoro::Task<> StudyCycleService::examEventWrites(Json minutes, Json event)
{
    (void)co_await guardedCycleCall(QStringLiteral("set_study_group_exam_minutes"), std::move(minutes));
    (void)co_await writeThen(QStringLiteral("set_study_exam_event"), std::move(event), Refresh::stateThenBlocks);
}

QCoro::Task<int> StudyCycleService::scheduleWrite(QString procedure, Json params, std::optional<QList<StudyWindow>> windows,
                                                  bool syncTimerGoal)
{
    const Json reply = co_await guardedCycleCall(procedure, std::move(params));
    // Noted before the windows or the state are published, so a listener woken by those signals
    // can already collect the fit.
    noteBlockFit(reply);
    if (windows) {
        // The saved list is the value at once; the engine is not asked for it again.
        m_windowsFetchedAt = Clock::now();
        // The fetch time is set just before this, so a listener that calls getWindows from
        // windowsChanged finds a fresh value and starts no fetch. The list is copied into a new
        // record, so listeners are told even if it equals the old one.
        setWindowsValue(std::make_shared<const QList<StudyWindow>>(*windows));
    }
    co_await refreshAfterWrite();
    if (windows)
        co_await refreshBlocks();
    // The engine has just changed the timer's weekly goal.
    if (syncTimerGoal)
        fireAndForget(ignoringErrors(FocusCockpitService::instance().invalidate(), "focus cockpit"), "focus cockpit");
    // A missing or non-numeric pool counts as 0; 600.0 comes back as 600.
    const int pool = cycleTruncatedInt(reply, "pool_minutes_week").value_or(0);
    co_return pool;
}

QCoro::Task<StudyCreditResult> StudyCycleService::creditWrite(QString procedure, Json params, bool blocksFirst)
{
    Json answer = co_await guardedCycleCall(procedure, std::move(params));
    const Json reply = cycleObjectOrEmpty(std::move(answer));
    // completeBlock waits for the round and agenda while the state follows in the background.
    // markTopicStudied takes the other branch, which waits for the state and does not ask for the
    // blocks.
    if (blocksFirst) {
        co_await refreshBlocks();
        refreshStateInBackground();
    } else {
        co_await refreshAfterWrite();
    }
    // Study time moved: the dashboard's snapshots are of the time before.
    fireAndForget(StudyCycleDashboardService::instance().invalidate(), "cycle dashboard invalidate");
    fireAndForget(AchievementService::instance().triggerStudyCycleCheck(), "study cycle achievements");
    // The engine counted the streak with the credit: the display and its celebration
    // follow before the caller sees the result.
    const auto streak = reply.find("streak");
    if (streak != reply.end() && streak->is_object()) {
        // The reply is const, so the streak is copied and the copy moved on. The reply stays whole
        // for StudyCreditResult below.
        Json block = *streak;
        (void)co_await StreakService::instance().adoptServerResult(std::move(block));
    }
    const StudyCreditResult credit = StudyCreditResult::fromJson(reply);
    // XP the credit or the day's streak paid reaches the held profile (the header's level
    // and XP), and the study days on the Today page count this one.
    if (credit.xp + credit.streakXp > 0)
        fireAndForget(ignoringErrors(UserProfileService::instance().refresh(), "profile after a credit"), "profile after a credit");
    OwnNumbers::noteActivity();
    co_return credit;
}

QCoro::Task<StudyCheckinResult> StudyCycleService::checkinWrite(Json params)
{
    Json answer = co_await writeThen(QStringLiteral("submit_study_checkin"), std::move(params), Refresh::blocks);
    const Json reply = cycleObjectOrEmpty(std::move(answer));
    // The blocks and agenda are already reloaded by writeThen; the check-in's result does not wait
    // for the state.
    refreshStateInBackground();
    const StudyCheckinResult result = StudyCheckinResult::fromJson(reply);
    co_return result;
}

QCoro::Task<Json> StudyCycleService::installWrite(Json params, bool applyRoutine)
{
    Json reply = co_await guardedCycleCall(QStringLiteral("install_study_cycle_library_item"), std::move(params));
    co_await refreshAfterNewGroup(applyRoutine);
    co_return cycleObjectOrEmpty(std::move(reply));
}

// A group made whole from outside (a library item, a cycle file): a new round, and with
// the routine new windows. Their next read asks the engine; a list already held is read
// again now, so the schedule editor never offers the old one to save over the new.
QCoro::Task<> StudyCycleService::refreshAfterNewGroup(bool routineApplied)
{
    // Forgotten before the first co_await, so a windows read that comes in while the state or
    // blocks are loading asks the engine instead of serving the earlier list.
    if (routineApplied)
        m_windowsFetchedAt = {};
    co_await refreshAfterWrite();
    co_await refreshBlocks();
    if (routineApplied && m_windows)
        (void)co_await getWindows(true);
}

QCoro::Task<std::optional<Json>> StudyCycleService::importWrite(Json params, bool applyRoutine)
{
    Json reply = co_await guardedCycleCall(QStringLiteral("import_study_group"), std::move(params));
    co_await refreshAfterNewGroup(applyRoutine);
    std::optional<Json> result;
    // A reply that is not an object gives none, where installWrite gives an empty object. The
    // reloads have run in either case, since the call itself succeeded.
    if (reply.is_object())
        result = std::move(reply);
    co_return result;
}

} // namespace kelvra
