/*
 * Turns dates, a day count and the time left on the app's clock into short Portuguese labels; the
 * week range is built from two day labels.
 */
#include "features/pages/liga/liga_text.h"

#include "platform/async/clock.h"

#include <array>

namespace kelvra {

QString ligaDayLabel(const QDateTime &date)
{
    static const std::array<const char *, 12> months{"jan", "fev", "mar", "abr", "mai", "jun",
                                                     "jul", "ago", "set", "out", "nov", "dez"};
    const QDate day = date.date();
    if (!day.isValid())
        return {};
    // QDate counts months from 1, hence the minus one; the validity check above matters because an
    // invalid date has month 0.
    return QString::number(day.day()) + QLatin1Char(' ') + QLatin1String(months.at(std::size_t(day.month() - 1)));
}

QString ligaWeekRange(const QDateTime &start)
{
    return ligaDayLabel(start) + QStringLiteral(" a ") + ligaDayLabel(start.addDays(6));
}

QString ligaStreakLabel(int days)
{
    return days == 1 ? QStringLiteral("1 dia") : QString::number(days) + QStringLiteral(" dias");
}

QString ligaCountdown(const QDateTime &end)
{
    const qint64 seconds = end.isValid() ? Clock::now().secsTo(end) : -1;
    // An invalid, past or under-a-minute end stops here, so the minutes shown below are at least
    // 1.
    if (seconds < 60)
        return QStringLiteral("fechando agora");
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (days < 1) {
        if (hours < 1)
            return QString::number(minutes) + QStringLiteral("min");
        return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes % 60) + QStringLiteral("min");
    }
    // 183900 s is 3065 min, 51 h and 2 days, so "2d 3h".
    return QString::number(days) + QStringLiteral("d ") + QString::number(hours % 24) + QLatin1Char('h');
}

} // namespace kelvra
