#pragma once
// HTTP/1.1 to a server on this machine, in the calling thread: QtNetwork hands every
// request to a thread of its own and back, which costs a local call several times the
// round trip itself. Connections are kept alive and reused (a few idle ones per origin and
// thread); a request writes the head QtNetwork writes, header for header and in the same
// order, save that it offers no compressed encodings (it reads only plain bodies), and its
// body. Replies framed by length, by chunks or by the connection's end are read;
// redirects within the origin are followed, others returned, as the default transport
// does; a request whose reused connection the server had closed goes once more on a new one
// when the server cannot have acted on it (not all of it left, or the method is idempotent).
// Plain http only: no TLS, no proxy.

#include "platform/backend_client/http_transport.h"

namespace kelvra::backend_client {

class LoopbackHttpTransport : public HttpTransport {
public:
    static constexpr int kMaxIdlePerOrigin = 6;

    explicit LoopbackHttpTransport(std::chrono::milliseconds defaultTimeout = std::chrono::seconds(30));

    QCoro::Task<HttpResponse> send(HttpRequest request) override;

    // Requests of the calling thread that have not ended.
    [[nodiscard]] static int runningForCurrentThread();
    // What goes on the wire for the request: its head and body.
    [[nodiscard]] static QByteArray wireBytes(const HttpRequest &request);

private:
    std::chrono::milliseconds m_defaultTimeout;
};

} // namespace kelvra::backend_client
