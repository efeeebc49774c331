#pragma once
// A reply that comes later: the handler hands the work to another thread and returns
// this at once, so the serving thread goes on with other connections. The connection
// waits for it (requests pipelined behind it wait too, their replies must follow it) and
// sends it as if the handler had returned it. On the serving thread only.

#include "local_backend/server/http_message.h"

#include <functional>
#include <optional>

namespace kelvra::backend {

class DeferredReply {
public:
    // Called once with the reply; at once when it is in already.
    void whenReady(std::function<void(HttpResponse)> then);
    void resolve(HttpResponse response);

private:
    std::optional<HttpResponse> m_response;
    std::function<void(HttpResponse)> m_then;
};

} // namespace kelvra::backend
