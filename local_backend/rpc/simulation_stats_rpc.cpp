// Statistics of the student's simulations, computed from the personal records written at
// hand-in and the answers kept per question: the individual history
// ("get_individual_simulation_stats"), one room's figures ("get_room_simulation_stats")
// and the insights of one run against the student's earlier runs of the same kind
// ("get_simulation_insights"). Only the caller's own records are summed; a room's
// figures and a run's insights go only to its members, once the room finished, since the
// spread of answers, or one's own answers marked right, would help whoever is still
// answering. Percentages and means are rounded half up.
// Labels are the letters of the alternatives in the question's own order (the order of
// the answer key), whatever order a member saw them in; question orders are 1-based in
// every list.

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <vector>

namespace kelvra::backend {

namespace {

// The three procedures below read rows through SQL, fold them into plain sums in C++ and answer
// with one JSON body; figures are recomputed at each call and nothing is cached between calls.
// Record rows pass through statsRecordFrom and come out of statsRecordsOf oldest first, an order
// that the history, the recent list, the trend and the choice of earlier runs rely on. Refusals
// are thrown before any reply is built, and a room's figures are read only after the membership
// and release checks. simQuestionRatings stands outside the unnamed namespace because other rpc
// files may call it through the support header. Registration at the end ties the procedure names
// to the handlers and adds the indexes.
constexpr qint64 kStatsDefaultLimit = 30;
constexpr qint64 kStatsMaxLimit = 100;
// Length of the "recent" list. It does not follow p_limit, which cuts "score_history" alone.
constexpr qsizetype kStatsRecentCount = 10;
// Counts the current run too: a full trend is nine earlier runs and the one being looked at.
constexpr qsizetype kStatsTrendCount = 10;

// Serves both as the value of simulation_type and as the map key under which statsByOlympiad
// collects the ENEM records.
const QString kStatsEnem = QStringLiteral("enem");

// One handed-in simulation of the caller, with what its room says of it.
struct StatsRecord {
    QString id;
    QString roomId;
    QString title;
    // Never set for an ENEM record, even if its configuration carries an olympiad id.
    std::optional<QString> olympiadId;
    QString olympiadName;
    QString type;
    // Empty when the record has no medal; such a record adds to none of the three medal counts.
    std::optional<QString> medal;
    qint64 score = 0;
    qint64 correct = 0;
    qint64 total = 0;
    qint64 timeSpent = 0;
    qint64 xp = 0;
    // Empty when the record was stored without an expectation; the insights then answer null for
    // the expected score and for the delta, not 0.
    std::optional<qint64> expected;
    bool multiplayer = false;
    bool timedOut = false;
    QDateTime completedAt;
    QString completedText; // as stored, for ordering in SQL
};

// The mean of integers, rounded half up (the values here are never negative).
qint64 statsMean(qint64 sum, qint64 count)
{
    // Adding half the divisor before an integer division gives the rounding: for sum 5 and count 2
    // it is (10 + 2) / 4 = 3, for sum 7 and count 3 it is (14 + 3) / 6 = 2. The division truncates
    // toward zero, so a negative sum could round differently. No items gives 0, which also avoids
    // dividing by zero.
    return count < 1 ? 0 : (2 * sum + count) / (2 * count);
}

// A missing number is sent as null, so the reader can tell "nothing to compare with" from a real
// 0.
Json statsOptional(const std::optional<qint64> &v)
{
    return v ? Json(*v) : Json();
}

Json statsOptional(const std::optional<QString> &v)
{
    return v ? Json(*v) : Json();
}

// The inner join drops a record whose room row is gone, while the left join keeps records that
// match no olympiad. The text ends in a space because statsRecordsOf appends its WHERE clause
// straight to it; the aliases rec and r are used there too.
const char kStatsRecordSelect[] =
    "SELECT rec.id, rec.room_id, rec.correct, rec.total, rec.score_pct, rec.time_spent, rec.timed_out, rec.xp_earned, "
    "rec.completed_at, rec.expected_pct, rec.medal, r.title, r.max_members, "
    "json_extract(r.simulation_config, '$.simulation_type') AS sim_type, "
    "json_extract(r.simulation_config, '$.olympiad_id') AS olympiad_id, o.name AS olympiad_name "
    "FROM simulation_records rec JOIN simulation_rooms r ON r.id = rec.room_id "
    "LEFT JOIN olympiads o ON o.id = json_extract(r.simulation_config, '$.olympiad_id') ";

StatsRecord statsRecordFrom(const Json &row)
{
    StatsRecord s;
    s.id = readString(row, "id");
    s.roomId = readString(row, "room_id");
    s.title = readString(row, "title");
    // Every value other than "enem" is folded into "olympiad", so type has just two values and the
    // insights can compare runs by plain equality.
    s.type = readString(row, "sim_type") == kStatsEnem ? kStatsEnem : QStringLiteral("olympiad");
    if (s.type != kStatsEnem)
        s.olympiadId = optString(row, "olympiad_id");
    // The name of an ENEM run is fixed here, since the olympiads join is not where it comes from.
    s.olympiadName = s.type == kStatsEnem ? QStringLiteral("ENEM") : readString(row, "olympiad_name");
    s.medal = optString(row, "medal");
    s.score = readInt(row, "score_pct");
    s.correct = readInt(row, "correct");
    s.total = readInt(row, "total");
    s.timeSpent = readInt(row, "time_spent");
    s.xp = readInt(row, "xp_earned");
    s.expected = optInt(row, "expected_pct");
    // A room for one member is solo; a missing max_members is read as 1 and so counts as solo too.
    s.multiplayer = readInt(row, "max_members", 1) > 1;
    s.timedOut = readInt(row, "timed_out") != 0;
    // The text is kept exactly as read because statsGroups compares it with the column again,
    // including for equality. A reformatted timestamp could miss its own record or order
    // differently.
    s.completedText = readString(row, "completed_at");
    s.completedAt = parseTimestamp(s.completedText);
    return s;
}

// The caller's records, oldest first; of finished rooms only when asked.
std::vector<StatsRecord> statsRecordsOf(Database &db, const QString &uid, bool finishedRoomsOnly)
{
    QString sql = QString::fromLatin1(kStatsRecordSelect) + QStringLiteral("WHERE rec.user_id = ?");
    if (finishedRoomsOnly)
        sql += QStringLiteral(" AND r.status = 'finished'");
    // The id breaks ties between records of the same instant, so the order is total and
    // repeatable. statsGroups uses the same pair, completed_at then id, to decide what came before
    // a run; change both together or the two parts of one reply will disagree.
    sql += QStringLiteral(" ORDER BY rec.completed_at, rec.id");
    std::vector<StatsRecord> out;
    for (const Json &row : db.rows(sql, {uid}))
        out.push_back(statsRecordFrom(row));
    return out;
}

// The letter of an alternative id in the question's own order; none for an id it lacks.
std::optional<QString> statsLabelOf(const Json &payload, const Json &id)
{
    // A null choice, as for a question left blank, ends here and has no letter.
    if (!id.is_string())
        return std::nullopt;
    // The letter comes from the position in the stored payload: an id found third has index 2 and
    // gives 'A' + 2, which is C.
    int index = 0;
    for (const Json &a : readArray(payload, "alternatives")) {
        if (readString(a, "id") == id.get<QString>())
            return QString(QChar(u'A' + index));
        ++index;
    }
    return std::nullopt;
}

Json statsPayloadOf(const Json &row)
{
    // A payload that does not parse becomes an empty object, so callers can go on reading fields
    // from it without a check of their own.
    return parseJson(readString(row, "payload")).value_or(Json::object());
}

// ---- individual -------------------------------------------------------------------------

// Weeks run from Monday on the Brasília calendar. The current streak still holds while
// this week has nothing yet, as long as last week had something.
Json statsWeekStreak(const std::vector<StatsRecord> &records, const QDateTime &now)
{
    // A set of Mondays: several simulations in one week leave a single entry, so the streak counts
    // weeks and not runs.
    QSet<QDate> weeks;
    for (const StatsRecord &r : records)
        weeks.insert(simWeekOf(brasiliaDate(r.completedAt)));
    const QDate thisWeek = simWeekOf(brasiliaDate(now));
    const bool thisWeekCounts = weeks.contains(thisWeek);
    qint64 current = 0;
    // Walks back a week at a time until the first gap. With nothing this week but something in
    // each of the two weeks before, it starts at last week and gives 2; a run finished today would
    // make it 3. With both this week and last week empty the loop never starts and the streak is
    // 0.
    for (QDate w = thisWeekCounts ? thisWeek : thisWeek.addDays(-7); weeks.contains(w); w = w.addDays(-7))
        ++current;
    // A QSet has no order, and the scan for the best run needs the weeks ascending.
    QList<QDate> sorted(weeks.cbegin(), weeks.cend());
    std::sort(sorted.begin(), sorted.end());
    qint64 best = 0;
    qint64 run = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        // A run grows only when the previous Monday lies exactly seven days back, else it restarts
        // at 1. Mondays at day 0, 7 and 21 give runs of 1, 2 and 1, so the best is 2.
        run = i > 0 && sorted[i - 1].addDays(7) == sorted[i] ? run + 1 : 1;
        best = std::max(best, run);
    }
    return Json{{"current", current}, {"best", best}, {"this_week", thisWeekCounts}};
}

// The common form of a run in "score_history" and "recent"; statsIndividual adds time_spent to the
// recent items only.
Json statsHistoryPoint(const StatsRecord &r)
{
    return Json{{"id", r.id},
                {"title", r.title},
                {"olympiad_name", r.olympiadName},
                {"score_pct", r.score},
                {"total_questions", r.total},
                {"total_correct", r.correct},
                {"completed_at", isoUtc(r.completedAt)},
                {"room_id", r.roomId},
                {"is_multiplayer", r.multiplayer},
                {"simulation_type", r.type}};
}

Json statsByOlympiad(const std::vector<StatsRecord> &records)
{
    // Sums are gathered first and divided once at the end, so rounding happens a single time per
    // group.
    struct Group {
        QString id; // empty for ENEM
        QString name;
        qint64 count = 0;
        qint64 scores = 0;
        qint64 correct = 0;
        qint64 total = 0;
    };
    QMap<QString, Group> groups;
    for (const StatsRecord &r : records) {
        // The first record of a group creates it with zeroed sums. ENEM records have no olympiad
        // id and meet under the one shared key, while their group id stays empty and is answered
        // as null.
        Group &g = groups[r.olympiadId.value_or(kStatsEnem)];
        g.id = r.olympiadId.value_or(QString());
        g.name = r.olympiadName;
        ++g.count;
        g.scores += r.score;
        g.correct += r.correct;
        g.total += r.total;
    }
    QList<Group> ordered = groups.values();
    std::sort(ordered.begin(), ordered.end(), [](const Group &a, const Group &b) {
        // Most runs first, equal counts by name, which fixes the order the reader sees in place of
        // the map's order by id.
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    // avg_score is the mean of the runs' own percentages, so each run weighs the same whatever its
    // length. Runs of 1 right in 1 and 0 right in 9 average to 50, while total_correct over
    // total_q would be 10 percent.
    Json out = Json::array();
    for (const Group &g : std::as_const(ordered))
        out.push_back(Json{{"olympiad_id", g.id.isEmpty() ? Json() : Json(g.id)},
                           {"olympiad_name", g.name},
                           {"avg_score", statsMean(g.scores, g.count)},
                           {"count", g.count},
                           {"total_correct", g.correct},
                           {"total_q", g.total}});
    return out;
}

// ENEM questions of the finished simulations by area.
Json statsByDiscipline(Database &db, const QString &uid)
{
    Json out = Json::array();
    // The left join keeps questions without an answer: they stay in total_q and, as a null choice
    // equals nothing, count as not right. The rooms are counted distinct because every question of
    // a room brings a row of its own. Records of rooms that have not finished are left out, as in
    // the rest of this reply.
    for (const Json &row : db.rows(QStringLiteral("SELECT json_extract(q.payload, '$.discipline') AS discipline, count(*) AS total_q, "
                                                  "coalesce(sum(CASE WHEN a.choice = q.correct_id THEN 1 ELSE 0 END), 0) AS total_correct, "
                                                  "count(DISTINCT q.room_id) AS sims FROM simulation_records rec "
                                                  "JOIN simulation_rooms r ON r.id = rec.room_id AND r.status = 'finished' "
                                                  "JOIN simulation_room_questions q ON q.room_id = rec.room_id AND q.source = 'enem' "
                                                  "LEFT JOIN simulation_answers a ON a.room_id = q.room_id AND "
                                                  "a.question_order = q.question_order AND a.user_id = rec.user_id "
                                                  "WHERE rec.user_id = ? GROUP BY discipline ORDER BY discipline"),
                                   {uid})) {
        const qint64 total = readInt(row, "total_q");
        const qint64 correct = readInt(row, "total_correct");
        // Here avg_score is right answers over questions, so longer runs weigh more, unlike the
        // average in statsByOlympiad. Questions without an area form one group whose discipline is
        // null.
        out.push_back(Json{{"discipline", row.value("discipline", Json())},
                           {"avg_score", simPercent(correct, total)},
                           {"count", readInt(row, "sims")},
                           {"total_correct", correct},
                           {"total_q", total}});
    }
    return out;
}

Json statsIndividual(RpcCall &call)
{
    const QString uid = call.requireUser();
    // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 500 becomes 100. The
    // result is at least 1, which the conversion to size_t below depends on.
    const qint64 limit = std::clamp<qint64>(readInt(call.params, "p_limit", kStatsDefaultLimit), 1, kStatsMaxLimit);
    // Finished rooms only: the caller may already have a record in a room where others still
    // answer, and its score must not show before the results are out.
    const std::vector<StatsRecord> records = statsRecordsOf(call.db, uid, true);

    qint64 scores = 0;
    qint64 best = 0;
    qint64 worst = 0;
    qint64 questions = 0;
    qint64 correct = 0;
    qint64 time = 0;
    qint64 gold = 0;
    qint64 silver = 0;
    qint64 bronze = 0;
    for (const StatsRecord &r : records) {
        scores += r.score;
        best = std::max(best, r.score);
        // The first record sets the starting value, recognised by its address. Starting from 0
        // would leave the minimum at 0 for good. Scores 70, 40 and 90 give 70, then 40, then 40;
        // with no records at all it stays 0.
        worst = &r == &records.front() ? r.score : std::min(worst, r.score);
        questions += r.total;
        correct += r.correct;
        time += r.timeSpent;
        gold += r.medal == QLatin1String("gold") ? 1 : 0;
        silver += r.medal == QLatin1String("silver") ? 1 : 0;
        bronze += r.medal == QLatin1String("bronze") ? 1 : 0;
    }
    const qint64 count = qint64(records.size());
    // avg_score and accuracy_pct differ on purpose of meaning: the first averages the runs'
    // percentages, the second divides all right answers by all questions. Without records, every
    // figure in the summary is 0.
    Json summary{{"total_simulations", count},
                 {"avg_score", statsMean(scores, count)},
                 {"best_score", best},
                 {"worst_score", worst},
                 {"total_questions", questions},
                 {"total_correct", correct},
                 {"accuracy_pct", simPercent(correct, questions)},
                 {"avg_time_seconds", statsMean(time, count)},
                 {"total_time_seconds", time}};

    Json history = Json::array();
    // Takes the newest p_limit records but keeps them oldest first: with 45 records and a limit of
    // 30 it starts at index 15. The size test comes before the subtraction because these are
    // unsigned and would wrap round when there are fewer records than the limit.
    for (size_t i = records.size() > size_t(limit) ? records.size() - size_t(limit) : 0; i < records.size(); ++i)
        history.push_back(statsHistoryPoint(records[i]));
    Json recent = Json::array();
    // Runs from the back, so this list is newest first, the reverse of "score_history".
    for (auto it = records.rbegin(); it != records.rend() && qsizetype(recent.size()) < kStatsRecentCount; ++it) {
        Json item = statsHistoryPoint(*it);
        item["time_spent"] = it->timeSpent;
        recent.push_back(std::move(item));
    }
    // The groups, the streak and the medals rest on all finished runs and not on the window
    // p_limit leaves; a smaller limit changes the history alone.
    return simOk(Json{{"summary", summary},
                      {"score_history", history},
                      {"by_olympiad", statsByOlympiad(records)},
                      {"recent", recent},
                      {"week_streak", statsWeekStreak(records, call.now)},
                      {"medals", Json{{"gold", gold}, {"silver", silver}, {"bronze", bronze}}},
                      {"by_discipline", statsByDiscipline(call.db, uid)}});
}

// ---- one room ---------------------------------------------------------------------------

// The room of p_room_id when the caller is its host or a member (not removed); an unknown
// room is answered like a foreign one.
SimRoom statsRoomOfMember(RpcCall &call, const QString &uid)
{
    const auto room = simLoadRoom(call.db, readString(call.params, "p_room_id"));
    // The empty optional is tested first, as room->id must not be read without a room.
    if (!room || !simIsInRoom(call.db, room->id, uid))
        throw SimRefusal("not_member");
    return *room;
}

Json statsRoomInfo(Database &db, const SimRoom &room)
{
    const bool enem = readString(room.config, "simulation_type") == kStatsEnem;
    // Stays empty, and is answered as null, when the configured olympiad has no row in the table.
    std::optional<QString> olympiadName = enem ? std::optional<QString>(QStringLiteral("ENEM")) : std::nullopt;
    if (!enem)
        if (const auto o = db.one(QStringLiteral("SELECT name FROM olympiads WHERE id = ?"), {readString(room.config, "olympiad_id")}))
            olympiadName = readString(*o, "name");
    const qint64 questions = db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_questions WHERE room_id = ?"), {room.id})
                                 .toLongLong();
    // Members who were not kicked. This need not match the leaderboard's length, which is built
    // from the hand-in records.
    const qint64 members = db.scalar(QStringLiteral("SELECT count(*) FROM simulation_room_members WHERE room_id = ? AND "
                                                    "status <> 'kicked'"),
                                     {room.id})
                               .toLongLong();
    // A room without a valid start time answers null here.
    const QDateTime started = simTime(room.row, "started_at");
    return Json{{"id", room.id},
                {"title", readString(room.row, "title")},
                {"olympiad_name", statsOptional(olympiadName)},
                {"total_questions", questions},
                {"duration_seconds", readInt(room.config, "duration_seconds", 3600)},
                {"started_at", started.isValid() ? Json(isoUtc(started)) : Json()},
                {"members_count", members},
                {"simulation_type", enem ? "enem" : "olympiad"}};
}

Json statsRoom(RpcCall &call)
{
    const QString uid = call.requireUser();
    // Membership is settled before the release check, so that an outsider gets "not_member" and
    // learns nothing of whether the room has finished.
    const SimRoom room = statsRoomOfMember(call, uid);
    // The sweep has already run by the time a procedure's body starts, so a room whose deadline it
    // closed is seen here as finished. Everything below shows right answers and other members'
    // choices, so no query for them may move above this line.
    simRequireReleased(room);

    Json leaderboard = Json::array();
    // Stays null when the caller has no record in this room, for instance a host who handed
    // nothing in.
    Json myResult;
    qint64 rank = 0;
    // Higher score first, then less time, then the user id so that full ties keep a steady order.
    // Two members with 80, one in 300 seconds and one in 250, come out with the faster one ahead.
    // The left join keeps members who have no profile row.
    for (const Json &r : call.db.rows(QStringLiteral("SELECT rec.user_id, rec.score_pct, rec.correct, rec.total, rec.time_spent, "
                                                     "rec.timed_out, p.name, p.username, p.avatar_config, p.avatar_url "
                                                     "FROM simulation_records rec LEFT JOIN user_profiles p ON p.user_id = rec.user_id "
                                                     "WHERE rec.room_id = ? ORDER BY rec.score_pct DESC, rec.time_spent, rec.user_id"),
                                      {room.id})) {
        // A running position, so two members level on score and time still get different ranks.
        ++rank;
        const bool me = readString(r, "user_id") == uid;
        // Names of blanks only are treated as absent and answered as null.
        const QString name = readString(r, "name").trimmed();
        const QString username = readString(r, "username").trimmed();
        leaderboard.push_back(Json{{"user_id", readString(r, "user_id")},
                                   {"name", name.isEmpty() ? Json() : Json(name)},
                                   {"username", username.isEmpty() ? Json() : Json(username)},
                                   {"avatar_config", parseJson(readString(r, "avatar_config")).value_or(Json::object())},
                                   {"avatar_url", r.value("avatar_url", Json())},
                                   {"score_pct", readInt(r, "score_pct")},
                                   {"total_correct", readInt(r, "correct")},
                                   {"total_questions", readInt(r, "total")},
                                   {"time_spent", readInt(r, "time_spent")},
                                   {"is_me", me}});
        if (me)
            myResult = Json{{"score_pct", readInt(r, "score_pct")}, {"total_correct", readInt(r, "correct")},
                            {"total_questions", readInt(r, "total")}, {"time_spent", readInt(r, "time_spent")},
                            {"rank", rank}, {"timed_out", readInt(r, "timed_out") != 0}};
    }

    // The answers of those whose hand-in still stands (a deleted record takes its answers
    // out of the figures).
    struct StatsQuestionTally {
        qint64 answers = 0;
        qint64 correct = 0;
        qint64 seconds = 0;
        qint64 maxSeconds = 0;
        // Keyed by alternative id, not by letter, so that the distribution can look up each
        // alternative of the payload directly.
        QHash<QString, qint64> byChoice;
    };
    QHash<qint64, StatsQuestionTally> tallies;
    Json myAnswers = Json::array();
    // The rows are kept because they are needed twice: first to know the keys while the answers
    // are read, then to build one entry per question, including questions nobody answered.
    std::vector<Json> questions;
    for (const Json &q : call.db.rows(QStringLiteral("SELECT question_order, correct_id, payload FROM simulation_room_questions "
                                                     "WHERE room_id = ? ORDER BY question_order"),
                                      {room.id}))
        questions.push_back(q);
    QHash<qint64, QString> correctIds;
    QHash<qint64, Json> payloads;
    for (const Json &q : questions) {
        correctIds.insert(readInt(q, "question_order"), readString(q, "correct_id"));
        payloads.insert(readInt(q, "question_order"), statsPayloadOf(q));
    }
    // Blank answers are left out here, so total_answers and the accuracy concern only those who
    // chose something: with ten members, six answers and three right, the accuracy is 50. The area
    // figures of the individual history do count blanks against the student.
    for (const Json &a : call.db.rows(QStringLiteral("SELECT a.user_id, a.question_order, a.choice, a.seconds FROM simulation_answers a "
                                                     "JOIN simulation_records rec ON rec.room_id = a.room_id AND rec.user_id = a.user_id "
                                                     "WHERE a.room_id = ? AND a.choice IS NOT NULL ORDER BY a.question_order, a.user_id"),
                                      {room.id})) {
        const qint64 order = readInt(a, "question_order");
        const QString choice = readString(a, "choice");
        const bool right = choice == correctIds.value(order);
        const qint64 seconds = readInt(a, "seconds");
        // Creates a zeroed tally at the question's first answer. The reference is used only within
        // this pass, before another insertion could move it.
        StatsQuestionTally &t = tallies[order];
        ++t.answers;
        t.correct += right ? 1 : 0;
        t.seconds += seconds;
        t.maxSeconds = std::max(t.maxSeconds, seconds);
        ++t.byChoice[choice];
        // Only the caller's own choices are listed one by one; other members appear solely inside
        // the totals. Questions the caller left blank have no entry.
        if (readString(a, "user_id") == uid)
            myAnswers.push_back(Json{{"question_order", order},
                                     {"is_correct", right},
                                     {"time_spent_seconds", seconds},
                                     {"selected_label", statsOptional(statsLabelOf(payloads.value(order), a.value("choice", Json())))}});
    }

    Json questionStats = Json::array();
    Json gabarito = Json::array();
    for (const Json &q : questions) {
        const qint64 order = readInt(q, "question_order");
        // value() hands back an all-zero tally for a question without answers, which then gives 0
        // for its percentage and means.
        const StatsQuestionTally t = tallies.value(order);
        // The order is present, since the map was filled from this same list; the lookup therefore
        // inserts nothing and the reference holds for the whole pass.
        const Json &payload = payloads[order];
        const Json correctLabel = statsOptional(statsLabelOf(payload, Json(correctIds.value(order))));
        questionStats.push_back(Json{{"question_order", order},
                                     {"total_answers", t.answers},
                                     {"correct_count", t.correct},
                                     {"accuracy_pct", simPercent(t.correct, t.answers)},
                                     {"avg_time_seconds", statsMean(t.seconds, t.answers)},
                                     {"max_time_seconds", t.maxSeconds},
                                     {"correct_label", correctLabel}});
        Json distribution = Json::array();
        int index = 0;
        // One entry per alternative in payload order, also for those nobody chose, lettered the
        // same way as statsLabelOf does. An answer whose id is not among the alternatives is in
        // total_answers but in none of these counts.
        for (const Json &alt : readArray(payload, "alternatives")) {
            const QString id = readString(alt, "id");
            distribution.push_back(Json{{"label", QString(QChar(u'A' + index++))},
                                        {"count", t.byChoice.value(id)},
                                        {"is_correct", id == correctIds.value(order)}});
        }
        gabarito.push_back(Json{{"question_order", order}, {"correct_label", correctLabel}, {"distribution", distribution}});
    }
    return simOk(Json{{"room", statsRoomInfo(call.db, room)},
                      {"my_result", myResult},
                      {"leaderboard", leaderboard},
                      {"question_stats", questionStats},
                      {"my_answers", myAnswers},
                      {"gabarito", gabarito}});
}

// ---- insights -----------------------------------------------------------------------------

// How questions are grouped: olympiad questions by their tags, ENEM ones by area (and, in
// the secondary list, by their tags).
enum class StatsAxis { olympiadTag, enemArea, enemTag };

// The caller's right and total answers per group, over the records the condition keeps
// ("rec" is the record; its arguments follow the caller's id).
QMap<QString, std::pair<qint64, qint64>> statsGroupTally(Database &db, StatsAxis axis, const QString &recordCondition,
                                                         const SqlArgs &args)
{
    // Each fragment completes the SELECT list with the column grp and then gives the FROM and its
    // joins. It must name the record rec and the question q, because the shared rest of the
    // statement and the callers' conditions use those aliases.
    QString group;
    switch (axis) {
    case StatsAxis::olympiadTag:
        // A question with three tags gives three rows and counts once under each, so the groups
        // can add up to more than the run's questions. A question without tags gives no row at
        // all.
        group = QStringLiteral("g.name AS grp FROM simulation_records rec JOIN simulation_room_questions q ON q.room_id = rec.room_id "
                               "AND q.source = 'olympiad' JOIN question_tags g ON g.question_id = q.question_id");
        break;
    case StatsAxis::enemArea:
        // One area per question and no further join, so here each question counts once.
        group = QStringLiteral("json_extract(q.payload, '$.discipline') AS grp FROM simulation_records rec "
                               "JOIN simulation_room_questions q ON q.room_id = rec.room_id AND q.source = 'enem'");
        break;
    case StatsAxis::enemTag:
        // The tags come from the bank and not from the room's payload copy, so retagging a
        // question also changes the groups of past runs. json_each turns the stored tag array into
        // a row per tag.
        group = QStringLiteral("g.value AS grp FROM simulation_records rec JOIN simulation_room_questions q ON q.room_id = rec.room_id "
                               "AND q.source = 'enem' JOIN enem_questions e ON e.id = CAST(q.question_id AS INTEGER) "
                               "JOIN json_each(e.tags) g");
        break;
    }
    // The condition is put in brackets so that an OR inside it cannot escape the test on the user.
    // Only SQL text goes into %1 and %2; values belong in args, the caller's id first, as its
    // placeholder comes first. The left join again keeps blank questions in the total.
    const QString sql = QStringLiteral("SELECT count(*) AS total, coalesce(sum(CASE WHEN a.choice = q.correct_id THEN 1 ELSE 0 END), 0) "
                                       "AS correct, %1 LEFT JOIN simulation_answers a ON a.room_id = q.room_id AND "
                                       "a.question_order = q.question_order AND a.user_id = rec.user_id WHERE rec.user_id = ? AND (%2) "
                                       "GROUP BY grp")
                            .arg(group, recordCondition);
    QMap<QString, std::pair<qint64, qint64>> out;
    // A group without a name, such as questions with no area, is dropped.
    for (const Json &row : db.rows(sql, args))
        if (const auto name = optString(row, "grp"))
            out.insert(*name, {readInt(row, "correct"), readInt(row, "total")});
    return out;
}

// This run's groups, the most questions first, each with the caller's earlier share.
Json statsGroups(Database &db, StatsAxis axis, const QString &uid, const StatsRecord &current)
{
    // The same tally is taken twice: over this one record, then over what came before it in
    // finished rooms. No test on the kind of simulation is needed, since each axis keeps questions
    // of a single source.
    const auto now = statsGroupTally(db, axis, QStringLiteral("rec.id = ?"), {uid, current.id});
    const auto before = statsGroupTally(db, axis,
                                        QStringLiteral("(rec.completed_at < ? OR (rec.completed_at = ? AND rec.id < ?)) AND EXISTS "
                                                       "(SELECT 1 FROM simulation_rooms fr WHERE fr.id = rec.room_id AND "
                                                       "fr.status = 'finished')"),
                                        {uid, current.completedText, current.completedText, current.id});
    // The keys come out in alphabetical order and the stable sort preserves that among groups with
    // equally many questions.
    QStringList names = now.keys();
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return now[a].second > now[b].second; });
    Json out = Json::array();
    for (const QString &name : std::as_const(names)) {
        const auto [correct, total] = now[name];
        // A group the student never met before has a null history, not 0, which would read as
        // having got everything wrong.
        const auto earlier = before.constFind(name);
        out.push_back(Json{{"name", name},
                           {"correct", correct},
                           {"total", total},
                           {"pct", simPercent(correct, total)},
                           {"history_pct", earlier == before.cend() ? Json() : Json(simPercent(earlier->first, earlier->second))}});
    }
    return out;
}

Json statsInsights(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = statsRoomOfMember(call, uid);
    const auto isThisRoom = [&](const StatsRecord &r) { return r.roomId == room.id; };
    // Unfinished rooms are included on purpose, so that a caller who has handed in and must wait
    // is told "results_not_ready" and not that nothing was submitted.
    const std::vector<StatsRecord> all = statsRecordsOf(call.db, uid, false);
    if (std::none_of(all.begin(), all.end(), isThisRoom)) {
        // No record exists at this point. A member marked as having submitted gets
        // "simulation_not_found", as when the record was deleted since; anyone else, a host who is
        // no member included, gets "simulation_not_submitted".
        const auto member = simMember(call.db, room.id, uid);
        throw SimRefusal(member && member->value("submitted_at", Json()).is_string() ? "simulation_not_found"
                                                                                       : "simulation_not_submitted");
    }
    // Each question marked right or wrong: for a room still answering, that is its key.
    simRequireReleased(room);
    // Earlier runs count once their rooms finished too, as everywhere in the history.
    const std::vector<StatsRecord> released = statsRecordsOf(call.db, uid, true);
    // Dereferenced below without a test against the end. That rests on both checks above: the
    // caller has a record for this room, and the room is finished. Moving either one would break
    // it.
    const auto currentIt = std::find_if(released.begin(), released.end(), isThisRoom);
    const StatsRecord current = *currentIt;
    // Earlier runs of the same kind: olympiad scores and ENEM scores are not compared.
    std::vector<StatsRecord> earlier;
    // The list is oldest first, so what stands before the current run is what came before it.
    // Opening the third of five runs compares it with the first two at most, and later runs do not
    // change its insights.
    for (auto it = released.begin(); it != currentIt; ++it)
        if (it->type == current.type)
            earlier.push_back(*it);
    const bool enem = current.type == kStatsEnem;

    std::optional<qint64> previousBest;
    qint64 earlierScores = 0;
    qint64 earlierTime = 0;
    qint64 earlierQuestions = 0;
    for (const StatsRecord &r : earlier) {
        // With no best yet the run's own score is the starting value, so the first earlier run
        // sets it whatever it scored.
        previousBest = std::max(previousBest.value_or(r.score), r.score);
        earlierScores += r.score;
        earlierTime += r.timeSpent;
        earlierQuestions += r.total;
    }
    const std::optional<qint64> previousAvg =
        earlier.empty() ? std::nullopt : std::optional<qint64>(statsMean(earlierScores, qint64(earlier.size())));
    // With earlier scores of 60 and 71 the average rounds to 66, so a score of 70 gives a delta of
    // 4 and no record. A record needs a strictly higher score than the best; equalling it is not
    // enough, and a first attempt is never one.
    Json personal{{"previous_best", statsOptional(previousBest)},
                  {"previous_avg", statsOptional(previousAvg)},
                  {"delta_vs_avg", previousAvg ? Json(current.score - *previousAvg) : Json()},
                  {"is_new_record", previousBest && current.score > *previousBest},
                  {"is_first_attempt", earlier.empty()},
                  {"attempts_before", qint64(earlier.size())}};

    // Per question: the caller's answer and what the community and the difficulty say.
    QHash<qint64, SimQuestionRating> ratings;
    for (const SimQuestionRating &r : simQuestionRatings(call.db, room.id))
        ratings.insert(r.order, r);
    // At most one group per question, for the label in the question list; the full tag breakdown
    // is in "by_tag".
    QHash<qint64, QString> firstGroup;
    if (enem) {
        for (const Json &q : call.db.rows(QStringLiteral("SELECT question_order, json_extract(payload, '$.discipline') AS grp FROM "
                                                         "simulation_room_questions WHERE room_id = ?"),
                                          {room.id}))
            if (const auto g = optString(q, "grp"))
                firstGroup.insert(readInt(q, "question_order"), *g);
    }
    // Tells the reader that the groups count some question more than once. It stays false for
    // ENEM, whose main groups are areas, one to a question.
    bool tagsOverlap = false;
    if (!enem) {
        QHash<qint64, int> tagCount;
        // The order by position matters: the first row seen for a question decides which tag
        // becomes its label.
        for (const Json &t : call.db.rows(QStringLiteral("SELECT q.question_order, g.name FROM simulation_room_questions q JOIN "
                                                         "question_tags g ON g.question_id = q.question_id WHERE q.room_id = ? "
                                                         "ORDER BY q.question_order, g.position"),
                                          {room.id})) {
            const qint64 order = readInt(t, "question_order");
            // The count is raised before the test, so 1 means the question's first tag; any
            // further tag only marks the overlap.
            if (++tagCount[order] == 1)
                firstGroup.insert(order, readString(t, "name"));
            else
                tagsOverlap = true;
        }
    }
    Json questions = Json::array();
    qint64 rated = 0;
    // The user is matched in the join and not in the WHERE clause, which would drop the questions
    // left blank. The arguments follow the placeholders, so the user comes before the room.
    for (const Json &q : call.db.rows(QStringLiteral("SELECT q.question_order, q.correct_id, a.choice, coalesce(a.seconds, 0) AS seconds "
                                                     "FROM simulation_room_questions q LEFT JOIN simulation_answers a ON "
                                                     "a.room_id = q.room_id AND a.question_order = q.question_order AND a.user_id = ? "
                                                     "WHERE q.room_id = ? ORDER BY q.question_order"),
                                      {uid, room.id})) {
        const qint64 order = readInt(q, "question_order");
        const SimQuestionRating rating = ratings.value(order);
        // With four answers from other rooms global_pct is null while global_sample still says 4;
        // from five on the share is given.
        const bool community = rating.answered >= kSimMinSample;
        // Tests whether a difficulty is present and not its value, so a difficulty of 0 also
        // counts as rated.
        rated += community || rating.difficulty ? 1 : 0;
        const auto group = firstGroup.constFind(order);
        questions.push_back(Json{{"order", order},
                                 {"time_spent", readInt(q, "seconds")},
                                 {"group", group == firstGroup.cend() ? Json() : Json(*group)},
                                 {"global_pct", community ? Json(100 * rating.right / rating.answered) : Json()},
                                 {"difficulty", statsOptional(rating.difficulty)},
                                 {"global_source", community ? Json("comunidade") : Json()},
                                 {"is_correct", !q.value("choice", Json()).is_null() && readString(q, "choice") == readString(q, "correct_id")},
                                 {"global_sample", rating.answered}});
    }
    // A score of 62 against an expected 55 gives a delta of 7. The expectation is the one stored
    // with the record, while rated_questions is worked out anew at each call and can grow as other
    // rooms finish.
    Json difficulty{{"expected_pct", statsOptional(current.expected)},
                    {"delta", current.expected ? Json(current.score - *current.expected) : Json()},
                    {"rated_questions", rated},
                    {"min_sample", kSimMinSample}};
    // Earlier time and questions are pooled before dividing: 600 seconds for 10 questions and 3000
    // for 30 give 90 per question, where averaging the two paces would give 80. Without earlier
    // questions the history is null.
    Json pace{{"seconds_per_question", statsMean(current.timeSpent, current.total)},
              {"history_seconds_per_question", earlierQuestions > 0 ? Json(statsMean(earlierTime, earlierQuestions)) : Json()}};

    Json trend = Json::array();
    // Leaves room for the current run: twelve earlier runs start at index 3 and give nine points,
    // and the current one makes ten. With nine or fewer, all of them are taken; the test also
    // keeps the unsigned subtraction from wrapping.
    const size_t first = earlier.size() >= size_t(kStatsTrendCount) ? earlier.size() - size_t(kStatsTrendCount - 1) : 0;
    for (size_t i = first; i < earlier.size(); ++i)
        trend.push_back(Json{{"simulation_id", earlier[i].id}, {"title", earlier[i].title}, {"score_pct", earlier[i].score},
                             {"is_current", false}, {"completed_at", isoUtc(earlier[i].completedAt)}});
    // Added last, which keeps the trend in time order and makes its final point the current run.
    trend.push_back(Json{{"simulation_id", current.id}, {"title", current.title}, {"score_pct", current.score},
                         {"is_current", true}, {"completed_at", isoUtc(current.completedAt)}});

    // Taken once and used for both lists of an olympiad run; only ENEM needs a second tally, by
    // area, for "by_group".
    const Json byTag = statsGroups(call.db, enem ? StatsAxis::enemTag : StatsAxis::olympiadTag, uid, current);
    return simOk(Json{{"run", Json{{"simulation_id", current.id},
                                   {"room_id", current.roomId},
                                   {"title", current.title},
                                   {"score_pct", current.score},
                                   {"total_correct", current.correct},
                                   {"total_questions", current.total},
                                   {"time_spent", current.timeSpent},
                                   {"timed_out", current.timedOut},
                                   {"is_enem", enem},
                                   {"completed_at", isoUtc(current.completedAt)},
                                   {"xp_earned", current.xp}}},
                      {"personal", personal},
                      {"difficulty", difficulty},
                      {"pace", pace},
                      {"trend", trend},
                      {"by_group", enem ? statsGroups(call.db, StatsAxis::enemArea, uid, current) : byTag},
                      {"by_tag", byTag},
                      {"questions", questions},
                      {"group_axis", enem ? "discipline" : "tag"},
                      {"tags_overlap", tagsOverlap},
                      {"is_solo", room.maxMembers == 1}});
}

} // namespace

