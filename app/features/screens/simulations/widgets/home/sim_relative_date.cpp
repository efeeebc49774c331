/*
 * Words a time by its distance from today in whole study days rather than elapsed hours.
 */
#include "features/screens/simulations/widgets/home/sim_relative_date.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "platform/async/clock.h"

namespace kelvra {

QString simRelativeDate(const std::optional<QDateTime> &time)
{
    if (!time || !time->isValid())
        return {};
    const QDate day = StudyDay::dateOf(*time);
    const QDate today = StudyDay::today();
    // Positive for the past, so today and any later day both read "hoje".
    const qint64 days = day.daysTo(today);
    if (days < 1)
        return QStringLiteral("hoje");
    if (days == 1)
        return QStringLiteral("ontem");
    // Six days ago is still counted; from seven on the date itself is shown.
    if (days <= 6)
        return QStringLiteral("há %1 dias").arg(days);
    QString text = QString::number(day.day()) + QLatin1Char(' ') + fmtMonthShort(day);
    if (day.year() != today.year())
        text += QLatin1Char(' ') + QString::number(day.year());
    return text;
}

} // namespace kelvra
