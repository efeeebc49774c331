#pragma once
// The backend's one judgement of a username, shared by the availability check and the
// saving of the onboarding answers, so a name that one calls free the other accepts.

#include "local_backend/server/database.h"

#include <QString>

namespace kelvra::backend {

enum class UsernameJudgement {
    free,
    invalid,  // breaks the username rule
    reserved,
    taken,    // another student has it, in any letter case
};

// The text as received: blanks around it are dropped and letters lowered first.
[[nodiscard]] QString normalizedUsername(const QString &text);
// For a normalized username; the student's own current name counts as free.
[[nodiscard]] UsernameJudgement judgeUsername(Database &db, const QString &username, const QString &userId);

} // namespace kelvra::backend
