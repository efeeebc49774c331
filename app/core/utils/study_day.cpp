/*
 * Reads instants on a clock with a fixed offset and derives dates, weeks, greetings and texts from
 * that reading. Most conversions pass through wallClock, and the current time enters only through
 * now(), so today() and the current week follow the same clock. The duration functions at the end
 * work on plain seconds and use no clock.
 */
#include "core/utils/study_day.h"

#include "platform/async/clock.h"

#include <QTimeZone>

namespace kelvra {

namespace {
// The only place the Brasília offset is written.
constexpr int kBrasiliaOffsetSeconds = -3 * 3600;
} // namespace

// 02:30 UTC on the 10th reads 23:30 on the 9th. Setting the time anew drops the milliseconds and
// keeps the offset, so instants within one second read equal.
QDateTime StudyDay::wallClock(const QDateTime &instant)
{
    QDateTime t = instant.toOffsetFromUtc(kBrasiliaOffsetSeconds);
    const QTime time = t.time();
    t.setTime(QTime(time.hour(), time.minute(), time.second()));
    return t;
}

QDateTime StudyDay::exact(const QDateTime &instant)
{
    return instant.isValid() ? instant.toOffsetFromUtc(kBrasiliaOffsetSeconds) : QDateTime();
}

QDateTime StudyDay::wallTime(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, QTimeZone(kBrasiliaOffsetSeconds));
}

QDateTime StudyDay::now()
{
    return wallClock(Clock::now());
}

QDate StudyDay::dateOf(const QDateTime &instant)
{
    return wallClock(instant).date();
}

// Local midnight on the 10th at UTC + 9 is noon on the 9th in Brasília, so converting a value
// without a zone would name the wrong day.
QDate StudyDay::dayOf(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    return value.timeSpec() == Qt::LocalTime ? value.date() : dateOf(value);
}

QDate StudyDay::today()
{
    return now().date();
}

QString StudyDay::iso(const QDate &date)
{
    int y = 0;
    int m = 0;
    int d = 0;
    date.getDate(&y, &m, &d);
    // The digit arithmetic holds for four-digit years only; other dates take the slower path
    // below, where an invalid one gives «0000-00-00».
    if (date.isValid() && y >= 0 && y <= 9999) {
        // Written digit by digit: this runs for every row of a dashboard.
        const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                                   char16_t(u'0' + y % 10),   u'-',
                                   char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10),
                                   u'-',                      char16_t(u'0' + d / 10),
                                   char16_t(u'0' + d % 10)};
        return QString(reinterpret_cast<const QChar *>(text), 10);
    }
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate StudyDay::weekStart(const QDate &date)
{
    // Qt numbers Monday 1 and Sunday 7, so Monday moves by 0 days and Sunday by −6. An invalid
    // date stays invalid.
    return date.addDays(1 - date.dayOfWeek());
}

QDate StudyDay::weekStart()
{
    return weekStart(today());
}

QTime StudyDay::timeOf(const QDateTime &instant)
{
    return instant.isValid() ? wallClock(instant).time() : QTime();
}

QString StudyDay::format(const QDateTime &instant, const QString &pattern)
{
    return instant.isValid() ? wallClock(instant).toString(pattern) : QString();
}

QDateTime StudyDay::startOf(const QDate &date)
{
    return wallTime(date, QTime(0, 0));
}

QString StudyDay::greeting(const QDateTime &instant)
{
    const int hour = wallClock(instant).time().hour();
    if (hour < 12)
        return QStringLiteral("Bom dia");
    return hour < 18 ? QStringLiteral("Boa tarde") : QStringLiteral("Boa noite");
}

qint64 studyMinutes(qint64 seconds)
{
    return seconds < 1 ? 0 : (seconds + 30) / 60;
}

QString formatStudyDuration(qint64 seconds)
{
    if (seconds < 1)
        return QStringLiteral("0min");
    // Rounding comes before the split into hours, so 3599 seconds give 60 minutes and read «1h»,
    // not «60min». The formula must stay equal to the one in studyMinutes.
    const qint64 minutes = (seconds + 30) / 60;
    const qint64 hours = minutes / 60;
    const qint64 rest = minutes % 60;
    // Tested before the rest, so 29 seconds, which round to 0 minutes, read «0min» and not «0h».
    if (hours == 0)
        return QString::number(rest) + QStringLiteral("min");
    if (rest == 0)
        return QString::number(hours) + QStringLiteral("h");
    return QString::number(hours) + QStringLiteral("h") + QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
}

} // namespace kelvra
