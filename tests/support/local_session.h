#pragma once
// A test case's whole session world: a local backend on loopback, the application's
// stores in a temporary folder, the application's backend client over it, and a fresh
// session guard. Per-user services are process-wide, so teardown resets them the way a
// sign-out does. Link the test with app and kelvra_local_backend.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/router/app_router.h"
#include "core/services/account_status_service.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/services/request_signer.h"
#include "local_backend/local_backend.h"
#include "support/coro_test.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <functional>

namespace kelvra::test {

class LocalSession {
public:
    static constexpr char kPassword[] = "senha-forte-42";
    // Whether this installation has already been shown the presentation (most tests
    // start past it; a first run starts before it).
    enum class Presentation { seen, notSeen };

    // False (with a reason in error()) when the backend or the stores cannot start.
    bool start(Presentation presentation = Presentation::seen)
    {
        backend::LocalBackendOptions options;
        options.testControls = true;
        options.passwordIterations = 1000; // fast hashing; the hash itself is not under test
        options.signingSecret = RequestSigner::secret(); // the application's signed requests validate
        if (!m_dataFile.isEmpty())
            options.dataFile = m_dataFile;
        if (m_options)
            m_options(options);
        m_backend = std::make_unique<backend::LocalBackend>(options);
        if (m_beforeStart)
            m_beforeStart(*m_backend);
        if (!m_backend->start())
            return fail(m_backend->errorString());
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        if (auto hive = runTask(HiveDB::instance().init()); !hive.finished() || hive.failed())
            return fail(QStringLiteral("box store: ") + hive.error());
        if (presentation == Presentation::seen)
            AppStorage::settings().setBool(QStringLiteral("presentation_seen"), true);
        backend_client::BackendClientOptions clientOptions; // the session in memory only
        clientOptions.requestTimeout = std::chrono::seconds(5);
        auto client = runTask(SupabaseBackend::initialize({m_backend->baseUrl(), m_backend->publishableKey()}, clientOptions));
        if (!client.finished() || client.failed())
            return fail(QStringLiteral("client: ") + client.error());
        // The edge functions (calendar, news, AI) are served by the same backend, as the
        // host's embedded one serves them.
        CloudflareService::instance().configure({.baseUrl = m_backend->edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        (void)authGuardProvider();
        return true;
    }

    // The application started again on the same folder: the stores read back from their
    // files, a new guard and no router yet (the backend and its session stay).
    bool restartApp()
    {
        resetAppRouterForTests();
        AppStorage::configure(m_dir->path());
        if (auto hive = runTask(HiveDB::instance().init()); !hive.finished() || hive.failed())
            return fail(QStringLiteral("box store: ") + hive.error());
        (void)authGuardProvider();
        return true;
    }

    void stop()
    {
        for (const QString &uid : std::as_const(m_users))
            (void)runTask(AccountDataResets::runSignedOutResets(uid));
        m_users.clear();
        AccountStatusService::instance().clear();
        resetAppRouterForTests();
        SupabaseBackend::resetForTests();
        AppStorage::shutdown();
        m_backend.reset();
        m_dir.reset();
    }

    // The backend keeps its data in this file (seeded on first start, as the host's
    // embedded backend does) instead of in memory. Call before start().
    void useDataFile(const QString &path) { m_dataFile = path; }
    // Runs on the new backend before it starts, to declare more seed rows or procedures
    // (LocalBackend::catalogue). Call before start().
    void beforeStart(std::function<void(backend::LocalBackend &)> step) { m_beforeStart = std::move(step); }
    // Changes the backend's options before start() makes it (the AI host's model).
    void withOptions(std::function<void(backend::LocalBackendOptions &)> change) { m_options = std::move(change); }

    [[nodiscard]] backend::LocalBackend &backend() const { return *m_backend; }
    [[nodiscard]] const QString &error() const { return m_error; }

    static QString email(const char *name) { return QStringLiteral("%1@kelvra.test").arg(QLatin1String(name)); }

    // The new account's id, or empty when the sign-up failed.
    QString signUp(const QString &address)
    {
        AuthService auth;
        auto r = runTask(auth.signUp(address, QString::fromLatin1(kPassword)));
        if (!r.finished() || r.failed() || !r.value().user)
            return {};
        remember(r.value().user->id);
        return r.value().user->id;
    }

    bool signIn(const QString &address)
    {
        AuthService auth;
        auto r = runTask(auth.loginWithEmail(address, QString::fromLatin1(kPassword)));
        if (!r.finished() || r.failed())
            return false;
        remember(r.value().user.id);
        return true;
    }

    bool signOut()
    {
        AuthService auth;
        auto r = runTask(auth.signOut());
        return r.finished() && !r.failed();
    }

    // The guard handles a sign-in or sign-out in the background (a new session's profile,
    // age and guardian status; a sign-out's resets): it runs to its end here, so that none
    // of it lands in the middle of a test, or on the next test's backend. Call it after
    // signUp, signIn or signOut where that background work would meet the test's own.
    static bool waitForTheGuard()
    {
        return kelvra::test::waitUntil([] { return !authGuardProvider().isHandlingAuthEvent(); }, 30000);
    }

    // A test control of the backend (PUT /__test/<name> with body); the reply's status, 0
    // when none came.
    int control(const QString &name, const Json &body, const QByteArray &method = "PUT")
    {
        QNetworkAccessManager net;
        QNetworkRequest request(m_backend->baseUrl().resolved(QUrl(QStringLiteral("/__test/") + name)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        QNetworkReply *reply = net.sendCustomRequest(request, method, toJsonBytes(body));
        // A bound, not a wait: some controls seed a lot (the league's students), which takes
        // seconds under the sanitizers.
        (void)kelvra::test::waitUntil([reply] { return reply->isFinished(); }, 30000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    }
    // Columns of the signed-in student's profile row that the student cannot write
    // (onboarding, XP: "xp" alone also sets its level).
    bool setProfileColumns(Json columns)
    {
        columns["user_id"] = SupabaseBackend::currentUserId();
        return control(QStringLiteral("user_profile"), columns) == 204;
    }
    // The server's clock (ISO-8601 UTC).
    bool setServerClock(const QString &now)
    {
        return control(QStringLiteral("clock"), Json{{"now", now}}) == 200;
    }

    // Users whose per-user state teardown must clear (accounts made outside signUp).
    void remember(const QString &uid) { m_users << uid; }

private:
    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    std::unique_ptr<backend::LocalBackend> m_backend;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_users;
    QString m_error;
    QString m_dataFile;
    std::function<void(backend::LocalBackend &)> m_beforeStart;
    std::function<void(backend::LocalBackendOptions &)> m_options;
};

} // namespace kelvra::test
