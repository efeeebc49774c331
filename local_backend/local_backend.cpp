#include "local_backend/local_backend.h"

#include "local_backend/rpc/moderation_rules.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/access_keys.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/auth_service.h"
#include "local_backend/server/backend_schema.h"
#include "local_backend/server/change_log.h"
#include "local_backend/server/damaged_data_file.h"
#include "local_backend/server/database.h"
#include "local_backend/server/deferred_response.h"
#include "local_backend/server/http_server.h"
#include "local_backend/server/mail_outbox.h"
#include "local_backend/server/password_hasher.h"
#include "local_backend/server/password_work.h"
#include "local_backend/server/realtime_broadcast_api.h"
#include "local_backend/server/realtime_server.h"
#include "local_backend/server/response_stream.h"
#include "local_backend/server/rest_query.h"
#include "local_backend/server/rest_service.h"
#include "local_backend/server/seeded_image.h"
#include "local_backend/server/server_clock.h"
#include "local_backend/server/signed_request_check.h"
#include "local_backend/server/test_controls.h"
#include "local_backend/services/ai_chat_host.h"
#include "local_backend/services/avatar_image_service.h"
#include "local_backend/services/edge_service.h"
#include "local_backend/services/file_services.h"
#include "local_backend/services/guardian_link_service.h"
#include "local_backend/services/guardian_side_service.h"
#include "local_backend/services/seed_files.h"
#include "local_backend/services/site_pages.h"
#include "platform/json/json_depth.h"

#include <QDebug>
#include <QDir>
#include <QTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <QThreadPool>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace kelvra::backend {

namespace {

// The part of path after prefix, when path is prefix itself or lies below it.
std::optional<QString> below(const QString &path, QLatin1String prefix)
{
    if (path == prefix)
        return QString();
    if (path.startsWith(prefix) && path.size() > prefix.size() && path[prefix.size()] == QLatin1Char('/'))
        return path.mid(prefix.size() + 1);
    return std::nullopt;
}

// JSON nested deeper than anything real: refused before it is parsed, since writing it
// back out (a json column, user metadata) recurses once per level.
constexpr int kMaxJsonDepth = 512;

// How often the backend looks for work that fell due with time.
constexpr int kSweepEveryMs = 1000;
// Requests quiet this long: the database's page cache and the freed memory of what they
// read go back to the system (a session through every page read most of the tables).
constexpr int kReleaseAfterQuietMs = 2000;


// A secret nobody knows, for a backend not given the application's.
QByteArray unknownSecret()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return bytes.toHex();
}

// The edge status document an operator may write by hand, beside the data file; none for a
// backend kept in memory.
QString statusFileBeside(const QString &dataFile)
{
    if (dataFile.isEmpty() || dataFile == QLatin1String(":memory:") || Database::isServerAddress(dataFile))
        return {};
    return QFileInfo(dataFile).absoluteDir().filePath(QString::fromLatin1(kStatusFileName));
}

// Hashing threads give way to the serving thread when both want a core: a read waits no
// longer behind fifty sign-ins, and the sign-ins still get every core nothing else wants.
void yieldToServing()
{
    thread_local const bool lowered = [] {
#if defined(Q_OS_LINUX)
        // Linux keeps a niceness per thread; Qt's thread priorities leave it unchanged.
        (void)setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
#endif
        QThread::currentThread()->setPriority(QThread::LowPriority);
        return true;
    }();
    (void)lowered;
}

HttpResponse restAuthRefusal(AccessKeys::BearerState state)
{
    if (state == AccessKeys::BearerState::Expired)
        return HttpResponse::json(401, restErrorBody(QStringLiteral("PGRST303"), QStringLiteral("JWT expired")));
    return HttpResponse::json(401, restErrorBody(QStringLiteral("PGRST301"), QStringLiteral("JWSError JWSInvalidSignature")));
}

} // namespace

