#include "local_backend/services/ai_chat_turn.h"

#include "local_backend/server/response_stream.h"

#include <algorithm>

namespace kelvra::backend {

AiChatTurn::AiChatTurn(std::shared_ptr<ResponseStream> stream, QList<AiTurnStep> steps, AiChatTimings timings, QObject *parent)
    : QObject(parent), m_stream(std::move(stream)), m_steps(std::move(steps)), m_timings(timings)
{
    m_step.setSingleShot(true);
    connect(&m_step, &QTimer::timeout, this, &AiChatTurn::next);
    m_ping.setInterval(m_timings.pingMs);
    connect(&m_ping, &QTimer::timeout, this, [this] { m_stream->write(": ping\n\n"); });
    connect(m_stream.get(), &ResponseStream::clientGone, this, &AiChatTurn::stop);
}

AiChatTurn::~AiChatTurn()
{
    m_stream->disconnect(this);
    m_stream->end();
}

void AiChatTurn::start()
{
    m_ping.start();
    // The first event goes out with the head, so the client sees the turn begin at once.
    next();
}

void AiChatTurn::next()
{
    if (m_done)
        return;
    if (m_steps.isEmpty()) {
        m_stream->end();
        stop();
        return;
    }
    const AiTurnStep step = m_steps.takeFirst();
    if (step.pause) {
        m_step.start(m_timings.slowMs);
        return;
    }
    m_stream->write(sseEvent(step.event, step.data));
    // The last event ends the turn with it: the student's slot is free before the
    // reply's end is read.
    if (m_steps.isEmpty()) {
        m_stream->end();
        stop();
        return;
    }
    m_step.start(m_timings.stepMs * std::max(1, step.pace));
}

void AiChatTurn::stop()
{
    if (m_done)
        return;
    m_done = true;
    m_step.stop();
    m_ping.stop();
    Q_EMIT finished();
}

} // namespace kelvra::backend

#include "moc_ai_chat_turn.cpp"
