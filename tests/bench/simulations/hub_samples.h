#pragma once
// Replies for the hub's weekly challenges, ranking and invitations, shared by the hub's
// renders: each reply's JSON text, in the backend's own form.

namespace kelvra::test {

// Two challenges: the olympiad one done (82 %, 2nd of 14) and the ENEM one not started,
// with three faces on top; ends in three days.
inline const char kHubWeeklyReply[] = R"({"success": true, "ends_at": "%1", "challenges": [
 {"track": "olympiad", "title": "Desafio da semana", "olympiad_name": "OBMEP", "question_count": 10, "duration_seconds": 1800,
  "participants": 14, "my": {"status": "completed", "score_pct": 82, "rank": 2},
  "top": [{"rank": 1, "user_id": "u-larissa", "name": "Larissa", "avatar_config": {"style": "lorelei", "seed": "larissa"}, "score_pct": 90, "time_spent": 745}]},
 {"track": "enem", "title": "Desafio da semana", "question_count": 10, "duration_seconds": 1800, "participants": 9, "my": null,
  "top": [{"rank": 1, "user_id": "u-larissa", "name": "Larissa", "avatar_config": {"style": "lorelei", "seed": "larissa"}, "score_pct": 90, "time_spent": 745},
          {"rank": 2, "user_id": "u-caio", "name": "Caio", "avatar_config": {"style": "lorelei", "seed": "caio"}, "score_pct": 80, "time_spent": 900},
          {"rank": 3, "user_id": "u-yasmin", "name": "Yasmin", "avatar_config": {"style": "lorelei", "seed": "yasmin"}, "score_pct": 70, "time_spent": 1200}]}]})";

inline const char kHubInvitesReply[] = R"({"success": true, "invites": [
 {"room_id": "r-1", "code": "ABC123", "title": "Desafio da Yasmin", "kind": "invite", "from_name": "Yasmin Carvalho",
  "question_count": 15, "duration_seconds": 5400, "members_count": 2, "max_members": 4},
 {"room_id": "r-2", "code": "XYZ789", "title": "Revanche de geometria", "kind": "rematch", "from_name": "Larissa",
  "question_count": 1, "duration_seconds": 1800, "members_count": 2, "max_members": 2}]})";

inline const char kHubRankingReply[] = R"({"success": true, "participants": 14, "rows": [
 {"rank": 1, "user_id": "u-larissa", "name": "Larissa Souza", "avatar_config": {"style": "lorelei", "seed": "larissa"}, "score_pct": 90, "time_spent": 745},
 {"rank": 2, "user_id": "u-caio", "name": "Caio Mendes", "avatar_config": {"style": "lorelei", "seed": "caio"}, "score_pct": 80, "time_spent": 900},
 {"rank": 3, "user_id": "u-yasmin", "name": "Yasmin Carvalho", "avatar_config": {"style": "lorelei", "seed": "yasmin"}, "score_pct": 70, "time_spent": 1200},
 {"rank": 4, "name": "Pedro", "score_pct": 60, "time_spent": 999999}],
 "me": {"rank": 9, "score_pct": 40, "time_spent": 1500}})";

} // namespace kelvra::test
