// Simulations: rooms and their members, the questions picked for a room from the seeded
// bank, each member's saved answers, the personal records and the completed count.
// Room states follow the server clock; rooms past their time are swept before every
// simulation call, so saved answers are handed in at the deadline and waiting rooms
// expire. The right answers stay in closed tables and leave only once the room finished
// (the answer key, the results' outcomes); before that a member who handed in learns that
// the results are pending and nothing more. Refusals answer 200 {"success": false,
// "error": code}. What the other simulation rpc files share is declared in
// simulation_rpc_support.h.

#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/question_bank_sql.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/question_bank_seed.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

namespace kelvra::backend {

// Takes the body by value, so a caller's own Json stays as it was. A "success" key already in the
// body is overwritten with true. Refusals never pass here: simProcedure builds those replies
// itself.
Json simOk(Json body)
{
    body["success"] = true;
    return body;
}

// The plain 36-character form without braces, used as the id of rooms, member rows and records.
// Ids end up in SQL text comparisons, so a form with braces would not match rows written earlier.
QString simUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

namespace {

// Fills in what the tables here have in common. Read and subscribe rules are left unset, so a
// table whose policy says Access::Rule must get them from its caller before it goes to the
// catalogue.
TableSpec simTable(const QString &name, std::vector<ColumnSpec> columns, QStringList key, TablePolicy policy)
{
    TableSpec t;
    t.name = name;
    t.columns = std::move(columns);
    t.primaryKey = std::move(key);
    t.policy = policy;
    return t;
}

} // namespace

// The host counts as being in the room even without a member row, because host_id is tested first;
// everyone else needs a row whose status is not 'kicked'. The id is bound twice, once for each
// test. An unknown room gives no row and so false. Both subscribe rules below rest on this answer.
bool simIsInRoom(Database &db, const QString &roomId, const QString &uid)
{
    return db.one(QStringLiteral("SELECT 1 AS x FROM simulation_rooms r WHERE r.id = ? AND (r.host_id = ? OR EXISTS "
                                 "(SELECT 1 FROM simulation_room_members m WHERE m.room_id = r.id AND m.user_id = ? "
                                 "AND m.status <> 'kicked'))"),
                  {roomId, uid, uid})
        .has_value();
}

namespace {

void declareSimTables(ApiCatalogue &catalogue)
{
    // The first access goes by a rule that each of the two tables sets below, and the other three
    // are None. Rooms and members are therefore changed through the procedures, which keep member
    // counts, states and timestamps in step.
    const TablePolicy ruled{Access::Rule, Access::None, Access::None, Access::None};
    TableSpec rooms = simTable(
        QStringLiteral("simulation_rooms"),
        {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("host_id")).notNull(),
         col::text(QStringLiteral("code")).notNull(), col::text(QStringLiteral("title")).notNull(),
         col::text(QStringLiteral("status")).notNull(), col::integer(QStringLiteral("max_members")).notNull(),
         col::integer(QStringLiteral("current_members_count")).notNull(), col::timestamp(QStringLiteral("expires_at")),
         col::timestamp(QStringLiteral("started_at")), col::timestamp(QStringLiteral("finished_at")),
         col::timestamp(QStringLiteral("created_at")).notNull(), col::json(QStringLiteral("simulation_config")).notNull()},
        {QStringLiteral("id")}, ruled);
    // The same condition as simIsInRoom, written against the table being read, with both
    // placeholders compared to a user id. Change the two together: if they part, a user could
    // follow a room they may not read, or read one they may not follow.
    rooms.readRule = QStringLiteral("simulation_rooms.host_id = ? OR EXISTS (SELECT 1 FROM simulation_room_members m "
                                    "WHERE m.room_id = simulation_rooms.id AND m.user_id = ? AND m.status <> 'kicked')");
    // A subscription has to name one room by its id. A filter on another column is refused, since
    // simIsInRoom can judge the value only when it is a room id.
    rooms.subscribeRule = [](Database &db, const Caller &caller, const QString &column, const QString &value) {
        return caller.isSignedIn() && column == QLatin1String("id") && simIsInRoom(db, value, caller.userId);
    };
    catalogue.addTable(rooms);

    TableSpec members = simTable(
        QStringLiteral("simulation_room_members"),
        {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("room_id")).notNull(),
         col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("status")).notNull(),
         col::timestamp(QStringLiteral("joined_at")).notNull(), col::timestamp(QStringLiteral("submitted_at")),
         col::boolean(QStringLiteral("timed_out")).notNull().byDefault(false),
         col::integer(QStringLiteral("answered_count")).notNull().byDefault(0)},
        {QStringLiteral("id")}, ruled);
    // Besides the room's host and members, a user sees their own row: a removed member
    // receives the change that removed them, and nothing of the room after it. In a room
    // that shows progress, "answered_count" follows the member's saved answers, so each
    // answer reaches the room's channel as a change of the member's row.
    members.readRule = QStringLiteral("simulation_room_members.user_id = ? OR "
                                      "EXISTS (SELECT 1 FROM simulation_rooms r WHERE r.id = simulation_room_members.room_id "
                                      "AND (r.host_id = ? OR EXISTS (SELECT 1 FROM simulation_room_members m2 WHERE "
                                      "m2.room_id = r.id AND m2.user_id = ? AND m2.status <> 'kicked')))");
    // Stricter than the read rule above: a removed member can still read their own row, but
    // simIsInRoom no longer counts them, so a new subscription to the room is refused.
    members.subscribeRule = [](Database &db, const Caller &caller, const QString &column, const QString &value) {
        return caller.isSignedIn() && column == QLatin1String("room_id") && simIsInRoom(db, value, caller.userId);
    };
    catalogue.addTable(members);

    // A user has no row here until the first hand-in, when simScoreMember inserts it with 1; later
    // hand-ins add to it. Readers must take a missing row as 0, as the achievement counter does.
    catalogue.addTable(simTable(QStringLiteral("user_simulation_stats"),
                                {col::text(QStringLiteral("user_id")).notNull(),
                                 col::integer(QStringLiteral("completed_simulations")).notNull().byDefault(0)},
                                {QStringLiteral("user_id")}, TablePolicy::ownReadOnly()));
    // The server's own: what was picked and the right answers, the answers as saved,
    // the personal records, the wrong-code and preview counters.
    catalogue.addTable(simTable(QStringLiteral("simulation_room_questions"),
                                {col::text(QStringLiteral("room_id")).notNull(), col::integer(QStringLiteral("question_order")).notNull(),
                                 col::text(QStringLiteral("source")).notNull(), col::text(QStringLiteral("question_id")).notNull(),
                                 col::text(QStringLiteral("correct_id")).notNull(), col::json(QStringLiteral("payload")).notNull()},
                                {QStringLiteral("room_id"), QStringLiteral("question_order")}, TablePolicy::closed()));
    // The three-part key allows one row per member and question, and the ON CONFLICT clause in
    // simApplyChanges depends on exactly these columns. A null choice is a blank: the row may
    // exist just for a flag, crossed-out alternatives or time spent. The seq column holds the
    // number of the last change that was kept.
    catalogue.addTable(simTable(QStringLiteral("simulation_answers"),
                                {col::text(QStringLiteral("room_id")).notNull(), col::text(QStringLiteral("user_id")).notNull(),
                                 col::integer(QStringLiteral("question_order")).notNull(), col::text(QStringLiteral("choice")),
                                 col::json(QStringLiteral("eliminated")).notNull().byDefault(Json::array()),
                                 col::boolean(QStringLiteral("flagged")).notNull().byDefault(false),
                                 col::integer(QStringLiteral("seq")).notNull(), col::integer(QStringLiteral("seconds")).notNull()},
                                {QStringLiteral("room_id"), QStringLiteral("user_id"), QStringLiteral("question_order")},
                                TablePolicy::closed()));
    // The key is a fresh id, so the table itself does not stop a second record for the same user
    // and room. That rule is kept by looking at submitted_at before simScoreMember is called. The
    // expected percentage and the medal are stored as they stood at the hand-in, and are not
    // worked out again when results are read.
    catalogue.addTable(simTable(QStringLiteral("simulation_records"),
                                {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("user_id")).notNull(),
                                 col::text(QStringLiteral("room_id")).notNull(), col::text(QStringLiteral("status")).notNull(),
                                 col::integer(QStringLiteral("correct")).notNull(), col::integer(QStringLiteral("total")).notNull(),
                                 col::integer(QStringLiteral("score_pct")).notNull(), col::integer(QStringLiteral("time_spent")).notNull(),
                                 col::boolean(QStringLiteral("timed_out")).notNull(), col::integer(QStringLiteral("xp_earned")).notNull(),
                                 col::timestamp(QStringLiteral("completed_at")).notNull(), col::integer(QStringLiteral("expected_pct")),
                                 col::text(QStringLiteral("medal"))},
                                {QStringLiteral("id")}, TablePolicy::closed()));
    // No primary key, because each row is simply one wrong try: a user who mistypes several codes,
    // even within the same moment, must leave as many rows for simJoinRoom to count.
    catalogue.addTable(simTable(QStringLiteral("simulation_code_attempts"),
                                {col::text(QStringLiteral("who")).notNull(), col::timestamp(QStringLiteral("at")).notNull()}, {},
                                TablePolicy::closed()));
}

} // namespace

// Gives no value for an unknown id, for callers that can go on without the room; simRequireRoom
// turns that into a refusal. A configuration that does not parse becomes an empty object, so later
// reads fall back to their defaults. The result is a copy of the row: a status changed afterwards
// in the database does not show in it.
std::optional<SimRoom> simLoadRoom(Database &db, const QString &roomId)
{
    auto row = db.one(QStringLiteral("SELECT * FROM simulation_rooms WHERE id = ?"), {roomId});
    if (!row)
        return std::nullopt;
    SimRoom r;
    r.row = *row;
    r.config = parseJson(readString(*row, "simulation_config")).value_or(Json::object());
    r.id = roomId;
    r.hostId = readString(*row, "host_id");
    r.status = readString(*row, "status");
    r.maxMembers = readInt(*row, "max_members", 1);
    return r;
}

// The refusal thrown here is caught in simProcedure, which undoes the procedure's writes and
// answers with the code. A caller outside that wrapper has to catch it itself.
SimRoom simRequireRoom(Database &db, const QString &roomId)
{
    auto r = simLoadRoom(db, roomId);
    if (!r)
        throw SimRefusal("room_not_found");
    return *r;
}

