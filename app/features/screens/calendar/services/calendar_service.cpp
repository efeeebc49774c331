/*
 * Loads calendar rows either from the cache or with one request per year, and turns them into
 * events. A fresh answer is merged, sorted, parsed and only then stored, so the cache holds rows
 * already in order and a cached load just parses them. The cache key ties together the stored
 * rows, the throttle check and the refresh stamp, so they must all be given the same one.
 */
#include "features/screens/calendar/services/calendar_service.h"

#include "core/services/cloudflare_service.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace kelvra {

CalendarRateLimitException::CalendarRateLimitException(qint64 seconds)
    : std::runtime_error("Aguarde " + std::to_string(seconds) + "s para atualizar novamente."), m_seconds(seconds)
{
}

QString CalendarRateLimitException::message() const
{
    return QString::fromUtf8(what());
}

CalendarService &CalendarService::instance()
{
    static CalendarService service;
    return service;
}

QString CalendarService::cacheKey(int firstYear, int secondYear)
{
    return QStringLiteral("calendar_%1_%2").arg(firstYear).arg(secondYear);
}

Json CalendarService::sortedRows(const Json &rows)
{
    if (!rows.is_array())
        throw CalendarEventParseError("calendar: the rows are not a list");
    // Pointers are sorted instead of the JSON rows, which are copied once at the end; they stay
    // valid because rows is not changed here.
    std::vector<const Json *> order;
    order.reserve(rows.size());
    for (const Json &row : rows) {
        // The comparison below reads the text by reference and needs a string in both rows. A
        // single row is never compared, so it passes unchecked.
        if (rows.size() >= 2 && !(row.is_object() && row.contains("start_date") && row["start_date"].is_string()))
            throw CalendarEventParseError("calendar: a row's \"start_date\" is not text");
        order.push_back(&row);
    }
    // ISO texts of one form sort chronologically; the order is by text, not by year.
    std::stable_sort(order.begin(), order.end(), [](const Json *x, const Json *y) {
        // "2026-03-10" comes before "2026-04-01"; rows with equal texts keep the order in which
        // they arrived.
        return (*x)["start_date"].get_ref<const std::string &>() < (*y)["start_date"].get_ref<const std::string &>();
    });
    Json sorted = Json::array();
    for (const Json *row : order)
        sorted.push_back(*row);
    return sorted;
}

QList<CalendarEvent> CalendarService::readRows(const Json &rows)
{
    if (!rows.is_array())
        throw CalendarEventParseError("calendar: the rows are not a list");
    QList<CalendarEvent> events;
    events.reserve(qsizetype(rows.size()));
    for (const Json &row : rows)
        events.append(CalendarEvent::fromJson(row));
    return events;
}

QCoro::Task<QList<CalendarEvent>> CalendarService::loadEvents(int firstYear, int secondYear, bool forceRefresh)
{
    const QString key = cacheKey(firstYear, secondYear);
    // Only a forced load asks the throttle. An ordinary load that finds nothing usable in the
    // cache fetches without asking.
    if (forceRefresh) {
        const bool may = co_await m_cache.canRefresh(key);
        if (!may) {
            // Awaited into a local first: an await inside a throw expression is miscompiled.
            const qint64 seconds = co_await m_cache.getSecondsUntilNextRefresh(key);
            throw CalendarRateLimitException(seconds);
        }
    } else {
        auto cached = co_await m_cache.get(
            key, [](const Json &stored) { return readRows(stored); },
            std::chrono::duration_cast<std::chrono::milliseconds>(kCacheMaxAge));
        if (cached)
            co_return std::move(*cached);
    }
    co_return co_await fetchAndCache(firstYear, secondYear, key);
}

QCoro::Task<qint64> CalendarService::secondsUntilNextRefresh(int firstYear, int secondYear)
{
    co_return co_await m_cache.getSecondsUntilNextRefresh(cacheKey(firstYear, secondYear));
}

QCoro::Task<QList<CalendarEvent>> CalendarService::fetchAndCache(int firstYear, int secondYear, QString key)
{
    // Every year's request is on its way before the first answer is awaited.
    std::vector<QCoro::Task<QList<Json>>> requests;
    for (int year = firstYear; year <= secondYear; ++year) {
        CloudflareService::Query query{{QStringLiteral("year"), QString::number(year)}};
        requests.push_back(CloudflareService::instance().getList(QStringLiteral("/calendar"), std::move(query)));
    }
    Json rows = Json::array();
    // A failure is held back until every request has been awaited; the first one is then rethrown,
    // and the rows of the years that succeeded are dropped.
    std::exception_ptr failure;
    for (auto &request : requests) {
        try {
            const QList<Json> answer = co_await request;
            for (const Json &row : answer)
                rows.push_back(row);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    Json sorted = sortedRows(rows);
    // Parsing comes before storing, so a row that cannot be read throws here and never reaches the
    // cache.
    QList<CalendarEvent> events = readRows(sorted);
    co_await m_cache.set(key, std::move(sorted));
    // Stamped last, so a failed fetch or store does not count as a refresh; ordinary fetches are
    // stamped too.
    co_await m_cache.markRefreshed(key);
    co_return events;
}

} // namespace kelvra
