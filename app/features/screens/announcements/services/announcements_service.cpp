/*
 * Loads the active announcements, from the cache if it may and otherwise from the backend, and
 * turns failures of the query into one exception type with a text fit for the user. A fetched list
 * is written back under the key that readCache reads, so the next unforced call can do without a
 * query.
 */
#include "features/screens/announcements/services/announcements_service.h"

#include "core/supabase/supabase_backend.h"
#include "platform/backend_client/backend_error.h"

namespace kelvra {

using backend_client::BackendError;

// The base class is initialised first, so message is still whole when its text is copied there and
// is moved from only afterwards.
AnnouncementsServiceException::AnnouncementsServiceException(QString message, std::optional<QString> code)
    : std::runtime_error(message.toStdString()), m_message(std::move(message)), m_code(std::move(code))
{
}

QString AnnouncementsServiceException::toString() const
{
    return QStringLiteral("AnnouncementsServiceException: %1 (code: %2)")
        .arg(m_message, m_code ? *m_code : QStringLiteral("null"));
}

QCoro::Task<std::optional<QList<AnnouncementModel>>> AnnouncementsService::readCache()
{
    auto read = [](const Json &json) { return announcementsFromJson(json); };
    std::optional<QList<AnnouncementModel>> cached = co_await m_cache.get(QLatin1String(kCacheKey), read, kCacheTtl);
    co_return cached;
}

QCoro::Task<QList<AnnouncementModel>> AnnouncementsService::fetchAll(bool force)
{
    // Force skips only the reading: the fresh list still replaces the cached one below.
    if (!force) {
        std::optional<QList<AnnouncementModel>> cached = co_await readCache();
        if (cached)
            co_return *cached;
    }
    // The copy belongs to the account that asked: one that signed out meanwhile (its data
    // already wiped) gets no copy written after it.
    const QString askedBy = SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString();
    QList<AnnouncementModel> list;
    try {
        const backend_client::QueryResult result = co_await SupabaseBackend::client()
                                                       .from(QLatin1String(kTable))
                                                       .select()
                                                       .eq(QStringLiteral("is_active"), true)
                                                       .order(QStringLiteral("created_at"), false)
                                                       .execute();
        // Parsed inside the try, so an exception from a malformed record also reaches the caller
        // as the service's own type.
        list = announcementsFromJson(result.data);
    } catch (const BackendError &e) {
        // No answer, or one that is not JSON, is no refusal of the backend's.
        if (e.isNetworkError() || e.code() == QLatin1String("invalid_response"))
            throw AnnouncementsServiceException(QString::fromUtf8(kLoadFailed));
        // Only a refusal by the backend carries a code; the other two failures leave it unset.
        throw AnnouncementsServiceException(QString::fromUtf8(kBackendFailedPrefix) + e.message(), e.code());
    } catch (const std::exception &) {
        throw AnnouncementsServiceException(QString::fromUtf8(kLoadFailed));
    }
    // Asked again after the wait. Signed out both before and after counts as the same account and
    // is cached; the list is returned either way.
    if ((SupabaseBackend::isInitialized() ? SupabaseBackend::currentUserId() : QString()) == askedBy)
        co_await m_cache.set(QLatin1String(kCacheKey), announcementsToJson(list), kCacheTtl);
    co_return list;
}

} // namespace kelvra
