#pragma once
// What the ranking and league tests share: a local backend on loopback with rivals whose
// XP is credited at fixed instants, the signed-in student last (the session is theirs),
// and the fixed clock that both the application and the backend read.

#include "core/user/services/user_profile_service.h"
#include "platform/async/clock.h"
#include "support/local_session.h"
#include "support/request_log.h"

#include <QStringList>
#include <memory>

namespace kelvra::test {

// Wednesday 2026-03-11, 12:00 in Brasília.
inline QDateTime ligaNow()
{
    return QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC);
}

struct LigaWorld {
    LocalSession session;
    std::unique_ptr<ScopedFixedClock> clock;
    QString uid;
    QStringList rivals; // their ids, strongest first

    // rivalXp: each rival's XP this week, in order; the student's own XP and state.
    bool start(const std::vector<qint64> &rivalXp, qint64 ownXp, const QString &state)
    {
        clock = std::make_unique<ScopedFixedClock>(ligaNow());
        if (!session.start())
            return false;
        for (size_t i = 0; i < rivalXp.size(); ++i) {
            const QString id = session.signUp(LocalSession::email(QStringLiteral("rival%1").arg(i).toLatin1().constData()));
            if (id.isEmpty() || !credit(id, rivalXp[i], QStringLiteral("rival%1").arg(i), QStringLiteral("SP")))
                return false;
            rivals << id;
        }
        uid = session.signUp(LocalSession::email("estudante"));
        return !uid.isEmpty() && credit(uid, ownXp, QStringLiteral("estudante"), state);
    }
    bool credit(const QString &id, qint64 xp, const QString &username, const QString &state)
    {
        Json profile{{"user_id", id}, {"username", username}, {"name", username}, {"birth_month", 1}, {"birth_year", 2000}};
        profile["state_code"] = state.isEmpty() ? Json(nullptr) : Json(state);
        return session.control(QStringLiteral("user_profile"), profile) == 204 && addXp(id, xp);
    }
    bool addXp(const QString &id, qint64 xp)
    {
        return xp <= 0 || session.control(QStringLiteral("league_xp"), Json{{"user_id", id}, {"amount", xp}}) == 200;
    }
    // Loads the profile, so the services find the student's state where they look first.
    bool holdProfile()
    {
        auto r = runTask(UserProfileService::instance().getProfile(true));
        return r.finished() && !r.failed() && r.value().has_value();
    }
    ~LigaWorld() { session.stop(); }
};

} // namespace kelvra::test
