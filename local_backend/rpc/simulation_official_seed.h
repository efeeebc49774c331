#pragma once
// The whole exams a simulation of mode "official" can take. The embedded backend holds no
// real past exam: what it offers is a model exam written for the bank in an olympiad
// phase's format (count, time, a difficulty rising from the first question to the last),
// its questions filed in the bank with their numbers and labelled as a model. Today that
// is the first phase of OBMEP, level 3: 20 questions in 2 h 30 min; and ENEM's two days,
// the first Linguagens (1 to 45, the first five in the foreign language chosen) then
// Ciências Humanas (46 to 90) in 5 h 30 min, the second Ciências da Natureza (91 to 135)
// then Matemática (136 to 180) in 5 h, their items filed in the models' own seed files
// (seed/question_bank/enem/prova-modelo-*.txt) under their ids.

#include <QtGlobal>

namespace kelvra::backend {

inline constexpr char kObmepModelExamId[] = "obmep-modelo-n3-f1";
inline constexpr qint64 kObmepModelYear = 2026;
inline constexpr qint64 kObmepModelLevel = 3;
inline constexpr qint64 kObmepModelStage = 1;
inline constexpr qint64 kObmepModelQuestions = 20;
inline constexpr qint64 kObmepModelSeconds = 9000;

// An ENEM model day: the numbers of its questions and its time. A day is listed only
// when the bank holds it whole (the seed check holds each day's shape).
struct EnemModelDay {
    const char *id;
    qint64 day;
    qint64 first;
    qint64 last;
    qint64 seconds;
};
inline constexpr qint64 kEnemModelYear = 2026;
inline constexpr EnemModelDay kEnemModelDays[] = {
    {"enem-modelo-d1", 1, 1, 90, 5 * 3600 + 30 * 60},
    {"enem-modelo-d2", 2, 91, 180, 5 * 3600},
};

} // namespace kelvra::backend
