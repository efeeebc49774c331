/*
 * Turns the bytes of one HTTP reply into text pieces and exactly one verdict on how it ended.
 * start() posts a body built in the constructor; onReadyRead() buffers what arrives, readLines()
 * cuts it into lines and readData() reads each event. The flags they leave behind (status, done,
 * finish reason, events seen) are what onFinished() weighs once the reply is over. Verdicts go
 * through finish(), and m_ended closes every path after it or after abort().
 */
#include "local_backend/services/ai_model_stream.h"

#include "local_backend/server/log_categories.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kelvra::backend {

// m_body is built from m_endpoint.model, not from the parameter, which has already been moved
// from. This relies on m_endpoint being declared before m_body.
AiModelStream::AiModelStream(AiModelEndpoint endpoint, Json messages, int maxTokens, int silenceMs, TimerSource &timers,
                             QObject *parent)
    : QObject(parent), m_endpoint(std::move(endpoint)), m_body(requestBody(m_endpoint.model, messages, maxTokens)),
      m_silenceMs(silenceMs), m_timers(timers)
{
}

AiModelStream::~AiModelStream()
{
    // The reply is disconnected before it is aborted because QNetworkReply::abort() emits
    // finished() at once, which would run onFinished() on an object being destroyed. No ended() is
    // sent from here.
    m_silence.cancel();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QByteArray AiModelStream::requestBody(const QString &model, const Json &messages, int maxTokens)
{
    return toJsonBytes(Json{{"model", model}, {"messages", messages}, {"stream", true}, {"max_tokens", maxTokens}});
}

void AiModelStream::start()
{
    m_nam = new QNetworkAccessManager(this);
    m_nam->setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(m_endpoint.completionsUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "text/event-stream");
    if (!m_endpoint.key.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_endpoint.key);
    // With redirects left alone, a 3xx arrives as an ordinary status and ends as refused, with its
    // own wording in failureText().
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(0); // the silence is timed here, on the host's timer source
    m_reply = m_nam->post(request, m_body);
    connect(m_reply, &QNetworkReply::readyRead, this, &AiModelStream::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &AiModelStream::onFinished);
    armSilence();
}

void AiModelStream::abort()
{
    if (m_ended)
        return;
    m_ended = true;
    m_silence.cancel();
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void AiModelStream::armSilence()
{
    // The callback holds a QPointer, so a timer that fires after the stream is gone does nothing.
    QPointer<AiModelStream> self(this);
    m_silence.start(m_timers, std::chrono::milliseconds(m_silenceMs), [self] {
        if (self)
            self->finish(End::timedOut);
    });
}

void AiModelStream::onReadyRead()
{
    if (m_ended || !m_reply)
        return;
    // Zero means that no status is known yet; onFinished() reads a remaining zero as no HTTP
    // answer at all.
    if (m_status == 0)
        m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = m_reply->readAll();
    if (bytes.isEmpty())
        return;
    // Whatever arrives restarts the wait, even a server's keep-alive comment or part of an error
    // body, not just text for the student.
    armSilence();
    if (m_status >= 300) {
        // A refusal's body is read whole; only so much of it is kept.
        if (m_errorBody.size() < 4096)
            m_errorBody += bytes.left(4096 - m_errorBody.size());
        return;
    }
    m_buffer += bytes;
    readLines(false);
}

// Handles only lines closed by a newline; the tail stays in m_buffer for the next read. After
// "data: {...}\ndata: [DO" the first event is read and "data: [DO" waits for its rest. A UTF-8
// character split between two reads is rejoined the same way.
void AiModelStream::readLines(bool atEnd)
{
    qsizetype start = 0;
    for (;;) {
        // Checked again for each line, since readData() may have met "[DONE]" or an error, or a
        // receiver of piece() may have called abort().
        if (m_ended || m_done)
            return;
        const qsizetype nl = m_buffer.indexOf('\n', start);
        if (nl < 0)
            break;
        QByteArray line = m_buffer.mid(start, nl - start);
        start = nl + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("data:")) {
            m_sawEvents = true;
            readData(line.mid(5).trimmed());
        }
    }
    m_buffer.remove(0, start);
    // The body may end without a last newline, so at the end the remainder counts as a line of its
    // own.
    if (atEnd && !m_buffer.isEmpty() && !m_ended && !m_done) {
        const QByteArray rest = std::exchange(m_buffer, {}).trimmed();
        if (rest.startsWith("data:")) {
            m_sawEvents = true;
            readData(rest.mid(5).trimmed());
        } else if (const auto whole = parseJson(rest); whole && whole->is_object()) {
            // An endpoint that ignored "stream" answers one object with the whole message.
            m_sawEvents = whole->contains("choices");
            const Json choices = readArray(*whole, "choices");
            const Json first = choices.empty() ? Json::object() : choices.at(0);
            if (const auto content = optString(readObject(first, "message"), "content"); content && !content->isEmpty()) {
                m_text += *content;
                // Such a body has no "[DONE]", so this flag is what lets onFinished() call it
                // complete.
                m_finishReason = true;
                Q_EMIT piece(*content);
            }
        }
    }
}

void AiModelStream::readData(const QByteArray &data)
{
    if (data == "[DONE]") {
        m_done = true;
        return;
    }
    const auto event = parseJson(data);
    if (!event || !event->is_object())
        return;
    // A null "error" counts as none. One that is not an object still fails the reply, with an
    // empty message that failureText() replaces by a general sentence.
    if (const auto it = event->find("error"); it != event->end() && !it->is_null()) {
        m_bodyError = it->is_object() ? readString(*it, "message") : QString();
        finish(End::failed);
        return;
    }
    const Json choices = readArray(*event, "choices");
    if (choices.empty() || !choices.at(0).is_object())
        return;
    const Json &choice = choices.at(0);
    // Chunks before the last usually carry a null reason, hence the string test. Reading goes on,
    // as the same chunk may also hold text.
    if (const auto reason = choice.find("finish_reason"); reason != choice.end() && reason->is_string())
        m_finishReason = true;
    const Json delta = readObject(choice, "delta");
    const auto content = delta.find("content");
    if (content == delta.end() || !content->is_string())
        return;
    const QString text = QString::fromStdString(content->get<std::string>());
    if (text.isEmpty())
        return;
    // Appended before the signal, so a receiver that calls text() finds this piece in it.
    m_text += text;
    Q_EMIT piece(text);
}

void AiModelStream::onFinished()
{
    if (m_ended || !m_reply)
        return;
    if (m_status == 0)
        m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = m_reply->error();
    // Bytes not yet announced by readyRead are taken now, before judging, because the last event
    // may be among them.
    if (m_status < 300 && m_status > 0) {
        m_buffer += m_reply->readAll();
        readLines(true);
        if (m_ended)
            return;
    }
    if (m_status >= 300) {
        finish(End::refused);
        return;
    }
    if (m_status == 0) {
        finish(End::failed);
        return;
    }
    // "[DONE]" is enough even if the connection then broke; a finish reason counts only when the
    // network reports no error. A reason followed by a dropped connection is therefore cut.
    if (m_done || (m_finishReason && error == QNetworkReply::NoError)) {
        finish(End::complete);
        return;
    }
    if (!m_sawEvents && error == QNetworkReply::NoError) {
        // It answered, whole, but in nothing like the protocol: another kind of server.
        m_notTheProtocol = true;
        finish(End::failed);
        return;
    }
    finish(End::cut);
}

// m_ended is set first so nothing re-enters, and the reply is disconnected before abort() for the
// same reason as in the destructor. deleteLater() is needed because this can run inside one of the
// reply's own signals. ended() goes out last, when the state is settled.
void AiModelStream::finish(End end)
{
    if (m_ended)
        return;
    m_ended = true;
    m_silence.cancel();
    if (m_reply) {
        m_reply->disconnect(this);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }
    // Indexed by the value of End, so the order must follow the enum.
    static const char *const kEnds[] = {"complete", "refused", "timed out", "cut", "failed", "aborted"};
    if (end != End::complete)
        qCWarning(lcBackend) << "⚠️ backend: the model endpoint" << m_endpoint.shownAddress() << "ended a reply:"
                             << kEnds[int(end)] << "status" << m_status;
    Q_EMIT ended(end);
}

QString AiModelStream::failureText(End end) const
{
    switch (end) {
    case End::refused:
        if (m_status == 401 || m_status == 403)
            return QStringLiteral("O modelo recusou o pedido (código %1): confira a chave.").arg(m_status);
        if (m_status == 404)
            return QStringLiteral("O modelo recusou o pedido (código 404): confira o endereço e o nome do modelo.");
        if (m_status >= 300 && m_status < 400)
            return QStringLiteral("O endereço do modelo redireciona para outro lugar (código %1): use o endereço final.").arg(m_status);
        return QStringLiteral("O modelo recusou o pedido (código %1).").arg(m_status);
    case End::timedOut:
        // Whole seconds: a limit of 2500 ms is shown as 2.
        return QStringLiteral("O modelo demorou demais para responder (mais de %1 s sem enviar nada).").arg(m_silenceMs / 1000);
    case End::cut:
        return QStringLiteral("A resposta do modelo parou no meio.");
    case End::failed:
        if (m_notTheProtocol)
            return QStringLiteral("O endereço respondeu, mas não como uma API compatível com a OpenAI: confira se ele termina "
                                  "em /v1.");
        // A failure with a status means the endpoint answered and then reported an error in the
        // stream; without one, it was never reached.
        if (m_status > 0)
            return m_bodyError.isEmpty() ? QStringLiteral("O modelo informou um erro no meio da resposta.")
                                         : QStringLiteral("O modelo informou um erro: %1").arg(m_bodyError.left(200));
        return QStringLiteral("Não foi possível falar com o modelo em %1.").arg(m_endpoint.shownAddress());
    case End::complete:
    case End::aborted:
        break;
    }
    return {};
}

} // namespace kelvra::backend

#include "moc_ai_model_stream.cpp"