struct LocalBackend::Impl {
    explicit Impl(LocalBackendOptions o)
        : options(std::move(o)), hasher(options.passwordIterations), outbox(db),
          edge(db, clock, catalogue),
          signedCheck(options.signingSecret.isEmpty() ? unknownSecret() : options.signingSecret),
          controls(clock, outbox, {[this](std::optional<Json> d) { edge.setStatusOverride(std::move(d)); },
                                   [this](std::optional<Json> e) { downloads.setEntryOverride(std::move(e)); },
                                   [this] { return realtime ? realtime->dropConnections() : 0; },
                                   [this](bool answer) { answerHeartbeats = answer; if (realtime) realtime->setAnswerHeartbeats(answer); },
                                   [this] { return realtime ? realtime->state() : Json{{"connections", 0}, {"channels", 0}}; },
                                   [this](std::optional<Json> years) { edge.setCalendarOverride(std::move(years)); }})
    {
        // The serving thread keeps a core of its own while sign-ins hash.
        hashing.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        sweepTimer.setInterval(kSweepEveryMs);
        QObject::connect(&sweepTimer, &QTimer::timeout, [this] { runSweeps(); });
        quietRelease.setSingleShot(true);
        quietRelease.setInterval(kReleaseAfterQuietMs);
        QObject::connect(&quietRelease, &QTimer::timeout, [this] { releaseMemory(); });
        registerAllModules(catalogue);
        declaredRevision = catalogue.dataRevision();
        // {"status"?, "no_length"?, "chunk_ms"?, "chunk_bytes"?, "corrupt"?}: how installer
        // files are served; an empty object restores the plain answer.
        catalogue.addTestControl(QStringLiteral("downloads/file"), [this](Database &, const Json &body, const QDateTime &) {
            downloads.setFileBehaviour(DownloadService::fileBehaviourFrom(body));
            return Json::object();
        });
        // {"step_ms", "ping_ms", "slow_ms"}: the AI host's pace; the reply tells the turns open.
        catalogue.addTestControl(QStringLiteral("ai"), [this](Database &, const Json &body, const QDateTime &) {
            AiChatTimings t = aiChat.timings();
            t.stepMs = int(readInt(body, "step_ms", t.stepMs));
            t.pingMs = int(readInt(body, "ping_ms", t.pingMs));
            t.slowMs = int(readInt(body, "slow_ms", t.slowMs));
            aiChat.setTimings(t);
            return Json{{"active_turns", aiChat.activeTurns()}};
        });
        // {"auto_confirm", "mails_per_window", "mail_window_sec"}: sign-up confirmation and
        // the mail rate limit of the running auth service; the reply tells the values.
        catalogue.addTestControl(QStringLiteral("auth_settings"), [this](Database &, const Json &body, const QDateTime &) {
            if (!auth)
                throw RpcError(QStringLiteral("not_started"));
            AuthSettings s = auth->settings();
            s.autoConfirm = readBool(body, "auto_confirm", s.autoConfirm);
            s.mailsPerWindow = int(readInt(body, "mails_per_window", s.mailsPerWindow));
            s.mailWindowSec = int(readInt(body, "mail_window_sec", s.mailWindowSec));
            auth->setSettings(s);
            return Json{{"auto_confirm", s.autoConfirm}, {"mails_per_window", s.mailsPerWindow}, {"mail_window_sec", s.mailWindowSec}};
        });
    }

