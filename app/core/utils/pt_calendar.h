#pragma once
// Brazilian Portuguese weekday and month names from fixed tables, for the focus history
// and its exports: Qt's locale names differ between versions of the locale data, and
// the screens and files must read the same everywhere. Weekdays are Qt's numbers
// (Monday = 1 … Sunday = 7); months 1 … 12, clamped.

#include <QDate>
#include <QString>

namespace kelvra::ptcal {

enum class Abbrev { plain, withPeriod }; // «jan» or «jan.»

// «dom», «seg», … «sáb»; «domingo», «segunda-feira», … «sábado».
[[nodiscard]] QString weekdayShort(int qtWeekday, Abbrev form = Abbrev::plain);
[[nodiscard]] QString weekdayLong(int qtWeekday);
// «jan» … «dez» (with the period: «jan.», but «maio» has none to take); «janeiro» … «dezembro».
[[nodiscard]] QString monthShort(int month, Abbrev form = Abbrev::plain);
[[nodiscard]] QString monthLong(int month);

// «seg, 03/03»: the short weekday, a comma and the day and month.
[[nodiscard]] QString weekdayDayMonth(const QDate &day);

} // namespace kelvra::ptcal
