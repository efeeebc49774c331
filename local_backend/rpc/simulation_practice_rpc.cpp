// Practice rooms and rematches. A practice is a solo room of questions the student has not
// met in a simulation yet, on the topics (tags) they got wrong most: over all their
// handed-in exams ("create_practice_now") or in one room ("create_practice_from_room").
// A rematch opens a new room with an old room's configuration and invites its members.
// Every reply that makes a room names the topics it concentrates on in "focus".

#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/rpc/simulation_rpc_support.h"
#include "local_backend/server/api_catalogue.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace kelvra::backend {

namespace {

// Compared with the number of rows from practiceAnswered, where blanks of handed-in exams count
// too.
constexpr qint64 kPracticeMinAnswered = 5;   // fewer answered questions tell no weak spot
constexpr int kPracticeFocusTags = 3;
// An upper limit: a practice with fewer fresh questions is still created, with a shorter time.
constexpr qint64 kPracticeQuestions = 10;
constexpr qint64 kPracticeSecondsPerQuestion = 120;

// These strings are stored as well as compared: in the source column of room questions and as
// simulation_type in a room's config.
const QString kOlympiadSource = QStringLiteral("olympiad");
const QString kEnemSource = QStringLiteral("enem");

// One question the student met in a handed-in exam.
struct PracticeAnswered {
    QString source;
    QString questionId;
    // Stays false for a blank as well as for a wrong choice.
    bool right = false;
};

// The two banks keep tags differently: ENEM as a JSON array in the question's row, olympiads as
// rows of question_tags. An unknown question yields an empty list, so it adds nothing to the
// tally.
QStringList practiceTagsOf(Database &db, const QString &source, const QString &questionId)
{
    QStringList tags;
    if (source == kEnemSource) {
        // Room questions hold the id as text, while the ENEM table is looked up by number.
        const auto row = db.one(QStringLiteral("SELECT tags FROM enem_questions WHERE id = ?"), {questionId.toLongLong()});
        if (row)
            for (const Json &t : parseJson(readString(*row, "tags")).value_or(Json::array()))
                if (t.is_string())
                    tags << t.get<QString>();
        return tags;
    }
    for (const Json &t : db.rows(QStringLiteral("SELECT name FROM question_tags WHERE question_id = ? ORDER BY position"), {questionId}))
        tags << readString(t, "name");
    return tags;
}

// Every question of the caller's handed-in exams (of one source, or all), a blank counted
// as wrong; optionally of one room only.
std::vector<PracticeAnswered> practiceAnswered(Database &db, const QString &uid, const std::optional<QString> &source,
                                               const std::optional<QString> &roomId)
{
    // The LEFT JOIN keeps questions that have no answer row. Their choice is NULL, and the IS NOT
    // NULL test turns the comparison into 0 instead of NULL, so they come out as wrong.
    QString sql = QStringLiteral("SELECT q.source, q.question_id, (a.choice IS NOT NULL AND a.choice = q.correct_id) AS ok "
                                 "FROM simulation_room_members m JOIN simulation_room_questions q ON q.room_id = m.room_id "
                                 "LEFT JOIN simulation_answers a ON a.room_id = q.room_id AND a.question_order = q.question_order "
                                 "AND a.user_id = m.user_id WHERE m.user_id = ? AND m.submitted_at IS NOT NULL");
    // The arguments are bound by position, so each condition appended below has to push its value
    // at the same moment.
    SqlArgs args{uid};
    if (source) {
        sql += QStringLiteral(" AND q.source = ?");
        args.push_back(*source);
    }
    if (roomId) {
        sql += QStringLiteral(" AND m.room_id = ?");
        args.push_back(*roomId);
    }
    sql += QStringLiteral(" ORDER BY q.room_id, q.question_order");
    std::vector<PracticeAnswered> out;
    for (const Json &r : db.rows(sql, args))
        out.push_back({readString(r, "source"), readString(r, "question_id"), readInt(r, "ok") == 1});
    return out;
}

// The topics with the largest share of wrong answers (more answers first on a tie, then
// by name), at most three; topics answered only right are left out.
QStringList practiceWeakestTags(Database &db, const std::vector<PracticeAnswered> &answered)
{
    // Counts per topic. A question with several tags adds to each of them, and one met in two
    // rooms counts twice.
    struct Tally {
        qint64 seen = 0;
        qint64 wrong = 0;
    };
    QHash<QString, Tally> tally;
    for (const PracticeAnswered &a : answered) {
        for (const QString &tag : practiceTagsOf(db, a.source, a.questionId)) {
            Tally &t = tally[tag];
            ++t.seen;
            t.wrong += a.right ? 0 : 1;
        }
    }
    QStringList tags;
    // Every tag in the tally has been seen at least once, so the cross-multiplication in the sort
    // below never compares a zero denominator.
    for (auto it = tally.cbegin(); it != tally.cend(); ++it)
        if (it->wrong > 0)
            tags << it.key();
    // With 2 wrong of 3 against 3 wrong of 5, the products are 10 and 9, so the first topic leads.
    // With 3 of 6 against 1 of 2 both are 6, and the topic seen 6 times leads. The final
    // comparison by name makes the order total, so the hash's iteration order cannot show in the
    // result. The keys come from the tally itself, so these lookups insert nothing.
    std::sort(tags.begin(), tags.end(), [&](const QString &a, const QString &b) {
        const Tally &x = tally[a];
        const Tally &y = tally[b];
        // x.wrong / x.seen > y.wrong / y.seen, without division.
        if (x.wrong * y.seen != y.wrong * x.seen)
            return x.wrong * y.seen > y.wrong * x.seen;
        if (x.seen != y.seen)
            return x.seen > y.seen;
        return a < b;
    });
    return tags.mid(0, kPracticeFocusTags);
}

// Packs the topics into one JSON text, so a list of any length binds to a single placeholder that
// json_each unpacks in the query.
QString practiceTagList(const QStringList &tags)
{
    Json list = Json::array();
    for (const QString &t : tags)
        list.push_back(t);
    return toJsonText(list);
}

// Questions of those topics the caller has never had in a simulation, easiest first.
std::vector<std::pair<Json, QString>> practiceCandidates(Database &db, const QString &uid, const QString &source,
                                                         const QStringList &tags)
{
    // Covers rooms of any status in which the user has a member row, handed in or not, practice
    // rooms included. Successive practices therefore move on to other questions. It brings two
    // placeholders of its own, which is why uid and source stand between the topic list and the
    // limit in both argument lists below.
    const QString seen = QStringLiteral("SELECT rq.question_id FROM simulation_room_questions rq JOIN simulation_room_members sm "
                                        "ON sm.room_id = rq.room_id WHERE sm.user_id = ? AND rq.source = ?");
    std::vector<std::pair<Json, QString>> out;
    if (source == kEnemSource) {
        // The id is cast to text to compare with the text ids of room questions; an ungraded
        // question sorts as difficulty 5. EXISTS returns a question once even when several of its
        // tags match.
        const auto rows = db.rows(QStringLiteral("SELECT id, year, discipline, language, context, files, alternatives_introduction, "
                                                 "alternatives, correct_letter, difficulty FROM enem_questions e WHERE "
                                                 "correct_letter IS NOT NULL AND EXISTS (SELECT 1 FROM json_each(e.tags) t WHERE "
                                                 "t.value IN (SELECT value FROM json_each(?))) AND CAST(e.id AS TEXT) NOT IN (")
                                      + seen + QStringLiteral(") ORDER BY coalesce(difficulty, 5), id LIMIT ?"),
                                  {practiceTagList(tags), uid, source, kPracticeQuestions});
        for (const Json &q : rows)
            out.push_back(simEnemItem(q));
        return out;
    }
    // The same selection for the olympiad bank, where tags live in their own table. Questions
    // without a correct alternative are left out because they could not be marked.
    const auto rows = db.rows(QStringLiteral("SELECT id, year, level, stage, question_type, statement, difficulty, olympiad_id, "
                                             "correct_alternative_id FROM questions q WHERE correct_alternative_id IS NOT NULL AND "
                                             "EXISTS (SELECT 1 FROM question_tags t WHERE t.question_id = q.id AND t.name IN "
                                             "(SELECT value FROM json_each(?))) AND q.id NOT IN (")
                                  + seen + QStringLiteral(") ORDER BY difficulty, id LIMIT ?"),
                              {practiceTagList(tags), uid, source, kPracticeQuestions});
    for (const Json &q : rows)
        out.push_back(simOlympiadItem(db, q));
    return out;
}

} // namespace

