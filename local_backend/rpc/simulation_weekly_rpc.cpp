// Weekly challenges: one per track ("olympiad", "enem") and week, the same questions for
// every student. A week runs from Monday 00:00 in Brasília (fixed UTC−3, 03:00Z) to the
// next. A week's challenge is drawn the first time anyone asks for it, from a seed made
// of the week and the track, and then kept, so the set stays fixed even when the bank
// grows during the week. A student has one attempt per challenge: a solo room of mode
// "weekly". An attempt that never started (its lobby expired or was closed) does not
// count, and asking again makes a new room; a started one is resumed, a handed-in one is
// final ("weekly_already_done"). Rankings count handed-in attempts, best score first,
// then the shorter time.

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

namespace kelvra::backend {

namespace {

// Sets both the size of a challenge and the smallest bank that can fill one. A stored challenge
// keeps its own count, so a new value here first shows in the next week that is drawn.
constexpr qint64 kWeeklyQuestions = 10;
// The time limit is this times the number of questions drawn: 10 questions give 1800 seconds.
constexpr qint64 kWeeklySecondsPerQuestion = 180;
constexpr qint64 kWeeklyTopRows = 3;
// Upper bound for p_limit in the ranking. It bounds the profile and name lookups too, since
// weeklyRankRow makes them once per row shown.
constexpr qint64 kWeeklyMaxRankingRows = 100;
// "No time" for a row without one; the client hides it.
constexpr qint64 kWeeklyNoTime = 999999;
// Negative because Brasília is behind UTC: -10800 seconds. Going from local time to UTC therefore
// subtracts it.
constexpr qint64 kBrasiliaOffsetSecs = -3 * 3600;

// These two strings are more than labels: they are part of the seed and of both primary keys, and
// they are written as simulation_type and as the source of the room's questions. Renaming one
// would cut the stored challenges and attempts off from their track.
const QString kWeeklyOlympiad = QStringLiteral("olympiad");
const QString kWeeklyEnem = QStringLiteral("enem");

// The Monday (Brasília date) of the week holding the instant.
QDate weeklyMonday(const QDateTime &now)
{
    // The Brasília date is taken before the week is looked up. At 01:00Z on a Monday it is still
    // Sunday 22:00 there, so that instant belongs to the week before.
    return simWeekOf(brasiliaDate(now));
}

// Monday 00:00 in Brasília of that date, as a UTC instant.
QDateTime weeklyStartOf(const QDate &monday)
{
    // Midnight is first built as if it were UTC and then moved by minus the offset, that is three
    // hours later. Monday 2025-01-06 gives 2025-01-06T03:00Z.
    return QDateTime(monday, QTime(0, 0), Qt::UTC).addSecs(-kBrasiliaOffsetSecs);
}

// Turns week and track into a repeatable 32-bit seed. The text hashed looks like
// "weekly:2025-01-06:enem", so two tracks in one week, or one track in two weeks, hash different
// texts.
quint32 weeklySeed(const QDate &monday, const QString &track)
{
    const QByteArray h = QCryptographicHash::hash(
        (QStringLiteral("weekly:") + monday.toString(Qt::ISODate) + u':' + track).toUtf8(), QCryptographicHash::Sha256);
    quint32 v = 0;
    // Packs the first four hash bytes with the highest first: 12 34 56 78 (hex) becomes
    // 0x12345678. The cast to quint8 matters where char is signed, because a byte of 0x80 or more
    // would otherwise widen to a negative number and overwrite the bits already gathered.
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | quint8(h[i]);
    return v;
}

// Must run before a track from a request reaches weeklyChallengeRow. The draw treats whatever is
// not "enem" as the olympiad track, so an unknown name would get a challenge of its own stored
// under that name.
bool weeklyTrackKnown(const QString &track)
{
    return track == kWeeklyOlympiad || track == kWeeklyEnem;
}

// The week's draw for a track: the questions (in room order) with their right answers,
// and for the olympiad track the olympiad drawn. Empty when the bank holds too few.
struct WeeklyDraw {
    // Each pair is the question as the room stores it and its right answer, kept apart so that the
    // two can go to separate columns later.
    std::vector<std::pair<Json, QString>> items;
    QString olympiadId;
    QString olympiadName;
};

// Picks the questions without storing anything. The result depends on the seed, on the order in
// which the generator is used and on the order of the rows read, which is why the queries sort by
// id. It also depends on the bank as it is now, so only the stored row keeps a week fixed.
WeeklyDraw weeklyDrawFor(Database &db, const QDate &monday, const QString &track)
{
    QRandomGenerator rng(weeklySeed(monday, track));
    WeeklyDraw draw;
    std::vector<Json> pool;
    if (track == kWeeklyEnem) {
        // Questions with a language set are left out, so the set does not depend on a student's
        // choice of foreign language. Those without a right answer cannot be scored and are left
        // out too.
        for (const Json &q : db.rows(QStringLiteral("SELECT id, year, discipline, language, context, files, alternatives_introduction, "
                                                    "alternatives, correct_letter, difficulty FROM enem_questions WHERE "
                                                    "correct_letter IS NOT NULL AND correct_letter <> '' AND language IS NULL "
                                                    "ORDER BY id")))
            pool.push_back(q);
    } else {
        // Among the olympiads whose bank can fill a challenge, in a fixed order.
        const Json olympiads = db.rows(QStringLiteral("SELECT o.id, coalesce(nullif(o.short_name, ''), o.name) AS name FROM olympiads o "
                                                      "WHERE (SELECT count(*) FROM questions q WHERE q.olympiad_id = o.id AND "
                                                      "q.correct_alternative_id IS NOT NULL) >= ? ORDER BY o.id"),
                                       {kWeeklyQuestions});
        // With no olympiad to choose from, at() below would throw. Returning the empty draw tells
        // the caller that there is no challenge.
        if (olympiads.empty())
            return draw;
        // This is the generator's first use on the olympiad track, ahead of the shuffle. Another
        // use placed before it would change both the olympiad and the questions drawn for the same
        // seed.
        const Json &chosen = olympiads.at(size_t(rng.bounded(quint32(olympiads.size()))));
        draw.olympiadId = readString(chosen, "id");
        draw.olympiadName = readString(chosen, "name");
        for (const Json &q : db.rows(QStringLiteral("SELECT id, year, level, stage, question_type, statement, difficulty, olympiad_id, "
                                                    "correct_alternative_id FROM questions WHERE olympiad_id = ? AND "
                                                    "correct_alternative_id IS NOT NULL ORDER BY id"),
                                     {draw.olympiadId}))
            pool.push_back(q);
    }
    // The ENEM query has no minimum count, so a short bank is caught here. Without this check the
    // resize below would pad the pool with null questions.
    if (qint64(pool.size()) < kWeeklyQuestions)
        return {};
    // Shuffling the whole pool and keeping the first ten gives a random sample without repeats.
    // Sorting has to wait until after the cut, or the challenge would hold the ten easiest
    // questions of the bank.
    std::shuffle(pool.begin(), pool.end(), rng);
    pool.resize(size_t(kWeeklyQuestions));
    // Easiest first, as a progressive room would ask them.
    std::stable_sort(pool.begin(), pool.end(),
                     [](const Json &a, const Json &b) { return readInt(a, "difficulty", 5) < readInt(b, "difficulty", 5); });
    // The items are built only for the ten questions kept, which spares the rest of the pool the
    // work; the olympiad helper is also handed the database.
    for (const Json &q : pool)
        draw.items.push_back(track == kWeeklyEnem ? simEnemItem(q) : simOlympiadItem(db, q));
    return draw;
}

// The week's challenge of the track, drawn and stored on first use; none when the bank
// cannot fill one.
std::optional<Json> weeklyChallengeRow(Database &db, const QDate &monday, const QString &track)
{
    const QString week = monday.toString(Qt::ISODate);
    const QString select = QStringLiteral("SELECT * FROM simulation_weekly_challenges WHERE week_start = ? AND track = ?");
    // The stored row wins over a new draw. This is what keeps the questions the same for later
    // callers once the bank has changed.
    if (auto row = db.one(select, {week, track}))
        return row;
    const WeeklyDraw draw = weeklyDrawFor(db, monday, track);
    // Nothing is stored for a failed draw, so the next request tries again and can succeed in the
    // same week once the bank has enough questions.
    if (draw.items.empty())
        return std::nullopt;
    Json questions = Json::array();
    for (const auto &[item, correct] : draw.items)
        questions.push_back(Json{{"item", item}, {"correct", correct}});
    // A plain INSERT, which relies on the lookup above having found no row, as week_start and
    // track form the primary key. The ENEM track has no olympiad, so its two olympiad columns are
    // stored as NULL rather than as empty text.
    db.exec(QStringLiteral("INSERT INTO simulation_weekly_challenges(week_start, track, olympiad_id, olympiad_name, question_count, "
                           "duration_seconds, questions) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {week, track, draw.olympiadId.isEmpty() ? QVariant() : QVariant(draw.olympiadId),
             draw.olympiadName.isEmpty() ? QVariant() : QVariant(draw.olympiadName), qint64(draw.items.size()),
             qint64(draw.items.size()) * kWeeklySecondsPerQuestion, toJsonText(questions)});
    // Read back instead of built by hand, so the first caller gets a row of the same shape as
    // those who find it already stored.
    return db.one(select, {week, track});
}

QString weeklyTrackLabel(const Json &challenge)
{
    return readString(challenge, "track") == kWeeklyEnem ? QStringLiteral("ENEM")
                                                          : readString(challenge, "olympiad_name", QStringLiteral("Olimpíada"));
}

// The student's attempt at a challenge as the hub reads it: its room and state
// ("in_progress" from the lobby to hand-in, then "completed"); none for no attempt or an
// attempt whose lobby closed before it started.
struct WeeklyAttempt {
    QString roomId;
    // Besides the two states named above there is "abandoned": the attempt was started, but its
    // room is no longer running and there is no score. It uses up the student's attempt just as
    // "completed" does.
    QString status;
    std::optional<qint64> scorePct;
    std::optional<qint64> timeSpent;
    QString roomStatus;
};

// Derives the state from three tables on each call; the attempt row itself holds no status. The
// record is joined with LEFT JOIN because it is missing until hand-in, while an attempt whose room
// row is gone yields no row and so counts as no attempt.
std::optional<WeeklyAttempt> weeklyAttemptOf(Database &db, const QString &week, const QString &track, const QString &uid)
{
    const auto row = db.one(QStringLiteral("SELECT a.room_id, r.status AS room_status, r.started_at, rec.score_pct, rec.time_spent "
                                           "FROM simulation_weekly_attempts a JOIN simulation_rooms r ON r.id = a.room_id "
                                           "LEFT JOIN simulation_records rec ON rec.room_id = a.room_id AND rec.user_id = a.user_id "
                                           "WHERE a.week_start = ? AND a.track = ? AND a.user_id = ?"),
                            {week, track, uid});
    if (!row)
        return std::nullopt;
    WeeklyAttempt a;
    a.roomId = readString(*row, "room_id");
    a.roomStatus = readString(*row, "room_status");
    // A score settles the matter whatever the room's status says, so this test has to come before
    // those on the room.
    if (const auto pct = optInt(*row, "score_pct")) {
        a.status = QStringLiteral("completed");
        a.scorePct = pct;
        a.timeSpent = optInt(*row, "time_spent");
        return a;
    }
    // Without a score, two facts decide. Not started and "waiting" is in progress; not started
    // with another status is no attempt; started with the room still "started" is in progress;
    // started with another status is abandoned.
    const bool started = optString(*row, "started_at").has_value();
    if (!started && a.roomStatus != QLatin1String("waiting"))
        return std::nullopt;
    a.status = started && a.roomStatus != QLatin1String("started") ? QStringLiteral("abandoned") : QStringLiteral("in_progress");
    return a;
}

// Handed-in attempts, best first: {user_id, score_pct, time_spent}.
Json weeklyRankedRows(Database &db, const QString &week, const QString &track)
{
    // The inner join on the records drops attempts that were not handed in. A score of 90 comes
    // before 80, and of two 80s the one done in 600 seconds comes before the one in 700. Hand-in
    // time and then user_id settle what is left, so the order, and with it each rank, is the same
    // on every call.
    return db.rows(QStringLiteral("SELECT a.user_id, rec.score_pct, rec.time_spent FROM simulation_weekly_attempts a "
                                  "JOIN simulation_records rec ON rec.room_id = a.room_id AND rec.user_id = a.user_id "
                                  "WHERE a.week_start = ? AND a.track = ? ORDER BY rec.score_pct DESC, rec.time_spent ASC, "
                                  "rec.completed_at ASC, a.user_id ASC"),
                   {week, track});
}

// Builds one row for display. The rank comes from the caller, as the row's place in the sorted
// list, so equal scores still get different ranks. uid is the student asking and serves only to
// set is_me.
Json weeklyRankRow(Database &db, const Json &ranked, qint64 rank, const QString &uid)
{
    const QString who = readString(ranked, "user_id");
    const auto profile = db.one(QStringLiteral("SELECT username, avatar_config FROM user_profiles WHERE user_id = ?"), {who});
    // Stays an empty object when there is no profile or when the stored text is not a JSON object,
    // so the client gets an object in each case.
    Json avatar = Json::object();
    QString username;
    if (profile) {
        username = readString(*profile, "username");
        if (auto parsed = parseJson(readString(*profile, "avatar_config")); parsed && parsed->is_object())
            avatar = *parsed;
    }
    const auto time = optInt(ranked, "time_spent");
    return Json{{"rank", rank},
                {"user_id", who},
                {"name", simDisplayName(db, who)},
                {"username", username},
                {"avatar_config", avatar},
                {"score_pct", readInt(ranked, "score_pct")},
                {"time_spent", time.value_or(kWeeklyNoTime)},
                {"is_me", who == uid}};
}

// Answers the hub with both tracks at once. Merely opening it can draw and store this week's
// challenges, through weeklyChallengeRow.
Json weeklyChallenges(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QDate monday = weeklyMonday(call.now);
    const QString week = monday.toString(Qt::ISODate);
    Json challenges = Json::array();
    for (const QString &track : {kWeeklyOlympiad, kWeeklyEnem}) {
        const auto challenge = weeklyChallengeRow(call.db, monday, track);
        // A track whose bank cannot fill a challenge is left out of the list, and the other one is
        // still shown.
        if (!challenge)
            continue;
        // Read once per track and used three times: for the top rows, for the student's own rank
        // and for the number of participants.
        const Json ranked = weeklyRankedRows(call.db, week, track);
        Json top = Json::array();
        for (size_t i = 0; i < ranked.size() && qint64(i) < kWeeklyTopRows; ++i)
            top.push_back(weeklyRankRow(call.db, ranked.at(i), qint64(i) + 1, uid));
        // Stays null when the student has no attempt that counts, which includes a lobby that
        // closed before the start.
        Json my = Json();
        if (const auto attempt = weeklyAttemptOf(call.db, week, track, uid)) {
            // Stays null for an attempt in progress or abandoned without a record, since the
            // ranked list holds only attempts that have one.
            std::optional<qint64> rank;
            for (size_t i = 0; i < ranked.size(); ++i)
                if (readString(ranked.at(i), "user_id") == uid)
                    rank = qint64(i) + 1;
            my = Json{{"status", attempt->status},
                      {"score_pct", attempt->scorePct ? Json(*attempt->scorePct) : Json()},
                      {"rank", rank ? Json(*rank) : Json()},
                      {"room_id", attempt->roomId},
                      {"room_status", attempt->roomStatus},
                      {"time_spent", attempt->timeSpent ? Json(*attempt->timeSpent) : Json()}};
        }
        // The fields are copied one by one because the stored row also holds the questions with
        // their right answers, which must not go to the client.
        challenges.push_back(Json{{"track", track},
                                  {"title", "Desafio da semana"},
                                  {"olympiad_name", challenge->value("olympiad_name", Json())},
                                  {"question_count", readInt(*challenge, "question_count")},
                                  {"duration_seconds", readInt(*challenge, "duration_seconds")},
                                  {"participants", qint64(ranked.size())},
                                  {"my", my},
                                  {"top", top}});
    }
    // The end is the start of the following week: for Monday 2025-01-06 it is 2025-01-13T03:00Z.
    return simOk(Json{{"ends_at", isoUtc(weeklyStartOf(monday.addDays(7)))}, {"challenges", challenges}});
}

Json weeklyRanking(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString track = readString(call.params, "p_track");
    if (!weeklyTrackKnown(track))
        throw SimRefusal("challenge_unavailable");
    const QDate monday = weeklyMonday(call.now);
    const auto challenge = weeklyChallengeRow(call.db, monday, track);
    if (!challenge)
        throw SimRefusal("challenge_unavailable");
    // A missing limit means 50; 0 becomes 1 and 500 becomes 100.
    const qint64 limit = std::clamp<qint64>(readInt(call.params, "p_limit", 50), 1, kWeeklyMaxRankingRows);
    const Json ranked = weeklyRankedRows(call.db, monday.toString(Qt::ISODate), track);
    Json rows = Json::array();
    Json me = Json();
    // Runs through the whole list instead of stopping at the limit, so that a student below the
    // cut still learns their place. With a limit of 50 and a rank of 130, rows holds 50 entries
    // and me holds rank 130.
    for (size_t i = 0; i < ranked.size(); ++i) {
        const qint64 rank = qint64(i) + 1;
        if (rank <= limit)
            rows.push_back(weeklyRankRow(call.db, ranked.at(i), rank, uid));
        if (readString(ranked.at(i), "user_id") == uid)
            me = Json{{"rank", rank}, {"score_pct", readInt(ranked.at(i), "score_pct")},
                      {"time_spent", optInt(ranked.at(i), "time_spent").value_or(kWeeklyNoTime)}};
    }
    return simOk(Json{{"participants", qint64(ranked.size())}, {"rows", rows}, {"me", me},
                      {"title", QString(QStringLiteral("Desafio da semana · ") + weeklyTrackLabel(*challenge))}});
}

// Resumes the student's room or creates one. The refusals all come before the first room row is
// written, and the attempt row, which ties the room to the challenge, is written last.
Json weeklyStart(RpcCall &call)
{
    const QString uid = call.requireUser();
    const QString track = readString(call.params, "p_track");
    if (!weeklyTrackKnown(track))
        throw SimRefusal("challenge_unavailable");
    const QDate monday = weeklyMonday(call.now);
    const QString week = monday.toString(Qt::ISODate);
    const auto challenge = weeklyChallengeRow(call.db, monday, track);
    if (!challenge)
        throw SimRefusal("challenge_unavailable");
    // No attempt, or one that never started, falls through to a new room. A completed or abandoned
    // one is refused.
    if (const auto attempt = weeklyAttemptOf(call.db, week, track, uid)) {
        if (attempt->status != QLatin1String("in_progress"))
            throw SimRefusal("weekly_already_done");
        // "Continuar" asks again: the same room.
        return simOk(Json{{"room_id", attempt->roomId}, {"is_solo", true}, {"already", true}, {"focus", Json::array()}});
    }

    // Taken from the stored challenge and not from the constant, so the room agrees with the
    // questions copied into it below.
    const qint64 count = readInt(*challenge, "question_count");
    const bool enem = track == kWeeklyEnem;
    // The room carries its own copy of the settings. One member at most makes it solo, and the
    // alternatives are not shuffled, so students see the same questions in the same form.
    Json config{{"simulation_type", enem ? kWeeklyEnem : kWeeklyOlympiad},
                {"mode", "weekly"},
                {"title", QString(QStringLiteral("Desafio da semana · ") + weeklyTrackLabel(*challenge))},
                {"question_count", count},
                {"duration_seconds", readInt(*challenge, "duration_seconds")},
                {"max_members", 1},
                {"show_progress", true},
                {"shuffle_alternatives", false},
                {"order", "progressive"},
                {"week_start", week},
                {"weekly_track", track}};
    // Only the olympiad track has an olympiad; for ENEM the two keys are left out of the config.
    if (!enem) {
        config["olympiad_id"] = readString(*challenge, "olympiad_id");
        config["olympiad_name"] = readString(*challenge, "olympiad_name");
    }
    // Made here because the member, question and attempt rows below all refer to it.
    const QString roomId = simUuid();
    const QString code = simRoomCode(call.db, 1);
    // The student is the host, and the member count is written as 1 at once to match the single
    // member row inserted next. The room starts as "waiting" and gets its expiry from the same
    // instant as its creation time.
    call.db.exec(QStringLiteral("INSERT INTO simulation_rooms(id, host_id, code, title, status, max_members, current_members_count, "
                                "expires_at, created_at, simulation_config) VALUES (?, ?, ?, ?, 'waiting', 1, 1, ?, ?, ?)"),
                 {roomId, uid, code, readString(config, "title"), timestampText(call.now.addSecs(kSimWaitingSecs)),
                  timestampText(call.now), toJsonText(config)});
    call.db.exec(QStringLiteral("INSERT INTO simulation_room_members(id, room_id, user_id, status, joined_at) VALUES (?, ?, ?, 'waiting', ?)"),
                 {simUuid(), roomId, uid, timestampText(call.now)});
    // Numbering starts at 1 and follows the stored array, which was sorted easiest first at the
    // draw.
    qint64 order = 1;
    for (const Json &q : parseJson(readString(*challenge, "questions")).value_or(Json::array())) {
        const Json item = q.value("item", Json::object());
        // The questions are copied into the room, with the right answer in correct_id next to the
        // payload, so the room does not read the weekly table for them.
        call.db.exec(QStringLiteral("INSERT INTO simulation_room_questions(room_id, question_order, source, question_id, correct_id, "
                                    "payload) VALUES (?, ?, ?, ?, ?, ?)"),
                     {roomId, order++, enem ? kWeeklyEnem : kWeeklyOlympiad, readString(item, "id"), readString(q, "correct"),
                      toJsonText(item)});
    }
    // A lobby that closed before the start left an attempt that does not count.
    call.db.exec(QStringLiteral("INSERT INTO simulation_weekly_attempts(week_start, track, user_id, room_id, created_at) VALUES "
                                "(?, ?, ?, ?, ?) ON CONFLICT(week_start, track, user_id) DO UPDATE SET room_id = excluded.room_id, "
                                "created_at = excluded.created_at"),
                 {week, track, uid, roomId, timestampText(call.now)});
    // Same shape as the reply for a resumed room, plus the code, which only a new room's reply
    // carries; "already" tells the two apart.
    return simOk(Json{{"room_id", roomId}, {"code", simCodeJson(code)}, {"is_solo", true}, {"already", false}, {"focus", Json::array()}});
}

} // namespace

// Declares the two tables and the three procedures to the catalogue. The column names must match
// the SQL above, which spells them out as text.
void registerSimulationWeeklyRpc(ApiCatalogue &catalogue)
{
    TableSpec challenges;
    challenges.name = QStringLiteral("simulation_weekly_challenges");
    challenges.columns = {col::text(QStringLiteral("week_start")).notNull(), col::text(QStringLiteral("track")).notNull(),
                          col::text(QStringLiteral("olympiad_id")), col::text(QStringLiteral("olympiad_name")),
                          col::integer(QStringLiteral("question_count")).notNull(),
                          col::integer(QStringLiteral("duration_seconds")).notNull(),
                          col::json(QStringLiteral("questions")).notNull()};
    // One challenge per week and track, the pair weeklyChallengeRow looks up.
    challenges.primaryKey = {QStringLiteral("week_start"), QStringLiteral("track")};
    // The right answers are in it.
    challenges.policy = TablePolicy::closed();
    catalogue.addTable(challenges);

    TableSpec attempts;
    attempts.name = QStringLiteral("simulation_weekly_attempts");
    attempts.columns = {col::text(QStringLiteral("week_start")).notNull(), col::text(QStringLiteral("track")).notNull(),
                        col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("room_id")).notNull(),
                        col::timestamp(QStringLiteral("created_at")).notNull()};
    // One attempt per student and challenge. The upsert in weeklyStart names these same three
    // columns as its conflict target, so the two must change together.
    attempts.primaryKey = {QStringLiteral("week_start"), QStringLiteral("track"), QStringLiteral("user_id")};
    attempts.policy = TablePolicy::closed();
    catalogue.addTable(attempts);

    const QString track = QStringLiteral("p_track");
    // Takes no parameters, as it goes through both tracks itself.
    catalogue.addProcedure(QStringLiteral("get_weekly_challenges"), {}, simProcedure(weeklyChallenges));
    // p_limit is marked false, unlike p_track, and weeklyRanking has a default for it.
    catalogue.addProcedure(QStringLiteral("get_weekly_challenge_ranking"), {{track}, {QStringLiteral("p_limit"), false}},
                           simProcedure(weeklyRanking));
    catalogue.addProcedure(QStringLiteral("start_weekly_challenge"), {{track}}, simProcedure(weeklyStart));
}

} // namespace kelvra::backend