// Returns the row whatever its status, a kicked member's too, so callers have to look at "status"
// themselves. simJoinRoom needs this to tell someone who was removed from someone who never
// joined.
std::optional<Json> simMember(Database &db, const QString &roomId, const QString &uid)
{
    return db.one(QStringLiteral("SELECT * FROM simulation_room_members WHERE room_id = ? AND user_id = ?"), {roomId, uid});
}

// A null or missing timestamp gives an invalid QDateTime rather than an error, as happens with
// started_at while a room is waiting. Check the room's status before relying on the result.
QDateTime simTime(const Json &row, const char *key)
{
    const auto t = optString(row, key);
    return t ? parseTimestamp(*t) : QDateTime();
}

// Counts from started_at, which simStartRoom sets after the countdown, so the countdown takes
// nothing from the exam. With started_at 10:00:00 and a duration of 5400 seconds the deadline is
// 11:30:00. The grace is not included; callers add kSimGraceSecs where they want it. For a room
// that has not started the result is an invalid time.
QDateTime simDeadline(const SimRoom &room)
{
    return simTime(room.row, "started_at").addSecs(readInt(room.config, "duration_seconds", 3600));
}

namespace {


// ---- questions ----------------------------------------------------------------------

std::vector<Json> simOlympiadCandidates(Database &db, const Json &config)
{
    // These are the columns simOlympiadItem and the progressive sort read, so a column added there
    // has to be added here and in the query for fixed ids in simPickQuestions. Questions without a
    // right alternative are left out, since no choice could ever be scored as right.
    QString sql = QStringLiteral("SELECT id, year, level, stage, question_type, statement, difficulty, olympiad_id, "
                                 "correct_alternative_id FROM questions WHERE olympiad_id = ? AND correct_alternative_id IS NOT NULL");
    SqlArgs args{readString(config, "olympiad_id")};
    // Zero or less means any level. The number is bound as text because the bank holds the level
    // as text, unlike the stage below, which is bound as a number.
    if (const qint64 level = readInt(config, "level"); level > 0) {
        sql += QStringLiteral(" AND level = ?");
        args.push_back(QString::number(level));
    }
    if (const qint64 stage = readInt(config, "stage"); stage > 0) {
        sql += QStringLiteral(" AND stage = ?");
        args.push_back(stage);
    }
    // The year filters whenever the configuration carries one, with no test for a positive value
    // as level and stage have. To ask for any year, leave the key out.
    if (const auto year = optInt(config, "year")) {
        sql += QStringLiteral(" AND year = ?");
        args.push_back(*year);
    }
    // The id breaks ties, so the same bank gives the same list each time. The shuffle in
    // simPickQuestions starts from this list with a seed taken from the room, and would give
    // another draw if the starting order wavered.
    sql += QStringLiteral(" ORDER BY difficulty, id");
    std::vector<Json> out;
    for (const Json &r : db.rows(sql, args))
        out.push_back(r);
    return out;
}

// The "WHERE 1 = 1" lets every optional filter be added as " AND ...", whichever of them are
// present. Placeholders and arguments have to be appended in the same order. An empty
// configuration yields the whole ENEM table.
std::vector<Json> simEnemCandidates(Database &db, const Json &config)
{
    QString sql = QStringLiteral("SELECT id, year, discipline, language, context, files, alternatives_introduction, "
                                 "alternatives, correct_letter, difficulty FROM enem_questions WHERE 1 = 1");
    SqlArgs args;
    const QStringList disciplines = readStringList(config, "disciplines");
    if (!disciplines.isEmpty()) {
        // One placeholder per discipline, with the values bound and never pasted into the SQL: two
        // disciplines give "IN (?,?)" and two arguments. An empty list must skip this block,
        // otherwise the empty IN list would match no question at all.
        QStringList marks;
        for (const QString &d : disciplines) {
            marks << QStringLiteral("?");
            args.push_back(d);
        }
        sql += QStringLiteral(" AND discipline IN (%1)").arg(marks.join(u','));
    }
    if (const auto year = optInt(config, "year")) {
        sql += QStringLiteral(" AND year = ?");
        args.push_back(*year);
    }
    // Questions with no language belong to everyone and stay in; the filter only drops those
    // written for another language. Without a language in the configuration, questions of all
    // languages are candidates.
    if (const auto language = optString(config, "language")) {
        sql += QStringLiteral(" AND (language IS NULL OR language = ?)");
        args.push_back(*language);
    }
    // A question with no difficulty sorts as 5, the same default that simEnemItem and the
    // progressive sort use.
    sql += QStringLiteral(" ORDER BY coalesce(difficulty, 5), id");
    std::vector<Json> out;
    for (const Json &r : db.rows(sql, args))
        out.push_back(r);
    return out;
}

// A number from text, the same for the same text: the per-member shuffle.
quint64 simSeedOf(const QString &text)
{
    // The digest depends on the text alone, not on the process, so a member who loads the exam
    // again after a server restart finds the same order.
    const QByteArray h = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256);
    quint64 v = 0;
    // Packs the first eight bytes, the first one highest. The cast to quint8 matters where char is
    // signed: a byte such as 0xF0 would otherwise widen to a negative number and set all the
    // higher bits. Callers narrow the result to 32 bits, so what reaches the generator is bytes 4
    // to 7.
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(h[i]);
    return v;
}

} // namespace

// Returns the question as members will see it and, apart from it, the id of the right alternative.
// The two must stay apart: the first is stored as the payload that is sent during the exam, the
// second goes to correct_id, which is withheld until the results are out.
std::pair<Json, QString> simOlympiadItem(Database &db, const Json &q)
{
    const QString id = readString(q, "id");
    Json alternatives = Json::array();
    for (const Json &a : db.rows(QStringLiteral("SELECT id, text, image_url, order_index FROM question_alternatives "
                                                "WHERE question_id = ? ORDER BY order_index, id"),
                                 {id}))
        alternatives.push_back(a);
    Json assets = Json::array();
    for (const Json &a : db.rows(QStringLiteral("SELECT asset_url, order_index FROM question_assets WHERE question_id = ? "
                                                "ORDER BY order_index"),
                                 {id}))
        assets.push_back(Json{{"url", readString(a, "asset_url")}, {"type", "image"}, {"order_index", readInt(a, "order_index")}});
    // The exam shows an olympiad statement as text: one written in Markdown comes without
    // its marks, as it reads everywhere else.
    QString statement = readString(q, "statement");
    // The candidate queries do not fetch this column, so it is looked up here for each question. A
    // null or missing value reads as false and leaves the statement as written.
    if (db.scalar(QStringLiteral("SELECT markdown_content FROM questions WHERE id = ?"), {id}).toBool())
        statement = withoutMarkdownEmphasis(statement);
    // The level is text in the bank but goes out as a number; text that is not a number becomes 0.
    // The payload is a snapshot: once a room has its questions, later edits of the bank do not
    // change what its members are shown.
    Json item{{"id", id},
              {"statement", statement},
              {"year", readInt(q, "year")},
              {"level", readString(q, "level").toLongLong()},
              {"stage", readInt(q, "stage")},
              {"question_type", readString(q, "question_type", QStringLiteral("objetiva"))},
              {"difficulty", readInt(q, "difficulty", 5)},
              {"olympiad_id", readString(q, "olympiad_id")},
              {"question_source", "olympiad"},
              {"alternatives", alternatives},
              {"assets", assets}};
    return {item, readString(q, "correct_alternative_id")};
}

// Needs no database, because an ENEM row carries its alternatives and files as JSON text. Text
// that does not parse gives an empty list instead of an error. As with simOlympiadItem, the right
// alternative's id is returned beside the item and not inside it.
std::pair<Json, QString> simEnemItem(const Json &q)
{
    const QString id = QString::number(readInt(q, "id"));
    Json alternatives = Json::array();
    int index = 0;
    for (const Json &a : parseJson(readString(q, "alternatives")).value_or(Json::array())) {
        // Opaque ids: a letter id would pin the printed letter once the order is shuffled.
        alternatives.push_back(Json{{"id", QString(id + QLatin1Char('-') + readString(a, "letter"))},
                                    {"text", readString(a, "text")},
                                    {"image_url", a.value("file", Json())},
                                    {"order_index", index++}});
    }
    QString statement = readString(q, "context");
    // The introduction to the alternatives is shown as a last paragraph of the statement, after a
    // blank line. Without one, nothing is added, so the statement does not end in empty lines.
    if (const QString intro = readString(q, "alternatives_introduction"); !intro.isEmpty())
        statement += QStringLiteral("\n\n") + intro;
    Json item{{"id", id},
              {"statement", statement},
              {"year", readInt(q, "year")},
              {"difficulty", readInt(q, "difficulty", 5)},
              {"simulation_type", "enem"},
              {"discipline", readString(q, "discipline")},
              {"language", q.value("language", Json())},
              {"files", parseJson(readString(q, "files")).value_or(Json::array())},
              {"alternatives", alternatives}};
    // Has to be put together exactly as the alternatives' ids above, because scoring compares the
    // saved choice with this text. For question 1234 with right letter C both come out as
    // "1234-C"; a change to one side alone would mark every answer wrong.
    return {item, id + QLatin1Char('-') + readString(q, "correct_letter")};
}

