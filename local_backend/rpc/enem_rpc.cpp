// ENEM bank: pages of the seeded ENEM questions under the filter, the exam years, the
// content tags with their counts, one question, and answers judged here by letter, with
// each student's attempts kept apart from the olympiad ones. The right letter never
// leaves in a row.

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/question_bank_sql.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>

namespace kelvra::backend {

namespace {

// Serves ENEM questions and takes answers to them as RPC procedures over SQLite; registerEnemRpc
// binds each handler to its public name and declares the attempts table. The list and
// single-question handlers select the same columns and pass each row to enemRow, which adds the
// caller's own history and rewrites figure references. submitEnemAnswer is the handler that
// writes: it looks for an earlier reply, checks question and letter, credits streak, XP and
// counters, then stores the attempt. The reply is kept in the attempt's own row, and a repeated
// request gets it back from there.
constexpr int kEnemMaxLimit = 50;
constexpr int kEnemMaxTagLimit = 500;
// Three hours, 10,800 seconds: a longer p_time_spent is stored as this and a negative one as 0.
constexpr qint64 kEnemMaxSeconds = 3 * 3600;
// Matters only for answers without an attempt id. At 4,999 ms the same letter gets the old reply,
// at 5,000 ms it counts as a new attempt.
constexpr qint64 kEnemRepeatWindowMs = 5000;
// A student who is wrong first and right later keeps the 2 XP of the first attempt, since later
// attempts earn 0.
constexpr qint64 kEnemXpFirstRight = 10;
constexpr qint64 kEnemXpFirstWrong = 2;
// enemCommunityStats walks this list, so a letter nobody chose is still reported, with 0.
constexpr const char *kEnemLetters[] = {"A", "B", "C", "D", "E"};

// The caller's last verdict on e, as SQL over the question alias "e": NULL when never answered.
constexpr char kEnemLastVerdict[] = "(SELECT a.is_correct FROM enem_attempts a WHERE a.user_id = ? AND a.question_id = e.id "
                                    "ORDER BY a.rowid DESC LIMIT 1)";

// Both selects that feed enemRow use this list, so they must alias the table as "e", and a column
// enemRow is to read has to be added here first. correct_letter must stay out of it;
// submitEnemAnswer reads that column with a select of its own.
constexpr char kEnemColumns[] =
    "e.id, e.year, e.exam_index, e.discipline, e.language, e.context, e.files, e.alternatives_introduction, "
    "e.alternatives, e.difficulty, e.tags";

// Turns a database row into the reply's question. It runs one more query per question for a
// signed-in caller, which the page limit of enemQuestions keeps to 50 at most.
Json enemRow(RpcCall &call, const Json &e)
{
    const qint64 id = readInt(e, "id");
    // Null stands for "never answered" and differs from false, a wrong last answer. A caller who
    // is not signed in gets null and 0 attempts.
    Json lastIsCorrect = nullptr;
    qint64 attempts = 0;
    if (call.caller.isSignedIn()) {
        // The newest attempt by rowid gives the verdict and the subquery counts all attempts in
        // the same trip. After wrong, wrong, right the row says true with a count of 3.
        const auto last = call.db.one(QStringLiteral("SELECT is_correct, (SELECT count(*) FROM enem_attempts c WHERE c.user_id = a.user_id "
                                                     "AND c.question_id = a.question_id) AS n FROM enem_attempts a "
                                                     "WHERE a.user_id = ? AND a.question_id = ? ORDER BY a.rowid DESC LIMIT 1"),
                                      {call.caller.userId, id});
        if (last) {
            lastIsCorrect = readInt(*last, "is_correct") != 0;
            attempts = readInt(*last, "n");
        }
    }
    // Text that does not parse as JSON becomes an empty list, so one bad row does not fail the
    // whole page. The alternatives and tags below follow the same rule.
    Json files = Json::array();
    for (const Json &f : parseJson(readString(e, "files")).value_or(Json::array()))
        files.push_back(figureUrl(call, f.get<QString>()));
    Json alternatives = parseJson(readString(e, "alternatives")).value_or(Json::array());
    // Edits the parsed copy in place: only "text" is replaced, and the other keys of an
    // alternative go out as they are stored.
    for (Json &a : alternatives)
        a["text"] = withFigureUrls(call, readString(a, "text"));
    // Null marks a question tied to no foreign language, the same test the p_language filter of
    // enemQuestions makes.
    const auto language = optString(e, "language");
    return Json{{"id", id},
                {"year", readInt(e, "year")},
                {"index", readInt(e, "exam_index")},
                {"discipline", e.at("discipline")},
                {"language", language ? Json(*language) : Json(nullptr)},
                {"context", withFigureUrls(call, readString(e, "context"))},
                {"files", files},
                {"alternatives", alternatives},
                {"alternatives_introduction", readString(e, "alternatives_introduction")},
                {"user_attempt_count", attempts},
                {"user_last_is_correct", lastIsCorrect},
                {"difficulty", e.contains("difficulty") && !e.at("difficulty").is_null() ? e.at("difficulty") : Json(nullptr)},
                {"tags", parseJson(readString(e, "tags")).value_or(Json::array())}};
}

// Reads a text parameter that may be left out. An absent key and an explicit null both give
// nullopt, while a number or a list is refused instead of being converted.
std::optional<QString> optionalTextParam(const RpcCall &call, const char *key)
{
    const auto it = call.params.find(key);
    if (it == call.params.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw RpcError(QStringLiteral("%1 must be a text").arg(QLatin1String(key)), QStringLiteral("22023"));
    return it->get<QString>();
}

// Builds the WHERE clause piece by piece. The placeholders are positional, so each piece must push
// its arguments in the order its question marks appear; a push moved elsewhere would bind values
// to the wrong filter.
Json enemQuestions(RpcCall &call)
{
    const QString uid = call.requireUser();
    QStringList where;
    SqlArgs args;
    // The list travels as one bound JSON text that json_each unpacks, so the SQL has a single
    // placeholder whatever the list's length. The column name cannot be bound and is pasted in, so
    // it must be a literal from this code.
    const auto inList = [&](const char *column, const char *key, bool integers) {
        if (const auto list = bankListParam(call, key, integers)) {
            where << QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(QLatin1String(column));
            args.push_back(*list);
        }
    };
    inList("e.discipline", "p_disciplines", false);
    inList("e.year", "p_years", true);
    // A foreign-language question only in the chosen language; the others always.
    if (const auto language = optionalTextParam(call, "p_language")) {
        where << QStringLiteral("(e.language IS NULL OR e.language = ?)");
        args.push_back(*language);
    }
    if (const auto statuses = bankListParam(call, "p_statuses", false)) {
        // Several statuses widen the result, so they are joined with OR inside brackets; without
        // the brackets the AND with the other filters would bind tighter.
        QStringList any;
        for (const Json &s : parseJson(*statuses).value_or(Json::array())) {
            const std::string status = s.get<std::string>();
            // An unanswered question needs IS NULL: its verdict is NULL, and NULL = 0 is not true
            // in SQL, so it never slips in among the incorrect ones.
            if (status == "unanswered")
                any << QStringLiteral("%1 IS NULL").arg(QLatin1String(kEnemLastVerdict));
            else if (status == "correct")
                any << QStringLiteral("%1 = 1").arg(QLatin1String(kEnemLastVerdict));
            else if (status == "incorrect")
                any << QStringLiteral("%1 = 0").arg(QLatin1String(kEnemLastVerdict));
            else
                throw RpcError(QStringLiteral("unknown status"), QStringLiteral("22023"));
            // Each status repeats the kEnemLastVerdict subquery, which holds one placeholder for
            // the user, so uid is pushed once per status: two statuses, two copies.
            args.push_back(uid);
        }
        where << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // A search of blanks alone is trimmed to nothing and sets no filter.
    const QString search = optionalTextParam(call, "p_search").value_or(QString()).trimmed();
    if (!search.isEmpty()) {
        where << QStringLiteral("e.search_text LIKE ? ESCAPE '\\'");
        // The C++ literal above puts a single backslash into the SQL as the LIKE escape character,
        // so the pattern built here has to escape with that same character.
        args.push_back(containsPattern(search));
    }
    if (const auto tags = bankListParam(call, "p_tags", false)) {
        where << QStringLiteral("EXISTS (SELECT 1 FROM json_each(e.tags) t WHERE t.value IN (SELECT value FROM json_each(?)))");
        args.push_back(*tags);
    }
    inList("e.difficulty", "p_difficulties", true);
    QString sql = QStringLiteral("SELECT %1 FROM enem_questions e").arg(QLatin1String(kEnemColumns));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The id at the end settles ties of year and index, so pages fetched with growing offsets
    // neither repeat nor skip a question. The index enem_questions_in_list_order has the same
    // order and should change with it.
    sql += QStringLiteral(" ORDER BY e.year DESC, e.exam_index, e.id LIMIT ? OFFSET ?");
    // A limit of 200 becomes 50, and 0 or -5 becomes 1. The lower bound matters because SQLite
    // takes a negative LIMIT as no limit at all. These two values go last, like their
    // placeholders.
    args.push_back(std::clamp<qint64>(readInt(call.params, "p_limit", 10), 1, kEnemMaxLimit));
    args.push_back(std::max<qint64>(0, readInt(call.params, "p_offset")));
    Json out = Json::array();
    for (const Json &e : call.db.rows(sql, args))
        out.push_back(enemRow(call, e));
    return out;
}

Json enemYears(RpcCall &call)
{
    Json out = Json::array();
    for (const Json &row : call.db.rows(QStringLiteral("SELECT DISTINCT year FROM enem_questions ORDER BY year DESC")))
        out.push_back(Json{{"year", readInt(row, "year")}});
    return out;
}

// Tag slugs with how many questions carry each, most used first; a tag of one area
// names it, one shared by several areas names none.
Json enemTags(RpcCall &call)
{
    QStringList where;
    SqlArgs args;
    if (const auto disciplines = bankListParam(call, "p_disciplines", false)) {
        where << QStringLiteral("e.discipline IN (SELECT value FROM json_each(?))");
        args.push_back(*disciplines);
    }
    const QString search = optionalTextParam(call, "p_search").value_or(QString()).trimmed();
    // Joining each question with its own tag list gives a row per tag. DISTINCT counts a question
    // once even if it lists a tag twice. The CASE has no ELSE, so a tag found in two disciplines
    // gets NULL; when p_disciplines picks a single one, each tag returned names it.
    QString sql = QStringLiteral("SELECT t.value AS name, count(DISTINCT e.id) AS question_count, "
                                 "CASE WHEN count(DISTINCT e.discipline) = 1 THEN min(e.discipline) END AS discipline "
                                 "FROM enem_questions e, json_each(e.tags) t");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Equal counts fall back to the tag's name, which keeps the order stable from call to call.
    sql += QStringLiteral(" GROUP BY t.value ORDER BY question_count DESC, t.value");
    // Applied in the loop below and not as an SQL LIMIT, which would cut the list before the name
    // test and lose matching tags further down.
    const qint64 limit = std::clamp<qint64>(readInt(call.params, "p_limit", 300), 1, kEnemMaxTagLimit);
    Json out = Json::array();
    // The name test runs here: the folding that makes it accent-blind is not SQL's.
    const QString folded = searchFolded(search);
    for (const Json &row : call.db.rows(sql, args)) {
        // Both sides are folded the same way before the comparison, and the test is "contains", so
        // a part of a tag's name is enough.
        if (!folded.isEmpty() && !searchFolded(readString(row, "name")).contains(folded))
            continue;
        out.push_back(Json{{"name", row.at("name")}, {"question_count", readInt(row, "question_count")},
                           {"discipline", row.contains("discipline") ? row.at("discipline") : Json(nullptr)}});
        // Only tags that passed the name test count towards the limit. The rows come most used
        // first, so stopping here keeps the most used matches.
        if (qint64(out.size()) >= limit)
            break;
    }
    return out;
}

// Answers with a list of one question, or an empty list for an unknown id, so the reply has the
// shape of enemQuestions. No sign-in is asked; enemRow then leaves the history empty.
Json enemById(RpcCall &call)
{
    const Json &id = call.params["p_question_id"];
    if (!id.is_number_integer())
        throw RpcError(QStringLiteral("p_question_id must be an integer"), QStringLiteral("22023"));
    Json out = Json::array();
    if (const auto row = call.db.one(QStringLiteral("SELECT %1 FROM enem_questions e WHERE e.id = ?").arg(QLatin1String(kEnemColumns)),
                                     {id.get<qint64>()}))
        out.push_back(enemRow(call, *row));
    return out;
}

// A refusal is an ordinary reply with success false, not an RpcError. submitEnemAnswer returns it
// before streak, XP, counters or attempt are touched, so a refused answer costs the student
// nothing.
Json enemRefusal(const QString &message)
{
    return Json{{"success", false}, {"is_correct", false}, {"xp_earned", 0}, {"message", message}};
}

// Counts attempts, not students: one student who answers three times adds three. The index
// enem_attempts_by_letter serves both the count per letter and, by its first column, the totals.
Json enemCommunityStats(RpcCall &call, qint64 questionId)
{
    Json counts = Json::object();
    for (const char *letter : kEnemLetters)
        counts[letter] = call.db.scalar(QStringLiteral("SELECT count(*) FROM enem_attempts WHERE question_id = ? AND selected_letter = ?"),
                                        {questionId, QString::fromLatin1(letter)})
                             .toLongLong();
    // sum over no rows is NULL in SQL, so coalesce turns it into 0 for a question without
    // attempts.
    const Json totals = call.db.one(QStringLiteral("SELECT count(*) AS total, coalesce(sum(is_correct), 0) AS correct "
                                                   "FROM enem_attempts WHERE question_id = ?"),
                                    {questionId})
                            .value_or(Json::object());
    return Json{{"total_attempts", readInt(totals, "total")}, {"correct_attempts", readInt(totals, "correct")},
                {"alternative_counts", counts}};
}

// Judged here: the client's word on the verdict or the time counts for nothing.
Json submitEnemAnswer(RpcCall &call)
{
    const QString uid = call.requireUser();
    // An answer the client sends again (its reply was lost) is the answer already counted.
    const QString attemptId = attemptIdParam(call);
    // Comes before the checks and writes below, so a resent answer does not move the streak, the
    // XP or the counters a second time.
    if (auto stored = storedAttemptReply(call, "enem_attempts", uid, attemptId))
        return *stored;
    const Json &idParam = call.params["p_question_id"];
    if (!idParam.is_number_integer())
        throw RpcError(QStringLiteral("p_question_id must be an integer"), QStringLiteral("22023"));
    const qint64 questionId = idParam.get<qint64>();
    const QString letter = readString(call.params, "p_selected_letter");
    const auto question = call.db.one(QStringLiteral("SELECT correct_letter, alternatives FROM enem_questions WHERE id = ?"), {questionId});
    if (!question)
        return enemRefusal(QStringLiteral("Questão não encontrada."));
    bool offered = false;
    // The letter must match one of this question's own alternatives exactly, so "a" does not pass
    // for "A", nor "E" for a question with four alternatives.
    for (const Json &a : parseJson(readString(*question, "alternatives")).value_or(Json::array()))
        offered = offered || readString(a, "letter") == letter;
    if (!offered)
        return enemRefusal(QStringLiteral("Alternativa inválida para esta questão."));

    // Without an attempt id, the same answer sent again at once (a double tap, a retry)
    // gets the first reply.
    const auto previous = call.db.one(QStringLiteral("SELECT selected_letter, answered_at, reply FROM enem_attempts "
                                                     "WHERE user_id = ? AND question_id = ? ORDER BY rowid DESC LIMIT 1"),
                                      {uid, questionId});
    // A different letter inside the window is a new attempt. With an attempt id this test is
    // skipped, because the id already tells a resend from a second try.
    if (attemptId.isEmpty() && previous && readString(*previous, "selected_letter") == letter
        && parseTimestamp(readString(*previous, "answered_at")).msecsTo(call.now) < kEnemRepeatWindowMs) {
        // If the stored reply does not parse, the code goes on and counts the answer as a new
        // attempt.
        if (auto reply = parseJson(readString(*previous, "reply")))
            return *reply;
    }

    const QString correctLetter = readString(*question, "correct_letter");
    const bool correct = correctLetter == letter;
    const Json &spent = call.params.value("p_time_spent", Json());
    // A missing or non-integer time is stored as 0 and does not refuse the answer.
    const qint64 seconds = spent.is_number_integer() ? std::clamp<qint64>(spent.get<qint64>(), 0, kEnemMaxSeconds) : 0;
    // XP once per student and question: on the first attempt, more for a right one.
    const bool first = !previous;
    // previous was read before the insert below, so it is empty only on the student's first
    // attempt at this question.
    const qint64 xp = first ? (correct ? kEnemXpFirstRight : kEnemXpFirstWrong) : 0;

    const Json streak = applyDailyStreak(call.db, uid, call.now);
    creditXp(call.db, uid, xp, QStringLiteral("enem:%1").arg(questionId), call.now);
    // These counters move on each counted attempt, repeats of a question included, unlike the XP.
    call.db.exec(QStringLiteral("UPDATE user_profiles SET total_questions_answered = total_questions_answered + 1, "
                                "correct_answers = correct_answers + ?, updated_at = ? WHERE user_id = ?"),
                 {qint64(correct ? 1 : 0), timestampText(call.now), uid});
    // The row goes in with '{}' as its reply because the real one needs the statistics, which must
    // already include this attempt. A missing attempt id is bound as NULL: the unique index
    // enem_attempts_once treats NULLs as distinct, while an empty text would clash on the
    // student's second answer without an id.
    call.db.exec(QStringLiteral("INSERT INTO enem_attempts(id, user_id, question_id, selected_letter, is_correct, time_spent, "
                                "xp_earned, reply, answered_at, attempt_id) VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, ?, ?, '{}', ?, ?)"),
                 {uid, questionId, letter, correct, seconds, xp, timestampText(call.now),
                  attemptId.isEmpty() ? QVariant() : QVariant(attemptId)});
    Json reply{{"success", true},
               {"is_correct", correct},
               {"correct_letter", correctLetter},
               {"xp_earned", xp},
               {"message", nullptr},
               {"is_first_attempt", first},
               {"streak", streak},
               {"community_stats", enemCommunityStats(call, questionId)}};
    // last_insert_rowid() is the latest insert on the connection, so no other insert may come
    // between the attempt and this update. enemCommunityStats only selects, so it can run in
    // between.
    call.db.exec(QStringLiteral("UPDATE enem_attempts SET reply = ? WHERE rowid = last_insert_rowid()"), {toJsonText(reply)});
    return reply;
}

constexpr char kEnemIndexes[] = R"SQL(
CREATE INDEX IF NOT EXISTS enem_attempts_by_user ON enem_attempts(user_id, question_id);
CREATE INDEX IF NOT EXISTS enem_attempts_by_letter ON enem_attempts(question_id, selected_letter);
CREATE INDEX IF NOT EXISTS enem_questions_in_list_order ON enem_questions(year DESC, exam_index, id);
CREATE UNIQUE INDEX IF NOT EXISTS enem_attempts_once ON enem_attempts(user_id, attempt_id);
)SQL";

} // namespace

void registerEnemRpc(ApiCatalogue &catalogue)
{
    // The columns must agree with the INSERT in submitEnemAnswer. attempt_id is the only one
    // without notNull, since an answer may come without it.
    TableSpec attempts;
    attempts.name = QStringLiteral("enem_attempts");
    attempts.columns = {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                        col::text(QStringLiteral("user_id")).notNull(),
                        col::integer(QStringLiteral("question_id")).notNull(),
                        col::text(QStringLiteral("selected_letter")).notNull(),
                        col::boolean(QStringLiteral("is_correct")).notNull(),
                        col::integer(QStringLiteral("time_spent")).notNull(),
                        col::integer(QStringLiteral("xp_earned")).notNull(),
                        col::json(QStringLiteral("reply")).notNull(),
                        col::timestamp(QStringLiteral("answered_at")).notNull(),
                        col::text(QStringLiteral("attempt_id"))};
    attempts.primaryKey = {QStringLiteral("id")};
    attempts.policy = TablePolicy::ownReadOnly();
    catalogue.addTable(attempts);
    // IF NOT EXISTS lets the script run again over existing indexes. It also indexes
    // enem_questions, so that table has to exist by the time the seed runs.
    catalogue.addSeed({QStringLiteral("enem_indexes"), 2, [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kEnemIndexes)); }});

    // The false marks a parameter the caller may leave out; the handlers then use their own
    // default or skip the filter.
    const auto optional = [](const char *name) { return RpcParam{QString::fromLatin1(name), false}; };
    catalogue.addProcedure(QStringLiteral("get_enem_questions"),
                           {optional("p_limit"), optional("p_offset"), optional("p_disciplines"), optional("p_years"),
                            optional("p_language"), optional("p_statuses"), optional("p_search"), optional("p_tags"),
                            optional("p_difficulties")},
                           enemQuestions);
    catalogue.addProcedure(QStringLiteral("get_enem_available_years"), {}, enemYears);
    catalogue.addProcedure(QStringLiteral("get_enem_tags"), {optional("p_disciplines"), optional("p_search"), optional("p_limit")},
                           enemTags);
    catalogue.addProcedure(QStringLiteral("get_enem_question_by_id"), {{QStringLiteral("p_question_id")}}, enemById);
    catalogue.addProcedure(QStringLiteral("submit_enem_answer"),
                           {{QStringLiteral("p_question_id")}, {QStringLiteral("p_selected_letter")}, optional("p_time_spent"),
                            optional("p_attempt_id")},
                           submitEnemAnswer);
}

} // namespace kelvra::backend
