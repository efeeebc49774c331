// Question bank: the olympiad questions over the catalogue's olympiads, their
// alternatives, figures and tags, each student's attempts, and the ENEM questions
// (served by their own module); the feed, the filtered list, single questions, answers
// judged here, and the filter metadata. The solution and the correct alternative never
// leave in a row; figure names are stored relative and written as URLs of this run.

#include "local_backend/local_backend.h"
#include "local_backend/rpc/achievement_counters.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/question_bank_sql.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/services/question_bank_seed.h"

#include <QSet>
#include <algorithm>

namespace kelvra::backend {

namespace {

// Ceiling on the page size a client can ask for; limitOf applies it to both the feed and the
// filtered list.
constexpr int kMaxLimit = 50;
// Three hours, 10800 seconds. A longer reported time is stored as this value and the answer itself
// is still accepted.
constexpr qint64 kMaxPlausibleSeconds = 3 * 3600;
// Compared with a strict less-than in submitAnswer: the same answer 4999 ms later gets the earlier
// reply, while at 5000 ms it is judged as a new attempt.
constexpr qint64 kRepeatWindowMs = 5000;
// Both amounts apply to a student's first attempt at a question only. A wrong first try earns 2,
// and a right answer later adds nothing, so a question never yields 10 after a mistake.
constexpr qint64 kXpFirstRight = 10;
constexpr qint64 kXpFirstWrong = 2;

// Builds a TableSpec in one expression so that declareTables reads as a list of tables. Columns
// and key are taken by value and moved in, so temporaries passed by the callers are not copied
// again here.
TableSpec makeTable(const QString &name, std::vector<ColumnSpec> columns, QStringList key, TablePolicy policy)
{
    TableSpec t;
    t.name = name;
    t.columns = std::move(columns);
    t.primaryKey = std::move(key);
    t.policy = policy;
    return t;
}

// The SQL further down names these columns by hand, so renaming or removing one here means
// changing the queries, the inserts in loadBank and the indexes as well.
void declareTables(ApiCatalogue &catalogue)
{
    catalogue.addTable(makeTable(QStringLiteral("subjects"),
                                 {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("name")).notNull().inWordOrder()},
                                 {QStringLiteral("id")}, TablePolicy::publicRead()));
    // Read through the procedures only: a row holds the solution and the right answer.
    catalogue.addTable(makeTable(QStringLiteral("questions"),
                                 {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("olympiad_id")).notNull(),
                                  col::text(QStringLiteral("subject_id")), col::integer(QStringLiteral("year")).notNull(),
                                  col::text(QStringLiteral("exam_name")), col::text(QStringLiteral("modality")),
                                  col::text(QStringLiteral("level")), col::integer(QStringLiteral("stage")),
                                  col::text(QStringLiteral("custom_term")), col::text(QStringLiteral("question_type")).notNull(),
                                  col::text(QStringLiteral("statement")), col::integer(QStringLiteral("difficulty")).notNull(),
                                  col::integer(QStringLiteral("question_number")), col::integer(QStringLiteral("priority_rank")),
                                  col::boolean(QStringLiteral("markdown_content")).notNull().byDefault(false),
                                  col::text(QStringLiteral("solution")), col::text(QStringLiteral("correct_alternative_id")),
                                  col::text(QStringLiteral("search_text")).notNull().byDefault(""),
                                  col::timestamp(QStringLiteral("created_at")).notNull()},
                                 {QStringLiteral("id")}, TablePolicy::closed()));
    // image_url holds a bare file name from the seed, or null; partsOf passes each row through
    // withFigureAddresses before it is sent. order_index fixes the order in which the alternatives
    // are shown.
    catalogue.addTable(makeTable(QStringLiteral("question_alternatives"),
                                 {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("question_id")).notNull(),
                                  col::text(QStringLiteral("text")), col::text(QStringLiteral("image_url")),
                                  col::integer(QStringLiteral("order_index")).notNull()},
                                 {QStringLiteral("id")}, TablePolicy::closed()));
    catalogue.addTable(makeTable(QStringLiteral("question_assets"),
                                 {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("question_id")).notNull(),
                                  col::text(QStringLiteral("asset_url")).notNull(), col::integer(QStringLiteral("order_index")).notNull()},
                                 {QStringLiteral("id")}, TablePolicy::closed()));
    // The key is the pair of question and tag name, so a question carries a tag once. position
    // keeps the order of the seed, which partsOf sorts by.
    catalogue.addTable(makeTable(QStringLiteral("question_tags"),
                                 {col::text(QStringLiteral("question_id")).notNull(), col::text(QStringLiteral("name")).notNull(),
                                  col::integer(QStringLiteral("position")).notNull()},
                                 {QStringLiteral("question_id"), QStringLiteral("name")}, TablePolicy::closed()));
    // One row per judged answer, so a question may have many rows for the same student. The reply
    // column keeps the whole JSON sent back, which lets submitAnswer repeat it word for word.
    // attempt_id may be null, for clients that send none.
    TableSpec attempts = makeTable(
        QStringLiteral("question_attempts"),
        {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid), col::text(QStringLiteral("user_id")).notNull(),
         col::text(QStringLiteral("question_id")).notNull(), col::text(QStringLiteral("alternative_id")).notNull(),
         col::boolean(QStringLiteral("is_correct")).notNull(), col::integer(QStringLiteral("time_spent")).notNull(),
         col::integer(QStringLiteral("xp_earned")).notNull(), col::json(QStringLiteral("reply")).notNull(),
         col::timestamp(QStringLiteral("answered_at")).notNull(), col::text(QStringLiteral("attempt_id"))},
        {QStringLiteral("id")}, TablePolicy::ownReadOnly());
    catalogue.addTable(attempts);
    // Written answers graded by the AI host: one row per grading, XP on the first only.
    catalogue.addTable(makeTable(
        QStringLiteral("discursive_gradings"),
        {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid), col::text(QStringLiteral("user_id")).notNull(),
         col::text(QStringLiteral("question_id")).notNull(), col::integer(QStringLiteral("score")).notNull(),
         col::integer(QStringLiteral("xp_earned")).notNull(), col::timestamp(QStringLiteral("graded_at")).notNull()},
        {QStringLiteral("id")}, TablePolicy::closed()));
    // Unlike the olympiad questions, these keep their alternatives, files and tags as JSON inside
    // the row, so replacing a row replaces all of it and there are no child tables to clear.
    catalogue.addTable(makeTable(
        QStringLiteral("enem_questions"),
        {col::integer(QStringLiteral("id")).notNull(), col::integer(QStringLiteral("year")).notNull(),
         col::integer(QStringLiteral("exam_index")).notNull(), col::text(QStringLiteral("discipline")).notNull(),
         col::text(QStringLiteral("language")), col::text(QStringLiteral("context")).notNull().byDefault(""),
         col::json(QStringLiteral("files")).notNull().byDefault(Json::array()),
         col::text(QStringLiteral("alternatives_introduction")).notNull().byDefault(""),
         col::json(QStringLiteral("alternatives")).notNull().byDefault(Json::array()),
         col::text(QStringLiteral("correct_letter")).notNull(), col::integer(QStringLiteral("difficulty")),
         col::json(QStringLiteral("tags")).notNull().byDefault(Json::array()),
         col::text(QStringLiteral("search_text")).notNull().byDefault(""),
         // the model day (its official exam's id) the question is numbered in; null outside one
         col::text(QStringLiteral("model_exam"))},
        {QStringLiteral("id")}, TablePolicy::closed()));
}

