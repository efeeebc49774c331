#pragma once
// A student as the Today page meets one after onboarding, on a local backend: a profile
// with a name and a state, a small study cycle with weekday windows, a focus session
// yesterday, the seeded league of other students, the edge calendar; and a wait for both
// of the page's controllers to finish their first load.

#include "core/services/cloudflare_service.h"
#include "core/user/services/user_profile_service.h"
#include "features/pages/today/controllers/dashboard_controller.h"
#include "features/pages/today/controllers/today_controller.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"

namespace kelvra::test {

struct TodayStudent {
    QString uid;
    bool withCycle = true;
};

inline bool seedTodayStudent(LocalSession &session, TodayStudent &student, const char *name = "ana", bool withCycle = true,
                             const QString &displayName = QStringLiteral("Ana Souza"))
{
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    student.uid = session.signUp(LocalSession::email(name));
    student.withCycle = withCycle;
    if (student.uid.isEmpty() || !LocalSession::waitForTheGuard())
        return false;
    if (!session.setProfileColumns(Json{{"name", displayName},
                                        {"username", QString::fromLatin1(name)},
                                        {"state_code", "SP"},
                                        {"state", QStringLiteral("São Paulo")},
                                        {"onboarding_completed", true}}))
        return false;
    if (withCycle && session.control(QStringLiteral("study_cycle_fixture"), Json{{"user_id", student.uid}}) >= 300)
        return false;
    const QString yesterday = Clock::now().toUTC().addDays(-1).toString(Qt::ISODateWithMs);
    if (session.control(QStringLiteral("timer_sessions"),
                        Json{{"user_id", student.uid},
                             {"rows", Json::array({Json{{"started_at", yesterday}, {"duration_seconds", 50 * 60}, {"activity_type", "estudo"}}})}})
        >= 300)
        return false;
    auto profile = runTask(UserProfileService::instance().refresh());
    return profile.finished() && !profile.failed() && profile.value().has_value();
}

// Today's question of the signed-in student, with one right and one wrong alternative.
struct DailyKey {
    QString questionId, right, wrong;
};

inline DailyKey dailyKey(LocalSession &session, const QString &uid)
{
    const Json reply = callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/daily_question"), Json{{"user_id", uid}}).json;
    return {readString(reply, "question_id"), readString(reply, "right"), readString(reply, "wrong")};
}

// The student's ledger rows whose source starts with prefix.
inline int ledgerRows(LocalSession &session, const QString &uid, const QString &prefix)
{
    const Json reply = callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}}).json;
    int n = 0;
    for (const Json &row : readArray(reply, "rows"))
        n += readString(row, "source").startsWith(prefix) ? 1 : 0;
    return n;
}

inline bool waitForToday(const DashboardController *dash, const TodayController *plan, int dashLoads = 1, int planLoads = 1)
{
    return waitUntil([&] { return dash->loadsFinished() >= dashLoads && plan->loadsFinished() >= planLoads; }, 15000);
}

} // namespace kelvra::test
