/*
 * Builds Portuguese date, percentage and duration texts from fixed month tables and plain number
 * formatting, without asking the system locale. One helper pads numbers to two digits, another
 * turns a month number into a table index that is always in range. The longer date texts are
 * composed from the shorter functions, so a change to a short form shows in them too.
 */
#include "core/utils/dash_formats.h"

#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

namespace {

const std::array<QString, 12> &monthsShort()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::array<QString, 12> names{
        QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"), QStringLiteral("abr"),
        QStringLiteral("mai"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("ago"),
        QStringLiteral("set"), QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    return names;
}

const std::array<QString, 12> &monthsLong()
{
    static const std::array<QString, 12> names{
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    return names;
}

std::size_t monthIndex(int month)
{
    // Clamped because an invalid QDate reports month 0: that gives -1, then index 0, the first
    // month, rather than a read outside the table.
    return std::size_t(std::clamp(month - 1, 0, 11));
}

QString twoDigits(int n)
{
    // Two is a minimum width: 7 becomes "07", and a longer number is not cut.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QDate dashDayKey(const QDateTime &dateTime)
{
    return dateTime.date();
}

QString fmtDayMonth(const QDate &day)
{
    return twoDigits(day.day()) + QLatin1Char('/') + twoDigits(day.month());
}

QString fmtDayMonthYear(const QDate &day)
{
    const int currentYear = StudyDay::today().year();
    if (day.year() == currentYear)
        return fmtDayMonth(day);
    // The year's last two digits, also for years before 2000 (1999 gives 99).
    const int yy = ((day.year() % 100) + 100) % 100;
    return fmtDayMonth(day) + QLatin1Char('/') + twoDigits(yy);
}

QString fmtPercent(std::optional<double> fraction)
{
    // NaN and infinity must leave here, because converting them to an integer below is undefined.
    if (!fraction || !std::isfinite(*fraction))
        return QStringLiteral("—");
    // std::round rounds halves away from zero.
    return QString::number(qint64(std::round(*fraction * 100))) + QLatin1Char('%');
}

QString monthShortName(int month)
{
    return monthsShort()[monthIndex(month)];
}

QString fmtMonthShort(const QDate &day)
{
    return monthShortName(day.month());
}

QString monthLongName(int month)
{
    return monthsLong()[monthIndex(month)];
}

QString fmtMonthLong(const QDate &day)
{
    return monthLongName(day.month());
}

QString fmtLongDate(const QDate &day)
{
    return QString::number(day.day()) + QStringLiteral(" de ") + fmtMonthLong(day);
}

QString fmtHoursShort(qint64 seconds)
{
    if (seconds < 1)
        return QStringLiteral("0");
    // Integer arithmetic on the exact number of seconds, so a half is a half (1,05 h
    // would read 1,04999… as a real number and round the wrong way).
    if (seconds < 3600)
        return QString::number((seconds + 30) / 60) + QLatin1Char('m');
    // Whole hours from ten hours on, halves up: 37800 s gives 39600 / 3600, "11h".
    if (seconds >= 36000)
        return QString::number((seconds + 1800) / 3600) + QLatin1Char('h');
    // Nearest tenth of an hour (360 s), halves up: 3780 s gives 3960 / 360 = 11 tenths, "1,1h".
    const qint64 tenths = (seconds + 180) / 360;
    return QString::number(tenths / 10) + QLatin1Char(',') + QString::number(tenths % 10) + QLatin1Char('h');
}

} // namespace kelvra
