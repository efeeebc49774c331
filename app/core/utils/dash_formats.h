#pragma once
// Short Portuguese formats of the dashboards (dates, months, percentages, hours) and the
// day key every per-day map is keyed by. Day keys are calendar dates: a date-time keyed
// at "its midnight" would move off its day across a daylight-saving change.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

// The calendar day of a date-time, with the date fields as the input holds them: a UTC
// date-time keeps its UTC date, a local one its local date.
[[nodiscard]] QDate dashDayKey(const QDateTime &dateTime);

// «05/03».
[[nodiscard]] QString fmtDayMonth(const QDate &day);
// «05/03» in the current local year, «05/03/25» in any other.
[[nodiscard]] QString fmtDayMonthYear(const QDate &day);
// «13%» for 0.125 (halves away from zero); «—» when there is no (finite) fraction.
[[nodiscard]] QString fmtPercent(std::optional<double> fraction);
// «mar»; «março»; «5 de março».
[[nodiscard]] QString fmtMonthShort(const QDate &day);
[[nodiscard]] QString fmtMonthLong(const QDate &day);
[[nodiscard]] QString fmtLongDate(const QDate &day);
// The short and the full month name of a month number, clamped to 1..12.
[[nodiscard]] QString monthShortName(int month);
[[nodiscard]] QString monthLongName(int month);
// «0», «25m», «1,5h», «11h» for a number of seconds.
[[nodiscard]] QString fmtHoursShort(qint64 seconds);

} // namespace kelvra
