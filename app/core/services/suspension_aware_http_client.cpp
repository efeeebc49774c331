/*
 * Wraps another HTTP transport and watches its responses for one kind of refusal, reporting it
 * through a callback. The request and the response pass through unaltered, and with no observer
 * set the check is skipped.
 */
#include "core/services/suspension_aware_http_client.h"

namespace kelvra {

SuspensionAwareHttpClient::SuspensionAwareHttpClient(std::shared_ptr<backend_client::HttpTransport> inner, QUrl backendBase)
    : m_inner(std::move(inner)), m_base(std::move(backendBase))
{
}

bool SuspensionAwareHttpClient::isSuspensionRefusal(const QUrl &url, const backend_client::HttpResponse &response) const
{
    // A transport failure is ruled out first, since it carries no answer from the backend to
    // judge.
    if (response.isTransportFailure() || response.status != 403)
        return false;
    QString root = QStringLiteral("/rest/v1/");
    if (!m_base.isEmpty()) {
        if (url.scheme() != m_base.scheme() || url.host() != m_base.host() || url.port() != m_base.port())
            return false;
        QString basePath = m_base.path();
        // Trailing slashes go so that the joined path has just one: a base path of "/api/" gives
        // "/api/rest/v1/".
        while (basePath.endsWith(QLatin1Char('/')))
            basePath.chop(1);
        root.prepend(basePath);
    }
    if (!url.path().startsWith(root))
        return false;
    // Byte for byte, no decoding: the word is plain ASCII.
    return response.body.size() < kMaxScannedBody && response.body.contains("account_suspended");
}

QCoro::Task<backend_client::HttpResponse> SuspensionAwareHttpClient::send(backend_client::HttpRequest request)
{
    auto inner = m_inner; // the client may be replaced while the request runs
    // Copied before the request is moved into the inner transport, because the check below still
    // needs it.
    const QUrl url = request.url;
    backend_client::HttpResponse response = co_await inner->send(std::move(request));
    if (m_observer && isSuspensionRefusal(url, response))
        m_observer();
    co_return response;
}

} // namespace kelvra