    LocalBackendOptions options;
    Database db;
    ServerClock clock;
    AccessKeys keys;
    ApiCatalogue catalogue;
    PasswordHasher hasher;
    MailOutbox outbox;
    EdgeService edge;
    SignedRequestCheck signedCheck;
    DownloadService downloads;
    GuardianLinkService guardianLinks{db, clock, outbox};
    GuardianSideService guardianSide{db, clock, outbox};
    TestControls controls;
    AiChatHost aiChat{db, clock, keys, catalogue};
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<RestService> rest;
    std::unique_ptr<RealtimeServer> realtime;
    bool answerHeartbeats = true;
    quint64 declaredRevision = 0;   // the catalogue's as the modules declared it
    QTimer sweepTimer;
    QTimer quietRelease; // restarted by each request served
    HttpServer server;
    // Password hashing, off the serving thread; and the serving's turn, which a stop
    // ends, so that work finishing after it answers nobody.
    QThreadPool hashing;
    quint64 servingTurn = 0;
    int awaitingHashing = 0;
    QUrl base;
    QString error;
    bool dataFileDamaged = false;
    // Listening comes first (the caller learns the address and the key at once); the
    // schema, the seed data and the services follow before the first request is served.
    enum class Started { no, listening, failed, ready };
    Started started = Started::no;

    // The schema and the seed data: built, or for an in-memory database declared as the
    // modules declare it, copied from the last one this process built in the same window.
    void prepareData()
    {
        const QDateTime now = clock.now();
        const bool copyable = db.isInMemory() && catalogue.dataRevision() == declaredRevision;
        const QString key = copyable ? QStringLiteral("%1@%2").arg(declaredRevision).arg(
                                           now.toSecsSinceEpoch() / seeded_image::kWindowSeconds)
                                     : QString();
        if (const auto image = copyable ? seeded_image::find(key) : std::nullopt) {
            db.restoreImage(*image);
            db.transaction([&] { keys.store(db); });
            return;
        }
        db.transaction([&] { catalogue.applySchema(db); });
        catalogue.applySeeds(db, now);
        if (copyable)
            seeded_image::keep(key, db.image());
    }

    bool finishStart()
    {
        if (started == Started::ready)
            return true;
        if (started != Started::listening)
            return false;
        try {
            prepareData();
            catalogue.applyStartSteps(db, base);
            ChangeLog::install(db, catalogue);
        } catch (const DatabaseError &e) {
            error = QStringLiteral("cannot prepare the database: %1").arg(e.message());
            started = Started::failed;
            return false;
        }
        AuthSettings settings;
        settings.autoConfirm = options.autoConfirm;
        settings.signupEnabled = options.signupEnabled;
        settings.accessTokenLifetimeSec = options.accessTokenLifetimeSec;
        settings.mailsPerWindow = options.mailsPerWindow;
        settings.mailWindowSec = options.mailWindowSec;
        outbox.setFolder(options.mailFolder);
        settings.googleAccounts = seed::json(QStringLiteral("google_accounts.json")).value("accounts", Json::array());
        auth = std::make_unique<AuthService>(db, clock, keys, hasher, outbox, settings);
        rest = std::make_unique<RestService>(db, catalogue, clock);
        realtime = std::make_unique<RealtimeServer>(db, catalogue, keys, clock);
        realtime->setAnswerHeartbeats(answerHeartbeats);
        db.setAfterCommit([this] { realtime->publishPending(); });
        auth->setBaseUrl(base);
        rest->setBaseUrl(base);
        started = Started::ready;
        sweepTimer.start();
        // The seed pass read most of the file, and requests read far less of it: its pages
        // go back to the system (glibc keeps freed memory in the thread's arena otherwise).
        releaseMemory();
        return true;
    }

    // A file's cached pages are read again from the disk cache when asked for; an
    // in-memory database has no other copy of them.
    void releaseMemory()
    {
        if (started != Started::ready || db.isInMemory())
            return;
        db.releaseCache();
#if defined(__GLIBC__)
        (void)malloc_trim(0);
#endif
    }

    void servedOne()
    {
        if (started == Started::ready && !db.isInMemory())
            quietRelease.start();
    }

    // Runs the sweeps at the server clock's now; what they commit is published at once.
    void runSweeps()
    {
        if (started != Started::ready)
            return;
        for (const ApiCatalogue::Sweep &sweep : catalogue.sweeps()) {
            try {
                db.transaction([&] { sweep(db, clock.now()); });
            } catch (const DatabaseError &e) {
                qWarning().noquote() << "local backend sweep failed:" << e.message();
            }
        }
        if (realtime)
            realtime->publishPending();
    }

