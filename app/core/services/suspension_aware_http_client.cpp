#include "core/services/suspension_aware_http_client.h"

namespace kelvra {

SuspensionAwareHttpClient::SuspensionAwareHttpClient(std::shared_ptr<backend_client::HttpTransport> inner)
    : m_inner(std::move(inner))
{
}

QCoro::Task<backend_client::HttpResponse> SuspensionAwareHttpClient::send(backend_client::HttpRequest request)
{
    auto inner = m_inner; // the client may be replaced while the request runs
    backend_client::HttpResponse response = co_await inner->send(std::move(request));
    if (m_observer)
        m_observer(response);
    co_return response;
}

} // namespace kelvra
