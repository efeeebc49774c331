#pragma once
// The transport every backend call goes through: it forwards each request to the inner
// transport and passes the response back unchanged. Account moderation hooks in here, so
// that a data response reporting a suspended account reaches the account-status service.

#include "platform/backend_client/http_transport.h"

#include <functional>
#include <memory>

namespace kelvra {

class SuspensionAwareHttpClient : public backend_client::HttpTransport {
public:
    using ResponseObserver = std::function<void(const backend_client::HttpResponse &)>;

    explicit SuspensionAwareHttpClient(std::shared_ptr<backend_client::HttpTransport> inner);
    QCoro::Task<backend_client::HttpResponse> send(backend_client::HttpRequest request) override;
    // Sees every response after it arrived (the account-status check).
    void setResponseObserver(ResponseObserver observer) { m_observer = std::move(observer); }

private:
    std::shared_ptr<backend_client::HttpTransport> m_inner;
    ResponseObserver m_observer;
};

} // namespace kelvra