    // The request with the hashing it needs done ahead, or nothing to do ahead.
    PasswordWork passwordWorkFor(const HttpRequest &request)
    {
        const auto sub = below(request.path, QLatin1String("/auth/v1"));
        if (!sub || !auth || started != Started::ready || jsonNestedDeeperThan(request.body, kMaxJsonDepth))
            return {};
        if (!AuthService::isOpenRoute(request.method, *sub) && keys.checkApiKey(request, clock.now()) != AccessKeys::KeyState::Valid)
            return {};
        return auth->passwordWork(request, *sub);
    }

    // Serves the request once its hashing is done on a worker thread; the serving thread
    // goes on with other requests meanwhile. Served is told of the reply as it is sent.
    HttpResponse serveAfterHashing(const HttpRequest &request, PasswordWork work, std::function<void(const HttpResponse &)> served)
    {
        auto reply = std::make_shared<DeferredResponse>();
        auto job = std::make_shared<PasswordWork>(std::move(work));
        const quint64 turn = servingTurn;
        const PasswordHasher workerHasher(options.passwordIterations);
        QObject *serving = &server;
        ++awaitingHashing;
        hashing.start([this, serving, job, workerHasher, request, reply, turn, served = std::move(served)] {
            yieldToServing();
            job->run(workerHasher);
            QMetaObject::invokeMethod(serving, [this, job, request, reply, turn, served] {
                if (turn != servingTurn)
                    return; // stopped meanwhile: its connection is gone
                --awaitingHashing;
                hasher.setPrepared(job.get());
                HttpResponse response = finishStart() ? dispatch(request) : notStarted();
                hasher.setPrepared(nullptr);
                served(response);
                reply->resolve(std::move(response));
            }, Qt::QueuedConnection);
        });
        HttpResponse later;
        later.deferred = std::move(reply);
        return later;
    }

    HttpResponse notStarted() const
    {
        return HttpResponse::json(503, Json{{"message", error.toStdString()}});
    }

    HttpResponse dispatch(const HttpRequest &request)
    {
        const QString &path = request.path;
        if (const auto sub = below(path, QLatin1String("/__test"))) {
            if (!options.testControls)
                return serviceError(404, QStringLiteral("Recurso não encontrado."));
            if (below(*sub, QLatin1String("signed")))
                return signedEcho(request);
            if (const TestControlHandler *own = catalogue.testControl(*sub))
                return runTestControl(*own, request);
            HttpResponse handled = controls.handle(request, *sub);
            // A clock moved forward makes due what the timer would have swept by then.
            if (*sub == QLatin1String("clock"))
                runSweeps();
            return handled;
        }
        if (options.testControls)
            controls.record(request);
        HttpResponse response = jsonNestedDeeperThan(request.body, kMaxJsonDepth)
                                    ? areaError(path, 400, QStringLiteral("JSON nested too deeply"))
                                    : route(request);
        // Writes made outside a transaction are committed by now too.
        if (realtime)
            realtime->publishPending();
        if (options.testControls) {
            if (auto injected = controls.takeFailure(request)) {
                if (response.stream)
                    response.stream->clientWentAway(); // never sent
                response = std::move(*injected);
            }
            response.delayMs = controls.latencyFor(request);
        }
        return response;
    }

    // A route of the maker's API in miniature: signed requests are answered with who sent
    // them, anything else with the refusal.
    HttpResponse signedEcho(const HttpRequest &request)
    {
        auto outcome = signedCheck.check(request, keys, clock.now());
        if (auto *refused = std::get_if<HttpResponse>(&outcome))
            return *refused;
        const Caller &caller = std::get<Caller>(outcome);
        return HttpResponse::json(200, Json{{"user_id", caller.userId}, {"method", QString::fromLatin1(request.method)}, {"path", request.path}});
    }