// For each question of the room, o is the same bank question as used in other rooms, and a is an
// answer given there. The conditions on the answers sit in the joins, so a question never used
// elsewhere still yields its row: count(a.user_id) skips the nulls and gives 0. Each answer is
// checked against the key stored in its own room, and counts only if its author has a record
// there.
std::vector<SimQuestionRating> simQuestionRatings(Database &db, const QString &roomId)
{
    // Filled by position below, so the values must follow the field order of SimQuestionRating:
    // order, difficulty, answered, right.
    std::vector<SimQuestionRating> out;
    for (const Json &q : db.rows(QStringLiteral("SELECT q.question_order, json_extract(q.payload, '$.difficulty') AS difficulty, "
                                                "count(a.user_id) AS answered, "
                                                "coalesce(sum(CASE WHEN a.choice = o.correct_id THEN 1 ELSE 0 END), 0) AS right "
                                                "FROM simulation_room_questions q LEFT JOIN simulation_room_questions o ON "
                                                "o.source = q.source AND o.question_id = q.question_id AND o.room_id <> q.room_id "
                                                "LEFT JOIN simulation_answers a ON a.room_id = o.room_id AND "
                                                "a.question_order = o.question_order AND EXISTS (SELECT 1 FROM simulation_records r "
                                                "WHERE r.room_id = a.room_id AND r.user_id = a.user_id) "
                                                "WHERE q.room_id = ? GROUP BY q.question_order ORDER BY q.question_order"),
                                 {roomId}))
        out.push_back({readInt(q, "question_order"), optInt(q, "difficulty"), readInt(q, "answered"), readInt(q, "right")});
    return out;
}

