#pragma once
// The local backend started in-process: the same HTTP protocols as the hosted backend
// and the maker's services, on a loopback port. Tests start one per test case or suite;
// the host starts one for the embedded default.
//
// Paths under baseUrl() (what a build configuration points at):
//   /auth/v1/...                           the hosted backend's auth (GoTrue protocol)
//   /rest/v1/<table>, /rest/v1/rpc/<name>  tables and remote procedures (PostgREST)
//   /edge                                  edge data service: /status, /olympiads,
//                                          /calendar?year=, /simulations/preview?code=
//   /downloads                             download service: /manifest.json, /files/<name>
//   /storage/v1/object/public/figures      figure files: /<name>
//   /ai-host                               the AI host: POST /ai/chat/stream (server-sent
//                                          events, bearer token of a signed-in student), from
//                                          a model endpoint when one is set (aiModel below),
//                                          POST /ai/model/check
//   /guardian/link/invite, .../resend      the maker's guardian link API (signed requests
//                                          of a signed-in student; the API's base is baseUrl())
//   /termos, /privacidade                  the web site's placeholder pages
//   /realtime/v1/websocket?apikey=&vsn=    realtime (Phoenix channels, vsn 1.0.0 objects or
//                                          2.0.0 arrays): postgres_changes on declared
//                                          tables, filters column=eq.value, deliveries under
//                                          the read rule; broadcast; presence
//   /realtime/v1/api/broadcast             broadcasts sent over HTTP
//   /__test/...                            test controls (testControls only):
//       PUT/DELETE latency {"ms", "path"?}          added latency (path: exact, or prefix*)
//       POST/DELETE failures {"path", "method"?, "count", "status", "body"? | "raw"?, "content_type"?}
//                                                   canned answers (any status from 200)
//       GET/DELETE outbox[?email=]                  mail that would have been sent
//       GET/PUT clock {"now"} | {"advance_ms"} | {"reset": true}
//       PUT/DELETE edge/status {document}           the status document served (before the
//                                                   status file beside the data file)
//       PUT/DELETE edge/calendar {"<year>": [rows]}  calendar rows served as they are
//       PUT/DELETE downloads/manifest {fields}      fields of the Windows entry
//       PUT downloads/file {"status"?, "no_length"?, "chunk_ms"?, "chunk_bytes"?, "corrupt"?}
//                                                   how installer files are served
//       GET realtime, PUT realtime {"answer_heartbeats"}, POST realtime/drop
//       GET/DELETE requests[?path=]                 the requests received (newest last)
//       ANY signed/<path>                           a route checked like the maker's signed
//                                                   API: {"user_id", "method", "path"} or 401
//       PUT auth_settings {"auto_confirm"?, "mails_per_window"?, "mail_window_sec"?}
//                                                   sign-up confirmation and the mail rate limit
//       PUT <name> {...}                            a subsystem's own (ApiCatalogue::addTestControl)
//       PUT ai {"step_ms"?, "ping_ms"?, "slow_ms"?}  the AI host's pace; {"active_turns"}
// Every /auth/v1 and /rest/v1 request carries the publishable key in "apikey", except
// the browser's GET authorize, consent, callback and verify. Mail links point at
// /auth/v1/verify, which redirects to "redirect_to" with "code" (PKCE) or the session in
// the fragment, plus "type" (signup, recovery, magiclink).

#include "local_backend/services/ai_model_endpoint.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

namespace kelvra {
class TimerSource;
}

