#pragma once
// The session world of the user-core tests: a local backend with its request log, the
// stores in a temporary folder, and students signed up and settled in (the session
// guard has loaded their profile and streak).

#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/avatar/avatar_cache_service.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/request_log.h"

#include <QTest>
#include <memory>

namespace kelvra::test {

class UserWorld {
public:
    bool start()
    {
        AvatarCacheService::instance().resetForTests();
        if (!m_session.start())
            return false;
        m_log = std::make_unique<RequestLog>(m_session.backend());
        return kelvra::test::waitUntil([] { return authGuardProvider().isInitialized(); }, 5000);
    }

    void stop()
    {
        if (!m_log) // never started
            return;
        (void)m_session.control(QStringLiteral("latency"), Json::object(), "DELETE");
        (void)m_session.control(QStringLiteral("failures"), Json::object(), "DELETE");
        m_log.reset();
        m_session.stop();
        AvatarCacheService::instance().resetForTests();
    }

    [[nodiscard]] LocalSession &session() { return m_session; }
    [[nodiscard]] RequestLog &log() { return *m_log; }
    [[nodiscard]] const QString &error() const { return m_session.error(); }

    // A new student, signed in once the guard has prepared the session; empty on failure.
    QString signUp(const char *name)
    {
        const QString uid = m_session.signUp(LocalSession::email(name));
        if (uid.isEmpty() || !kelvra::test::waitUntil([] { return authGuardProvider().isLoggedIn(); }, 10000))
            return {};
        return uid;
    }

    bool signIn(const char *name)
    {
        return m_session.signIn(LocalSession::email(name))
            && kelvra::test::waitUntil([] { return authGuardProvider().isLoggedIn(); }, 10000);
    }

    bool signOut()
    {
        return m_session.signOut() && kelvra::test::waitUntil([] { return !authGuardProvider().isLoggedIn(); }, 10000);
    }

    // The next count calls of a backend path answer status (503: the backend unreachable).
    bool failNext(const QString &path, int count = 1, int status = 503)
    {
        return m_session.control(QStringLiteral("failures"), Json{{"path", path}, {"count", count}, {"status", status}},
                                 "POST")
            == 204;
    }

    bool delay(const QString &path, int ms)
    {
        return m_session.control(QStringLiteral("latency"), Json{{"path", path}, {"ms", ms}}) == 204;
    }

private:
    LocalSession m_session;
    std::unique_ptr<RequestLog> m_log;
};

} // namespace kelvra::test
