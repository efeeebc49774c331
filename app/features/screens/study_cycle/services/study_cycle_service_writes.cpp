// The cycle service's writes: one engine procedure each, through the guarded call, then
// the reload of what the change can affect (state: the state with force; blocks: the
// round's blocks and today's agenda together). A refused or failed procedure reloads
// nothing. Keys sent "only when given" are left out otherwise; a none sent is a JSON null.

#include "features/screens/study_cycle/services/study_cycle_service.h"

#include "core/user/streak/streak_service.h"
#include "features/screens/study_cycle/services/study_cycle_calls.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/user/achievements/achievement_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <stdexcept>

namespace kelvra {

namespace {

template<typename T>
Json cycleOrNull(const std::optional<T> &value)
{
    return value ? Json(*value) : Json();
}

// A date from its own year, month and day fields.
Json cycleDateOnly(const std::optional<QDate> &date)
{
    return date ? Json(date->toString(QStringLiteral("yyyy-MM-dd"))) : Json();
}

Json cycleObjectOrEmpty(Json reply)
{
    return reply.is_object() ? std::move(reply) : Json::object();
}

// Writes whose reply must name the new row fail, as a type error, when it does not.
QString cycleRequiredId(const Json &reply, const char *procedure)
{
    if (!reply.is_object() || !reply.contains("id") || !reply.at("id").is_string())
        throw std::runtime_error(std::string(procedure) + ": the reply carries no id");
    return reply.at("id").get<QString>();
}

// An integer from a number (truncated); none for anything else.
std::optional<int> cycleTruncatedInt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return std::nullopt;
    if (it->is_number_float())
        return int(it->get<double>());
    return int(it->get<qint64>());
}

} // namespace

// ---- refreshes ----

QCoro::Task<> StudyCycleService::refreshAfterWrite()
{
    m_stateFetchedAt = {};
    (void)co_await getState(true);
}

QCoro::Task<> StudyCycleService::refreshBlocks()
{
    m_blocksFetchedAt = {};
    m_todayFetchedAt = {};
    auto blocks = getWeekBlocks(true);
    auto today = getToday(true);
    (void)co_await blocks;
    (void)co_await today;
}

void StudyCycleService::refreshStateInBackground()
{
    fireAndForget(refreshAfterWrite(), "study cycle state refresh");
}

QCoro::Task<> StudyCycleService::refresh(Refresh what)
{
    switch (what) {
    case Refresh::nothing: break;
    case Refresh::state: co_await refreshAfterWrite(); break;
    case Refresh::stateThenBlocks:
        co_await refreshAfterWrite();
        co_await refreshBlocks();
        break;
    case Refresh::blocks: co_await refreshBlocks(); break;
    }
}

QCoro::Task<Json> StudyCycleService::writeThen(QString procedure, Json params, Refresh what)
{
    Json reply = co_await guardedCycleCall(procedure, std::move(params));
    co_await refresh(what);
    co_return reply;
}

// ---- round and groups ----

QCoro::Task<> StudyCycleService::resetRound(QString mode)
{
    (void)co_await writeThen(QStringLiteral("reset_study_round"), Json{{"p_mode", mode}}, Refresh::stateThenBlocks);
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
    const Json reply = co_await guardedCycleCall(QStringLiteral("create_study_group"), std::move(params));
    const QString id = cycleRequiredId(reply, "create_study_group");
    co_await refreshAfterWrite();
    co_return id;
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
    params["p_clear_target_date"] = c.clearTargetDate;
    params["p_mode"] = c.mode ? Json(studyGroupModeWire(*c.mode)) : Json();
    (void)co_await writeThen(QStringLiteral("update_study_group"), std::move(params),
                             c.mode ? Refresh::stateThenBlocks : Refresh::state);
}

QCoro::Task<> StudyCycleService::setGroupActive(QString groupId, bool active)
{
    (void)co_await writeThen(QStringLiteral("set_study_group_active"), Json{{"p_group_id", groupId}, {"p_active", active}},
                             Refresh::state);
}

