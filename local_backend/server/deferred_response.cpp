/*
 * Keeps the reply until a sink is attached, or the sink until the reply is resolved; once resolved
 * or abandoned by the client, it ignores the other event.
 */
#include "local_backend/server/deferred_response.h"

namespace kelvra::backend {

void DeferredResponse::resolve(HttpResponse response)
{
    if (!isOpen())
        return;
    m_resolved = true;
    if (auto sink = std::exchange(m_sink, nullptr))
        sink(response);
    else
        m_pending = std::move(response);
}

void DeferredResponse::attach(std::function<void(const HttpResponse &)> sink)
{
    if (m_gone)
        return;
    if (m_pending) {
        const HttpResponse response = std::move(*m_pending);
        m_pending.reset();
        sink(response);
        return;
    }
    m_sink = std::move(sink);
}

void DeferredResponse::clientWentAway()
{
    if (m_resolved || m_gone)
        return;
    // Set before the signal, so a resolve() from a connected slot does nothing.
    m_gone = true;
    m_sink = nullptr;
    Q_EMIT clientGone();
}

} // namespace kelvra::backend

#include "moc_deferred_response.cpp"