// Gives JSON null both for a missing key and for a stored null, where at() would throw on the
// missing one. The row builders use it for the columns that may be empty.
Json valueOrNull(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it == row.end() || it->is_null() ? Json(nullptr) : *it;
}

// The caller's last attempt and count for each question of the list.
struct Marks {
    // Null, not false, is the value for a question never answered, so a client can tell it from
    // one answered wrong.
    Json lastIsCorrect = nullptr;
    Json lastAnsweredAt = nullptr;
    qint64 attempts = 0;
};

// Reads everything in one query: the outer select takes the newest attempt and the inner one
// counts all the student's attempts at the same question. With attempts wrong, wrong, right it
// gives true, the time of the third and 3.
Marks marksOf(RpcCall &call, const QString &questionId)
{
    Marks m;
    // Without a user there is no history to look up, so the defaults stand: null, null and 0.
    if (!call.caller.isSignedIn())
        return m;
    // Newest means the highest rowid, that is, the order of insertion. Two attempts stamped with
    // the same time are still told apart. kLastVerdict and submitAnswer use the same rule and must
    // keep agreeing with this one.
    const auto last = call.db.one(QStringLiteral("SELECT is_correct, answered_at, (SELECT count(*) FROM question_attempts c "
                                                 "WHERE c.user_id = a.user_id AND c.question_id = a.question_id) AS n "
                                                 "FROM question_attempts a WHERE a.user_id = ? AND a.question_id = ? "
                                                 "ORDER BY a.rowid DESC LIMIT 1"),
                                  {call.caller.userId, questionId});
    if (!last)
        return m;
    // The database hands booleans back as integers, so the comparison turns 0 or 1 into a JSON
    // boolean.
    m.lastIsCorrect = readInt(*last, "is_correct") != 0;
    m.lastAnsweredAt = isoUtc(parseTimestamp(readString(*last, "answered_at")));
    m.attempts = readInt(*last, "n");
    return m;
}

struct RowParts {
    Json alternatives = Json::array();
    Json assets = Json::array();
    Json tags = Json::array();
};

// Collects what belongs to a question but lives in other tables, with one query for each kind. A
// question without figures or tags gets empty arrays, never null.
RowParts partsOf(RpcCall &call, const QString &questionId)
{
    RowParts p;
    // The id settles ties between equal order_index values, so the alternatives come in the same
    // order on every call.
    for (const Json &a : call.db.rows(QStringLiteral("SELECT id, question_id, text, image_url, order_index FROM question_alternatives "
                                                     "WHERE question_id = ? ORDER BY order_index, id"),
                                      {questionId}))
        p.alternatives.push_back(withFigureAddresses(call, a));
    for (const Json &a : call.db.rows(QStringLiteral("SELECT id, question_id, asset_url, order_index FROM question_assets "
                                                     "WHERE question_id = ? ORDER BY order_index, id"),
                                      {questionId}))
        p.assets.push_back(withFigureAddresses(call, a));
    for (const Json &t : call.db.rows(QStringLiteral("SELECT name FROM question_tags WHERE question_id = ? ORDER BY position"), {questionId}))
        p.tags.push_back(t.at("name"));
    return p;
}

// The select list shared by every query whose rows go to listRow or feedRow. The solution and the
// correct alternative are left out on purpose, and a column added here reaches the client only
// once listRow names it. The aliases are needed because three tables have a name column.
constexpr char kQuestionColumns[] =
    "q.id, q.olympiad_id, q.subject_id, q.year, q.exam_name, q.modality, q.level, q.custom_term, q.question_type, "
    "q.statement, q.difficulty, q.question_number, q.priority_rank, q.markdown_content, q.created_at, "
    "o.name AS olympiad_name, o.short_name AS olympiad_short_name, s.name AS subject_name";
