#pragma once
// What the server checks and credits when a student's timer session is written (REST
// upserts of "timer_sessions", one row or a list, merged on the id). Every rule refuses
// the whole write with P0001 and a Portuguese message holding one key word the app reads
// (conflito, 30 dias, ainda não terminou, 16 horas, pausas não podem, 2 horas, 5 minutos,
// 1 minuto, atividade, tag, notas), all on the server's clock and Brasília study days.
//
// The first write of an id credits it once, whatever follows (a re-send, an edit): a focus
// session earns XP by the timer's rule (the day's credit stops at 16 hours; the first 3
// hours 1 XP a minute, the rest 1 XP every two minutes) through creditXp, and a session
// linked to a cycle topic adds its seconds to that topic's week and its block. The credit
// is kept per session in the closed table "timer_session_credits", and its sum per student
// and day in "timer_credit_days".

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>

namespace kelvra::backend {

class ApiCatalogue;
class Database;
struct Caller;

namespace focus {

inline constexpr qint64 kDayCreditCapSeconds = 57'600; // 16 hours
inline constexpr qint64 kFullRateSeconds = 10'800;     // 3 hours at 1 XP a minute

// The XP of seconds of focus when creditedToday seconds of the day were credited before.
[[nodiscard]] qint64 focusXpFor(qint64 seconds, qint64 creditedToday);

// The table's write hook: the rules, then the first write's credit.
void checkAndCreditSession(Database &db, const Caller &caller, const Json &row, const QDateTime &now);

void registerTimerSessionCredits(ApiCatalogue &catalogue);

} // namespace focus
} // namespace kelvra::backend
