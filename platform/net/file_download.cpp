/*
 * Streams one HTTP answer into a file and reports the outcome through a coroutine. downloadToFile
 * starts a FileDownloadRun and waits on its notifier; the reply's signals then lead through
 * onHead, which checks the status, to writeAvailable, which moves the bytes. One timer covers the
 * wait for the head and later the gaps between chunks. Every ending goes through finish(), on
 * failure by way of fail(), and m_ended keeps later signals from changing the outcome.
 */
#include "platform/net/file_download.h"

#include "platform/async/async.h"
#include "platform/net/connection_trouble.h"
#include "platform/net/http_client.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace kelvra::net {

namespace {

// Bytes the network layer may hold before the reader takes them: the download's whole
// memory cost, however large the file.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// Drives one reply into the file; `ended` fires once with the outcome set.
class FileDownloadRun : public QObject {
public:
    explicit FileDownloadRun(FileDownloadRequest request) : m_request(std::move(request)), m_file(m_request.filePath)
    {
        m_timer.setSingleShot(true);
        // One timer serves both phases; whether the head has arrived decides which time-out is
        // reported.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            fail(m_headKnown ? NetErrorKind::ReceiveTimeout : NetErrorKind::ConnectTimeout, QStringLiteral("time-out"));
        });
    }

    ~FileDownloadRun() override
    {
        if (m_reply) {
            // Disconnecting comes first because abort() emits finished, which would otherwise call
            // into an object being destroyed.
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

    void start()
    {
        const QString scheme = m_request.url.scheme();
        if (!m_request.url.isValid() || m_request.url.host().isEmpty()
            || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            fail(NetErrorKind::Other, QStringLiteral("not an http(s) address"));
            return;
        }
        // The file is opened before the request is sent, so a path that cannot be written costs no
        // network traffic.
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_result.fileError = true;
            fail(NetErrorKind::Other, m_file.errorString());
            return;
        }
        QNetworkRequest req(m_request.url);
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // The announced length must be the file's, not that of a compressed transfer.
        req.setRawHeader("Accept-Encoding", "identity");
        m_reply = HttpClient::managerForCurrentThread()->get(req);
        // With the buffer full, the reply stops taking data from the socket until readAll() makes
        // room, so a slow disk slows the sender instead of filling memory.
        m_reply->setReadBufferSize(kReadBufferBytes);
        connect(m_reply.data(), &QNetworkReply::metaDataChanged, this, &FileDownloadRun::onHead);
        connect(m_reply.data(), &QNetworkReply::readyRead, this, &FileDownloadRun::onReadyRead);
        connect(m_reply.data(), &QNetworkReply::finished, this, &FileDownloadRun::onFinished);
        m_timer.start(m_request.connectTimeout);
    }

    [[nodiscard]] bool isEnded() const { return m_ended; }
    [[nodiscard]] FileDownloadResult result() const { return m_result; }
    AsyncNotifier notifier; // finished: the run ended

private:
    void onHead()
    {
        // Called from all three reply signals, whichever comes first; the body below runs once,
        // when a status is there.
        if (m_headKnown || !m_reply)
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        m_headKnown = true;
        m_result.status = status.toInt();
        if (m_result.status != 200) {
            fail(NetErrorKind::BadStatus, QStringLiteral("status %1").arg(m_result.status));
            return;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        m_announced = length.isValid() ? length.toLongLong() : -1;
        // An announced length wins over the caller's guess: 1000 announced and 800 expected gives
        // 1000, while no length gives 800.
        m_total = m_announced > 0 ? m_announced : m_request.expectedSize;
        m_timer.start(m_request.idleTimeout);
    }

    void onReadyRead()
    {
        if (!m_reply || m_ended)
            return;
        // The status must be judged before any byte is written, or an error page could end up in
        // the file.
        onHead();
        if (m_ended)
            return;
        writeAvailable();
    }

    void writeAvailable()
    {
        const QByteArray bytes = m_reply->readAll();
        if (bytes.isEmpty())
            return;
        // A short write, as on a full disk, counts as a file error just like a failed one.
        if (m_file.write(bytes) != bytes.size()) {
            m_result.fileError = true;
            fail(NetErrorKind::Other, m_file.errorString());
            return;
        }
        m_result.bytesWritten += bytes.size();
        // Only bytes that really arrived restart the idle time-out; an empty read has returned
        // above.
        m_timer.start(m_request.idleTimeout);
        if (m_request.progress) {
            if (m_total >= 1)
                m_request.progress(std::min(1.0, double(m_result.bytesWritten) / double(m_total)));
            else
                m_request.progress(std::nullopt);
        }
    }

    void onFinished()
    {
        if (!m_reply || m_ended)
            return;
        // The order below matters: settle the head, drain what the reply still buffers, and only
        // then judge the error and the length, because the length check needs the final byte
        // count.
        onHead();
        if (m_ended)
            return;
        const QNetworkReply::NetworkError error = m_reply->error();
        if (!m_headKnown) {
            fail(isConnectionTrouble(error) ? NetErrorKind::NoConnection : NetErrorKind::Other, m_reply->errorString());
            return;
        }
        writeAvailable();
        if (m_ended)
            return;
        if (error != QNetworkReply::NoError) {
            fail(isConnectionTrouble(error) ? NetErrorKind::NoConnection : NetErrorKind::Other, m_reply->errorString());
            return;
        }
        // A connection closed before the announced length is a cut body, not a file.
        if (m_announced > 0 && m_result.bytesWritten != m_announced) {
            fail(NetErrorKind::NoConnection, QStringLiteral("body shorter than its length"));
            return;
        }
        // QFile buffers its writes, so a full disk may show only now; flushing before success is
        // reported catches it.
        if (!m_file.flush()) {
            m_result.fileError = true;
            fail(NetErrorKind::Other, m_file.errorString());
            return;
        }
        m_file.close();
        finish();
    }

    void fail(NetErrorKind kind, const QString &text)
    {
        // The first outcome stands; a later failure must not overwrite it or remove a finished
        // file.
        if (m_ended)
            return;
        m_result.error = kind;
        m_result.errorText = text;
        // Closed before the removal, since Windows does not delete a file that is still open.
        if (m_file.isOpen())
            m_file.close();
        // Half a file must never be mistaken for the whole one.
        QFile::remove(m_request.filePath);
        finish();
    }

    void finish()
    {
        // Set before the signal goes out, because the waiting coroutine tests isEnded() when it
        // wakes.
        m_ended = true;
        m_timer.stop();
        if (m_reply) {
            // Cuts off the finished signal that the queued abort will emit.
            m_reply->disconnect(this);
            // Not from inside the reply's own signal: the abort waits for the next turn.
            if (m_reply->isRunning())
                QMetaObject::invokeMethod(m_reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
            m_reply->deleteLater();
            m_reply = nullptr;
        }
        // Emitted last, when the result is complete and the reply has been let go.
        Q_EMIT notifier.finished();
    }

    // Must stay declared before m_file, which is built from this request's filePath.
    FileDownloadRequest m_request;
    QFile m_file;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    FileDownloadResult m_result;
    // -1 when the answer announces no length. Only a positive value is compared with the bytes
    // written.
    qint64 m_announced = -1;
    qint64 m_total = 0;
    bool m_headKnown = false;
    bool m_ended = false;
};

} // namespace

QCoro::Task<FileDownloadResult> downloadToFile(FileDownloadRequest request)
{
    auto run = std::make_unique<FileDownloadRun>(std::move(request));
    run->start();
    // start() can end the run at once, for example on a bad address, before anyone listens to the
    // notifier. Testing the flag before each wait keeps that case from hanging.
    while (!run->isEnded())
        co_await waitForSignal(&run->notifier, &AsyncNotifier::finished);
    FileDownloadResult result = run->result();
    co_return result;
}

} // namespace kelvra::net
