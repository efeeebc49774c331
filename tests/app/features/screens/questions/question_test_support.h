#pragma once
// What the question-bank tests share: a signed-in student on an in-process local
// backend with the seeded bank, raw procedure calls, and the backend's failure control.

#include "core/supabase/supabase_backend.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/rpc_calls.h"

#include <QTest>

namespace kelvra::test {

// Signs up (and in) a student; empty on failure.
inline QString newStudent(LocalSession &session, const char *name)
{
    return session.signUp(LocalSession::email(name));
}

inline Json pgError(const char *code, const char *message, const char *details = "")
{
    return Json{{"code", code}, {"message", message}, {"details", details}, {"hint", nullptr}};
}

// Every row of the filtered list for params, paged through at 50 a call.
inline Json allFiltered(Json params)
{
    Json out = Json::array();
    for (qint64 offset = 0;; offset += 50) {
        params["p_limit"] = 50;
        params["p_offset"] = offset;
        const Json page = callRpc(QStringLiteral("get_filtered_questions_by_status"), params);
        if (!page.is_array())
            return page;
        for (const Json &row : page)
            out.push_back(row);
        if (page.size() < 50)
            return out;
    }
}

} // namespace kelvra::test
