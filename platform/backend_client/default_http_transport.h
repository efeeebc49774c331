#pragma once
// The application's transport: a request to a server on this machine over plain http
// goes through LoopbackHttpTransport, in the calling thread; every other one (TLS,
// proxies, other hosts) through QtNetwork.

#include "platform/backend_client/http_transport.h"
#include "platform/backend_client/loopback_http_transport.h"
#include "platform/backend_client/network_http_transport.h"

namespace kelvra::backend_client {

class DefaultHttpTransport : public HttpTransport {
public:
    explicit DefaultHttpTransport(std::chrono::milliseconds defaultTimeout = std::chrono::seconds(30));

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

    // http to localhost or a loopback address.
    [[nodiscard]] static bool isLoopbackOrigin(const QUrl &url);

private:
    LoopbackHttpTransport m_loopback;
    NetworkHttpTransport m_network;
};

} // namespace kelvra::backend_client
