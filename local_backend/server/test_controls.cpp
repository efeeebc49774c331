/*
 * Lets a test change how the server behaves through HTTP calls, then applies those changes to
 * ordinary requests. handle is the writing side: it parses the JSON body, picks a branch by
 * sub-path and method, and changes the armed failures, the latencies, the outbox, the clock or,
 * through the hooks, the edge, manifest and realtime state. takeFailure, latencyFor and record
 * serve ordinary requests and share the three vectors with handle. A failure is used up by the
 * requests it answers, while a latency stays until it is replaced or cleared.
 */
#include "local_backend/server/test_controls.h"

#include "local_backend/server/auth_service.h"
#include "local_backend/server/rest_query.h"

namespace kelvra::backend {

bool matchesControlPath(const QString &pattern, const QString &path)
{
    if (pattern.endsWith(QLatin1Char('*')))
        return path.startsWith(pattern.chopped(1));
    return path == pattern;
}

HttpResponse areaError(const QString &path, int status, const QString &message)
{
    // Under /auth/, 413 gives request_too_large, 503 gives unexpected_failure and 400 gives
    // validation_failed. Under /rest/ only 413 has a code of its own.
    if (path.startsWith(QLatin1String("/auth/")))
        return authErrorResponse(status, status == 413 ? QStringLiteral("request_too_large")
                                                       : (status >= 500 ? QStringLiteral("unexpected_failure") : QStringLiteral("validation_failed")),
                                 message);
    if (path.startsWith(QLatin1String("/rest/")))
        return HttpResponse::json(status, restErrorBody(status == 413 ? QStringLiteral("PGRST413") : QStringLiteral("PGRST000"), message));
    return serviceError(status, message);
}

// Walks the failures in the order they were armed. The first one that matches path and method
// decides alone, so a later entry for the same route waits until this one is used up and erased.
std::optional<HttpResponse> TestControls::takeFailure(const HttpRequest &request)
{
    for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
        if (!matchesControlPath(it->path, request.path) || (!it->method.isEmpty() && it->method != request.method))
            continue;
        // With "after" 2 and "count" 1, the first two matching requests bring passFirst to 0 and
        // get no failure, and the third gets it. Returning here, rather than going on, keeps a
        // request that is let through from being failed by a later entry.
        if (it->passFirst > 0) {
            --it->passFirst;
            return std::nullopt;
        }
        // A raw body wins over a JSON one. With neither, a status below 400 is sent empty and the
        // others get the error shape of the route's area. The reply has to be built before the
        // erase below, which invalidates the iterator.
        HttpResponse r = it->raw         ? HttpResponse::bytes(it->status, *it->raw, it->contentType)
                         : it->body      ? HttpResponse::json(it->status, *it->body)
                         : it->status < 400 ? HttpResponse::empty(it->status)
                                         : areaError(request.path, it->status, QStringLiteral("Falha simulada pelo teste."));
        r.status = it->status;
        if (--it->remaining <= 0)
            m_failures.erase(it);
        return r;
    }
    return std::nullopt;
}

int TestControls::latencyFor(const HttpRequest &request) const
{
    int ms = 0;
    for (const Latency &l : m_latency) {
        if (l.path.isEmpty() || matchesControlPath(l.path, request.path))
            ms = std::max(ms, l.ms);
    }
    return ms;
}

void TestControls::record(const HttpRequest &request)
{
    constexpr std::size_t kKept = 200;
    Json headers = Json::object();
    for (const auto &[name, value] : request.headers)
        headers[name.toStdString()] = value.toStdString();
    // The oldest entry goes before the new one is added, so the list holds at most 200 requests,
    // oldest first.
    if (m_requests.size() >= kKept)
        m_requests.erase(m_requests.begin());
    m_requests.push_back(Json{{"method", QString::fromLatin1(request.method)},
                              {"path", request.path},
                              {"query", request.query.toString(QUrl::FullyDecoded)},
                              {"headers", headers}});
}

