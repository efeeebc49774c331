#pragma once
// The periods a focus-history export can cover and the chart each one is drawn with. A
// period's range is whole local calendar days, from a local midnight to the midnight after
// its last day (end exclusive); the week, month and year include their days still ahead.
// Days step by the calendar and every bound is a day's first local instant, so a day of
// 23 or 25 hours is one day, and a day whose midnight a clock change skips starts at its
// first hour.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvra {

enum class ExportPeriod { today, thisWeek, thisMonth, thisYear, custom };

enum class ExportChartType { hourly, dailyBars, lineTrend, monthlyBars };

struct ExportDateRange {
    QDateTime start; // the first day's first local instant (its midnight, unless a clock change skips it)
    QDateTime end;   // the same of the day after the last day

    [[nodiscard]] static ExportDateRange ofDays(const QDate &first, const QDate &afterLast);
    [[nodiscard]] QDate firstDay() const { return start.date(); }
    [[nodiscard]] QDate lastDay() const { return end.date().addDays(-1); }
    friend bool operator==(const ExportDateRange &, const ExportDateRange &) = default;
};

// The member name, as it appears in export file names ("today", "thisWeek", …).
[[nodiscard]] QString exportPeriodName(ExportPeriod period);
// The period's range around the given day; custom falls back to that day alone.
[[nodiscard]] ExportDateRange exportPeriodRange(ExportPeriod period, const QDate &today);
// The same around the machine's local date now.
[[nodiscard]] ExportDateRange exportPeriodRange(ExportPeriod period);
// The machine's local calendar date now (exports go by the machine's own clock).
[[nodiscard]] QDate exportToday();

} // namespace kelvra
