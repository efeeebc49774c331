/*
 * Picks one of two transports for each request by its URL, giving both the same default timeout.
 */
#include "platform/backend_client/default_http_transport.h"

#include <QHostAddress>

namespace kelvra::backend_client {

DefaultHttpTransport::DefaultHttpTransport(std::chrono::milliseconds defaultTimeout)
    : m_loopback(defaultTimeout)
    , m_network(defaultTimeout)
{
}

bool DefaultHttpTransport::isLoopbackOrigin(const QUrl &url)
{
    // https to this machine goes to the network transport too.
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QCoro::Task<HttpResponse> DefaultHttpTransport::send(HttpRequest request)
{
    if (isLoopbackOrigin(request.url))
        return m_loopback.send(std::move(request));
    return m_network.send(std::move(request));
}

} // namespace kelvra::backend_client
