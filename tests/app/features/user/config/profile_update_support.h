#pragma once
// What the academic-profile tests share: a signed-in student with finished onboarding
// answers on the local backend (the chosen olympiads written in the order given through a
// test control the backend is started with), and a push of the update flow whose result
// is kept.

#include "config_test_support.h"
#include "core/router/app_router.h"
#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <memory>
#include <optional>

namespace kelvra::test {

inline constexpr char kObmepId[] = "1ab92876-6a05-5151-a10d-2dcd9699ec01";
inline constexpr char kMandacaruId[] = "3f1c2b9e-0d4a-5e77-9a61-2b8c4d5e6f01";

// Declares "PUT /__test/chosen_olympiads {"user_id", "ids"}" on the backend about to start.
inline void declareChosenOlympiadsControl(LocalSession &session)
{
    session.beforeStart([](backend::LocalBackend &b) {
        b.catalogue().addTestControl(QStringLiteral("chosen_olympiads"), [](backend::Database &db, const Json &body, const QDateTime &) {
            const QString uid = backend::requiredUserId(body);
            db.exec(QStringLiteral("DELETE FROM user_olympiad_preferences WHERE user_id = ?"), {uid});
            qint64 position = 0;
            for (const Json &id : readArray(body, "ids"))
                db.exec(QStringLiteral("INSERT INTO user_olympiad_preferences(user_id, olympiad_id, position, created_at) "
                                       "VALUES(?, ?, ?, '2026-01-01T00:00:00Z')"),
                        {uid, id.get<QString>(), QVariant(position++)});
            return Json();
        });
    });
}

// A 17-year-old with every answer of the athlete card (state, experience, goals, daily
// time, bio) and those chosen olympiads. Empty on failure.
inline QString studentWithAnswers(LocalSession &session, const char *name, const Json &olympiads)
{
    const QString uid = signedInStudent(session, name, 17,
                                        Json{{"bio", "Gosto de física."},
                                             {"state", "Pará"},
                                             {"state_code", "PA"},
                                             {"experience", "base"},
                                             {"main_goals", Json::array({"medal", "learn"})},
                                             {"daily_time", "30-60"}});
    if (uid.isEmpty())
        return {};
    if (session.control(QStringLiteral("chosen_olympiads"), Json{{"user_id", uid}, {"ids", olympiads}}) != 204)
        return {};
    UserProfileService::instance().clearCache();
    auto profile = runTask(UserProfileService::instance().getProfile(true));
    return profile.finished() && !profile.failed() && profile.value() ? uid : QString();
}

struct PushedResult {
    bool done = false;
    QVariant value;
};

inline QCoro::Task<> pushInto(QString location, QVariant extra, std::shared_ptr<PushedResult> out)
{
    QVariant value = co_await appRouter().push(location, extra);
    out->value = value;
    out->done = true;
}

inline std::shared_ptr<PushedResult> pushKeepingResult(const QString &location, const QVariant &extra = {})
{
    auto out = std::make_shared<PushedResult>();
    fireAndForget(pushInto(location, extra, out), "test push");
    return out;
}

} // namespace kelvra::test
