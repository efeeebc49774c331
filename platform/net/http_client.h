#pragma once
// GET and POST requests to web services with two time-outs told apart: the connect time-out runs
// until the request has been sent over an open connection (name lookup, TCP and TLS),
// the receive time-out then runs between arrivals of the answer's bytes, restarting with
// each. Qt's transfer time-out alone cannot tell the two phases apart.
//
// A client carries default headers and time-outs; each request may add headers of its
// own. Failures never throw: they come back as a NetReply with an error kind.

#include "platform/net/net_reply.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace kelvra::net {

struct GetRequest {
    QUrl url;
    QList<Header> headers; // added to (and replacing) the client's defaults
    // 0: the client's own.
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds receiveTimeout{0};
    // Follow redirects only within the request's own origin, so headers meant for one
    // service (a session token) never reach another.
    bool sameOriginRedirectsOnly = false;
};

struct HttpClientOptions {
    QList<Header> defaultHeaders;
    std::chrono::milliseconds connectTimeout{std::chrono::seconds(30)};
    std::chrono::milliseconds receiveTimeout{std::chrono::seconds(30)};
    qint64 maxBodyBytes = 0; // 0: no cap; a larger body fails with Other
};

class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    [[nodiscard]] const HttpClientOptions &options() const { return m_options; }
    void setOptions(HttpClientOptions options) { m_options = std::move(options); }

    QCoro::Task<NetReply> get(GetRequest request);
    // The same exchange with a body; the connect time-out ends once the body has gone out.
    QCoro::Task<NetReply> post(GetRequest request, QByteArray body);
    QCoro::Task<NetReply> put(GetRequest request, QByteArray body);

    // Ends every request in flight; each comes back Cancelled.
    void cancelAll();

    // The calling thread's manager, created on first use and deleted with the thread or at
    // the end of its background work (net::threadManager).
    [[nodiscard]] static QNetworkAccessManager *managerForCurrentThread();

private:
    QCoro::Task<NetReply> exchange(QByteArray verb, GetRequest request, QByteArray body);

    HttpClientOptions m_options;
    // Guarded: a reply may go with its manager first (at exit, a static client outlives it).
    QList<QPointer<QNetworkReply>> m_inFlight;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra::net
