#include "core/utils/study_day.h"

#include "platform/async/clock.h"

namespace kelvra {

QDate StudyDay::dateOf(const QDateTime &instant)
{
    return instant.toUTC().addSecs(kOffsetSeconds).date();
}

QDate StudyDay::today()
{
    return dateOf(Clock::now());
}

QString StudyDay::iso(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QDate StudyDay::weekStart(const QDate &date)
{
    return date.addDays(1 - date.dayOfWeek());
}

} // namespace kelvra
