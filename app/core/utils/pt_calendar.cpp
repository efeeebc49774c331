/*
 * Gives Portuguese weekday and month names from numbers, bringing any number into range first.
 * Weekdays wrap around while months clamp to the nearest end. Month names come from the dashboard
 * formats, so both share one table.
 */
#include "core/utils/pt_calendar.h"

#include "core/utils/dash_formats.h"

#include <algorithm>
#include <array>

namespace kelvra::ptcal {

namespace {
// Sunday first, so a Qt weekday mod 7 is the index.
constexpr std::array<const char *, 7> kPtWeekdayShort{"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
constexpr std::array<const char *, 7> kPtWeekdayLong{"domingo",     "segunda-feira", "terça-feira", "quarta-feira",
                                                      "quinta-feira", "sexta-feira",   "sábado"};
int ptWeekdayIndex(int qtWeekday)
{
    // Qt numbers Monday 1 to Sunday 7, so Sunday becomes 0. Adding 7 keeps a negative remainder in
    // range: -1 gives 6.
    return ((qtWeekday % 7) + 7) % 7;
}
} // namespace

QString weekdayShort(int qtWeekday, Abbrev form)
{
    const QString name = QString::fromUtf8(kPtWeekdayShort[size_t(ptWeekdayIndex(qtWeekday))]);
    return form == Abbrev::withPeriod ? name + QLatin1Char('.') : name;
}

QString weekdayLong(int qtWeekday)
{
    return QString::fromUtf8(kPtWeekdayLong[size_t(ptWeekdayIndex(qtWeekday))]);
}

QString monthShort(int month, Abbrev form)
{
    const int m = std::clamp(month, 1, 12);
    // "maio" is written in full here, so it takes no period; the other months do, as in "mar."
    if (form == Abbrev::withPeriod)
        return m == 5 ? QStringLiteral("maio") : monthShortName(m) + QLatin1Char('.');
    return monthShortName(m);
}

QString monthLong(int month)
{
    return monthLongName(std::clamp(month, 1, 12));
}

QString weekdayDayMonth(const QDate &day)
{
    return weekdayShort(day.dayOfWeek()) + QStringLiteral(", ") + fmtDayMonth(day);
}

} // namespace kelvra::ptcal
