/*
 * Sends one HTTP request through QtNetwork and returns the outcome as a value: either a status
 * with headers and body, or a failure kind with a text. send() starts the request on the calling
 * thread's manager, arms a one-shot deadline beside it and suspends until the reply ends, by
 * itself or through the deadline's abort. The flag set by the deadline then tells a timeout from
 * other failures.
 */
#include "platform/backend_client/network_http_transport.h"

#include "platform/net/reply_wait.h"
#include "platform/net/thread_network_manager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace kelvra::backend_client {

NetworkHttpTransport::NetworkHttpTransport(std::chrono::milliseconds defaultTimeout)
    : m_defaultTimeout(defaultTimeout)
{
}

QNetworkAccessManager *NetworkHttpTransport::managerForCurrentThread()
{
    static QThreadStorage<QNetworkAccessManager *> managers;
    return net::threadManager(managers);
}

QCoro::Task<HttpResponse> NetworkHttpTransport::send(HttpRequest request)
{
    QNetworkRequest req(request.url);
    for (const auto &[name, value] : std::as_const(request.headers))
        req.setRawHeader(name, value);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkAccessManager *manager = managerForCurrentThread();
    QPointer<QNetworkReply> reply = request.body.isEmpty() && request.method == "GET"
        ? manager->get(req)
        : manager->sendCustomRequest(req, request.method, request.body);

    // Lives in the coroutine frame, so the timer's lambda can refer to it across the suspension.
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        if (reply)
            reply->abort();
    });
    deadline.start(request.timeout.count() > 0 ? request.timeout : m_defaultTimeout);

    co_await net::replyFinished(reply);
    deadline.stop();

    HttpResponse response;
    response.url = request.url;
    if (!reply) { // its manager went first
        response.failure = TransportFailure::Network;
        response.failureText = QStringLiteral("request dropped");
        co_return response;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before the status: a reply aborted in the middle of its body may already have one,
    // and would otherwise pass as complete.
    if (timedOut) {
        response.failure = TransportFailure::Timeout;
        response.failureText = QStringLiteral("request timed out");
    } else if (!status.isValid()) {
        // No status means no HTTP answer came. An answer such as 404 has one and is returned as a
        // response, not as a failure.
        response.failure = TransportFailure::Network;
        response.failureText = reply->errorString();
    } else {
        response.status = status.toInt();
        for (const auto &pair : reply->rawHeaderPairs())
            response.headers.append({pair.first, pair.second});
        response.body = reply->readAll();
    }
    reply->deleteLater();
    co_return response;
}

} // namespace kelvra::backend_client