// The olympiad is an inner join, so a question whose olympiad row is missing appears nowhere. The
// subject is a left join, because subject_id may be null and such questions must still be listed.
constexpr char kQuestionJoins[] = "FROM questions q JOIN olympiads o ON o.id = q.olympiad_id LEFT JOIN subjects s ON s.id = q.subject_id";

// The list form (filtered list, single question): nested names and the join form of
// the tags, as the hosted database's embedded resources give them.
Json listRow(RpcCall &call, const Json &q, bool review = false)
{
    // Each row built here runs its own queries for the parts and the marks, on top of the query
    // that found the question. That is one reason the page size is capped.
    const QString id = readString(q, "id");
    const RowParts parts = partsOf(call, id);
    const Marks marks = marksOf(call, id);
    // Wraps each plain tag name in the nested form: "algebra" becomes {"tags": {"name":
    // "algebra"}}. feedRow has to undo this, since the feed wants the plain texts.
    Json tags = Json::array();
    for (const Json &t : parts.tags)
        tags.push_back(Json{{"tags", Json{{"name", t}}}});
    // The statement may be null in the table. Null is passed on as null, and only real text goes
    // through withFigureUrls, which writes the figure names as URLs.
    const auto statement = optString(q, "statement");
    return Json{{"id", id},
                {"olympiad_id", q.at("olympiad_id")},
                {"subject_id", valueOrNull(q, "subject_id")},
                {"year", readInt(q, "year")},
                {"exam_name", valueOrNull(q, "exam_name")},
                {"modality", valueOrNull(q, "modality")},
                {"level", valueOrNull(q, "level")},
                {"custom_term", valueOrNull(q, "custom_term")},
                {"question_type", q.at("question_type")},
                {"statement", statement ? Json(withFigureUrls(call, *statement)) : Json(nullptr)},
                {"difficulty", readInt(q, "difficulty")},
                {"question_number", valueOrNull(q, "question_number")},
                {"created_at", isoUtc(parseTimestamp(readString(q, "created_at")))},
                {"alternatives", parts.alternatives},
                {"question_assets", parts.assets},
                {"question_tags", tags},
                {"olympiads", Json{{"name", q.at("olympiad_name")}, {"short_name", q.at("olympiad_short_name")}}},
                {"subjects", q.at("subject_name").is_null() ? Json(nullptr) : Json{{"name", q.at("subject_name")}}},
                {"is_review", review},
                {"priority_rank", valueOrNull(q, "priority_rank")},
                {"markdown_content", readInt(q, "markdown_content") != 0},
                {"my_last_is_correct", marks.lastIsCorrect},
                {"my_last_answered_at", marks.lastAnsweredAt},
                {"my_attempt_count", marks.attempts}};
}

// The feed form: flat names, "question_id", "assets" and the tags as texts.
Json feedRow(RpcCall &call, const Json &q, bool review)
{
    // Starts from the list form and renames or flattens a few keys, copying the others unchanged.
    // A field added to listRow therefore turns up in the feed too, unless a branch is added for it
    // below.
    Json row = listRow(call, q, review);
    Json feed = Json::object();
    for (auto it = row.begin(); it != row.end(); ++it) {
        const std::string &key = it.key();
        if (key == "id")
            feed["question_id"] = it.value();
        else if (key == "question_assets")
            feed["assets"] = it.value();
        else if (key == "question_tags")
            feed["tags"] = partsOf(call, readString(q, "id")).tags;
        else if (key == "olympiads") {
            // The flat names are read from the database row q, not from the nested objects, so the
            // subject needs no special case: a question without one gets subject_name null.
            feed["olympiad_name"] = q.at("olympiad_name");
            feed["olympiad_short_name"] = q.at("olympiad_short_name");
        } else if (key == "subjects")
            feed["subject_name"] = q.at("subject_name");
        else
            feed[key] = it.value();
    }
    return feed;
}

// Ten when the client gives no limit, otherwise held between 1 and 50: 0 and negative numbers
// become 1, and 200 becomes 50. Both callers can count on a positive limit.
qint64 limitOf(const RpcCall &call)
{
    return std::clamp<qint64>(readInt(call.params, "p_limit", 10), 1, kMaxLimit);
}

// The caller's last verdict on q, as SQL over the question alias "q": NULL when never answered.
constexpr char kLastVerdict[] = "(SELECT a.is_correct FROM question_attempts a WHERE a.user_id = ? AND a.question_id = q.id "
                                "ORDER BY a.rowid DESC LIMIT 1)";

