#pragma once
// What the simulation procedures share across their rpc files: the refusal and reply
// forms, the room as the procedures read it, question picking, hand-in and scoring, and
// the sweep that moves rooms along the server clock. Defined in simulations_rpc.cpp.

#include "local_backend/server/api_catalogue.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace kelvra::backend {

inline constexpr int kSimMaxQuestions = 90;
inline constexpr qint64 kSimWaitingSecs = 30 * 60;
inline constexpr qint64 kSimCountdownSecs = 10;
inline constexpr qint64 kSimSoloCountdownSecs = 3;
// Answers are still taken this long after the deadline (late saves on a slow network).
inline constexpr qint64 kSimGraceSecs = 30;
inline constexpr int kSimMaxActiveRooms = 3;
inline constexpr int kSimWrongCodeLimit = 5;
inline constexpr qint64 kSimWrongCodeWindowSecs = 10 * 60;
// Answers from other rooms a question needs before its share of right answers counts.
inline constexpr qint64 kSimMinSample = 5;
// No 0/O, 1/I/L: a code read aloud or copied by hand stays unambiguous.
inline constexpr char kSimCodeAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

// A business refusal: simProcedure answers it as 200 {"success": false, "error": code}
// and undoes what the procedure wrote before it.
class SimRefusal : public std::runtime_error {
public:
    explicit SimRefusal(const char *code) : std::runtime_error(code) {}
};

// The success form: body with "success": true.
[[nodiscard]] Json simOk(Json body = Json::object());
[[nodiscard]] QString simUuid();
// The procedure's body run after the sweep, in a savepoint of its own.
[[nodiscard]] RpcHandler simProcedure(Json (*body)(RpcCall &));

struct SimRoom {
    Json row;
    Json config;
    QString id;
    QString hostId;
    QString status;
    qint64 maxMembers = 1;
};

[[nodiscard]] std::optional<SimRoom> simLoadRoom(Database &db, const QString &roomId);
// "room_not_found" when there is none.
[[nodiscard]] SimRoom simRequireRoom(Database &db, const QString &roomId);
// The room of p_room_id whose member (not kicked) the caller is, else "not_member".
[[nodiscard]] SimRoom simMemberRoom(RpcCall &call, const QString &uid);
[[nodiscard]] std::optional<Json> simMember(Database &db, const QString &roomId, const QString &uid);
[[nodiscard]] bool simIsInRoom(Database &db, const QString &roomId, const QString &uid);
[[nodiscard]] QDateTime simTime(const Json &row, const char *key);
// The Monday of the day's week.
[[nodiscard]] inline QDate simWeekOf(const QDate &day)
{
    return day.addDays(1 - day.dayOfWeek());
}
// started_at plus the duration.
[[nodiscard]] QDateTime simDeadline(const SimRoom &room);

// Refuses a configuration the way create_room does (codes of the room form).
void simValidateConfig(const Json &config);
[[nodiscard]] bool simMessageAllowed(const QString &message);
[[nodiscard]] QString simNewCode(Database &db);
// How many simulations a student finished, that is handed in (each hand-in leaves one
// record), with completed_at in [from, to) when they are given: what the weekly missions
// and the showcase count.
[[nodiscard]] qint64 simHandedInCount(Database &db, const QString &uid, const QString &from = {}, const QString &to = {});
// A room's join code: a new one for a room others may join, none (stored as empty text)
// for a solo room, which nobody joins.
[[nodiscard]] QString simRoomCode(Database &db, qint64 maxMembers);
// A stored code as the replies carry it: null for a room without one.
[[nodiscard]] Json simCodeJson(const QString &code);
// Picks the room's questions from the bank by the configuration ("no_questions_found").
void simPickQuestions(Database &db, const QString &roomId, const Json &config);
// The bank rows of the official exam a configuration names, its whole question set in
// exam order, each in the form question picking reads: "exam_not_found" for no such
// exam, "exam_incomplete" when the bank lacks any of its questions. Defined in
// simulation_catalogue_rpc.cpp.
[[nodiscard]] std::vector<Json> simOfficialExamQuestions(Database &db, const Json &config);
// "already_in_active_simulation" while the user sits an exam that has started and that
// they have not handed in: one running exam at a time. Defined in simulation_practice_rpc.cpp.
void simRefuseWhileInExam(Database &db, const QString &uid);
// A waiting room with its host as first member: {room_id, code, is_solo, already}.
[[nodiscard]] Json simInsertRoom(Database &db, const QString &hostId, const Json &config, const QDateTime &now);

// Whether the room's results are out: it finished (every member handed in, or the
// deadline passed and the sweep handed in for the rest; a solo room at its one hand-in).
// Until then nothing that tells a right answer, a solution or another member's choice
// leaves the server: such replies answer "results_not_ready". A room with hand-ins leaves
// "started" only for "finished" (closing is refused once a room started).
[[nodiscard]] inline bool simResultsReleased(const SimRoom &room)
{
    return room.status == QLatin1String("finished");
}
// "results_not_ready" unless they are.
void simRequireReleased(const SimRoom &room);

void simSweep(Database &db, const QDateTime &now);
// Hands in one member's saved answers: the personal record, the count, the XP.
void simScoreMember(Database &db, const SimRoom &room, const QString &uid, bool timedOut, const QDateTime &at);
void simFinishIfAllIn(Database &db, const SimRoom &room, const QDateTime &now);
// The podium bonus of a finished room: 30, 20 and 10 XP for places 1 to 3 when at least
// three members were ranked, else 0.
[[nodiscard]] qint64 simPlacementXp(qint64 rank, qint64 rankedTotal);
// Rounded half up; 0 without a total.
[[nodiscard]] qint64 simPercent(qint64 correct, qint64 total);
// The room's expected score: the mean of its questions' expectations (their share of right
// answers in other rooms once five students answered them, else 100 - 10 x difficulty).
[[nodiscard]] qint64 simExpectedPct(Database &db, const QString &roomId);
// What the expectation of each of a room's questions rests on, in question order: its
// difficulty (0 to 10, when the question has one) and the answers it had in other rooms'
// handed-in exams, with how many were right. Defined in simulation_stats_rpc.cpp.
struct SimQuestionRating {
    qint64 order = 0;
    std::optional<qint64> difficulty;
    qint64 answered = 0;
    qint64 right = 0;
};
[[nodiscard]] std::vector<SimQuestionRating> simQuestionRatings(Database &db, const QString &roomId);
// By the gain over the expected score: "gold" from +20 points, "silver" from +5, "bronze"
// at it or above, else null.
[[nodiscard]] Json simMedal(qint64 pct, qint64 expectedPct);
[[nodiscard]] QString simDisplayName(Database &db, const QString &uid);
// The question as members see it (no right answer) and the id of its right alternative:
// an olympiad row (id, year, level, stage, question_type, statement, difficulty,
// olympiad_id, correct_alternative_id) or an ENEM row (id, year, discipline, language,
// context, files, alternatives_introduction, alternatives, correct_letter, difficulty).
[[nodiscard]] std::pair<Json, QString> simOlympiadItem(Database &db, const Json &question);
[[nodiscard]] std::pair<Json, QString> simEnemItem(const Json &question);

} // namespace kelvra::backend
