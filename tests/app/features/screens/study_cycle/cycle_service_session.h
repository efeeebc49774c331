#pragma once
// The cycle service tests' world: the application's session over an in-process local
// backend (tests/support/local_session.h) on a fixed clock, one signed-up student with the
// engine's small fixture (one group of 3 subjects × 4 topics, weekday evening windows),
// and the log of every request the backend answered. The engine serves the library's
// install, publish, status, search and item procedures itself; these tests replace them
// with stand-ins of fixed replies (item "ciclo-1", a page with a malformed entry), which
// their parameter and refresh checks rely on. start(…, false) keeps the engine's own.

#include "core/services/notification_bootstrap_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/screens/study_cycle/services/study_cycle_exception.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "local_backend/server/api_catalogue.h"
#include "platform/backend_client/backend_error.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/request_log.h"

#include <QTest>
#include <memory>

namespace kelvra::test {

// What a task ended with: "ok", "cycle:<code>", "backend:<code>" or "error".
inline QCoro::Task<QString> outcomeOf(QCoro::Task<> task)
{
    try {
        co_await task;
        co_return QStringLiteral("ok");
    } catch (const StudyCycleException &e) {
        co_return QStringLiteral("cycle:") + e.code();
    } catch (const backend_client::BackendError &e) {
        co_return QStringLiteral("backend:") + e.code();
    } catch (...) {
        co_return QStringLiteral("error");
    }
}

template<typename T>
QCoro::Task<> discard(QCoro::Task<T> task)
{
    (void)co_await task;
}

class CycleServiceSession {
public:
    // Tuesday 2 June 2026, 23:30 in Brasília: half an hour before the study day turns.
    static QDateTime startTime() { return QDateTime(QDate(2026, 6, 3), QTime(2, 30), Qt::UTC); }

    // libraryStandIns: the library's procedures answer fixed replies instead of the engine's.
    bool start(bool withFixture = true, bool libraryStandIns = true)
    {
        Clock::setFixed(startTime());
        if (libraryStandIns)
            m_session.beforeStart([](backend::LocalBackend &backend) { declareLibraryStandIns(backend.catalogue()); });
        if (!m_session.start())
            return false;
        m_log = std::make_unique<RequestLog>(m_session.backend());
        // The reminders' sync on sign-in would read the cycle in the background.
        AppStorage::settings().setBool(QStringLiteral("config_notifications_enabled"), false);
        // The guard prepares the new session in the background (profile, age, guardian
        // status, then the reminders' sync): it runs to its end here, so that none of it
        // lands in the middle of a test, or after it on the next test's backend.
        bool prepared = false;
        const QMetaObject::Connection seen = QObject::connect(&authGuardProvider(), &AuthGuardProvider::changed, [&] {
            prepared = prepared || authGuardProvider().isLoggedIn();
        });
        m_uid = m_session.signUp(LocalSession::email("ciclista"));
        const bool settled = !m_uid.isEmpty() && waitUntil([&] {
            return prepared && NotificationBootstrapService::savedState().has_value();
        }, 30000);
        QObject::disconnect(seen);
        if (!settled)
            return false;
        if (withFixture && !buildFixture(QStringLiteral("small")))
            return false;
        m_log->clear();
        return true;
    }

    void stop()
    {
        control(QStringLiteral("latency"), Json(), "DELETE");
        m_log.reset();
        m_session.stop();
        Clock::reset();
    }

    bool buildFixture(const QString &preset)
    {
        return callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                           Json{{"user_id", m_uid}, {"preset", preset}})
                   .status
            == 200;
    }

    // Holds back the replies of one procedure (wall-clock milliseconds on the backend).
    bool delayProcedure(const QString &name, int ms)
    {
        return control(QStringLiteral("latency"), Json{{"ms", ms}, {"path", QString(QStringLiteral("/rest/v1/rpc/") + name)}}) < 300;
    }

    int control(const QString &name, const Json &body, const QByteArray &method = "PUT")
    {
        return callControl(m_session.backend().baseUrl(), method, QStringLiteral("/__test/") + name, body).status;
    }

    [[nodiscard]] LocalSession &session() { return m_session; }
    [[nodiscard]] RequestLog &log() { return *m_log; }
    [[nodiscard]] const QString &uid() const { return m_uid; }
    [[nodiscard]] static StudyCycleService &service() { return StudyCycleService::instance(); }

    // Procedure names (the part after "/rest/v1/rpc/", or the table) in the order served.
    [[nodiscard]] QStringList served() const
    {
        QStringList out;
        for (const RequestLog::Entry &e : m_log->entries())
            out << e.path.section(QLatin1Char('/'), -1);
        return out;
    }

private:
    static void declareLibraryStandIns(backend::ApiCatalogue &catalogue)
    {
        auto optional = [](std::initializer_list<const char *> names) {
            std::vector<backend::RpcParam> params;
            for (const char *n : names)
                params.push_back({QString::fromLatin1(n), false});
            return params;
        };
        auto reply = [](Json answer) {
            return [answer](backend::RpcCall &call) -> Json {
                (void)call.requireUser();
                return answer;
            };
        };
        catalogue.addProcedure(QStringLiteral("install_study_cycle_library_item"),
                               optional({"p_id", "p_label", "p_difficulties", "p_known", "p_apply_routine"}),
                               reply(Json{{"group_id", "grupo-da-biblioteca"}}));
        catalogue.addProcedure(QStringLiteral("submit_study_cycle_library_item"),
                               optional({"p_file", "p_title", "p_description", "p_category", "p_tags", "p_include_routine",
                                         "p_item_id", "p_source_group_id"}),
                               reply(Json{{"status", "pending"}}));
        catalogue.addProcedure(QStringLiteral("set_study_cycle_library_status"), optional({"p_id", "p_status", "p_note"}),
                               reply(Json()));
        catalogue.addProcedure(QStringLiteral("search_study_cycle_library"),
                               optional({"p_query", "p_category", "p_tag", "p_verified_only", "p_sort", "p_offset", "p_limit"}),
                               reply(Json{{"items", Json::array({Json{{"id", "ciclo-1"}, {"title", "ENEM em 20 semanas"}}, 7})},
                                          {"has_more", true},
                                          {"categories", Json{{"enem", 3}, {"marte", 2}}}}));
        catalogue.addProcedure(QStringLiteral("get_study_cycle_library_item"), optional({"p_id"}),
                               reply(Json{{"id", "ciclo-1"}, {"title", "ENEM em 20 semanas"}, {"can_manage", true}}));
    }

    LocalSession m_session;
    std::unique_ptr<RequestLog> m_log;
    QString m_uid;
};

} // namespace kelvra::test
