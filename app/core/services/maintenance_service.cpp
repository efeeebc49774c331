/*
 * Holds the maintenance status fetched from /status and answers what is down now and what is
 * announced next, on a clock corrected towards the server's. An accepted document replaces the
 * status and the clock offset, is written to the cache, arms a timer for the next window start or
 * end, and is then announced through changed. At the splash a cached copy is loaded first and a
 * refresh then races a time limit. A failed refresh leaves the held status in place, so the
 * queries keep answering from it.
 */
#include "core/services/maintenance_service.h"

#include "core/app/log_categories.h"
#include "core/services/cache_service.h"
#include "core/services/cloudflare_service.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>
#include <algorithm>

namespace kelvra {

namespace {

QString statusLine(const MaintenanceStatus &s)
{
    QStringList keys;
    for (const auto &entry : s.features())
        keys << maintenanceFeatureKey(entry.first);
    return QStringLiteral("total=%1 features=[%2]").arg(s.full() ? QStringLiteral("sim") : QStringLiteral("não"), keys.join(QLatin1Char(',')));
}

// Milliseconds scaled up so that halving an odd round trip keeps its fraction: half of 3 ms is
// 1500 µs.
qint64 microsOf(const QDateTime &t)
{
    return t.toMSecsSinceEpoch() * 1000;
}

} // namespace

MaintenanceService &MaintenanceService::instance()
{
    static MaintenanceService service;
    return service;
}

QDateTime MaintenanceService::now() const
{
    // Window times are the server's, so comparisons with them use this corrected time rather than
    // the device's clock.
    return Clock::now().addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(m_skew).count());
}

QCoro::Task<> MaintenanceService::refresh(bool force, bool bustEdgeCache)
{
    SingleFlight<void>::Factory start = [this, force, bustEdgeCache] { return attempt(force, bustEdgeCache); };
    // Callers share the one key "status" whatever their flags are.
    co_await m_flight.run(QStringLiteral("status"), start);
}

QCoro::Task<> MaintenanceService::attempt(bool force, bool bustEdgeCache)
{
    const qint64 t = timers().nowMs();
    // A status loaded from the cache leaves m_lastAttemptMs empty, so the first refresh after it
    // still goes to the network.
    if (!force && m_status && m_lastAttemptMs && t - *m_lastAttemptMs < kStaleAfter.count())
        co_return;
    // This lock also holds for forced calls; force skips only the freshness test above. Its length
    // depends on whether the last attempt failed.
    if (m_lastAttemptMs) {
        const qint64 elapsed = t - *m_lastAttemptMs;
        const qint64 lock = (m_failed ? kLockAfterFailure : kLock).count();
        if (elapsed < lock) {
            qCDebug(lcApp).noquote() << "🧊 trava de rede: " << elapsed << "ms < " << lock << "ms";
            co_return;
        }
    }
    bool bust = false;
    // Bypassing the edge cache has its own, separate interval. When it has not passed, the request
    // still goes out, just without the header.
    if (bustEdgeCache && (!m_lastBustMs || t - *m_lastBustMs >= kBypassEvery.count())) {
        bust = true;
        m_lastBustMs = t;
    }
    // Set before the request, so a failed attempt counts for the lock too.
    m_lastAttemptMs = t;
    try {
        CloudflareService::Headers headers;
        if (bust)
            headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-cache")});
        const QDateTime t0 = Clock::now();
        const Json document = co_await CloudflareService::instance().getOne(QStringLiteral("/status"), headers);
        const QDateTime t1 = Clock::now();
        auto status = MaintenanceStatus::fromJson(document);
        // A refused document counts as a failure but does not throw; the earlier status and offset
        // stay.
        if (!status) {
            m_failed = true;
            qCDebug(lcApp) << "⚠️ /status falhou: documento recusado";
            co_return;
        }
        // The server's time is taken to belong to the middle of the round trip. With t0 = 1000 ms,
        // t1 = 1400 ms and a server time of 6200 ms, the midpoint is 1200 and the offset 5000 ms.
        const qint64 midpoint = microsOf(t0) + (microsOf(t1) - microsOf(t0)) / 2;
        m_skew = std::chrono::microseconds(microsOf(status->now()) - midpoint);
        m_status = std::move(*status);
        m_failed = false;
        co_await writeCachedCopy();
        // Needs the new offset and status, since it picks the next boundary with now().
        armBoundaryTimer();
        qCDebug(lcApp).noquote() << "✅ /status:" << statusLine(*m_status) << " desvio="
                                 << std::chrono::duration_cast<std::chrono::seconds>(m_skew).count() << "s";
        Q_EMIT changed();
    } catch (...) {
        m_failed = true;
        qCDebug(lcApp).noquote() << "⚠️ /status falhou: " << describeError(std::current_exception());
        throw;
    }
}

