#pragma once
// The calendar's Brazilian Portuguese date and time texts, from our own name tables so
// they read the same on every machine whatever its locale data: month and weekday
// names, the short day-and-month of the cards, the long dates of the detail views and
// the month view, and the ranges both detail forms show. The PDF uses the same texts.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kelvra {

// Month 1..12 ("março", "mar"); weekday 1 (Monday) .. 7 ("segunda-feira", "seg").
[[nodiscard]] QString calendarMonthName(int month);
[[nodiscard]] QString calendarMonthAbbreviation(int month);
[[nodiscard]] QString calendarWeekdayName(int dayOfWeek);
[[nodiscard]] QString calendarWeekdayAbbreviation(int dayOfWeek);

// "05/03".
[[nodiscard]] QString calendarDayMonthDigits(QDate day);
// "5 de março".
[[nodiscard]] QString calendarDayMonth(QDate day);
// "5 de março de 2026".
[[nodiscard]] QString calendarDayMonthYear(QDate day);
// "março de 2026".
[[nodiscard]] QString calendarMonthYear(QDate day);
// "Quarta-feira, 5 de março": the weekday, the day and the month, its first letter upper-case.
[[nodiscard]] QString calendarWeekdayHeading(QDate day);
// "08:05", 24-hour.
[[nodiscard]] QString calendarClockTime(QTime time);

// The card's range: "05/03", or "05/03 - 20/03" when the two texts differ (so the same
// day and month of two years read as one date).
[[nodiscard]] QString calendarShortDateRange(QDate start, QDate end);
// The detail's date: "5 de março de 2026" for one day, "5–9 de março de 2026" within a
// month, "28 de fevereiro – 3 de março de 2026" otherwise.
[[nodiscard]] QString calendarLongDateRange(QDate start, QDate end);
// The detail's time: "14:00" when both ends read the same, else "08:00 – 12:00".
[[nodiscard]] QString calendarTimeRange(const QDateTime &start, const QDateTime &end);

} // namespace kelvra