// Fills simulation_room_questions for a room from one of three sources: ids given in the
// configuration, a whole official exam, or a random draw from the bank. It works before the room's
// own row exists, as simInsertRoom calls it. The configuration should have passed
// simValidateConfig, and the caller's transaction has to undo the rows if a later step refuses.
void simPickQuestions(Database &db, const QString &roomId, const Json &config)
{
    const bool enem = readString(config, "simulation_type") == QLatin1String("enem");
    // An official exam is taken whole, in its own order.
    const bool official = readString(config, "mode") == QLatin1String("official");
    // Questions chosen beforehand (olympiad ones, such as the AI tutor's drafts) are taken
    // as given, in their order.
    const Json fixedIds = config.value("question_ids", Json());
    // An empty list, or a value that is not a list, counts as no fixed questions and leads to the
    // ordinary draw.
    const bool fixed = fixedIds.is_array() && !fixedIds.empty();
    if (fixed && (enem || official))
        throw SimRefusal("invalid_config");
    std::vector<Json> pool;
    if (fixed) {
        // One bad id refuses the whole configuration: an id that is not text, that names no
        // question, or whose question has no right alternative. Dropping it quietly would leave
        // the room with fewer questions than it announces.
        for (const Json &id : fixedIds) {
            const auto row = id.is_string()
                                 ? db.one(QStringLiteral("SELECT id, year, level, stage, question_type, statement, difficulty, "
                                                         "olympiad_id, correct_alternative_id FROM questions WHERE id = ? AND "
                                                         "correct_alternative_id IS NOT NULL"),
                                          {QString::fromStdString(id.get<std::string>())})
                                 : std::nullopt;
            if (!row)
                throw SimRefusal("no_questions_found");
            pool.push_back(*row);
        }
        // The stored configuration is what later tells clients the number of questions, so it must
        // agree with the list. Three ids with no question_count are refused, since the default of
        // 10 is not 3.
        if (readInt(config, "question_count", 10) != qint64(pool.size()))
            throw SimRefusal("question_count_invalid");
    } else {
        pool = official ? simOfficialExamQuestions(db, config) : enem ? simEnemCandidates(db, config) : simOlympiadCandidates(db, config);
    }
    const qint64 count = official ? qint64(pool.size()) : readInt(config, "question_count", 10);
    // A bank with too few questions refuses the room instead of making a shorter exam. The test
    // for an empty pool is needed for official exams: their count is the pool's own size, so 0
    // would pass the second test.
    if (pool.empty() || qint64(pool.size()) < count)
        throw SimRefusal("no_questions_found");
    // Seeded from the room's id, so the draw can be repeated for the same room and the same bank,
    // while another room gets another one.
    QRandomGenerator rng(quint32(simSeedOf(roomId)));
    // Shuffling everything and then keeping the first count entries is the random draw: from 40
    // candidates and a count of 10, ten different questions remain. Official and fixed lists skip
    // it and keep their order.
    if (!official && !fixed)
        std::shuffle(pool.begin(), pool.end(), rng);
    // Only ever cuts, as the pool was found to hold at least count questions. A negative count
    // would turn into a huge size here, which is why the configuration must have been validated
    // first.
    pool.resize(size_t(count));
    // Easiest first; of two as hard, the one of the lower level (ENEM rows have none). A
    // lightning round always goes so, and its configuration carries no order.
    const bool progressive = readString(config, "order") == QLatin1String("progressive") ||
                             readString(config, "mode") == QLatin1String("lightning");
    // Sorts after the cut, so "progressive" orders the questions already drawn and does not favour
    // easy ones in the draw. The sort is stable: questions equal in both keys keep their shuffled
    // order, or the given order when the ids were fixed.
    if (!official && progressive)
        std::stable_sort(pool.begin(), pool.end(), [](const Json &a, const Json &b) {
            // Difficulty first, then level, both ascending: (3, 1) comes before (3, 2), which
            // comes before (5, 0). A missing level is empty text and reads as 0.
            const auto key = [](const Json &q) { return std::pair(readInt(q, "difficulty", 5), readString(q, "level").toInt()); };
            return key(a) < key(b);
        });
    // Clears an earlier pick for the same room, whose rows would otherwise collide with the new
    // ones on the key of room and order.
    db.exec(QStringLiteral("DELETE FROM simulation_room_questions WHERE room_id = ?"), {roomId});
    qint64 order = 1;
    // Orders run from 1 without gaps. simApplyChanges relies on that: it accepts any order from 1
    // to the number of questions and takes for granted that the row exists.
    for (const Json &q : pool) {
        auto [item, correct] = enem ? simEnemItem(q) : simOlympiadItem(db, q);
        db.exec(QStringLiteral("INSERT INTO simulation_room_questions(room_id, question_order, source, question_id, correct_id, payload) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {roomId, order++, enem ? QStringLiteral("enem") : QStringLiteral("olympiad"), readString(item, "id"), correct,
                 toJsonText(item)});
    }
}

// ---- sweeping ---------------------------------------------------------------------------

// Waiting rooms past their expiry expire; started rooms past deadline and grace hand in
// every member's saved answers and finish.
void simSweep(Database &db, const QDateTime &now)
{
    // Timestamps are compared as text, which holds because both sides were written by
    // timestampText. Only waiting rooms are touched, so a room that started in time is never
    // expired by this statement.
    db.exec(QStringLiteral("UPDATE simulation_rooms SET status = 'expired' WHERE status = 'waiting' AND expires_at < ?"),
            {timestampText(now)});
    for (const Json &r : db.rows(QStringLiteral("SELECT id FROM simulation_rooms WHERE status = 'started'"))) {
        const auto room = simLoadRoom(db, readString(r, "id"));
        // A room is swept from the very moment deadline plus grace is reached. simCheckOpen would
        // still accept that instant, but simProcedure sweeps first, so the call finds the room
        // finished and answers room_closed.
        if (!room || simDeadline(*room).addSecs(kSimGraceSecs) > now)
            continue;
        // Picks the members who have neither been removed nor handed in. They are scored as of the
        // deadline, not of now: a sweep that runs an hour late gives the same completion time and
        // time spent as one that runs at once. The rows are read in full before the loop changes
        // the table.
        for (const Json &m : db.rows(QStringLiteral("SELECT user_id FROM simulation_room_members WHERE room_id = ? AND "
                                                    "status = 'waiting' AND submitted_at IS NULL"),
                                     {room->id}))
            simScoreMember(db, *room, readString(m, "user_id"), true, simDeadline(*room));
        // Called even when the loop found nobody, so that a room whose members have all handed in
        // or been removed is closed as well.
        simFinishIfAllIn(db, *room, now);
    }
}

// For callers that have nothing to say before the results are out, such as the answer key.
// simResults tests simResultsReleased itself, because it has a pending reply to give.
void simRequireReleased(const SimRoom &room)
{
    if (!simResultsReleased(room))
        throw SimRefusal("results_not_ready");
}

// ---- scoring ----------------------------------------------------------------------------

qint64 simPercent(qint64 correct, qint64 total)
{
    // Whole-number rounding to the nearest, halves upward: 2 of 3 is (400 + 3) / 6 = 67, and 1 of
    // 8, exactly 12.5, is (200 + 8) / 16 = 13. With no questions it answers 0 instead of dividing
    // by zero.
    return total < 1 ? 0 : (200 * correct + total) / (2 * total);
}

// The average of what is expected of each question, rounded to the nearest whole percent by adding
// half the divisor: expectations of 70, 45 and 52 sum to 167, and (167 + 1) / 3 = 56. A room
// without questions gives 0. simScoreMember measures the medal against this number.
qint64 simExpectedPct(Database &db, const QString &roomId)
{
    // A question's expectation: the share of right answers it had in other rooms' handed-in
    // exams once enough students answered it, else what its difficulty (0 to 10) suggests.
    qint64 sum = 0;
    qint64 questions = 0;
    for (const SimQuestionRating &q : simQuestionRatings(db, roomId)) {
        // With enough answers the share is cut to a whole percent: 7 right of 9 is 700 / 9 = 77.
        // Without them, difficulty 3 gives 70 and an unknown difficulty counts as 5 and gives 50.
        // The clamp keeps a difficulty outside 0 to 10 from pushing the value below 0 or above
        // 100.
        sum += q.answered >= kSimMinSample ? 100 * q.right / q.answered : std::clamp<qint64>(100 - 10 * q.difficulty.value_or(5), 0, 100);
        ++questions;
    }
    return questions == 0 ? 0 : (sum + questions / 2) / questions;
}

// Whether the room shows its members each other's progress during the exam.
bool simShowsProgress(const SimRoom &room)
{
    // Progress is shown unless the configuration holds a literal false. A missing key shows it,
    // and so does a 0 or a null, since neither equals false in JSON.
    return room.config.value("show_progress", Json(true)) != Json(false);
}

// Turns one member's saved answers into a hand-in: closes the member's row, writes the record,
// raises the completed count and credits the XP. Both simFinish and simSweep come through here.
// Call it once per member, after checking that submitted_at is empty: a second call would add
// another record and count and credit again. It does not close the room; simFinishIfAllIn has to
// follow.
void simScoreMember(Database &db, const SimRoom &room, const QString &uid, bool timedOut, const QDateTime &at)
{
    // Starts from the room's questions and joins the answers to them, so blanks count in the total
    // and as not right. With 10 questions, 7 answered and 6 of them right, total is 10 and correct
    // is 6: 60 percent and 50 XP. A member who saved nothing still gets a row, with 0 right and 0
    // seconds.
    const auto totals = db.one(QStringLiteral("SELECT count(*) AS total, "
                                              "sum(CASE WHEN a.choice = q.correct_id THEN 1 ELSE 0 END) AS correct, "
                                              "coalesce(sum(a.seconds), 0) AS secs FROM simulation_room_questions q "
                                              "LEFT JOIN simulation_answers a ON a.room_id = q.room_id AND "
                                              "a.question_order = q.question_order AND a.user_id = ? WHERE q.room_id = ?"),
                               {uid, room.id});
    const qint64 total = readInt(*totals, "total");
    const qint64 correct = readInt(*totals, "correct");
    // Time is what the clock allowed, whatever the device counted.
    const qint64 elapsed = std::max<qint64>(0, simTime(room.row, "started_at").secsTo(at));
    // The smaller of the two counts: if the device reports 4000 seconds and 3600 passed between
    // the start and the hand-in, 3600 is kept. Ranking uses this value to part equal scores.
    const qint64 spent = std::min(readInt(*totals, "secs"), elapsed);
    const qint64 pct = simPercent(correct, total);
    const qint64 expected = simExpectedPct(db, room.id);
    // XP: 5 per right answer and 20 for handing in.
    const qint64 xp = 5 * correct + 20;
    // One change of the member's row tells the room of the hand-in and of its last count.
    db.exec(QStringLiteral("UPDATE simulation_room_members SET submitted_at = ?, timed_out = ?, answered_count = CASE WHEN ? "
                           "THEN (SELECT count(*) FROM simulation_answers a WHERE a.room_id = simulation_room_members.room_id AND "
                           "a.user_id = simulation_room_members.user_id AND a.choice IS NOT NULL) ELSE answered_count END "
                           "WHERE room_id = ? AND user_id = ?"),
            {timestampText(at), timedOut, simShowsProgress(room), room.id, uid});
    // Null when the score is below what was expected, and then stored as SQL NULL through the
    // empty QVariant. The results read the stored medal back.
    const Json medal = simMedal(pct, expected);
    db.exec(QStringLiteral("INSERT INTO simulation_records(id, user_id, room_id, status, correct, total, score_pct, time_spent, "
                           "timed_out, xp_earned, completed_at, expected_pct, medal) VALUES (?, ?, ?, 'completed', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {simUuid(), uid, room.id, correct, total, pct, spent, timedOut, xp, timestampText(at), expected,
             medal.is_string() ? QVariant(medal.get<QString>()) : QVariant()});
    // The first hand-in creates the row with 1, later ones add 1. The count covers hand-ins made
    // by the sweep too, not just those the member sent.
    db.exec(QStringLiteral("INSERT INTO user_simulation_stats(user_id, completed_simulations) VALUES (?, 1) "
                           "ON CONFLICT(user_id) DO UPDATE SET completed_simulations = completed_simulations + 1"),
            {uid});
    // The amount must equal the xp_earned stored above, as the results show the record and not the
    // ledger. The podium bonus follows the same rule in simFinishIfAllIn.
    creditXp(db, uid, xp, QStringLiteral("simulation:") + room.id, at);
}