QCoro::Task<> StudyCycleService::setGroupStage(QString groupId, int stage)
{
    (void)co_await writeThen(QStringLiteral("set_study_group_stage"), Json{{"p_group_id", groupId}, {"p_stage", stage}},
                             Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setGroupPhaseMode(QString groupId, bool phasesOn)
{
    (void)co_await writeThen(QStringLiteral("set_study_group_phase_mode"),
                             Json{{"p_group_id", groupId}, {"p_mode", phasesOn ? "auto" : "off"}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::deleteGroup(QString groupId)
{
    (void)co_await writeThen(QStringLiteral("delete_study_group"), Json{{"p_group_id", groupId}}, Refresh::state);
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
    params["p_clear_sessions"] = false;
    if (s.blockMinutes)
        params["p_block_minutes"] = *s.blockMinutes;
    if (s.clearBlockMinutes)
        params["p_clear_block_minutes"] = true;
    const Json reply = co_await guardedCycleCall(QStringLiteral("upsert_study_group_subject"), std::move(params));
    const QString id = cycleRequiredId(reply, "upsert_study_group_subject");
    co_await refreshAfterWrite();
    co_return id;
}

QCoro::Task<> StudyCycleService::deleteSubject(QString id)
{
    (void)co_await writeThen(QStringLiteral("delete_study_group_subject"), Json{{"p_id", id}}, Refresh::state);
}

QCoro::Task<> StudyCycleService::setSubjectLock(QString subjectId, std::optional<int> weeklyMinutes)
{
    (void)co_await writeThen(QStringLiteral("set_study_subject_lock"),
                             Json{{"p_subject_id", subjectId}, {"p_minutes", cycleOrNull(weeklyMinutes)}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setSubjectSecondPhase(QString subjectId, bool secondPhase)
{
    (void)co_await writeThen(QStringLiteral("set_study_subject_exam_phase"),
                             Json{{"p_subject_id", subjectId}, {"p_phase", secondPhase ? 2 : 0}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::dismissDifficultyHint(QString subjectId)
{
    (void)co_await writeThen(QStringLiteral("dismiss_study_difficulty_hint"), Json{{"p_subject_id", subjectId}}, Refresh::state);
}

QCoro::Task<QString> StudyCycleService::upsertTopic(TopicFields t)
{
    Json params = Json::object();
    params["p_subject_id"] = t.subjectId;
    params["p_name"] = t.name;
    params["p_id"] = cycleOrNull(t.id);
    params["p_size"] = t.size ? Json(topicSizeValue(*t.size)) : Json();
    params["p_priority"] = t.priority ? Json(topicPriorityValue(*t.priority)) : Json();
    params["p_note"] = cycleOrNull(t.note);
    params["p_link_url"] = cycleOrNull(t.linkUrl);
    params["p_clear_note"] = t.clearNote;
    params["p_clear_link"] = t.clearLink;
    const Json reply = co_await guardedCycleCall(QStringLiteral("upsert_study_group_topic"), std::move(params));
    const QString id = cycleRequiredId(reply, "upsert_study_group_topic");
    co_await refreshAfterWrite();
    co_return id;
}

QCoro::Task<Json> StudyCycleService::bulkAddTopics(QString subjectId, QStringList names, std::optional<TopicSize> size,
                                                   std::optional<TopicPriority> priority)
{
    Json kept = Json::array();
    for (const QString &name : std::as_const(names))
        if (const QString trimmed = name.trimmed(); !trimmed.isEmpty())
            kept.push_back(trimmed);
    if (kept.empty())
        co_return Json{{"added", 0}};
    Json params = Json::object();
    params["p_subject_id"] = subjectId;
    params["p_names"] = std::move(kept);
    params["p_size"] = size ? Json(topicSizeValue(*size)) : Json();
    params["p_priority"] = priority ? Json(topicPriorityValue(*priority)) : Json();
    co_return cycleObjectOrEmpty(co_await writeThen(QStringLiteral("bulk_add_study_group_topics"), std::move(params), Refresh::state));
}

QCoro::Task<> StudyCycleService::deleteTopic(QString id)
{
    (void)co_await writeThen(QStringLiteral("delete_study_group_topic"), Json{{"p_id", id}}, Refresh::state);
}

QCoro::Task<> StudyCycleService::setTopicState(QString topicId, QString action)
{
    // Ticking a topic off (lista groups) leaves the round as it is.
    const bool tick = action == QLatin1String("done") || action == QLatin1String("undone");
    (void)co_await writeThen(QStringLiteral("set_study_topic_state"), Json{{"p_topic_id", topicId}, {"p_action", action}},
                             tick ? Refresh::state : Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::reorder(QStringList ids, QString kind)
{
    if (ids.isEmpty())
        co_return;
    Json list = Json::array();
    for (const QString &id : std::as_const(ids))
        list.push_back(id);
    (void)co_await writeThen(QStringLiteral("reorder_study_cycle_nodes"), Json{{"p_kind", kind}, {"p_ids", std::move(list)}},
                             Refresh::state);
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
    (void)co_await writeThen(QStringLiteral("set_study_commitment"), std::move(params), Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::deleteCommitment(QString id)
{
    (void)co_await writeThen(QStringLiteral("delete_study_commitment"), Json{{"p_id", id}}, Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setExamEvent(QString groupId, int weekday, int minutes, CommitmentFrequency frequency)
{
    (void)co_await guardedCycleCall(QStringLiteral("set_study_group_exam_minutes"),
                                    Json{{"p_group_id", groupId}, {"p_minutes", minutes}});
    Json params = Json::object();
    params["p_group_id"] = groupId;
    params["p_weekday"] = weekday;
    params["p_minutes"] = minutes;
    params["p_frequency"] = commitmentFrequencyWire(frequency);
    (void)co_await writeThen(QStringLiteral("set_study_exam_event"), std::move(params), Refresh::stateThenBlocks);
}

QCoro::Task<> StudyCycleService::setPreferences(PreferenceChanges c)
{
    Json params = Json::object();
    params["p_reminder_enabled"] = cycleOrNull(c.reminderEnabled);
    params["p_reminder_hour"] = cycleOrNull(c.reminderHour);
    params["p_sync_timer_goal"] = cycleOrNull(c.syncTimerGoal);
    params["p_block_minutes"] = cycleOrNull(c.blockMinutes);
    params["p_break_minutes"] = cycleOrNull(c.breakMinutes);
    params["p_day_start_minute"] = Json(); // the engine keeps its own day start
    params["p_review_minutes"] = cycleOrNull(c.reviewMinutes);
    params["p_session_group_blocks"] = cycleOrNull(c.sessionGroupBlocks);
    params["p_reminder_mode"] = cycleOrNull(c.reminderMode);
    params["p_flexible_schedule"] = cycleOrNull(c.flexibleSchedule);
    // Only the preferences that shape blocks change the round.
    const bool shapesBlocks = c.blockMinutes || c.breakMinutes || c.sessionGroupBlocks || c.flexibleSchedule;
    (void)co_await writeThen(QStringLiteral("set_study_cycle_preferences"), std::move(params),
                             shapesBlocks ? Refresh::stateThenBlocks : Refresh::state);
}

void StudyCycleService::noteBlockFit(const Json &reply)
{
    if (!reply.is_object())
        return;
    const std::optional<int> from = cycleTruncatedInt(reply, "block_adjusted_from");
    const std::optional<int> to = cycleTruncatedInt(reply, "block_minutes");
    if (from && to && *from != *to)
        m_blockFit = StudyBlockFit{*from, *to};
    else
        m_blockFit.reset();
}

QCoro::Task<int> StudyCycleService::setWindows(QList<StudyWindow> windows, bool syncTimerGoal)
{
    Json days = Json::array();
    for (const StudyWindow &w : std::as_const(windows))
        days.push_back(w.toJson());
    const Json reply = co_await guardedCycleCall(QStringLiteral("set_study_windows_bulk"),
                                                 Json{{"p_days", std::move(days)}, {"p_sync_timer_goal", syncTimerGoal}});
    noteBlockFit(reply);
    m_windowsFetchedAt = Clock::now();
    setWindowsValue(std::make_shared<const QList<StudyWindow>>(windows));
    co_await refreshAfterWrite();
    co_await refreshBlocks();
    // The engine has just changed the timer's weekly goal.
    if (syncTimerGoal)
        fireAndForget(ignoringErrors(FocusCockpitService::instance().invalidate(), "focus cockpit"), "focus cockpit");
    co_return reply.is_object() ? cycleTruncatedInt(reply, "pool_minutes_week").value_or(0) : 0;
}

QCoro::Task<int> StudyCycleService::setAvailability(QList<StudyAvailabilityDay> days, bool syncTimerGoal)
{
    Json list = Json::array();
    for (const StudyAvailabilityDay &d : std::as_const(days))
        list.push_back(d.toJson());
    const Json reply = co_await guardedCycleCall(QStringLiteral("set_study_availability_bulk"),
                                                 Json{{"p_days", std::move(list)}, {"p_sync_timer_goal", syncTimerGoal}});
    noteBlockFit(reply);
    co_await refreshAfterWrite();
    if (syncTimerGoal)
        fireAndForget(ignoringErrors(FocusCockpitService::instance().invalidate(), "focus cockpit"), "focus cockpit");
    co_return reply.is_object() ? cycleTruncatedInt(reply, "pool_minutes_week").value_or(0) : 0;
}

QCoro::Task<> StudyCycleService::setTodayMinutes(std::optional<int> minutes)
{
    (void)co_await writeThen(QStringLiteral("set_study_today_minutes"), Json{{"p_minutes", cycleOrNull(minutes)}},
                             Refresh::stateThenBlocks);
}

// ---- blocks, credits and check-ins ----

QCoro::Task<StudyCreditResult> StudyCycleService::creditResult(Json reply)
{
    reply = cycleObjectOrEmpty(std::move(reply));
    // The engine counted the streak with the credit: the display and its celebration
    // follow before the caller sees the result.
    if (const auto streak = reply.find("streak"); streak != reply.end() && streak->is_object())
        (void)co_await StreakService::instance().adoptServerResult(*streak);
    co_return StudyCreditResult::fromJson(reply);
}

QCoro::Task<StudyCreditResult> StudyCycleService::completeBlock(QString blockId)
{
    Json reply = co_await guardedCycleCall(QStringLiteral("complete_study_block"), Json{{"p_block_id", blockId}, {"p_minutes", nullptr}});
    co_await refreshBlocks();
    refreshStateInBackground();
    fireAndForget(AchievementService::instance().triggerStudyCycleCheck(), "study cycle achievements");
    co_return co_await creditResult(std::move(reply));
}

QCoro::Task<> StudyCycleService::undoComplete(QString blockId)
{
    (void)co_await writeThen(QStringLiteral("undo_complete_study_block"), Json{{"p_block_id", blockId}}, Refresh::blocks);
    refreshStateInBackground();
}

QCoro::Task<Json> StudyCycleService::skipBlock(QString blockId)
{
    co_return cycleObjectOrEmpty(co_await writeThen(QStringLiteral("skip_study_block"), Json{{"p_block_id", blockId}}, Refresh::blocks));
}

QCoro::Task<Json> StudyCycleService::unskipBlock(QString blockId)
{
    co_return cycleObjectOrEmpty(co_await writeThen(QStringLiteral("unskip_study_block"), Json{{"p_block_id", blockId}}, Refresh::blocks));
}

QCoro::Task<> StudyCycleService::setBlockStatus(QString blockId)
{
    (void)co_await writeThen(QStringLiteral("set_study_block_status"), Json{{"p_block_id", blockId}, {"p_status", "skipped"}},
                             Refresh::blocks);
}

QCoro::Task<> StudyCycleService::setBlock(QString blockId, std::optional<BlockIntent> intent, std::optional<QString> note,
                                          std::optional<int> plannedMinutes, bool clearNote)
{
    Json params = Json::object();
    params["p_block_id"] = blockId;
    params["p_intent"] = intent ? Json(blockIntentWire(*intent)) : Json();
    params["p_note"] = cycleOrNull(note);
    params["p_planned_minutes"] = cycleOrNull(plannedMinutes);
    params["p_clear_note"] = clearNote;
    (void)co_await writeThen(QStringLiteral("set_study_block"), std::move(params), Refresh::blocks);
}

QCoro::Task<> StudyCycleService::splitBlock(QString blockId)
{
    (void)co_await writeThen(QStringLiteral("split_study_block"), Json{{"p_block_id", blockId}}, Refresh::blocks);
}

QCoro::Task<QString> StudyCycleService::addBlock(QString topicId, BlockIntent intent, int minutes)
{
    Json params = Json::object();
    params["p_topic_id"] = topicId;
    params["p_intent"] = blockIntentWire(intent);
    params["p_minutes"] = minutes;
    params["p_note"] = "Reforço: não fixei da primeira vez";
    const Json reply = co_await guardedCycleCall(QStringLiteral("add_study_block"), std::move(params));
    const QString id = cycleRequiredId(reply, "add_study_block");
    co_await refreshBlocks();
    co_return id;
}

QCoro::Task<StudyCreditResult> StudyCycleService::markTopicStudied(QString topicId, int minutes, QDateTime studiedAt)
{
    Json params = Json::object();
    params["p_topic_id"] = topicId;
    params["p_minutes"] = minutes;
    params["p_studied_at"] = studiedAt.toUTC().toString(Qt::ISODateWithMs);
    Json reply = co_await guardedCycleCall(QStringLiteral("mark_topic_studied_manual"), std::move(params));
    co_await refreshAfterWrite();
    fireAndForget(AchievementService::instance().triggerStudyCycleCheck(), "study cycle achievements");
    co_return co_await creditResult(std::move(reply));
}

QCoro::Task<StudyCheckinResult> StudyCycleService::submitCheckin(QString blockId, QString mastery)
{
    const Json reply = co_await writeThen(QStringLiteral("submit_study_checkin"),
                                          Json{{"p_block_id", blockId}, {"p_mastery", mastery}}, Refresh::blocks);
    refreshStateInBackground();
    co_return StudyCheckinResult::fromJson(cycleObjectOrEmpty(reply));
}

QCoro::Task<> StudyCycleService::dismissCheckin()
{
    (void)co_await writeThen(QStringLiteral("dismiss_study_checkin"), Json{{"p_block_id", nullptr}}, Refresh::blocks);
}

// ---- the library and cycle files ----

QCoro::Task<Json> StudyCycleService::installLibraryItem(QString itemId, LibraryInstallChoices choices)
{
    Json known = Json::array();
    for (const auto &[subject, topic] : std::as_const(choices.known))
        known.push_back(Json{{"s", subject}, {"t", topic}});
    Json difficulties;
    if (choices.difficulties) {
        difficulties = Json::array();
        for (int d : std::as_const(*choices.difficulties))
            difficulties.push_back(d);
    }
    Json params = Json::object();
    params["p_id"] = itemId;
    params["p_label"] = cycleOrNull(choices.label);
    params["p_difficulties"] = std::move(difficulties);
    params["p_known"] = std::move(known);
    params["p_apply_routine"] = choices.applyRoutine;
    Json reply = co_await guardedCycleCall(QStringLiteral("install_study_cycle_library_item"), std::move(params));
    // The item's windows came too: the next windows read asks the engine.
    if (choices.applyRoutine)
        m_windowsFetchedAt = {};
    co_await refreshAfterWrite();
    co_await refreshBlocks();
    co_return cycleObjectOrEmpty(std::move(reply));
}

QCoro::Task<std::optional<Json>> StudyCycleService::importGroup(bool applyRoutine, StudyCycleExportFile file)
{
    Json reply = co_await writeThen(QStringLiteral("import_study_group"),
                                    Json{{"p_file", file.toJson()}, {"p_apply_routine", applyRoutine}}, Refresh::state);
    if (!reply.is_object())
        co_return std::nullopt;
    co_return reply;
}

QCoro::Task<Json> StudyCycleService::submitLibraryItem(LibrarySubmission s)
{
    Json tags = Json::array();
    for (const QString &tag : std::as_const(s.tags))
        tags.push_back(tag);
    Json params = Json::object();
    params["p_file"] = s.file.toJson();
    params["p_title"] = s.title;
    params["p_description"] = s.description;
    params["p_category"] = libraryCategoryWire(s.category);
    params["p_tags"] = std::move(tags);
    params["p_include_routine"] = s.includeRoutine;
    params["p_item_id"] = Json(); // always a new item
    params["p_source_group_id"] = cycleOrNull(s.sourceGroupId);
    co_return cycleObjectOrEmpty(co_await guardedCycleCall(QStringLiteral("submit_study_cycle_library_item"), std::move(params)));
}

QCoro::Task<> StudyCycleService::setLibraryItemStatus(QString itemId)
{
    (void)co_await guardedCycleCall(QStringLiteral("set_study_cycle_library_status"),
                                    Json{{"p_id", itemId}, {"p_status", "removed"}, {"p_note", nullptr}});
}

} // namespace kelvra
