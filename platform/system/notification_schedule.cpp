/*
 * Computes when a notification next fires and converts the schedule to and from JSON. A non-zero
 * m_weekday marks a weekly schedule and zero a one-shot, and both nextAfter() and toJson() branch
 * on that through repeats(). fromJson() checks the stored values and then builds through the same
 * factories as other callers.
 */
#include "platform/system/notification_schedule.h"

namespace kelvra::system {

NotificationSchedule NotificationSchedule::at(QDate date, QTime time)
{
    NotificationSchedule s;
    s.m_date = date;
    s.m_time = time;
    return s;
}

NotificationSchedule NotificationSchedule::at(const QDateTime &instant)
{
    // An instant of 18:00 UTC on a machine two hours ahead is kept as 20:00; the instant itself is
    // not stored.
    const QDateTime wall = instant.toTimeZone(QTimeZone::systemTimeZone());
    return at(wall.date(), wall.time());
}

NotificationSchedule NotificationSchedule::weekly(int weekday, QTime time)
{
    NotificationSchedule s;
    // Clamped, so 0 becomes 1 and 9 becomes 7. A stored 0 would make repeats() false and turn the
    // entry into a one-shot.
    s.m_weekday = qBound(1, weekday, 7);
    s.m_time = time;
    return s;
}

std::optional<QDateTime> NotificationSchedule::nextAfter(const QDateTime &after, const QTimeZone &zone) const
{
    if (!repeats()) {
        const QDateTime when(m_date, m_time, zone);
        if (!when.isValid() || when <= after)
            return std::nullopt;
        return when;
    }
    // The date is taken in the scheduler's zone: Sunday 23:30 UTC is already Monday two hours
    // further east.
    const QDate from = after.toTimeZone(zone).date();
    // Eight days: today's slot may already have passed, so next week's same weekday counts.
    for (int d = 0; d <= 7; ++d) {
        const QDate day = from.addDays(d);
        if (day.dayOfWeek() != m_weekday)
            continue;
        const QDateTime when(day, m_time, zone);
        // With a slot on Wednesday 20:00 and `after` on Wednesday 21:00, d = 0 fails here and d =
        // 7 gives next week. An `after` of exactly 20:00 also moves on, so a firing does not
        // repeat itself.
        if (when.isValid() && when > after)
            return when;
    }
    return std::nullopt;
}

Json NotificationSchedule::toJson() const
{
    Json o = Json::object();
    if (repeats()) {
        o["kind"] = "weekly";
        o["weekday"] = m_weekday;
    } else {
        o["kind"] = "at";
        o["date"] = m_date.toString(Qt::ISODate);
    }
    o["time"] = m_time.toString(QStringLiteral("HH:mm:ss"));
    o["allow_while_idle"] = allowWhileIdle;
    o["precise_alarm"] = preciseAlarm;
    return o;
}

std::optional<NotificationSchedule> NotificationSchedule::fromJson(const Json &object)
{
    if (!object.is_object())
        return std::nullopt;
    const QTime time = QTime::fromString(readString(object, "time"), QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    std::optional<NotificationSchedule> s;
    const QString kind = readString(object, "kind");
    if (kind == QLatin1String("weekly")) {
        const qint64 weekday = readInt(object, "weekday");
        // Refused here because weekly() would clamp it: a stored 9 would quietly become Sunday.
        if (weekday < 1 || weekday > 7)
            return std::nullopt;
        s = weekly(int(weekday), time);
    } else if (kind == QLatin1String("at")) {
        const QDate date = QDate::fromString(readString(object, "date"), Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        s = at(date, time);
    } else {
        return std::nullopt;
    }
    s->allowWhileIdle = readBool(object, "allow_while_idle");
    s->preciseAlarm = readBool(object, "precise_alarm");
    return s;
}

} // namespace kelvra::system
