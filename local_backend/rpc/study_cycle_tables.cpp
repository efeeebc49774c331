// The study cycle engine's tables. The student reads the study windows over REST (own
// rows only); every other table is written and read by the engine's procedures alone,
// which check each id against the caller.

#include "local_backend/rpc/study_cycle_tables.h"

#include "local_backend/rpc/study_cycle_store.h"

#include "local_backend/server/api_catalogue.h"

namespace kelvra::backend::cycle {

namespace {

// Has no default, so each insert must name the student; the loaders filter on this column.
ColumnSpec ownerColumn() { return col::text(QStringLiteral("user_id")).notNull(); }
// Goes with closedTable's default key; the tables without this column pass a key of their own.
ColumnSpec idColumn() { return col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid); }
// For numbers that always have a value. Where null has to mean "not set", as in exam_minutes, the
// column is declared with col::integer directly and read through optionalInt.
ColumnSpec intCol(const char *name, qint64 value) { return col::integer(QLatin1String(name)).notNull().byDefault(value); }
ColumnSpec flagCol(const char *name, bool value = false) { return col::boolean(QLatin1String(name)).notNull().byDefault(value); }
// Nullable, unlike the two helpers above; text that must be present is spelled out with notNull().
ColumnSpec textCol(const char *name) { return col::text(QLatin1String(name)); }

// Starts each table from the strictest policy, so one added later is unreachable over REST unless
// its declaration says otherwise.
TableSpec closedTable(const char *name, std::vector<ColumnSpec> columns, QStringList key = {QStringLiteral("id")})
{
    TableSpec t;
    t.name = QLatin1String(name);
    t.columns = std::move(columns);
    t.primaryKey = std::move(key);
    t.policy = TablePolicy::closed();
    return t;
}

// Look-ups by owner and parent, the topics' trail order (the engine reads a student's
// topics in it: no sort of thousands of rows per read), and the windows' weekday order.
constexpr char kCycleIndexes[] = R"SQL(
CREATE INDEX IF NOT EXISTS study_groups_user ON study_groups(user_id);
CREATE INDEX IF NOT EXISTS study_subjects_user ON study_subjects(user_id, group_id);
CREATE INDEX IF NOT EXISTS study_topics_user ON study_topics(user_id, subject_id);
CREATE INDEX IF NOT EXISTS study_topics_order ON study_topics(user_id, display_order);
CREATE INDEX IF NOT EXISTS study_commitments_user ON study_commitments(user_id);
CREATE INDEX IF NOT EXISTS user_study_windows_user ON user_study_windows(user_id, weekday, start_minute);
CREATE INDEX IF NOT EXISTS study_rounds_user ON study_rounds(user_id, number);
CREATE INDEX IF NOT EXISTS study_blocks_round ON study_blocks(round_id, display_order);
CREATE INDEX IF NOT EXISTS study_blocks_user ON study_blocks(user_id, checkin_pending);
CREATE INDEX IF NOT EXISTS study_credits_user ON study_credits(user_id, studied_at);
CREATE INDEX IF NOT EXISTS study_credits_block ON study_credits(block_id);
)SQL";

} // namespace