// First place gets 30, second 20 and third 10; the rest get nothing. With fewer than three ranked
// members nobody does, so finishing first of two pays 0. Ranks start at 1. Used both to pay the
// bonus and to show it, so the two agree.
qint64 simPlacementXp(qint64 rank, qint64 rankedTotal)
{
    if (rankedTotal < 3 || rank < 1 || rank > 3)
        return 0;
    return 40 - 10 * rank;
}

// Closes the room once no member is left who still has to hand in, and pays the podium. Callers
// run it after each hand-in; while someone is still open it changes nothing. The SimRoom passed in
// keeps its old status, so whoever needs the new one has to read the room again.
void simFinishIfAllIn(Database &db, const SimRoom &room, const QDateTime &now)
{
    const qint64 open = db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_members WHERE room_id = ? AND "
                                                 "status = 'waiting' AND submitted_at IS NULL"),
                                  {room.id})
                            .toLongLong();
    if (open != 0)
        return;
    // The status test makes this change happen at most once. A second call finds the room already
    // finished, changes no row and returns below, so the bonuses cannot be paid twice.
    const qint64 closed = db.exec(QStringLiteral("UPDATE simulation_rooms SET status = 'finished', finished_at = ? WHERE id = ? "
                                                 "AND status <> 'finished'"),
                                  {timestampText(now), room.id});
    if (closed == 0)
        return;
    // The podium's bonus is paid once, when the room closes and the ranking is final.
    const Json ranked = db.rows(QStringLiteral("SELECT id, user_id FROM simulation_records WHERE room_id = ? "
                                                            "ORDER BY score_pct DESC, time_spent, user_id"),
                                             {room.id});
    // The query sorts as simScores does: score, then less time, then user id. The rank paid here
    // is therefore the rank shown in the results; a change of order belongs in both places.
    for (size_t i = 0; i < ranked.size(); ++i) {
        const qint64 bonus = simPlacementXp(qint64(i) + 1, qint64(ranked.size()));
        if (bonus == 0)
            continue;
        const QString uid = readString(ranked[i], "user_id");
        // The bonus is added to the record as well as to the ledger, so xp_earned covers both the
        // exam and the podium.
        db.exec(QStringLiteral("UPDATE simulation_records SET xp_earned = xp_earned + ? WHERE id = ?"), {bonus, readString(ranked[i], "id")});
        creditXp(db, uid, bonus, QStringLiteral("simulation_podium:") + room.id, now);
    }
}

// ---- procedures -------------------------------------------------------------------------

QString simNewCode(Database &db)
{
    // Takes off the terminating zero of the string. This needs kSimCodeAlphabet to be an array:
    // for a pointer, sizeof would give the pointer's size.
    const int n = int(sizeof(kSimCodeAlphabet) - 1);
    // Codes are compared with those of every stored room, finished ones included, because rooms
    // keep their code. After 20 taken codes in a row the call refuses instead of looping on.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QString code;
        for (int i = 0; i < 6; ++i)
            code += QLatin1Char(kSimCodeAlphabet[QRandomGenerator::global()->bounded(n)]);
        if (!db.one(QStringLiteral("SELECT 1 AS x FROM simulation_rooms WHERE code = ?"), {code}))
            return code;
    }
    throw SimRefusal("room_code_exhausted");
}

// Counts a user's handed-in simulations, all of them when from is empty (to is then ignored), else
// those from the first instant up to but not including the second. With such bounds two periods
// that touch never count a hand-in twice. Both bounds must be written as completed_at is, since
// they are compared as text. Without the table the count is 0.
qint64 simHandedInCount(Database &db, const QString &uid, const QString &from, const QString &to)
{
    if (!db.tableExists(QStringLiteral("simulation_records")))
        return 0;
    if (from.isEmpty())
        return db.scalar(QStringLiteral("SELECT count(*) FROM simulation_records WHERE user_id = ?"), {uid}).toLongLong();
    return db.scalar(QStringLiteral("SELECT count(*) FROM simulation_records WHERE user_id = ? AND completed_at >= ? AND completed_at < ?"),
                     {uid, from, to})
        .toLongLong();
}

// A solo room has nobody to invite and gets an empty code. Several solo rooms share that empty
// text, so a search by code must leave it out, as simJoinRoom does.
QString simRoomCode(Database &db, qint64 maxMembers)
{
    return maxMembers > 1 ? simNewCode(db) : QString();
}

// Clients get null for a solo room's code, not the empty text kept in the table, whose column does
// not allow null.
Json simCodeJson(const QString &code)
{
    return code.isEmpty() ? Json(nullptr) : Json(code);
}

// Rejects text over 140 characters after trimming and text that looks like contact details: an at
// sign, a web address, or nine or more characters of digits and phone punctuation that begin and
// end with a digit. "11 98765-4321" is caught, while "2024" and the eight digits "12345678" pass.
// An empty message is allowed. The pattern is static, so it is compiled once.
bool simMessageAllowed(const QString &message)
{
    static const QRegularExpression contact(QStringLiteral("@|https?://|www\\.|\\.com|\\d[\\d .()-]{7,}\\d"),
                                            QRegularExpression::CaseInsensitiveOption);
    return message.trimmed().size() <= 140 && !contact.match(message).hasMatch();
}

// Refuses at the first rule that fails, so the order of the tests decides which code a client sees
// when several things are wrong. It looks at the configuration alone; whether the olympiad exists
// and the bank has enough questions is found out later.
void simValidateConfig(const Json &config)
{
    if (!config.is_object())
        throw SimRefusal("invalid_config");
    const QString type = readString(config, "simulation_type");
    if (type != QLatin1String("olympiad") && type != QLatin1String("enem"))
        throw SimRefusal("invalid_config");
    const qint64 titleLength = readString(config, "title").trimmed().size();
    if (titleLength < 3 || titleLength > 100)
        throw SimRefusal("title_invalid");
    // The count and the duration must be present here. The defaults that other functions use when
    // reading them are for stored configurations and do not make up for a missing value.
    const auto count = optInt(config, "question_count");
    if (!count || *count < 1 || *count > kSimMaxQuestions)
        throw SimRefusal("question_count_invalid");
    // At least a minute per question: 10 questions need 600 seconds or more, so 599 is refused.
    const auto duration = optInt(config, "duration_seconds");
    if (!duration || *duration < 60 * *count)
        throw SimRefusal("duration_invalid");
    // A lightning round has 5 to 10 questions and lasts 600 or 900 seconds. Its longest form, 10
    // questions in 600 seconds, just meets the minute per question asked for above.
    if (readString(config, "mode") == QLatin1String("lightning")
        && (*count < 5 || *count > 10 || (*duration != 600 && *duration != 900)))
        throw SimRefusal("mode_invalid");
    const qint64 maxMembers = readInt(config, "max_members", 1);
    if (maxMembers < 1 || maxMembers > 50)
        throw SimRefusal("invalid_config");
    if (!simMessageAllowed(readString(config, "message")))
        throw SimRefusal("message_invalid");
}

// Writes a whole waiting room: its questions, its row and the host as first member. The
// configuration has to be validated beforehand, and the call has to run inside a transaction,
// because simPickQuestions may refuse and the inserts belong together.
Json simInsertRoom(Database &db, const QString &hostId, const Json &config, const QDateTime &now)
{
    const QString roomId = simUuid();
    const qint64 maxMembers = readInt(config, "max_members", 1);
    const QString code = simRoomCode(db, maxMembers);
    simPickQuestions(db, roomId, config);
    // The member count starts at 1 for the host, whose row follows right below; every later join
    // has to add both. The expiry is what simSweep compares with the clock. The configuration is
    // stored whole, since duration, mode and display options are read from it for as long as the
    // room exists.
    db.exec(QStringLiteral("INSERT INTO simulation_rooms(id, host_id, code, title, status, max_members, current_members_count, "
                                "expires_at, created_at, simulation_config) VALUES (?, ?, ?, ?, 'waiting', ?, 1, ?, ?, ?)"),
                 {roomId, hostId, code, readString(config, "title").trimmed(), maxMembers,
                  timestampText(now.addSecs(kSimWaitingSecs)), timestampText(now), toJsonText(config)});
    // The host is an ordinary member as well. Without this row simMemberRoom would turn the host
    // away from their own exam, and simFinishIfAllIn would not wait for them.
    db.exec(QStringLiteral("INSERT INTO simulation_room_members(id, room_id, user_id, status, joined_at) VALUES (?, ?, ?, 'waiting', ?)"),
                 {simUuid(), roomId, hostId, timestampText(now)});
    return Json{{"room_id", roomId}, {"code", simCodeJson(code)}, {"is_solo", maxMembers == 1}, {"already", false}};
}

