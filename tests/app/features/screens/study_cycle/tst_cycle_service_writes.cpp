// The cycle service's writes against the in-process engine: each write with its arguments
// sends one procedure (two for the exam event) whose parameter object is compared whole,
// followed by the reads the change calls for, in order; a refusal is followed by none.
// Then the side effects: the credit's streak before the write returns and its achievement
// check, the windows value set at once with the block fit handed out once and the focus
// cockpit asked again, and a library install with the routine forgetting the windows' age.

#include "core/user/streak/streak_notifier.h"
#include "core/user/streak/streak_service.h"
#include "cycle_service_session.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <functional>

// Lets the optional travel in a QTest data column, which keeps its values through the meta-type
// system. The macro has to stand at global scope, which is why the type is written with its
// namespace here, ahead of the using directives.
Q_DECLARE_METATYPE(std::optional<kelvra::StudyBlockFit>)

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The ids of the small fixture the rows write to.
struct CycleIds {
    // Like the other ids, refilled by init() for each row: the first group of the loaded state,
    // then its first subject.
    QString group;
    QString subject;
    // The first entry of topics, kept apart for the rows that write to a single topic.
    QString topic;
    QStringList topics; // the subject's visible topics, in order
    QString block;      // the round's first pending block
};

// One row of the write table. The call and its expectation are functions of the ids rather than
// plain values, because the table is built once while the ids are known only after init() has
// loaded the fixture.
struct WriteCase {
    const char *name;
    // Starts the write and hands back its task. Writes that return a value are wrapped in
    // discard(), so that rows of every result type fit this one signature.
    std::function<QCoro::Task<>(StudyCycleService &, const CycleIds &)> run;
    // Each procedure with the parameter object it must receive, in order.
    std::function<std::vector<std::pair<QString, Json>>(const CycleIds &)> calls;
    // The order counts, since the test compares the whole sequence: completeBlock expects "blocks"
    // before "state", most other rows the reverse. An empty list means that no cycle read may
    // follow the write.
    QStringList reads; // "state", or "blocks" for the round blocks and today together
    // The text outcomeOf() yields for the write: "ok", or the code of the refusal, such as
    // "cycle:group_not_found".
    QString outcome = QStringLiteral("ok");
    // True for the rows that credit study time, completeBlock and markTopicStudied. They must lead
    // to exactly one achievement check; for the rest the test demands none.
    bool achievements = false;
};

Json cycleIdList(const QStringList &ids)
{
    // Starting from an explicit array keeps an empty list as [] where a default Json would be
    // null.
    Json out = Json::array();
    for (const QString &id : ids)
        out.push_back(id);
    return out;
}

StudyCycleExportFile cycleFile()
{
    // The smallest export the rows need: one group with one subject. The expectations call
    // toJson() on a file built the same way instead of repeating this literal, so both sides go
    // through the same parsing and writing, whatever fields that adds or drops.
    return StudyCycleExportFile::fromJson(
        Json{{"format", "kvx"}, {"version", 3}, {"group", Json{{"label", "Física"}, {"subjects", Json::array({Json{{"name", "Mecânica"}}})}}}});
}