// Blocks on a started room where the caller has neither handed in nor been kicked; a room still
// waiting does not block. It returns nothing and signals by throwing, so callers run it before
// they write. It sits outside the unnamed namespaces so that it can be linked from other source
// files.
void simRefuseWhileInExam(Database &db, const QString &uid)
{
    if (db.one(QStringLiteral("SELECT 1 AS x FROM simulation_room_members m JOIN simulation_rooms r ON r.id = m.room_id WHERE "
                              "m.user_id = ? AND m.status <> 'kicked' AND m.submitted_at IS NULL AND r.status = 'started'"),
               {uid}))
        throw SimRefusal("already_in_active_simulation");
}

namespace {

// Inserts a waiting room hosted by the caller, with its host member row.
void practiceInsertRoom(RpcCall &call, const QString &roomId, const QString &uid, const Json &config)
{
    // The member count of 1 written below stands for the host's own row, so the two inserts belong
    // together. The room code is requested with the same member limit that is stored.
    const qint64 maxMembers = readInt(config, "max_members", 1);
    call.db.exec(QStringLiteral("INSERT INTO simulation_rooms(id, host_id, code, title, status, max_members, current_members_count, "
                                "expires_at, created_at, simulation_config) VALUES (?, ?, ?, ?, 'waiting', ?, 1, ?, ?, ?)"),
                 {roomId, uid, simRoomCode(call.db, maxMembers), readString(config, "title"), maxMembers,
                  timestampText(call.now.addSecs(kSimWaitingSecs)), timestampText(call.now), toJsonText(config)});
    // submitted_at is left unset, so the new room stays out of practiceAnswered until the exam is
    // handed in.
    call.db.exec(QStringLiteral("INSERT INTO simulation_room_members(id, room_id, user_id, status, joined_at) VALUES (?, ?, ?, 'waiting', ?)"),
                 {simUuid(), roomId, uid, timestampText(call.now)});
}

// Starts from an explicit array so that no topics gives [] and not null. The stored config and the
// reply both use it and so name the same topics.
Json practiceFocus(const QStringList &tags)
{
    Json focus = Json::array();
    for (const QString &t : tags)
        focus.push_back(t);
    return focus;
}

// The solo practice room of those topics, or "nothing_to_practice" when no new question
// of them is left.
Json practiceCreate(RpcCall &call, const QString &uid, const QString &source, const QStringList &tags, const QString &title)
{
    // Questions are picked before anything is inserted, so a refusal leaves no empty room behind.
    const auto picked = practiceCandidates(call.db, uid, source, tags);
    if (picked.empty())
        throw SimRefusal("nothing_to_practice");
    // Question count and duration follow what was found, not the limit: 4 questions give 480
    // seconds, the full 10 give 1200.
    const qint64 count = qint64(picked.size());
    const Json config{{"simulation_type", source},
                      {"mode", "practice"},
                      {"title", title},
                      {"question_count", count},
                      {"duration_seconds", count * kPracticeSecondsPerQuestion},
                      {"max_members", 1},
                      {"show_progress", true},
                      {"shuffle_alternatives", false},
                      {"order", "progressive"},
                      {"focus", practiceFocus(tags)}};
    const QString roomId = simUuid();
    practiceInsertRoom(call, roomId, uid, config);
    // Positions start at 1 and keep the order of the candidates. The question's content is stored
    // with the room as payload, and the right answer goes separately into correct_id, the column
    // practiceAnswered later compares choices with.
    qint64 order = 1;
    for (const auto &[item, correct] : picked)
        call.db.exec(QStringLiteral("INSERT INTO simulation_room_questions(room_id, question_order, source, question_id, correct_id, "
                                    "payload) VALUES (?, ?, ?, ?, ?, ?)"),
                     {roomId, order++, source, readString(item, "id"), correct, toJsonText(item)});
    return simOk(Json{{"room_id", roomId}, {"is_solo", true}, {"focus", practiceFocus(tags)}});
}

// Goes from the caller's handed-in answers to one bank, from that bank's answers to the weakest
// topics, and from those to a new room. All refusals come before the first insert.
Json practiceNow(RpcCall &call)
{
    const QString uid = call.requireUser();
    std::optional<QString> source;
    // Leaving the parameter out means both banks; any other value than the two known sources is
    // refused, not ignored.
    if (const auto given = optString(call.params, "p_source")) {
        if (*given != kOlympiadSource && *given != kEnemSource)
            throw SimRefusal("invalid_config");
        source = *given;
    }
    simRefuseWhileInExam(call.db, uid);
    const auto answered = practiceAnswered(call.db, uid, source, std::nullopt);
    if (qint64(answered.size()) < kPracticeMinAnswered)
        throw SimRefusal("not_enough_data");
    // Across both banks the practice takes the one the student answered more of.
    QString chosen = source.value_or(QString());
    // ENEM needs a strict majority. With 3 of 5 answers from ENEM, 6 > 5 picks it; with 3 of 6 the
    // test 6 > 6 fails and the olympiads win the tie.
    if (!source) {
        const auto enem = std::count_if(answered.begin(), answered.end(), [](const PracticeAnswered &a) { return a.source == kEnemSource; });
        chosen = 2 * enem > qint64(answered.size()) ? kEnemSource : kOlympiadSource;
    }
    // Topics are weighed within the chosen bank, since the candidates come from that bank alone.
    // The minimum was checked on the total, so fewer than five answers may remain here.
    std::vector<PracticeAnswered> ofSource;
    std::copy_if(answered.begin(), answered.end(), std::back_inserter(ofSource),
                 [&](const PracticeAnswered &a) { return a.source == chosen; });
    const QStringList tags = practiceWeakestTags(call.db, ofSource);
    // Happens when nothing was answered wrong, or when the wrongly answered questions carry no
    // tags.
    if (tags.isEmpty())
        throw SimRefusal("not_enough_data");
    return practiceCreate(call, uid, chosen, tags, QStringLiteral("Treino dos pontos fracos"));
}

// The room of p_room_id, of which the caller is the host or a member.
SimRoom practiceRoomOf(RpcCall &call, const QString &uid)
{
    SimRoom room = simRequireRoom(call.db, readString(call.params, "p_room_id"));
    if (!simIsInRoom(call.db, room.id, uid))
        throw SimRefusal("not_member");
    return room;
}

// Works on a single room and has no minimum number of answers. The caller must have handed in and
// the room must be finished; the checks run in that order, so the refusal names the first
// condition that is not met.
Json practiceFromRoom(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = practiceRoomOf(call, uid);
    const QString roomId = room.id;
    const auto member = call.db.one(QStringLiteral("SELECT submitted_at FROM simulation_room_members WHERE room_id = ? AND user_id = ?"),
                                    {roomId, uid});
    // Also refuses a caller without a member row, because practiceRoomOf accepts a host as well as
    // a member.
    if (!member || !member->value("submitted_at", Json()).is_string())
        throw SimRefusal("simulation_not_submitted");
    // Handing in is not enough: while the room as a whole is unfinished, no practice is built from
    // its results.
    if (room.status != QLatin1String("finished"))
        throw SimRefusal("results_not_ready");
    simRefuseWhileInExam(call.db, uid);
    const auto answered = practiceAnswered(call.db, uid, std::nullopt, roomId);
    // all_of is true for an empty list, so a room without questions is refused here too.
    if (std::all_of(answered.begin(), answered.end(), [](const PracticeAnswered &a) { return a.right; }))
        throw SimRefusal("nothing_to_practice");
    const QStringList tags = practiceWeakestTags(call.db, answered);
    // There were wrong answers, but none of their questions has a tag to practise.
    if (tags.isEmpty())
        throw SimRefusal("not_enough_data");
    // Any simulation type other than ENEM is treated as olympiad.
    const QString source = readString(room.config, "simulation_type") == kEnemSource ? kEnemSource : kOlympiadSource;
    return practiceCreate(call, uid, source, tags, QStringLiteral("Treino: ") + readString(room.row, "title"));
}

// Requires a finished room for at least two, but does not ask whether the caller handed in. The
// old room is only read.
Json practiceRematch(RpcCall &call)
{
    const QString uid = call.requireUser();
    const SimRoom room = practiceRoomOf(call, uid);
    if (room.maxMembers < 2)
        throw SimRefusal("not_multiplayer");
    if (room.status != QLatin1String("finished"))
        throw SimRefusal("results_not_ready");
    const QString oldId = room.id;
    // The old configuration is passed on unchanged, with the caller's id in place of the old
    // host's, so whoever asks for the rematch opens the new room.
    const QString roomId = readString(simInsertRoom(call.db, uid, room.config, call.now), "room_id");
    // Leaves out the caller and anyone kicked. The others receive an invitation row, not a
    // membership, so they are not in the new room yet.
    for (const Json &m : call.db.rows(QStringLiteral("SELECT DISTINCT user_id FROM simulation_room_members WHERE room_id = ? AND "
                                                     "status <> 'kicked' AND user_id <> ? ORDER BY user_id"),
                                      {oldId, uid}))
        call.db.exec(QStringLiteral("INSERT INTO simulation_room_invites(id, room_id, from_user_id, to_user_id, kind, created_at) "
                                    "VALUES (?, ?, ?, ?, 'rematch', ?)"),
                     {simUuid(), roomId, uid, readString(m, "user_id"), timestampText(call.now)});
    // A rematch has no topics of its own, so focus is an empty array and the reply keeps the same
    // shape as a practice's.
    return simOk(Json{{"room_id", roomId}, {"is_solo", false}, {"focus", Json::array()}});
}

} // namespace

