/*
 * Gathers what the tutor chat needs to answer one message, from the request body, the user's
 * settings and the database. readAiTurnInput is the way in: it takes the message and history,
 * loads the attached questions, reads the student's numbers and profile when both settings allow
 * it, and looks for a subject when a "simulado" is asked for. The helpers before it only read and
 * keep nothing between calls. The simulation, timer, study cycle and olympiad preference data are
 * queried only after tableExists finds their table, and a missing row leaves the defaults of the
 * result.
 */
#include "local_backend/services/ai_chat_context.h"

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/question_bank_sql.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"

#include <QTimeZone>

namespace kelvra::backend {

namespace {

// Counts the questions found in the bank, not the entries sent.
constexpr int kMaxAttachments = 3;
constexpr int kDraftQuestionCount = 10;

// Monday 00:00 of the Brasília week holding now, as a UTC timestamp text; weeksBack moves
// it to an earlier week.
QString tutorWeekStart(const QDateTime &now, int weeksBack = 0)
{
    const QDate today = brasiliaDate(now);
    // dayOfWeek is 1 for Monday and 7 for Sunday, so a Sunday goes back six days and stays in the
    // week that began before it. For Wednesday 2026-03-04 this gives March 2, and with weeksBack 1
    // it gives February 23.
    const QDate monday = today.addDays(-(today.dayOfWeek() - 1) - 7 * weeksBack);
    // Brasília is taken as a fixed UTC-3, so Monday 00:00 there becomes 03:00 UTC of the same day.
    return timestampText(QDateTime(monday, QTime(0, 0), QTimeZone(-3 * 3600)).toUTC());
}

// simplified turns tabs and repeated spaces into single ones, so a name with leading blanks still
// gives its first word. A blank name gives an empty string.
QString firstWord(const QString &name)
{
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.front();
}

// Fills the numbers table by table, and the order matters: the total from question_attempts is set
// first and then, if simulations exist, replaced by the sum of the areas, which must be read
// before that.
AiStudentNumbers readNumbers(Database &db, const QDateTime &now, const QString &uid)
{
    AiStudentNumbers n;
    const QString week = tutorWeekStart(now);
    if (const auto p = db.one(QStringLiteral("SELECT xp, level, current_streak, longest_streak FROM user_profiles WHERE user_id = ?"), {uid})) {
        n.xp = readInt(*p, "xp");
        // The higher of the stored level and the one worked out from xp is used, so a level column
        // that lags behind the xp does not show the student too low.
        n.level = std::max(int(readInt(*p, "level", 1)), levelForXp(n.xp));
        n.streak = int(readInt(*p, "current_streak"));
        n.longestStreak = int(readInt(*p, "longest_streak"));
    }
    if (const auto s = db.one(QStringLiteral("SELECT current_streak, longest_streak FROM user_streaks WHERE user_id = ?"), {uid})) {
        // Streaks are held in two tables, and the larger value of each counts: 4 in user_profiles
        // and 6 in user_streaks give 6.
        n.streak = std::max(n.streak, int(readInt(*s, "current_streak")));
        n.longestStreak = std::max(n.longestStreak, int(readInt(*s, "longest_streak")));
    }
    // A comparison is 1 or 0 in SQLite, so summing it counts the rows where it holds. sum over no
    // rows is NULL, hence the coalesce for a student without attempts. julianday compares the
    // moments themselves, so timestamps written in different text forms still compare correctly.
    // The week is bound twice, before the user, in the order of the question marks.
    const auto answers = db.one(QStringLiteral("SELECT count(*) AS total, coalesce(sum(is_correct), 0) AS correct, "
                                               "coalesce(sum(julianday(answered_at) >= julianday(?)), 0) AS week, "
                                               "coalesce(sum(is_correct <> 0 AND julianday(answered_at) >= julianday(?)), 0) AS week_correct "
                                               "FROM question_attempts WHERE user_id = ?"),
                                {week, week, uid});
    if (answers) {
        n.totalAnswered = readInt(*answers, "total");
        n.totalCorrect = readInt(*answers, "correct");
        n.weekAnswered = readInt(*answers, "week");
        n.weekCorrect = readInt(*answers, "week_correct");
    }
    // Olympiad questions answered in simulations count too; their week is their room's.
    const bool simulations = db.tableExists(QStringLiteral("simulation_answers"));
    if (simulations) {
        // An unanswered question has a NULL choice and is left out, so skipping one does not count
        // as a wrong answer.
        if (const auto sim = db.one(QStringLiteral("SELECT count(*) AS week, coalesce(sum(a.choice = q.correct_id), 0) AS week_correct "
                                                   "FROM simulation_answers a JOIN simulation_room_questions q "
                                                   "ON q.room_id = a.room_id AND q.question_order = a.question_order "
                                                   "JOIN simulation_rooms r ON r.id = a.room_id "
                                                   "WHERE a.user_id = ? AND a.choice IS NOT NULL AND julianday(r.created_at) >= julianday(?)"),
                                    {uid, week})) {
            n.weekAnswered += readInt(*sim, "week");
            n.weekCorrect += readInt(*sim, "week_correct");
        }
    }
    // This becomes the inner query of the area statistics below, one row per answer. args must
    // grow along with its question marks, so each part that is added brings its own uid.
    QString answered = QStringLiteral("SELECT a.question_id AS question_id, a.is_correct AS correct FROM question_attempts a WHERE a.user_id = ?");
    SqlArgs args{uid};
    if (simulations) {
        // UNION ALL keeps repeated rows. A plain UNION would merge two correct answers to the same
        // question into one and lower the counts.
        answered += QStringLiteral(" UNION ALL SELECT q.question_id, (a.choice = q.correct_id) FROM simulation_answers a "
                                   "JOIN simulation_room_questions q ON q.room_id = a.room_id AND q.question_order = a.question_order "
                                   "WHERE a.user_id = ? AND a.choice IS NOT NULL AND q.source = 'olympiad'");
        args.push_back(uid);
    }
    // Areas come weakest first by share of correct answers, then by more answers, then by name.
    // The cast matters because 3 / 4 in integers is 0, which would put every area short of full
    // marks on the same level. Questions without a subject are grouped as 'Outras'.
    for (const Json &row : db.rows(QStringLiteral("SELECT coalesce(s.name, 'Outras') AS name, count(*) AS answered, "
                                                  "sum(x.correct) AS correct FROM (%1) x "
                                                  "JOIN questions q ON q.id = x.question_id LEFT JOIN subjects s ON s.id = q.subject_id "
                                                  "GROUP BY 1 ORDER BY CAST(sum(x.correct) AS REAL) / count(*), count(*) DESC, 1")
                                       .arg(answered),
                                   args)) {
        n.areas.push_back({readString(row, "name"), readInt(row, "answered"), readInt(row, "correct")});
    }
    if (simulations) {
        // The areas already hold both attempts and simulation answers, so the totals are summed
        // again from them instead of being added to: areas of 10 answered with 7 correct and 5
        // with 2 give 15 and 9. Answers whose question is not in the questions table fall out of
        // these totals through the join.
        n.totalAnswered = n.totalCorrect = 0;
        for (const auto &a : std::as_const(n.areas)) {
            n.totalAnswered += a.answered;
            n.totalCorrect += a.correct;
        }
    }
    if (db.tableExists(QStringLiteral("timer_sessions"))) {
        // Set by the table's presence alone, so zero seconds with focusKnown true means no focus
        // time, not that it could not be read.
        n.focusKnown = true;
        const QString lastWeek = tutorWeekStart(now, 1);
        // 0.125 of a day is three hours, which moves the UTC time to Brasília before the date is
        // taken: a session begun on Tuesday at 02:00 UTC counts for Monday. Several sessions on
        // one day count as one day.
        if (const auto f = db.one(QStringLiteral("SELECT coalesce(sum(duration_seconds), 0) AS seconds, count(*) AS sessions, "
                                                 "count(DISTINCT date(julianday(started_at) - 0.125)) AS days FROM timer_sessions "
                                                 "WHERE user_id = ? AND julianday(started_at) >= julianday(?)"),
                                  {uid, week})) {
            n.focusWeekSeconds = readInt(*f, "seconds");
            n.focusWeekSessions = int(readInt(*f, "sessions"));
            n.focusWeekDays = int(readInt(*f, "days"));
        }
        // Last week runs from its Monday up to but not including this week's Monday, so a session
        // that starts right on the boundary is counted in one week only.
        n.focusLastWeekSeconds = db.scalar(QStringLiteral("SELECT coalesce(sum(duration_seconds), 0) FROM timer_sessions "
                                                          "WHERE user_id = ? AND julianday(started_at) >= julianday(?) "
                                                          "AND julianday(started_at) < julianday(?)"),
                                           {uid, lastWeek, week})
                                     .toLongLong();
    }
    if (db.tableExists(QStringLiteral("study_groups"))) {
        // The active group with the highest weight is taken; created_at and id settle ties, so the
        // same data gives the same group on each call.
        if (const auto g = db.one(QStringLiteral("SELECT id, label, weight FROM study_groups WHERE user_id = ? AND is_active = 1 "
                                                 "ORDER BY weight DESC, created_at, id LIMIT 1"),
                                  {uid})) {
            n.cycleGroup = readString(*g, "label");
            n.cycleWeight = int(readInt(*g, "weight"));
            QString firstSubject;
            for (const Json &s : db.rows(QStringLiteral("SELECT id, name FROM study_subjects WHERE group_id = ? AND user_id = ? "
                                                        "ORDER BY weight DESC, display_order, name"),
                                         {readString(*g, "id"), uid})) {
                n.cycleSubjects << readString(s, "name");
                // Rows come by falling weight, so the first id kept is that of the main subject,
                // and the topic below is looked up for that subject alone.
                if (firstSubject.isEmpty())
                    firstSubject = readString(s, "id");
            }
            if (!firstSubject.isEmpty())
                n.cycleTopic = db.scalar(QStringLiteral("SELECT name FROM study_topics WHERE subject_id = ? AND user_id = ? "
                                                        "ORDER BY priority DESC, display_order, name LIMIT 1"),
                                         {firstSubject, uid})
                                   .toString();
        }
    }
    return n;
}

AiStudentProfile readProfile(Database &db, const QString &uid)
{
    AiStudentProfile p;
    if (const auto row = db.one(QStringLiteral("SELECT experience, main_goals FROM user_profiles WHERE user_id = ?"), {uid})) {
        p.experience = readString(*row, "experience");
        // The column holds JSON text; a reader that decodes it gives the array itself.
        const Json stored = row->value("main_goals", Json());
        // Text that does not parse becomes null, and like any other value that is not an array it
        // leaves the goals empty. Entries in the array that are not strings are skipped.
        const Json goals = stored.is_string() ? parseJson(readString(*row, "main_goals")).value_or(Json()) : stored;
        if (goals.is_array())
            for (const Json &g : goals)
                if (g.is_string())
                    p.goals << QString::fromStdString(g.get<std::string>());
    }
    if (db.tableExists(QStringLiteral("user_olympiad_preferences")))
        for (const Json &o : db.rows(QStringLiteral("SELECT coalesce(o.short_name, o.name) AS name FROM user_olympiad_preferences p "
                                                    "JOIN olympiads o ON o.id = p.olympiad_id WHERE p.user_id = ? ORDER BY p.position"),
                                     {uid}))
            p.olympiads << readString(o, "name");
    return p;
}

// An alternative as Markdown: its text, or its picture when it has no text.
QString alternativeText(const QString &figures, const Json &a)
{
    const QString text = withFigureUrls(figures, readString(a, "text"));
    const QString image = readString(a, "image_url");
    // Text wins when both are present. With neither, the empty text is still returned, so the
    // alternative keeps its place and the index of the correct one stays right.
    if (!text.trimmed().isEmpty() || image.isEmpty())
        return text;
    return QStringLiteral("![Figura da alternativa](%1)").arg(figureUrl(figures, image));
}

// Builds the question from three reads: the row itself, its figures and its alternatives. The
// olympiad is an inner join, so a question without one counts as not found, while a missing
// subject only shortens the heading.
std::optional<AiBankQuestion> readOlympiadQuestion(Database &db, const QString &id, const QString &figures)
{
    const auto q = db.one(QStringLiteral("SELECT q.id, q.statement, q.solution, q.correct_alternative_id, q.year, "
                                         "o.short_name AS olympiad, s.name AS subject FROM questions q "
                                         "JOIN olympiads o ON o.id = q.olympiad_id LEFT JOIN subjects s ON s.id = q.subject_id "
                                         "WHERE q.id = ?"),
                          {id});
    if (!q)
        return std::nullopt;
    AiBankQuestion out;
    out.source = QStringLiteral("olympiad");
    out.id = id;
    QStringList heading{readString(*q, "olympiad")};
    // The year joins the olympiad's name in the same part, and the subject is a part of its own: a
    // short name "OBF" with year 2023 and subject "Física" gives "OBF 2023 · Física".
    if (const auto year = optInt(*q, "year"))
        heading.last() += QStringLiteral(" %1").arg(*year);
    if (const QString subject = readString(*q, "subject"); !subject.isEmpty())
        heading << subject;
    out.heading = heading.join(QStringLiteral(" · "));
    out.statement = withFigureUrls(figures, readString(*q, "statement"));
    for (const Json &a : db.rows(QStringLiteral("SELECT asset_url FROM question_assets WHERE question_id = ? ORDER BY order_index"), {id}))
        out.statement += QStringLiteral("\n\n![Figura](%1)").arg(figureUrl(figures, readString(a, "asset_url")));
    out.solution = withFigureUrls(figures, readString(*q, "solution"));
    const QString correct = readString(*q, "correct_alternative_id");
    for (const Json &a : db.rows(QStringLiteral("SELECT id, text, image_url FROM question_alternatives WHERE question_id = ? "
                                                "ORDER BY order_index"), {id})) {
        // The size before the append is the index this alternative is about to get: if the third
        // one matches, two are already in the list and correct becomes 2.
        if (readString(a, "id") == correct)
            out.correct = int(out.alternatives.size());
        out.alternatives << alternativeText(figures, a);
    }
    return out;
}

std::optional<AiBankQuestion> readEnemQuestion(Database &db, const QString &id, const QString &figures)
{
    // The id arrives as text, so the column is cast to text to compare like with like.
    const auto q = db.one(QStringLiteral("SELECT year, discipline, context, alternatives_introduction, alternatives, correct_letter "
                                         "FROM enem_questions WHERE CAST(id AS TEXT) = ?"),
                          {id});
    if (!q)
        return std::nullopt;
    AiBankQuestion out;
    out.source = QStringLiteral("enem");
    out.id = id;
    out.heading = QStringLiteral("ENEM %1 · %2").arg(readInt(*q, "year")).arg(readString(*q, "discipline"));
    // Trimming after the join removes the blank line left over when either the context or the
    // introduction is empty.
    out.statement = withFigureUrls(figures, QString(readString(*q, "context") + QStringLiteral("\n\n")
                                                    + readString(*q, "alternatives_introduction")).trimmed());
    const QString correct = readString(*q, "correct_letter");
    const Json alternatives = parseJson(readString(*q, "alternatives")).value_or(Json::array());
    if (alternatives.is_array()) {
        for (const Json &a : alternatives) {
            // Skipped before the index is taken, so correct still points at the right entry of the
            // list that is returned.
            if (!a.is_object())
                continue;
            if (readString(a, "letter") == correct)
                out.correct = int(out.alternatives.size());
            // The picture is stored under "file" here, so a copy carries it under "image_url", the
            // key alternativeText reads.
            Json alternative = a;
            alternative["image_url"] = a.value("file", Json());
            out.alternatives << alternativeText(figures, alternative);
        }
    }
    return out;
}

// The first subject of the bank whose name the message holds, with its questions in the
// bank's priority order.
std::optional<AiDraftSubject> readDraftSubject(Database &db, const QString &message)
{
    const QString folded = QLatin1Char(' ') + searchFolded(message) + QLatin1Char(' ');
    for (const Json &s : db.rows(QStringLiteral("SELECT id, name FROM subjects ORDER BY name"))) {
        const QString name = readString(s, "name");
        const QString wanted = searchFolded(name).trimmed();
        // An empty name has to be skipped because contains is true for an empty string, and such a
        // subject would match any message.
        if (wanted.isEmpty() || !folded.contains(wanted))
            continue;
        AiDraftSubject subject;
        subject.name = name;
        // Only questions with a known correct alternative are taken. Those without a rank sort as
        // 1000000, after the ranked ones below that number, and then by difficulty and id.
        for (const Json &q : db.rows(QStringLiteral("SELECT q.id, o.short_name FROM questions q JOIN olympiads o ON o.id = q.olympiad_id "
                                                    "WHERE q.subject_id = ? AND q.correct_alternative_id IS NOT NULL "
                                                    "ORDER BY coalesce(q.priority_rank, 1000000), q.difficulty, q.id LIMIT ?"),
                                     {readString(s, "id"), qint64(kDraftQuestionCount)})) {
            subject.questionIds << readString(q, "id");
            if (subject.olympiad.isEmpty())
                subject.olympiad = readString(q, "short_name");
        }
        // The search ends at the first match by name order, even if that subject has no usable
        // question and its list is empty.
        return subject;
    }
    return std::nullopt;
}

} // namespace

// Reads the body first and the database after it, since the attachments, the context switch and
// the text asked decide which queries run.
AiTurnInput readAiTurnInput(Database &db, const QDateTime &now, const QString &uid, const Json &body, const Json &userConfig,
                            const QString &figuresBase)
{
    AiTurnInput in;
    in.message = readString(body, "message").trimmed();
    const Json history = readArray(body, "history");
    // Taken from the history as sent, before entries with other roles are dropped below.
    in.firstTurn = history.empty();
    for (const Json &m : history) {
        const QString role = m.is_object() ? readString(m, "role") : QString();
        if (role == QLatin1String("user") || role == QLatin1String("assistant"))
            in.history.append({role, readString(m, "content")});
    }
    // Searched from the end, so the student's latest message in the history is found, even when
    // assistant replies follow it.
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (it->is_object() && readString(*it, "role") == QLatin1String("user")) {
            in.previousQuestion = readString(*it, "content");
            break;
        }
    }
    const Json config = readObject(body, "aiConfig");
    in.quality = readString(config, "quality");
    // Both the request and the stored settings must allow it; a switch that is absent counts as
    // on, and either one set to false turns the context off.
    in.contextOn = readBool(config, "flLogEnabled", true) && readBool(userConfig, "flLogEnabled", true);
    if (const QString summary = readString(body, "sessionSummary").trimmed(); !summary.isEmpty())
        in.previousSummary = summary;
    in.firstName = firstWord(readString(readObject(readObject(body, "appContext"), "profile"), "name"));
    in.images = int(readArray(body, "images").size());
    in.grantedPermissions = readStringList(userConfig, "grantedPermissions");
    for (const Json &a : readArray(body, "questionAttachments")) {
        // An entry that is not an object ends the loop, and so does a fourth question once three
        // have been found. Ids missing from the bank add nothing and use up no place.
        if (in.attachments.size() >= kMaxAttachments || !a.is_object())
            break;
        // The id may come as a number or as text; dump turns 123 into "123", so both readers get
        // text.
        const QString id = a.contains("id") && a.at("id").is_number() ? QString::fromStdString(a.at("id").dump()) : readString(a, "id");
        const auto question = readString(a, "source") == QLatin1String("enem") ? readEnemQuestion(db, id, figuresBase)
                                                                               : readOlympiadQuestion(db, id, figuresBase);
        if (question)
            in.attachments << *question;
    }
    // With the context off, the student's numbers and profile are not queried at all; only whether
    // focus time is tracked is still reported.
    if (in.contextOn) {
        in.numbers = readNumbers(db, now, uid);
        in.profile = readProfile(db, uid);
    }
    else
        in.numbers.focusKnown = db.tableExists(QStringLiteral("timer_sessions"));
    // A redo ("refaz", "de novo") asks the earlier question again.
    const QString folded = aiFolded(in.message);
    // A redo needs an earlier question to go back to; without one the message is taken as it
    // stands.
    const bool redo = (folded.contains(QLatin1String("refaz")) || folded.contains(QLatin1String("de novo"))) && in.previousQuestion;
    const QString asked = redo ? *in.previousQuestion : in.message;
    // The subject is looked for in the text being asked, not always in the new message: "refaz"
    // after "simulado de física" searches the earlier text, which holds both the word and the
    // subject's name.
    if (aiFolded(asked).contains(QLatin1String("simulado")))
        in.draftSubject = readDraftSubject(db, asked);
    return in;
}

} // namespace kelvra::backend
