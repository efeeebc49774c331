#pragma once
// What the practice and rematch procedures share with the room procedures of
// simulations_rpc.cpp, where these are defined: the reply form and its refusals, ids and
// join codes, the question picking of a configuration and the members' form of a question.

#include "local_backend/server/api_catalogue.h"
#include "platform/json/json.h"

#include <QString>
#include <utility>

namespace kelvra::backend::simrpc {

// {"success": true} with the body's keys.
[[nodiscard]] Json ok(Json body);
// Ends the procedure with {"success": false, "error": code} (through procedure()).
[[noreturn]] void refuse(const char *code);
[[nodiscard]] QString newId();
[[nodiscard]] QString newRoomCode(Database &db);
// Host or a member who was not removed.
[[nodiscard]] bool isInRoom(Database &db, const QString &roomId, const QString &uid);
// Picks and stores the room's questions for a room configuration ("no_questions_found").
void pickQuestions(Database &db, const QString &roomId, const Json &config);
// The question as members see it and the id of its right alternative: an olympiad row
// (id, year, level, stage, question_type, statement, difficulty, olympiad_id,
// correct_alternative_id) or an ENEM row (id, year, discipline, language, context, files,
// alternatives_introduction, alternatives, correct_letter, difficulty).
[[nodiscard]] std::pair<Json, QString> olympiadItem(Database &db, const Json &question);
[[nodiscard]] std::pair<Json, QString> enemItem(const Json &question);
// A procedure body run after the sweep of rooms past their time, its refusals answered
// in the reply form.
[[nodiscard]] RpcHandler procedure(Json (*body)(RpcCall &));

} // namespace kelvra::backend::simrpc
