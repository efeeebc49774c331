#pragma once
// The olympiad calendar of a pair of years from the edge data service, with the raw
// answer kept a day in the shared cache and forced refreshes throttled by it. One
// instance serves the calendar screen, the Today page and the practice hub; it holds no
// events, so whichever opens first fills the cache entry for the others.

#include "core/services/cache_service.h"
#include "core/models/calendar_event.h"

#include <QCoroTask>
#include <QList>
#include <stdexcept>

namespace kelvra {

// A forced refresh asked for inside the throttle: the whole seconds left.
class CalendarRateLimitException : public std::runtime_error {
public:
    explicit CalendarRateLimitException(qint64 seconds);
    [[nodiscard]] qint64 seconds() const { return m_seconds; }
    // "Aguarde <n>s para atualizar novamente."
    [[nodiscard]] QString message() const;

private:
    qint64 m_seconds;
};

class CalendarService {
public:
    static constexpr std::chrono::seconds kCacheMaxAge{86'400};

    static CalendarService &instance();

    // The events of both years sorted by their start text. A forced load skips the cache
    // and throws CalendarRateLimitException inside the throttle; fetch and parse errors
    // pass through, and then nothing is cached.
    QCoro::Task<QList<CalendarEvent>> loadEvents(int firstYear, int secondYear, bool forceRefresh = false);
    // Seconds until a forced refresh of the pair is accepted; 0 when it is now.
    QCoro::Task<qint64> secondsUntilNextRefresh(int firstYear, int secondYear);

    // "calendar_<first>_<second>": the cache entry and its refresh stamp.
    [[nodiscard]] static QString cacheKey(int firstYear, int secondYear);
    // The edge's rows sorted by their "start_date" text (which must be text once there are
    // two rows or more), and rows read in their order.
    [[nodiscard]] static Json sortedRows(const Json &rows);
    [[nodiscard]] static QList<CalendarEvent> readRows(const Json &rows);

private:
    CalendarService() = default;
    QCoro::Task<QList<CalendarEvent>> fetchAndCache(int firstYear, int secondYear, QString key);

    CacheService m_cache;
};

} // namespace kelvra
