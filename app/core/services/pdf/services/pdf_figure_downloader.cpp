/*
 * Downloads a set of figure addresses and keeps those whose bytes decode as images. The download
 * method starts one fetchOne task per address, all writing into one shared hash, waits until every
 * task has settled, then runs embeddable over the results on a pool thread. The answer is keyed by
 * the address exactly as the caller gave it.
 */
#include "core/services/pdf/services/pdf_figure_downloader.h"

#include "platform/async/async.h"
#include "platform/net/http_client.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImage>
#include <QImageReader>
#include <QUrl>
#include <QtConcurrent>
#include <memory>

namespace kelvra {

namespace {
net::HttpClient &figureClient()
{
    // One client, made on first use, serves every figure of every export.
    static net::HttpClient client([] {
        net::HttpClientOptions options;
        options.connectTimeout = PdfFigureDownloader::kTimeout;
        options.receiveTimeout = PdfFigureDownloader::kTimeout;
        options.maxBodyBytes = PdfFigureDownloader::kMaxBodyBytes;
        return options;
    }());
    return client;
}

bool fetchable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// The address is taken by value because the coroutine may outlive the caller's loop variable, and
// the shared pointer keeps the hash alive for as long as a task needs it.
QCoro::Task<> fetchOne(QString url, std::shared_ptr<QHash<QString, QByteArray>> into)
{
    const QUrl parsed(url.trimmed());
    if (!fetchable(parsed))
        co_return;
    net::GetRequest request;
    request.url = parsed;
    try {
        QCoro::Task<net::NetReply> get = figureClient().get(std::move(request));
        // The client's own limits cover connecting and receiving separately; this one bounds the
        // request as a whole.
        const net::NetReply reply = co_await withTimeout(std::move(get), PdfFigureDownloader::kTimeout);
        if (reply.ok() && reply.status == 200 && !reply.body.isEmpty())
            into->insert(url, reply.body);
    } catch (...) {
        // A figure that times out is left out like any other failure.
    }
}
} // namespace

std::optional<QByteArray> PdfFigureDownloader::embeddable(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so a large image can be scaled while it is read: 8192
    // by 2048 becomes 4096 by 1024.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        reader.setScaledSize(size.scaled(kMaxSide, kMaxSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // The sides are checked again because a format may not report its size beforehand, in which
    // case no scaling was requested.
    if (image.isNull() || image.width() > kMaxSide || image.height() > kMaxSide)
        return std::nullopt;
    // A valid scaled size means the decoded image differs from the input, so it has to be encoded
    // anew.
    if (reader.scaledSize().isValid()) {
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        if (!image.save(&out, "PNG"))
            return std::nullopt;
        return png;
    }
    return bytes;
}

QCoro::Task<QHash<QString, QByteArray>> PdfFigureDownloader::download(QStringList urls)
{
    auto fetched = std::make_shared<QHash<QString, QByteArray>>();
    std::vector<QCoro::Task<>> tasks;
    for (const QString &url : std::as_const(urls))
        tasks.push_back(fetchOne(url, fetched));
    co_await whenAllSettled(std::move(tasks));
    // Decoding is the slow part with many figures: off the interface thread.
    const QHash<QString, QByteArray> raw = *fetched;
    QFuture<QHash<QString, QByteArray>> checked = QtConcurrent::run([raw] {
        QHash<QString, QByteArray> kept;
        for (auto it = raw.begin(); it != raw.end(); ++it) {
            if (auto bytes = embeddable(it.value()))
                kept.insert(it.key(), *bytes);
        }
        return kept;
    });
    QHash<QString, QByteArray> result = co_await checked;
    co_return result;
}

} // namespace kelvra