namespace {

// Checks the form first, then the database, then that the user is not in another exam, and only
// then writes. The configuration is a copy, so the official exam's real size can be put into it
// before it is stored.
Json simCreateRoom(RpcCall &call)
{
    const QString uid = call.requireUser();
    Json config = call.params.value("p_config", Json());
    simValidateConfig(config);
    if (readString(config, "simulation_type") == QLatin1String("olympiad")
        && !call.db.one(QStringLiteral("SELECT 1 AS x FROM olympiads WHERE id = ?"), {readString(config, "olympiad_id")}))
        throw SimRefusal("olympiad_not_found");
    // Counts waiting rooms only; a room that started, finished or expired frees its place. The
    // sweep has already run for this call, so lobbies whose time ran out no longer count.
    if (call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_rooms WHERE host_id = ? AND status = 'waiting'"), {uid})
            .toLongLong()
        >= kSimMaxActiveRooms)
        throw SimRefusal("too_many_active_rooms");
    // An official exam has the size it has, whatever count the form sent.
    if (readString(config, "mode") == QLatin1String("official")) {
        config["question_count"] = qint64(simOfficialExamQuestions(call.db, config).size());
        // Checked again because the count has changed: an exam that turns out to have 30 questions
        // needs at least 1800 seconds, even if the duration sent was enough for the count on the
        // form.
        simValidateConfig(config);
    }
    // One running exam at a time, as the practice procedures hold it; a malformed request
    // is refused as such first.
    simRefuseWhileInExam(call.db, uid);
    return simOk(simInsertRoom(call.db, uid, config, call.now));
}

// A known member is answered before the room's state is looked at, so someone who comes back to a
// room that is full or already started still gets in. For a newcomer the refusals run from
// expired, through not waiting, to full, and being in another exam comes last.
Json simJoinRoom(RpcCall &call)
{
    const QString uid = call.requireUser();
    // Codes are matched in upper case without surrounding blanks, so a pasted or lower-case code
    // works. The room preview treats the code the same way.
    const QString code = readString(call.params, "p_code").trimmed().toUpper();
    const QString since = timestampText(call.now.addSecs(-kSimWrongCodeWindowSecs));
    // Tested before the code is looked up, so a user over the limit is refused even with a right
    // code. The window slides: each wrong try stops counting once it is kSimWrongCodeWindowSecs
    // old.
    if (call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_code_attempts WHERE who = ? AND at > ?"), {uid, since})
            .toLongLong()
        >= kSimWrongCodeLimit)
        throw SimRefusal("too_many_attempts");
    // The second condition keeps solo rooms out: they all have the empty code, and an empty p_code
    // would otherwise find one of them.
    const auto row = call.db.one(QStringLiteral("SELECT id FROM simulation_rooms WHERE code = ? AND code <> ''"), {code});
    if (!row) {
        // Kept although the call answers a refusal: the counter must survive it.
        call.db.exec(QStringLiteral("INSERT INTO simulation_code_attempts(who, at) VALUES (?, ?)"), {uid, timestampText(call.now)});
        // Returned, not thrown. A SimRefusal would make simProcedure undo the transaction, and the
        // row just written with it, so the limit would never be reached.
        return Json{{"success", false}, {"error", "room_not_found"}};
    }
    const SimRoom room = simRequireRoom(call.db, readString(*row, "id"));
    if (const auto member = simMember(call.db, room.id, uid)) {
        if (readString(*member, "status") == QLatin1String("kicked"))
            throw SimRefusal("user_banned");
        return simOk(Json{{"room_id", room.id}, {"already_member", true}});
    }
    if (room.status == QLatin1String("expired"))
        throw SimRefusal("room_expired");
    if (room.status != QLatin1String("waiting"))
        throw SimRefusal("room_not_waiting");
    if (readInt(room.row, "current_members_count") >= room.maxMembers)
        throw SimRefusal("room_full");
    simRefuseWhileInExam(call.db, uid);
    call.db.exec(QStringLiteral("INSERT INTO simulation_room_members(id, room_id, user_id, status, joined_at) VALUES (?, ?, ?, 'waiting', ?)"),
                 {simUuid(), room.id, uid, timestampText(call.now)});
    // Keeps the stored count in step with the member rows. It shares a transaction with the insert
    // above, so neither can stay without the other.
    call.db.exec(QStringLiteral("UPDATE simulation_rooms SET current_members_count = current_members_count + 1 WHERE id = ?"), {room.id});
    return simOk(Json{{"room_id", room.id}, {"already_member", false}});
}

// Only the host can start, and only a waiting room, so a second start cannot move started_at under
// members who are already answering.
Json simStartRoom(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simRequireRoom(call.db, readString(call.params, "p_room_id"));
    if (room.hostId != uid)
        throw SimRefusal("not_authorized");
    if (room.status != QLatin1String("waiting"))
        throw SimRefusal("room_not_waiting");
    // The start lies in the future by the countdown. Until then the room is 'started' and hands
    // out its questions, but simCheckOpen refuses answers with room_not_ready.
    const QDateTime startsAt = call.now.addSecs(room.maxMembers == 1 ? kSimSoloCountdownSecs : kSimCountdownSecs);
    call.db.exec(QStringLiteral("UPDATE simulation_rooms SET status = 'started', started_at = ? WHERE id = ?"),
                 {timestampText(startsAt), room.id});
    return simOk(Json{{"started_at", isoUtc(startsAt)}, {"server_now", isoUtc(call.now)},
                      {"question_count", readInt(room.config, "question_count", 10)}});
}

} // namespace

// The room of a member who is still taking part.
SimRoom simMemberRoom(RpcCall &call, const QString &uid)
{
    const SimRoom room = simRequireRoom(call.db, readString(call.params, "p_room_id"));
    const auto member = simMember(call.db, room.id, uid);
    // Being the host is not enough here: a member row is required. Procedures that pass this check
    // go on to use simMember's result without testing it, so one that skips the check must test
    // for itself.
    if (!member || readString(*member, "status") == QLatin1String("kicked"))
        throw SimRefusal("not_member");
    return room;
}

