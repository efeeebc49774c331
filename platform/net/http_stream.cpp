/*
 * Reads an HTTP answer line by line while it is still arriving. open() sends the request and waits
 * for the head; lines() then hands out what the reply's signals have queued in m_lines. Both
 * coroutines sleep on changed() and test the state again when woken. An answer of 400 or more
 * yields no lines: its body is gathered in m_errorBody before open() returns. Every ending, from
 * time-out to cancel, goes through endWith().
 */
#include "platform/net/http_stream.h"

#include "platform/async/async.h"
#include "platform/net/connection_trouble.h"
#include "platform/net/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace kelvra::net {

HttpStream::HttpStream(StreamRequest request, QObject *parent) : QObject(parent), m_request(std::move(request))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The same timer covers the wait for the head and the later silence; m_headKnown tells
        // which one ran out.
        endWith(m_headKnown ? StreamError::IdleTimeout : StreamError::HeadTimeout,
                m_headKnown ? QStringLiteral("idle time-out") : QStringLiteral("head time-out"));
    });
}

HttpStream::~HttpStream()
{
    if (m_reply) {
        // Disconnected before the abort, so its finished signal does not reach an object being
        // destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

QCoro::Task<bool> HttpStream::open()
{
    const QString scheme = m_request.url.scheme();
    if (!m_request.url.isValid() || m_request.url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        endWith(StreamError::Other, QStringLiteral("not an http(s) address"));
        co_return false;
    }
    // A stream cancelled before it was opened sends nothing, and neither does a second call while
    // a reply is live.
    if (m_error != StreamError::None || m_reply)
        co_return false;

    QNetworkRequest req(m_request.url);
    for (const auto &[name, value] : std::as_const(m_request.headers))
        req.setRawHeader(name, value);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Nothing of a stream may wait in a cache or a decompressor's buffer.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The lines must arrive as the server sends them, so compression is declined.
    req.setRawHeader("Accept-Encoding", "identity");
    m_reply = HttpClient::managerForCurrentThread()->sendCustomRequest(req, m_request.method, m_request.body);
    connect(m_reply.data(), &QNetworkReply::metaDataChanged, this, &HttpStream::onHead);
    connect(m_reply.data(), &QNetworkReply::readyRead, this, &HttpStream::onReadyRead);
    connect(m_reply.data(), &QNetworkReply::finished, this, &HttpStream::onFinished);
    m_timer.start(m_request.headTimeout);

    // A head of 400 or more is kept until its whole body is in.
    while (!m_ended && (!m_headKnown || m_status >= 400))
        co_await waitForSignal(this, &HttpStream::changed);
    // A body that went wrong in the head's own read still opened: its lines before the
    // fault are given, and error() tells the rest.
    co_return m_headKnown && (m_status < 400 ? m_error != StreamError::Cancelled : m_error == StreamError::None);
}

QCoro::AsyncGenerator<QString> HttpStream::lines()
{
    // Without a head there is nothing to read, and a refusal's body is not split into lines.
    // open() must therefore have finished first.
    if (!m_headKnown || m_status >= 400)
        co_return;
    while (true) {
        // changed() also fires for the head and the end, so waking up does not mean that a line is
        // there.
        while (m_lines.isEmpty() && !m_ended)
            co_await waitForSignal(this, &HttpStream::changed);
        // The end alone does not stop the loop: with two lines queued when the connection breaks,
        // both are still given and the next round returns. A cancel stops it at once.
        if (m_error == StreamError::Cancelled || m_lines.isEmpty())
            co_return;
        // Taken off the queue before yielding, since new lines may be added while the consumer is
        // busy.
        QString line = m_lines.takeFirst();
        co_yield line;
    }
}

void HttpStream::cancel()
{
    if (m_error == StreamError::Cancelled)
        return;
    // Unread lines go even when the body has already ended. endWith() then changes nothing, so the
    // earlier outcome stays and lines() stops at the empty queue.
    m_lines.clear();
    endWith(StreamError::Cancelled, QStringLiteral("cancelled"));
}

void HttpStream::onHead()
{
    // Called from each of the reply's signals; the first call that finds a status does the work.
    if (m_headKnown || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_headKnown = true;
    m_status = status.toInt();
    for (const auto &pair : m_reply->rawHeaderPairs())
        m_headers.append({pair.first, pair.second});
    // Replaces the head time-out that open() started.
    m_timer.start(m_request.idleTimeout);
    Q_EMIT changed();
}

void HttpStream::onReadyRead()
{
    if (!m_reply || m_ended)
        return;
    onHead();
    const QByteArray bytes = m_reply->readAll();
    // No changed() here: open() has nothing to do until a refusal's body is complete, but each
    // chunk still restarts the idle time-out.
    if (m_status >= 400) {
        m_errorBody += bytes;
        m_timer.start(m_request.idleTimeout);
        return;
    }
    takeLines(bytes);
}

void HttpStream::takeLines(const QByteArray &bytes)
{
    const qsizetype before = m_lines.size();
    if (!m_reader.feed(bytes, m_lines)) {
        endWith(StreamError::InvalidText, QStringLiteral("invalid UTF-8"));
        return;
    }
    // A chunk that completes no line neither restarts the timer nor wakes a reader, so the idle
    // time-out measures the gap between whole lines.
    if (m_lines.size() > before) {
        m_timer.start(m_request.idleTimeout);
        Q_EMIT changed();
    }
}

void HttpStream::onFinished()
{
    if (!m_reply || m_ended)
        return;
    onHead();
    const QNetworkReply::NetworkError error = m_reply->error();
    // The remaining bytes are taken now, because endWith() lets go of the reply.
    const QByteArray rest = m_reply->readAll();
    if (!m_headKnown) {
        endWith(isConnectionTrouble(error) ? StreamError::NoConnection : StreamError::Other, m_reply->errorString());
        return;
    }
    if (m_status >= 400) {
        // A refusal's status is the reply's "error"; only a broken connection is one here.
        m_errorBody += rest;
        if (error == QNetworkReply::RemoteHostClosedError)
            endWith(StreamError::NoConnection, m_reply->errorString());
        else
            endWith(StreamError::None, {});
        return;
    }
    takeLines(rest);
    // Invalid text in the last bytes has already ended the stream, and that error stands.
    if (m_ended)
        return;
    // Judged after the last lines are queued, so the consumer still gets what arrived before the
    // break.
    if (error != QNetworkReply::NoError) {
        endWith(isConnectionTrouble(error) ? StreamError::NoConnection : StreamError::Other, m_reply->errorString());
        return;
    }
    // Reached only when the body ended without a network error; the reader may still add lines or
    // reject what it holds.
    if (!m_reader.finish(m_lines)) {
        endWith(StreamError::InvalidText, QStringLiteral("invalid UTF-8"));
        return;
    }
    endWith(StreamError::None, {});
}

// Ends the stream: StreamError::None for a body read to its end.
void HttpStream::endWith(StreamError error, const QString &text)
{
    // The first ending wins, so a late time-out or cancel cannot replace the recorded error.
    if (m_ended)
        return;
    m_ended = true;
    m_error = error;
    m_errorText = text;
    m_timer.stop();
    if (m_reply) {
        // The member is cleared and the signals are cut before abort(), so the finished signal it
        // emits cannot come back into onFinished().
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }
    // Sent last, because open() and lines() read the flag and the error as soon as they wake.
    Q_EMIT changed();
}

} // namespace kelvra::net

#include "moc_http_stream.cpp"