// Errors end here, so a cache that cannot be written does not turn a successful refresh into a
// failed one.
QCoro::Task<> MaintenanceService::writeCachedCopy()
{
    try {
        Json stored = m_status->toJson();
        // The offset travels with the status, so a copy read at the next start is judged on the
        // same corrected clock.
        stored["_skew_ms"] = qint64(std::chrono::duration_cast<std::chrono::milliseconds>(m_skew).count());
        co_await CacheService().set(QString::fromLatin1(kCacheKey), std::move(stored), kStaleAfter);
    } catch (...) {
        qCDebug(lcApp).noquote() << "⚠️ falha ao gravar o cache de manutenção: " << describeError(std::current_exception());
    }
}

QCoro::Task<bool> MaintenanceService::readCachedCopy()
{
    try {
        const auto onlyObjects = [](const Json &value) {
            if (!value.is_object())
                throw std::runtime_error("the cached maintenance status is not an object");
            // The throw is caught below and reads as no cached copy.
            return value;
        };
        const auto cached = co_await CacheService().get(QString::fromLatin1(kCacheKey), onlyObjects, kStaleAfter);
        if (!cached)
            co_return false;
        auto status = MaintenanceStatus::fromJson(*cached);
        if (!status)
            co_return false;
        // A copy without a whole-number offset is still used, with the current offset unchanged.
        if (const auto it = cached->find("_skew_ms"); it != cached->end() && it->is_number_integer())
            m_skew = std::chrono::milliseconds(it->get<qint64>());
        m_status = std::move(*status);
        armBoundaryTimer();
        qCDebug(lcApp).noquote() << "💾 status do cache:" << statusLine(*m_status);
        co_return true;
    } catch (...) {
        qCDebug(lcApp).noquote() << "⚠️ falha ao ler o cache de manutenção: " << describeError(std::current_exception());
        co_return false;
    }
}

QCoro::Task<> MaintenanceService::initializeOnSplash()
{
    const bool cached = co_await readCachedCopy();
    // Shared, because the refresh may outlast the wait below and still needs somewhere to put its
    // result.
    auto outcome = std::make_shared<detail::Outcome<void>>();
    fireAndForget(detail::settleInto<void>(refresh(), outcome), "MaintenanceService.refresh");
    if (!outcome->done) {
        // Whichever comes first: the refresh or the limit on the service's timers.
        auto gate = std::make_unique<AsyncNotifier>();
        AsyncNotifier *g = gate.get();
        const auto limit = cached ? kSplashWaitWithCache : kSplashWait;
        // Declared after gate, so it is destroyed before the notifier its callback points to.
        const auto call = timers().singleShot(limit, [g] { Q_EMIT g->finished(); });
        connect(&outcome->notifier, &AsyncNotifier::finished, g, &AsyncNotifier::finished);
        co_await waitForSignal(g, &AsyncNotifier::finished);
    }
    if (outcome->done && outcome->error)
        qCDebug(lcApp).noquote() << "⚠️ /status falhou no splash: " << describeError(outcome->error);
    // Sent even when the refresh failed or is still running: readCachedCopy does not signal, so
    // this is how listeners learn of a cached status. A refresh that succeeds later signals by
    // itself.
    Q_EMIT changed();
}

