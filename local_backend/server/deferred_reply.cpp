/*
 * Brings a reply and the callback waiting for it together in either order: the first to come is
 * stored, the second empties the slot and completes the call.
 */
#include "local_backend/server/deferred_reply.h"

namespace kelvra::backend {

void DeferredReply::whenReady(std::function<void(HttpResponse)> then)
{
    if (m_response) {
        then(*std::exchange(m_response, std::nullopt));
        return;
    }
    m_then = std::move(then);
}

void DeferredReply::resolve(HttpResponse response)
{
    if (auto then = std::exchange(m_then, nullptr)) {
        then(std::move(response));
        return;
    }
    m_response = std::move(response);
}

} // namespace kelvra::backend
