#pragma once
// The instants of local midnights for many dates in a row (a dashboard's days, a seed's
// days). Each date asked is the first instant of that calendar day in the machine's zone,
// as QDate::startOfDay gives it, but the zone's offset is looked up only again after the
// zone's next transition: one lookup per date costs a zone-file read in the C library, and
// the zone's own rules are not free either. The zone is read when the object is made, so
// make one per batch of work, not one per process.

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <limits>

namespace kelvra {

class LocalMidnights {
public:
    LocalMidnights();

    // Milliseconds since the epoch of the day's first local instant.
    [[nodiscard]] qint64 msOf(const QDate &day);
    // The same instant as a date-time in the machine's zone: its fields read local time
    // (it carries the zone itself, so its ISO text names the offset).
    [[nodiscard]] QDateTime startOf(const QDate &day);

private:
    QTimeZone m_zone;
    int m_offsetSeconds = 0;
    // The offset holds for instants in [m_from, m_until).
    qint64 m_from = std::numeric_limits<qint64>::max();
    qint64 m_until = std::numeric_limits<qint64>::min();
};

} // namespace kelvra
