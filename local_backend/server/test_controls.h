#pragma once
// Switches for tests, under /__test/ and only when the backend was started with test
// controls: added latency, failing the next calls of a route, the mail outbox, the
// server clock, the documents of the maker's services, and the realtime connections.

#include "local_backend/server/http_message.h"
#include "local_backend/server/mail_outbox.h"
#include "local_backend/server/server_clock.h"

#include <functional>
#include <optional>
#include <vector>

namespace kelvra::backend {

class TestControls {
public:
    struct Hooks {
        std::function<void(std::optional<Json>)> setEdgeStatus;
        std::function<void(std::optional<Json>)> setManifestEntry;
        // Realtime: close every connection (the count closed), answer heartbeats or not,
        // and the connections and channels open.
        std::function<int()> dropRealtime;
        std::function<void(bool)> answerRealtimeHeartbeats;
        std::function<Json()> realtimeState;
        // The edge's calendar rows by year ({"2026": [rows]}); none restores the seed.
        std::function<void(std::optional<Json>)> setEdgeCalendar;
    };

    TestControls(ServerClock &clock, MailOutbox &outbox, Hooks hooks)
        : m_clock(clock), m_outbox(outbox), m_hooks(std::move(hooks)) {}

    // subPath: the part after "/__test/".
    [[nodiscard]] HttpResponse handle(const HttpRequest &request, const QString &subPath);

    // The injected failure for this request, if one is armed (it is used up).
    [[nodiscard]] std::optional<HttpResponse> takeFailure(const HttpRequest &request);
    [[nodiscard]] int latencyFor(const HttpRequest &request) const;
    // Keeps the request for GET /__test/requests (the most recent ones only).
    void record(const HttpRequest &request);

private:
    struct Failure {
        QString path;        // exact path, or a prefix when it ends with "*"
        QByteArray method;   // empty: any
        int remaining = 1;
        int passFirst = 0;   // matching requests answered normally before the failures start
        int status = 500;
        std::optional<Json> body;
        std::optional<QByteArray> raw; // a body sent as is (HTML, nothing at all, bad JSON)
        QByteArray contentType;
    };
    struct Latency {
        QString path;        // empty: every route
        int ms = 0;
    };

    ServerClock &m_clock;
    MailOutbox &m_outbox;
    Hooks m_hooks;
    std::vector<Failure> m_failures;
    std::vector<Latency> m_latency;
    std::vector<Json> m_requests;
};

// Whether a request path matches a control's path ("/x" exactly, "/x*" as a prefix).
[[nodiscard]] bool matchesControlPath(const QString &pattern, const QString &path);

// The error body a route's area uses, for refusals made before its handler runs.
[[nodiscard]] HttpResponse areaError(const QString &path, int status, const QString &message);

} // namespace kelvra::backend
