#pragma once
// The members' form of a bank question, shared by the practice procedures with the room
// procedures of simulations_rpc.cpp, where these are defined.

#include "local_backend/server/api_catalogue.h"
#include "platform/json/json.h"

#include <QString>
#include <utility>

namespace kelvra::backend::simrpc {

// The question as members see it and the id of its right alternative: an olympiad row
// (id, year, level, stage, question_type, statement, difficulty, olympiad_id,
// correct_alternative_id) or an ENEM row (id, year, discipline, language, context, files,
// alternatives_introduction, alternatives, correct_letter, difficulty).
[[nodiscard]] std::pair<Json, QString> olympiadItem(Database &db, const Json &question);
[[nodiscard]] std::pair<Json, QString> enemItem(const Json &question);

} // namespace kelvra::backend::simrpc
