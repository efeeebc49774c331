#pragma once
// The default transport: QtNetwork, one QNetworkAccessManager per thread, and a hard
// deadline per request (the whole exchange, not only idle time).

#include "platform/backend_client/http_transport.h"

class QNetworkAccessManager;

namespace kelvra::backend_client {

class NetworkHttpTransport : public HttpTransport {
public:
    explicit NetworkHttpTransport(std::chrono::milliseconds defaultTimeout = std::chrono::seconds(30));

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

    // The calling thread's manager, created on first use and deleted with the thread or at
    // the end of its background work (net::threadManager).
    [[nodiscard]] static QNetworkAccessManager *managerForCurrentThread();

private:
    std::chrono::milliseconds m_defaultTimeout;
};

} // namespace kelvra::backend_client
