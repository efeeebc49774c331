/*
 * Carries the pieces of a streamed reply from their producer to the connection: what is written
 * before attach waits in m_pending, and attach sends it in one piece, then runs the end callback
 * if end had already been called.
 */
#include "local_backend/server/response_stream.h"

namespace kelvra::backend {

void ResponseStream::write(const QByteArray &bytes)
{
    if (!isOpen() || bytes.isEmpty())
        return;
    if (m_sink)
        m_sink(bytes);
    else
        m_pending += bytes;
}

void ResponseStream::end()
{
    if (!isOpen())
        return;
    m_ended = true;
    if (m_onEnd) {
        auto onEnd = std::move(m_onEnd);
        m_sink = nullptr;
        onEnd();
    }
}

void ResponseStream::attach(std::function<void(const QByteArray &)> sink, std::function<void()> ended)
{
    m_sink = std::move(sink);
    m_onEnd = std::move(ended);
    if (!m_pending.isEmpty() && !m_gone)
        m_sink(std::exchange(m_pending, {}));
    if (m_ended && m_onEnd) {
        auto onEnd = std::move(m_onEnd);
        m_sink = nullptr;
        onEnd();
    }
}

void ResponseStream::clientWentAway()
{
    if (m_ended || m_gone)
        return;
    // Set before the signal goes out, so a producer that still writes from its slot finds the
    // stream closed.
    m_gone = true;
    m_sink = nullptr;
    m_onEnd = nullptr;
    Q_EMIT clientGone();
}

} // namespace kelvra::backend

#include "moc_response_stream.cpp"