// Built on the first call and then shared by reference, so an index stored by the data function
// still names the same row when the test function looks it up.
const std::vector<WriteCase> &writeCases()
{
    using Calls = std::vector<std::pair<QString, Json>>;
    using S = StudyCycleService;
    static const std::vector<WriteCase> cases = {
        {"resetRound", [](S &s, const CycleIds &) { return s.resetRound(QStringLiteral("shrink")); },
         [](const CycleIds &) { return Calls{{"reset_study_round", Json{{"p_mode", "shrink"}}}}; }, {"state", "blocks"}},
        {"createGroup",
         [](S &s, const CycleIds &) {
             return discard(s.createGroup({.label = QStringLiteral("Física"), .iconName = QStringLiteral("atom"), .colorHex = QStringLiteral("#3366FF"),
                                           .weight = 7, .targetDate = QDate(2026, 11, 8), .mode = StudyGroupMode::lista}));
         },
         [](const CycleIds &) {
             // The row passes neither a focus kind nor an olympiad id, yet both keys are expected:
             // "custom" and null come from the defaults on the way. The date goes out as ISO text
             // and the mode under its own name, "lista".
             return Calls{{"create_study_group", Json{{"p_label", "Física"}, {"p_focus_kind", "custom"}, {"p_focus_olympiad_id", nullptr},
                                                       {"p_icon_name", "atom"}, {"p_color_hex", "#3366FF"}, {"p_weight", 7},
                                                       {"p_target_date", "2026-11-08"}, {"p_mode", "lista"}}}};
         },
         {"state", "blocks"}},
        {"updateGroup date",
         [](S &s, const CycleIds &ids) { return s.updateGroup(ids.group, {.targetDate = QDate(2026, 3, 5)}); },
         [](const CycleIds &ids) {
             // Only the date was given, and each field left unset is still sent, as an explicit
             // null. The parameter object is compared whole, so dropping one of these null keys
             // would fail the row just as a wrong value would.
             return Calls{{"update_study_group", Json{{"p_group_id", ids.group}, {"p_label", nullptr}, {"p_icon_name", nullptr},
                                                       {"p_color_hex", nullptr}, {"p_weight", nullptr}, {"p_target_date", "2026-03-05"},
                                                       {"p_clear_target_date", false}, {"p_mode", nullptr}}}};
         },
         {"state", "blocks"}},
        {"updateGroup mode",
         [](S &s, const CycleIds &ids) { return s.updateGroup(ids.group, {.label = QStringLiteral("ENEM"), .clearTargetDate = true, .mode = StudyGroupMode::rodizio}); },
         [](const CycleIds &ids) {
             // Clearing the date travels as p_clear_target_date true beside a null p_target_date;
             // in the row above the null fields are merely the ones not given.
             return Calls{{"update_study_group", Json{{"p_group_id", ids.group}, {"p_label", "ENEM"}, {"p_icon_name", nullptr},
                                                       {"p_color_hex", nullptr}, {"p_weight", nullptr}, {"p_target_date", nullptr},
                                                       {"p_clear_target_date", true}, {"p_mode", "rodizio"}}}};
         },
         {"state", "blocks"}},
        {"setGroupActive", [](S &s, const CycleIds &ids) { return s.setGroupActive(ids.group, false); },
         [](const CycleIds &ids) { return Calls{{"set_study_group_active", Json{{"p_group_id", ids.group}, {"p_active", false}}}}; }, {"state", "blocks"}},
        {"setGroupStage", [](S &s, const CycleIds &ids) { return s.setGroupStage(ids.group, 2); },
         [](const CycleIds &ids) { return Calls{{"set_study_group_stage", Json{{"p_group_id", ids.group}, {"p_stage", 2}}}}; }, {"state", "blocks"}},
        {"setGroupPhaseMode off", [](S &s, const CycleIds &ids) { return s.setGroupPhaseMode(ids.group, false); },
         [](const CycleIds &ids) { return Calls{{"set_study_group_phase_mode", Json{{"p_group_id", ids.group}, {"p_mode", "off"}}}}; },
         {"state", "blocks"}},
        {"deleteGroup", [](S &s, const CycleIds &ids) { return s.deleteGroup(ids.group); },
         [](const CycleIds &ids) { return Calls{{"delete_study_group", Json{{"p_group_id", ids.group}}}}; }, {"state", "blocks"}},
        {"upsertSubject new",
         [](S &s, const CycleIds &ids) {
             return discard(s.upsertSubject({.groupId = ids.group, .name = QStringLiteral("Química"), .weight = 7, .difficulty = 8}));
         },
         [](const CycleIds &ids) {
             // A null p_id marks the subject as new. The object holds no key about block minutes
             // at all, unlike p_sessions_per_round, which is sent as null when unset.
             return Calls{{"upsert_study_group_subject", Json{{"p_group_id", ids.group}, {"p_name", "Química"}, {"p_id", nullptr}, {"p_weight", 7},
                                                               {"p_difficulty", 8}, {"p_sessions_per_round", nullptr}, {"p_clear_sessions", false}}}};
         },
         {"state", "blocks"}},
        {"upsertSubject block minutes",
         [](S &s, const CycleIds &ids) {
             return discard(s.upsertSubject({.groupId = ids.group, .name = QStringLiteral("Física"), .id = ids.subject, .sessionsPerRound = 3,
                                             .blockMinutes = 45}));
         },
         [](const CycleIds &ids) {
             // p_block_minutes appears here because the call sets it. Weight and difficulty, not
             // given for this existing subject, are sent as null.
             return Calls{{"upsert_study_group_subject", Json{{"p_group_id", ids.group}, {"p_name", "Física"}, {"p_id", ids.subject}, {"p_weight", nullptr},
                                                               {"p_difficulty", nullptr}, {"p_sessions_per_round", 3}, {"p_clear_sessions", false},
                                                               {"p_block_minutes", 45}}}};
         },
         {"state", "blocks"}},
        {"upsertSubject clear block minutes",
         [](S &s, const CycleIds &ids) {
             return discard(s.upsertSubject({.groupId = ids.group, .name = QStringLiteral("Física"), .id = ids.subject, .clearBlockMinutes = true}));
         },
         [](const CycleIds &ids) {
             // p_clear_block_minutes is sent here, where the call asks for it, and is missing from
             // the two rows above. p_clear_sessions behaves differently and is present as false in
             // all three.
             return Calls{{"upsert_study_group_subject", Json{{"p_group_id", ids.group}, {"p_name", "Física"}, {"p_id", ids.subject}, {"p_weight", nullptr},
                                                               {"p_difficulty", nullptr}, {"p_sessions_per_round", nullptr}, {"p_clear_sessions", false},
                                                               {"p_clear_block_minutes", true}}}};
         },
         {"state", "blocks"}},
        {"deleteSubject", [](S &s, const CycleIds &ids) { return s.deleteSubject(ids.subject); },
         [](const CycleIds &ids) { return Calls{{"delete_study_group_subject", Json{{"p_id", ids.subject}}}}; }, {"state", "blocks"}},
        {"setSubjectLock", [](S &s, const CycleIds &ids) { return s.setSubjectLock(ids.subject, 120); },
         [](const CycleIds &ids) { return Calls{{"set_study_subject_lock", Json{{"p_subject_id", ids.subject}, {"p_minutes", 120}}}}; },
         {"state", "blocks"}},
        {"setSubjectLock removed", [](S &s, const CycleIds &ids) { return s.setSubjectLock(ids.subject, std::nullopt); },
         [](const CycleIds &ids) { return Calls{{"set_study_subject_lock", Json{{"p_subject_id", ids.subject}, {"p_minutes", nullptr}}}}; },
         {"state", "blocks"}},
        {"setSubjectSecondPhase", [](S &s, const CycleIds &ids) { return s.setSubjectSecondPhase(ids.subject, true); },
         [](const CycleIds &ids) { return Calls{{"set_study_subject_exam_phase", Json{{"p_subject_id", ids.subject}, {"p_phase", 2}}}}; },
         {"state", "blocks"}},
        {"dismissDifficultyHint", [](S &s, const CycleIds &ids) { return s.dismissDifficultyHint(ids.subject); },
         [](const CycleIds &ids) { return Calls{{"dismiss_study_difficulty_hint", Json{{"p_subject_id", ids.subject}}}}; }, {"state"}},
        {"upsertTopic",
         [](S &s, const CycleIds &ids) {
             return discard(s.upsertTopic({.subjectId = ids.subject, .name = QStringLiteral("Cinemática"), .size = TopicSize::g,
                                           .priority = TopicPriority::high, .note = QStringLiteral("revisar gráficos"),
                                           .linkUrl = QStringLiteral("https://kelvra.app/cinematica")}));
         },
         [](const CycleIds &ids) {
             // Size and priority are sent as numbers, not names: TopicSize::g becomes 3 and
             // TopicPriority::high becomes 3. The two clear flags are sent as false even though a
             // note and a link are given.
             return Calls{{"upsert_study_group_topic", Json{{"p_subject_id", ids.subject}, {"p_name", "Cinemática"}, {"p_id", nullptr}, {"p_size", 3},
                                                             {"p_priority", 3}, {"p_note", "revisar gráficos"}, {"p_link_url", "https://kelvra.app/cinematica"},
                                                             {"p_clear_note", false}, {"p_clear_link", false}}}};
         },
         {"state", "blocks"}},
        {"bulkAddTopics",
         [](S &s, const CycleIds &ids) { return discard(s.bulkAddTopics(ids.subject, {QStringLiteral("  "), QString(), QStringLiteral(" Álgebra  ")})); },
         [](const CycleIds &ids) {
             // Names are trimmed and blank ones dropped before sending: of "  ", a null string and
             // " Álgebra  " only "Álgebra" is left. When nothing is left, as in the next row, no
             // request goes out, nothing is reloaded and the write still ends as "ok".
             return Calls{{"bulk_add_study_group_topics", Json{{"p_subject_id", ids.subject}, {"p_names", Json::array({"Álgebra"})}, {"p_size", nullptr},
                                                                {"p_priority", nullptr}}}};
         },
         {"state", "blocks"}},
        {"bulkAddTopics only blanks", [](S &s, const CycleIds &ids) { return discard(s.bulkAddTopics(ids.subject, {QStringLiteral(" \t")})); },
         [](const CycleIds &) { return Calls{}; }, {}},
        {"deleteTopic", [](S &s, const CycleIds &ids) { return s.deleteTopic(ids.topic); },
         [](const CycleIds &ids) { return Calls{{"delete_study_group_topic", Json{{"p_id", ids.topic}}}}; }, {"state", "blocks"}},
        {"setTopicState done", [](S &s, const CycleIds &ids) { return s.setTopicState(ids.topic, QStringLiteral("done")); },
         [](const CycleIds &ids) { return Calls{{"set_study_topic_state", Json{{"p_topic_id", ids.topic}, {"p_action", "done"}}}}; }, {"state"}},
        {"setTopicState archive", [](S &s, const CycleIds &ids) { return s.setTopicState(ids.topic, QStringLiteral("archive")); },
         [](const CycleIds &ids) { return Calls{{"set_study_topic_state", Json{{"p_topic_id", ids.topic}, {"p_action", "archive"}}}}; },
         {"state", "blocks"}},
        {"reorder", [](S &s, const CycleIds &ids) { return s.reorder(QStringList(ids.topics.rbegin(), ids.topics.rend()), QStringLiteral("topic")); },
         [](const CycleIds &ids) {
             // The reversed list differs from the present order because init() insists on at least
             // two topics. Both sides build it from the same ids, so the row checks that the order
             // given is the order sent.
             return Calls{{"reorder_study_cycle_nodes", Json{{"p_kind", "topic"}, {"p_ids", cycleIdList(QStringList(ids.topics.rbegin(), ids.topics.rend()))}}}};
         },
         {"state", "blocks"}},
        {"reorder nothing", [](S &s, const CycleIds &) { return s.reorder({}, QStringLiteral("topic")); }, [](const CycleIds &) { return Calls{}; }, {}},
        {"setCommitment",
         [](S &s, const CycleIds &ids) { return s.setCommitment(ids.subject, 4, 60, BlockIntent::questoes, CommitmentFrequency::weekly); },
         [](const CycleIds &ids) {
             // The two numbers are the weekday, then the minutes. Intent and frequency go out as
             // the lower-case names of their enum values.
             return Calls{{"set_study_commitment", Json{{"p_subject_id", ids.subject}, {"p_weekday", 4}, {"p_minutes", 60}, {"p_intent", "questoes"},
                                                         {"p_frequency", "weekly"}}}};
         },
         {"state", "blocks"}},
        {"setExamEvent", [](S &s, const CycleIds &ids) { return s.setExamEvent(ids.group, 6, 180, CommitmentFrequency::biweekly); },
         [](const CycleIds &ids) {
             // The one write that sends two procedures. The 180 minutes go to both, the weekday
             // and frequency to the second alone, and the reads are expected once, after the pair,
             // not after each procedure.
             return Calls{{"set_study_group_exam_minutes", Json{{"p_group_id", ids.group}, {"p_minutes", 180}}},
                          {"set_study_exam_event", Json{{"p_group_id", ids.group}, {"p_weekday", 6}, {"p_minutes", 180}, {"p_frequency", "biweekly"}}}};
         },
         {"state", "blocks"}},
        {"setPreferences review only", [](S &s, const CycleIds &) { return s.setPreferences({.reviewMinutes = 20}); },
         [](const CycleIds &) {
             // Preferences not given are sent as null. Changing the review minutes alone is
             // expected to reload the state but not the blocks, in contrast to the block length in
             // the next row.
             return Calls{{"set_study_cycle_preferences",
                           Json{{"p_reminder_enabled", nullptr}, {"p_reminder_hour", nullptr}, {"p_sync_timer_goal", nullptr}, {"p_block_minutes", nullptr},
                                {"p_break_minutes", nullptr}, {"p_day_start_minute", nullptr}, {"p_review_minutes", 20},
                                {"p_session_group_blocks", nullptr}, {"p_reminder_mode", nullptr}, {"p_flexible_schedule", nullptr}}}};
         },
         {"state"}},
        {"setPreferences block length",
         [](S &s, const CycleIds &) { return s.setPreferences({.blockMinutes = 45, .reminderEnabled = false, .reminderMode = QStringLiteral("fixed")}); },
         [](const CycleIds &) {
             // An explicit false is sent as false and not as null, so switching the reminder off
             // stays distinct from leaving it alone. The block length is what brings the "blocks"
             // read into this row.
             return Calls{{"set_study_cycle_preferences",
                           Json{{"p_reminder_enabled", false}, {"p_reminder_hour", nullptr}, {"p_sync_timer_goal", nullptr}, {"p_block_minutes", 45},
                                {"p_break_minutes", nullptr}, {"p_day_start_minute", nullptr}, {"p_review_minutes", nullptr},
                                {"p_session_group_blocks", nullptr}, {"p_reminder_mode", "fixed"}, {"p_flexible_schedule", nullptr}}}};
         },
         {"state", "blocks"}},
        {"setWindows", [](S &s, const CycleIds &) { return discard(s.setWindows({StudyWindow{1, 1140, 1260, QStringLiteral("Noite")}}, false)); },
         [](const CycleIds &) {
             // The window's four values become named keys, and the weekday and minutes stay plain
             // numbers: 1140 to 1260 is 19:00 to 21:00. The second argument of the write becomes
             // p_sync_timer_goal.
             return Calls{{"set_study_windows_bulk",
                           Json{{"p_days", Json::array({Json{{"weekday", 1}, {"start_minute", 1140}, {"end_minute", 1260}, {"label", "Noite"}}})},
                                {"p_sync_timer_goal", false}}}};
         },
         {"state", "blocks"}},
        {"setAvailability", [](S &s, const CycleIds &) { return discard(s.setAvailability({StudyAvailabilityDay{2, 90}}, true)); },
         [](const CycleIds &) {
             // Saving the minutes per day is followed by the state alone, whereas saving windows,
             // in the row above, reloads the blocks as well.
             return Calls{{"set_study_availability_bulk",
                           Json{{"p_days", Json::array({Json{{"weekday", 2}, {"minutes", 90}}})}, {"p_sync_timer_goal", true}}}};
         },
         {"state"}},
        {"setTodayMinutes cleared", [](S &s, const CycleIds &) { return s.setTodayMinutes(std::nullopt); },
         [](const CycleIds &) { return Calls{{"set_study_today_minutes", Json{{"p_minutes", nullptr}}}}; }, {"state", "blocks"}},
        {"completeBlock", [](S &s, const CycleIds &ids) { return discard(s.completeBlock(ids.block)); },
         [](const CycleIds &ids) { return Calls{{"complete_study_block", Json{{"p_block_id", ids.block}, {"p_minutes", nullptr}}}}; },
         {"blocks", "state"}, QStringLiteral("ok"), true},
        {"skipBlock", [](S &s, const CycleIds &ids) { return discard(s.skipBlock(ids.block)); },
         [](const CycleIds &ids) { return Calls{{"skip_study_block", Json{{"p_block_id", ids.block}}}}; }, {"blocks"}},
        {"setBlockStatus", [](S &s, const CycleIds &ids) { return s.setBlockStatus(ids.block); },
         [](const CycleIds &ids) { return Calls{{"set_study_block_status", Json{{"p_block_id", ids.block}, {"p_status", "skipped"}}}}; }, {"blocks"}},
        {"setBlock",
         [](S &s, const CycleIds &ids) { return s.setBlock(ids.block, BlockIntent::revisao, QStringLiteral("mapa mental"), 30, false); },
         [](const CycleIds &ids) {
             // The intent is sent by name, and p_clear_note is the last argument, false here
             // because the row sets a note.
             return Calls{{"set_study_block", Json{{"p_block_id", ids.block}, {"p_intent", "revisao"}, {"p_note", "mapa mental"},
                                                    {"p_planned_minutes", 30}, {"p_clear_note", false}}}};
         },
         {"blocks"}},
        {"splitBlock", [](S &s, const CycleIds &ids) { return s.splitBlock(ids.block); },
         [](const CycleIds &ids) { return Calls{{"split_study_block", Json{{"p_block_id", ids.block}}}}; }, {"blocks"}},
        {"addBlock", [](S &s, const CycleIds &ids) { return discard(s.addBlock(ids.topic, BlockIntent::questoes, 30)); },
         [](const CycleIds &ids) {
             // The row passes no note, so this text is supplied by the service itself. Rewording
             // it there means changing it here too.
             return Calls{{"add_study_block", Json{{"p_topic_id", ids.topic}, {"p_intent", "questoes"}, {"p_minutes", 30},
                                                    {"p_note", "Reforço: não fixei da primeira vez"}}}};
         },
         {"blocks"}},
        {"markTopicStudied",
         [](S &s, const CycleIds &ids) {
             // 20:30 on 1 June at UTC−3 is 23:30 UTC.
             return discard(s.markTopicStudied(ids.topic, 30, QDateTime(QDate(2026, 6, 1), QTime(20, 30), QTimeZone(-3 * 3600))));
         },
         [](const CycleIds &ids) {
             // The time is sent in UTC with milliseconds and a trailing Z. It must not lie in the
             // future for the engine, which refuses such a time with "cycle:future_session" in the
             // last row of the table.
             return Calls{{"mark_topic_studied_manual", Json{{"p_topic_id", ids.topic}, {"p_minutes", 30}, {"p_studied_at", "2026-06-01T23:30:00.000Z"}}}};
         },
         {"state"}, QStringLiteral("ok"), true},
        {"dismissCheckin", [](S &s, const CycleIds &) { return s.dismissCheckin(); },
         [](const CycleIds &) { return Calls{{"dismiss_study_checkin", Json{{"p_block_id", nullptr}}}}; }, {"blocks"}},
        {"installLibraryItem",
         [](S &s, const CycleIds &) {
             return discard(s.installLibraryItem(QStringLiteral("ciclo-1"), {QStringLiteral("Meu ENEM"), QList<int>{5, 7}, {{0, 1}, {2, 0}}, true}));
         },
         [](const CycleIds &) {
             // Each known pair is spelled out as an object, its first number under "s" and its
             // second under "t", so {2, 0} becomes s 2 and t 0. The order of the pairs is kept.
             return Calls{{"install_study_cycle_library_item",
                           Json{{"p_id", "ciclo-1"}, {"p_label", "Meu ENEM"}, {"p_difficulties", Json::array({5, 7})},
                                {"p_known", Json::array({Json{{"s", 0}, {"t", 1}}, Json{{"s", 2}, {"t", 0}}})}, {"p_apply_routine", true}}}};
         },
         {"state", "blocks"}},
        {"importGroup", [](S &s, const CycleIds &) { return discard(s.importGroup(true, cycleFile())); },
         [](const CycleIds &) { return Calls{{"import_study_group", Json{{"p_file", cycleFile().toJson()}, {"p_apply_routine", true}}}}; },
         {"state", "blocks"}},
        {"submitLibraryItem",
         [](S &s, const CycleIds &ids) {
             return discard(s.submitLibraryItem({LibraryCategory::enem, QStringLiteral("Cinco matérias"), cycleFile(), true, ids.group,
                                                 {QStringLiteral("enem"), QStringLiteral("2026")}, QStringLiteral("Meu ciclo")}));
         },
         [](const CycleIds &ids) {
             // The title is the write's second argument while the rest comes from the draft, and
             // p_item_id is null as none is given. Submitting leaves the user's own cycle
             // untouched, so the row expects no cycle read afterwards.
             return Calls{{"submit_study_cycle_library_item",
                           Json{{"p_file", cycleFile().toJson()}, {"p_title", "Meu ciclo"}, {"p_description", "Cinco matérias"}, {"p_category", "enem"},
                                {"p_tags", Json::array({"enem", "2026"})}, {"p_include_routine", true}, {"p_item_id", nullptr},
                                {"p_source_group_id", ids.group}}}};
         },
         {}},
        {"setLibraryItemStatus", [](S &s, const CycleIds &) { return s.setLibraryItemStatus(QStringLiteral("ciclo-1")); },
         [](const CycleIds &) { return Calls{{"set_study_cycle_library_status", Json{{"p_id", "ciclo-1"}, {"p_status", "removed"}, {"p_note", nullptr}}}}; },
         {}},
        // Refusals of the engine reload nothing.
        {"deleteGroup of nobody", [](S &s, const CycleIds &) { return s.deleteGroup(QStringLiteral("00000000-0000-4000-8000-000000000000")); },
         [](const CycleIds &) { return Calls{{"delete_study_group", Json{{"p_group_id", "00000000-0000-4000-8000-000000000000"}}}}; }, {},
         QStringLiteral("cycle:group_not_found")},
        {"undoComplete of a pending block", [](S &s, const CycleIds &ids) { return s.undoComplete(ids.block); },
         [](const CycleIds &ids) { return Calls{{"undo_complete_study_block", Json{{"p_block_id", ids.block}}}}; }, {},
         QStringLiteral("cycle:nothing_to_undo")},
        {"setWindows overlapping",
         [](S &s, const CycleIds &) { return discard(s.setWindows({StudyWindow{1, 600, 720, {}}, StudyWindow{1, 700, 800, {}}}, true)); },
         [](const CycleIds &) {
             // The windows share the minutes 700 to 720 of the same weekday. The request is still
             // expected, with both windows in it, because the refusal comes back as the engine's
             // answer. Windows with an empty label are sent without a label key.
             return Calls{{"set_study_windows_bulk",
                           Json{{"p_days", Json::array({Json{{"weekday", 1}, {"start_minute", 600}, {"end_minute", 720}},
                                                        Json{{"weekday", 1}, {"start_minute", 700}, {"end_minute", 800}}})},
                                {"p_sync_timer_goal", true}}}};
         },
         {}, QStringLiteral("cycle:overlapping_windows")},
        {"markTopicStudied in the future",
         [](S &s, const CycleIds &ids) { return discard(s.markTopicStudied(ids.topic, 30, Clock::now().addSecs(3600))); },
         [](const CycleIds &ids) {
             // The clock is read here and once more when the write runs, and the two texts must
             // agree to the millisecond. The row therefore relies on the clock standing still
             // between these two moments.
             return Calls{{"mark_topic_studied_manual", Json{{"p_topic_id", ids.topic}, {"p_minutes", 30},
                                                              {"p_studied_at", Clock::now().addSecs(3600).toString(Qt::ISODateWithMs)}}}};
         },
         {}, QStringLiteral("cycle:future_session")},
    };
    return cases;
}

