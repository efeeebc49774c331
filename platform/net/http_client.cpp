/*
 * Runs each request as one coroutine, exchange(), which get, post and put feed with a verb and a
 * body. It sends through the calling thread's manager, restarts a timer as the reply's signals
 * show movement, then waits for the end and turns what happened into a NetReply. cancelAll()
 * reaches running exchanges through m_inFlight and a mark on the reply. The shared m_alive flag
 * lets an exchange outlive its client without touching the client's list.
 */
#include "platform/net/http_client.h"

#include "platform/net/connection_trouble.h"
#include "platform/net/reply_wait.h"
#include "platform/net/thread_network_manager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThreadStorage>
#include <QTimer>

namespace kelvra::net {

namespace {

// The mark sits on the reply, not in the client, so an exchange can still read it after the client
// is gone.
constexpr char kCancelledProperty[] = "kelvraNetCancelled";

// Why a request was aborted from here; the reply itself only says "cancelled".
enum class AbortReason { None, ConnectTimeout, ReceiveTimeout, TooLarge };

void putHeader(QList<Header> &headers, const Header &header)
{
    // Header names ignore case, so a request's "accept" replaces a default "Accept" instead of
    // standing beside it.
    headers.removeIf([&](const Header &h) { return h.first.compare(header.first, Qt::CaseInsensitive) == 0; });
    headers.append(header);
}

} // namespace

HttpClient::HttpClient(HttpClientOptions options) : m_options(std::move(options))
{
}

HttpClient::~HttpClient()
{
    *m_alive = false;
    // The flag is lowered first, so an exchange woken by these aborts leaves m_inFlight alone
    // while the client is being destroyed.
    cancelAll();
}

QNetworkAccessManager *HttpClient::managerForCurrentThread()
{
    // One slot per thread, because a QNetworkAccessManager may be used only from the thread it
    // belongs to.
    static QThreadStorage<QNetworkAccessManager *> managers;
    return threadManager(managers);
}

void HttpClient::cancelAll()
{
    // Works on a copy, since an exchange that resumes during abort() removes its entry from
    // m_inFlight.
    const auto replies = m_inFlight;
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (!reply)
            continue;
        // Marked before the abort, because abort() emits finished and the exchange may read the
        // mark right away.
        reply->setProperty(kCancelledProperty, true);
        reply->abort();
    }
}

QCoro::Task<NetReply> HttpClient::get(GetRequest request)
{
    QByteArray verb("GET");
    // The arguments are moved into exchange's by-value parameters, so they live in its coroutine
    // frame for as long as the request runs.
    return exchange(std::move(verb), std::move(request), QByteArray());
}

QCoro::Task<NetReply> HttpClient::post(GetRequest request, QByteArray body)
{
    QByteArray verb("POST");
    return exchange(std::move(verb), std::move(request), std::move(body));
}

QCoro::Task<NetReply> HttpClient::put(GetRequest request, QByteArray body)
{
    QByteArray verb("PUT");
    return exchange(std::move(verb), std::move(request), std::move(body));
}

