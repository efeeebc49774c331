#pragma once
// The questions of the official exams a simulation can reproduce whole, seeded apart
// from the question bank's templates: the first phase of OBMEP 2019, level 3 (20
// questions, 2 h 30 min) and both days of ENEM 2023 (90 questions each, 5 h 30 min and
// 5 h; the first five of the first day once per foreign language). A question the bank already holds under the
// same number is left as it is; a missing one is added, so a change of the templates can
// never leave these exams short.

#include "platform/json/json.h"

#include <QDateTime>

namespace kelvra::backend {

class Database;

inline constexpr qint64 kObmepOfficialYear = 2019;
inline constexpr qint64 kObmepOfficialLevel = 3;
inline constexpr qint64 kObmepOfficialStage = 1;
inline constexpr qint64 kObmepOfficialQuestions = 20;
inline constexpr qint64 kObmepOfficialSeconds = 9000;
inline constexpr qint64 kEnemOfficialYear = 2023;
inline constexpr qint64 kEnemDayOneQuestions = 90;
inline constexpr qint64 kEnemDayOneSeconds = 19800;
inline constexpr qint64 kEnemDayTwoQuestions = 90;
inline constexpr qint64 kEnemDayTwoSeconds = 18000;
inline constexpr qint64 kEnemLanguageQuestions = 5;

void seedOfficialExamQuestions(Database &db, const QDateTime &now);

} // namespace kelvra::backend
