#pragma once
// The seam every backend call goes through: a request in, a whole response out. Wrappers
// (the suspension-aware client, test doubles) implement the same interface around another
// transport, so they see every request after the client has added its own headers.

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <utility>

namespace kelvra::backend_client {

using HttpHeader = std::pair<QByteArray, QByteArray>;

struct HttpRequest {
    QByteArray method = QByteArrayLiteral("GET");
    QUrl url;
    QList<HttpHeader> headers;
    QByteArray body;
    // 0: the transport's own default.
    std::chrono::milliseconds timeout{0};

    // Header names compare case-insensitively; setting replaces every earlier value.
    void setHeader(const QByteArray &name, const QByteArray &value);
    [[nodiscard]] QByteArray header(const QByteArray &name) const;
};

// Why no HTTP status came back. A response with a status (even 500) is never a failure
// of the transport: the server answered.
enum class TransportFailure {
    None,
    Network, // refused, unreachable, reset, TLS, …
    Timeout,
};

struct HttpResponse {
    int status = 0;
    QList<HttpHeader> headers;
    QByteArray body;
    TransportFailure failure = TransportFailure::None;
    QString failureText; // diagnostics only, never shown to users
    QUrl url;            // the request's address

    [[nodiscard]] QByteArray header(const QByteArray &name) const;
    [[nodiscard]] bool isTransportFailure() const { return failure != TransportFailure::None; }
    [[nodiscard]] bool isSuccess() const { return !isTransportFailure() && status >= 200 && status < 300; }

    [[nodiscard]] static HttpResponse transportFailure(TransportFailure failure, QString text, QUrl url);
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Never throws for network trouble: that comes back as a response with a failure.
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
};

} // namespace kelvra::backend_client
