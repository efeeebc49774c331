#pragma once
// The single loader of question figures' bytes and width-to-height ratios. Recent figures
// stay in memory within a 40 MiB budget of encoded bytes; every download is kept in the
// disk cache; one load and one ratio read per URL run at a time, shared by every caller;
// prefetching reads at most four figures at once. A URL may carry its size in a fragment
// ("…#w=400&h=300"), which gives the ratio before anything is loaded.

#include "core/services/figure_memory_cache.h"
#include "platform/async/single_flight.h"
#include "platform/net/http_client.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <deque>
#include <stdexcept>

namespace kelvra {

// A figure that could not be loaded: the status of the answer (0 when none came) and the URL.
class FigureLoadError : public std::runtime_error {
public:
    FigureLoadError(int status, QString url, const std::string &why);
    [[nodiscard]] int statusCode() const { return m_status; }
    [[nodiscard]] const QString &url() const { return m_url; }

private:
    int m_status;
    QString m_url;
};

class FigureBytes {
public:
    static constexpr qint64 kMemoryBudgetBytes = 40LL * 1024 * 1024;
    // Far above any real figure, so a runaway body cannot fill the memory.
    static constexpr qint64 kMaxFigureBytes = 64LL * 1024 * 1024;
    static constexpr int kMaxPrefetchReads = 4;

    static FigureBytes &instance();

    // A figure in memory comes back without suspending; otherwise the disk cache, then the
    // network. Throws FigureLoadError; a failure leaves no trace.
    QCoro::Task<QByteArray> load(QString url);
    // The bytes when they are in memory, without waiting.
    [[nodiscard]] std::optional<QByteArray> cached(const QString &url);

    // Width ÷ height, read from the bytes' header or, failing that, by the image codec
    // (at most 5 s); none when neither gives a size (nothing is remembered then).
    QCoro::Task<std::optional<double>> aspectOf(QString url);
    // The remembered ratio, else the fragment's; never waits.
    [[nodiscard]] std::optional<double> knownAspect(const QString &url) const;
    [[nodiscard]] static std::optional<double> fragmentAspect(const QString &url);

    void prefetch(const QStringList &urls);

    // Observers for tests and benchmarks.
    [[nodiscard]] const FigureMemoryCache &memory() const { return m_memory; }
    [[nodiscard]] int prefetchRunning() const { return m_prefetchRunning; }
    void resetForTests();

private:
    FigureBytes();
    QCoro::Task<QByteArray> fetch(QString url);
    QCoro::Task<std::optional<double>> readAspect(QString url);
    QCoro::Task<> runPrefetch(QString url);
    void pumpPrefetch();

    net::HttpClient m_client;
    FigureMemoryCache m_memory{kMemoryBudgetBytes};
    SingleFlight<QByteArray> m_loads;
    SingleFlight<std::optional<double>> m_aspectReads;
    QHash<QString, double> m_ratios;
    std::deque<QString> m_prefetchQueue;
    QSet<QString> m_prefetchKnown; // queued or running
    int m_prefetchRunning = 0;
    quint64 m_generation = 0;       // moves on at each reset, so old prefetches do not count
};

} // namespace kelvra