// The cycle requests served, writes by name and reads folded: "state", and "blocks" for
// the round blocks and today's agenda fetched together (in either order).
QStringList cycleRequestsOf(const QStringList &served)
{
    // Gathers the folded names in the order served. For example, get_study_cycle_state,
    // get_study_cycle_today, get_study_cycle_round_blocks becomes "state", "blocks".
    QStringList out;
    for (int i = 0; i < served.size(); ++i) {
        // Two words are tested below because mark_topic_studied_manual contains "studied" but not
        // "study". The windows table does contain "study" and so has to be excluded by name.
        const QString &p = served[i];
        // Only the cycle's procedures: sign-in's own requests (profile, age, streak) and the
        // windows table are left out.
        if (!(p.contains(QLatin1String("study")) || p.contains(QLatin1String("studied"))) || p == QLatin1String("user_study_windows"))
            continue;
        if (p == QLatin1String("get_study_cycle_state")) {
            out << QStringLiteral("state");
        } else if (p == QLatin1String("get_study_cycle_round_blocks") || p == QLatin1String("get_study_cycle_today")) {
            // The neighbour is swallowed only if it is the other of the two reads. Today followed
            // by round blocks gives one "blocks", while the same read twice in a row gives two, so
            // a repeated reload still shows up. The bound is tested first, as the read may be the
            // last request.
            if (i + 1 < served.size() && (served[i + 1] == QLatin1String("get_study_cycle_round_blocks")
                                          || served[i + 1] == QLatin1String("get_study_cycle_today")) && served[i + 1] != p)
                ++i;
            out << QStringLiteral("blocks");
        } else {
            // Anything else is a write and keeps its procedure name, which is what the test puts
            // at the front of its expected list.
            out << p;
        }
    }
    return out;
}

} // namespace

