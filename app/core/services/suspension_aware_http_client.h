#pragma once
// The transport every backend call goes through: it forwards each request to the inner
// transport and hands the response back unchanged (status, headers and bytes). When the
// backend refuses a table or procedure request because the account is suspended (403
// under "/rest/v1/" with "account_suspended" in a body under 64 KiB), it tells the
// observer first, so the app can move to the suspended-account screen at once.

#include "platform/backend_client/http_transport.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace kelvra {

class SuspensionAwareHttpClient : public backend_client::HttpTransport {
public:
    static constexpr qsizetype kMaxScannedBody = 65'536; // bodies this long or longer are not read
    using SuspendedObserver = std::function<void()>;

    // backendBase: the project's address; the refusals counted are those under its
    // "/rest/v1/" (empty: that path on any host).
    explicit SuspensionAwareHttpClient(std::shared_ptr<backend_client::HttpTransport> inner, QUrl backendBase = {});
    QCoro::Task<backend_client::HttpResponse> send(backend_client::HttpRequest request) override;
    void setSuspendedObserver(SuspendedObserver observer) { m_observer = std::move(observer); }

    // Whether a response to a request for url is the backend's refusal of a suspended account.
    [[nodiscard]] bool isSuspensionRefusal(const QUrl &url, const backend_client::HttpResponse &response) const;

private:
    std::shared_ptr<backend_client::HttpTransport> m_inner;
    QUrl m_base;
    SuspendedObserver m_observer;
};

} // namespace kelvra