QCoro::Task<NetReply> HttpClient::exchange(QByteArray verb, GetRequest request, QByteArray body)
{
    NetReply out;
    out.url = request.url;
    const QString scheme = request.url.scheme();
    if (!request.url.isValid() || request.url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        out.error = NetErrorKind::Other;
        out.errorText = QStringLiteral("not an http(s) address");
        co_return out;
    }

    // The defaults are copied in first, so the request's own headers win; client options changed
    // later do not affect this request.
    QList<Header> headers = m_options.defaultHeaders;
    for (const Header &h : std::as_const(request.headers))
        putHeader(headers, h);
    QNetworkRequest req(request.url);
    for (const auto &[name, value] : std::as_const(headers))
        req.setRawHeader(name, value);
    // The wider policy follows redirects to other hosts but refuses a step from https down to
    // http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, request.sameOriginRedirectsOnly
                                                                   ? QNetworkRequest::SameOriginRedirectPolicy
                                                                   : QNetworkRequest::NoLessSafeRedirectPolicy);
    const auto connectTimeout = request.connectTimeout.count() > 0 ? request.connectTimeout : m_options.connectTimeout;
    const auto receiveTimeout = request.receiveTimeout.count() > 0 ? request.receiveTimeout : m_options.receiveTimeout;
    const qint64 maxBody = m_options.maxBodyBytes;

    QPointer<QNetworkReply> reply = verb == "GET" ? managerForCurrentThread()->get(req)
                                                  : managerForCurrentThread()->sendCustomRequest(req, verb, body);
    // Recorded before the first wait, so cancelAll() can reach the request as soon as the
    // coroutine is suspended.
    m_inFlight.append(reply);
    const std::weak_ptr<bool> alive = m_alive;

    bool connected = false;
    AbortReason reason = AbortReason::None;
    QTimer timer;
    timer.setSingleShot(true);
    auto abortFor = [&](AbortReason why) {
        // Stored before abort(), whose finished signal can lead straight to the code that reads
        // the reason.
        reason = why;
        if (reply)
            reply->abort();
    };
    auto answerMoved = [&] {
        connected = true;
        timer.start(receiveTimeout);
    };
    // The timer is the context object of all these connections. Their lambdas refer to locals of
    // this frame, and the connections end with the timer if the frame is destroyed early.
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        abortFor(connected ? AbortReason::ReceiveTimeout : AbortReason::ConnectTimeout);
    });
    QObject::connect(reply.data(), &QNetworkReply::requestSent, &timer, answerMoved);
    // A body on its way shows the connection is open; the receive time-out covers a stall.
    QObject::connect(reply.data(), &QNetworkReply::uploadProgress, &timer, [&](qint64 sent, qint64) {
        // A report of zero bytes sent does not prove an open connection, so it leaves the connect
        // time-out running.
        if (sent > 0)
            answerMoved();
    });
    QObject::connect(reply.data(), &QNetworkReply::metaDataChanged, &timer, [&] {
        answerMoved();
        // A missing length reads as 0 and passes; the count in downloadProgress then enforces the
        // cap. With a cap of 1000, a declared 1001 is refused before the body is read.
        const qint64 declared = reply ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() : 0;
        if (maxBody > 0 && declared > maxBody)
            abortFor(AbortReason::TooLarge);
    });
    QObject::connect(reply.data(), &QNetworkReply::downloadProgress, &timer, [&](qint64 received, qint64) {
        answerMoved();
        if (maxBody > 0 && received > maxBody)
            abortFor(AbortReason::TooLarge);
    });
    timer.start(connectTimeout);

    co_await net::replyFinished(reply);
    timer.stop();
    if (!reply) { // its manager went first
        out.error = NetErrorKind::Other;
        out.errorText = QStringLiteral("request dropped");
        co_return out;
    }
    // No further signal may reach the lambdas while the result is being read.
    QObject::disconnect(reply.data(), nullptr, &timer, nullptr);
    // The client may have been destroyed during the wait. Its list is touched only if the flag
    // still exists and is true; entries whose reply has gone are swept out as well.
    if (auto flag = alive.lock(); flag && *flag)
        m_inFlight.removeIf([&](const QPointer<QNetworkReply> &r) { return !r || r == reply; });

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // An aborted reply may already hold a status and part of a body, which must not pass for an
    // answer. The cancel mark and the abort reason are therefore looked at before the status.
    if (reply->property(kCancelledProperty).toBool()) {
        out.error = NetErrorKind::Cancelled;
        out.errorText = QStringLiteral("cancelled");
    } else if (reason == AbortReason::ConnectTimeout) {
        out.error = NetErrorKind::ConnectTimeout;
        out.errorText = QStringLiteral("connect time-out");
    } else if (reason == AbortReason::ReceiveTimeout) {
        out.error = NetErrorKind::ReceiveTimeout;
        out.errorText = QStringLiteral("receive time-out");
    } else if (reason == AbortReason::TooLarge) {
        out.error = NetErrorKind::Other;
        out.tooLarge = true;
        out.errorText = QStringLiteral("body larger than %1 bytes").arg(maxBody);
    } else if (status.isValid()) {
        out.status = status.toInt();
        for (const auto &pair : reply->rawHeaderPairs())
            out.headers.append({pair.first, pair.second});
        out.body = reply->readAll();
        // A status such as 404 keeps its headers and body, so the caller can read the service's
        // explanation.
        if (out.status < 200 || out.status > 299) {
            out.error = NetErrorKind::BadStatus;
            out.errorText = QStringLiteral("status %1").arg(out.status);
        } else if (error != QNetworkReply::NoError) {
            // The answer broke off after its head.
            out.error = isConnectionTrouble(error) ? NetErrorKind::NoConnection : NetErrorKind::Other;
            out.errorText = reply->errorString();
            // Part of a successful answer is dropped, so it cannot be taken for the whole; status
            // and headers stay.
            out.body.clear();
        }
    } else if (error == QNetworkReply::TimeoutError) {
        // Qt's own time-out, with no head received; whether anything had moved decides which phase
        // is reported.
        out.error = connected ? NetErrorKind::ReceiveTimeout : NetErrorKind::ConnectTimeout;
        out.errorText = reply->errorString();
    } else if (error == QNetworkReply::OperationCanceledError) {
        out.error = NetErrorKind::Cancelled;
        out.errorText = reply->errorString();
    } else {
        out.error = isConnectionTrouble(error) ? NetErrorKind::NoConnection : NetErrorKind::Other;
        out.errorText = reply->errorString();
    }
    reply->deleteLater();
    co_return out;
}

} // namespace kelvra::net
