#pragma once
// The active announcements, newest first, from the backend table "announcements", with a
// six-hour copy in the TTL cache under "announcements_v1". Not a single instance: the
// announcements page's controller and the Today page each make their own.

#include "core/services/cache_service.h"
#include "features/screens/announcements/models/announcement_model.h"

#include <QCoroTask>
#include <QList>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace kelvra {

class AnnouncementsServiceException : public std::runtime_error {
public:
    explicit AnnouncementsServiceException(QString message, std::optional<QString> code = std::nullopt);
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const std::optional<QString> &code() const { return m_code; }
    // "AnnouncementsServiceException: <message> (code: <code>)".
    [[nodiscard]] QString toString() const;

private:
    QString m_message;
    std::optional<QString> m_code;
};

class AnnouncementsService {
public:
    static constexpr char kCacheKey[] = "announcements_v1";
    static constexpr std::chrono::milliseconds kCacheTtl{21'600'000};
    static constexpr char kTable[] = "announcements";
    static constexpr char kLoadFailed[] = "Não foi possível carregar os comunicados.";
    static constexpr char kBackendFailedPrefix[] = "Erro ao buscar comunicados: ";

    // Unless forced, a fresh cached copy answers without a call, even an empty one.
    // Throws AnnouncementsServiceException.
    QCoro::Task<QList<AnnouncementModel>> fetchAll(bool force = false);

    // The cached copy younger than six hours; none when absent, older or unreadable.
    QCoro::Task<std::optional<QList<AnnouncementModel>>> readCache();

private:
    CacheService m_cache;
};

} // namespace kelvra