namespace {

// The look-ups of the statistics and of every hand-in's expectation: a question's answers in
// other rooms, a student's records, a room's records.
constexpr char kStatsIndexes[] = R"SQL(
CREATE INDEX IF NOT EXISTS simulation_room_questions_by_question ON simulation_room_questions(source, question_id);
CREATE INDEX IF NOT EXISTS simulation_records_by_user ON simulation_records(user_id, completed_at);
CREATE INDEX IF NOT EXISTS simulation_records_by_room ON simulation_records(room_id, user_id);
)SQL";

} // namespace

void registerSimulationStatsRpc(ApiCatalogue &catalogue)
{
    // Every index is created with IF NOT EXISTS, so running the script on a database that already
    // has them changes nothing.
    catalogue.addSeed({QStringLiteral("simulation_stats_indexes"), 1,
                       [](Database &db, const QDateTime &) { db.execScript(QString::fromLatin1(kStatsIndexes)); }});
    // Must match the key statsRoomOfMember reads from the parameters; both room procedures find
    // their room by it.
    const QString room = QStringLiteral("p_room_id");
    // The limit may be left out, in which case statsIndividual falls back to 30.
    catalogue.addProcedure(QStringLiteral("get_individual_simulation_stats"), {{QStringLiteral("p_limit"), false}},
                           simProcedure(statsIndividual));
    catalogue.addProcedure(QStringLiteral("get_room_simulation_stats"), {{room}}, simProcedure(statsRoom));
    catalogue.addProcedure(QStringLiteral("get_simulation_insights"), {{room}}, simProcedure(statsInsights));
}

} // namespace kelvra::backend
