/*
 * Turns a figure's address into a decoded picture, going through a cache shared by all instances.
 * load answers from the cache if it can, otherwise awaits the installed provider's bytes, decodes
 * them on a pool thread and stores the result.
 */
#include "core/widgets/figure_image.h"

#include "platform/async/memory_relief.h"
#include "core/widgets/figure_provider.h"

#include <QBuffer>
#include <QCache>
#include <QCoroFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>

namespace kelvra {

namespace {

// Costs are counted in KiB, so this limit is 96 MiB.
constexpr int kCacheKibibytes = 96 * 1024;

QCache<QString, QImage> &decodedCache()
{
    static QCache<QString, QImage> cache(kCacheKibibytes);
    // The figures of a page left: decoded again if it is opened again.
    [[maybe_unused]] static const bool relieved = (memory_relief::add([] { cache.clear(); }), true);
    return cache;
}

QString cacheKey(const QString &url, int decodeWidth)
{
    return QString::number(decodeWidth) + QLatin1Char(' ') + url;
}

} // namespace

QImage FigureImage::decode(const QByteArray &bytes, int decodeWidth)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize own = reader.size();
    // Only shrinks: 2000x1000 at width 500 becomes 500x250. The floor of 1 keeps a very flat
    // picture from rounding to height 0.
    if (decodeWidth > 0 && own.isValid() && own.width() > decodeWidth) {
        const int h = std::max(1, int(std::lround(double(own.height()) * decodeWidth / own.width())));
        reader.setScaledSize(QSize(decodeWidth, h));
    }
    return reader.read();
}

std::optional<QImage> FigureImage::cached(int decodeWidth) const
{
    // Returned by value because the cache owns the object and may evict it later.
    if (const QImage *hit = decodedCache().object(cacheKey(m_url, decodeWidth)))
        return *hit;
    return std::nullopt;
}

void FigureImage::clearCache()
{
    decodedCache().clear();
}

QCoro::Task<QImage> FigureImage::load(int decodeWidth) const
{
    // Copied before the first suspension, so nothing after it touches this object, which may be
    // gone by then.
    const QString url = m_url;
    if (auto hit = cached(decodeWidth)) {
        QImage image = *hit;
        co_return image;
    }
    FigureProvider *provider = FigureProvider::current();
    if (!provider)
        throw std::runtime_error("no figure loader installed");
    const QByteArray bytes = co_await provider->load(url);
    // The future is a named local: GCC 12 may destroy a temporary in a co_await twice.
    QFuture<QImage> decoding = QtConcurrent::run([bytes, decodeWidth] { return decode(bytes, decodeWidth); });
    QImage image = co_await decoding;
    if (image.isNull())
        throw std::runtime_error("the figure's bytes are not a picture");
    const qsizetype kib = std::max<qsizetype>(1, image.sizeInBytes() / 1024);
    // The cache takes ownership and deletes the new object at once if its cost exceeds the limit,
    // so the caller gets the separate local image.
    decodedCache().insert(cacheKey(url, decodeWidth), new QImage(image), kib);
    co_return image;
}

} // namespace kelvra
