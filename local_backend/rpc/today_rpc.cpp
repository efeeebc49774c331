// The home page's own procedures: the question of the day and the week's figures.
//
// The day's question is picked from the olympiad bank for each student and Brasília day:
// the candidates in id order walked by a stride that is coprime to their count, from an
// offset, both taken from the student's id. So a day's pick stays put however often it is
// asked, the next day's differs, and no question comes back before the whole walk is
// done. The answer is kept per student and day: a second answer of the day is told the
// first one and earns nothing.

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/question_bank_sql.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"

#include <QCryptographicHash>
#include <numeric>

namespace kelvra::backend {

namespace {

constexpr qint64 kDailyXpRight = 20;
constexpr qint64 kDailyXpWrong = 5;
constexpr int kInsightDays = 7;

// Questions a short preview can carry: a choice to make, a text of their own and no
// figure the preview would leave out (in the statement or as an alternative).
constexpr char kPreviewCandidates[] =
    "SELECT q.id FROM questions q WHERE q.question_type <> 'discursive' AND q.markdown_content = 0 "
    "AND trim(coalesce(q.statement, '')) <> '' AND instr(q.statement, 'figura:') = 0 "
    "AND NOT EXISTS (SELECT 1 FROM question_assets s WHERE s.question_id = q.id) "
    "AND NOT EXISTS (SELECT 1 FROM question_alternatives a WHERE a.question_id = q.id AND (a.image_url IS NOT NULL "
    "OR trim(coalesce(a.text, '')) = '' OR instr(a.text, 'figura:') > 0)) "
    "AND (SELECT count(*) FROM question_alternatives a WHERE a.question_id = q.id) >= 2 ORDER BY q.id";
constexpr char kAnyCandidates[] =
    "SELECT q.id FROM questions q WHERE q.question_type <> 'discursive' "
    "AND (SELECT count(*) FROM question_alternatives a WHERE a.question_id = q.id) >= 2 ORDER BY q.id";

QString dailyDayText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

QStringList dailyCandidates(Database &db)
{
    QStringList ids;
    for (const char *sql : {kPreviewCandidates, kAnyCandidates}) {
        for (const Json &row : db.rows(QString::fromLatin1(sql)))
            ids << readString(row, "id");
        if (!ids.isEmpty())
            break;
    }
    return ids;
}

quint64 dailySeed(const QString &uid)
{
    const QByteArray digest = QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha256);
    quint64 seed = 0;
    for (int i = 0; i < 8; ++i)
        seed = (seed << 8) | quint8(digest.at(i));
    return seed;
}

// The index of the day's question among n candidates.
qsizetype dailyIndex(const QString &uid, const QDate &day, qsizetype n)
{
    if (n <= 1)
        return 0;
    const quint64 seed = dailySeed(uid);
    const quint64 count = quint64(n);
    const quint64 offset = seed % count;
    quint64 stride = 1 + (seed >> 32) % (count - 1);
    while (std::gcd(stride, count) != 1)
        stride = stride % (count - 1) + 1;
    return qsizetype((offset + quint64(day.toJulianDay()) % count * stride) % count);
}

std::optional<Json> dailyStoredAnswer(Database &db, const QString &uid, const QString &day)
{
    return db.one(QStringLiteral("SELECT question_id, alternative_id, is_correct, correct_alternative_id, xp_earned, answered_at, "
                                 "solution FROM daily_question_answers WHERE user_id = ? AND day = ?"),
                  {uid, day});
}

Json dailyAnswerJson(RpcCall &call, const Json &row)
{
    const QString solution = readString(row, "solution");
    return Json{{"question_id", row.at("question_id")},
                {"alternative_id", row.at("alternative_id")},
                {"is_correct", readInt(row, "is_correct") != 0},
                {"correct_alternative_id", row.at("correct_alternative_id")},
                {"xp_earned", readInt(row, "xp_earned")},
                {"answered_at", isoUtc(parseTimestamp(readString(row, "answered_at")))},
                {"solution", solution.isEmpty() ? Json(nullptr) : Json(withFigureUrls(call, solution))}};
}

// The question the student is shown today: the one answered today, else the day's pick.
QString dailyQuestionId(Database &db, const QString &uid, const QDate &day)
{
    if (const auto stored = dailyStoredAnswer(db, uid, dailyDayText(day)))
        return readString(*stored, "question_id");
    const QStringList ids = dailyCandidates(db);
    return ids.isEmpty() ? QString() : ids.at(dailyIndex(uid, day, ids.size()));
}

Json questionOfTheDay(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QDate day = brasiliaDate(call.now);
    const QString id = dailyQuestionId(call.db, uid, day);
    const std::optional<Json> question = id.isEmpty() ? std::nullopt : bankQuestionRow(call, id);
    const auto stored = dailyStoredAnswer(call.db, uid, dailyDayText(day));
    return Json{{"day", dailyDayText(day)},
                {"question", question.value_or(Json(nullptr))},
                {"answer", stored ? dailyAnswerJson(call, *stored) : Json(nullptr)}};
}

Json answerQuestionOfTheDay(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QDate day = brasiliaDate(call.now);
    const QString dayText = dailyDayText(day);
    if (const auto stored = dailyStoredAnswer(call.db, uid, dayText)) {
        Json reply = dailyAnswerJson(call, *stored);
        reply["success"] = true;
        reply["already_answered"] = true;
        reply["xp_earned"] = 0;
        reply["streak"] = nullptr;
        return reply;
    }
    const QString questionId = readString(call.params, "p_question_id").toLower();
    if (questionId.isEmpty() || questionId != dailyQuestionId(call.db, uid, day))
        throw RpcError(QStringLiteral("not_todays_question"));
    const QString alternativeId = readString(call.params, "p_alternative_id");
    if (!call.db.one(QStringLiteral("SELECT 1 FROM question_alternatives WHERE id = ? AND question_id = ?"), {alternativeId, questionId}))
        throw RpcError(QStringLiteral("invalid_alternative"));
    const auto question = call.db.one(QStringLiteral("SELECT correct_alternative_id, solution FROM questions WHERE id = ?"), {questionId});
    if (!question)
        throw RpcError(QStringLiteral("not_todays_question"));
    const bool correct = readString(*question, "correct_alternative_id") == alternativeId;
    const qint64 xp = correct ? kDailyXpRight : kDailyXpWrong;
    const Json streak = applyDailyStreak(call.db, uid, call.now);
    creditXp(call.db, uid, xp, QStringLiteral("daily_question:") + dayText, call.now);
    countBankAnswer(call, uid, correct);
    const QString at = timestampText(call.now);
    // The bank sees it answered too: its lists mark it, and its own first answer pays no more.
    call.db.exec(QStringLiteral("INSERT INTO question_attempts(id, user_id, question_id, alternative_id, is_correct, time_spent, "
                                "xp_earned, reply, answered_at) VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, 0, ?, '{}', ?)"),
                 {uid, questionId, alternativeId, correct, xp, at});
    call.db.exec(QStringLiteral("INSERT INTO daily_question_answers(user_id, day, question_id, alternative_id, is_correct, "
                                "correct_alternative_id, xp_earned, solution, answered_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {uid, dayText, questionId, alternativeId, correct, readString(*question, "correct_alternative_id"), xp,
                  readString(*question, "solution"), at});
    Json reply = dailyAnswerJson(call, *dailyStoredAnswer(call.db, uid, dayText));
    reply["success"] = true;
    reply["already_answered"] = false;
    reply["streak"] = streak;
    return reply;
}

// The student's last seven Brasília days, today included, counted from their own rows.
Json homeInsights(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QDate today = brasiliaDate(call.now);
    const QDate first = today.addDays(-(kInsightDays - 1));
    // Brasília midnight is 03:00 UTC (fixed UTC−3).
    const QString since = timestampText(QDateTime(first, QTime(3, 0), Qt::UTC));
    Database &db = call.db;
    const qint64 focusSeconds = db.scalar(QStringLiteral("SELECT coalesce(sum(duration_seconds), 0) FROM timer_sessions WHERE user_id = ? "
                                                         "AND started_at >= ? AND activity_type NOT IN ('pausa', 'descanso')"),
                                          {uid, since})
                                    .toLongLong();
    const qint64 focusSessions = db.scalar(QStringLiteral("SELECT count(*) FROM timer_sessions WHERE user_id = ? AND started_at >= ? "
                                                          "AND activity_type NOT IN ('pausa', 'descanso')"),
                                           {uid, since})
                                     .toLongLong();
    const Json answers = db.one(QStringLiteral("SELECT count(*) AS n, coalesce(sum(is_correct), 0) AS right FROM ("
                                               "SELECT is_correct FROM question_attempts WHERE user_id = ? AND answered_at >= ? "
                                               "UNION ALL SELECT is_correct FROM enem_attempts WHERE user_id = ? AND answered_at >= ?)"),
                                {uid, since, uid, since})
                             .value_or(Json::object());
    const qint64 simulations = db.scalar(QStringLiteral("SELECT count(*) FROM simulation_records WHERE user_id = ? AND status = 'completed' "
                                                        "AND completed_at >= ?"),
                                         {uid, since})
                                   .toLongLong();
    // A day counts when something was studied on it: XP that study earned (not an
    // achievement's, a claimed mission's, nor what a streak or a weekly goal pays on top of
    // study already counted), a focus session, an answer, study registered by hand.
    const qint64 activeDays = db.scalar(QStringLiteral("SELECT count(DISTINCT d) FROM ("
                                                       "SELECT day AS d FROM xp_ledger WHERE user_id = ? AND day >= ? AND amount > 0 "
                                                       "AND source NOT LIKE 'achievement:%' AND source NOT LIKE 'streak:%' "
                                                       "AND source NOT IN ('weekly_mission', 'focus_week_bonus') "
                                                       "UNION SELECT date(started_at, '-3 hours') FROM timer_sessions WHERE user_id = ? "
                                                       "AND started_at >= ? AND activity_type NOT IN ('pausa', 'descanso') "
                                                       "UNION SELECT date(answered_at, '-3 hours') FROM question_attempts WHERE user_id = ? "
                                                       "AND answered_at >= ? "
                                                       "UNION SELECT date(answered_at, '-3 hours') FROM enem_attempts WHERE user_id = ? "
                                                       "AND answered_at >= ? "
                                                       "UNION SELECT date(studied_at, '-3 hours') FROM study_credits WHERE user_id = ? "
                                                       "AND studied_at >= ? AND seconds > 0)"),
                                        {uid, dailyDayText(first), uid, since, uid, since, uid, since, uid, since})
                                  .toLongLong();
    const qint64 xpToday = db.scalar(QStringLiteral("SELECT coalesce(sum(amount), 0) FROM xp_ledger WHERE user_id = ? AND day = ?"),
                                     {uid, dailyDayText(today)})
                               .toLongLong();
    const qint64 xpTotal = db.scalar(QStringLiteral("SELECT xp FROM user_profiles WHERE user_id = ?"), {uid}).toLongLong();
    return Json{{"day", dailyDayText(today)},
                {"xp_today", xpToday},
                {"xp_total", xpTotal},
                {"week",
                 Json{{"from", dailyDayText(first)},
                      {"focus_minutes", focusSeconds / 60},
                      {"focus_sessions", focusSessions},
                      {"questions_answered", readInt(answers, "n")},
                      {"questions_correct", readInt(answers, "right")},
                      {"simulations_completed", simulations},
                      {"active_days", activeDays}}}};
}

} // namespace