namespace kelvra::backend {

class ApiCatalogue;

struct LocalBackendOptions {
    quint16 port = 0;                         // 0: a free port
    // The SQLite file (":memory:": none), or a PostgreSQL database's postgresql:// address.
    QString dataFile = QStringLiteral(":memory:");
    bool testControls = false;                // enables the /__test/ control routes
    int accessTokenLifetimeSec = 3600;
    int passwordIterations = 310000;          // PBKDF2 rounds for new password hashes (tests: a few)
    bool autoConfirm = true;                  // sign-ups need no confirmation mail
    bool signupEnabled = true;
    // Confirmation and recovery mails one address may ask for within the window (sign-up
    // and recovery answer "over_email_send_rate_limit" beyond it).
    int mailsPerWindow = 3;
    int mailWindowSec = 3600;
    // Every outgoing mail is also written there as a text file (empty: only the outbox).
    QString mailFolder;
    qint64 maxBodyBytes = 1 << 20;            // larger request bodies get 413
    // The secret the application signs the maker's API requests with (64 hex characters,
    // used as text). Empty: one made up for this run, so no client can sign for it.
    QByteArray signingSecret;
    // The model the AI host asks for chat turns and gradings (unset: its scripted tutor),
    // and whether a student's own request may name another (the embedded backend, whose
    // application sends the address of its settings page).
    AiModelEndpoint aiModel;
    bool aiModelFromClient = false;
    AiModelLimits aiModelLimits;
    TimerSource *aiModelTimers = nullptr; // the model's time-outs (tests); the system's when null
};

// The edge status document read beside the data file (when there is one) on every
// request to /edge/status; a test's override comes first, the seed document last.
inline constexpr char kStatusFileName[] = "edge_status.json";

// The base paths of the maker's services, relative to baseUrl().
inline constexpr char kEdgeBasePath[] = "/edge";
inline constexpr char kDownloadsBasePath[] = "/downloads";
inline constexpr char kFiguresBasePath[] = "/storage/v1/object/public/figures";
inline constexpr char kAiBasePath[] = "/ai-host";
// The realtime websocket, on the same port.
inline constexpr char kRealtimePath[] = "/realtime/v1/websocket";

class LocalBackend : public QObject {
    Q_OBJECT
public:
    explicit LocalBackend(LocalBackendOptions options = {}, QObject *parent = nullptr);
    ~LocalBackend() override;

    // Opens storage (creating and migrating the schema, loading seed data once) and
    // starts listening on 127.0.0.1. False with errorString() on failure.
    bool start();
    // start() in two halves, for a caller that wants the address before the seed data is
    // in: startListening() opens and migrates the file, reads the keys and listens;
    // finishStart() applies the schema and the seed data and makes the services. A request
    // that arrives in between runs finishStart() first (on the backend's thread), so it
    // waits for it and never sees a half-made backend. When that fails, requests are
    // answered with 503 and errorString() tells why; a failing direct call also stops
    // the backend.
    bool startListening();
    bool finishStart();
    void stop();

    [[nodiscard]] QUrl baseUrl() const;          // http://127.0.0.1:PORT
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString publishableKey() const; // the "apikey" clients send
    [[nodiscard]] QString errorString() const;
    // Requests whose password hashing runs on a worker thread, not answered yet.
    [[nodiscard]] int requestsAwaitingHashing() const;
    // The last start failed on the data file itself (not a database, cut short, damaged
    // pages found by SQLite's quick check), which held data: the caller may keep it aside
    // (server/damaged_data_file.h) and start on a new one.
    [[nodiscard]] bool dataFileDamaged() const;

    // The tables, procedures and seed steps served. Tests may declare more before
    // start(); the subsystems' own come from local_backend/rpc/.
    [[nodiscard]] ApiCatalogue &catalogue();

    // The service addresses for a build configuration.
    [[nodiscard]] QUrl edgeUrl() const { return serviceUrl(kEdgeBasePath); }
    [[nodiscard]] QUrl downloadsUrl() const { return serviceUrl(kDownloadsBasePath); }
    [[nodiscard]] QUrl figuresUrl() const { return serviceUrl(kFiguresBasePath); }
    [[nodiscard]] QUrl aiUrl() const { return serviceUrl(kAiBasePath); }

Q_SIGNALS:
    // Every request once answered, on the thread the backend runs on: the request log of
    // tests that count what a client sent.
    void requestServed(const QByteArray &method, const QString &path, const QByteArray &body, int status);

private:
    [[nodiscard]] QUrl serviceUrl(const char *path) const;

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kelvra::backend