// Without a status nothing counts as down, and the bypass overrides any status.
bool MaintenanceService::isFullyDown() const
{
    return !m_bypass && m_status && m_status->isFullyDownAt(now());
}

bool MaintenanceService::isFeatureDown(MaintenanceFeature feature) const
{
    return !m_bypass && m_status && m_status->isFeatureDownAt(feature, now());
}

std::optional<MaintenanceWindow> MaintenanceService::blockingWindow(std::optional<MaintenanceFeature> feature) const
{
    if (m_bypass || !m_status)
        return std::nullopt;
    return m_status->blockingWindow(feature, now());
}

// The bypass is not consulted here, so notices are found for an administrator too. A window
// without noticeFrom counts as announced at once; one already started is left out.
std::optional<MaintenanceWindow> MaintenanceService::upcomingWindow() const
{
    if (!m_status)
        return std::nullopt;
    const QDateTime n = now();
    QList<MaintenanceWindow> announced;
    for (const MaintenanceWindow &w : m_status->allWindows()) {
        if (w.startsAt > n && (!w.noticeFrom || *w.noticeFrom <= n))
            announced << w;
    }
    // Stable, so windows with the same start keep their order from the status.
    std::stable_sort(announced.begin(), announced.end(),
                     [](const MaintenanceWindow &a, const MaintenanceWindow &b) { return a.startsAt < b.startsAt; });
    if (announced.isEmpty())
        return std::nullopt;
    return announced.first();
}

QList<MaintenanceFeature> MaintenanceService::featuresOf(const MaintenanceWindow &window) const
{
    return m_status ? m_status->featuresOf(window) : QList<MaintenanceFeature>{};
}

QCoro::Task<bool> MaintenanceService::tryAdminBypass()
{
    try {
        if (!SupabaseBackend::isInitialized())
            co_return false;
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("ops_am_i_maintenance_admin"));
        // Only a JSON true grants the bypass. Any other reply, or an error, leaves m_bypass as it
        // was.
        if (!reply.is_boolean() || !reply.get<bool>())
            co_return false;
        m_bypass = true;
        Q_EMIT changed();
        co_return true;
    } catch (...) {
        qCDebug(lcApp).noquote() << "⚠️ falha ao checar a saída do admin: " << describeError(std::current_exception());
        co_return false;
    }
}

// Windows start and end without any new document, so a timer tells listeners to ask again at the
// nearest boundary still ahead. With none ahead, no timer is set.
void MaintenanceService::armBoundaryTimer()
{
    m_boundary.reset();
    if (!m_status)
        return;
    const QDateTime n = now();
    std::optional<QDateTime> next;
    for (const MaintenanceWindow &w : m_status->allWindows()) {
        for (const QDateTime &instant : {w.startsAt, w.endsAt}) {
            if (instant > n && (!next || instant < *next))
                next = instant;
        }
    }
    if (!next)
        return;
    // The extra second puts the wake-up past the boundary: one 5000 ms away gives a delay of 6000.
    // A far boundary is capped, and the early wake-up simply arms the timer again.
    const qint64 delay = std::min<qint64>(n.msecsTo(*next) + 1000, kMaxBoundaryDelay.count());
    m_boundary = timers().singleShot(std::chrono::milliseconds(delay), [this] {
        Q_EMIT changed();
        armBoundaryTimer();
    });
}

void MaintenanceService::dispose()
{
    m_boundary.reset();
}

void MaintenanceService::setTimerSource(TimerSource *timers)
{
    // The pending call came from the old source, so it is dropped before the switch and armed
    // again on the new one.
    m_boundary.reset();
    m_timers = timers;
    armBoundaryTimer();
}

void MaintenanceService::resetForTests()
{
    m_flight = SingleFlight<void>(); // a request of an earlier test may never come back
    m_boundary.reset();
    m_status.reset();
    m_skew = std::chrono::microseconds(0);
    m_lastAttemptMs.reset();
    m_lastBustMs.reset();
    m_failed = false;
    m_bypass = false;
    m_timers = nullptr;
}

} // namespace kelvra

#include "moc_maintenance_service.cpp"