// Declares the invitation table and the three procedures, binding each public name to its handler
// above. The parameter names have to match the keys the handlers read from call.params.
void registerSimulationPracticeRpc(ApiCatalogue &catalogue)
{
    // Invitations to a room, kept by the server ("invite" or "rematch").
    TableSpec invites;
    invites.name = QStringLiteral("simulation_room_invites");
    // practiceRematch inserts no value for dismissed and relies on the default given here; the
    // other columns are NOT NULL without a default and must be supplied.
    invites.columns = {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("room_id")).notNull(),
                       col::text(QStringLiteral("from_user_id")).notNull(), col::text(QStringLiteral("to_user_id")).notNull(),
                       col::text(QStringLiteral("kind")).notNull(), col::timestamp(QStringLiteral("created_at")).notNull(),
                       col::boolean(QStringLiteral("dismissed")).notNull().byDefault(false)};
    invites.primaryKey = {QStringLiteral("id")};
    invites.policy = TablePolicy::closed();
    catalogue.addTable(invites);

    const QString room = QStringLiteral("p_room_id");
    // The false marks p_source as not required, matching practiceNow, which reads it as optional.
    catalogue.addProcedure(QStringLiteral("create_practice_now"), {{QStringLiteral("p_source"), false}},
                           simProcedure(practiceNow));
    catalogue.addProcedure(QStringLiteral("create_practice_from_room"), {{room}}, simProcedure(practiceFromRoom));
    catalogue.addProcedure(QStringLiteral("rematch_room"), {{room}}, simProcedure(practiceRematch));
}

} // namespace kelvra::backend
