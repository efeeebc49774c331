/*
 * Finds a figure's bytes in memory, on disk or on the web, in that order, and works out its ratio
 * from those bytes. load and aspectOf first look at what is remembered, then go through a
 * SingleFlight keyed by URL to fetch and readAspect. readAspect itself calls load, so asking for a
 * ratio also fills the byte caches. prefetch queues URLs and runs them through aspectOf, each
 * finished run making room for the next. The provider at the end passes the figure views' calls to
 * the same instance.
 */
#include "core/services/figure_bytes.h"

#include "core/services/figure_disk_cache.h"
#include "core/services/image_size_from_header.h"
#include "core/widgets/figure_provider.h"
#include "platform/async/async.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImage>
#include <QImageReader>
#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace kelvra {

namespace {

using namespace std::chrono_literals;
constexpr auto kLoadTimeout = 25s;
constexpr auto kCodecTimeout = 5s;

// The codec's view of the size: the header first, a whole decode when that says nothing.
QSize decodedSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.isValid())
        return size;
    // A failed decode gives a null image of size 0 × 0, which readAspect turns down.
    return reader.read().size();
}

// Wraps the future in a Task, the form codecSize hands to withTimeout.
QCoro::Task<QSize> awaitSize(QFuture<QSize> future)
{
    const QSize size = co_await future;
    co_return size;
}