namespace {



// Gives back what the member saved, so an exam can be taken up again after a reload. Questions the
// member never touched have no entry; one with just a flag or crossed-out alternatives appears
// with a null choice.
Json simAnswersOf(Database &db, const QString &roomId, const QString &uid)
{
    Json out = Json::array();
    for (const Json &a : db.rows(QStringLiteral("SELECT question_order, choice, eliminated, flagged, seq, seconds FROM simulation_answers "
                                                "WHERE room_id = ? AND user_id = ? ORDER BY question_order"),
                                 {roomId, uid}))
        out.push_back(Json{{"order", readInt(a, "question_order")}, {"choice", a.value("choice", Json())},
                           {"eliminated", parseJson(readString(a, "eliminated")).value_or(Json::array())},
                           {"flagged", readInt(a, "flagged") != 0}, {"seq", readInt(a, "seq")}, {"seconds", readInt(a, "seconds")}});
    return out;
}

// A stored question as members see it, read straight from the row's text (the hot path
// of every exam load: no detour through UTF-16).
Json simPayloadOf(const Json &row)
{
    const auto it = row.find("payload");
    if (it == row.end() || !it->is_string())
        return Json::object();
    // The last argument turns exceptions off: text that is not JSON gives a discarded value, which
    // becomes an empty object below, so one unreadable payload does not make the whole call fail.
    Json parsed = Json::parse(it->get_ref<const std::string &>(), nullptr, false);
    return parsed.is_discarded() ? Json::object() : parsed;
}

// Serves the exam while it runs and after it finished, with the member's own answers beside the
// questions. The query takes order and payload but not correct_id, so the right answer does not
// travel with the question. Waiting rooms are refused, and so are expired ones.
Json simRoomQuestions(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simMemberRoom(call, uid);
    if (room.status == QLatin1String("waiting"))
        throw SimRefusal("simulation_not_started");
    if (room.status != QLatin1String("started") && room.status != QLatin1String("finished"))
        throw SimRefusal("room_closed");
    // Solo rooms keep the stored order. In shared rooms the alternatives are shuffled unless the
    // configuration holds a literal false.
    const bool shuffle = room.maxMembers > 1 && room.config.value("shuffle_alternatives", Json(true)) != Json(false);
    Json questions = Json::array();
    for (const Json &q : call.db.rows(QStringLiteral("SELECT question_order, payload FROM simulation_room_questions WHERE room_id = ? "
                                                     "ORDER BY question_order"),
                                      {room.id})) {
        Json item = withFigureAddresses(call, simPayloadOf(q));
        item["order"] = readInt(q, "question_order");
        if (auto alts = item.find("alternatives"); shuffle && alts != item.end() && alts->is_array()) {
            // The seed joins room, member and question, so a member finds the same order at each
            // load while others in the room get their own. Choices are saved by the alternative's
            // id, so the shuffle does not affect scoring.
            QRandomGenerator rng(quint32(simSeedOf(room.id + uid + readString(item, "id"))));
            std::shuffle(alts->begin(), alts->end(), rng);
            // The positions are numbered again after the shuffle. The old numbers would still tell
            // the stored order, and a client that sorts by them would undo the shuffle.
            int index = 0;
            for (Json &a : *alts)
                a["order_index"] = index++;
        }
        questions.push_back(std::move(item));
    }
    const auto member = simMember(call.db, room.id, uid);
    // Handing in closes the exam for this member even while the room goes on, so both the room's
    // status and the member's own row are looked at.
    const bool open = room.status == QLatin1String("started") && !member->value("submitted_at", Json()).is_string();
    return simOk(Json{{"questions", questions},
                      {"server_now", isoUtc(call.now)},
                      {"started_at", isoUtc(simTime(room.row, "started_at"))},
                      {"my_status", open ? "in_progress" : "completed"},
                      {"show_progress", room.config.value("show_progress", Json(true)) != Json(false)},
                      {"my_answers", simAnswersOf(call.db, room.id, uid)},
                      {"duration_seconds", readInt(room.config, "duration_seconds", 3600)},
                      {"title", readString(room.row, "title")},
                      {"code", simCodeJson(readString(room.row, "code"))},
                      {"max_members", room.maxMembers}});
}

// Applies a batch of changes: orders in range, alternatives of that question, a change
// kept only when its seq is newer, seconds never lowered and never above the time elapsed.
qint64 simApplyChanges(RpcCall &call, const SimRoom &room, const QString &uid, const Json &changes)
{
    // Changes may be left out, for instance in a hand-in with nothing new to save. A value that is
    // neither null nor a list is refused.
    if (changes.is_null())
        return 0;
    if (!changes.is_array())
        throw SimRefusal("invalid_answers");
    const qint64 total = call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_questions WHERE room_id = ?"), {room.id})
                             .toLongLong();
    // A batch never needs more entries than there are questions, as only the newest change of each
    // one matters. This also bounds the queries the loop below can run.
    if (qint64(changes.size()) > total)
        throw SimRefusal("too_many_answers");
    // Kept at 0 or more because it is the upper bound of the clamp below, and std::clamp is
    // undefined when the upper bound is under the lower one.
    const qint64 elapsed = std::max<qint64>(0, simTime(room.row, "started_at").secsTo(call.now));
    qint64 saved = 0;
    // One bad entry refuses the whole batch: the exception makes simProcedure undo the entries
    // already written, so the client can send the batch again as it was.
    for (const Json &c : changes) {
        const auto order = optInt(c, "order");
        const auto seq = optInt(c, "seq");
        if (!c.is_object() || !order || !seq)
            throw SimRefusal("invalid_answers");
        if (*order < 1 || *order > total)
            throw SimRefusal("too_many_answers");
        // The row exists for any order that passed the range test, since a room's orders run from
        // 1 without gaps. Its payload supplies the only ids accepted for the choice and the
        // crossed-out alternatives.
        const auto q = call.db.one(QStringLiteral("SELECT payload FROM simulation_room_questions WHERE room_id = ? AND question_order = ?"),
                                   {room.id, *order});
        QSet<QString> ids;
        for (const Json &a : readArray(simPayloadOf(*q), "alternatives"))
            ids.insert(readString(a, "id"));
        // A null choice is valid and clears an earlier answer; the row stays, with its flag and
        // time. Anything else has to be the id of one of this question's alternatives.
        const Json choice = c.value("choice", Json());
        if (!choice.is_null() && !(choice.is_string() && ids.contains(choice.get<QString>())))
            throw SimRefusal("invalid_answers");
        Json eliminated = Json::array();
        for (const Json &e : readArray(c, "elim")) {
            if (!e.is_string() || !ids.contains(e.get<QString>()))
                throw SimRefusal("invalid_answers");
            eliminated.push_back(e);
        }
        const qint64 secs = std::clamp<qint64>(readInt(c, "secs"), 0, elapsed);
        const auto stored = call.db.one(QStringLiteral("SELECT seq, seconds FROM simulation_answers WHERE room_id = ? AND user_id = ? "
                                                       "AND question_order = ?"),
                                        {room.id, uid, *order});
        // An old or repeated change may still add time, but not replace the answer. With seq 5 and
        // 40 seconds stored, a late change with seq 4 and 55 seconds leaves choice and flag alone
        // and raises the time to 55. It does not count as saved.
        if (stored && readInt(*stored, "seq") >= *seq) {
            call.db.exec(QStringLiteral("UPDATE simulation_answers SET seconds = max(seconds, ?) WHERE room_id = ? AND user_id = ? "
                                        "AND question_order = ?"),
                         {secs, room.id, uid, *order});
            continue;
        }
        // A newer change replaces choice, crossed-out alternatives, flag and seq together. The
        // time is the larger of the two values, because devices send a running total and not an
        // amount to add.
        call.db.exec(QStringLiteral("INSERT INTO simulation_answers(room_id, user_id, question_order, choice, eliminated, flagged, seq, seconds) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(room_id, user_id, question_order) DO UPDATE SET "
                                    "choice = excluded.choice, eliminated = excluded.eliminated, flagged = excluded.flagged, "
                                    "seq = excluded.seq, seconds = max(simulation_answers.seconds, excluded.seconds)"),
                     {room.id, uid, *order, choice.is_string() ? QVariant(choice.get<QString>()) : QVariant(),
                      toJsonText(eliminated), readBool(c, "flag"), *seq, secs});
        ++saved;
    }
    return saved;
}

// The member may still answer: the room is on, the exam not handed in, the deadline
// (with the grace) not past.
void simCheckOpen(RpcCall &call, const SimRoom &room, const QString &uid)
{
    // The order of these tests decides the code a client gets. A finished room answers room_closed
    // even to a member who handed in, so the sign of an earlier hand-in has to be read before this
    // function, as simFinish does.
    if (room.status == QLatin1String("finished"))
        throw SimRefusal("room_closed");
    if (room.status != QLatin1String("started"))
        throw SimRefusal(room.status == QLatin1String("waiting") ? "simulation_not_started" : "room_closed");
    // Holds during the countdown, when the status is already 'started' but started_at is still
    // ahead.
    if (simTime(room.row, "started_at") > call.now)
        throw SimRefusal("room_not_ready");
    if (simMember(call.db, room.id, uid)->value("submitted_at", Json()).is_string())
        throw SimRefusal("simulation_already_submitted");
    // The grace leaves room for answers sent at the last second and still on their way. It adds no
    // exam time: simFinish records a hand-in made within it as of the deadline.
    if (simDeadline(room).addSecs(kSimGraceSecs) < call.now)
        throw SimRefusal("deadline_passed");
}

// The member's answered questions, written on the member's row while the room shows
// progress (only when the count moved, so a flag or a crossed-out alternative sends no
// change); a room that hides progress keeps 0 there.
qint64 simNoteAnswered(Database &db, const SimRoom &room, const QString &uid)
{
    // Counted afresh from the rows, not added up from the batch, because a change can clear a
    // choice as well as set one. Three saved changes, of which one clears an answer, may move the
    // count by 1 or not at all.
    const qint64 answered = db.scalar(QStringLiteral("SELECT count(*) FROM simulation_answers WHERE room_id = ? AND user_id = ? "
                                                     "AND choice IS NOT NULL"),
                                      {room.id, uid})
                                .toLongLong();
    if (simShowsProgress(room))
        db.exec(QStringLiteral("UPDATE simulation_room_members SET answered_count = ? WHERE room_id = ? AND user_id = ? "
                               "AND answered_count <> ?"),
                {answered, room.id, uid, answered});
    return answered;
}

// Saves without handing in. The checks come before the write and the count comes after it, so
// "answered" already includes this batch. That number goes to the member even when the room hides
// progress, since it is their own.
Json simSaveAnswers(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simMemberRoom(call, uid);
    simCheckOpen(call, room, uid);
    const qint64 saved = simApplyChanges(call, room, uid, call.params.value("p_changes", Json()));
    const qint64 answered = simNoteAnswered(call.db, room, uid);
    return simOk(Json{{"saved", saved}, {"answered", answered}, {"server_now", isoUtc(call.now)}});
}

// The reply to a hand-in: where the room stands now.
Json simHandInReply(Database &db, const QString &roomId)
{
    // Read again from the table, because the caller's SimRoom was loaded before simFinishIfAllIn
    // may have closed the room.
    const QString status = readString(*db.one(QStringLiteral("SELECT status FROM simulation_rooms WHERE id = ?"), {roomId}), "status");
    return simOk(Json{{"room_status", status}, {"all_done", status == QLatin1String("finished")}});
}

// The last changes are saved first, then the member is scored, and then the room is closed if
// nobody is left. Scoring before saving would lose the answers sent with the hand-in. All of it is
// one transaction, so a refused change leaves the member still able to hand in.
Json simFinish(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simMemberRoom(call, uid);
    // A hand-in sent again (its reply was lost on the way) is answered as the first one
    // was, with the room as it stands now; what it carries changes nothing.
    if (simMember(call.db, room.id, uid)->value("submitted_at", Json()).is_string())
        return simHandInReply(call.db, room.id);
    simCheckOpen(call, room, uid);
    simApplyChanges(call, room, uid, call.params.value("p_changes", Json()));
    // Timed out only when the clock agrees (the deadline reached, less a few seconds).
    const bool timedOut = readBool(call.params, "p_timed_out") && simDeadline(room).addSecs(-5) <= call.now;
    // A hand-in within the grace is dated at the deadline, so no one's time exceeds the exam's
    // length. This call also writes the final answered count, which is why simNoteAnswered is not
    // called here.
    simScoreMember(call.db, room, uid, timedOut, std::min(call.now, simDeadline(room)));
    simFinishIfAllIn(call.db, room, call.now);
    return simHandInReply(call.db, room.id);
}

// One member's hand-in as the ranking needs it, taken from simulation_records. The time is in
// seconds, and the XP includes the podium bonus once that has been paid.
struct SimScore {
    QString userId;
    qint64 scorePct = 0;
    qint64 correct = 0;
    qint64 timeSpent = 0;
    bool timedOut = false;
    qint64 xp = 0;
};

// Best first: higher score, then less time, then user id. The last key leaves no two members
// equal, so a position plus 1 is a definite rank. Members who have not handed in have no record
// and are not in the list. simFinishIfAllIn sorts the same way when it pays the bonus.
std::vector<SimScore> simScores(Database &db, const QString &roomId)
{
    std::vector<SimScore> out;
    for (const Json &r : db.rows(QStringLiteral("SELECT user_id, score_pct, correct, time_spent, timed_out, xp_earned FROM "
                                                "simulation_records WHERE room_id = ? ORDER BY score_pct DESC, time_spent, user_id"),
                                 {roomId}))
        out.push_back({readString(r, "user_id"), readInt(r, "score_pct"), readInt(r, "correct"), readInt(r, "time_spent"),
                       readInt(r, "timed_out") != 0, readInt(r, "xp_earned")});
    return out;
}

} // namespace

// Falls back from the name to the username, and to a fixed word for a user without a profile, so a
// podium always has something to show.
QString simDisplayName(Database &db, const QString &uid)
{
    const auto p = db.one(QStringLiteral("SELECT name, username FROM user_profiles WHERE user_id = ?"), {uid});
    if (!p)
        return QStringLiteral("Usuário");
    const QString name = readString(*p, "name");
    return name.isEmpty() ? readString(*p, "username", QStringLiteral("Usuário")) : name;
}

// Measures the score against what was expected of this exam, not against fixed marks. With 55
// expected, 75 earns gold, 60 silver and 55 bronze, while 54 earns none and gives a JSON null. The
// tests run from the highest down, and each one relies on those above it having failed.
Json simMedal(qint64 pct, qint64 expectedPct)
{
    const qint64 gain = pct - expectedPct;
    if (gain >= 20)
        return "gold";
    if (gain >= 5)
        return "silver";
    if (gain >= 0)
        return "bronze";
    return nullptr;
}