// Gathers conditions in where and their values in args side by side. Placeholders are matched by
// position, so each block must add its values in the order its question marks appear, and nothing
// may be bound out of turn. The conditions are joined with AND, while the values inside one filter
// are alternatives to each other.
Json filteredQuestions(RpcCall &call)
{
    QStringList where;
    SqlArgs args;
    // An invalid QVariant is bound as NULL, and user_id = NULL matches no row. Without a user
    // every verdict would thus be NULL and every question would count as unanswered.
    const QVariant uid = call.caller.isSignedIn() ? QVariant(call.caller.userId) : QVariant();
    // Adds a filter only when the client sent that list. The whole list travels as one JSON text
    // unpacked by json_each, so the statement has a single placeholder whatever the number of
    // values. A row whose column is null matches no list, so questions without a subject drop out
    // once p_subject_ids is given.
    const auto inList = [&](const char *column, const char *key, bool integers) {
        if (const auto list = bankListParam(call, key, integers)) {
            where << QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(QLatin1String(column));
            args.push_back(*list);
        }
    };
    // The statuses become one bracketed OR group. The brackets matter: AND binds tighter than OR,
    // so without them the later filters would apply to the last status alone.
    // ["unanswered","incorrect"] yields (verdict IS NULL OR verdict = 0), with the uid bound
    // twice.
    if (const auto statuses = bankListParam(call, "p_statuses", false)) {
        QStringList any;
        const Json chosen = parseJson(*statuses).value_or(Json::array());
        for (const Json &s : chosen) {
            const QString status = s.get<QString>();
            if (status == QLatin1String("unanswered"))
                any << QStringLiteral("%1 IS NULL").arg(QLatin1String(kLastVerdict));
            else if (status == QLatin1String("correct"))
                any << QStringLiteral("%1 = 1").arg(QLatin1String(kLastVerdict));
            else if (status == QLatin1String("incorrect"))
                any << QStringLiteral("%1 = 0").arg(QLatin1String(kLastVerdict));
            else
                throw RpcError(QStringLiteral("unknown status"), QStringLiteral("22023"));
            // Reached once for each accepted status, which keeps the number of bound users equal
            // to the number of kLastVerdict copies in the text. An unknown status has already
            // thrown by then.
            args.push_back(uid);
        }
        where << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    inList("q.olympiad_id", "p_olympiad_ids", false);
    inList("q.subject_id", "p_subject_ids", false);
    // The level is stored as text while the filter sends integers, so the cast makes '2' equal to
    // 2. filterMetadata casts in the same way, so the levels it offers are values this filter can
    // find.
    inList("CAST(q.level AS INTEGER)", "p_levels", true);
    inList("q.difficulty", "p_difficulties", true);
    inList("q.year", "p_years", true);
    if (const auto types = bankListParam(call, "p_question_types", false)) {
        // Clients may send the Portuguese names, but the table stores the English ones.
        // ["objetiva","discursive"] is turned into ["objective","discursive"]; any other value
        // passes unchanged and simply matches nothing if no row has it.
        Json stored = Json::array();
        const Json chosen = parseJson(*types).value_or(Json::array());
        for (const Json &t : chosen)
            stored.push_back(t == "dissertativa" ? "discursive" : t == "objetiva" ? "objective" : t.get<std::string>());
        where << QStringLiteral("q.question_type IN (SELECT value FROM json_each(?))");
        args.push_back(toJsonText(stored));
    }
    inList("q.stage", "p_stages", true);
    // A search of blanks alone is treated as no search. The match runs on search_text, which
    // loadBank fills with the folded statement, tags, subject name and olympiad names, so a word
    // from any of these finds the question.
    const QString search = readString(call.params, "p_search").trimmed();
    if (!search.isEmpty()) {
        where << QStringLiteral("q.search_text LIKE ? ESCAPE '\\'");
        args.push_back(containsPattern(search));
    }
    QString sql = QStringLiteral("SELECT %1 %2").arg(QLatin1String(kQuestionColumns), QLatin1String(kQuestionJoins));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Newest year first, then by number within the year. The IS NULL term is 0 for numbered
    // questions and 1 for the others, which puts the unnumbered last; SQLite would otherwise sort
    // nulls first. The closing id makes the order total, so pages reached by offset neither
    // overlap nor skip while the data stays the same.
    sql += QStringLiteral(" ORDER BY q.year DESC, q.question_number IS NULL, q.question_number, q.id LIMIT ? OFFSET ?");
    args.push_back(limitOf(call));
    // The limit and the offset are the last two placeholders, so they must be bound after all the
    // filters. A negative offset counts as 0.
    args.push_back(std::max<qint64>(0, readInt(call.params, "p_offset")));
    Json out = Json::array();
    for (const Json &q : call.db.rows(sql, args))
        out.push_back(listRow(call, q));
    return out;
}

// Every page mixes review into the new: questions last answered wrong come back (the
// oldest mistakes first) in up to a quarter of the page, at least one, and the rest is
// never-answered questions (the student's chosen olympiads before the rest, then by rank
// and age); when either kind runs short the other fills the page. Reviews close the page.
// Never an excluded id.
Json personalizedFeed(RpcCall &call)
{
    const QString uid = call.requireUser();
    // With nothing to exclude this is an empty JSON array, and NOT IN over an empty set is true,
    // so the same statement serves both cases.
    const QString excluded = bankListParam(call, "p_exclude_ids", false).value_or(QStringLiteral("[]"));
    const qint64 limit = limitOf(call);
    // Ends in AND, so each of the two queries must append a condition. Its one placeholder comes
    // first in the text, which is why excluded leads both argument lists.
    const QString base = QStringLiteral("SELECT %1 %2 WHERE q.id NOT IN (SELECT value FROM json_each(?)) AND ")
                             .arg(QLatin1String(kQuestionColumns), QLatin1String(kQuestionJoins));
    // Only the latest verdict counts: a question answered wrong and later right has verdict 1 and
    // leaves the review. The query asks for a full page, more than the usual share, so that there
    // are reviews left to fill the gap when new questions run short.
    const Json review = call.db.rows(base + QStringLiteral("%1 = 0 ORDER BY (SELECT max(a.answered_at) FROM question_attempts a "
                                                           "WHERE a.user_id = ? AND a.question_id = q.id), q.id LIMIT ?")
                                                .arg(QLatin1String(kLastVerdict)),
                                     {excluded, uid, uid, limit});
    // For a limit of 10 the share is 10 / 4 = 2, or fewer if fewer mistakes exist; with none it is
    // 0 and the new questions may take all ten places. For a limit of 1 with a mistake waiting,
    // the share is 1 and no new question is fetched.
    const qint64 reviewShare = std::min<qint64>(qint64(review.size()), std::max<qint64>(1, limit / 4));
    // NOT EXISTS gives 0 for an olympiad the student prefers and 1 for the rest, so ascending
    // order puts the preferred first. The priority_rank IS NULL term likewise sends unranked
    // questions behind the ranked ones.
    const Json fresh = call.db.rows(
        base + QStringLiteral("NOT EXISTS (SELECT 1 FROM question_attempts a WHERE a.user_id = ? AND a.question_id = q.id) "
                              "ORDER BY NOT EXISTS (SELECT 1 FROM user_olympiad_preferences u WHERE u.user_id = ? AND u.olympiad_id = q.olympiad_id), "
                              "q.priority_rank IS NULL, q.priority_rank, q.created_at, q.id LIMIT ?"),
        {excluded, uid, uid, limit - reviewShare});
    Json out = Json::array();
    for (const Json &q : fresh)
        out.push_back(feedRow(call, q, false));
    // Takes reviews until the page is full, not just the reserved share. With a limit of 10, a
    // share of 2 and only 3 new questions, up to 7 reviews follow. The flag passed to feedRow
    // marks them as is_review.
    for (qsizetype i = 0; i < qsizetype(review.size()) && qint64(out.size()) < limit; ++i)
        out.push_back(feedRow(call, review.at(std::size_t(i)), true));
    return out;
}

// Question ids are UUIDs, which the hosted database reads in either case; the seed keeps
// them in lower case.
QString questionIdParam(const RpcCall &call, const char *name)
{
    return readString(call.params, name).toLower();
}

// An unknown id is answered with JSON null, not an error.
Json questionById(RpcCall &call)
{
    const auto row = call.db.one(QStringLiteral("SELECT %1 %2 WHERE q.id = ?").arg(QLatin1String(kQuestionColumns), QLatin1String(kQuestionJoins)),
                                 {questionIdParam(call, "p_id")});
    return row ? listRow(call, *row) : Json(nullptr);
}

// A refusal is an ordinary reply with success false, not a thrown error. submitAnswer returns it
// before it writes anything, so a refused answer costs no attempt, streak or XP, and the message
// is the text meant for the student.
Json answerRefusal(const QString &message)
{
    return Json{{"success", false}, {"is_correct", false}, {"xp_earned", 0}, {"message", message}};
}

// Counts the attempts of all students, repeats included. The counts start from the alternatives,
// so one that nobody chose is listed with 0 instead of being absent.
Json communityStats(RpcCall &call, const QString &questionId)
{
    Json counts = Json::object();
    for (const Json &a : call.db.rows(QStringLiteral("SELECT id, (SELECT count(*) FROM question_attempts t WHERE t.alternative_id = a.id "
                                                     "AND t.question_id = a.question_id) AS n FROM question_alternatives a "
                                                     "WHERE a.question_id = ? ORDER BY a.order_index, a.id"),
                                      {questionId}))
        counts[readString(a, "id").toStdString()] = readInt(a, "n");
    // Over no attempts sum() gives NULL, which coalesce turns into 0.
    const Json totals = call.db.one(QStringLiteral("SELECT count(*) AS total, coalesce(sum(is_correct), 0) AS correct "
                                                   "FROM question_attempts WHERE question_id = ?"),
                                    {questionId})
                            .value_or(Json::object());
    return Json{{"total_attempts", readInt(totals, "total")}, {"correct_attempts", readInt(totals, "correct")},
                {"alternative_counts", counts}};
}

// Judged here: the client's word on the verdict, the alternative or the time counts
// for nothing.
Json submitAnswer(RpcCall &call)
{
    // The order below matters. Repeats are caught first, then the checks that can refuse, and only
    // then the writes. A repeated answer therefore never touches the streak, XP, profile counters
    // or attempts a second time.
    const QString uid = call.requireUser();
    // An answer the client sends again (its reply was lost) is the answer already counted.
    const QString attemptId = attemptIdParam(call);
    if (auto stored = storedAttemptReply(call, "question_attempts", uid, attemptId))
        return *stored;
    const QString questionId = questionIdParam(call, "p_question_id");
    const QString alternativeId = readString(call.params, "p_alternative_id");
    const auto question = call.db.one(QStringLiteral("SELECT correct_alternative_id, solution, question_type FROM questions WHERE id = ?"),
                                      {questionId});
    if (!question)
        return answerRefusal(QStringLiteral("Questão não encontrada."));
    if (readString(*question, "question_type") == QLatin1String("discursive"))
        return answerRefusal(QStringLiteral("Esta questão é discursiva: envie sua resolução para correção."));
    // The alternative must belong to this very question. Without the second condition, the id of
    // another question's alternative would be stored as an attempt here.
    if (!call.db.one(QStringLiteral("SELECT 1 FROM question_alternatives WHERE id = ? AND question_id = ?"), {alternativeId, questionId}))
        return answerRefusal(QStringLiteral("Alternativa inválida para esta questão."));

    // Without an attempt id, the same answer sent again at once (a double tap, a retry)
    // gets the first reply.
    const auto previous = call.db.one(QStringLiteral("SELECT alternative_id, answered_at, reply FROM question_attempts "
                                                     "WHERE user_id = ? AND question_id = ? ORDER BY rowid DESC LIMIT 1"),
                                      {uid, questionId});
    // All three conditions are needed. A different alternative within the five seconds is a change
    // of mind and is judged as a new attempt, and a client that sends attempt ids has its repeats
    // recognised by id alone.
    if (attemptId.isEmpty() && previous && readString(*previous, "alternative_id") == alternativeId
        && parseTimestamp(readString(*previous, "answered_at")).msecsTo(call.now) < kRepeatWindowMs) {
        // If the stored text cannot be parsed, the code goes on and judges the answer as a new
        // attempt.
        if (auto reply = parseJson(readString(*previous, "reply")))
            return *reply;
    }

    const bool correct = readString(*question, "correct_alternative_id") == alternativeId;
    const Json &spent = call.params.value("p_time_spent", Json());
    // Anything but an integer, such as a missing value, a string or 12.5, counts as 0 seconds.
    // Integers are clamped, so -5 becomes 0 and 20000 becomes 10800. The time is only stored with
    // the attempt; neither the verdict nor the XP depends on it.
    const qint64 seconds = spent.is_number_integer() ? std::clamp<qint64>(spent.get<qint64>(), 0, kMaxPlausibleSeconds) : 0;
    // XP once per student and question: on the first attempt, more for a right one.
    const bool first = !previous;
    const qint64 xp = first ? (correct ? kXpFirstRight : kXpFirstWrong) : 0;

    // Runs for every judged answer, right or wrong, first or not. The result is kept because the
    // reply reports it to the client.
    const Json streak = applyDailyStreak(call.db, uid, call.now);
    creditXp(call.db, uid, xp, QStringLiteral("question:") + questionId, call.now);
    countBankAnswer(call, uid, correct);
    // The row goes in with '{}' as its reply because the column cannot be null and the real reply
    // is not known yet: its community statistics have to include this very attempt.
    call.db.exec(QStringLiteral("INSERT INTO question_attempts(id, user_id, question_id, alternative_id, is_correct, time_spent, "
                                "xp_earned, reply, answered_at, attempt_id) VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, ?, ?, '{}', ?, ?)"),
                 {uid, questionId, alternativeId, correct, seconds, xp, timestampText(call.now),
                  attemptId.isEmpty() ? QVariant() : QVariant(attemptId)});
    const QString solution = readString(*question, "solution");
    // The correct alternative and the solution are disclosed here, after the answer has been
    // recorded. A question without a solution gives null.
    Json reply{{"success", true},
               {"is_correct", correct},
               {"correct_alternative_id", question->at("correct_alternative_id")},
               {"xp_earned", xp},
               {"message", nullptr},
               {"solution", solution.isEmpty() ? Json(nullptr) : Json(withFigureUrls(call, solution))},
               {"streak", streak},
               {"community_stats", communityStats(call, questionId)}};
    // last_insert_rowid() points at the attempt just added as long as no other insert runs on the
    // connection in between; communityStats only reads. A statement that inserts must not be
    // placed between the two, or the reply would miss its row.
    call.db.exec(QStringLiteral("UPDATE question_attempts SET reply = ? WHERE rowid = last_insert_rowid()"), {toJsonText(reply)});
    return reply;
}

// One row per olympiad and subject that have questions.
Json filterMetadata(RpcCall &call)
{
    Json out = Json::array();
    const Json groups = call.db.rows(QStringLiteral(
        "SELECT o.id, o.name, o.short_name, o.slug, q.subject_id, json_group_array(DISTINCT CAST(q.level AS INTEGER)) AS levels, "
        "json_group_array(DISTINCT q.year) AS years FROM questions q JOIN olympiads o ON o.id = q.olympiad_id "
        "GROUP BY o.id, q.subject_id ORDER BY o.name, q.subject_id"));
    for (const Json &g : groups) {
        // json_group_array returns the distinct values as JSON text in no promised order, so they
        // are parsed and sorted here. Levels go up and years go down: [2022,2024,2023] becomes
        // [2024,2023,2022]. A null level sorts before the numbers.
        Json levels = parseJson(readString(g, "levels")).value_or(Json::array());
        std::sort(levels.begin(), levels.end());
        Json years = parseJson(readString(g, "years")).value_or(Json::array());
        std::sort(years.begin(), years.end(), std::greater<>());
        out.push_back(Json{{"id", g.at("id")}, {"name", g.at("name")}, {"short_name", g.at("short_name")},
                           {"slug", valueOrNull(g, "slug")}, {"subject_ids", nullptr}, {"subject_id", valueOrNull(g, "subject_id")},
                           {"levels", levels}, {"years", years}});
    }
    return out;
}

// Stores an empty seed text as NULL. The row builders then send null instead of "", and an empty
// subject id cannot be taken for a real one.
QVariant nullable(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Keeps an absent number apart from 0, which the IS NULL terms in the sort orders depend on.
QVariant nullable(const std::optional<int> &v)
{
    return v ? QVariant(qint64(*v)) : QVariant();
}

// Rows of an older bank that the current one no longer holds go, with their alternatives,
// figures and tags; the students' answers to them stay in their histories.
void dropRetiredQuestions(Database &db, const QuestionBank &bank)
{
    // The ids to keep are bound as one JSON array, so the size of the bank does not run into
    // SQLite's limit on bound parameters. NOT IN over an empty array is true for each row, so a
    // bank without questions would empty these tables.
    Json idList = Json::array();
    for (const SeedQuestion &q : bank.questions)
        idList.push_back(q.id);
    const QString kept = toJsonText(idList);
    for (const char *table : {"question_alternatives", "question_assets", "question_tags"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE question_id NOT IN (SELECT value FROM json_each(?))").arg(QLatin1String(table)), {kept});
    db.exec(QStringLiteral("DELETE FROM questions WHERE id NOT IN (SELECT value FROM json_each(?))"), {kept});
    // These ids are written as JSON numbers, not strings, since json_each must yield integers to
    // match the integer id column.
    Json enemIds = Json::array();
    for (const SeedEnemQuestion &e : bank.enem)
        enemIds.push_back(qint64(e.id));
    db.exec(QStringLiteral("DELETE FROM enem_questions WHERE id NOT IN (SELECT value FROM json_each(?))"), {toJsonText(enemIds)});
}

// Can run again over a filled database: subjects are updated in place, questions are replaced by
// id, and the child rows of each question are deleted and written afresh. Attempts are not
// touched, so the students' histories survive a reload.
void loadBank(Database &db)
{
    const QuestionBank bank = QuestionBankSeed::build();
    dropRetiredQuestions(db, bank);
    for (const SeedSubject &s : bank.subjects)
        db.exec(QStringLiteral("INSERT INTO subjects(id, name) VALUES (?, ?) ON CONFLICT(id) DO UPDATE SET name = excluded.name"),
                {s.id, s.name});
    QHash<QString, QString> subjectNames;
    for (const SeedSubject &s : bank.subjects)
        subjectNames.insert(s.id, s.name);
    for (const SeedQuestion &q : bank.questions) {
        // The seed names olympiads by slug, while the table needs their id, so the olympiads must
        // be loaded first. A question whose slug is not found is passed over.
        const auto olympiad = db.one(QStringLiteral("SELECT id, name, short_name FROM olympiads WHERE slug = ?"), {q.olympiadSlug});
        if (!olympiad)
            continue;
        // Folded once at load time so that a search needs no work per row. A change to what goes
        // in here reaches existing data only when the bank is loaded again.
        const QString searchText = searchFolded(QStringList{q.statement, q.tags.join(QLatin1Char(' ')), subjectNames.value(q.subjectId),
                                                      readString(*olympiad, "name"), readString(*olympiad, "short_name")}
                                              .join(QLatin1Char(' ')));
        db.exec(QStringLiteral("INSERT OR REPLACE INTO questions(id, olympiad_id, subject_id, year, exam_name, modality, level, stage, "
                               "custom_term, question_type, statement, difficulty, question_number, priority_rank, markdown_content, "
                               "solution, correct_alternative_id, search_text, created_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {q.id, readString(*olympiad, "id"), nullable(q.subjectId), qint64(q.year), nullable(q.examName), nullable(q.modality),
                 nullable(q.level), qint64(q.stage), nullable(q.customTerm), q.questionType, q.statement, qint64(q.difficulty),
                 nullable(q.questionNumber), nullable(q.priorityRank), q.markdown, nullable(q.solution),
                 nullable(q.correctAlternativeId), searchText, timestampText(parseTimestamp(q.createdAt))});
        // Deleted before inserting, because a new bank may give the question fewer alternatives
        // than before, and the surplus would otherwise remain. The figures and tags below are
        // cleared for the same reason.
        db.exec(QStringLiteral("DELETE FROM question_alternatives WHERE question_id = ?"), {q.id});
        for (const SeedAlternative &a : q.alternatives)
            db.exec(QStringLiteral("INSERT INTO question_alternatives(id, question_id, text, image_url, order_index) VALUES (?,?,?,?,?)"),
                    {a.id, q.id, a.text, nullable(a.imageFile), qint64(a.orderIndex)});
        db.exec(QStringLiteral("DELETE FROM question_assets WHERE question_id = ?"), {q.id});
        // Figures have no id in the seed, so one is derived from the question's id and the
        // figure's position, for instance from the id followed by /asset/0 for the first.
        for (int i = 0; i < q.assetFiles.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO question_assets(id, question_id, asset_url, order_index) VALUES (?,?,?,?)"),
                    {QuestionBankSeed::uuidFor(q.id + QStringLiteral("/asset/") + QString::number(i)), q.id, q.assetFiles[i], qint64(i)});
        db.exec(QStringLiteral("DELETE FROM question_tags WHERE question_id = ?"), {q.id});
        // A tag listed twice breaks the primary key, and OR IGNORE keeps its first place. The tags
        // a, b, a, c are stored at positions 0, 1 and 3; the gap is harmless, since positions are
        // only sorted by.
        for (int i = 0; i < q.tags.size(); ++i)
            db.exec(QStringLiteral("INSERT OR IGNORE INTO question_tags(question_id, name, position) VALUES (?,?,?)"), {q.id, q.tags[i], qint64(i)});
    }
    for (const SeedEnemQuestion &e : bank.enem) {
        Json alternatives = Json::array();
        for (const SeedEnemAlternative &a : e.alternatives)
            alternatives.push_back(Json{{"letter", a.letter}, {"text", a.text}});
        Json files = Json::array();
        for (const QString &f : e.files)
            files.push_back(f);
        Json tags = Json::array();
        for (const QString &t : e.tags)
            tags.push_back(t);
        // The placeholders are positional, so the column list and the values must change together.
        // The alternatives carry a letter and a text, and the right letter is kept apart in its
        // own column.
        db.exec(QStringLiteral("INSERT OR REPLACE INTO enem_questions(id, year, exam_index, discipline, language, context, files, "
                               "alternatives_introduction, alternatives, correct_letter, difficulty, tags, search_text, model_exam) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {qint64(e.id), qint64(e.year), qint64(e.index), e.discipline, nullable(e.language), e.context, toJsonText(files),
                 e.introduction, toJsonText(alternatives), e.correctLetter, nullable(e.difficulty), toJsonText(tags),
                 searchFolded(e.context + QLatin1Char(' ') + e.introduction + QLatin1Char(' ') + e.tags.join(QLatin1Char(' '))),
                 nullable(e.modelExam)});
    }
}

// Test control: a question's official solution replaced, or removed with null (every
// seeded question has one; the grader's "no official solution" path needs one without).
Json setSolutionForTests(Database &db, const Json &body, const QDateTime &)
{
    const QString id = readString(body, "question_id");
    // Checked first because an UPDATE on an unknown id would change nothing and still report
    // success.
    if (!db.one(QStringLiteral("SELECT id FROM questions WHERE id = ?"), {id}))
        throw RpcError(QStringLiteral("question_not_found"));
    const auto solution = optString(body, "solution");
    db.exec(QStringLiteral("UPDATE questions SET solution = ? WHERE id = ?"), {solution ? QVariant(*solution) : QVariant(), id});
    return Json{{"ok", true}};
}

// IF NOT EXISTS lets the script run again, but it also means an index changed under its old name
// stays as it was in existing data files. The unique index allows a student each attempt id once;
// SQLite treats nulls as distinct there, so attempts without an id never collide.
constexpr char kIndexes[] = R"SQL(
CREATE INDEX IF NOT EXISTS question_attempts_by_user ON question_attempts(user_id, question_id);
CREATE INDEX IF NOT EXISTS question_attempts_by_alternative ON question_attempts(question_id, alternative_id);
CREATE INDEX IF NOT EXISTS question_alternatives_by_question ON question_alternatives(question_id, order_index);
CREATE INDEX IF NOT EXISTS question_assets_by_question ON question_assets(question_id);
CREATE INDEX IF NOT EXISTS questions_in_list_order ON questions(year DESC, question_number, id);
CREATE UNIQUE INDEX IF NOT EXISTS question_attempts_once ON question_attempts(user_id, attempt_id);
)SQL";

} // namespace

// Lies outside the unnamed namespace so other modules can fetch a question in the list form. It
// differs from questionById in taking the id as an argument and in returning nullopt for an
// unknown one, which lets the caller choose its own answer.
std::optional<Json> bankQuestionRow(RpcCall &call, const QString &questionId)
{
    const auto row = call.db.one(QStringLiteral("SELECT %1 %2 WHERE q.id = ?").arg(QLatin1String(kQuestionColumns), QLatin1String(kQuestionJoins)),
                                 {questionId.toLower()});
    if (!row)
        return std::nullopt;
    return listRow(call, *row);
}

// Every call counts as one more answer, so repeated attempts at a question raise the totals each
// time. The correct_answers_total counter below instead counts distinct questions. If the user has
// no profile row, the update changes nothing.
void countBankAnswer(RpcCall &call, const QString &uid, bool correct)
{
    call.db.exec(QStringLiteral("UPDATE user_profiles SET total_questions_answered = total_questions_answered + 1, "
                                "correct_answers = correct_answers + ?, updated_at = ? WHERE user_id = ?"),
                 {qint64(correct ? 1 : 0), timestampText(call.now), uid});
}

void registerQuestionBankRpc(ApiCatalogue &catalogue)
{
    declareTables(catalogue);
    // Answers of both banks: every one answered, and the distinct questions answered right.
    addAchievementCounter(QStringLiteral("total_questions"), [](Database &db, const QString &uid) {
        // max() over no rows still returns one row holding NULL, so a user without a profile gets
        // 0.
        return db.scalar(QStringLiteral("SELECT coalesce(max(total_questions_answered), 0) FROM user_profiles WHERE user_id = ?"), {uid})
            .toLongLong();
    });
    addAchievementCounter(QStringLiteral("correct_answers_total"), [](Database &db, const QString &uid) {
        // A question answered right three times counts once, and it stays counted if a later
        // attempt is wrong. The user is bound twice, once for each bank.
        return db.scalar(QStringLiteral("SELECT (SELECT count(DISTINCT question_id) FROM question_attempts WHERE user_id = ? AND "
                                        "is_correct = 1) + (SELECT count(DISTINCT question_id) FROM enem_attempts WHERE user_id = ? "
                                        "AND is_correct = 1)"),
                         {uid, uid})
            .toLongLong();
    });
    catalogue.addSeed({QStringLiteral("question_bank_indexes"), 2,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kIndexes)); }});
    // After the olympiad catalogue (its seed is registered before this one); raising the
    // version loads a changed bank into older data files (rows are replaced by id, and
    // those the bank no longer holds are dropped).
    catalogue.addTestControl(QStringLiteral("question_solution"), setSolutionForTests);
    catalogue.addSeed({QStringLiteral("question_bank"), 5, [](Database &db, const QDateTime &) { loadBank(db); }});

    catalogue.addProcedure(QStringLiteral("get_personalized_feed_v2"),
                           {{QStringLiteral("p_limit"), false}, {QStringLiteral("p_offset"), false}, {QStringLiteral("p_exclude_ids"), false}},
                           personalizedFeed);
    // The wrapper demands a signed-in user before filtering. filteredQuestions itself accepts a
    // call without one, so the check must stay here.
    catalogue.addProcedure(QStringLiteral("get_filtered_questions_by_status"),
                           {{QStringLiteral("p_limit"), false}, {QStringLiteral("p_offset"), false}, {QStringLiteral("p_statuses"), false},
                            {QStringLiteral("p_olympiad_ids"), false}, {QStringLiteral("p_subject_ids"), false},
                            {QStringLiteral("p_levels"), false}, {QStringLiteral("p_difficulties"), false},
                            {QStringLiteral("p_years"), false}, {QStringLiteral("p_question_types"), false},
                            {QStringLiteral("p_stages"), false}, {QStringLiteral("p_search"), false}},
                           [](RpcCall &call) -> Json {
                               (void)call.requireUser();
                               return filteredQuestions(call);
                           });
    catalogue.addProcedure(QStringLiteral("get_question_by_id"), {{QStringLiteral("p_id")}}, questionById);
    catalogue.addProcedure(QStringLiteral("submit_question_answer"),
                           {{QStringLiteral("p_question_id")}, {QStringLiteral("p_alternative_id")}, {QStringLiteral("p_time_spent"), false},
                            {QStringLiteral("p_attempt_id"), false}},
                           submitAnswer);
    catalogue.addProcedure(QStringLiteral("get_olympiad_filter_metadata"), {}, filterMetadata);
}

} // namespace kelvra::backend