HttpResponse TestControls::handle(const HttpRequest &request, const QString &subPath)
{
    const QByteArray &m = request.method;
    Json body = Json::object();
    // A blank body counts as an empty object, so GET and DELETE need none. Anything else must
    // parse to a JSON object, whatever the branch, or the call ends with 400 before a control
    // changes.
    if (!request.body.trimmed().isEmpty()) {
        auto parsed = parseJson(request.body);
        if (!parsed || !parsed->is_object())
            return serviceError(400, QStringLiteral("Corpo JSON inválido."));
        body = *parsed;
    }
    if (subPath == QLatin1String("latency")) {
        if (m == "DELETE") {
            m_latency.clear();
            return HttpResponse::empty(204);
        }
        if (m == "PUT" || m == "POST") {
            const auto ms = optInt(body, "ms");
            if (!ms || *ms < 0 || *ms > 60000)
                return serviceError(400, QStringLiteral("Informe \"ms\" entre 0 e 60000."));
            const QString path = readString(body, "path");
            std::erase_if(m_latency, [&](const Latency &l) { return l.path == path; });
            m_latency.push_back({path, int(*ms)});
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("failures")) {
        if (m == "DELETE") {
            m_failures.clear();
            return HttpResponse::empty(204);
        }
        if (m == "POST") {
            Failure f;
            f.path = readString(body, "path");
            // Upper case, because takeFailure compares it exactly with the request's method.
            f.method = readString(body, "method").toUpper().toLatin1();
            f.remaining = int(readInt(body, "count", 1));
            f.passFirst = int(std::max<qint64>(0, readInt(body, "after", 0)));
            f.status = int(readInt(body, "status", 500));
            if (body.contains("body"))
                f.body = body["body"];
            if (const auto raw = optString(body, "raw")) {
                f.raw = raw->toUtf8();
                f.contentType = readString(body, "content_type", QStringLiteral("text/html")).toLatin1();
            }
            if (!f.path.startsWith(QLatin1Char('/')) || f.remaining < 1 || f.status < 200 || f.status > 599)
                return serviceError(400, QStringLiteral("Informe \"path\", \"count\" ≥ 1 e \"status\" entre 200 e 599."));
            m_failures.push_back(std::move(f));
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("requests")) {
        if (m == "GET") {
            const QString pattern = request.queryValue(QStringLiteral("path"));
            Json list = Json::array();
            for (const Json &r : m_requests) {
                if (pattern.isEmpty() || matchesControlPath(pattern, readString(r, "path")))
                    list.push_back(r);
            }
            return HttpResponse::json(200, Json{{"requests", list}});
        }
        if (m == "DELETE") {
            m_requests.clear();
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("outbox")) {
        if (m == "GET")
            return HttpResponse::json(200, Json{{"messages", m_outbox.messages(request.queryValue(QStringLiteral("email")))}});
        if (m == "DELETE") {
            m_outbox.clear();
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("outbox/refuse")) {
        if (m == "POST") {
            const int count = int(readInt(body, "count", 1));
            if (count < 0)
                return serviceError(400, QStringLiteral("Informe \"count\" ≥ 0."));
            m_outbox.refuseNext(count, readString(body, "kind"));
            return HttpResponse::empty(204);
        }
        if (m == "DELETE") {
            m_outbox.refuseNext(0);
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("clock")) {
        if (m == "PUT" || m == "POST") {
            // Only one change is applied per call, looked for in the order reset, now, advance_ms:
            // a body with both "now" and "advance_ms" sets the time and ignores the advance.
            if (readBool(body, "reset")) {
                m_clock.reset();
            } else if (body.contains("now")) {
                const QDateTime t = parseTimestamp(readString(body, "now"));
                if (!t.isValid())
                    return serviceError(400, QStringLiteral("\"now\" deve ser uma data ISO-8601."));
                m_clock.setFixed(t);
            } else if (const auto by = optInt(body, "advance_ms")) {
                m_clock.advance(*by);
            } else {
                return serviceError(400, QStringLiteral("Informe \"now\", \"advance_ms\" ou \"reset\"."));
            }
        }
        // A change that succeeded goes on to this line, so PUT and POST answer with the clock's
        // time after the change, just as GET does.
        if (m == "GET" || m == "PUT" || m == "POST")
            return HttpResponse::json(200, Json{{"now", isoUtc(m_clock.now())}});
    } else if (subPath == QLatin1String("edge/status")) {
        if (m == "PUT") {
            m_hooks.setEdgeStatus(body);
            return HttpResponse::empty(204);
        }
        if (m == "DELETE") {
            m_hooks.setEdgeStatus(std::nullopt);
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("edge/calendar")) {
        if (m == "PUT") {
            // Every key and value is checked before the hook is called, so {"2026": [], "abc": []}
            // is refused whole and the calendar in use stays as it was.
            for (auto it = body.begin(); it != body.end(); ++it) {
                bool yearOk = false;
                QString::fromStdString(it.key()).toInt(&yearOk);
                if (!yearOk || !it->is_array())
                    return serviceError(400, QStringLiteral("Informe {\"<ano>\": [eventos]}."));
            }
            m_hooks.setEdgeCalendar(body);
            return HttpResponse::empty(204);
        }
        if (m == "DELETE") {
            m_hooks.setEdgeCalendar(std::nullopt);
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("downloads/manifest")) {
        if (m == "PUT") {
            m_hooks.setManifestEntry(body);
            return HttpResponse::empty(204);
        }
        if (m == "DELETE") {
            m_hooks.setManifestEntry(std::nullopt);
            return HttpResponse::empty(204);
        }
    } else if (subPath == QLatin1String("realtime")) {
        if (m == "GET")
            return HttpResponse::json(200, m_hooks.realtimeState());
        if (m == "PUT") {
            // The type is checked first because get<bool> throws on anything but a JSON boolean; 1
            // or "true" is answered with 400.
            if (!body.contains("answer_heartbeats") || !body["answer_heartbeats"].is_boolean())
                return serviceError(400, QStringLiteral("Informe \"answer_heartbeats\" (true ou false)."));
            m_hooks.answerRealtimeHeartbeats(body["answer_heartbeats"].get<bool>());
            return HttpResponse::json(200, m_hooks.realtimeState());
        }
    } else if (subPath == QLatin1String("realtime/drop")) {
        if (m == "POST")
            return HttpResponse::json(200, Json{{"dropped", m_hooks.dropRealtime()}});
    } else {
        return serviceError(404, QStringLiteral("Controle de teste desconhecido."));
    }
    // Reached when the sub-path is known but its branch has no answer for the method, such as
    // DELETE on clock. An unknown sub-path has already left with 404.
    return serviceError(405, QStringLiteral("Método não permitido."));
}

} // namespace kelvra::backend
