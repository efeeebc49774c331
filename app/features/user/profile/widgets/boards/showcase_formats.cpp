/*
 * Turns seconds, dates and counts into short Portuguese display texts with integer arithmetic and
 * a fixed month table, so the system locale plays no part. The date functions turn away absent or
 * invalid dates before reading them. No function changes shared state, so they can be called in
 * any order.
 */
#include "features/user/profile/widgets/boards/showcase_formats.h"

#include "core/utils/study_day.h"

#include <array>
#include <cmath>

namespace kelvra {

namespace {
constexpr qint64 kFocusWholeHoursFrom = 20;
constexpr std::array<const char *, 12> kShowcaseMonths{"jan", "fev", "mar", "abr", "mai", "jun",
                                                       "jul", "ago", "set", "out", "nov", "dez"};

QString showcaseMonthName(int month)
{
    // The range check comes before the index month - 1; month 0, which an invalid QDate reports,
    // gives the empty text.
    return month >= 1 && month <= 12 ? QLatin1String(kShowcaseMonths[std::size_t(month - 1)]) : QString();
}
} // namespace

QString formatFocus(qint64 seconds)
{
    // Leftover seconds are dropped: 7500 s gives h = 2 and m = 300 / 60 = 5, so "2h05", and 59 s
    // gives "0min".
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds % 3600) / 60;
    if (h == 0)
        return QString::number(m) + QStringLiteral("min");
    if (m == 0 || h >= kFocusWholeHoursFrom)
        return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QLatin1Char('h') + QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
}

QString showcaseDay(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return {};
    const QDate d = StudyDay::dayOf(*date);
    return QString::number(d.day()) + QStringLiteral(" de ") + showcaseMonthName(d.month());
}

QString showcaseMonth(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return {};
    // No conversion to local time: midnight UTC on 1 March stays in March even where the local
    // clock still shows February.
    const QDate d = date->date();
    return showcaseMonthName(d.month()) + QLatin1Char(' ') + QString::number(d.year());
}

QString showcaseShortDate(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return {};
    const QDate d = StudyDay::dayOf(*date);
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year() % 100);
}

QString showcaseOrdinal(qint64 n)
{
    return QString::number(n) + QStringLiteral("º");
}

qint64 showcaseAccuracy(qint64 correct, qint64 answered)
{
    if (answered <= 0)
        return 0;
    // The casts avoid integer division: 1 of 8 gives 12.5, which rounds to 13.
    return qint64(std::round(double(correct) / double(answered) * 100.0));
}

} // namespace kelvra
