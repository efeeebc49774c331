#pragma once
// What the local AI tutor reads for one turn: the request's own parts (message, history,
// quality, pictures, the first name of the app context's profile, the previous summary)
// and, from the host's tables, the caller's rows only: the week's answers and accuracy,
// streak and XP, the weakest subjects, the week's focus sessions, the heaviest cycle
// group, the permissions granted for good, the attached bank questions and, for a draft,
// the questions of the subject the message names.

#include "local_backend/services/ai_chat_script.h"

#include <QDateTime>

namespace kelvra::backend {

class Database;

// userConfig: the caller's stored {"flLogEnabled", "grantedPermissions"}; the context is
// read only when both it and the request allow it. figuresBase: where the attached
// questions' figures are served.
[[nodiscard]] AiTurnInput readAiTurnInput(Database &db, const QDateTime &now, const QString &uid, const Json &body,
                                          const Json &userConfig, const QString &figuresBase);

} // namespace kelvra::backend
