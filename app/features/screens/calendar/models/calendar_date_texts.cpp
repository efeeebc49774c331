/*
 * Builds the calendar's texts in layers: the weekday tables and shared month helpers give the
 * names, the single-date forms join them, and the ranges are put together from those forms. A
 * change to a small form therefore shows in the longer ones that use it. The functions keep no
 * state beyond constant texts.
 */
#include "features/screens/calendar/models/calendar_date_texts.h"

#include "core/utils/dash_formats.h"

#include <algorithm>
#include <array>

namespace kelvra {

namespace {

// Built on the first call and kept, so returning a reference is fine. Monday comes first, matching
// Qt's day numbers.
const std::array<QString, 7> &calendarWeekdayNames()
{
    static const std::array<QString, 7> names{
        QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"), QStringLiteral("quarta-feira"),
        QStringLiteral("quinta-feira"),  QStringLiteral("sexta-feira"), QStringLiteral("sábado"),
        QStringLiteral("domingo")};
    return names;
}

const std::array<QString, 7> &calendarWeekdayAbbreviations()
{
    static const std::array<QString, 7> names{QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
                                              QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb"),
                                              QStringLiteral("dom")};
    return names;
}

// Turns Qt's 1 to 7 into 0 to 6, so Sunday, 7, gives 6. An invalid date reports day 0, which is
// clamped to 0 and reads as Monday instead of indexing outside the table.
std::size_t calendarWeekdayIndex(int dayOfWeek)
{
    return std::size_t(std::clamp(dayOfWeek - 1, 0, 6));
}

const QString kEnDash = QStringLiteral("\u2013");

} // namespace

QString calendarMonthName(int month)
{
    return monthLongName(month);
}

QString calendarMonthAbbreviation(int month)
{
    return monthShortName(month);
}

QString calendarWeekdayName(int dayOfWeek)
{
    return calendarWeekdayNames()[calendarWeekdayIndex(dayOfWeek)];
}

QString calendarWeekdayAbbreviation(int dayOfWeek)
{
    return calendarWeekdayAbbreviations()[calendarWeekdayIndex(dayOfWeek)];
}

QString calendarDayMonthDigits(QDate day)
{
    return fmtDayMonth(day);
}

QString calendarDayMonth(QDate day)
{
    return QString::number(day.day()) + QStringLiteral(" de ") + calendarMonthName(day.month());
}

QString calendarDayMonthYear(QDate day)
{
    return calendarDayMonth(day) + QStringLiteral(" de ") + QString::number(day.year());
}

QString calendarMonthYear(QDate day)
{
    return calendarMonthName(day.month()) + QStringLiteral(" de ") + QString::number(day.year());
}

QString calendarWeekdayHeading(QDate day)
{
    QString text = calendarWeekdayName(day.dayOfWeek()) + QStringLiteral(", ") + calendarDayMonth(day);
    // The weekday name is never empty, so there is always a first letter to change.
    text[0] = text[0].toUpper();
    return text;
}

QString calendarClockTime(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

QString calendarShortDateRange(QDate start, QDate end)
{
    const QString from = calendarDayMonthDigits(start);
    const QString to = calendarDayMonthDigits(end);
    return from == to ? from : from + QStringLiteral(" - ") + to;
}

// The tests go from narrow to wide. Comparing the month alone would join March of two years, so
// the year is compared too. In the last form only the end's year is written.
QString calendarLongDateRange(QDate start, QDate end)
{
    if (start == end)
        return calendarDayMonthYear(start);
    if (start.year() == end.year() && start.month() == end.month())
        return QString::number(start.day()) + kEnDash + QString::number(end.day()) + QStringLiteral(" de ") +
               calendarMonthYear(start);
    return calendarDayMonth(start) + QLatin1Char(' ') + kEnDash + QLatin1Char(' ') + calendarDayMonthYear(end);
}

// The comparison is on the written texts, so seconds and dates play no part: 08:00 on one day to
// 08:00 on the next reads as just "08:00".
QString calendarTimeRange(const QDateTime &start, const QDateTime &end)
{
    const QString from = calendarClockTime(start.time());
    const QString to = calendarClockTime(end.time());
    return from == to ? from : from + QLatin1Char(' ') + kEnDash + QLatin1Char(' ') + to;
}

} // namespace kelvra