    // The maker's guardian API: a signed request of a signed-in student. A refused
    // session and a refused signature are told apart, so the application can ask for a
    // new sign-in only when that helps.
    HttpResponse guardianRoute(const HttpRequest &request, const QString &sub)
    {
        // The guardian's own routes: the invitation and the sign-in code need no session.
        if (GuardianSideService::isPublicRoute(sub)) {
            if (edge.isFullyDownAt(clock.now()))
                return HttpResponse::json(503, Json{{"error", "maintenance_active"}});
            return guardianSide.handlePublic(request, sub);
        }
        const auto bearer = keys.bearer(request, clock.now());
        if (bearer.state != AccessKeys::BearerState::User)
            return HttpResponse::json(401, Json{{"error", "invalid_session"}});
        // The server keeps its own maintenance answers: only operators pass a
        // whole-application window, whatever the client shows.
        if (edge.isFullyDownAt(clock.now()) && !isMaintenanceOperator(db, bearer.caller.userId))
            return HttpResponse::json(503, Json{{"error", "maintenance_active"}});
        auto outcome = signedCheck.check(request, keys, clock.now());
        if (std::holds_alternative<HttpResponse>(outcome))
            return HttpResponse::json(401, Json{{"error", "invalid_signature"}});
        if (GuardianSideService::isAccountRoute(sub))
            return guardianSide.deleteAccount(request, std::get<Caller>(outcome));
        return guardianLinks.handle(request, std::get<Caller>(outcome), sub);
    }

    // A subsystem's own control: a JSON body in, one transaction, a JSON reply out.
    HttpResponse runTestControl(const TestControlHandler &handler, const HttpRequest &request)
    {
        if (request.method != "PUT" && request.method != "POST")
            return serviceError(405, QStringLiteral("Método não permitido."));
        const auto body = request.body.trimmed().isEmpty() ? std::optional<Json>(Json::object()) : parseJson(request.body);
        if (!body || !body->is_object())
            return serviceError(400, QStringLiteral("Corpo JSON inválido."));
        try {
            Json reply;
            db.transaction([&] { reply = handler(db, *body, clock.now()); });
            return reply.is_null() ? HttpResponse::empty(204) : HttpResponse::json(200, reply);
        } catch (const RpcError &e) {
            return serviceError(e.status(), e.message());
        } catch (const DatabaseError &e) {
            return serviceError(500, e.message());
        }
    }

