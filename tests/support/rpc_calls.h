#pragma once
// Raw procedure calls as the signed-in student, and the local backend's failure control,
// for tests that drive the backend beside the application's services.

#include "core/supabase/supabase_backend.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"

namespace kelvra::test {

// A procedure's raw reply as the signed-in student; null (and a failed check) on error.
inline Json callRpc(const QString &name, const Json &params)
{
    auto r = runTask(SupabaseBackend::client().rpc(name, params));
    if (!r.finished() || r.failed())
        return Json{{"__error", r.error()}};
    return r.value();
}

// The next count calls to path answer status with body (or raw text instead).
inline bool failNext(LocalSession &session, const QString &path, int status, const Json &body, int count = 1)
{
    Json control{{"path", path}, {"count", count}, {"status", status}};
    if (body.is_string())
        control["raw"] = body;
    else if (!body.is_null())
        control["body"] = body;
    return callControl(session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), control).status < 300;
}

} // namespace kelvra::test
