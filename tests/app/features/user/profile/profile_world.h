#pragma once
// What the profile service and controller tests share: a local backend on loopback with
// other students made first and the signed-in student last (the session is theirs), the
// profile held so the services know the own username, and the fixed clock that both the
// application and the backend read.

#include "core/user/services/user_profile_service.h"
#include "platform/async/clock.h"
#include "profile_test_support.h"
#include "support/local_session.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"

#include <QStringList>
#include <memory>

namespace kelvra::test {

struct ProfileWorld {
    LocalSession session;
    std::unique_ptr<ScopedFixedClock> clock;
    QString uid;
    QStringList others; // usernames of the other students, in order
    QHash<QString, QString> ids;

    // The signed-in student is "eu_mesmo"; the others "outro1" … in order.
    bool start(int otherCount = 1)
    {
        clock = std::make_unique<ScopedFixedClock>(profileNow());
        if (!session.start())
            return false;
        for (int i = 1; i <= otherCount; ++i) {
            const QString name = QStringLiteral("outro%1").arg(i);
            const QString id = session.signUp(LocalSession::email(name.toLatin1().constData()));
            if (id.isEmpty() || !describe(id, name))
                return false;
            others << name;
            ids[name] = id;
        }
        uid = session.signUp(LocalSession::email("eu"));
        ids[QStringLiteral("eu_mesmo")] = uid;
        // The sign-in's age sync would put the birth year's bracket back over a test's own.
        return !uid.isEmpty() && LocalSession::waitForTheGuard() && describe(uid, QStringLiteral("eu_mesmo")) && holdProfile();
    }
    bool describe(const QString &id, const QString &username)
    {
        const Json profile{{"user_id", id},      {"username", username}, {"name", QString(QStringLiteral("Aluno ") + username)},
                           {"bio", "Estudando."}, {"birth_month", 1},      {"birth_year", 2000}, {"state_code", "SP"}};
        return session.control(QStringLiteral("user_profile"), profile) == 204;
    }
    bool holdProfile()
    {
        auto r = runTask(UserProfileService::instance().getProfile(true));
        return r.finished() && !r.failed() && r.value().has_value();
    }
    ~ProfileWorld() { session.stop(); }
};

} // namespace kelvra::test