namespace {



// The member's hand-in, or a refusal when there is none yet.
Json simSubmittedMember(RpcCall &call, const SimRoom &room, const QString &uid)
{
    const auto member = simMember(call.db, room.id, uid);
    if (!member->value("submitted_at", Json()).is_string())
        throw SimRefusal("simulation_not_submitted");
    return *member;
}

// Has two answers: a pending one while results are held back, and the full one afterwards. A
// member who has not handed in gets neither. The ranking part is added for shared rooms only.
Json simResults(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simMemberRoom(call, uid);
    simSubmittedMember(call, room, uid);
    const bool enem = readString(room.config, "simulation_type") == QLatin1String("enem");
    // Counts everybody still in the room, whether handed in or not, so a waiting member can be
    // told how many there are. The size of the ranking is given apart, as ranked_total.
    const qint64 membersTotal = call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_members WHERE room_id = ? AND "
                                                              "status <> 'kicked'"),
                                               {room.id})
                                    .toLongLong();
    if (!simResultsReleased(room)) {
        // Pending: what the results screen needs to send the student to wait, and nothing
        // that depends on anyone's answers (a question marked right names its answer).
        const qint64 total = call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_questions WHERE room_id = ?"),
                                            {room.id})
                                 .toLongLong();
        return simOk(Json{{"total", total},
                          {"room_title", readString(room.row, "title")},
                          {"simulation_type", enem ? "enem" : "olympiad"},
                          {"waiting_results", true},
                          {"room_status", room.status},
                          {"members_total", membersTotal},
                          {"mode", readString(room.config, "mode", QStringLiteral("classic"))},
                          {"placement_xp", 0}});
    }
    const std::vector<SimScore> scores = simScores(call.db, room.id);
    // Used below without a test for the end: the member has submitted_at set, and simScoreMember
    // writes the record in the same go. Code that sets submitted_at in another way has to write a
    // record too.
    const auto mine = std::find_if(scores.begin(), scores.end(), [&](const SimScore &s) { return s.userId == uid; });
    Json answers = Json::array();
    for (const Json &q : call.db.rows(QStringLiteral("SELECT q.question_order, q.payload, a.choice = q.correct_id AS ok FROM "
                                                     "simulation_room_questions q LEFT JOIN simulation_answers a ON a.room_id = q.room_id "
                                                     "AND a.question_order = q.question_order AND a.user_id = ? WHERE q.room_id = ? "
                                                     "AND a.choice IS NOT NULL ORDER BY q.question_order"),
                                      {uid, room.id})) {
        const Json payload = simPayloadOf(q);
        answers.push_back(Json{{"question_number", readInt(q, "question_order")}, {"is_correct", readInt(q, "ok") == 1},
                               {"discipline", payload.value("discipline", Json())}});
    }
    const auto record = call.db.one(QStringLiteral("SELECT expected_pct, medal FROM simulation_records WHERE user_id = ? AND room_id = ?"),
                                    {uid, room.id});
    // Every question of the exam counts, the blank ones too (they are not in the answers).
    const qint64 total = call.db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_questions WHERE room_id = ?"), {room.id})
                             .toLongLong();
    // xp_earned is the record's total and already holds a podium bonus that was paid. placement_xp
    // only names that share, so the two must not be added together. It stays 0 in a solo room and
    // is replaced below in a shared one.
    Json reply{{"correct", mine->correct},
               {"total", total},
               {"score_pct", mine->scorePct},
               {"room_title", readString(room.row, "title")},
               {"simulation_type", enem ? "enem" : "olympiad"},
               {"time_spent", mine->timeSpent},
               {"answers", answers},
               {"waiting_results", false},
               {"room_status", room.status},
               {"members_total", membersTotal},
               {"xp_earned", mine->xp},
               {"mode", readString(room.config, "mode", QStringLiteral("classic"))},
               {"medal", record->value("medal", Json())},
               {"expected_pct", record->value("expected_pct", Json())},
               {"placement_xp", 0},
               {"timed_out", mine->timedOut}};
    if (room.maxMembers > 1) {
        const qint64 rank = qint64(mine - scores.begin()) + 1;
        Json podium = Json::array();
        for (size_t i = 0; i < scores.size() && i < 3; ++i)
            podium.push_back(Json{{"user_id", scores[i].userId}, {"name", simDisplayName(call.db, scores[i].userId)},
                                  {"score_pct", scores[i].scorePct}, {"time_spent", scores[i].timeSpent},
                                  {"is_me", scores[i].userId == uid}});
        Json standing{{"rank", rank}, {"ranked_total", qint64(scores.size())}, {"podium", podium}, {"score_tie", false}};
        // Looks for the first other member in ranking order with the same score. The gap is
        // positive when they took longer: with my 300 seconds against 340 it is 40, and against
        // 280 it is -20. If several members are level, the others are not reported.
        for (const SimScore &other : scores) {
            if (other.userId != uid && other.scorePct == mine->scorePct) {
                standing["score_tie"] = true;
                standing["tie_gap_seconds"] = other.timeSpent - mine->timeSpent;
                break;
            }
        }
        reply["standing"] = standing;
        reply["placement"] = rank;
        reply["placement_xp"] = simPlacementXp(rank, qint64(scores.size()));
    }
    return simOk(reply);
}

// The worked solution of a question of a room, for its commented answer key: an olympiad
// question's from the bank table, an ENEM item's from the seed it was written in (the ENEM
// table keeps none); none for a question without one.
Json simSolutionOf(Database &db, const QString &source, const QString &questionId)
{
    if (source == QLatin1String("enem")) {
        // Built at the first call and kept for the life of the process, since building the seed
        // for each question would be costly. Initialising a local static is thread-safe in C++.
        // Blank solutions are left out, so they read as none.
        static const QHash<QString, QString> seeded = [] {
            QHash<QString, QString> out;
            for (const SeedEnemQuestion &e : QuestionBankSeed::build().enem)
                if (!e.solution.trimmed().isEmpty())
                    out.insert(QString::number(e.id), e.solution);
            return out;
        }();
        const auto found = seeded.constFind(questionId);
        return found == seeded.constEnd() ? Json() : Json(*found);
    }
    const auto row = db.one(QStringLiteral("SELECT solution FROM questions WHERE id = ?"), {questionId});
    return row ? row->value("solution", Json()) : Json();
}

// Demands both the member's own hand-in and the release of the results before it reads a single
// right answer. The order of the two checks means that someone who has not handed in is told so,
// whatever the room's state.
Json simAnswerKey(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = simMemberRoom(call, uid);
    simSubmittedMember(call, room, uid);
    simRequireReleased(room);
    const bool enem = readString(room.config, "simulation_type") == QLatin1String("enem");
    // The divisor for the room's share of right answers is the number of members who handed in,
    // not of all who joined.
    const qint64 members = std::max<qint64>(1, qint64(simScores(call.db, room.id).size()));
    Json questions = Json::array();
    qint64 correct = 0;
    // The inner count covers the right choices of everyone in the room, the caller included, while
    // the join brings in the caller's own answer alone. Questions left blank stay in the list with
    // a null choice.
    for (const Json &q : call.db.rows(QStringLiteral("SELECT q.question_order, q.source, q.question_id, q.correct_id, q.payload, a.choice, "
                                                     "a.eliminated, a.flagged, a.seconds, (SELECT count(*) FROM simulation_answers o "
                                                     "WHERE o.room_id = q.room_id AND o.question_order = q.question_order AND "
                                                     "o.choice = q.correct_id) AS room_correct FROM simulation_room_questions q "
                                                     "LEFT JOIN simulation_answers a ON a.room_id = q.room_id AND "
                                                     "a.question_order = q.question_order AND a.user_id = ? WHERE q.room_id = ? "
                                                     "ORDER BY q.question_order"),
                                      {uid, room.id})) {
        const Json payload = simPayloadOf(q);
        // The null test comes first so that a blank is never taken as right, whatever readString
        // gives for a missing value.
        const bool right = !q.value("choice", Json()).is_null() && readString(q, "choice") == readString(q, "correct_id");
        correct += right ? 1 : 0;
        Json alternatives = Json::array();
        // Letters follow the stored order. In a shuffled room the member may have seen the
        // alternatives in other places, so selected and right answers are given as ids and have to
        // be matched by id, not by letter.
        int index = 0;
        for (const Json &a : readArray(payload, "alternatives"))
            alternatives.push_back(Json{{"id", readString(a, "id")}, {"letter", QString(QChar(u'A' + index++))},
                                        {"text", readString(a, "text")}, {"image_url", a.value("image_url", Json())}});
        // The statement's own figures: an olympiad question's assets, an ENEM item's files.
        Json files = Json::array();
        for (const Json &a : readArray(payload, "assets"))
            files.push_back(readString(a, "url"));
        // Entries that are not text are passed over. An olympiad payload has no "files" and an
        // ENEM one no "assets", so in practice one of the two loops adds something.
        for (const Json &f : readArray(payload, "files"))
            if (f.is_string())
                files.push_back(f);
        questions.push_back(withFigureAddresses(call, Json{{"question_number", readInt(q, "question_order")},
                                 {"question_id", readString(q, "question_id")},
                                 {"discipline", payload.value("discipline", Json())},
                                 {"year", payload.value("year", Json())},
                                 {"context", payload.value("statement", Json())},
                                 {"solution", simSolutionOf(call.db, readString(q, "source"), readString(q, "question_id"))},
                                 {"files", files},
                                 {"alternatives", alternatives},
                                 {"selected_answer", q.value("choice", Json())},
                                 {"correct_answer", readString(q, "correct_id")},
                                 {"is_correct", right},
                                 {"flagged", readInt(q, "flagged") != 0},
                                 {"eliminated", parseJson(readString(q, "eliminated")).value_or(Json::array())},
                                 {"my_seconds", readInt(q, "seconds")}}));
        // A solo simulation has no room to compare with.
        if (room.maxMembers > 1)
            questions.back()["room_correct_pct"] = simPercent(readInt(q, "room_correct"), members);
    }
    // Totals come from the questions just listed, blanks included. They use the same rounding as
    // simScoreMember, so the percentage agrees with the one in the record.
    return simOk(Json{{"room_title", readString(room.row, "title")},
                      {"simulation_type", enem ? "enem" : "olympiad"},
                      {"correct", correct},
                      {"total", qint64(questions.size())},
                      {"score_pct", simPercent(correct, qint64(questions.size()))},
                      {"questions", questions},
                      {"is_multiplayer", room.maxMembers > 1}});
}

