#include "core/utils/local_midnights.h"

namespace kelvra {

namespace {
constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01
} // namespace

LocalMidnights::LocalMidnights() : m_zone(QTimeZone::systemTimeZone()) {}

qint64 LocalMidnights::msOf(const QDate &day)
{
    if (!m_zone.isValid())
        return day.startOfDay(Qt::LocalTime).toMSecsSinceEpoch();
    const qint64 guess = (day.toJulianDay() - kEpochJulianDay) * kMsPerDay - qint64(m_offsetSeconds) * 1000;
    if (guess >= m_from && guess < m_until)
        return guess;
    // Outside the span of the offset last looked up (or a midnight a clock change skips,
    // whose first instant is later): ask the zone, and remember until its next change.
    const QDateTime exact = day.startOfDay(m_zone);
    const qint64 ms = exact.toMSecsSinceEpoch();
    m_offsetSeconds = exact.offsetFromUtc();
    m_from = ms;
    const QTimeZone::OffsetData next = m_zone.nextTransition(exact);
    m_until = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    return ms;
}

QDateTime LocalMidnights::startOf(const QDate &day)
{
    const qint64 ms = msOf(day);
    return m_zone.isValid() ? QDateTime::fromMSecsSinceEpoch(ms, m_zone) : QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

} // namespace kelvra
