/*
 * Relays one model reply to the client as server-sent events. start() begins the pings, writes the
 * opening events and launches an AiModelStream; its pieces pass through onPiece() and its ending
 * through onEnded(), which writes the closing event and ends the response. Both a finished reply
 * and a vanished client lead to stop(), where m_done makes sure finished() is emitted once.
 */
#include "local_backend/services/ai_model_turn.h"

#include "local_backend/server/response_stream.h"
#include "local_backend/services/ai_model_prompt.h"

namespace kelvra::backend {

namespace {

QByteArray modelStatus(const char *key, const QString &label)
{
    return sseEvent(QStringLiteral("status"), Json{{"key", key}, {"label", label}});
}

// The default stands for failed. A complete ending is handled by the caller, and aborted never
// arrives because abort() emits nothing.
const char *failureCode(AiModelStream::End end)
{
    switch (end) {
    case AiModelStream::End::timedOut: return "model_timeout";
    case AiModelStream::End::cut: return "model_cut";
    case AiModelStream::End::refused: return "model_refused";
    default: return "model_failure";
    }
}

} // namespace

AiModelTurn::AiModelTurn(std::shared_ptr<ResponseStream> stream, AiModelEndpoint endpoint, AiTurnInput input,
                         AiModelLimits limits, int pingMs, TimerSource &timers, QObject *parent)
    : QObject(parent), m_stream(std::move(stream)), m_endpoint(std::move(endpoint)), m_input(std::move(input)),
      m_limits(limits), m_pingMs(pingMs), m_timers(timers)
{
    connect(m_stream.get(), &ResponseStream::clientGone, this, &AiModelTurn::stop);
}

AiModelTurn::~AiModelTurn()
{
    // The ping goes first because its callback holds a bare this. Disconnecting before end() keeps
    // the stream from calling stop() during destruction.
    m_ping.reset();
    m_stream->disconnect(this);
    m_stream->end();
}

void AiModelTurn::start()
{
    // A line that starts with a colon is a comment in server-sent events, so clients skip it while
    // the connection stays busy.
    m_ping = m_timers.repeating(std::chrono::milliseconds(m_pingMs), [this] { m_stream->write(": ping\n\n"); });
    m_stream->write(modelStatus("contexto", QStringLiteral("Lendo seu contexto")));
    m_stream->write(modelStatus("contexto", QStringLiteral("Contexto lido")));
    if (m_input.firstTurn)
        m_stream->write(sseEvent(QStringLiteral("title"), Json{{"title", aiTurnTitle(m_input.message)}}));
    m_stream->write(modelStatus("modelo", QStringLiteral("Perguntando ao modelo %1").arg(m_endpoint.model)));
    m_model = new AiModelStream(m_endpoint, aiTutorMessages(m_input), m_limits.maxTokens, m_limits.silenceMs, m_timers, this);
    connect(m_model, &AiModelStream::piece, this, &AiModelTurn::onPiece);
    connect(m_model, &AiModelStream::ended, this, &AiModelTurn::onEnded);
    m_model->start();
}

void AiModelTurn::onPiece(const QString &text)
{
    if (m_done)
        return;
    // The status is written once, before the first delta, so a model that fails without any text
    // never announces an answer.
    if (!m_writing) {
        m_writing = true;
        m_stream->write(modelStatus("resposta", QStringLiteral("Escrevendo a resposta")));
    }
    m_stream->write(sseEvent(QStringLiteral("delta"), Json{{"text", text}}));
}

void AiModelTurn::onEnded(AiModelStream::End end)
{
    if (m_done)
        return;
    const QString reply = m_model->text();
    // A reply of nothing but white space counts as empty and is reported as model_empty, although
    // the stream itself completed.
    if (end == AiModelStream::End::complete && !reply.trimmed().isEmpty()) {
        // An empty or "auto" quality is resolved to a concrete one, so the client is told which
        // was used.
        const QString quality = m_input.quality.isEmpty() || m_input.quality == QLatin1String("auto") ? aiConcreteQuality(m_input)
                                                                                                     : m_input.quality;
        m_stream->write(sseEvent(QStringLiteral("complete"), Json{{"reply", reply},
                                                                   {"sessionSummary", aiSessionSummary(m_input, m_input.message)},
                                                                   {"quality", quality}}));
    } else {
        const QString text = end == AiModelStream::End::complete ? QStringLiteral("O modelo terminou sem responder nada.")
                                                                 : m_model->failureText(end);
        m_stream->write(sseEvent(QStringLiteral("error"),
                                 Json{{"code", end == AiModelStream::End::complete ? "model_empty" : failureCode(end)},
                                      {"error", text}}));
    }
    m_stream->end();
    stop();
}

void AiModelTurn::stop()
{
    if (m_done)
        return;
    // Set before abort() and finished(), so a late piece or a second clientGone finds the turn
    // closed. After a normal ending abort() does nothing, the model stream having ended already.
    m_done = true;
    m_ping.reset();
    if (m_model)
        m_model->abort();
    Q_EMIT finished();
}

} // namespace kelvra::backend

#include "moc_ai_model_turn.cpp"