// The loaders fetch columns by these names and repeat many of the defaults as fallbacks, so a
// renamed column or changed default has to be followed in study_cycle_store.cpp.
void declareCycleTables(ApiCatalogue &catalogue)
{
    // created_at is not loaded into Group; loadGroups uses it only to order groups that share a
    // display_order.
    catalogue.addTable(closedTable("study_groups", {
        idColumn(), ownerColumn(), col::text(QStringLiteral("label")).notNull(),
        col::text(QStringLiteral("focus_kind")).notNull().byDefault("custom"), textCol("focus_olympiad_id"),
        col::text(QStringLiteral("icon_name")).notNull().byDefault("target"),
        col::text(QStringLiteral("color_hex")).notNull().byDefault(kDefaultColor), intCol("weight", 6),
        flagCol("is_active", true), col::text(QStringLiteral("mode")).notNull().byDefault("planejado"),
        intCol("display_order", 0), textCol("template_slug"), textCol("target_date"),
        col::text(QStringLiteral("phase_mode")).notNull().byDefault("auto"), intCol("exam_stage", 1),
        col::integer(QStringLiteral("exam_stage_set")), textCol("stage_answered_date"),
        col::integer(QStringLiteral("exam_minutes")), col::timestamp(QStringLiteral("created_at")).autoFill(AutoValue::Now)}));
    // No foreign key is declared on group_id: deleting a group leaves its subjects behind unless
    // the caller removes them, and loadSubjects then passes over them.
    catalogue.addTable(closedTable("study_subjects", {
        idColumn(), ownerColumn(), col::text(QStringLiteral("group_id")).notNull(), col::text(QStringLiteral("name")).notNull(),
        intCol("weight", 6), intCol("difficulty", 6), intCol("display_order", 0),
        col::integer(QStringLiteral("locked_minutes_week")), col::integer(QStringLiteral("sessions_per_round")),
        col::integer(QStringLiteral("block_minutes")), col::integer(QStringLiteral("exam_phase")), flagCol("is_exam"),
        flagCol("hint_dismissed")}));
    // A topic with only the defaults has size 2 and factor 1.0, so sizeSeconds() gives 2 * 3600 =
    // 7200 seconds.
    catalogue.addTable(closedTable("study_topics", {
        idColumn(), ownerColumn(), col::text(QStringLiteral("subject_id")).notNull(), col::text(QStringLiteral("name")).notNull(),
        intCol("size", 2), intCol("priority", 2), intCol("display_order", 0),
        col::text(QStringLiteral("mastery_state")).notNull().byDefault("novo"), textCol("next_review_due"),
        intCol("pass_seconds", 0), intCol("passes_completed", 0), flagCol("relearn"), flagCol("force_scope"),
        textCol("note"), textCol("link_url"), textCol("done_at"), flagCol("is_implicit"), flagCol("is_archived"),
        col::real(QStringLiteral("size_factor")).notNull().byDefault(1.0), flagCol("mastery_deferred"),
        textCol("last_studied_at")}));
    catalogue.addTable(closedTable("study_commitments", {
        idColumn(), ownerColumn(), col::text(QStringLiteral("group_id")).notNull(), col::text(QStringLiteral("subject_id")).notNull(),
        intCol("weekday", 1), intCol("minutes", 60), col::text(QStringLiteral("intent")).notNull().byDefault("questoes"),
        col::text(QStringLiteral("frequency")).notNull().byDefault("weekly"), flagCol("is_exam")}));
    // The pair as key allows one row per student and weekday, so loadSchedule never has two values
    // competing for the same array slot.
    catalogue.addTable(closedTable("study_availability", {ownerColumn(), intCol("weekday", 0), intCol("minutes", 0)},
                                   {QStringLiteral("user_id"), QStringLiteral("weekday")}));

    // The default window runs from minute 480 to 600, 08:00 to 10:00, and adds 120 minutes to its
    // day.
    TableSpec windows = closedTable("user_study_windows", {
        idColumn(), ownerColumn(), intCol("weekday", 0), intCol("start_minute", 480), intCol("end_minute", 600), textCol("label")});
    // Replaced before the table is added to the catalogue. This opens reading of own rows only;
    // writes still have to go through the engine.
    windows.policy = TablePolicy::ownReadOnly();
    catalogue.addTable(windows);

    // ensurePrefs inserts nothing but user_id, so each other column must be nullable or have a
    // default. INSERT OR IGNORE also swallows a NOT NULL failure: a new required column without a
    // default would leave the row missing, and later updates would match nothing.
    catalogue.addTable(closedTable("study_cycle_preferences", {
        ownerColumn(), flagCol("reminder_enabled", true), intCol("reminder_hour", 19),
        col::text(QStringLiteral("reminder_mode")).notNull().byDefault("before_window"), flagCol("sync_timer_goal", true),
        intCol("block_minutes", 50), intCol("break_minutes", 10), intCol("day_start_minute", 480), intCol("review_minutes", 15),
        intCol("session_group_blocks", 2), flagCol("flexible_schedule"), col::integer(QStringLiteral("today_minutes")),
        textCol("today_date"), flagCol("blocks_dirty"), intCol("version", 0), textCol("last_activity_at"),
        // The daily goal the focus timer takes from a synced windows save (minutes a day).
        col::integer(QStringLiteral("timer_goal_minutes"))}, {QStringLiteral("user_id")}));
    // A null closed_at marks the open round. No constraint here limits a student to one, which is
    // why loadOpenRound sorts by number and takes a single row.
    catalogue.addTable(closedTable("study_rounds", {
        idColumn(), ownerColumn(), intCol("number", 1), col::text(QStringLiteral("started_at")).notNull(), textCol("closed_at"),
        col::real(QStringLiteral("scale")).notNull().byDefault(1.0), intCol("xp_paid", 0)}));
    // The default of 3000 planned seconds is 50 minutes, the same as block_minutes in the
    // preferences. Each block stores its topic, subject and group ids itself, so moving a topic to
    // another subject does not change blocks already made.
    catalogue.addTable(closedTable("study_blocks", {
        idColumn(), ownerColumn(), col::text(QStringLiteral("round_id")).notNull(), intCol("display_order", 0),
        col::text(QStringLiteral("kind")).notNull().byDefault("study"), col::text(QStringLiteral("intent")).notNull().byDefault("teoria"),
        textCol("note"), col::text(QStringLiteral("status")).notNull().byDefault("pending"), intCol("planned_seconds", 3000),
        intCol("actual_seconds", 0), intCol("skip_count", 0), col::integer(QStringLiteral("prev_order")), textCol("completed_at"),
        textCol("completed_via"), flagCol("checkin_pending"), textCol("checkin_reason"), flagCol("checkin_answered"),
        intCol("timer_seconds", 0), flagCol("is_commitment"), textCol("commitment_id"),
        col::text(QStringLiteral("topic_id")).notNull(), col::text(QStringLiteral("subject_id")).notNull(),
        col::text(QStringLiteral("group_id")).notNull(), col::text(QStringLiteral("origin")).notNull().byDefault("engine"),
        col::integer(QStringLiteral("scheduled_weekday")), flagCol("edited")}));
    // block_id may be null, so a credit can stand without a block. Totals are summed from these
    // rows at each load and not kept on the topic, so removing a credit lowers them by itself.
    catalogue.addTable(closedTable("study_credits", {
        idColumn(), ownerColumn(), textCol("block_id"), col::text(QStringLiteral("topic_id")).notNull(), intCol("seconds", 0),
        intCol("timer_seconds", 0), flagCol("is_manual"), col::text(QStringLiteral("studied_at")).notNull(), intCol("xp", 0),
        col::json(QStringLiteral("topic_before"))}));
    // The accounts that start with the demo cycle, and those made since that still wait for it.
    catalogue.addTable(closedTable("study_cycle_demo_accounts", {col::text(QStringLiteral("email")).notNull()},
                                   {QStringLiteral("email")}));
    // The row's presence is the whole state, and the key allows one per student.
    catalogue.addTable(closedTable("study_cycle_demo_pending", {ownerColumn()}, {QStringLiteral("user_id")}));

    // The indexes need their tables to exist. IF NOT EXISTS lets the script run again without
    // error, but it also means that changing the columns of an index under its old name has no
    // effect where that index is already present.
    catalogue.addSeed({QStringLiteral("study_cycle_indexes"), 2,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kCycleIndexes)); }});
}

} // namespace kelvra::backend::cycle
