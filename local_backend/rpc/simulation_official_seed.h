#pragma once
// The whole exams a simulation of mode "official" can take. The embedded backend holds no
// real past exam: what it offers is a model exam written for the bank in an olympiad
// phase's format (count, time, a difficulty rising from the first question to the last),
// its questions filed in the bank with their numbers and labelled as a model. Today that
// is the first phase of OBMEP, level 3: 20 questions in 2 h 30 min.

#include <QtGlobal>

namespace kelvra::backend {

inline constexpr char kObmepModelExamId[] = "obmep-modelo-n3-f1";
inline constexpr qint64 kObmepModelYear = 2026;
inline constexpr qint64 kObmepModelLevel = 3;
inline constexpr qint64 kObmepModelStage = 1;
inline constexpr qint64 kObmepModelQuestions = 20;
inline constexpr qint64 kObmepModelSeconds = 9000;

} // namespace kelvra::backend