    HttpResponse route(const HttpRequest &request)
    {
        const QString &path = request.path;
        if (const auto sub = below(path, QLatin1String("/auth/v1"))) {
            if (!AuthService::isOpenRoute(request.method, *sub)) {
                const auto state = keys.checkApiKey(request, clock.now());
                if (state != AccessKeys::KeyState::Valid)
                    return AccessKeys::apiKeyRefusal(state);
            }
            return auth->handle(request, *sub);
        }
        if (const auto sub = below(path, QLatin1String("/rest/v1"))) {
            const auto state = keys.checkApiKey(request, clock.now());
            if (state != AccessKeys::KeyState::Valid)
                return AccessKeys::apiKeyRefusal(state);
            const auto bearer = keys.bearer(request, clock.now());
            if (bearer.state == AccessKeys::BearerState::Invalid || bearer.state == AccessKeys::BearerState::Expired)
                return restAuthRefusal(bearer.state);
            // A suspended account reaches only what its suspended screen needs.
            if (bearer.caller.isSignedIn() && !isOpenToSuspendedAccounts(*sub)
                && isSuspendedAt(db, bearer.caller.userId, clock.now()))
                return HttpResponse::json(403, Json{{"code", "account_suspended"}, {"message", "account_suspended"}});
            return rest->handle(request, bearer.caller, *sub);
        }
        if (below(path, QLatin1String("/realtime/v1"))) {
            // A websocket upgrade with a valid key never gets here (see acceptUpgrade).
            const auto state = keys.checkApiKey(request, clock.now());
            if (state != AccessKeys::KeyState::Valid)
                return AccessKeys::apiKeyRefusal(state);
            if (const auto sub = below(path, QLatin1String(kRealtimeBroadcastPath))) {
                const auto bearer = keys.bearer(request, clock.now());
                if (bearer.state == AccessKeys::BearerState::Invalid || bearer.state == AccessKeys::BearerState::Expired)
                    return HttpResponse::json(401, Json{{"message", bearer.state == AccessKeys::BearerState::Expired ? "Token has expired" : "Invalid token"}});
                if (!realtime)
                    return notStarted();
                return handleBroadcastApi(*realtime, request, bearer.caller, *sub);
            }
            return HttpResponse::json(path == QLatin1String(kRealtimePath) ? 400 : 404,
                                      Json{{"message", "a websocket upgrade is expected at /realtime/v1/websocket"}});
        }
        if (const auto sub = below(path, QLatin1String(kEdgeBasePath)))
            return edge.handle(request, *sub);
        if (const auto sub = below(path, QLatin1String(kDownloadsBasePath)))
            return downloads.handle(request, *sub);
        if (const auto sub = below(path, QLatin1String(kFiguresBasePath)))
            return FigureService::handle(request, *sub);
        if (const auto sub = below(path, QLatin1String(AvatarImageService::kBasePath))) {
            // Portraits are drawn for signed-in students only, as the hosted service does.
            if (keys.bearer(request, clock.now()).state != AccessKeys::BearerState::User)
                return serviceError(401, QStringLiteral("Sessão inválida."));
            return AvatarImageService::handle(request, *sub);
        }
        if (const auto sub = below(path, QLatin1String(kAiBasePath)))
            return aiChat.handle(request, *sub);
        if (const auto sub = below(path, QLatin1String(GuardianLinkService::kBasePath)))
            return guardianRoute(request, *sub);
        if (auto page = SitePages::handle(request, db))
            return std::move(*page);
        return HttpResponse::json(404, Json{{"message", "no Route matched with those values"}});
    }

    bool acceptUpgrade(const HttpRequest &head, QTcpSocket *socket)
    {
        if (!realtime || head.path != QLatin1String(kRealtimePath)
            || keys.checkApiKey(head, clock.now()) != AccessKeys::KeyState::Valid)
            return false;
        realtime->takeConnection(socket);
        return true;
    }
};

LocalBackend::LocalBackend(LocalBackendOptions options, QObject *parent)
    : QObject(parent), d(std::make_unique<Impl>(std::move(options)))
{
}

LocalBackend::~LocalBackend()
{
    stop();
}

ApiCatalogue &LocalBackend::catalogue()
{
    return d->catalogue;
}

bool LocalBackend::start()
{
    return startListening() && finishStart();
}