QCoro::Task<std::optional<QSize>> codecSize(QByteArray bytes)
{
    // The lambda holds its own copy of the bytes, so the worker can still finish after the timeout
    // has ended the wait; the timeout does not stop it.
    QFuture<QSize> future = QtConcurrent::run([bytes] { return decodedSize(bytes); });
    std::optional<QSize> size;
    try {
        QCoro::Task<QSize> waiting = awaitSize(future);
        size = co_await withTimeout(std::move(waiting), kCodecTimeout);
    } catch (const TimeoutError &) {
        size.reset();
    }
    co_return size;
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

FigureLoadError::FigureLoadError(int status, QString url, const std::string &why)
    : std::runtime_error("figure not loaded (" + std::to_string(status) + "): " + why), m_status(status), m_url(std::move(url))
{
}

FigureBytes &FigureBytes::instance()
{
    static FigureBytes service;
    return service;
}

FigureBytes::FigureBytes()
{
    net::HttpClientOptions options;
    options.connectTimeout = kLoadTimeout;
    options.receiveTimeout = kLoadTimeout;
    options.maxBodyBytes = kMaxFigureBytes;
    m_client.setOptions(std::move(options));
}

void FigureBytes::resetForTests()
{
    m_memory.clear();
    m_ratios.clear();
    m_prefetchQueue.clear();
    m_prefetchKnown.clear();
    m_prefetchRunning = 0;
    // Prefetches still in flight are not stopped. With 3 running, their ends would otherwise take
    // the zeroed count to -3 and let 7 run at once.
    ++m_generation;
}

std::optional<QByteArray> FigureBytes::cached(const QString &url)
{
    return m_memory.take(url);
}

QCoro::Task<QByteArray> FigureBytes::load(QString url)
{
    if (auto hit = m_memory.take(url)) {
        QByteArray bytes = std::move(*hit);
        co_return bytes;
    }
    SingleFlight<QByteArray>::Factory start = [this, url] { return fetch(url); };
    QByteArray bytes = co_await m_loads.run(url, start);
    co_return bytes;
}

QCoro::Task<QByteArray> FigureBytes::fetch(QString url)
{
    // The disk name ignores the fragment, so a figure saved under another size hint is found here.
    // A hit is put in memory for the next load.
    if (auto onDisk = co_await FigureDiskCache::read(url)) {
        m_memory.remember(url, *onDisk);
        QByteArray bytes = std::move(*onDisk);
        co_return bytes;
    }
    const QUrl address(url);
    if (!isWebAddress(address))
        throw FigureLoadError(0, url, "only http and https figures are fetched");
    net::GetRequest request;
    // The fragment is only a local size hint and is not part of what is requested.
    request.url = address.adjusted(QUrl::RemoveFragment);
    const net::NetReply reply = co_await m_client.get(std::move(request));
    // BadStatus passes this test so that the next one can report the real status, such as 404;
    // here no usable answer came and the status is 0.
    if (reply.error != net::NetErrorKind::None && reply.error != net::NetErrorKind::BadStatus)
        throw FigureLoadError(0, url, reply.errorText.toStdString());
    if (reply.status != 200 || reply.body.isEmpty())
        throw FigureLoadError(reply.status, url, "no figure in the answer");
    m_memory.remember(url, reply.body);
    // Not awaited: the caller gets the bytes without waiting for the disk, and a failed write does
    // not fail the load.
    fireAndForget(FigureDiskCache::write(url, reply.body), "figure disk write");
    QByteArray bytes = reply.body;
    co_return bytes;
}

// "#w=400&h=300" gives 400 / 300, about 1.33. A missing, non-numeric, zero, negative or infinite
// side gives none, and !(w > 0) also catches NaN.
std::optional<double> FigureBytes::fragmentAspect(const QString &url)
{
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    if (hash < 0)
        return std::nullopt;
    const QUrlQuery query(url.mid(hash + 1));
    bool wOk = false;
    bool hOk = false;
    const double w = query.queryItemValue(QStringLiteral("w")).toDouble(&wOk);
    const double h = query.queryItemValue(QStringLiteral("h")).toDouble(&hOk);
    if (!wOk || !hOk || !(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    return w / h;
}

std::optional<double> FigureBytes::knownAspect(const QString &url) const
{
    // A ratio measured from the bytes goes before the hint in the URL.
    if (const auto it = m_ratios.constFind(url); it != m_ratios.constEnd())
        return *it;
    return fragmentAspect(url);
}

QCoro::Task<std::optional<double>> FigureBytes::aspectOf(QString url)
{
    if (const auto it = m_ratios.constFind(url); it != m_ratios.constEnd()) {
        std::optional<double> known = *it;
        co_return known;
    }
    SingleFlight<std::optional<double>>::Factory start = [this, url] { return readAspect(url); };
    std::optional<double> ratio = co_await m_aspectReads.run(url, start);
    co_return ratio;
}

// A failed load becomes none instead of an exception. Only a measured ratio is stored, so after a
// failure the next aspectOf tries again.
QCoro::Task<std::optional<double>> FigureBytes::readAspect(QString url)
{
    QByteArray bytes;
    bool loaded = true;
    try {
        bytes = co_await load(url);
    } catch (const std::exception &) {
        loaded = false;
    }
    if (!loaded)
        co_return std::nullopt;
    std::optional<QSize> size = imageSizeFromHeader(bytes);
    if (!size)
        size = co_await codecSize(bytes);
    // Keeps the height from being 0 in the division below.
    if (!size || size->width() < 1 || size->height() < 1)
        co_return std::nullopt;
    const double ratio = double(size->width()) / double(size->height());
    m_ratios.insert(url, ratio);
    co_return ratio;
}

void FigureBytes::prefetch(const QStringList &urls)
{
    for (const QString &url : urls) {
        // Skips what is queued or running, so repeated calls do not queue a URL twice. A figure
        // already in memory is skipped even if its ratio has not been read.
        if (url.isEmpty() || m_memory.contains(url) || m_prefetchKnown.contains(url))
            continue;
        m_prefetchQueue.push_back(url);
        m_prefetchKnown.insert(url);
    }
    pumpPrefetch();
}

void FigureBytes::pumpPrefetch()
{
    // With six URLs queued and none running, four start and two wait. The entry is popped and
    // counted before runPrefetch starts, because a QCoro task runs at once and may finish, lower
    // the count and call back into this method before returning.
    while (m_prefetchRunning < kMaxPrefetchReads && !m_prefetchQueue.empty()) {
        QString url = m_prefetchQueue.front();
        m_prefetchQueue.pop_front();
        ++m_prefetchRunning;
        fireAndForget(runPrefetch(std::move(url)), "figure prefetch");
    }
}

QCoro::Task<> FigureBytes::runPrefetch(QString url)
{
    // Taken before the wait, to tell afterwards whether a reset came in between. A failed load
    // comes back as none, so the slot is given back in that case too.
    const quint64 generation = m_generation;
    (void)co_await aspectOf(url);
    if (generation != m_generation)
        co_return;
    --m_prefetchRunning;
    m_prefetchKnown.remove(url);
    pumpPrefetch();
}

} // namespace kelvra

// The figure views read through the provider seam; this is the application's.
namespace kelvra {
namespace {
class FigureBytesProvider final : public FigureProvider {
public:
    [[nodiscard]] std::optional<double> knownAspect(const QString &url) const override
    {
        return FigureBytes::instance().knownAspect(url);
    }
    QCoro::Task<std::optional<double>> aspectOf(QString url) override { return FigureBytes::instance().aspectOf(std::move(url)); }
    QCoro::Task<QByteArray> load(QString url) override { return FigureBytes::instance().load(std::move(url)); }
};

// Runs during static initialisation. The provider is a static local, so the installed pointer
// stays valid afterwards, and installing it does not yet build FigureBytes.
const bool kProviderInstalled = [] {
    static FigureBytesProvider provider;
    FigureProvider::install(&provider);
    return true;
}();
} // namespace
} // namespace kelvra