void registerTodayRpc(ApiCatalogue &catalogue)
{
    TableSpec answers;
    answers.name = QStringLiteral("daily_question_answers");
    answers.columns = {col::text(QStringLiteral("user_id")).notNull(),
                       col::text(QStringLiteral("day")).notNull(), // the Brasília calendar date
                       col::text(QStringLiteral("question_id")).notNull(),
                       col::text(QStringLiteral("alternative_id")).notNull(),
                       col::boolean(QStringLiteral("is_correct")).notNull(),
                       col::text(QStringLiteral("correct_alternative_id")),
                       col::integer(QStringLiteral("xp_earned")).notNull(),
                       col::text(QStringLiteral("solution")),
                       col::timestamp(QStringLiteral("answered_at")).notNull()};
    answers.primaryKey = {QStringLiteral("user_id"), QStringLiteral("day")};
    // Written by the answer procedure only; a student reads their own days.
    answers.policy = TablePolicy::ownReadOnly();
    catalogue.addTable(answers);

    catalogue.addProcedure(QStringLiteral("get_question_of_the_day"), {}, questionOfTheDay);
    catalogue.addProcedure(QStringLiteral("answer_question_of_the_day"),
                           {{QStringLiteral("p_question_id")}, {QStringLiteral("p_alternative_id")}}, answerQuestionOfTheDay);
    catalogue.addProcedure(QStringLiteral("get_home_insights"), {}, homeInsights);
    // Today's question of a student with its right alternative, for tests that answer it.
    catalogue.addTestControl(QStringLiteral("daily_question"), [](Database &db, const Json &body, const QDateTime &now) -> Json {
        const QString uid = requiredUserId(body);
        const QString id = dailyQuestionId(db, uid, brasiliaDate(now));
        const QString right = id.isEmpty() ? QString()
                                           : db.scalar(QStringLiteral("SELECT correct_alternative_id FROM questions WHERE id = ?"), {id}).toString();
        const QString wrong = id.isEmpty() ? QString()
                                           : db.scalar(QStringLiteral("SELECT id FROM question_alternatives WHERE question_id = ? AND id <> ? "
                                                                      "ORDER BY order_index LIMIT 1"),
                                                       {id, right})
                                                 .toString();
        return Json{{"question_id", id}, {"right", right}, {"wrong", wrong}};
    });
}

} // namespace kelvra::backend