bool LocalBackend::startListening()
{
    stop();
    d->error.clear();
    d->dataFileDamaged = false;
    QString error;
    const bool ok = [&] {
        if (!d->db.open(d->options.dataFile, &error))
            return false;
        // Damaged pages fail a request much later, as an error no retry helps: they are
        // looked for before the first one (a few milliseconds for a seeded file).
        try {
            if (const QString damage = d->db.damage(); !damage.isEmpty()) {
                error = QStringLiteral("the database %1 is damaged: %2").arg(Database::shownLocation(d->options.dataFile), damage);
                return false;
            }
        } catch (const DatabaseError &e) {
            error = QStringLiteral("the database %1 is damaged: %2").arg(Database::shownLocation(d->options.dataFile), e.message());
            return false;
        }
        if (!d->db.migrate(backendMigrations(), &error))
            return false;
        try {
            d->db.transaction([&] { d->keys.load(d->db, d->clock.now()); });
        } catch (const DatabaseError &e) {
            error = QStringLiteral("cannot prepare the database: %1").arg(e.message());
            return false;
        }
        return true;
    }();
    if (!ok) {
        d->db.close();
        d->error = error;
        d->dataFileDamaged = isDataFileDamage(d->options.dataFile, error);
        return false;
    }

    d->server.setHandler([this, impl = d.get()](const HttpRequest &r) {
        const bool ready = impl->finishStart();
        if (PasswordWork work = ready ? impl->passwordWorkFor(r) : PasswordWork{}; !work.isEmpty())
            return impl->serveAfterHashing(r, std::move(work), [this, r](const HttpResponse &response) {
                Q_EMIT requestServed(r.method, r.path, r.body, response.status);
            });
        HttpResponse response = ready ? impl->dispatch(r) : impl->notStarted();
        impl->servedOne();
        Q_EMIT requestServed(r.method, r.path, r.body, response.status);
        return response;
    });
    const qint64 maxBody = d->options.maxBodyBytes;
    d->server.setBodyLimit([maxBody](const HttpRequest &head) {
        // A chat turn may carry pictures; the AI host checks them itself.
        return below(head.path, QLatin1String(kAiBasePath)) ? std::max(maxBody, AiChatHost::kMaxBodyBytes) : maxBody;
    });
    d->server.setUpgrade([impl = d.get()](const HttpRequest &head, QTcpSocket *socket) {
        return impl->finishStart() && impl->acceptUpgrade(head, socket);
    });
    d->server.setRefusal([](const HttpRequest &head, int status, const QString &reason) { return areaError(head.path, status, reason); });
    if (!d->server.listen(d->options.port)) {
        d->error = QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(d->options.port).arg(d->server.errorString());
        d->db.close();
        return false;
    }
    d->base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(d->server.port()));
    d->downloads.setBaseUrl(serviceUrl(kDownloadsBasePath));
    d->guardianLinks.setBaseUrl(d->base);
    d->guardianSide.setBaseUrl(d->base);
    d->aiChat.setBaseUrl(d->base);
    d->aiChat.setModel(d->options.aiModel, d->options.aiModelFromClient, d->options.aiModelLimits, d->options.aiModelTimers);
    d->edge.setStatusFile(statusFileBeside(d->options.dataFile));
    d->started = Impl::Started::listening;
    return true;
}

bool LocalBackend::finishStart()
{
    if (d->finishStart())
        return true;
    stop();
    return false;
}

void LocalBackend::stop()
{
    // Hashing not begun is dropped, and what runs is waited for; what it then posts
    // belongs to a turn that is over.
    d->hashing.clear();
    d->hashing.waitForDone();
    ++d->servingTurn;
    d->awaitingHashing = 0;
    d->sweepTimer.stop();
    d->quietRelease.stop();
    d->started = Impl::Started::no;
    d->server.refuseConnections();
    d->db.setAfterCommit({});
    d->realtime.reset();
    d->auth.reset();
    d->rest.reset();
    d->db.close();
    d->base = QUrl();
}

bool LocalBackend::dataFileDamaged() const
{
    return d->dataFileDamaged;
}

QUrl LocalBackend::baseUrl() const
{
    return d->base;
}

quint16 LocalBackend::port() const
{
    return d->server.isListening() ? d->server.port() : 0;
}

QString LocalBackend::publishableKey() const
{
    return d->keys.publishableKey();
}

int LocalBackend::requestsAwaitingHashing() const
{
    return d->awaitingHashing;
}

QString LocalBackend::errorString() const
{
    return d->error;
}

QUrl LocalBackend::serviceUrl(const char *path) const
{
    if (d->base.isEmpty())
        return {};
    QUrl u = d->base;
    u.setPath(QString::fromLatin1(path));
    return u;
}

} // namespace kelvra::backend

#include "moc_local_backend.cpp"
