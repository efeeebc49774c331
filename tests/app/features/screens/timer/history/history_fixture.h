/*
 * Signs up a student on the local backend and stores timer sessions for them through the backend's
 * control routes, while a fixed clock holds the time. start() has to succeed first: it fills uid
 * and brings up the session that every later call talks to. Sessions, failures and latency set in
 * between live on the server, so stop() clears the last two while the server still answers, and
 * gives the real clock back last.
 */
#pragma once
// A student with saved focus sessions on the local backend, on a fixed clock: one session
// a day at 12:00 UTC for the last `days` days (every fifth a break), for the history's
// controller and screen tests.

#include "core/db/timer_session_entry.h"
#include "features/screens/timer/services/focus_dashboard_service.h"
#include "core/services/user_activity_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"

#include <QUuid>
#include <memory>

namespace kelvra::test {

// Six hours after the 12:00 session of the same day, so the newest stored session already lies in
// the past.
inline const QDateTime kHistoryNow(QDate(2025, 3, 31), QTime(18, 0), Qt::UTC);

class HistoryWorld {
public:
    bool start()
    {
        // Fixed before the session starts, so the sign-up already runs at kHistoryNow.
        m_clock = std::make_unique<ScopedFixedClock>(kHistoryNow);
        if (!session.start())
            return false;
        uid = session.signUp(LocalSession::email("ana"));
        return !uid.isEmpty();
    }
    void stop()
    {
        // Both services are singletons that outlive a test; without the reset the next one would
        // start with this student's data.
        FocusDashboardService::instance().reset();
        UserActivityService::instance().reset();
        session.control(QStringLiteral("latency"), Json(), "DELETE");
        callControl(session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures"));
        session.stop();
        m_clock.reset();
    }
    // A row stored on the server as an upload would (no rules): its id.
    QString addServerSession(const QString &owner, const QDateTime &start, int seconds, const QString &activity = QStringLiteral("estudo"),
                             const QString &source = QStringLiteral("app"))
    {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        session.control(QStringLiteral("timer_session"), Json{{"user_id", owner}, {"id", id}, {"started_at", start.toString(Qt::ISODate)},
                                                                {"duration_seconds", seconds}, {"activity_type", activity}, {"source", source}});
        return id;
    }
    // Day offsets choose the values: d = 0 is 31 March, 1800 s of treino from app; d = 1 is 1860 s
    // of estudo from web; d = 4 is a 300 s pausa.
    void addDays(const QString &owner, int days)
    {
        for (int d = 0; d < days; ++d)
            addServerSession(owner, QDateTime(kHistoryNow.date().addDays(-d), QTime(12, 0), Qt::UTC), d % 5 == 4 ? 300 : 1800 + 60 * d,
                             d % 5 == 4 ? QStringLiteral("pausa") : (d % 3 ? QStringLiteral("estudo") : QStringLiteral("treino")),
                             d % 7 == 1 ? QStringLiteral("web") : d % 7 == 2 ? QStringLiteral("ext") : QStringLiteral("app"));
    }
    bool failNext(const QString &path, int count, const QByteArray &method = {})
    {
        // An empty method is left out of the body, so the request then names no method at all.
        Json body{{"path", path}, {"count", count}, {"status", 503}};
        if (!method.isEmpty())
            body["method"] = QString::fromLatin1(method);
        return session.control(QStringLiteral("failures"), body, "POST") == 204;
    }
    bool delay(const QString &path, int ms) { return session.control(QStringLiteral("latency"), Json{{"ms", ms}, {"path", path}}) == 204; }
    [[nodiscard]] int requests(const QString &path) const { return int(receivedRequests(session.backend().baseUrl(), path).size()); }

    LocalSession session;
    QString uid;

private:
    std::unique_ptr<ScopedFixedClock> m_clock;
};

inline const QString kDashboardPath = QStringLiteral("/rest/v1/rpc/get_focus_dashboard");
inline const QString kSessionsPath = QStringLiteral("/rest/v1/timer_sessions");

} // namespace kelvra::test