class TestCycleServiceWrites : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this before every test function and every data row, so each one gets a freshly
    // started world and ids read from it. A failed check here keeps the row from running with
    // stale ids.
    void init()
    {
        QVERIFY2(m_world.start(), qPrintable(m_world.session().error()));
        auto &service = m_world.service();
        KELVRA_AWAIT(state, service.getState());
        KELVRA_AWAIT(blocks, service.getWeekBlocks());
        QVERIFY(state.value() && !state.value()->groups.isEmpty());
        const StudyCycleGroup &group = state.value()->groups.front();
        // Copied rather than bound to a reference, so that it stays valid even if subjects()
        // returns its list by value.
        const StudyCycleSubject subject = group.subjects().front();
        m_ids.group = group.id;
        m_ids.subject = subject.id;
        // One test object serves all the rows, so without this the topics of earlier rows would
        // pile up in the list.
        m_ids.topics.clear();
        for (const StudyCycleTopic &t : subject.visibleTopics())
            m_ids.topics << t.id;
        // With a single topic the reversed list of the reorder row would equal the present order
        // and prove nothing.
        QVERIFY(m_ids.topics.size() >= 2);
        m_ids.topic = m_ids.topics.front();
        QVERIFY(blocks.value() && !blocks.value()->blocks.isEmpty());
        // The row that undoes a completion counts on this block not being completed yet: its
        // expected refusal is "cycle:nothing_to_undo".
        m_ids.block = blocks.value()->blocks.front().id;
        // Has to come last. The start and the two loads above make requests of their own, which
        // would otherwise be counted among those of the write under test.
        m_world.log().clear();
    }
    void cleanup() { m_world.stop(); }

    void eachWriteSendsItsParametersThenReloads_data()
    {
        // The rows carry an index into writeCases() instead of the case itself, which spares
        // WriteCase a meta-type of its own.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(writeCases().size()); ++i)
            QTest::newRow(writeCases()[i].name) << i;
    }
    void eachWriteSendsItsParametersThenReloads()
    {
        QFETCH(int, index);
        const WriteCase &c = writeCases()[index];
        // Worked out before the write runs, from the same ids the write is given.
        const auto calls = c.calls(m_ids);
        // A refusal is turned into text rather than left to escape, so accepted and refused writes
        // share the comparison below.
        KELVRA_AWAIT(outcome, outcomeOf(c.run(m_world.service(), m_ids)));
        QCOMPARE(outcome.value(), c.outcome);

        QStringList expected;
        for (const auto &[procedure, params] : calls) {
            expected << procedure;
            const std::vector<Json> sent = m_world.log().bodies(procedure);
            // Comparing the whole list of bodies checks two things at once: the procedure was sent
            // exactly once, and its parameters match key for key. On failure the message shows the
            // first body, or "nothing" if the procedure was not sent.
            QVERIFY2(sent == std::vector<Json>{params},
                     qPrintable(procedure + QStringLiteral(" got ") + (sent.empty() ? QStringLiteral("nothing") : toJsonText(sent.front()))));
        }
        // The reads follow all of the procedures, so setExamEvent expects its two writes, then
        // "state", then "blocks".
        expected << c.reads;
        // Background reloads end after the write has returned.
        QVERIFY(waitUntil([&] { return cycleRequestsOf(m_world.served()).size() >= expected.size(); }));
        // The check is not awaited by the write, so the crediting rows poll for it. The other rows
        // look once, after the expected requests have been served.
        if (c.achievements)
            QTRY_COMPARE(m_world.log().count(QStringLiteral("trigger_achievement_checks")), 1);
        else
            QCOMPARE(m_world.log().count(QStringLiteral("trigger_achievement_checks")), 0);
        // The wait above also ends when more requests than expected have arrived, so this
        // comparison is what catches an extra read or a wrong order. Joining the names makes a
        // failure print both sequences in full.
        QCOMPARE(cycleRequestsOf(m_world.served()).join(QLatin1Char(' ')), expected.join(QLatin1Char(' ')));
    }

    void creditUpdatesTheStreakBeforeItReturns()
    {
        auto &service = m_world.service();
        // The notifier is a single instance shared by the process and not a part of the session
        // object, so the starting point is checked first: no streak, or one of zero.
        QVERIFY(!StreakNotifier::instance().value() || StreakNotifier::instance().value()->currentStreak == 0);
        std::optional<StreakData> streakAtReturn;
        StudyCreditResult credit;
        // The coroutine uses the lambda's captures after it resumes, so the lambda is kept in a
        // named variable that outlives the wait below. A temporary would be gone by then.
        const auto complete = [&]() -> QCoro::Task<> {
            // The notifier is read on the very next line, with no further wait between. A streak
            // that was refreshed only later, in the background, would therefore be missed and fail
            // the test.
            credit = co_await service.completeBlock(m_ids.block);
            streakAtReturn = StreakNotifier::instance().value();
        };
        KELVRA_AWAIT(done, complete());
        QVERIFY(credit.streakUpdated);
        QCOMPARE(credit.newStreak, 1);
        QVERIFY(streakAtReturn);
        QCOMPARE(streakAtReturn->currentStreak, 1);
        // Going from no streak to 1 must also leave a celebration waiting to be shown.
        QVERIFY(StreakService::instance().pendingCelebration());
        QTRY_COMPARE(m_world.log().count(QStringLiteral("trigger_achievement_checks")), 1);
        // All three cycle triggers go out in one request, in this order and each with the value 0,
        // even though only a block was completed.
        const Json checks{{"p_checks", Json::array({Json{{"trigger_type", "study_cycle_topics_completed"}, {"value", 0}},
                                                    Json{{"trigger_type", "study_cycle_weeks_completed"}, {"value", 0}},
                                                    Json{{"trigger_type", "study_cycle_linked_seconds"}, {"value", 0}}})}};
        QVERIFY(m_world.log().bodies(QStringLiteral("trigger_achievement_checks")).front() == checks);
    }

    void windowsSaveSetsTheListAndTheBlockFit_data()
    {
        QTest::addColumn<int>("endMinute");
        QTest::addColumn<bool>("sync");
        QTest::addColumn<std::optional<StudyBlockFit>>("fit");
        // The longest window of 45 min no longer holds a 50-min block.
        QTest::newRow("shortened, synced") << 1185 << true << std::optional<StudyBlockFit>(StudyBlockFit{50, 45});
        // From 1140 to 1260 there are 120 minutes, enough for a block of 50, so no fit is
        // expected.
        QTest::newRow("still fits") << 1260 << false << std::optional<StudyBlockFit>();
    }
    void windowsSaveSetsTheListAndTheBlockFit()
    {
        QFETCH(int, endMinute);
        QFETCH(bool, sync);
        QFETCH(std::optional<StudyBlockFit>, fit);
        auto &service = m_world.service();
        const QList<StudyWindow> saved{StudyWindow{3, 1140, endMinute, {}}};
        // Filled inside the signal handler with the requests served up to that moment, which is
        // how the test tells a value set at once from one set after a reload.
        QStringList servedWhenSet;
        // The context object of the connection. Declared after servedWhenSet, it is destroyed
        // first and takes the connection with it, so the handler cannot run on a list that no
        // longer exists.
        QObject listener;
        connect(&service, &StudyCycleService::windowsChanged, &listener, [&] { servedWhenSet = m_world.served(); });
        KELVRA_AWAIT(pool, service.setWindows(saved, sync));
        // Set as soon as the engine accepted it, before any reload.
        QCOMPARE(cycleRequestsOf(servedWhenSet), QStringList{"set_study_windows_bulk"});
        QCOMPARE(*service.windows(), saved);
        // The weekly minutes the write returns have to agree with the state the service holds by
        // then.
        QCOMPARE(pool.value(), service.state()->poolMinutesWeek);
        QCOMPARE(service.consumeBlockFit(), fit);
        // The first call took the fit away, so a second one finds nothing. In the row that still
        // fits, both calls come back empty.
        QVERIFY(!service.consumeBlockFit());
        // The focus cockpit is asked again when the engine changed the timer's goal.
        QTRY_COMPARE(m_world.log().count(QStringLiteral("get_focus_cockpit")), sync ? 1 : 0);
        KELVRA_AWAIT(windows, service.getWindows());
        QCOMPARE(windows.value(), saved);
        // Asking for the windows after a save is answered from the list the save has set. The log
        // was cleared in init(), so the count of 0 covers the whole test.
        QCOMPARE(m_world.log().count(QStringLiteral("user_study_windows")), 0);
    }

    void installWithTheRoutineReadsTheWindowsAgain_data()
    {
        QTest::addColumn<bool>("applyRoutine");
        QTest::addColumn<int>("windowReads");
        // One read before the install and one after it, as the routine may have replaced the
        // windows. Without the routine the second request is answered from what the first one
        // fetched, which leaves a single read.
        QTest::newRow("with the routine") << true << 2;
        QTest::newRow("without") << false << 1;
    }
    void installWithTheRoutineReadsTheWindowsAgain()
    {
        QFETCH(bool, applyRoutine);
        QFETCH(int, windowReads);
        auto &service = m_world.service();
        // Fills the service's windows first, and accounts for one read in both rows. Without it
        // the later request would have to read them in either case, and the rows could not differ.
        KELVRA_AWAIT(before, service.getWindows());
        LibraryInstallChoices choices;
        choices.applyRoutine = applyRoutine;
        KELVRA_AWAIT(installed, service.installLibraryItem(QStringLiteral("ciclo-1"), choices));
        // Confirms that the install was accepted, so that the count below speaks of an install
        // that took place.
        QCOMPARE(readString(installed.value(), "group_id"), QStringLiteral("grupo-da-biblioteca"));
        KELVRA_AWAIT(after, service.getWindows());
        QCOMPARE(m_world.log().count(QStringLiteral("user_study_windows")), windowReads);
    }

private:
    // The same object is reused throughout: started by init() and stopped by cleanup() around each
    // row.
    CycleServiceSession m_world;
    CycleIds m_ids;
};

// The moc file included below is needed because the Q_OBJECT class is defined in this source file.
// It supplies the meta-object through which QTest finds the private slots.
KELVRA_TEST_CLASS(TestCycleServiceWrites)
#include "tst_cycle_service_writes.moc"