// The caller's answered questions of handed-in simulations, one row each, oldest first;
// a room's rows once its results are out.
// A tag list stored as JSON text: its texts, in order.
Json simRawTags(const QString &text)
{
    // Text that does not parse, such as the empty text of a question without tags, gives an empty
    // list. Entries that are not text are skipped.
    Json out = Json::array();
    for (const Json &t : parseJson(text).value_or(Json::array()))
        if (t.is_string())
            out.push_back(t);
    return out;
}

Json simRawRows(RpcCall &call)
{
    const QString uid = call.requireUser();
    // Pages hold 1 to 2000 rows: a limit of 0 becomes 1 and one of 5000 becomes 2000. A negative
    // offset counts as 0.
    const qint64 limit = std::clamp<qint64>(readInt(call.params, "p_limit", 2000), 1, 2000);
    const qint64 offset = std::max<qint64>(0, readInt(call.params, "p_offset", 0));
    // The query sorts by completion time, record and question order, so two exams completed at the
    // same moment do not mix their questions and a page boundary falls at a definite place.
    Json rows = Json::array();
    // Answered questions only (a blank is no answer); the exam, subject and tags come from
    // the bank, as the analytics read them.
    for (const Json &r : call.db.rows(QStringLiteral("SELECT rec.completed_at, rm.title, rm.max_members, q.source, q.question_order, "
                                                     "q.payload, a.choice = q.correct_id AS ok, coalesce(a.seconds, 0) AS seconds, "
                                                     "o.short_name AS exam, sb.name AS subarea, "
                                                     "CASE WHEN q.source = 'enem' THEN e.tags ELSE (SELECT json_group_array(t.name) FROM "
                                                     "(SELECT name FROM question_tags WHERE question_id = q.question_id ORDER BY position) t) "
                                                     "END AS tags "
                                                     "FROM simulation_records rec JOIN simulation_rooms rm ON rm.id = rec.room_id "
                                                     "JOIN simulation_room_questions q ON q.room_id = rec.room_id "
                                                     "JOIN simulation_answers a ON a.room_id = q.room_id AND "
                                                     "a.question_order = q.question_order AND a.user_id = rec.user_id AND a.choice IS NOT NULL "
                                                     "LEFT JOIN questions bq ON q.source = 'olympiad' AND bq.id = q.question_id "
                                                     "LEFT JOIN olympiads o ON o.id = bq.olympiad_id LEFT JOIN subjects sb ON sb.id = bq.subject_id "
                                                     "LEFT JOIN enem_questions e ON q.source = 'enem' AND e.id = CAST(q.question_id AS INTEGER) "
                                                     "WHERE rec.user_id = ? AND rm.status = 'finished' "
                                                     "ORDER BY rec.completed_at, rec.id, q.question_order "
                                                     "LIMIT ? OFFSET ?"),
                                      {uid, limit, offset})) {
        const Json payload = simPayloadOf(r);
        // Year, level, stage, discipline and difficulty are taken from the payload, as they were
        // when the room was made, while exam, subject and tags are read from the bank as it is
        // now. An exam or subject that is missing goes out as null, not as empty text.
        rows.push_back(Json{{"completed_at", isoUtc(parseTimestamp(readString(r, "completed_at")))},
                            {"title", readString(r, "title")},
                            {"is_multiplayer", readInt(r, "max_members") > 1},
                            {"source", readString(r, "source")},
                            {"question_order", readInt(r, "question_order")},
                            {"question_year", payload.value("year", Json())},
                            {"level", payload.value("level", Json())},
                            {"stage", payload.value("stage", Json())},
                            {"discipline", payload.value("discipline", Json())},
                            {"olympiad", readString(r, "exam").isEmpty() ? Json() : Json(readString(r, "exam"))},
                            {"subarea", readString(r, "subarea").isEmpty() ? Json() : Json(readString(r, "subarea"))},
                            {"tags", simRawTags(readString(r, "tags"))},
                            {"difficulty", payload.value("difficulty", Json())},
                            {"is_correct", readInt(r, "ok") == 1},
                            {"seconds", readInt(r, "seconds")}});
    }
    return simOk(Json{{"rows", rows}});
}

} // namespace

// Wraps a procedure body with what they all need: a sweep first, a transaction around the body,
// and refusals turned into replies. Any other exception passes through to the caller. A body that
// must keep a write while refusing has to return the refusal itself, as simJoinRoom does for a
// wrong code.
RpcHandler simProcedure(Json (*body)(RpcCall &))
{
    return [body](RpcCall &call) -> Json {
        // Runs before the body and with the same clock value, so the body meets rooms whose states
        // are already up to date for call.now.
        simSweep(call.db, call.now);
        Json reply;
        try {
            // A savepoint of its own: a refusal raised halfway undoes what the procedure
            // wrote before it, while the sweep above stays done.
            call.db.transaction([&] { reply = body(call); });
        } catch (const SimRefusal &refusal) {
            return Json{{"success", false}, {"error", refusal.what()}};
        }
        return reply;
    };
}

// Ties the module to the catalogue: its tables, the achievement counter, the sweep, the procedures
// and the public preview. A new procedure should go through simProcedure; without it, a SimRefusal
// would escape as an ordinary exception and due rooms would not be swept first.
void registerSimulationsRpc(ApiCatalogue &catalogue)
{
    declareSimTables(catalogue);
    addAchievementCounter(QStringLiteral("simulations_completed"), [](Database &db, const QString &uid) {
        // The aggregate returns a row even when the user has none, and coalesce turns its null
        // into 0, so someone who has not completed a simulation counts as 0.
        return db.scalar(QStringLiteral("SELECT coalesce(max(completed_simulations), 0) FROM user_simulation_stats WHERE user_id = ?"),
                         {uid})
            .toLongLong();
    });
    const QString room = QStringLiteral("p_room_id");
    catalogue.addProcedure(QStringLiteral("create_room"), {{QStringLiteral("p_config")}}, simProcedure(simCreateRoom));
    // Lobbies whose wait ran out expire, and finished exams hand in, when it happens: the
    // members' channels hear it without anyone calling.
    catalogue.addSweep(simSweep);
    catalogue.addProcedure(QStringLiteral("join_room"), {{QStringLiteral("p_code")}}, simProcedure(simJoinRoom));
    catalogue.addProcedure(QStringLiteral("start_room"), {{room}}, simProcedure(simStartRoom));
    catalogue.addProcedure(QStringLiteral("get_room_questions"), {{room}}, simProcedure(simRoomQuestions));
    // Here and in finish_simulation p_changes may be missing: the body then passes null to
    // simApplyChanges, which takes it as nothing to save.
    catalogue.addProcedure(QStringLiteral("save_simulation_answers"), {{room}, {QStringLiteral("p_changes"), false}},
                           simProcedure(simSaveAnswers));
    catalogue.addProcedure(QStringLiteral("finish_simulation"),
                           {{room}, {QStringLiteral("p_changes"), false}, {QStringLiteral("p_timed_out"), false}},
                           simProcedure(simFinish));
    catalogue.addProcedure(QStringLiteral("get_simulation_results"), {{room}}, simProcedure(simResults));
    catalogue.addProcedure(QStringLiteral("get_simulation_answer_key"), {{room}}, simProcedure(simAnswerKey));
    catalogue.addProcedure(QStringLiteral("get_my_simulation_raw"),
                           {{QStringLiteral("p_limit"), false}, {QStringLiteral("p_offset"), false}, {QStringLiteral("p_days"), false}},
                           simProcedure(simRawRows));

    // The public preview of a room by its code. Solo rooms and rooms that are over are
    // nobody else's business: they answer like a code that names no room.
    catalogue.setRoomPreview([](Database &db, const QString &code) -> std::optional<Json> {
        // Counts the member rows that are not kicked. The preview does not go through
        // simProcedure, so it makes no sweep of its own and shows the status as the last sweep
        // left it.
        const auto row = db.one(QStringLiteral("SELECT r.*, (SELECT count(*) FROM simulation_room_members m WHERE m.room_id = r.id "
                                               "AND m.status <> 'kicked') AS members FROM simulation_rooms r WHERE r.code = ? "
                                               "AND r.max_members > 1 AND r.status IN ('waiting', 'started')"),
                                {code.trimmed().toUpper()});
        if (!row)
            return std::nullopt;
        const Json config = parseJson(readString(*row, "simulation_config")).value_or(Json::object());
        const qint64 maxMembers = readInt(*row, "max_members", 10);
        const qint64 members = readInt(*row, "members");
        QString olympiad = QStringLiteral("ENEM");
        if (readString(config, "simulation_type") != QLatin1String("enem")) {
            // Prefers the short name and takes the full one when the short name is null or empty.
            // If the olympiad is no longer in the table, the name carried in the configuration is
            // used.
            const auto o = db.one(QStringLiteral("SELECT coalesce(nullif(short_name, ''), name) AS name FROM olympiads WHERE id = ?"),
                                  {readString(config, "olympiad_id")});
            olympiad = o ? readString(*o, "name") : readString(config, "olympiad_name");
        }
        // Picks out single fields instead of passing on the row or the configuration, because
        // whoever asks need not be a member. A field added to the configuration therefore stays
        // private until it is listed here.
        Json out{{"id", readString(*row, "id")},
                 {"code", readString(*row, "code")},
                 {"title", readString(*row, "title")},
                 {"status", readString(*row, "status")},
                 {"max_members", maxMembers},
                 {"members_count", members},
                 {"is_full", members >= maxMembers},
                 {"is_solo", false},
                 {"question_count", readInt(config, "question_count", 10)},
                 {"duration_seconds", readInt(config, "duration_seconds", 3600)},
                 {"started_at", row->value("started_at", Json())}};
        // With no name from either source the key is left out, so clients have to treat it as
        // optional.
        if (!olympiad.isEmpty())
            out["olympiad_name"] = olympiad;
        return out;
    });
}

} // namespace kelvra::backend
