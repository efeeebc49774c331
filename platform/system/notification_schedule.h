#pragma once
// When a scheduled notification fires: once at a local date and wall-clock time, or
// every week on a weekday at a wall-clock time. Times are kept as wall-clock values, not
// instants, so 20:00 stays 20:00 across a daylight-saving change; the zone turns them
// into instants only when the next firing is computed.

#include "platform/json/json.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <optional>

namespace kelvra::system {

class NotificationSchedule {
public:
    // Once, at date and time in the zone of the scheduler.
    [[nodiscard]] static NotificationSchedule at(QDate date, QTime time);
    // Once, at an instant: read on the machine's own wall clock, which the scheduler keeps.
    [[nodiscard]] static NotificationSchedule at(const QDateTime &instant);
    // Every week; weekday as QDate::dayOfWeek (1 Monday … 7 Sunday).
    [[nodiscard]] static NotificationSchedule weekly(int weekday, QTime time);

    [[nodiscard]] bool repeats() const { return m_weekday != 0; }
    [[nodiscard]] QDate date() const { return m_date; }
    [[nodiscard]] int weekday() const { return m_weekday; }
    [[nodiscard]] QTime time() const { return m_time; }

    // The first firing strictly after `after`; nullopt for a one-shot time not later.
    [[nodiscard]] std::optional<QDateTime> nextAfter(const QDateTime &after, const QTimeZone &zone) const;

    // May fire while the device idles; an exact alarm. Kept for the back ends that can
    // honour them; the in-process scheduler fires every entry as soon as it is due.
    bool allowWhileIdle = false;
    bool preciseAlarm = false;

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] static std::optional<NotificationSchedule> fromJson(const Json &object);

    friend bool operator==(const NotificationSchedule &, const NotificationSchedule &) = default;

private:
    QDate m_date;
    int m_weekday = 0;
    QTime m_time;
};

} // namespace kelvra::system
